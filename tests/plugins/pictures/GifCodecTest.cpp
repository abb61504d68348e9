// Tests of the GIF codec: round trips through the palette, transparency, pictures placed on a
// larger or a smaller screen (written here with giflib), the pixel limit, refused files, the
// screen's size.

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <functional>
#include <vector>

#include "plugins/pictures/GifCodec.h"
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

// The rows of a picture of AHeight in the order a GIF file stores them.
QList<int> StoredRows(int AHeight, bool AInterlaced) {
  QList<int> rows;
  if (!AInterlaced) {
    for (int y = 0; y < AHeight; ++y) rows << y;
    return rows;
  }
  for (const auto& [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
    for (int y = first; y < AHeight; y += step) rows << y;
  return rows;
}

// A GIF file with a screen of AScreen holding one picture at AFrame, written with giflib: red,
// green, blue and a transparent colour (index 3); the picture's index at (x, y) is AIndex(x, y).
QByteArray GifWithPicture(QSize AScreen, QRect AFrame, bool AInterlaced,
                          const std::function<int(int, int)>& AIndex) {
  QByteArray bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, WriteBytes, &error);
  GifColorType colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
  ColorMapObject* map = GifMakeMapObject(4, colors);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, AScreen.width(), AScreen.height(), 8, 0, map);
  GraphicsControlBlock control{};
  control.TransparentColor = 3;
  GifByteType extension[4];
  EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(EGifGCBToExtension(&control, extension)),
                   extension);
  EGifPutImageDesc(gif, AFrame.x(), AFrame.y(), AFrame.width(), AFrame.height(), AInterlaced,
                   nullptr);
  for (const int y : StoredRows(AFrame.height(), AInterlaced)) {
    std::vector<GifPixelType> line;
    for (int x = 0; x < AFrame.width(); ++x) line.push_back(GifPixelType(AIndex(x, y)));
    EGifPutLine(gif, line.data(), AFrame.width());
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return bytes;
}

TEST(GifCodecTest, DecodesAnInterlacedPictureOntoItsScreen) {
  // A 4 x 4 picture at (1, 1) whose colour index is its row, but for its transparent last column.
  const QImage decoded = GifDecode(
      GifWithPicture({6, 5}, {1, 1, 4, 4}, true, [](int x, int y) { return x == 3 ? 3 : y; }));
  ASSERT_EQ(decoded.size(), QSize(6, 5));
  ASSERT_EQ(decoded.format(), QImage::Format_RGBA8888);
  EXPECT_EQ(decoded.pixelColor(0, 0).alpha(), 0);  // outside the picture
  EXPECT_EQ(decoded.pixelColor(1, 1), QColor(255, 0, 0));
  EXPECT_EQ(decoded.pixelColor(2, 2), QColor(0, 255, 0));
  EXPECT_EQ(decoded.pixelColor(3, 3), QColor(0, 0, 255));
  EXPECT_EQ(decoded.pixelColor(1, 4).alpha(), 0);  // the transparent index
  EXPECT_EQ(decoded.pixelColor(4, 2).alpha(), 0);
}

// A picture reaching past its screen grows the canvas, as browsers show it: no pixel is lost and
// none is written outside the canvas.
TEST(GifCodecTest, APictureLargerThanItsScreenGrowsTheCanvas) {
  const QImage decoded = GifDecode(
      GifWithPicture({2, 2}, {1, 1, 4, 3}, false, [](int x, int y) { return (x + y) % 3; }));
  ASSERT_EQ(decoded.size(), QSize(5, 4));
  ASSERT_EQ(decoded.format(), QImage::Format_RGBA8888);
  const QColor colors[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const QColor expected = x >= 1 && y >= 1 ? colors[(x - 1 + y - 1) % 3] : Qt::transparent;
      EXPECT_EQ(decoded.pixelColor(x, y).rgba(), expected.rgba()) << x << ", " << y;
    }
}

TEST(GifCodecTest, RefusesACanvasBeyondThePixelLimit) {
  const auto one = [](int, int) { return 0; };
  // 16384 x 8192 pixels is the limit; one more row of screen or of picture passes it.
  EXPECT_THROW(GifDecode(GifWithPicture({16384, 8193}, {0, 0, 1, 1}, false, one)), EInvalidGraphic);
  EXPECT_THROW(GifDecode(GifWithPicture({16384, 1}, {0, 8192, 1, 1}, false, one)), EInvalidGraphic);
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
