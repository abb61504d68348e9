#pragma once

// The PNG codec on libpng: decoding, encoding at a zlib compression level, and the picture size
// from the IHDR chunk. Plain functions, any thread; the caller owns what they return.

#include <QByteArray>
#include <QImage>
#include <QSize>

#include "plugins/pictures/ImageFiles.h"

class QIODevice;

// Decodes a PNG file of any colour type and depth into Format_RGB888, or Format_RGBA8888 when it
// has alpha or a transparent colour; raises EInvalidGraphic with libpng's message when it cannot.
// The size passes AGate before the image is made.
QImage PngDecode(const QByteArray& ABytes, const TImageSizeGate& AGate = {});

// A PNG file of AImage, 8 bits per channel, RGB or (with alpha) RGBA, compressed at zlib level
// ALevel (0 to 9).
QByteArray PngEncode(const QImage& AImage, int ALevel);

// Width and height from the IHDR chunk; raises EInvalidGraphic when the device does not hold a
// PNG signature and IHDR chunk at its position.
QSize PngReadSize(QIODevice& ADevice);
