// Pictures from outside, as the image built-ins meet them: the size read from the headers and the
// picture decoded by its signature either fail with an error of the program's family or agree
// (BMP and PNG, whose headers are the decoder's too). Pictures said to be larger than a million
// pixels are only measured, so that each input stays quick.
#include <QBuffer>
#include <cstdlib>

#include "FuzzSupport.h"
#include "plugins/pictures/ImageFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  const QByteArray bytes = FuzzBytes(AData, ASize);
  QSize size;
  try {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    size = ImageReadSize(buffer);
    if (size.isEmpty()) std::abort();
  } catch (const Exception&) {
  }
  if (qint64(size.width()) * size.height() > 1000000) return 0;
  const TImageFileFormat format = ImageFormatOfSignature(bytes);
  try {
    const QImage image = ImageDecode(bytes, format);
    if (image.isNull()) std::abort();
    if ((format == iffBmp || format == iffPng) && image.size() != size) std::abort();
  } catch (const Exception&) {
  }
  return 0;
}
