// The picture file formats: dispatch by extension and signature to the codecs, and the messages
// that name the file.

#include "plugins/pictures/ImageFiles.h"

#include <QFile>

#include "foundation/SealedFolder.h"
#include "plugins/pictures/BmpCodec.h"
#include "plugins/pictures/GifCodec.h"
#include "plugins/pictures/JpegCodec.h"
#include "plugins/pictures/PngCodec.h"

namespace {

// This is the longest signature tested, so ImageReadSize peeks this many bytes.
const QByteArray kPngSignature = QByteArrayLiteral("\x89PNG\r\n\x1A\n");

}  // namespace

TImageFileFormat ImageFormatOfExt(const QString& AExt) {
  // Lower-casing lets ".JPG" and ".Gif" match.
  const QString ext = AExt.toLower();
  if (ext == u".bmp") return iffBmp;
  if (ext == u".jpg" || ext == u".jpeg" || ext == u".jpe") return iffJpeg;
  if (ext == u".png") return iffPng;
  if (ext == u".gif") return iffGif;
  return iffUnknown;
}

// A head shorter than a signature fails startsWith, so truncated bytes give iffUnknown.
TImageFileFormat ImageFormatOfSignature(const QByteArray& AHead) {
  if (AHead.startsWith("BM")) return iffBmp;
  if (AHead.startsWith("\xFF\xD8")) return iffJpeg;
  if (AHead.startsWith(kPngSignature)) return iffPng;
  if (AHead.startsWith("GIF87a") || AHead.startsWith("GIF89a")) return iffGif;
  return iffUnknown;
}

QImage ImageDecode(const QByteArray& ABytes, TImageFileFormat AFormat,
                   const TImageSizeGate& AGate) {
  switch (AFormat) {
    case iffBmp:
      return BmpDecode(ABytes, AGate);
    case iffJpeg:
      return JpegDecode(ABytes, AGate);
    case iffPng:
      return PngDecode(ABytes, AGate);
    case iffGif:
      return GifDecode(ABytes, AGate);
    case iffUnknown:
      break;
  }
  // This is reached for iffUnknown and for any value outside the enum.
  throw EInvalidGraphic(QStringLiteral("Unknown picture format"));
}

QImage ImageFileLoad(const TkqSealedFolder& AFolder, const QString& APath, TImageFileFormat AFormat,
                     const TImageSizeGate& AGate) {
  // The read stays outside the try, so the folder's own error reaches the caller without the
  // "Could not load" prefix.
  const QByteArray bytes = AFolder.ReadAll(APath);
  try {
    return ImageDecode(bytes, AFormat, AGate);
  } catch (const Exception& E) {
    throw EInvalidGraphic(QStringLiteral("Could not load \"%1\": %2").arg(APath, E.Message()));
  }
}

int PngLevelOfQuality(int AQuality) {
  // For example, 100 gives 9 - 99/10 = 0, 50 gives 9 - 4 = 5, 11 gives 8, and 1 to 10 give 9.
  return AQuality >= 11 ? 9 - (AQuality - 1) / 10 : 9;
}

QByteArray ImageEncode(const QImage& AImage, TImageFileFormat AFormat, int AQuality) {
  switch (AFormat) {
    case iffBmp:
      return BmpEncode(AImage);
    case iffJpeg:
      return JpegEncode(AImage, AQuality);
    case iffPng:
      return PngEncode(AImage, PngLevelOfQuality(AQuality));
    case iffGif:
      return GifEncode(AImage);
    case iffUnknown:
      break;
  }
  throw EInvalidGraphic(QStringLiteral("Unknown picture format"));
}

QSize ImageReadSize(QIODevice& ADevice) {
  // peek does not consume, so the codec then reads from the same position.
  switch (ImageFormatOfSignature(ADevice.peek(kPngSignature.size()))) {
    case iffBmp:
      return BmpReadSize(ADevice);
    case iffJpeg:
      return JpegReadSize(ADevice);
    case iffPng:
      return PngReadSize(ADevice);
    case iffGif:
      return GifReadSize(ADevice);
    case iffUnknown:
      break;
  }
  throw EInvalidGraphic(QStringLiteral("Not a picture of a known format"));
}

QSize ImageFileSize(const TkqSealedFolder& AFolder, const QString& APath) {
  // Opening stays outside the try, so a refused path is not rewrapped.
  const TkqFileHandle handle = AFolder.OpenRead(APath);
  QFile file;
  try {
    // DontCloseHandle leaves closing to the handle object.
    if (!file.open(handle.Handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
      throw EInvalidGraphic(file.errorString());
    return ImageReadSize(file);
  } catch (const Exception& E) {
    throw EInvalidGraphic(
        QStringLiteral("Could not read the size of \"%1\": %2").arg(APath, E.Message()));
  }
}
