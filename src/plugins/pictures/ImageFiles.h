#pragma once

// The picture file formats as one: the format of an extension or of a file's first bytes,
// loading, encoding at a quality and reading the size from the headers. Plain functions, any
// thread; the caller owns what they return.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

#include "rtl/Exception.h"

class QIODevice;
class TkqSealedFolder;

enum TImageFileFormat { iffUnknown, iffBmp, iffJpeg, iffPng, iffGif };

// The most pixels a decoded picture may have (a 134-megapixel photo).
inline constexpr qint64 kMaxImagePixels = qint64(1) << 27;

// Called by a decoder with the size of the image it is about to make, once the size is within
// kMaxImagePixels and before the image takes its memory; it may wait, or raise to refuse the
// picture. An empty gate lets every such size pass.
using TImageSizeGate = std::function<void(const QSize& ASize)>;

// The format of a file extension (with its dot, any case): ".bmp"; ".jpg", ".jpeg", ".jpe";
// ".png"; ".gif". iffUnknown for any other.
TImageFileFormat ImageFormatOfExt(const QString& AExt);
// The format whose signature the bytes start with.
TImageFileFormat ImageFormatOfSignature(const QByteArray& AHead);

// Decodes ABytes in AFormat, the size passing AGate first; raises EInvalidGraphic with the
// codec's reason, and what AGate raises.
QImage ImageDecode(const QByteArray& ABytes, TImageFileFormat AFormat,
                   const TImageSizeGate& AGate = {});
// Loads the file APath of AFolder in AFormat, the size passing AGate first. Raises
// EkqSealedPathError when the folder refuses the path, else EInvalidGraphic "Could not load
// "path": reason" (the reason being AGate's message where AGate raised).
QImage ImageFileLoad(const TkqSealedFolder& AFolder, const QString& APath, TImageFileFormat AFormat,
                     const TImageSizeGate& AGate = {});

// The zlib level of a PNG file written at AQuality: 9 - (AQuality - 1) div 10, 9 below 11.
int PngLevelOfQuality(int AQuality);
// The bytes of a file of AImage in AFormat at AQuality (1 to 100): the JPEG quality, the PNG
// level of PngLevelOfQuality; GIF and BMP files have no quality. Raises EInvalidGraphic.
QByteArray ImageEncode(const QImage& AImage, TImageFileFormat AFormat, int AQuality);

// Width and height from the headers of a picture of any of the formats at the device's
// position, found by its signature: the JPEG frame header, the PNG IHDR chunk, the GIF screen
// descriptor, the BMP info header. Nothing else is read. Raises EInvalidGraphic.
QSize ImageReadSize(QIODevice& ADevice);
// ImageReadSize of the file APath of AFolder. Raises EkqSealedPathError when the folder refuses
// the path, else EInvalidGraphic "Could not read the size of "path": reason".
QSize ImageFileSize(const TkqSealedFolder& AFolder, const QString& APath);
