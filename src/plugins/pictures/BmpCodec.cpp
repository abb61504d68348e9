// The BMP codec: header parsing with bounds checks, row decoding by bit depth, and the 24- and
// 32-bit writers.

#include "plugins/pictures/BmpCodec.h"

#include <QIODevice>
#include <QtEndian>
#include <bit>
#include <vector>

#include "plugins/pictures/ImageFiles.h"

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kCoreHeaderSize = 12;
constexpr int kInfoHeaderSize = 40;
constexpr int kV4HeaderSize = 108;
constexpr int kLargestHeaderSize = 124;
constexpr quint32 kBiRgb = 0;
constexpr quint32 kBiBitFields = 3;
constexpr quint32 kBiAlphaBitFields = 6;
constexpr quint32 kLcsSRgb = 0x73524742;  // "sRGB"

// Little-endian values at offsets of the file's bytes; reading past the end raises.
class TReader {
 public:
  // FBytes only views the caller's bytes, so the array must outlive the reader.
  explicit TReader(QByteArrayView ABytes) : FBytes(ABytes) {}
  qint64 Size() const { return FBytes.size(); }
  const uchar* At(qint64 AOffset, qint64 ACount) const {
    // Raises EInvalidGraphic for a negative offset or count and for any range that runs past the
    // end, so a truncated file fails here instead of being read beyond its bytes; every accessor
    // below goes through At.
    if (AOffset < 0 || ACount < 0 || AOffset + ACount > FBytes.size())
      throw EInvalidGraphic(QStringLiteral("The BMP file ends too early"));
    return reinterpret_cast<const uchar*>(FBytes.data()) + AOffset;
  }
  quint16 U16(qint64 AOffset) const { return qFromLittleEndian<quint16>(At(AOffset, 2)); }
  quint32 U32(qint64 AOffset) const { return qFromLittleEndian<quint32>(At(AOffset, 4)); }
  qint32 I32(qint64 AOffset) const { return qFromLittleEndian<qint32>(At(AOffset, 4)); }

 private:
  QByteArrayView FBytes;
};

// One channel of a bit-field mask: where it sits and how many bits it has.
struct TChannel {
  quint32 Mask = 0;
  int Shift = 0;
  int Bits = 0;

  // An empty mask leaves Shift and Bits at 0, which Value reads as an absent channel. The set bits
  // must be contiguous: 0x0F0F has 8 bits set but only 4 in a row from bit 0, so it raises.
  explicit TChannel(quint32 AMask) : Mask(AMask) {
    if (!AMask) return;
    Shift = std::countr_zero(AMask);
    Bits = std::popcount(AMask);
    if (std::countr_one(AMask >> Shift) != Bits)
      throw EInvalidGraphic(QStringLiteral("The BMP file has a broken bit-field mask"));
  }
  // The channel of APixel scaled to 0..255 (0 for an empty mask).
  int Value(quint32 APixel) const {
    if (!Bits) return 0;
    const quint32 value = (APixel & Mask) >> Shift;
    // Channels of 8 bits or more keep their top 8 bits: a 10-bit value of 1023 gives 1023 >> 2 =
    // 255.
    if (Bits >= 8) return int(value >> (Bits - 8));
    const quint32 max = (1u << Bits) - 1;
    // Narrower channels are scaled with rounding: with 5 bits max is 31, so 16 gives (16 * 255 +
    // 15) / 31 = 132 and 31 gives 255.
    return int((value * 255 + max / 2) / max);
  }
};

// What ReadHeader gathers for BmpDecode; DataOffset and PaletteOffset count bytes from the start
// of the file, and PaletteCount is how many entries the file claims.
struct THeader {
  int Width = 0;
  int Height = 0;
  bool TopDown = false;
  int BitCount = 0;
  quint32 Compression = kBiRgb;
  quint32 Masks[4] = {};  // red, green, blue, alpha
  qint64 DataOffset = 0;
  qint64 PaletteOffset = 0;
  // Entries take 3 bytes after a core header and 4 otherwise; ReadPalette reads only the first
  // three of each, in blue, green, red order.
  int PaletteEntrySize = 4;
  int PaletteCount = 0;
};

// Any info header size outside this list makes ReadDimensions raise before it reads a field of
// that header.
bool KnownInfoSize(quint32 ASize) {
  for (const quint32 size : {12, 16, 40, 52, 56, 64, 108, 124})
    if (ASize == size) return true;
  return false;
}

