#pragma once

// Resampling an image to another size with the Lanczos3 filter. Any thread; the result belongs to
// the caller.

#include <QImage>

// AImage resampled to AWidth by AHeight (each at least 1) with a separable Lanczos3 filter
// (radius 3, widened by the scale factor when shrinking). Output pixel i of a dimension has its
// centre at source position (i + 0.5) x scale; the source pixels within the radius contribute,
// those outside the image are left out and the weights of the rest normalised to 1. Opaque images
// come back as Format_RGB888; images with alpha as Format_RGBA8888, filtered premultiplied.
// Raises EOutOfMemory when the result cannot be allocated.
QImage ImageStretchLanczos3(const QImage& AImage, int AWidth, int AHeight);

// The Lanczos3 kernel: sinc(x) sinc(x / 3) for |x| < 3, else 0.
double Lanczos3(double AX);
