// Tests of the graphics helpers: the disabled look (combined or not, with and without greying),
// the shared image list's rebuilds, filled images, filling a device, fonts.

#include <gtest/gtest.h>

#include <QPainter>

#include "foundation/Errors.h"
#include "plugins/pictures/GraphicsHelpers.h"
#include "plugins/pictures/ImageList.h"
#include "testutil/Pictures.h"

namespace {

// The background colour, which Greyed keeps and ImageList treats as the mask.
const QColor kBackground(255, 0, 255);

// An ASize x ASize glyph: magenta background (the bottom-left pixel), a dark diagonal bar and a
// light square.
QImage Glyph(int ASize) {
  // The bar runs from (0, 0) to the bottom-right and the square sits in rows 2 to 5, so the
  // bottom-left pixel keeps the background colour.
  QImage glyph(ASize, ASize, QImage::Format_RGB888);
  glyph.fill(kBackground);
  for (int i = 0; i < ASize; ++i) glyph.setPixelColor(i, i, QColor(20, 40, 160));
  for (int y = 2; y < 6; ++y)
    for (int x = ASize - 6; x < ASize - 2; ++x) glyph.setPixelColor(x, y, QColor(250, 240, 10));
  return glyph;
}

// Cuts a column band from AX and converts it to RGB888, so it compares equal with the RGB888
// glyphs whatever format the result has.
QImage Part(const QImage& AImage, int AX, int AWidth) {
  return AImage.copy(AX, 0, AWidth, AImage.height()).convertToFormat(QImage::Format_RGB888);
}

// The source greyed pixel by pixel, the background kept.
QImage Greyed(const QImage& ASource) {
  QImage greyed = ASource.convertToFormat(QImage::Format_RGB888);
  for (int y = 0; y < greyed.height(); ++y)
    for (int x = 0; x < greyed.width(); ++x)
      if (greyed.pixelColor(x, y) != kBackground)
        greyed.setPixel(x, y, DisabledGrey(greyed.pixel(x, y)));
  return greyed;
}

TEST(DisabledLookTest, CombinedGlyphsHoldTheSourceLeftAndTheGreyedImageRight) {
  std::unique_ptr<TkqImageList> list;
  for (const int size : {16, 20, 24}) {
    const QImage glyph = Glyph(size);
    // One list is shared across the three sizes. The result must be twice the glyph's width, with
    // the source on the left and the greyed image on the right.
    const QImage result = CreateDisabledLookBitmap(glyph, list, true, true);
    ASSERT_EQ(result.size(), QSize(2 * size, size));
    EXPECT_EQ(result.format(), QImage::Format_RGB888);
    EXPECT_EQ(Part(result, 0, size), glyph) << size;
    EXPECT_EQ(Part(result, size, size), Greyed(glyph)) << size;
  }
}

TEST(DisabledLookTest, AloneOrUngreyed) {
  std::unique_ptr<TkqImageList> list;
  const QImage glyph = Glyph(16);
  // Without combining, only the second image is returned. Without greying, that image is just the
  // background colour.
  EXPECT_EQ(CreateDisabledLookBitmap(glyph, list, false, true), Greyed(glyph));
  QImage background(16, 16, QImage::Format_RGB888);
  background.fill(kBackground);
  EXPECT_EQ(CreateDisabledLookBitmap(glyph, list, false, false), background);
  const QImage combined = CreateDisabledLookBitmap(glyph, list, true, false);
  EXPECT_EQ(Part(combined, 0, 16), glyph);
  EXPECT_EQ(Part(combined, 16, 16), background);
}

TEST(DisabledLookTest, GreysLightlyByLuminance) {
  // Black lifts to mid-grey and white stays white, so greyed pixels stay light.
  EXPECT_EQ(DisabledGrey(qRgb(0, 0, 0)), qRgb(128, 128, 128));
  EXPECT_EQ(DisabledGrey(qRgb(255, 255, 255)), qRgb(255, 255, 255));
  EXPECT_EQ(DisabledGrey(qRgb(0, 255, 0)), qRgb(203, 203, 203));  // 128 + 150 / 2
}

TEST(DisabledLookTest, TheSharedListIsRebuiltForAnotherSizeAndWhenFull) {
  std::unique_ptr<TkqImageList> list;
  CreateDisabledLookBitmap(Glyph(16), list, true, true);
  const TkqImageList* first = list.get();
  // A second glyph of the same size reuses the list and adds to it. Another size replaces it with
  // a list holding only the new image.
  CreateDisabledLookBitmap(Glyph(16), list, true, true);
  EXPECT_EQ(list.get(), first);
  EXPECT_EQ(list->Count(), 2);
  CreateDisabledLookBitmap(Glyph(20), list, true, true);
  EXPECT_EQ(list->Width(), 20);
  EXPECT_EQ(list->Count(), 1);

  // 64 x 64 images: 256 of them hold 1,048,576 pixels, which is still allowed.
  const QImage big = Glyph(64);
  // The first of these calls replaces the 20-pixel list for size 64, and the rest add to it,
  // giving 257 entries. The call after that starts a new list holding only its own image.
  for (int i = 0; i < 257; ++i) CreateDisabledLookBitmap(big, list, false, true);
  EXPECT_EQ(list->Count(), 257);
  CreateDisabledLookBitmap(big, list, false, true);
  EXPECT_EQ(list->Count(), 1);
}

TEST(ImageListTest, RefusesImagesOfAnotherSizeAndUnknownEntries) {
  TkqImageList list(8, 8);
  // Only images of the list's size are taken, and drawing an index the list does not hold throws:
  // 0 while empty, 1 with one entry.
  EXPECT_THROW(list.AddMasked(Glyph(9), 0), EkqParamOutOfValidRangeError);
  QImage target(8, 8, QImage::Format_RGB888);
  EXPECT_THROW(list.Draw(target, 0, 0, 0, true), EkqParamOutOfValidRangeError);
  // Pixels of the background colour are the mask: drawing leaves them out, so the black target
  // shows through at (0, 7).
  list.AddMasked(Glyph(8), kBackground.rgb());
  EXPECT_THROW(list.Draw(target, 1, 0, 0, true), EkqParamOutOfValidRangeError);
  target.fill(Qt::black);
  list.Draw(target, 0, 0, 0, true);
  EXPECT_EQ(target.pixelColor(0, 7), QColor(Qt::black));  // masked: left alone
  EXPECT_EQ(target.pixelColor(1, 1), QColor(20, 40, 160));
}

TEST(FilledBitmapTest, FillsInTheGivenOrTheDefaultFormat) {
  const QImage plain = CreateFilledBitmap(3, 2, QColor(1, 2, 3));
  // Without a format argument the image is RGB32.
  EXPECT_EQ(plain.format(), QImage::Format_RGB32);
  EXPECT_EQ(plain.size(), QSize(3, 2));
  EXPECT_EQ(plain.pixelColor(2, 1), QColor(1, 2, 3));
  const QImage rgb = CreateFilledBitmap(4, 4, QColor(9, 8, 7), QImage::Format_RGB888);
  EXPECT_EQ(rgb.format(), QImage::Format_RGB888);
  EXPECT_EQ(rgb.pixelColor(0, 3), QColor(9, 8, 7));
}

TEST(FillWithColorTest, FillsTheWholeDeviceWithTheBrushOrTheGivenColour) {
  QImage image(5, 4, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setBrush(QColor(10, 20, 30));
    // With false the given colour fills the whole device. With true the painter's brush does, and
    // a null device throws.
    FillWithColor(&image, painter, false, QColor(200, 0, 0));
  }
  EXPECT_EQ(image.pixelColor(0, 0), QColor(200, 0, 0));
  EXPECT_EQ(image.pixelColor(4, 3), QColor(200, 0, 0));
  {
    QPainter painter(&image);
    painter.setBrush(QColor(10, 20, 30));
    FillWithColor(&image, painter, true, QColor(200, 0, 0));
    EXPECT_THROW(FillWithColor(nullptr, painter, true, Qt::red), EkqParamOutOfValidRangeError);
  }
  EXPECT_EQ(image.pixelColor(4, 3), QColor(10, 20, 30));
}

TEST(FontHelpersTest, PushAndPopRestoreTheFont) {
  QFont font(QStringLiteral("Serif"), 12);
  QFont other(QStringLiteral("Mono"), 7);
  other.setBold(true);
  // Assigns other to font and returns the previous font. FontPopAssign puts it back and empties
  // saved, so a second pop leaves the font unchanged.
  std::unique_ptr<QFont> saved = FontPushAssign(font, other);
  EXPECT_EQ(font, other);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->family(), QStringLiteral("Serif"));
  FontPopAssign(font, saved);
  EXPECT_FALSE(saved);
  EXPECT_EQ(font.family(), QStringLiteral("Serif"));
  EXPECT_EQ(font.pointSize(), 12);
  FontPopAssign(font, saved);  // nothing saved: unchanged
  EXPECT_EQ(font.pointSize(), 12);
}

TEST(FontHelpersTest, QuarterHeightInPixels) {
  QFont font;
  font.setPixelSize(17);
  // Worked from the pixel height: 17 / 4 = 4.25 gives 4.
  EXPECT_EQ(FontQuarterHeight(font), 4);
  font.setPointSize(9);  // 12 pixels
  EXPECT_EQ(FontQuarterHeight(font), 3);
  font.setPointSize(12);  // 16 pixels
  EXPECT_EQ(FontQuarterHeight(font), 4);
}

}  // namespace