// The signature, the info header's size and the picture's dimensions.
THeader ReadDimensions(const TReader& AReader) {
  const uchar* magic = AReader.At(0, 2);
  if (magic[0] != 'B' || magic[1] != 'M') throw EInvalidGraphic(QStringLiteral("Not a BMP file"));
  // The info header's first field is its own size, which decides where width and height sit and
  // how wide they are.
  const quint32 infoSize = AReader.U32(kFileHeaderSize);
  if (!KnownInfoSize(infoSize))
    throw EInvalidGraphic(
        QStringLiteral("The BMP file has an unknown header size of %1").arg(infoSize));
  THeader header;
  // Height is held in 64 bits so std::abs of the most negative 32-bit height does not overflow.
  qint64 height = 0;
  // A core header holds unsigned 16-bit dimensions, so such a file is never top-down; the larger
  // headers hold signed 32-bit values.
  if (infoSize == kCoreHeaderSize) {
    header.Width = AReader.U16(18);
    height = AReader.U16(20);
  } else {
    header.Width = AReader.I32(18);
    height = AReader.I32(22);
  }
  header.TopDown = height < 0;
  height = std::abs(height);
  // The pixel count is taken in 64 bits, so a large width times height is compared with the limit
  // without wrapping.
  if (header.Width <= 0 || height == 0 || qint64(header.Width) * height > kMaxImagePixels)
    throw EInvalidGraphic(
        QStringLiteral("The BMP file has a size of %1 by %2").arg(header.Width).arg(height));
  header.Height = int(height);
  return header;
}

// Masks for a 16- or 32-bit file that gives none: 5-5-5 for 16 bits, 8-8-8 otherwise, never an
// alpha mask. A 24-bit file gets the 8-8-8 masks too, though DecodeBgrRow does not use them.
quint32 DefaultMask(int ABitCount, int AChannel) {
  static constexpr quint32 k16[4] = {0x7C00, 0x03E0, 0x001F, 0};
  static constexpr quint32 k32[4] = {0xFF0000, 0xFF00, 0xFF, 0};
  return ABitCount == 16 ? k16[AChannel] : k32[AChannel];
}

THeader ReadHeader(const TReader& AReader) {
  THeader header = ReadDimensions(AReader);
  const quint32 infoSize = AReader.U32(kFileHeaderSize);
  const qint64 info = kFileHeaderSize;
  header.DataOffset = AReader.U32(10);
  const bool core = infoSize == kCoreHeaderSize;
  // BitCount sits 10 bytes into a core header and 14 into the others, after the size, the
  // dimensions and the plane count.
  header.BitCount = AReader.U16(info + (core ? 10 : 14));
  // Headers shorter than 20 bytes hold no compression field and keep kBiRgb.
  if (!core && infoSize >= 20) header.Compression = AReader.U32(info + 16);
  const quint32 colorsUsed = infoSize >= 36 ? AReader.U32(info + 32) : 0;

  const int bits = header.BitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    throw EInvalidGraphic(QStringLiteral("The BMP file has %1 bits per pixel").arg(bits));
  const bool bitFields =
      header.Compression == kBiBitFields || header.Compression == kBiAlphaBitFields;
  // Only uncompressed files, and bit-field masks at 16 or 32 bits, pass; run-length and every
  // other compression code raise here.
  if (header.Compression != kBiRgb && !(bitFields && (bits == 16 || bits == 32)))
    throw EInvalidGraphic(QStringLiteral("The BMP file uses compression %1, which is not supported")
                              .arg(header.Compression));

  qint64 afterHeader = info + infoSize;
  if (bitFields) {
    // The masks follow a 40-byte header; larger headers hold them (alpha from V3 on).
    const int count = header.Compression == kBiAlphaBitFields || infoSize >= 56 ? 4 : 3;
    // After a 40-byte header the masks follow it, so afterHeader moves past them; a larger header
    // holds them at offset 40 within itself and afterHeader stays where it is.
    const qint64 at = infoSize == kInfoHeaderSize ? afterHeader : info + 40;
    for (int c = 0; c < count; ++c) header.Masks[c] = AReader.U32(at + qint64{4} * c);
    if (infoSize == kInfoHeaderSize) afterHeader += qint64{4} * count;
  } else if (bits >= 16) {
    for (int c = 0; c < 3; ++c) header.Masks[c] = DefaultMask(bits, c);
  }
  if (bits <= 8) {
    header.PaletteOffset = afterHeader;
    header.PaletteEntrySize = core ? 3 : 4;
    // An 8-bit file with colorsUsed 16 gets 16 entries; colorsUsed 0 or 300 gets the full 256.
    header.PaletteCount = colorsUsed && colorsUsed < (1u << bits) ? int(colorsUsed) : 1 << bits;
  }
  return header;
}

