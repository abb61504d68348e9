#pragma once

// The quantisation tables of JPEG files, for tests that read a file's quality back: the first
// table of a file and the table the IJG library writes for a quality. Any thread.

#include <QByteArray>
#include <QList>
#include <algorithm>

// The luminance table of the JPEG standard (Annex K.1), in row order.
inline constexpr int kStandardLuminance[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
// The row-order position of each coefficient in the zig-zag order the file stores.
inline constexpr int kZigZag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The first 8-bit quantisation table of the file (DQT, table 0), in zig-zag order.
inline QList<int> FirstQuantisationTable(const QByteArray& AFile) {
  const qsizetype at = AFile.indexOf("\xFF\xDB");
  if (at < 0 || AFile.size() < at + 5 + 64 || AFile[at + 4] != 0) return {};
  QList<int> table;
  for (int i = 0; i < 64; ++i) table << uchar(AFile[at + 5 + i]);
  return table;
}

// The standard table scaled for AQuality as the IJG library defines it, in zig-zag order.
inline QList<int> ExpectedTable(int AQuality) {
  const int scale = AQuality < 50 ? 5000 / AQuality : 200 - 2 * AQuality;
  QList<int> table;
  for (const int position : kZigZag)
    table << std::clamp((kStandardLuminance[position] * scale + 50) / 100, 1, 255);
  return table;
}
