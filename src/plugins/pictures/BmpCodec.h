#pragma once

// The BMP codec: decoding, encoding and the picture size from the headers. Plain functions, any
// thread; the caller owns what they return.

#include <QByteArray>
#include <QImage>
#include <QSize>

#include "plugins/pictures/ImageFiles.h"

class QIODevice;

// Decodes a BMP file: the core, 40-byte and V2 to V5 info headers; 1, 4 and 8 bits per pixel
// with a palette, 16 and 32 bits with bit-field masks (5-5-5 and 8-8-8 without), 24 bits; rows
// bottom-up or top-down (negative height). Opaque pictures come back as Format_RGB888; a 16- or
// 32-bit picture with an alpha mask whose pixels are not all fully transparent as
// Format_RGBA8888. Run-length compressed files and anything malformed raise EInvalidGraphic. The
// size passes AGate before the image is made.
QImage BmpDecode(const QByteArray& ABytes, const TImageSizeGate& AGate = {});

// A bottom-up BMP file of AImage: 24 bits per pixel with the 40-byte info header for an image
// without alpha, else 32 bits with the V4 info header and bit-field masks (alpha in the top byte).
QByteArray BmpEncode(const QImage& AImage);

// Width and height from the headers at the device's position (height positive for top-down
// files too); raises EInvalidGraphic when they are not a BMP file's.
QSize BmpReadSize(QIODevice& ADevice);
