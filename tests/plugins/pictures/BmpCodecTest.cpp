// Tests of the BMP codec: files of every depth and layout, built here from the format's
// definition, decoded and compared with their pixels and with Qt's own reader; round trips
// through the encoder; malformed files refused; the size from the headers.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>
#include <array>
#include <bit>

#include "plugins/pictures/BmpCodec.h"
#include "plugins/pictures/ImageFiles.h"
#include "rtl/Exception.h"
#include "testutil/CaseName.h"
#include "testutil/Pictures.h"
#include "testutil/QtPrint.h"

namespace {

using CaseNames::PrintTo;

// One parameter set of BmpDepthTest. Compression 3 means bit fields: BuildBmp then writes the
// masks, after a 40-byte header or inside a 108-byte one. With 0, the masks still set how 16- and
// 32-bit pixels are packed but are not written, so the decoder must use its default layout.
struct BmpCase {
  const char* Name;
  int Bits;
  int HeaderSize;  // 12, 40 or 108
  quint32 Compression;
  // A top-down file stores the first picture row first and gives its height as a negative number.
  bool TopDown;
  std::array<quint32, 4> Masks;  // red, green, blue, alpha: the layout of 16 and 32 bits
  bool Alpha;
  // Qt reads the fixture the same: not core-header palettes (it refuses them) and not 16 bits
  // (it leaves the low bits of 5-bit channels empty: 31 becomes 248).
  bool QtAgrees = true;
};

// 5 x 3 pixels (so rows need padding) in colours every depth holds exactly: channels of 0 or
// 255, only black and white for 1 bit, alpha 0 to 255 when asked.
QImage Picture(const BmpCase& ACase) {
  // Black, white, red and cyan use only channel values 0 and 255, so every mask and palette below
  // holds them exactly.
  const QColor colors[] = {Qt::black, Qt::white, Qt::red, Qt::cyan};
  QImage picture(5, 3, QImage::Format_RGBA8888);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      // The colour index is (x + 2y) mod 4, so (3, 1) gives 5 mod 4 = 1, white. For 1 bit only
      // black and white are used, so the palette fits in one bit.
      QColor color = colors[(x + 2 * y) % (ACase.Bits == 1 ? 2 : 4)];
      // Alpha wraps past 255: (4, 2) gives (240 + 40) mod 256 = 24.
      if (ACase.Alpha) color.setAlpha((x * 60 + y * 20) % 256);
      picture.setPixelColor(x, y, color);
    }
  // Without alpha the picture is RGB888, the format BmpDecode is expected to return for such
  // files.
  return ACase.Alpha ? picture : picture.convertToFormat(QImage::Format_RGB888);
}

void Put16(QByteArray& ABytes, int AOffset, quint16 AValue) {
  qToLittleEndian(AValue, ABytes.data() + AOffset);
}
void Put32(QByteArray& ABytes, int AOffset, quint32 AValue) {
  qToLittleEndian(AValue, ABytes.data() + AOffset);
}

// A channel value put into the bits of its mask.
quint32 IntoMask(int AValue, quint32 AMask) {
  // A zero mask, such as a missing alpha mask, takes no bits.
  if (!AMask) return 0;
  // Keeps the top bits of the 8-bit value and shifts them to the mask's place. For green 0x07E0 (6
  // bits from bit 5), 255 >> 2 = 63, shifted by 5 gives 0x07E0. This is exact only for values 0
  // and 255.
  const int bits = std::popcount(AMask);
  return quint32(AValue >> (8 - bits)) << std::countr_zero(AMask);
}

