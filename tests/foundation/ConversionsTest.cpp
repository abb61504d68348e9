// Tests of the conversions: hex text of streams and combination lists, lenient booleans,
// version numbers and smaller conversions.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/Conversions.h"
#include "foundation/StreamValues.h"
#include "rtl/Exception.h"
#include "testutil/Files.h"

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so the spaced hex of the cases
// reads as plain bytes.
QByteArray Bytes(const char* AHex) {
  return QByteArray::fromHex(AHex);
}

// One combination of the pattern *.* with the plug-in "ab", which declares no property.
const char* const kCombinationBytes =
    "01 00 00 00  06 00 00 00  EF BB BF  2A 2E 2A  01  05 00 00 00  EF BB BF  61 62  00 00 00 00";
// kCombinationBytes written last byte first: the count 01 00 00 00 that opens the bytes closes the
// text as 00000001. Each string's length counts its three-byte BOM, 6 for "*.*" and 5 for "ab".
const QString kCombinationHex =
    QStringLiteral("000000006261BFBBEF00000005012A2E2ABFBBEF0000000600000001");

}  // namespace

// For example 01 02 FF gives "FF0201"; HexStrToStream turns the text back into those bytes and
// leaves the stream at position 0.
TEST(Conversions, HexTextIsUpperCaseDigitPairsLastByteFirst) {
  const struct {
    const char* bytes;
    const char* hex;
  } cases[] = {
      {"", ""}, {"00", "00"}, {"01 02 FF", "FF0201"}, {"AB CD 0E", "0ECDAB"}, {"7F 80", "807F"},
  };
  for (const auto& c : cases) {
    const QByteArray bytes = Bytes(c.bytes);
    EXPECT_EQ(BytesToHexStr(bytes.constData(), bytes.size()), QLatin1String(c.hex)) << c.hex;
    const auto stream = HexStrToStream(QLatin1String(c.hex));
    EXPECT_EQ(stream->Bytes(), bytes) << c.hex;
    EXPECT_EQ(stream->Position(), 0) << c.hex;
  }
}

// StreamReadStrUtf8 returns the strings without the BOM that was written before them, and after
// the last read the position equals the size.
TEST(Conversions, CombinationListRoundTripsThroughHexText) {
  TMemoryStream written;
  StreamWriteInt32(written, 1);
  StreamWriteStrUtf8Bom(written, "*.*");
  StreamWriteByte(written, 1);
  StreamWriteStrUtf8Bom(written, "ab");
  StreamWriteInt32(written, 0);
  EXPECT_EQ(written.Bytes().toHex(' '), Bytes(kCombinationBytes).toHex(' '));
  EXPECT_EQ(StreamToHexStr(&written), kCombinationHex);

  const auto stream = HexStrToStream(kCombinationHex);
  EXPECT_EQ(stream->Bytes().toHex(' '), Bytes(kCombinationBytes).toHex(' '));
  EXPECT_EQ(StreamReadInt32(*stream), 1);
  EXPECT_EQ(StreamReadStrUtf8(*stream), QStringLiteral("*.*"));
  EXPECT_EQ(StreamReadByte(*stream), 1);
  EXPECT_EQ(StreamReadStrUtf8(*stream), QStringLiteral("ab"));
  EXPECT_EQ(StreamReadInt32(*stream), 0);
  EXPECT_EQ(stream->Position(), stream->Size());
  EXPECT_EQ(StreamToHexStr(stream.get()), kCombinationHex);
}

// The position does not limit the text: a memory stream at its end and a file stream at 1 both
// give all their bytes; a null stream gives an empty string.
TEST(Conversions, StreamToHexStrTakesTheWholeContent) {
  TMemoryStream memory(Bytes("01 02 03"));
  memory.Seek(0, soEnd);
  EXPECT_EQ(MemStreamToHexStr(memory), QStringLiteral("030201"));
  EXPECT_EQ(StreamToHexStr(&memory), QStringLiteral("030201"));
  EXPECT_EQ(StreamToHexStr(nullptr), QString());

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("data.bin"));
  WriteBytes(path, Bytes("0A 0B"));
  TFileStream file(path, fmOpenRead);
  file.SetPosition(1);
  EXPECT_EQ(StreamToHexStr(&file), QStringLiteral("0B0A"));
}

