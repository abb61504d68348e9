// Graphics helpers: the disabled look through the shared image list, filled images, filling a
// paint device, font save and restore, the quarter font height.

#include "plugins/pictures/GraphicsHelpers.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "foundation/Errors.h"
#include "plugins/pictures/ImageList.h"

namespace {

// The most pixels the shared list's images may hold before it is made anew.
constexpr qint64 kImageListPixelLimit = 0x100000;

// Reuses the list only when it exists, matches the size, and its images hold at most
// kImageListPixelLimit pixels (a qint64 product, so no overflow). With 16 by 16 entries that is
// 4096 images. The check runs before the next add, so a full list still takes one more.
bool ImageListFits(const TkqImageList* AList, const QSize& ASize) {
  return AList && AList->Width() == ASize.width() && AList->Height() == ASize.height() &&
         qint64(AList->Count()) * AList->Width() * AList->Height() <= kImageListPixelLimit;
}

// Copies the 24-bit AImage into the 24-bit ATarget at (AX, 0).
void CopyInto(QImage& ATarget, const QImage& AImage, int AX) {
  // Each row is three bytes per pixel, and the target offset is also three bytes per pixel. The
  // target must be at least as tall as AImage and wide enough from AX on; nothing here checks
  // that.
  const int bytes = AImage.width() * 3;
  for (int y = 0; y < AImage.height(); ++y)
    std::copy_n(AImage.constScanLine(y), bytes, ATarget.scanLine(y) + qsizetype{3} * AX);
}

}  // namespace

QImage CreateDisabledLookBitmap(const QImage& ASource, std::unique_ptr<TkqImageList>& AImageList,
                                bool ACombine, bool AGrey) {
  if (ASource.isNull())
    throw EkqParamOutOfValidRangeError(QStringLiteral("The source image is empty"));
  // Converting to RGB888 makes the bytes match what CopyInto and Draw expect.
  const QImage image = ASource.convertToFormat(QImage::Format_RGB888);
  // The image is known to be non-null, so there is a bottom row to read.
  const QRgb transparent = image.pixel(0, image.height() - 1);
  // The greyed image starts as the transparent colour, which is why it stays plain when AGrey is
  // false.
  QImage greyed =
      CreateFilledBitmap(image.width(), image.height(), transparent, QImage::Format_RGB888);
  // Replacing the list drops every entry added before, and the caller's pointer now owns the new
  // list.
  if (!ImageListFits(AImageList.get(), image.size()))
    AImageList = std::make_unique<TkqImageList>(image.width(), image.height());
  // Every call adds one entry, so the shared list grows until ImageListFits sends it back to be
  // made anew.
  const int index = AImageList->AddMasked(image, transparent);
  if (AGrey) AImageList->Draw(greyed, 0, 0, index, false);

  // ACombine doubles the width: a 16 by 16 source gives 32 by 16.
  QImage result = CreateFilledBitmap(image.width() * (ACombine ? 2 : 1), image.height(),
                                     transparent, QImage::Format_RGB888);
  if (ACombine) CopyInto(result, image, 0);
  CopyInto(result, greyed, ACombine ? image.width() : 0);
  return result;
}

QImage CreateFilledBitmap(int AWidth, int AHeight, const QColor& AColor, QImage::Format AFormat) {
  QImage image(AWidth, AHeight, AFormat == QImage::Format_Invalid ? QImage::Format_RGB32 : AFormat);
  // A zero or negative size also yields a null image, so it raises EOutOfMemory too.
  if (image.isNull())
    throw EOutOfMemory(QStringLiteral("No image of %1 by %2 pixels").arg(AWidth).arg(AHeight));
  image.fill(AColor);
  return image;
}

void FillWithColor(const QPaintDevice* AGraphic, QPainter& ACanvas, bool AUseBrushColor,
                   const QColor& AColor) {
  if (!AGraphic)
    throw EkqParamOutOfValidRangeError(QStringLiteral("FillWithColor needs an image or a control"));
  ACanvas.fillRect(0, 0, AGraphic->width(), AGraphic->height(),
                   AUseBrushColor ? ACanvas.brush().color() : AColor);
}

std::unique_ptr<QFont> FontPushAssign(QFont& AFont, const QFont& AOther) {
  auto saved = std::make_unique<QFont>(AFont);
  AFont = AOther;
  return saved;
}

void FontPopAssign(QFont& AFont, std::unique_ptr<QFont>& ASaved) {
  // Popping twice is harmless, because the first pop resets ASaved.
  if (!ASaved) return;
  AFont = *ASaved;
  ASaved.reset();
}

int FontQuarterHeight(const QFont& AFont) {
  // A font given in points has no pixel size. For example, 9 pt × 96 / 72 = 12 px, whose quarter
  // is 3.
  const int pixels =
      AFont.pixelSize() > 0 ? AFont.pixelSize() : int(std::lround(AFont.pointSizeF() * 96 / 72));
  return std::abs(pixels) / 4;
}
