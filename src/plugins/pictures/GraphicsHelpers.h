#pragma once

// Graphics helpers on images, painters and fonts: the disabled look of a glyph, filled images,
// filling a paint device, saving and restoring a font, a font measure. Any thread: QImage and a
// QPainter on one are thread-safe; the caller owns what it gets and locks a shared image list.

#include <QColor>
#include <QFont>
#include <QImage>
#include <memory>

class QPaintDevice;
class QPainter;
class TkqImageList;

// The greyed "disabled" look of ASource as a new 24-bit image. The source's transparent colour is
// the colour of its bottom-left pixel; its pixels stay that colour in the greyed image. With
// ACombine the result is twice as wide: the source in the left half, the greyed image in the
// right; otherwise the greyed image alone. Without AGrey the greyed image is only the
// transparent colour. AImageList is the shared list the source passes through: it is made anew
// when there is none, when its size differs from the source's, or when its images hold more than
// 1,048,576 pixels.
QImage CreateDisabledLookBitmap(const QImage& ASource, std::unique_ptr<TkqImageList>& AImageList,
                                bool ACombine, bool AGrey);

// A new image of the size filled with AColor; Format_Invalid keeps the default format
// (Format_RGB32).
QImage CreateFilledBitmap(int AWidth, int AHeight, const QColor& AColor,
                          QImage::Format AFormat = QImage::Format_Invalid);

// Fills the whole area of AGraphic (an image, a widget, any paint device) with a solid brush on
// ACanvas: the canvas's brush colour with AUseBrushColor, else AColor. A null device raises
// EkqParamOutOfValidRangeError.
void FillWithColor(const QPaintDevice* AGraphic, QPainter& ACanvas, bool AUseBrushColor,
                   const QColor& AColor);

// Returns a copy of AFont, then gives AFont the attributes of AOther; the caller keeps the copy
// for FontPopAssign.
std::unique_ptr<QFont> FontPushAssign(QFont& AFont, const QFont& AOther);
// Gives AFont back the attributes of ASaved and frees the copy; a null ASaved changes nothing.
void FontPopAssign(QFont& AFont, std::unique_ptr<QFont>& ASaved);
// A quarter of the font's height in pixels (integer division); a size in points counts at 96
// dots per inch.
int FontQuarterHeight(const QFont& AFont);
