#pragma once

// Pictures for tests and benchmarks: a synthetic picture with smooth and sharp detail, pixel
// comparisons and the peak signal-to-noise ratio of two pictures. Any thread.

#include <QImage>
#include <cmath>
#include <limits>

// A width x height picture of gradients, a fine wave pattern, a disc with a hard edge and, with
// AAlpha, an alpha ramp from left to right; the same for the same arguments.
inline QImage SyntheticPicture(int AWidth, int AHeight, bool AAlpha = false) {
  QImage image(AWidth, AHeight, AAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  const int channels = AAlpha ? 4 : 3;
  for (int y = 0; y < AHeight; ++y) {
    uchar* line = image.scanLine(y);
    for (int x = 0; x < AWidth; ++x, line += channels) {
      const double u = double(x) / AWidth, v = double(y) / AHeight;
      const double wave = 0.5 + 0.5 * std::sin(x * 0.35) * std::cos(y * 0.21);
      const bool disc = std::hypot(u - 0.6, v - 0.45) < 0.2;
      line[0] = uchar(disc ? 230 : 255 * u);
      line[1] = uchar(disc ? 40 : 255 * v);
      line[2] = uchar(disc ? 60 : 200 * wave);
      if (AAlpha) line[3] = uchar(255 * u);
    }
  }
  return image;
}

// The peak signal-to-noise ratio in dB of two pictures of one size over their red, green and
// blue channels; infinity for equal pictures, 0 for pictures of different sizes.
inline double Psnr(const QImage& A, const QImage& B) {
  if (A.size() != B.size() || A.isNull()) return 0;
  const QImage a = A.convertToFormat(QImage::Format_RGB888);
  const QImage b = B.convertToFormat(QImage::Format_RGB888);
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    const uchar* p = a.constScanLine(y);
    const uchar* q = b.constScanLine(y);
    for (int i = 0; i < a.width() * 3; ++i) sum += double(p[i] - q[i]) * (p[i] - q[i]);
  }
  if (sum == 0) return std::numeric_limits<double>::infinity();
  return 10 * std::log10(255.0 * 255.0 * a.width() * a.height() * 3 / sum);
}

// Whether two pictures have the same size and the same red, green, blue and alpha everywhere.
inline bool SamePixels(const QImage& A, const QImage& B) {
  return A.size() == B.size() &&
         A.convertToFormat(QImage::Format_RGBA8888) == B.convertToFormat(QImage::Format_RGBA8888);
}
