// Tests of the PNG codec: round trips, files of other colour types and depths (written by Qt),
// transparency, the zlib level in the written stream, refused files, the size from IHDR.

#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>
#include <QtEndian>

#include "plugins/pictures/ImageFiles.h"
#include "plugins/pictures/PngCodec.h"
#include "rtl/Exception.h"
#include "testutil/Pictures.h"
#include "testutil/QtPrint.h"

namespace {

QByteArray QtPng(const QImage& AImage) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(AImage.save(&buffer, "PNG"));
  return bytes;
}

TEST(PngCodecTest, RoundTripsOpaqueAndTranslucentPicturesExactly) {
  for (const bool alpha : {false, true}) {
    const QImage picture = SyntheticPicture(61, 37, alpha);
    const QByteArray file = PngEncode(picture, 6);
    const QImage decoded = PngDecode(file);
    EXPECT_EQ(decoded.format(), alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    EXPECT_TRUE(SamePixels(decoded, picture)) << alpha;
    EXPECT_TRUE(SamePixels(QImage::fromData(file, "PNG"), picture)) << alpha;
  }
}

TEST(PngCodecTest, DecodesOtherColourTypesAndDepthsAsQtDoes) {
  const QImage picture = SyntheticPicture(33, 21, true);
  QImage palette = picture.convertToFormat(QImage::Format_Indexed8);  // with a tRNS chunk
  const QImage cases[] = {palette, picture.convertToFormat(QImage::Format_Grayscale8),
                          picture.convertToFormat(QImage::Format_Mono),
                          picture.convertToFormat(QImage::Format_RGBA64),
                          picture.convertToFormat(QImage::Format_Grayscale16)};
  for (const QImage& image : cases) {
    const QByteArray file = QtPng(image);
    const QImage decoded = PngDecode(file);
    const QImage byQt = QImage::fromData(file, "PNG");
    EXPECT_EQ(decoded.hasAlphaChannel(), byQt.hasAlphaChannel()) << image.format();
    EXPECT_GT(Psnr(decoded, byQt), 45.0) << image.format();
  }
}

// The compression level bits (FLEVEL) of the zlib stream in the first IDAT chunk.
int ZlibLevelBits(const QByteArray& AFile) {
  const qsizetype at = AFile.indexOf("IDAT");
  return at < 0 ? -1 : uchar(AFile[at + 5]) >> 6;
}

TEST(PngCodecTest, CompressesAtTheGivenZlibLevel) {
  // zlib marks levels 0-1 as 0, 2-5 as 1, 6 as 2, 7-9 as 3.
  const QImage picture = SyntheticPicture(64, 64);
  const std::pair<int, int> levels[] = {{0, 0}, {1, 0}, {4, 1}, {5, 1}, {6, 2}, {9, 3}};
  for (const auto& [level, bits] : levels)
    EXPECT_EQ(ZlibLevelBits(PngEncode(picture, level)), bits) << level;
  EXPECT_GT(PngEncode(picture, 0).size(), PngEncode(picture, 9).size());
}

TEST(PngCodecTest, RefusesBrokenFilesAndReadsTheSizeFromIhdr) {
  const QByteArray file = PngEncode(SyntheticPicture(40, 30), 6);
  EXPECT_THROW(PngDecode("not a png"), EInvalidGraphic);
  EXPECT_THROW(PngDecode(file.first(file.indexOf("IDAT") + 20)), EInvalidGraphic);
  QBuffer buffer;
  buffer.setData(file);
  buffer.open(QIODevice::ReadOnly);
  EXPECT_EQ(PngReadSize(buffer), QSize(40, 30));
  QBuffer broken;
  broken.setData(file.first(20));
  broken.open(QIODevice::ReadOnly);
  EXPECT_THROW(PngReadSize(broken), EInvalidGraphic);
}

// AFile with the width and height of its IHDR chunk replaced (and its checksum made right).
QByteArray Resized(QByteArray AFile, quint32 AWidth, quint32 AHeight) {
  qToBigEndian(AWidth, AFile.data() + 16);
  qToBigEndian(AHeight, AFile.data() + 20);
  const auto* chunk = reinterpret_cast<const Bytef*>(AFile.constData() + 12);
  qToBigEndian(quint32(crc32(0, chunk, 4 + 13)), AFile.data() + 29);
  return AFile;
}

// The limit is checked on the header, before the picture is allocated.
TEST(PngCodecTest, RefusesPicturesBeyondThePixelLimit) {
  const QByteArray file = PngEncode(SyntheticPicture(2, 2), 6);
  EXPECT_EQ(PngDecode(Resized(file, 2, 2)).size(), QSize(2, 2));  // the checksum is right
  for (const auto& [width, height] : {std::pair{16384u, 8193u}, {1000000u, 135u}}) {
    try {
      PngDecode(Resized(file, width, height));
      ADD_FAILURE() << width << " x " << height << " decoded";
    } catch (const EInvalidGraphic& E) {
      EXPECT_EQ(E.Message(), "The PNG picture is too large") << width << " x " << height;
    }
  }
}

}  // namespace
