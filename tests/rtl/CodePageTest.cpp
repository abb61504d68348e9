// Tests of the code page conversions: every byte round-trips, Windows-1252 decoding and "?" for
// what the code page cannot hold.

#include <gtest/gtest.h>

#include "rtl/CodePage.h"

namespace {

// Byte values run 0 to 255 in order; the cast to char wraps those above 127 to negative chars, but
// QByteArray keeps each bit pattern.
QByteArray AllBytes() {
  QByteArray bytes;
  for (int b = 0; b < 256; ++b) bytes.append(static_cast<char>(b));
  return bytes;
}

TEST(CodePage, EveryByteRoundTrips) {
  // Decoding must give exactly one UTF-16 unit per byte for the round trip to work, so 256 bytes
  // make 256 characters.
  const QString text = CodePageToStr(AllBytes());
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(StrToCodePage(text), AllBytes());
}

TEST(CodePage, DecodesWindows1252) {
  // The gaps of Windows-1252, such as 0x81, 0x8D, 0x8F, 0x90 and 0x9D, decode to the unit with the
  // same number, while 0x80 and 0x92 decode to their Windows-1252 characters.
  const std::pair<int, char16_t> cases[] = {
      {0x41, u'A'},      {0x80, u'\x20AC'}, {0x81, u'\x0081'}, {0x8D, u'\x008D'},
      {0x8F, u'\x008F'}, {0x90, u'\x0090'}, {0x9D, u'\x009D'}, {0x92, u'\x2019'},
      {0x9F, u'\x0178'}, {0xA0, u'\x00A0'}, {0xE9, u'\x00E9'}, {0xFF, u'\x00FF'},
  };
  for (const auto& [byte, unit] : cases) {
    EXPECT_EQ(CodePageToStr(QByteArray(1, static_cast<char>(byte))), QString(QChar(unit))) << byte;
  }
}

TEST(CodePage, WritesQuestionMarkForWhatItCannotHold) {
  const char16_t units[] = {u'a', 0x0100, 0xD83D, 0xDE00, u'b', 0xD800, 0x20AC, 0xDC00, 0x0080};
  const QString text = QString::fromUtf16(units, std::size(units));
  // Units and the bytes they give: 'a' stays, 0x0100 becomes '?', the pair D83D DE00 gives a
  // single '?', 'b' stays, the lone D800 gives '?', 0x20AC gives 0x80, the lone DC00 gives '?',
  // and 0x0080 gives '?' because byte 0x80 already means the euro sign.
  EXPECT_EQ(StrToCodePage(text), QByteArray("a??b?\x80??"));
}

TEST(CodePage, EmptyStaysEmpty) {
  EXPECT_TRUE(CodePageToStr(QByteArray()).isEmpty());
  EXPECT_TRUE(StrToCodePage(QString()).isEmpty());
  EXPECT_EQ(SystemCodePage(), 1252);
}

}  // namespace