std::vector<QRgb> ReadPalette(const TReader& AReader, const THeader& AHeader) {
  // The palette always has 1 << BitCount entries, so any index a row's bits can form is in range;
  // entries the file lacks stay black.
  std::vector<QRgb> palette(size_t(1) << AHeader.BitCount, qRgb(0, 0, 0));
  // Only entries that fit between the palette and the pixel data are read, clamped to
  // 0..PaletteCount: a 4-bit file with palette at 54 and data at 118 gives (118 - 54) / 4 = 16.
  const qint64 available = (AHeader.DataOffset - AHeader.PaletteOffset) / AHeader.PaletteEntrySize;
  const int count = int(std::clamp<qint64>(available, 0, AHeader.PaletteCount));
  for (int i = 0; i < count; ++i) {
    const uchar* entry =
        AReader.At(AHeader.PaletteOffset + qint64(i) * AHeader.PaletteEntrySize, 3);
    palette[i] = qRgb(entry[2], entry[1], entry[0]);
  }
  return palette;
}

// Decodes one row of palette indices into RGB triples.
void DecodeIndexedRow(const uchar* ARow, int AWidth, int ABits, const std::vector<QRgb>& APalette,
                      uchar* AOut) {
  // Pixels are packed from the high bits: at 4 bits x = 0 uses shift 4 and x = 1 shift 0 of the
  // same byte; at 1 bit x = 0 uses shift 7.
  const int perByte = 8 / ABits;
  const int mask = (1 << ABits) - 1;
  for (int x = 0; x < AWidth; ++x, AOut += 3) {
    const int shift = 8 - ABits * (x % perByte + 1);
    const QRgb color = APalette[(ARow[x / perByte] >> shift) & mask];
    AOut[0] = uchar(qRed(color));
    AOut[1] = uchar(qGreen(color));
    AOut[2] = uchar(qBlue(color));
  }
}

// Decodes one row of 16- or 32-bit pixels; AOut takes 3 or 4 (with alpha) bytes per pixel.
void DecodeMaskedRow(const uchar* ARow, int AWidth, int ABits, const TChannel (&AChannels)[4],
                     bool AAlpha, uchar* AOut) {
  for (int x = 0; x < AWidth; ++x) {
    // 16-bit pixels take 2 bytes and 32-bit ones 4; AChannels runs red, green, blue, alpha, so
    // AOut gets the RGB or RGBA order of the image's format.
    const quint32 pixel = ABits == 16 ? qFromLittleEndian<quint16>(ARow + qsizetype{2} * x)
                                      : qFromLittleEndian<quint32>(ARow + qsizetype{4} * x);
    for (int c = 0; c < (AAlpha ? 4 : 3); ++c) *AOut++ = uchar(AChannels[c].Value(pixel));
  }
}

void DecodeBgrRow(const uchar* ARow, int AWidth, uchar* AOut) {
  for (int x = 0; x < AWidth; ++x, ARow += 3, AOut += 3) {
    // 24-bit rows store blue, green, red; the bytes are swapped into RGB888 order.
    AOut[0] = ARow[2];
    AOut[1] = ARow[1];
    AOut[2] = ARow[0];
  }
}

// A picture whose alpha is 0 everywhere was written without alpha: it is opaque.
QImage OpaqueUnlessAlphaUsed(QImage AImage) {
  // The scan returns the image unchanged at the first pixel with nonzero alpha; only a picture
  // whose alpha is zero everywhere is copied out.
  for (int y = 0; y < AImage.height(); ++y) {
    const uchar* line = AImage.constScanLine(y);
    for (int x = 0; x < AImage.width(); ++x)
      if (line[4 * x + 3]) return AImage;
  }
  QImage opaque(AImage.size(), QImage::Format_RGB888);
  for (int y = 0; y < AImage.height(); ++y) {
    const uchar* in = AImage.constScanLine(y);
    uchar* out = opaque.scanLine(y);
    // The first three bytes of each RGBA pixel are copied, dropping alpha.
    for (int x = 0; x < AImage.width(); ++x, in += 4, out += 3) std::copy_n(in, 3, out);
  }
  return opaque;
}

// These write into an array BmpEncode has already sized; they check no bounds.
void PutU16(QByteArray& ABytes, qint64 AOffset, quint16 AValue) {
  qToLittleEndian(AValue, ABytes.data() + AOffset);
}
void PutU32(QByteArray& ABytes, qint64 AOffset, quint32 AValue) {
  qToLittleEndian(AValue, ABytes.data() + AOffset);
}

}  // namespace

