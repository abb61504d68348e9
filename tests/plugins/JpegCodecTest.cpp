// Tests of the JPEG codec: round trips, the quality read back from the quantisation tables,
// Adobe CMYK files, alpha on white, refused files, and the size from the frame header.

#include <gtest/gtest.h>

#include <QBuffer>
#include <cstdio>
// clang-format off: jpeglib.h needs stdio.h first
#include <jpeglib.h>
// clang-format on

#include "plugins/JpegCodec.h"
#include "rtl/Exception.h"
#include "testutil/Pictures.h"

namespace {

// The luminance table of the JPEG standard (Annex K.1), in row order.
constexpr int kStandardLuminance[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
// The row-order position of each coefficient in the zig-zag order the file stores.
constexpr int kZigZag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                             12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                             35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                             58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The first 8-bit quantisation table of the file (DQT, table 0), in zig-zag order.
QList<int> FirstQuantisationTable(const QByteArray& AFile) {
  const qsizetype at = AFile.indexOf("\xFF\xDB");
  if (at < 0 || AFile.size() < at + 5 + 64 || AFile[at + 4] != 0) return {};
  QList<int> table;
  for (int i = 0; i < 64; ++i) table << uchar(AFile[at + 5 + i]);
  return table;
}

// The standard table scaled for AQuality as the IJG library defines it, in zig-zag order.
QList<int> ExpectedTable(int AQuality) {
  const int scale = AQuality < 50 ? 5000 / AQuality : 200 - 2 * AQuality;
  QList<int> table;
  for (const int position : kZigZag)
    table << std::clamp((kStandardLuminance[position] * scale + 50) / 100, 1, 255);
  return table;
}

TEST(JpegCodecTest, WritesTheQualityIntoItsQuantisationTables) {
  const QImage picture = SyntheticPicture(32, 24);
  for (const int quality : {1, 10, 50, 80, 100})
    EXPECT_EQ(FirstQuantisationTable(JpegEncode(picture, quality)), ExpectedTable(quality))
        << quality;
}

TEST(JpegCodecTest, RoundTripsCloseToTheSourceAndAsQtReadsIt) {
  const QImage picture = SyntheticPicture(120, 80);
  const QByteArray file = JpegEncode(picture, 92);
  const QImage decoded = JpegDecode(file);
  EXPECT_EQ(decoded.format(), QImage::Format_RGB888);
  EXPECT_GT(Psnr(decoded, picture), 30.0);
  EXPECT_LT(Psnr(JpegDecode(JpegEncode(picture, 5)), picture), Psnr(decoded, picture));
  const QImage byQt = QImage::fromData(file, "JPG");
  if (!byQt.isNull()) {
    EXPECT_GT(Psnr(decoded, byQt), 45.0);
  }
}

TEST(JpegCodecTest, BlendsAlphaOntoWhite) {
  QImage picture(16, 16, QImage::Format_RGBA8888);
  picture.fill(QColor(0, 0, 0, 0));
  const QImage decoded = JpegDecode(JpegEncode(picture, 95));
  EXPECT_GT(decoded.pixelColor(8, 8).lightness(), 250);
}

// An Adobe CMYK file (inverted values, as Adobe's programs write them) of one colour.
QByteArray AdobeCmyk(int AC, int AM, int AY, int AK) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = 8;
  info.image_height = 8;
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  unsigned char row[32];
  for (int x = 0; x < 8; ++x) {
    row[4 * x] = uchar(255 - AC), row[4 * x + 1] = uchar(255 - AM);
    row[4 * x + 2] = uchar(255 - AY), row[4 * x + 3] = uchar(255 - AK);
  }
  JSAMPROW rows[1] = {row};
  while (info.next_scanline < 8) jpeg_write_scanlines(&info, rows, 1);
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  const QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
  free(out);
  return bytes;
}

TEST(JpegCodecTest, DecodesAdobeCmyk) {
  const QImage decoded = JpegDecode(AdobeCmyk(0, 255, 255, 0));  // full magenta and yellow: red
  const QColor color = decoded.pixelColor(4, 4);
  EXPECT_GT(color.red(), 245);
  EXPECT_LT(color.green(), 10);
  EXPECT_LT(color.blue(), 10);
  EXPECT_LT(JpegDecode(AdobeCmyk(0, 0, 0, 128)).pixelColor(0, 0).red(), 135);  // half black
}

TEST(JpegCodecTest, RefusesWhatIsNotAJpegFileWithLibjpegsMessage) {
  try {
    JpegDecode("GIF89a not a jpeg");
    FAIL() << "no error";
  } catch (const EInvalidGraphic& E) {
    EXPECT_TRUE(E.Message().contains("JPEG")) << E.Message().toStdString();
  }
  EXPECT_THROW(JpegDecode(QByteArray()), EInvalidGraphic);
}

QSize ReadSize(const QByteArray& AFile) {
  QBuffer buffer;
  buffer.setData(AFile);
  buffer.open(QIODevice::ReadOnly);
  return JpegReadSize(buffer);
}

TEST(JpegCodecTest, ReadsTheSizeFromTheFrameHeaderPastOtherSegments) {
  const QByteArray file = JpegEncode(SyntheticPicture(37, 23), 80);
  EXPECT_EQ(ReadSize(file), QSize(37, 23));
  // A large application segment before the frame header.
  const QByteArray app = "\xFF\xE1\xFF\xFF" + QByteArray(0xFFFD, 'x');
  EXPECT_EQ(ReadSize(file.first(2) + app + file.sliced(2)), QSize(37, 23));
  const qsizetype frame = file.indexOf("\xFF\xC0");
  EXPECT_THROW(ReadSize(file.first(frame + 6)), EInvalidGraphic);   // cut inside the header
  EXPECT_THROW(ReadSize(file.first(2) + "\xFF\xDA"), EInvalidGraphic);  // image data first
  EXPECT_THROW(ReadSize("\x89PNG"), EInvalidGraphic);
}

}  // namespace
