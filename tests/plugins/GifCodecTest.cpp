// Tests of the GIF codec: round trips through the palette, transparency, an interlaced picture
// placed on a larger screen (written here with giflib), refused files, the screen's size.

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QBuffer>

#include "plugins/GifCodec.h"
#include "rtl/Exception.h"
#include "testutil/Pictures.h"

namespace {

TEST(GifCodecTest, KeepsAFewColoursExactlyAndManyClose) {
  QImage few(20, 10, QImage::Format_RGB888);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x)
      few.setPixelColor(x, y, QColor::fromHsv((x / 4) * 60, 200, 100 + 10 * y));
  const QByteArray file = GifEncode(few);
  EXPECT_TRUE(file.startsWith("GIF89a"));
  EXPECT_TRUE(SamePixels(GifDecode(file), few));
  EXPECT_TRUE(SamePixels(QImage::fromData(file, "GIF"), few));

  const QImage many = SyntheticPicture(90, 60);
  EXPECT_GT(Psnr(GifDecode(GifEncode(many)), many), 28.0);
}

TEST(GifCodecTest, PixelsOfLowAlphaBecomeTransparent) {
  const QImage picture = SyntheticPicture(64, 8, true);  // alpha rises from left to right
  const QImage decoded = GifDecode(GifEncode(picture));
  ASSERT_EQ(decoded.format(), QImage::Format_RGBA8888);
  for (int x = 0; x < 64; ++x)
    EXPECT_EQ(decoded.pixelColor(x, 4).alpha(), picture.pixelColor(x, 4).alpha() < 128 ? 0 : 255)
        << x;
}

int WriteBytes(GifFileType* AGif, const GifByteType* AData, int ALength) {
  static_cast<QByteArray*>(AGif->UserData)->append(reinterpret_cast<const char*>(AData), ALength);
  return ALength;
}

// A 6 x 5 screen with a 4 x 4 interlaced picture at (1, 1) whose colour index is its row, but
// for its last column; index 3 is transparent.
QByteArray InterlacedOnScreen() {
  QByteArray bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, WriteBytes, &error);
  GifColorType colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
  ColorMapObject* map = GifMakeMapObject(4, colors);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, 6, 5, 8, 0, map);
  GraphicsControlBlock control{};
  control.TransparentColor = 3;
  GifByteType extension[4];
  EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(EGifGCBToExtension(&control, extension)),
                   extension);
  EGifPutImageDesc(gif, 1, 1, 4, 4, true, nullptr);
  for (const int row : {0, 2, 1, 3}) {  // interlaced order for 4 rows: 0, then 2, then 1 and 3
    GifPixelType line[4] = {GifPixelType(row), GifPixelType(row), GifPixelType(row), 3};
    EGifPutLine(gif, line, 4);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return bytes;
}

TEST(GifCodecTest, DecodesAnInterlacedPictureOntoItsScreen) {
  const QImage decoded = GifDecode(InterlacedOnScreen());
  ASSERT_EQ(decoded.size(), QSize(6, 5));
  ASSERT_EQ(decoded.format(), QImage::Format_RGBA8888);
  EXPECT_EQ(decoded.pixelColor(0, 0).alpha(), 0);  // outside the picture
  EXPECT_EQ(decoded.pixelColor(1, 1), QColor(255, 0, 0));
  EXPECT_EQ(decoded.pixelColor(2, 2), QColor(0, 255, 0));
  EXPECT_EQ(decoded.pixelColor(3, 3), QColor(0, 0, 255));
  EXPECT_EQ(decoded.pixelColor(1, 4).alpha(), 0);  // the transparent index
  EXPECT_EQ(decoded.pixelColor(4, 2).alpha(), 0);
}

TEST(GifCodecTest, RefusesBrokenFilesAndReadsTheScreenSize) {
  const QByteArray file = GifEncode(SyntheticPicture(40, 30));
  EXPECT_THROW(GifDecode("GIF89a"), EInvalidGraphic);
  EXPECT_THROW(GifDecode("not a gif"), EInvalidGraphic);
  EXPECT_THROW(GifDecode(file.first(file.size() / 2)), EInvalidGraphic);
  QBuffer buffer;
  buffer.setData(file);
  buffer.open(QIODevice::ReadOnly);
  EXPECT_EQ(GifReadSize(buffer), QSize(40, 30));
}

}  // namespace
