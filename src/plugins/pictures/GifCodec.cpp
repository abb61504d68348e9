// The GIF codec: giflib's record reader and writer on byte arrays, libimagequant's palette, and
// the screen descriptor.

#include "plugins/pictures/GifCodec.h"

#include <gif_lib.h>
#include <libimagequant.h>

#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <memory>
#include <vector>

#include "plugins/pictures/ImageFiles.h"

namespace {

// GifErrorString gives null for a code it does not know, and the number itself is reported then.
[[noreturn]] void GifFailed(int AError) {
  const char* text = GifErrorString(AError);
  throw EInvalidGraphic(text ? QString::fromLatin1(text)
                             : QStringLiteral("GIF error %1").arg(AError));
}

// ---- Decoding ------------------------------------------------------------------------------

struct TGifSource {
  // Bytes refers to the caller's array; GifDecode declares the source before the reader, so the
  // reader is closed first.
  const QByteArray& Bytes;
  qsizetype Position = 0;
};

int ReadGif(GifFileType* AGif, GifByteType* ABuffer, int ALength) {
  auto* source = static_cast<TGifSource*>(AGif->UserData);
  // Copies at most what remains, so Position never passes the end; near the end fewer bytes than
  // asked come back.
  const qsizetype count = std::min<qsizetype>(ALength, source->Bytes.size() - source->Position);
  std::copy_n(source->Bytes.constData() + source->Position, count, ABuffer);
  source->Position += count;
  return int(count);
}

struct TGifCloser {
  // TGifReader closes through this on every exit from GifDecode, returned or raised; the close's
  // error code is not looked at.
  void operator()(GifFileType* AGif) const {
    int error;
    DGifCloseFile(AGif, &error);
  }
};
using TGifReader = std::unique_ptr<GifFileType, TGifCloser>;

// The transparent index of a graphic control extension, -1 when there is none.
int ReadExtensions(GifFileType* AGif, int ATransparent) {
  int code;
  GifByteType* data;
  // A graphic control extension sets the transparent index for the picture that follows; any other
  // extension leaves ATransparent as it was.
  if (DGifGetExtension(AGif, &code, &data) == GIF_ERROR) GifFailed(AGif->Error);
  if (code == GRAPHICS_EXT_FUNC_CODE && data) {
    GraphicsControlBlock control;
    // data[0] is the block's length and its bytes follow it.
    if (DGifExtensionToGCB(data[0], data + 1, &control) == GIF_OK)
      ATransparent = control.TransparentColor;
  }
  // The remaining sub-blocks are read until data comes back null, so the reader stands at the next
  // record.
  while (data)
    if (DGifGetExtensionNext(AGif, &data) == GIF_ERROR) GifFailed(AGif->Error);
  return ATransparent;
}

// The rows of the picture in the order the file stores them.
std::vector<int> RowOrder(int AHeight, bool AInterlaced) {
  std::vector<int> rows;
  if (!AInterlaced) {
    for (int y = 0; y < AHeight; ++y) rows.push_back(y);
    return rows;
  }
  // Interlaced files store four passes; a height of 10 gives rows 0, 8, then 4, then 2, 6, then 1,
  // 3, 5, 7, 9.
  for (const auto& [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
    for (int y = first; y < AHeight; y += step) rows.push_back(y);
  return rows;
}

// Draws the picture whose descriptor was just read onto ACanvas (RGBA, all transparent).
void ReadPicture(GifFileType* AGif, int ATransparent, QImage& ACanvas) {
  const GifImageDesc& desc = AGif->Image;
  // A picture's local colour table takes precedence over the screen's global one.
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : AGif->SColorMap;
  if (!map) throw EInvalidGraphic(QStringLiteral("The GIF file has no colour table"));
  std::vector<GifPixelType> line(size_t(desc.Width));
  for (const int row : RowOrder(desc.Height, desc.Interlace)) {
    if (DGifGetLine(AGif, line.data(), desc.Width) == GIF_ERROR) GifFailed(AGif->Error);
    // GifDecode sizes the canvas to cover Left + Width and Top + Height, so each frame pixel lands
    // at its offset within it.
    uchar* out = ACanvas.scanLine(desc.Top + row) + qsizetype{4} * desc.Left;
    for (int x = 0; x < desc.Width; ++x, out += 4) {
      const int index = line[x];
      // Transparent pixels are skipped, keeping the canvas's transparent fill; an index past the
      // table's count is drawn black.
      if (index == ATransparent) continue;
      const GifColorType color =
          index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
      out[0] = color.Red;
      out[1] = color.Green;
      out[2] = color.Blue;
      out[3] = 255;
    }
  }
}

// Becomes RGB888 only when every pixel ended fully opaque; one transparent or uncovered pixel
// keeps RGBA.
QImage OpaqueWhenCovered(const QImage& ACanvas) {
  for (int y = 0; y < ACanvas.height(); ++y) {
    const uchar* line = ACanvas.constScanLine(y);
    for (int x = 0; x < ACanvas.width(); ++x)
      if (line[4 * x + 3] != 255) return ACanvas;
  }
  return ACanvas.convertToFormat(QImage::Format_RGB888);
}

// ---- Encoding ------------------------------------------------------------------------------

template <auto Destroy>
struct TLiqDeleter {
  // Destroy is the libimagequant call that frees that type of object, so each unique_ptr below
  // frees with its matching function.
  template <typename T>
  void operator()(T* AObject) const {
    Destroy(AObject);
  }
};
using TLiqAttr = std::unique_ptr<liq_attr, TLiqDeleter<liq_attr_destroy>>;
using TLiqImage = std::unique_ptr<liq_image, TLiqDeleter<liq_image_destroy>>;
using TLiqResult = std::unique_ptr<liq_result, TLiqDeleter<liq_result_destroy>>;

struct TGifWriterCloser {
  // Closes a writer left open when GifEncode raises; on success GifEncode releases the handle and
  // closes it itself.
  void operator()(GifFileType* AGif) const {
    int error;
    EGifCloseFile(AGif, &error);
  }
};
using TGifWriter = std::unique_ptr<GifFileType, TGifWriterCloser>;

int WriteGif(GifFileType* AGif, const GifByteType* AData, int ALength) {
  // Each output block is appended to the QByteArray in UserData; returning ALength reports every
  // byte as written.
  static_cast<QByteArray*>(AGif->UserData)->append(reinterpret_cast<const char*>(AData), ALength);
  return ALength;
}

// The picture as RGBA with alpha only 0 or 255 (colour 0 where transparent).
QImage WithBinaryAlpha(const QImage& AImage) {
  QImage image = AImage.convertToFormat(QImage::Format_RGBA8888);
  for (int y = 0; y < image.height(); ++y) {
    uchar* pixel = image.scanLine(y);
    // Pixels under alpha 128 become all zero and the rest fully opaque, matching GIF's on/off
    // transparency; zeroing also gives every transparent pixel the same colour for the quantizer.
    for (int x = 0; x < image.width(); ++x, pixel += 4)
      if (pixel[3] < 128)
        std::fill_n(pixel, 4, 0);
      else
        pixel[3] = 255;
  }
  return image;
}

// The palette (a power of two of entries, at least 2) and each pixel's index in it.
struct TQuantized {
  std::vector<GifColorType> Colors;
  int Transparent = -1;
  std::vector<GifPixelType> Indices;
};

TQuantized Quantize(const QImage& ARgba) {
  const TLiqAttr attr(liq_attr_create());
  if (!attr) throw EInvalidGraphic(QStringLiteral("libimagequant could not start"));
  // Format_RGBA8888 rows are width × 4 bytes with no padding, so constBits is one contiguous
  // buffer of all rows.
  const TLiqImage image(
      liq_image_create_rgba(attr.get(), ARgba.constBits(), ARgba.width(), ARgba.height(), 0));
  liq_result* quantized = nullptr;
  if (!image || liq_image_quantize(image.get(), attr.get(), &quantized) != LIQ_OK)
    throw EInvalidGraphic(QStringLiteral("libimagequant could not choose a palette"));
  // result owns the quantized data; the palette from liq_get_palette is only read while result
  // lives.
  const TLiqResult result(quantized);
  TQuantized out;
  // One index per pixel, row after row, which GifEncode hands to EGifPutLine one row at a time.
  out.Indices.resize(size_t(ARgba.width()) * ARgba.height());
  if (liq_write_remapped_image(result.get(), image.get(), out.Indices.data(), out.Indices.size()) !=
      LIQ_OK)
    throw EInvalidGraphic(QStringLiteral("libimagequant could not map the picture"));
  const liq_palette* palette = liq_get_palette(result.get());
  // GIF colour tables hold a power of two of entries: 5 colours give 8 entries, 3 of them black
  // fillers, and a single colour gives 2.
  out.Colors.assign(std::bit_ceil(std::max(2u, palette->count)), GifColorType{0, 0, 0});
  for (unsigned i = 0; i < palette->count; ++i) {
    const liq_color color = palette->entries[i];
    out.Colors[i] = GifColorType{color.r, color.g, color.b};
    // The first entry with alpha under 128 becomes the transparent index; after WithBinaryAlpha
    // such entries stand for the zeroed pixels.
    if (color.a < 128 && out.Transparent < 0) out.Transparent = int(i);
  }
  return out;
}

void WriteTransparency(GifFileType* AGif, int ATransparent) {
  // The block carries only the transparent index, every other field zero-initialised; written
  // before the image descriptor, it applies to that picture.
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSAL_UNSPECIFIED;
  control.TransparentColor = ATransparent;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(AGif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR)
    GifFailed(AGif->Error);
}

}  // namespace

QImage GifDecode(const QByteArray& ABytes, const TImageSizeGate& AGate) {
  TGifSource source{ABytes};
  int error = 0;
  const TGifReader gif(DGifOpen(&source, ReadGif, &error));
  if (!gif) GifFailed(error);
  int transparent = -1;
  // Records are read up to the first picture; extensions before it update transparent, other
  // records are skipped, and a file that ends first raises.
  for (;;) {
    GifRecordType record;
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) GifFailed(gif->Error);
    if (record == TERMINATE_RECORD_TYPE)
      throw EInvalidGraphic(QStringLiteral("The GIF file holds no picture"));
    if (record == EXTENSION_RECORD_TYPE) transparent = ReadExtensions(gif.get(), transparent);
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) GifFailed(gif->Error);
    const GifImageDesc& desc = gif->Image;
    // The canvas spans the logical screen and the frame, whichever reaches further, in 64 bits: a
    // 100-wide screen with a 50-wide frame at Left 80 gives width 130.
    const qint64 width = std::max<qint64>(gif->SWidth, qint64(desc.Left) + desc.Width);
    const qint64 height = std::max<qint64>(gif->SHeight, qint64(desc.Top) + desc.Height);
    if (desc.Width <= 0 || desc.Height <= 0 || desc.Left < 0 || desc.Top < 0 ||
        width * height > kMaxImagePixels)
      throw EInvalidGraphic(QStringLiteral("The GIF picture has a size of %1 by %2")
                                .arg(desc.Width)
                                .arg(desc.Height));
    // The gate sees the canvas size before any memory is taken for it.
    if (AGate) AGate(QSize(int(width), int(height)));
    QImage canvas(int(width), int(height), QImage::Format_RGBA8888);
    if (canvas.isNull())
      throw EOutOfMemory(QStringLiteral("No image of %1 by %2 pixels").arg(width).arg(height));
    canvas.fill(Qt::transparent);
    ReadPicture(gif.get(), transparent, canvas);
    // Only the first picture is decoded; returning closes the reader through TGifReader.
    return OpaqueWhenCovered(canvas);
  }
}

