// Tests of the JPEG codec: round trips, the quality read back from the quantisation tables,
// Adobe CMYK files, alpha on white, refused files, and the size from the frame header.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>
#include <cstdio>
// clang-format off: jpeglib.h needs stdio.h first
#include <jpeglib.h>
// clang-format on

#include "plugins/pictures/JpegCodec.h"
#include "rtl/Exception.h"
#include "testutil/JpegTables.h"
#include "testutil/Pictures.h"
#include "testutil/QtPrint.h"

namespace {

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

// The limit is checked on the frame header, before the picture is allocated.
TEST(JpegCodecTest, RefusesPicturesBeyondThePixelLimit) {
  QByteArray file = JpegEncode(SyntheticPicture(37, 23), 80);
  const qsizetype frame = file.indexOf("\xFF\xC0");
  ASSERT_GT(frame, 0);
  qToBigEndian(quint16(8193), file.data() + frame + 5);
  qToBigEndian(quint16(16384), file.data() + frame + 7);
  try {
    JpegDecode(file);
    FAIL() << "decoded";
  } catch (const EInvalidGraphic& E) {
    EXPECT_EQ(E.Message(), "The JPEG picture is too large");
  }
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
  EXPECT_THROW(ReadSize(file.first(frame + 6)), EInvalidGraphic);       // cut inside the header
  EXPECT_THROW(ReadSize(file.first(2) + "\xFF\xDA"), EInvalidGraphic);  // image data first
  EXPECT_THROW(ReadSize("\x89PNG"), EInvalidGraphic);
}

}  // namespace
