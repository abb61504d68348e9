// The separable Lanczos3 resampler: the weights of each dimension computed once, then per output
// row a vertical pass over the source rows and a horizontal pass over its result.

#include "plugins/pictures/ImageStretch.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "rtl/Exception.h"

namespace {

constexpr double kRadius = 3.0;

// The contributions of the source pixels to each output pixel along one dimension.
struct TFilter {
  int Stride = 0;  // weight slots per output pixel
  std::vector<int> First;
  std::vector<int> Count;
  std::vector<float> Weights;
};

TFilter MakeFilter(int ASource, int ATarget) {
  const double scale = double(ASource) / ATarget;
  const double widen = std::max(scale, 1.0);
  const double support = kRadius * widen;
  TFilter filter;
  filter.Stride = 2 * int(std::ceil(support)) + 1;
  filter.First.resize(ATarget);
  filter.Count.resize(ATarget);
  filter.Weights.assign(size_t(ATarget) * filter.Stride, 0.0f);
  std::vector<double> weights(filter.Stride);
  for (int i = 0; i < ATarget; ++i) {
    // Source pixel j (centre j + 0.5) counts when it lies less than the support away.
    const double centre = (i + 0.5) * scale;
    const int first = std::max(0, int(std::floor(centre - support - 0.5)) + 1);
    const int last = std::min(ASource - 1, int(std::ceil(centre + support - 0.5)) - 1);
    double sum = 0;
    int count = 0;
    for (int j = first; j <= last && count < filter.Stride; ++j, ++count)
      sum += weights[count] = Lanczos3((j + 0.5 - centre) / widen);
    if (sum <= 1e-12) {  // cannot happen for a centre inside the image; nearest pixel then
      weights[0] = sum = 1;
      count = 1;
    }
    filter.First[i] = first;
    filter.Count[i] = count;
    for (int k = 0; k < count; ++k)
      filter.Weights[size_t(i) * filter.Stride + k] = float(weights[k] / sum);
  }
  return filter;
}

uchar ToByte(float AValue, float AMax = 255.0f) {
  // Clamped to be non-negative, so adding a half rounds; lround would cost a call per channel.
  return uchar(std::clamp(AValue, 0.0f, AMax) + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
}

template <int Channels>
void Resample(const QImage& ASource, QImage& ATarget, const TFilter& AHorz, const TFilter& AVert) {
  const int rowLength = ASource.width() * Channels;
  std::vector<float> row(rowLength);
  for (int y = 0; y < ATarget.height(); ++y) {
    std::fill(row.begin(), row.end(), 0.0f);
    const float* verticalWeights = &AVert.Weights[size_t(y) * AVert.Stride];
    for (int k = 0; k < AVert.Count[y]; ++k) {
      const uchar* line = ASource.constScanLine(AVert.First[y] + k);
      const float weight = verticalWeights[k];
      for (int i = 0; i < rowLength; ++i) row[i] += weight * float(line[i]);
    }
    uchar* out = ATarget.scanLine(y);
    for (int x = 0; x < ATarget.width(); ++x, out += Channels) {
      const float* weights = &AHorz.Weights[size_t(x) * AHorz.Stride];
      const float* in = &row[size_t(AHorz.First[x]) * Channels];
      float sum[Channels] = {};
      for (int k = 0; k < AHorz.Count[x]; ++k, in += Channels)
        for (int c = 0; c < Channels; ++c) sum[c] += weights[k] * in[c];
      if constexpr (Channels == 4) {  // premultiplied: no colour above the alpha
        out[3] = ToByte(sum[3]);
        for (int c = 0; c < 3; ++c) out[c] = ToByte(sum[c], out[3]);
      } else {
        for (int c = 0; c < Channels; ++c) out[c] = ToByte(sum[c]);
      }
    }
  }
}

}  // namespace

double Lanczos3(double AX) {
  AX = std::abs(AX);
  if (AX >= kRadius) return 0.0;
  if (AX < 1e-9) return 1.0;
  const double x = std::numbers::pi * AX;
  return kRadius * std::sin(x) * std::sin(x / kRadius) / (x * x);
}

QImage ImageStretchLanczos3(const QImage& AImage, int AWidth, int AHeight) {
  if (AImage.isNull() || AWidth < 1 || AHeight < 1)
    throw EInvalidArgument(QStringLiteral("Cannot resample an empty image or to an empty size"));
  const bool alpha = AImage.hasAlphaChannel();
  const QImage source =
      AImage.convertToFormat(alpha ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGB888);
  QImage target(AWidth, AHeight, source.format());
  if (source.isNull() || target.isNull())
    throw EOutOfMemory(QStringLiteral("No image of %1 by %2 pixels").arg(AWidth).arg(AHeight));
  const TFilter horizontal = MakeFilter(source.width(), AWidth);
  const TFilter vertical = MakeFilter(source.height(), AHeight);
  if (alpha) {
    Resample<4>(source, target, horizontal, vertical);
    return target.convertToFormat(QImage::Format_RGBA8888);
  }
  Resample<3>(source, target, horizontal, vertical);
  return target;
}
