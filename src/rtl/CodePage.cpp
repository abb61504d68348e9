/*
 * Converts between bytes and text in Windows-1252: bytes 0x80 to 0x9F go through a 32-entry table,
 * and every other byte stands for the character of the same number. Encoding searches the table
 * backwards and writes "?" for any character it cannot find.
 */
#include "rtl/CodePage.h"

#include <array>

namespace {

// Characters of the bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t ByteToChar(unsigned char b) {
  return (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : char16_t(b);
}

char CharToByte(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
  for (int i = 0; i < int(kHighControls.size()); ++i)
    if (kHighControls[i] == c) return char(0x80 + i);
  return '?';
}

}  // namespace

QString CodePageToStr(const QByteArray& bytes) {
  QString result(bytes.size(), Qt::Uninitialized);
  QChar* out = result.data();
  for (char b : bytes) *out++ = QChar(ByteToChar(static_cast<unsigned char>(b)));
  return result;
}

QByteArray StrToCodePage(const QString& text) {
  QByteArray result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    // A surrogate pair is taken as one character: the high half is passed to CharToByte, which
    // finds no byte for it, so the pair becomes a single "?".
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
    result.append(CharToByte(c.unicode()));
  }
  return result;
}
