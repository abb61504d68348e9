#pragma once

// The GIF codec on giflib: decoding the first picture, encoding with a 256-colour palette from
// libimagequant, and the logical screen's size. Plain functions, any thread; the caller owns what
// they return.

#include <QByteArray>
#include <QImage>
#include <QSize>

#include "plugins/pictures/ImageFiles.h"

class QIODevice;

// The first picture of a GIF file (interlaced or not) on its logical screen, which grows to the
// picture's right and bottom edges where the picture reaches past it (as browsers show such
// files): Format_RGBA8888 when a pixel of the canvas stays transparent, else Format_RGB888.
// Raises EInvalidGraphic with giflib's message when it cannot, or when the canvas would have more
// than kMaxImagePixels. The canvas's size passes AGate before the canvas is made.
QImage GifDecode(const QByteArray& ABytes, const TImageSizeGate& AGate = {});

// A GIF89a file of AImage with a palette of at most 256 colours chosen by libimagequant; pixels
// whose alpha is below 128 get the palette's transparent entry.
QByteArray GifEncode(const QImage& AImage);

// Width and height of the logical screen (a picture reaching past it decodes larger); raises
// EInvalidGraphic when the device does not hold a GIF signature and screen descriptor at its
// position.
QSize GifReadSize(QIODevice& ADevice);
