// TkqImageList: masking on add, and drawing as is or greyed.

#include "plugins/pictures/ImageList.h"

#include "foundation/Errors.h"

TkqImageList::TkqImageList(int AWidth, int AHeight) : FWidth(AWidth), FHeight(AHeight) {}

int TkqImageList::AddMasked(const QImage& AImage, QRgb AMaskColor) {
  // The sizes must match exactly, since masking and Draw walk FWidth by FHeight.
  if (AImage.width() != FWidth || AImage.height() != FHeight)
    throw EkqParamOutOfValidRangeError(
        QStringLiteral("The image is %1 by %2, the list's images %3 by %4")
            .arg(AImage.width())
            .arg(AImage.height())
            .arg(FWidth)
            .arg(FHeight));
  // ARGB32 makes each pixel one QRgb word to compare and store.
  QImage masked = AImage.convertToFormat(QImage::Format_ARGB32);
  // The comparison forces alpha to opaque, so the source's alpha never affects the match. Matching
  // pixels become 0, which is fully transparent, and every other pixel is made opaque.
  const QRgb mask = AMaskColor | 0xFF000000u;
  for (int y = 0; y < FHeight; ++y) {
    auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
    for (int x = 0; x < FWidth; ++x)
      line[x] = (line[x] | 0xFF000000u) == mask ? 0 : line[x] | 0xFF000000u;
  }
  FImages.push_back(std::move(masked));
  return Count() - 1;
}

void TkqImageList::Draw(QImage& ATarget, int AX, int AY, int AIndex, bool AEnabled) const {
  if (AIndex < 0 || AIndex >= Count())
    throw EkqParamOutOfValidRangeError(QStringLiteral("No image at index %1").arg(AIndex));
  // The target must be RGB888 and hold the whole image, because there is no clipping.
  if (ATarget.format() != QImage::Format_RGB888 || AX < 0 || AY < 0 ||
      AX + FWidth > ATarget.width() || AY + FHeight > ATarget.height())
    throw EkqParamOutOfValidRangeError(QStringLiteral("The target cannot take the image"));
  const QImage& image = FImages[AIndex];
  for (int y = 0; y < FHeight; ++y) {
    const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    uchar* target = ATarget.scanLine(AY + y) + qsizetype{3} * AX;
    for (int x = 0; x < FWidth; ++x, target += 3) {
      // Masked pixels keep the target's colour.
      if (qAlpha(source[x]) == 0) continue;
      const QRgb color = AEnabled ? source[x] : DisabledGrey(source[x]);
      target[0] = uchar(qRed(color));
      target[1] = uchar(qGreen(color));
      target[2] = uchar(qBlue(color));
    }
  }
}

QRgb DisabledGrey(QRgb AColor) {
  // The weights sum to 1000, and the +500 rounds to nearest. White gives luminance 255 and grey
  // 255, while black gives grey 128, so the result always lies between 128 and 255.
  const int luminance =
      (299 * qRed(AColor) + 587 * qGreen(AColor) + 114 * qBlue(AColor) + 500) / 1000;
  const int grey = 128 + luminance / 2;
  return qRgb(grey, grey, grey);
}
