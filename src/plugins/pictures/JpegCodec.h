#pragma once

// The JPEG codec on libjpeg-turbo: decoding, encoding at a quality, and the picture size from the
// frame header. Plain functions, any thread; the caller owns what they return.

#include <QByteArray>
#include <QImage>
#include <QSize>

#include "plugins/pictures/ImageFiles.h"

class QIODevice;

// Decodes a baseline or progressive JPEG file (grey, YCbCr, RGB, CMYK or YCCK) into
// Format_RGB888; raises EInvalidGraphic with libjpeg's message when it cannot. The size passes
// AGate before the image is made.
QImage JpegDecode(const QByteArray& ABytes, const TImageSizeGate& AGate = {});

// A JPEG file of AImage at AQuality (1 to 100, libjpeg's scaling of the standard tables), 4:2:0
// chroma; alpha is blended onto white.
QByteArray JpegEncode(const QImage& AImage, int AQuality);

// Width and height from the first frame header (SOF), reached by skipping the segments before it;
// raises EInvalidGraphic when there is none before the scan data or the file is not a JPEG file.
QSize JpegReadSize(QIODevice& ADevice);
