// The JPEG codec: libjpeg-turbo from and to memory, its errors turned into EInvalidGraphic, and a
// marker walk for the frame size.

#include "plugins/pictures/JpegCodec.h"

#include <QIODevice>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
// clang-format off: jpeglib.h needs the two above first
#include <jpeglib.h>
// clang-format on

#include "plugins/pictures/ImageFiles.h"

namespace {

// libjpeg's error manager with a way back: the frame that calls setjmp on Jump gets control back
// after an error, with the text in Message. Frames between hold no C++ objects.
struct TJpegError {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr AInfo) {
  auto* error = reinterpret_cast<TJpegError*>(AInfo->err);
  AInfo->err->format_message(AInfo, error->Message);
  std::longjmp(error->Jump, 1);
}

void JpegIgnoreMessage(j_common_ptr) {}

jpeg_error_mgr* JpegErrorManager(TJpegError& AError) {
  jpeg_std_error(&AError.Manager);
  AError.Manager.error_exit = JpegErrorExit;
  AError.Manager.output_message = JpegIgnoreMessage;
  AError.Message[0] = '\0';
  return &AError.Manager;
}

// CMYK as Adobe writes it (inverted) or plain, to RGB, in place in a 4-byte-per-pixel row.
void CmykToRgb(uchar* ARow, int AWidth, bool AInverted) {
  uchar* out = ARow;
  for (int x = 0; x < AWidth; ++x, ARow += 4, out += 3) {
    int c = ARow[0], m = ARow[1], y = ARow[2], k = ARow[3];
    if (!AInverted) {
      c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    }
    out[0] = uchar(c * k / 255);
    out[1] = uchar(m * k / 255);
    out[2] = uchar(y * k / 255);
  }
}

// Decodes ABytes into AImage (in the caller's frame), the size passing AGate first. False after a
// libjpeg error or when the picture is too large (AError.Message empty then).
bool DecodeInto(const QByteArray& ABytes, QImage& AImage, TJpegError& AError,
                const TImageSizeGate& AGate) {
  jpeg_decompress_struct info;
  info.err = JpegErrorManager(AError);
  if (setjmp(AError.Jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(ABytes.constData()),
               static_cast<unsigned long>(ABytes.size()));
  jpeg_read_header(&info, TRUE);
  if (qint64(info.image_width) * info.image_height > kMaxImagePixels) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  if (AGate) {
    try {
      AGate(QSize(int(info.image_width), int(info.image_height)));
    } catch (...) {
      jpeg_destroy_decompress(&info);
      throw;
    }
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&info);
  AImage = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
  JSAMPARRAY scratch = cmyk ? info.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&info),
                                                     JPOOL_IMAGE, info.output_width * 4, 1)
                            : nullptr;
  while (!AImage.isNull() && info.output_scanline < info.output_height) {
    uchar* line = AImage.scanLine(int(info.output_scanline));
    JSAMPROW row = cmyk ? scratch[0] : line;
    jpeg_read_scanlines(&info, &row, 1);
    if (cmyk) {
      CmykToRgb(row, int(info.output_width), info.saw_Adobe_marker);
      std::copy_n(row, info.output_width * 3, line);
    }
  }
  if (!AImage.isNull()) jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return !AImage.isNull();
}

// Encodes the RGB888 image into a buffer that libjpeg allocates with malloc (the caller frees
// *AOut, after a failure too). False after a libjpeg error.
bool JpegEncodeInto(const QImage& ARgb, int AQuality, unsigned char** AOut, unsigned long* ASize,
                    TJpegError& AError) {
  jpeg_compress_struct info;
  info.err = JpegErrorManager(AError);
  if (setjmp(AError.Jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, AOut, ASize);
  info.image_width = JDIMENSION(ARgb.width());
  info.image_height = JDIMENSION(ARgb.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, AQuality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<uchar*>(ARgb.constScanLine(int(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

// AImage without alpha: blended onto white.
QImage OnWhite(const QImage& AImage) {
  if (!AImage.hasAlphaChannel()) return AImage.convertToFormat(QImage::Format_RGB888);
  const QImage rgba = AImage.convertToFormat(QImage::Format_RGBA8888);
  QImage rgb(rgba.size(), QImage::Format_RGB888);
  for (int y = 0; y < rgba.height(); ++y) {
    const uchar* in = rgba.constScanLine(y);
    uchar* out = rgb.scanLine(y);
    for (int x = 0; x < rgba.width(); ++x, in += 4, out += 3)
      for (int c = 0; c < 3; ++c) out[c] = uchar((in[c] * in[3] + 255 * (255 - in[3]) + 127) / 255);
  }
  return rgb;
}

uchar ReadByte(QIODevice& ADevice) {
  char byte;
  if (!ADevice.getChar(&byte))
    throw EInvalidGraphic(QStringLiteral("The JPEG file ends before its frame header"));
  return uchar(byte);
}

quint16 ReadU16(QIODevice& ADevice) {
  const int high = ReadByte(ADevice);
  return quint16(high << 8 | ReadByte(ADevice));
}

bool IsStartOfFrame(uchar AMarker) {
  return AMarker >= 0xC0 && AMarker <= 0xCF && AMarker != 0xC4 && AMarker != 0xC8 &&
         AMarker != 0xCC;
}

}  // namespace

QImage JpegDecode(const QByteArray& ABytes, const TImageSizeGate& AGate) {
  QImage image;
  TJpegError error;
  if (!DecodeInto(ABytes, image, error, AGate))
    throw EInvalidGraphic(error.Message[0] ? QString::fromLocal8Bit(error.Message)
                                           : QStringLiteral("The JPEG picture is too large"));
  return image;
}

QByteArray JpegEncode(const QImage& AImage, int AQuality) {
  const QImage rgb = OnWhite(AImage);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  TJpegError error;
  const bool encoded = !rgb.isNull() && JpegEncodeInto(rgb, AQuality, &out, &size, error);
  QByteArray bytes =
      encoded ? QByteArray(reinterpret_cast<const char*>(out), qsizetype(size)) : QByteArray();
  std::free(out);
  if (!encoded)
    throw EInvalidGraphic(rgb.isNull() ? QStringLiteral("No image to encode")
                                       : QString::fromLocal8Bit(error.Message));
  return bytes;
}

QSize JpegReadSize(QIODevice& ADevice) {
  if (ReadByte(ADevice) != 0xFF || ReadByte(ADevice) != 0xD8)
    throw EInvalidGraphic(QStringLiteral("Not a JPEG file"));
  for (;;) {
    while (ReadByte(ADevice) != 0xFF) {
    }
    uchar marker;
    do marker = ReadByte(ADevice);
    while (marker == 0xFF);
    if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (marker == 0xD9 || marker == 0xDA)
      throw EInvalidGraphic(
          QStringLiteral("The JPEG file has no frame header before its image data"));
    const int length = ReadU16(ADevice);
    if (length < 2) throw EInvalidGraphic(QStringLiteral("The JPEG file has a broken segment"));
    if (IsStartOfFrame(marker)) {
      ReadByte(ADevice);  // sample precision
      const int height = ReadU16(ADevice);
      const int width = ReadU16(ADevice);
      if (width == 0 || height == 0)
        throw EInvalidGraphic(
            QStringLiteral("The JPEG file has a size of %1 by %2").arg(width).arg(height));
      return {width, height};
    }
    if (ADevice.skip(length - 2) != length - 2)
      throw EInvalidGraphic(QStringLiteral("The JPEG file ends before its frame header"));
  }
}