QImage BmpDecode(const QByteArray& ABytes, const TImageSizeGate& AGate) {
  const TReader reader(ABytes);
  const THeader header = ReadHeader(reader);
  const int bits = header.BitCount;
  // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits need 9 bytes and take (72 + 31)
  // / 32 * 4 = 12.
  const qint64 stride = (qint64(header.Width) * bits + 31) / 32 * 4;
  // A short pixel array raises here, before the gate is called and before any image memory is
  // taken.
  reader.At(header.DataOffset, stride * header.Height);  // all rows are there
  if (AGate) AGate(QSize(header.Width, header.Height));

  const TChannel channels[4] = {TChannel(header.Masks[0]), TChannel(header.Masks[1]),
                                TChannel(header.Masks[2]), TChannel(header.Masks[3])};
  // Alpha is kept only when a 16- or 32-bit file has a nonempty alpha mask; every other picture
  // decodes into three bytes per pixel.
  const bool alpha = bits >= 16 && channels[3].Bits > 0;
  const std::vector<QRgb> palette = bits <= 8 ? ReadPalette(reader, header) : std::vector<QRgb>();
  QImage image(header.Width, header.Height,
               alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  if (image.isNull())
    throw EOutOfMemory(
        QStringLiteral("No image of %1 by %2 pixels").arg(header.Width).arg(header.Height));
  for (int row = 0; row < header.Height; ++row) {
    const uchar* in = reader.At(header.DataOffset + row * stride, stride);
    // Bottom-up files store the last row first, so file row 0 goes to image row Height - 1 unless
    // TopDown.
    uchar* out = image.scanLine(header.TopDown ? row : header.Height - 1 - row);
    if (bits <= 8)
      DecodeIndexedRow(in, header.Width, bits, palette, out);
    else if (bits == 24)
      DecodeBgrRow(in, header.Width, out);
    else
      DecodeMaskedRow(in, header.Width, bits, channels, alpha, out);
  }
  return alpha ? OpaqueUnlessAlphaUsed(std::move(image)) : image;
}

QByteArray BmpEncode(const QImage& AImage) {
  const bool alpha = AImage.hasAlphaChannel();
  // Converting fixes each scanline's byte order to red, green, blue (and alpha), which the loop
  // below reverses into the file's blue, green, red order.
  const QImage image =
      AImage.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  const int bits = alpha ? 32 : 24;
  const int infoSize = alpha ? kV4HeaderSize : kInfoHeaderSize;
  const qint64 stride = (qint64(image.width()) * bits + 31) / 32 * 4;
  const qint64 dataSize = stride * image.height();
  const qint64 offset = kFileHeaderSize + infoSize;
  // The total is checked before the byte array is made, so the size written at offset 2 fits its
  // 32-bit field; a null image also raises here.
  if (image.isNull() || offset + dataSize > 0x7FFFFFFF)
    throw EInvalidGraphic(QStringLiteral("The image is too large for a BMP file"));

  QByteArray bytes(offset + dataSize, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  // Offsets 2 to 13 are file header fields, 14 on the info header's; the height is written
  // positive, which marks the rows as bottom-up.
  PutU32(bytes, 2, quint32(bytes.size()));
  PutU32(bytes, 10, quint32(offset));
  PutU32(bytes, 14, quint32(infoSize));
  PutU32(bytes, 18, quint32(image.width()));
  PutU32(bytes, 22, quint32(image.height()));
  PutU16(bytes, 26, 1);
  PutU16(bytes, 28, quint16(bits));
  PutU32(bytes, 30, alpha ? kBiBitFields : kBiRgb);
  PutU32(bytes, 34, quint32(dataSize));
  if (alpha) {
    // For 32 bits the masks follow the 40 bytes of base fields inside the V4 header (14 + 40 =
    // 54), and the colour-space field follows them at 70.
    const quint32 masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    for (int c = 0; c < 4; ++c) PutU32(bytes, 54 + 4 * c, masks[c]);
    PutU32(bytes, 70, kLcsSRgb);
  }
  const int channels = bits / 8;
  for (int y = 0; y < image.height(); ++y) {
    const uchar* in = image.constScanLine(y);
    // Image row y goes to file row Height - 1 - y; the padding at the end of each row stays zero
    // from the array's fill.
    uchar* out =
        reinterpret_cast<uchar*>(bytes.data()) + offset + (image.height() - 1 - y) * stride;
    for (int x = 0; x < image.width(); ++x, in += channels, out += channels) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      if (alpha) out[3] = in[3];
    }
  }
  return bytes;
}

QSize BmpReadSize(QIODevice& ADevice) {
  // Only the two headers are read; a shorter read makes TReader raise as for a truncated file, and
  // the device's position moves past what was read.
  const THeader header =
      ReadDimensions(TReader(ADevice.read(kFileHeaderSize + kLargestHeaderSize)));
  return {header.Width, header.Height};
}