// The BMP file of APicture as ACase lays it out.
QByteArray BuildBmp(const QImage& APicture, const BmpCase& ACase) {
  const int w = APicture.width(), h = APicture.height(), bits = ACase.Bits;
  // The palette holds the distinct pixels in first-seen order and is built only for depths up to
  // 8. Its size sets the colour count at offset 46 and moves the pixel data.
  QList<QRgb> palette;
  if (bits <= 8)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (!palette.contains(APicture.pixel(x, y))) palette << APicture.pixel(x, y);
  const bool fields = ACase.Compression == 3;
  // With bit fields and a 40-byte header, three 4-byte masks follow the header. A 108-byte header
  // holds its masks inside itself.
  const int masksAfter = fields && ACase.HeaderSize == 40 ? 12 : 0;
  // Core-header palette entries are blue, green, red. Larger headers add a fourth byte, left zero.
  const int entry = ACase.HeaderSize == 12 ? 3 : 4;
  // Rows are rounded up to 4 bytes. For 5 pixels at 24 bits, (120 + 31) / 32 * 4 = 16 bytes, 15
  // used and 1 padding. At 1 bit, 4 bytes.
  const int stride = (w * bits + 31) / 32 * 4;
  // For example, 8 bits with a 40-byte header and 4 palette colours start the pixels at 14 + 40 +
  // 16 = 74.
  const int offset = 14 + ACase.HeaderSize + masksAfter + int(palette.size()) * entry;
  // Zero-filled, so padding, reserved fields and unwritten header fields stay 0, and the packing
  // at the index step ORs into empty bytes.
  QByteArray bytes(offset + stride * h, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  // The 14-byte file header holds the signature, the file size at 2 and the pixel data offset at
  // 10. The info header's size follows at 14.
  Put32(bytes, 2, quint32(bytes.size()));
  Put32(bytes, 10, quint32(offset));
  Put32(bytes, 14, quint32(ACase.HeaderSize));
  // The 12-byte core header has 16-bit width, height, planes and bit count, and no compression
  // field.
  if (ACase.HeaderSize == 12) {
    Put16(bytes, 18, quint16(w));
    Put16(bytes, 20, quint16(h));
    Put16(bytes, 22, 1);
    Put16(bytes, 24, quint16(bits));
  } else {
    Put32(bytes, 18, quint32(w));
    Put32(bytes, 22, quint32(ACase.TopDown ? -h : h));
    Put16(bytes, 26, 1);
    Put16(bytes, 28, quint16(bits));
    Put32(bytes, 30, ACase.Compression);
    // The count of palette colours goes at 46. The header's other fields stay zero.
    Put32(bytes, 46, quint32(palette.size()));
    // Offset 54 is just past a 40-byte header and inside a 108-byte one, where the fourth (alpha)
    // mask is written too.
    if (fields)
      for (int c = 0; c < (ACase.HeaderSize == 40 ? 3 : 4); ++c)
        Put32(bytes, 54 + 4 * c, ACase.Masks[c]);
  }
  for (int i = 0; i < palette.size(); ++i) {
    const int at = 14 + ACase.HeaderSize + masksAfter + i * entry;
    bytes[at] = char(qBlue(palette[i]));
    bytes[at + 1] = char(qGreen(palette[i]));
    bytes[at + 2] = char(qRed(palette[i]));
  }
  for (int y = 0; y < h; ++y) {
    // Rows are stored bottom-up unless TopDown: picture row y goes to file row h - 1 - y.
    auto* row =
        reinterpret_cast<uchar*>(bytes.data()) + offset + (ACase.TopDown ? y : h - 1 - y) * stride;
    for (int x = 0; x < w; ++x) {
      const QColor color = APicture.pixelColor(x, y);
      if (bits <= 8) {
        const int index = int(palette.indexOf(APicture.pixel(x, y)));
        // Indices are packed from the high bits down. At 4 bits, x = 3 lands in byte 1 with shift
        // 8 - 4 - 12 % 8 = 0, the low nibble. At 1 bit, x = 0 takes bit 7.
        row[x * bits / 8] |= uchar(index << (8 - bits - x * bits % 8));
      } else if (bits == 24) {
        // 24-bit pixels are stored blue, green, red.
        row[3 * x] = uchar(color.blue());
        row[3 * x + 1] = uchar(color.green());
        row[3 * x + 2] = uchar(color.red());
      } else {
        quint32 pixel =
            IntoMask(color.red(), ACase.Masks[0]) | IntoMask(color.green(), ACase.Masks[1]) |
            IntoMask(color.blue(), ACase.Masks[2]) | IntoMask(color.alpha(), ACase.Masks[3]);
        if (bits == 32 && !ACase.Masks[3]) pixel |= 0x55000000;  // unused byte, to be ignored
        // A 16-bit pixel keeps only the low half of the masked value.
        if (bits == 16)
          qToLittleEndian(quint16(pixel), row + 2 * x);
        else
          qToLittleEndian(pixel, row + 4 * x);
      }
    }
  }
  return bytes;
}

// Masks for red, green, blue and alpha. 555 leaves the top bit unused, 565 gives green 6 bits, and
// kRgbx puts red in the low byte, the reverse of k888.
constexpr std::array<quint32, 4> k555{0x7C00, 0x03E0, 0x001F, 0};
constexpr std::array<quint32, 4> k565{0xF800, 0x07E0, 0x001F, 0};
constexpr std::array<quint32, 4> k888{0xFF0000, 0xFF00, 0xFF, 0};
constexpr std::array<quint32, 4> kBgra{0xFF0000, 0xFF00, 0xFF, 0xFF000000};
constexpr std::array<quint32, 4> kRgbx{0xFF, 0xFF00, 0xFF0000, 0};

class BmpDepthTest : public testing::TestWithParam<BmpCase> {};

// Checks that BmpDecode matches the picture and, where QtAgrees, that Qt's reader sees the same
// fixture. Then it checks the encoder's round trip and the size read from the headers alone.
TEST_P(BmpDepthTest, DecodesTheFileAsQtDoesAndRoundTrips) {
  const BmpCase& c = GetParam();
  const QImage picture = Picture(c);
  const QByteArray file = BuildBmp(picture, c);
  const QImage decoded = BmpDecode(file);
  EXPECT_EQ(decoded.format(), c.Alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  EXPECT_TRUE(SamePixels(decoded, picture));
  if (c.QtAgrees) {
    EXPECT_TRUE(SamePixels(QImage::fromData(file, "BMP"), picture)) << "the fixture itself";
  }

  const QByteArray encoded = BmpEncode(decoded);
  // Offset 28 is the bit count in headers of 40 bytes or more: 32 bits are expected only when
  // alpha must be kept.
  EXPECT_EQ(qFromLittleEndian<quint16>(encoded.constData() + 28), c.Alpha ? 32 : 24);
  EXPECT_TRUE(SamePixels(BmpDecode(encoded), picture));
  EXPECT_TRUE(SamePixels(QImage::fromData(encoded, "BMP"), picture));

  QBuffer buffer;
  buffer.setData(file);
  buffer.open(QIODevice::ReadOnly);
  EXPECT_EQ(BmpReadSize(buffer), QSize(5, 3));
}

// Fields are given in order: name, bits, header size, compression, top-down, masks, alpha, and
// QtAgrees where it is false.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BmpDepthTest,
    testing::Values(BmpCase{"Bits1", 1, 40, 0, false, {}, false},
                    BmpCase{"Bits4", 4, 40, 0, false, {}, false},
                    BmpCase{"Bits8TopDown", 8, 40, 0, true, {}, false},
                    BmpCase{"Bits8CoreHeader", 8, 12, 0, false, {}, false, false},
                    BmpCase{"Bits16Plain555", 16, 40, 0, false, k555, false, false},
                    BmpCase{"Bits16Fields565", 16, 40, 3, false, k565, false, false},
                    BmpCase{"Bits24", 24, 40, 0, false, {}, false},
                    BmpCase{"Bits24TopDown", 24, 40, 0, true, {}, false},
                    BmpCase{"Bits32PlainUnusedByte", 32, 40, 0, false, k888, false},
                    BmpCase{"Bits32FieldsRgbOrder", 32, 40, 3, true, kRgbx, false},
                    BmpCase{"Bits32V4Alpha", 32, 108, 3, false, kBgra, true}),
    TCaseName());

// Every alpha value here is 0, and the decoder is expected to drop alpha and keep the colour. At
// (4, 2), 4 * 50 and 2 * 100 give 200, 200, 7.
TEST(BmpCodecTest, APictureWhoseAlphaIsZeroEverywhereIsOpaque) {
  const BmpCase c{"", 32, 108, 3, false, kBgra, true};
  QImage picture = Picture(c);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) picture.setPixelColor(x, y, QColor(x * 50, y * 100, 7, 0));
  const QImage decoded = BmpDecode(BuildBmp(picture, c));
  EXPECT_EQ(decoded.format(), QImage::Format_RGB888);
  EXPECT_EQ(decoded.pixelColor(4, 2), QColor(200, 200, 7));
}

