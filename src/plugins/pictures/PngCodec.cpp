// The PNG codec: libpng's simplified reader from memory, its writer into a byte array with the
// errors brought back by longjmp, and the IHDR fields.

#include "plugins/pictures/PngCodec.h"

#include <png.h>

#include <QIODevice>
#include <QtEndian>
#include <csetjmp>

#include "plugins/pictures/ImageFiles.h"

namespace {

// PngReadSize compares the first eight bytes of the device with these.
constexpr uchar kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// libpng's way back to the frame that called setjmp on Jump, with the error's text.
struct TPngError {
  std::jmp_buf Jump;
  QByteArray Message;
};

// Never returns to libpng: the longjmp goes to the setjmp in PngEncodeInto, which destroys the
// write structs and reports false.
void PngError(png_structp APng, png_const_charp AMessage) {
  auto* error = static_cast<TPngError*>(png_get_error_ptr(APng));
  error->Message = AMessage;
  std::longjmp(error->Jump, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// AOut is registered through png_set_write_fn, so each block that libpng produces is appended to
// the caller's array.
void PngWrite(png_structp APng, png_bytep AData, size_t ALength) {
  static_cast<QByteArray*>(png_get_io_ptr(APng))
      ->append(reinterpret_cast<const char*>(AData), qsizetype(ALength));
}

void PngFlush(png_structp) {}

// Encodes the RGB888 or RGBA8888 image into AOut (in the caller's frame). False after a libpng
// error.
bool PngEncodeInto(const QImage& AImage, int ALevel, QByteArray& AOut, TPngError& AError) {
  // &AError becomes libpng's error pointer, which is how PngError finds Jump and Message.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &AError, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    // There is no libpng message at this point, so this text is what PngEncode reports.
    AError.Message = "libpng could not start";
    return false;
  }
  // A nonzero return means PngError jumped back; AOut may then hold part of a file, and PngEncode
  // discards it by throwing.
  if (setjmp(AError.Jump)) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &AOut, PngWrite, PngFlush);
  // PngEncode converts to either RGBA8888 or RGB888, so any other format here is RGB.
  const bool alpha = AImage.format() == QImage::Format_RGBA8888;
  png_set_IHDR(png, info, png_uint_32(AImage.width()), png_uint_32(AImage.height()), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, ALevel);
  png_write_info(png, info);
  for (int y = 0; y < AImage.height(); ++y) png_write_row(png, AImage.constScanLine(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

QImage PngDecode(const QByteArray& ABytes, const TImageSizeGate& AGate) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, ABytes.constData(), size_t(ABytes.size())))
    throw EInvalidGraphic(QString::fromLocal8Bit(png.message));
  // The product is taken in 64 bits: 100000 by 100000 gives 10,000,000,000, which would overflow
  // 32 bits.
  if (qint64(png.width) * png.height > kMaxImagePixels) {
    png_image_free(&png);
    throw EInvalidGraphic(QStringLiteral("The PNG picture is too large"));
  }
  // The gate may throw, for example when the memory wait is stopped; the png_image is freed before
  // the exception goes on.
  if (AGate) {
    try {
      AGate(QSize(int(png.width), int(png.height)));
    } catch (...) {
      png_image_free(&png);
      throw;
    }
  }
  // 16-bit files without colour-space chunks are taken as sRGB, as browsers take them.
  png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  const bool alpha = png.format & PNG_FORMAT_FLAG_ALPHA;
  png.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // The image's bytesPerLine is passed as the row stride below, so Qt's row padding is kept.
  QImage image(int(png.width), int(png.height),
               alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  // A null image means Qt could not allocate the pixels.
  if (image.isNull()) {
    png_image_free(&png);
    throw EOutOfMemory(
        QStringLiteral("No image of %1 by %2 pixels").arg(png.width).arg(png.height));
  }
  if (!png_image_finish_read(&png, nullptr, image.bits(), png_int_32(image.bytesPerLine()),
                             nullptr))
    throw EInvalidGraphic(QString::fromLocal8Bit(png.message));
  return image;
}

QByteArray PngEncode(const QImage& AImage, int ALevel) {
  // Only these two formats are produced, matching the two colour types PngEncodeInto writes.
  const QImage image = AImage.convertToFormat(AImage.hasAlphaChannel() ? QImage::Format_RGBA8888
                                                                       : QImage::Format_RGB888);
  QByteArray bytes;
  TPngError error;
  if (image.isNull() || !PngEncodeInto(image, ALevel, bytes, error))
    throw EInvalidGraphic(image.isNull() ? QStringLiteral("No image to encode")
                                         : QString::fromLocal8Bit(error.Message));
  return bytes;
}

QSize PngReadSize(QIODevice& ADevice) {
  // 24 bytes: the 8-byte signature, then the first chunk's length, its type, width and height, 4
  // bytes each.
  const QByteArray head = ADevice.read(24);
  const auto* bytes = reinterpret_cast<const uchar*>(head.constData());
  if (head.size() < 24 || !std::equal(kSignature, kSignature + 8, bytes) ||
      head.sliced(12, 4) != "IHDR")
    throw EInvalidGraphic(QStringLiteral("Not a PNG file"));
  const quint32 width = qFromBigEndian<quint32>(bytes + 16);
  const quint32 height = qFromBigEndian<quint32>(bytes + 20);
  // Capping at 0x7FFFFFFF keeps the conversions to int positive.
  if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
    throw EInvalidGraphic(
        QStringLiteral("The PNG file has a size of %1 by %2").arg(width).arg(height));
  return {int(width), int(height)};
}