// "22ff" lands as FF 22 over BB CC, last pair first, lower case accepted; with restore the
// position returns to 1, else it stays after the two bytes, at 3.
TEST(Conversions, HexStrWriteToStreamWritesAtThePosition) {
  for (const bool restore : {true, false}) {
    TMemoryStream stream(Bytes("AA BB CC DD"));
    stream.SetPosition(1);
    HexStrWriteToStream(QStringLiteral("22ff"), stream, restore);
    EXPECT_EQ(stream.Bytes(), Bytes("AA FF 22 DD"));
    EXPECT_EQ(stream.Position(), restore ? 1 : 3);
  }
}

// "1122 3" holds two good pairs, yet nothing is written and the position stays at 1, so the whole
// text is checked before any byte goes out.
TEST(Conversions, BadHexTextRaisesAndWritesNothing) {
  const char* bad[] = {"A", "ABC", "0G", "G0", "1122 3", " 1", "+1", "-1", "$1", "1\u00B2"};
  for (const char* hex : bad) {
    TMemoryStream stream(Bytes("AA BB"));
    stream.SetPosition(1);
    EXPECT_THROW(HexStrWriteToStream(QString::fromUtf8(hex), stream, false), EConvertError) << hex;
    EXPECT_EQ(stream.Bytes(), Bytes("AA BB")) << hex;
    EXPECT_EQ(stream.Position(), 1) << hex;
    EXPECT_THROW(HexStrToStream(QString::fromUtf8(hex)), EConvertError) << hex;
  }
}

// After trimming, yes, True, y and T count, as do positive integers like 42 and "+7"; zero, "00",
// negatives, decimals and hex or $ forms are false.
TEST(Conversions, StrToBoolLenient) {
  for (const char* text : {" yes ", "True", "1", "42", "y", "T", "\t+7 "})
    EXPECT_TRUE(StrToBoolLenient(QString::fromUtf8(text))) << text;
  for (const char* text :
       {"", "  ", "no", "false", "0", "-3", "abc", "Nope", "1.5", "00", "$10", "0x1"})
    EXPECT_FALSE(StrToBoolLenient(QString::fromUtf8(text))) << text;
}

// Later parts weigh a tenth, then a hundredth: "3.10.1" gives 3 + 10 × 0.1 + 1 × 0.01 = 4.01. Text
// without digits gives 0, while an empty part or "99999999999" gives the default -1.
TEST(Conversions, VersionStrToFloat) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"3.2.3", 3.23}, {"v1.0", 1.0}, {"3.10.1", 4.01}, {"", 0},    {"beta", 0},
      {"3..2", -1},    {"3.", -1},    {"12", 12},       {".5", -1}, {"99999999999", -1},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(VersionStrToFloat(QString::fromUtf8(c.text), -1), c.expected) << c.text;
}

TEST(Conversions, SmallConversions) {
  EXPECT_EQ(ClampToByte(-5), 0);
  EXPECT_EQ(ClampToByte(300), 255);
  EXPECT_EQ(ClampToByte(17), 17);
  EXPECT_EQ(ClampInt64ToInt32(qint64(1) << 40), 2147483647);
  EXPECT_EQ(ClampInt64ToInt32(-(qint64(1) << 40)), -2147483647 - 1);
  EXPECT_EQ(ClampInt64ToInt32(-12), -12);
  EXPECT_EQ(BoolToStr_TrueFalse(true), QStringLiteral("True"));
  EXPECT_EQ(BoolToStr_TrueFalse(false), QStringLiteral("False"));
  EXPECT_EQ(AlignmentToStr(taLeftJustify), QStringLiteral("left"));
  EXPECT_EQ(AlignmentToStr(taRightJustify), QStringLiteral("right"));
  EXPECT_EQ(AlignmentToStr(taCenter), QStringLiteral("center"));
  EXPECT_EQ(AlignmentToStr(TAlignment(7)), QString());
}