TEST(BmpCodecTest, RoundTripsALargerPictureExactly) {
  const QImage picture = SyntheticPicture(67, 41);
  EXPECT_TRUE(SamePixels(BmpDecode(BmpEncode(picture)), picture));
}

TEST(BmpCodecTest, RefusesMalformedFiles) {
  const BmpCase plain{"", 24, 40, 0, false, {}, false};
  const QByteArray good = BuildBmp(Picture(plain), plain);
  // Overwrites one 32-bit little-endian field of an otherwise valid 24-bit file.
  const auto changed = [&](int AOffset, quint32 AValue) {
    QByteArray bytes = good;
    Put32(bytes, AOffset, AValue);
    return bytes;
  };
  // Offset 30 is the compression, 18 the width, 22 the height and 14 the header size. Writing 7 at
  // 28 also zeroes the first half of the compression field, which is already 0.
  const std::pair<const char*, QByteArray> cases[] = {
      {"not a BMP file", "PK" + good.sliced(2)},
      {"run-length compressed", changed(30, 1)},
      {"pixel data cut short", good.chopped(1)},
      {"header cut short", good.first(30)},
      {"width 0", changed(18, 0)},
      {"height 0", changed(22, 0)},
      {"unknown header size", changed(14, 20)},
      {"7 bits per pixel", changed(28, 7)},
  };
  for (const auto& [name, bytes] : cases) EXPECT_THROW(BmpDecode(bytes), EInvalidGraphic) << name;
}