QByteArray GifEncode(const QImage& AImage) {
  // GIF stores width and height in 16 bits, as GifReadSize reads them.
  if (AImage.isNull() || AImage.width() > 0xFFFF || AImage.height() > 0xFFFF)
    throw EInvalidGraphic(QStringLiteral("The image does not fit a GIF file"));
  const QImage rgba = WithBinaryAlpha(AImage);
  TQuantized quantized = Quantize(rgba);
  QByteArray bytes;
  int error = 0;
  TGifWriter gif(EGifOpen(&bytes, WriteGif, &error));
  if (!gif) GifFailed(error);
  {
    // GifFreeMapObject frees the map at the end of this block, both on success and when a step in
    // it raises.
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(
        GifMakeMapObject(int(quantized.Colors.size()), quantized.Colors.data()), GifFreeMapObject);
    // true asks for a GIF89 file, which the graphic control extension needs.
    EGifSetGifVersion(gif.get(), true);
    // The screen descriptor carries the global colour table, 8 bits of colour resolution and
    // background index 0; the picture below has no table of its own and uses it.
    if (!map ||
        EGifPutScreenDesc(gif.get(), rgba.width(), rgba.height(), 8, 0, map.get()) == GIF_ERROR)
      GifFailed(gif->Error);
    if (quantized.Transparent >= 0) WriteTransparency(gif.get(), quantized.Transparent);
    // One picture at 0,0 covering the whole screen, not interlaced, so the rows go out top to
    // bottom.
    if (EGifPutImageDesc(gif.get(), 0, 0, rgba.width(), rgba.height(), false, nullptr) == GIF_ERROR)
      GifFailed(gif->Error);
    for (int y = 0; y < rgba.height(); ++y)
      if (EGifPutLine(gif.get(), quantized.Indices.data() + size_t(y) * rgba.width(),
                      rgba.width()) == GIF_ERROR)
        GifFailed(gif->Error);
  }
  // release hands the handle to EGifCloseFile so TGifWriterCloser does not close it again; closing
  // writes the last bytes into bytes, and its error is checked.
  if (EGifCloseFile(gif.release(), &error) == GIF_ERROR) GifFailed(error);
  return bytes;
}

QSize GifReadSize(QIODevice& ADevice) {
  // The first 10 bytes are the 6-byte signature followed by the logical screen's width and height,
  // each little-endian 16-bit.
  const QByteArray head = ADevice.read(10);
  if (head.size() < 10 || (!head.startsWith("GIF87a") && !head.startsWith("GIF89a")))
    throw EInvalidGraphic(QStringLiteral("Not a GIF file"));
  const auto* bytes = reinterpret_cast<const uchar*>(head.constData());
  const int width = qFromLittleEndian<quint16>(bytes + 6);
  const int height = qFromLittleEndian<quint16>(bytes + 8);
  // A zero dimension raises even though the signature matched.
  if (width == 0 || height == 0)
    throw EInvalidGraphic(
        QStringLiteral("The GIF file has a size of %1 by %2").arg(width).arg(height));
  return {width, height};
}
