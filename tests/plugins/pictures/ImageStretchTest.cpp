// Tests of the Lanczos3 resampler: a reduction against a direct two-dimensional reference,
// sizes and flat pictures up and down, identity, and alpha filtered premultiplied.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "plugins/pictures/ImageStretch.h"
#include "rtl/Exception.h"
#include "testutil/Pictures.h"

namespace {

double Sinc(double AX) {
  if (AX == 0) return 1;
  const double x = std::numbers::pi * AX;
  return std::sin(x) / x;
}

// The resampler's definition computed directly: every output pixel is the normalised sum over
// the source pixels within the (widened) radius of the product of the two one-dimensional
// Lanczos3 weights, in double precision.
QImage DirectLanczos3(const QImage& ASource, int AWidth, int AHeight) {
  const QImage source = ASource.convertToFormat(QImage::Format_RGB888);
  QImage target(AWidth, AHeight, QImage::Format_RGB888);
  const double sx = double(source.width()) / AWidth, sy = double(source.height()) / AHeight;
  const double wx = std::max(sx, 1.0), wy = std::max(sy, 1.0);
  const auto kernel = [](double AX) { return std::abs(AX) < 3 ? Sinc(AX) * Sinc(AX / 3) : 0.0; };
  for (int y = 0; y < AHeight; ++y) {
    for (int x = 0; x < AWidth; ++x) {
      const double cx = (x + 0.5) * sx, cy = (y + 0.5) * sy;
      double sum[3] = {}, total = 0;
      // Pixels farther away than the radius have weight 0; the loops skip most of them.
      for (int j = std::max(0, int(cy - 3 * wy) - 1);
           j < std::min(source.height(), int(cy + 3 * wy) + 1); ++j) {
        const double ky = kernel((j + 0.5 - cy) / wy);
        for (int i = std::max(0, int(cx - 3 * wx) - 1);
             i < std::min(source.width(), int(cx + 3 * wx) + 1); ++i) {
          const double w = kernel((i + 0.5 - cx) / wx) * ky;
          const uchar* p = source.constScanLine(j) + 3 * i;
          for (int c = 0; c < 3; ++c) sum[c] += w * p[c];
          total += w;
        }
      }
      uchar* out = target.scanLine(y) + 3 * x;
      for (int c = 0; c < 3; ++c) out[c] = uchar(std::clamp(std::lround(sum[c] / total), 0L, 255L));
    }
  }
  return target;
}

TEST(ImageStretchTest, ReducesLikeTheDirectTwoDimensionalFilter) {
  const QImage source = SyntheticPicture(400, 300);
  const QImage reduced = ImageStretchLanczos3(source, 100, 75);
  ASSERT_EQ(reduced.size(), QSize(100, 75));
  EXPECT_EQ(reduced.format(), QImage::Format_RGB888);
  EXPECT_GT(Psnr(reduced, DirectLanczos3(source, 100, 75)), 50.0);
  // A plain box average is a different filter: far from it, but not unrelated.
  const double box =
      Psnr(reduced, source.scaled(100, 75, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  EXPECT_GT(box, 20.0);
  EXPECT_LT(box, 50.0);
}

TEST(ImageStretchTest, EnlargesLikeTheDirectFilterToo) {
  const QImage source = SyntheticPicture(30, 20);
  EXPECT_GT(Psnr(ImageStretchLanczos3(source, 71, 45), DirectLanczos3(source, 71, 45)), 50.0);
}

TEST(ImageStretchTest, KeepsFlatPicturesFlatAndTheSameSizeUnchanged) {
  QImage flat(37, 23, QImage::Format_RGB888);
  flat.fill(QColor(10, 200, 99));
  for (const QSize size : {QSize(1, 1), QSize(5, 80), QSize(200, 3), QSize(37, 23)}) {
    QImage expected(size, QImage::Format_RGB888);
    expected.fill(QColor(10, 200, 99));
    EXPECT_TRUE(SamePixels(ImageStretchLanczos3(flat, size.width(), size.height()), expected))
        << size.width() << "x" << size.height();
  }
  const QImage picture = SyntheticPicture(41, 17);
  EXPECT_TRUE(SamePixels(ImageStretchLanczos3(picture, 41, 17), picture));
}

TEST(ImageStretchTest, FiltersAlphaPremultipliedSoHiddenColoursDoNotBleed) {
  // Opaque red on the left, fully transparent green on the right.
  QImage source(40, 10, QImage::Format_RGBA8888);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 40; ++x)
      source.setPixelColor(x, y, x < 20 ? QColor(255, 0, 0, 255) : QColor(0, 255, 0, 0));
  const QImage reduced = ImageStretchLanczos3(source, 10, 5);
  ASSERT_EQ(reduced.format(), QImage::Format_RGBA8888);
  for (int x = 0; x < 10; ++x) {
    const QColor color = reduced.pixelColor(x, 2);
    if (color.alpha() > 8) {
      EXPECT_EQ(color.green(), 0) << x;
      EXPECT_GT(color.red(), 240) << x;
    }
  }
  EXPECT_EQ(reduced.pixelColor(0, 2).alpha(), 255);
  EXPECT_EQ(reduced.pixelColor(9, 2).alpha(), 0);
}

TEST(ImageStretchTest, RefusesAnEmptySize) {
  EXPECT_THROW(ImageStretchLanczos3(SyntheticPicture(4, 4), 0, 3), EInvalidArgument);
  EXPECT_THROW(ImageStretchLanczos3(QImage(), 3, 3), EInvalidArgument);
}

}  // namespace