// The pixel limit is checked on the header, before the rows are looked for or anything is
// allocated: the size is what the refusal names.
TEST(BmpCodecTest, RefusesPicturesBeyondThePixelLimitByTheirHeader) {
  const BmpCase plain{"", 24, 40, 0, false, {}, false};
  const QByteArray good = BuildBmp(Picture(plain), plain);
  // Writes new width and height fields over the valid file, leaving its pixel data as it is.
  const auto sized = [&](quint32 AWidth, quint32 AHeight) {
    QByteArray bytes = good;
    Put32(bytes, 18, AWidth);
    Put32(bytes, 22, AHeight);
    return bytes;
  };
  const auto readSize = [](const QByteArray& ABytes) {
    QBuffer buffer;
    buffer.setData(ABytes);
    buffer.open(QIODevice::ReadOnly);
    return BmpReadSize(buffer);
  };
  // Sizes of at most kMaxImagePixels pass. A negative, top-down height wraps to a large unsigned
  // field and is read as its magnitude.
  EXPECT_EQ(readSize(sized(kMaxImagePixels / 2, 2)), QSize(kMaxImagePixels / 2, 2));
  EXPECT_EQ(readSize(sized(2, quint32(-kMaxImagePixels / 2))), QSize(2, kMaxImagePixels / 2));
  // Each case passes the limit once by a little, once by width alone and once by a negative
  // height: 3 * (kMaxImagePixels / 3 + 1) is more than the limit.
  const std::pair<QByteArray, QString> cases[] = {
      {sized(0x7FFFFFFF, 3), "2147483647 by 3"},
      {sized(kMaxImagePixels / 2 + 1, 2), QString::number(kMaxImagePixels / 2 + 1) + " by 2"},
      {sized(3, quint32(-kMaxImagePixels / 3 - 1)),
       "3 by " + QString::number(kMaxImagePixels / 3 + 1)},
  };
  for (const auto& [bytes, size] : cases) {
    SCOPED_TRACE(size.toStdString());
    EXPECT_THROW(readSize(bytes), EInvalidGraphic);
    // BmpDecode must refuse with the same size message as BmpReadSize, naming width by height.
    try {
      BmpDecode(bytes);
      ADD_FAILURE() << "decoded";
    } catch (const EInvalidGraphic& E) {
      EXPECT_EQ(E.Message(), "The BMP file has a size of " + size);
    }
  }
}

}  // namespace
