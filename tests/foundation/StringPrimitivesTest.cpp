// Tests of the string primitives in each string mode: lengths, searches, case, cursors over
// surrogate pairs, copies, signatures and code pages. Fixture: XpalTest restores the start-up
// mode after each test.

#include <gtest/gtest.h>

#include "foundation/StringPrimitives.h"
#include "rtl/CodePage.h"

namespace {

// Builds a string from raw UTF-16 units, so tests can make lone or swapped surrogates.
QString Units(std::initializer_list<char16_t> AUnits) {
  return QString(reinterpret_cast<const QChar*>(AUnits.begin()), AUnits.size());
}

QByteArray Bytes(std::initializer_list<uchar> ABytes) {
  return QByteArray(reinterpret_cast<const char*>(ABytes.begin()), ABytes.size());
}

// One character made of two code units, used to test pair handling.
const QString kGrin = QString::fromUcs4(U"\U0001F600");  // D83D DE00

// Runs a test in one string mode and restores the start-up mode afterwards.
class XpalTest : public ::testing::Test {
 protected:
  // Each test starts from the start-up state and finalizes at the end, so a mode set by one test
  // cannot leak into the next.
  void SetUp() override { UkqSysStrXPAL_Initialize(); }
  void TearDown() override { UkqSysStrXPAL_Finalize(); }
  // Casts any integer, which lets tests select modes that have no named value.
  static void Mode(int AMode) { XpalStrMode = static_cast<TkqxStrMode>(AMode); }
};

TEST_F(XpalTest, StartUpSetsModeCodePageAndSpaces) {
  Mode(strmAscii);
  XpalAnsiCodePage = 0;
  // Start-up switches back to Unicode mode and replaces a code page of 0 with 1252. It fills the
  // ASCII space list, and Finalize empties it again.
  UkqSysStrXPAL_Initialize();
  EXPECT_EQ(XpalStrMode, strmUnicode);
  EXPECT_EQ(XpalGetAnsiCodePage(), 1252);
  EXPECT_EQ(XpalSpaceWideChars, (TkqDynCharArray{u' ', u'\t', u'\n', u'\r'}));
  EXPECT_TRUE(SysCodePageIsWestern());
  EXPECT_TRUE(SysCodePageIsLatin1());
  UkqSysStrXPAL_Finalize();
  EXPECT_TRUE(XpalSpaceWideChars.isEmpty());
}

TEST_F(XpalTest, LengthCountsCharactersOnlyInCharacterModes) {
  const QString text = u'a' + kGrin + u'b';
  // The size is in bytes: 4 code units times 2.
  EXPECT_EQ(XpalByteSize(text), 8);
  // Unicode and multi-byte modes count the pair as one character (3), ANSI and ASCII count code
  // units (4), and the unknown mode 4 gives 0.
  EXPECT_EQ(XpalLength(text), 3);
  Mode(strmMultiByte);
  EXPECT_EQ(XpalLength(text), 3);
  Mode(strmAnsi);
  EXPECT_EQ(XpalLength(text), 4);
  Mode(strmAscii);
  EXPECT_EQ(XpalLength(text), 4);
  Mode(4);
  EXPECT_EQ(XpalLength(text), 0);
  Mode(strmUnicode);
  EXPECT_EQ(XpalLength(Units({'a', 0xD83D})), 2);  // a leading surrogate at the end is one
}

// offset is the 1-based start, and the match must end by limit, where 0 or -1 means no bound.
// units and chars are the expected results of the unit and character variants.
struct PosExCase {
  QString sub, str;
  int offset, limit, units, chars;
};

TEST_F(XpalTest, PosExTable) {
  const QString pair = u'a' + kGrin + u'b' + kGrin;  // a D83D DE00 b D83D DE00
  // Both variants report code-unit positions: "b" plus the emoji starts at unit 4, not at
  // character 3. They differ only where the needle would split a pair, which the character variant
  // rejects with 0. An offset below 1 acts as 1, and one past the end finds nothing.
  const PosExCase cases[] = {
      {"b", "abcb", 3, 0, 4, 4},
      {"b", "abcb", 3, 3, 0, 0},  // the occurrence must end by ALimit
      {"b", "abcb", 1, 0, 2, 2},
      {"b", "abcb", -5, -1, 2, 2},
      {"b", "abcb", 5, 0, 0, 0},
      {"bc", "abcb", 1, 2, 0, 0},
      {"bc", "abcb", 1, 3, 2, 2},
      {"cb", "abcb", 1, 99, 3, 3},
      {"", "abcb", 1, 0, 0, 0},
      {"x", "abcb", 1, 0, 0, 0},
      {"abcbx", "abcb", 1, 0, 0, 0},
      {u'b' + kGrin, pair, 1, 0, 4, 4},  // a needle ending with a pair, at the very end
      {kGrin, pair, 3, 0, 5, 5},
      {kGrin, pair, 1, 3, 2, 2},
      {kGrin, pair, 1, 2, 0, 0},
      {Units({0xD83D}), pair, 1, 0, 2, 0},  // half a pair matches only code units
      {Units({0xDE00, 'b'}), pair, 1, 0, 3, 0},
  };
  for (const PosExCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sub.toStdString() << " in " << c.str.toStdString() << " "
                                    << c.offset << "," << c.limit);
    EXPECT_EQ(XpalPosExUnits(c.sub, c.str, c.offset, c.limit), c.units);
    EXPECT_EQ(XpalPosExChars(c.sub, c.str, c.offset, c.limit), c.chars);
    Mode(strmAscii);
    // ASCII mode dispatches to the unit variant and Unicode mode to the character variant.
    EXPECT_EQ(XpalPosEx(c.sub, c.str, c.offset, c.limit), c.units);
    Mode(strmUnicode);
    EXPECT_EQ(XpalPosEx(c.sub, c.str, c.offset, c.limit), c.chars);
  }
}

// The match must end at or before end and start at or after low. A low below 1 acts as 1.
struct PosRevCase {
  QString sub, str;
  int end, low, units, chars;
};

TEST_F(XpalTest, PosRevTable) {
  const QString pair = kGrin + kGrin;  // D83D DE00 D83D DE00
  // For example, with end 3 the "ab" at 3 ends at 4, which is too late, so 1 is returned. With low
  // 4 the match at 3 starts too early, so 0 is returned. A needle straddling two pairs, or half a
  // pair, is found only by the unit variant.
  const PosRevCase cases[] = {
      {"ab", "abab", MaxInt, 1, 3, 3},
      {"ab", "abab", 3, 1, 1, 1},
      {"ab", "abab", 4, 1, 3, 3},
      {"ab", "abab", 2, 1, 1, 1},
      {"ab", "abab", 1, 1, 0, 0},
      {"ab", "abab", 0, 1, 0, 0},
      {"ab", "abab", -1, 1, 0, 0},
      {"ab", "abab", MaxInt, 2, 3, 3},
      {"ab", "abab", MaxInt, 4, 0, 0},
      {"ab", "abab", 3, 2, 0, 0},
      {"a", "a xa", 3, 1, 1, 1},  // the "a" just past the end does not count
      {"ab", "abab", MaxInt, -3, 3, 3},
      {"", "abab", MaxInt, 1, 0, 0},
      {"abababab", "abab", MaxInt, 1, 0, 0},
      {kGrin, pair, MaxInt, 1, 3, 3},
      {kGrin, pair, 3, 1, 1, 1},
      {Units({0xDE00, 0xD83D}), pair, MaxInt, 1, 2, 0},  // straddles two pairs
      {Units({0xD83D}), pair, MaxInt, 1, 3, 0},
  };
  for (const PosRevCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sub.toStdString() << " in " << c.str.toStdString() << " "
                                    << c.end << "," << c.low);
    EXPECT_EQ(XpalPosRevUnits(c.sub, c.str, c.end, c.low), c.units);
    EXPECT_EQ(XpalPosRevChars(c.sub, c.str, c.end, c.low), c.chars);
    Mode(strmAnsi);
    // ANSI mode takes the unit result and multi-byte mode the character result.
    EXPECT_EQ(XpalPosRev(c.sub, c.str, c.end, c.low), c.units);
    Mode(strmMultiByte);
    EXPECT_EQ(XpalPosRev(c.sub, c.str, c.end, c.low), c.chars);
    Mode(strmUnicode);
  }
}

TEST_F(XpalTest, UnknownModeGivesEmptyResults) {
  // In an unknown mode, every mode-dependent call returns a neutral value (0, a null string,
  // nullptr or NUL), and the cursors do not move.
  Mode(7);
  const QString text = QStringLiteral("abc");
  EXPECT_EQ(XpalPos(QStringLiteral("b"), text), 0);
  EXPECT_EQ(XpalPosEx(QStringLiteral("b"), text, 1, 0), 0);
  EXPECT_EQ(XpalPosRev(QStringLiteral("b"), text, MaxInt, 1), 0);
  EXPECT_TRUE(XpalLowerCase(text).isNull());
  EXPECT_TRUE(XpalLowerCaseFileName(text).isNull());
  EXPECT_EQ(XpalCompare(text, QStringLiteral("x")), 0);
  EXPECT_TRUE(XpalReplace(text, QStringLiteral("b"), QStringLiteral("x"), rfReplaceAll).isNull());
  EXPECT_EQ(XpalLastCharPtr(text), nullptr);
  EXPECT_EQ(XpalLastChar(text), QChar(0));
  const char16_t* p = u"ab";
  const char16_t* const start = p;
  EXPECT_EQ(XpalCharNextSize(p), 0);
  EXPECT_EQ(p, start);
  EXPECT_FALSE(XpalCharNext(p));
  EXPECT_EQ(XpalPtrToPos(start, start + 1), 0);
}

TEST_F(XpalTest, CaseAndComparisonFollowTheMode) {
  const QString text = QStringLiteral("\x00C4\x0042");
  // Unicode mode also lowers a character outside the basic plane (U+10400 to U+10428) and maps
  // U+0130 and U+1E9E to single units. Its comparison ignores case, so "Zeta" sorts after "alpha".
  EXPECT_EQ(XpalLowerCase(text), QStringLiteral("\x00E4\x0062"));
  EXPECT_EQ(XpalLowerCaseFileName(text), QStringLiteral("\x00E4\x0062"));
  EXPECT_EQ(XpalLowerCase(QStringLiteral("\x0130\x1E9E")), QStringLiteral("i\x00DF"));
  EXPECT_EQ(XpalLowerCase(QString::fromUcs4(U"\U00010400")), QString::fromUcs4(U"\U00010428"));
  EXPECT_GT(XpalCompare(QStringLiteral("Zeta"), QStringLiteral("alpha")), 0);
  EXPECT_EQ(XpalPos(QStringLiteral("B"), text), 2);
  EXPECT_EQ(XpalReplace(QStringLiteral("aAa"), QStringLiteral("a"), QStringLiteral("-"),
                        rfReplaceAll | rfIgnoreCase),
            QStringLiteral("---"));
  Mode(strmAnsi);
  EXPECT_EQ(XpalLowerCase(text), QStringLiteral("\x00E4\x0062"));
  Mode(strmAscii);
  // ASCII mode leaves "Ä" alone. Its comparison is ordinal, so "Z" (0x5A) sorts before "a" (0x61).
  EXPECT_EQ(XpalLowerCase(text), QStringLiteral("\x00C4\x0062"));
  EXPECT_EQ(XpalLowerCaseFileName(text), QStringLiteral("\x00C4\x0062"));
  EXPECT_LT(XpalCompare(QStringLiteral("Zeta"), QStringLiteral("alpha")), 0);
}

TEST_F(XpalTest, CursorsStepOverSurrogatePairs) {
  const char16_t text[] = {u'a', 0xD83D, 0xDE00, 0xD83D, 0};
  const char16_t* p = text;
  // Each call returns how many units it stepped: 1 for "a", then 2 for the pair. PtrToPos is
  // 1-based, so the pointer at unit index 3 gives 4.
  EXPECT_EQ(XpalCharNextSize(p), 1);
  EXPECT_EQ(XpalCharNextSize(p), 2);
  EXPECT_EQ(XpalPtrToPos(text, p), 4);
  EXPECT_EQ(XpalCharNextSize(p), 1);  // a leading surrogate before the NUL moves one unit
  EXPECT_EQ(*p, 0);
  // At the NUL, the safe step returns false and keeps the pointer, and a null pointer also returns
  // false.
  EXPECT_FALSE(XpalCharNextSafe(p));
  EXPECT_EQ(p, text + 4);
  const char16_t* none = nullptr;
  EXPECT_FALSE(XpalCharNextSafe(none));

  // ANSI mode steps a single unit even from a leading surrogate.
  Mode(strmAnsi);
  p = text + 1;
  EXPECT_TRUE(XpalCharNextSafe(p));
  EXPECT_EQ(p, text + 2);
}

TEST_F(XpalTest, QCharCursorsMatchCharCursors) {
  const QString text = u'a' + kGrin;
  const QChar* p = text.constData();
  EXPECT_TRUE(XpalCharNext(p));
  EXPECT_EQ(XpalCharNextSize(p), 2);
  EXPECT_EQ(XpalPtrToPos(text, p), 4);
  EXPECT_FALSE(XpalCharNextSafe(p));
}

TEST_F(XpalTest, LastCharStartsAtTheLeadingSurrogate) {
  const QString text = u'a' + kGrin;
  // In Unicode and ANSI modes the last character starts at the leading surrogate, and in ASCII
  // mode it is the final unit. An empty string gives nullptr and NUL.
  EXPECT_EQ(XpalLastCharPtr(text), text.constData() + 1);
  EXPECT_EQ(XpalLastChar(text), QChar(0xD83D));
  EXPECT_EQ(XpalLastCharPtr(QString()), nullptr);
  EXPECT_EQ(XpalLastChar(QString()), QChar(0));
  Mode(strmAnsi);
  EXPECT_EQ(XpalLastCharPtr(text), text.constData() + 1);
  Mode(strmAscii);
  EXPECT_EQ(XpalLastCharPtr(text), text.constData() + 2);
}

TEST_F(XpalTest, CharPtrEqualComparesWholePairs) {
  const char16_t a[] = {0xD83D, 0xDE00, 0};
  const char16_t b[] = {0xD83D, 0xDE01, 0};
  // Unicode mode compares the whole pair, so a differing trailing unit makes the pointers unequal.
  EXPECT_FALSE(CharPtrEqual(a, b));
  EXPECT_TRUE(CharPtrEqual(a + 1, a + 1));
  EXPECT_FALSE(CharPtrEqual(reinterpret_cast<const QChar*>(a), reinterpret_cast<const QChar*>(b)));
  Mode(strmAscii);
  // ASCII mode compares only the first unit, which both share, and the unknown mode 9 also reports
  // equal.
  EXPECT_TRUE(CharPtrEqual(a, b));
  Mode(9);
  EXPECT_TRUE(CharPtrEqual(a, b));
}

TEST_F(XpalTest, CopyAndLengthHelpers) {
  const QString text = QStringLiteral("abcdef");
  // Positions are 1-based and ranges are inclusive. A start past the end, or an end before the
  // start, gives an empty string, and MaxInt as the end stops at the last character.
  EXPECT_EQ(XpalCopyFrom(text, 3), QStringLiteral("cdef"));
  EXPECT_EQ(XpalCopyFrom(text, 7), QString());
  EXPECT_EQ(XpalCopyRange(text, 2, 4), QStringLiteral("bcd"));
  EXPECT_EQ(XpalCopyRange(text, 4, 4), QStringLiteral("d"));
  EXPECT_EQ(XpalCopyRange(text, 4, 3), QString());
  EXPECT_EQ(XpalCopyRange(text, 2, MaxInt), QStringLiteral("bcdef"));
  // The end pointer is inclusive, so units + 2 takes three units. A reversed or null end gives an
  // empty string.
  EXPECT_EQ(StrFromPCharRange(text.constData() + 1, text.constData() + 2), QStringLiteral("bc"));
  EXPECT_EQ(StrFromPCharRange(text.constData() + 2, text.constData() + 1), QString());
  const char16_t* units = u"xyz";
  EXPECT_EQ(StrFromPCharRange(units, units + 2), QStringLiteral("xyz"));
  EXPECT_EQ(StrFromPCharRange(units, static_cast<const char16_t*>(nullptr)), QString());

  QString s = QStringLiteral("abc");
  // Three bytes leave one whole unit, and growing by units pads with NUL units.
  XpalSetLengthBytes(s, 3);
  EXPECT_EQ(s, QStringLiteral("a"));
  XpalSetLength(s, 3);
  EXPECT_EQ(s, Units({'a', 0, 0}));
  WideSetLengthBytes(s, 0);
  EXPECT_TRUE(s.isEmpty());
  // An empty string has no data pointer.
  EXPECT_EQ(XpalStrPtr(s), nullptr);
  EXPECT_EQ(XpalByteData(s), nullptr);
  EXPECT_EQ(XpalStrPtr(text), text.constData());
  EXPECT_EQ(AnsiStrData(QByteArray()), nullptr);
  EXPECT_EQ(AnsiLength(QByteArrayLiteral("abc")), 3);
}

TEST_F(XpalTest, BomDetectTable) {
  // The kind is chosen from the first four bytes, and missing bytes count as 0. So a bare FF FE
  // reads like FF FE 00 00 and gives 5. A signature not at offset 0 is not found.
  const std::pair<QByteArray, int> cases[] = {
      {Bytes({0xEF, 0xBB, 0xBF}), 1},
      {Bytes({0xEF, 0xBB, 0xBF, 0x41}), 1},
      {Bytes({0xFF, 0xFE}), 5},  // missing bytes count as 0
      {Bytes({0xFF, 0xFE, 0x41, 0x00}), 3},
      {Bytes({0xFF, 0xFE, 0x00, 0x00}), 5},
      {Bytes({0x00, 0x00, 0xFE, 0xFF}), 4},
      {Bytes({0xFE, 0xFF, 0x00, 0x41}), 2},
      {Bytes({0xEF, 0xBB}), 0},
      {Bytes({0x41, 0xFF, 0xFE}), 0},
      {QByteArray(), 0},
  };
  for (const auto& [bytes, kind] : cases) {
    EXPECT_EQ(BomDetect(bytes), kind) << bytes.toHex().toStdString();
  }
  const QByteArray utf8Bom = Bytes({0xEF, 0xBB, 0xBF});
  // Only ALen bytes are read, so a cut-off UTF-8 signature is not detected.
  EXPECT_EQ(BomDetect(utf8Bom.constData(), 2), 0);  // bytes beyond ALen are not looked at
  EXPECT_EQ(BomDetect(nullptr, 0), 0);
}

TEST_F(XpalTest, Utf8SignatureHelpers) {
  const QByteArray half = Bytes({0xEF, 0xBB});
  // Only a complete signature is stripped, and adding one never doubles it.
  EXPECT_EQ(StrStripUtf8Bom(half), half);
  EXPECT_EQ(StrStripUtf8Bom(kqUtf8Bom + "x"), QByteArray("x"));
  EXPECT_EQ(StrStripUtf8Bom(kqUtf8Bom), QByteArray());
  EXPECT_EQ(StrAddUtf8Bom(QByteArray()), kqUtf8Bom);
  EXPECT_EQ(StrAddUtf8Bom(half), kqUtf8Bom + half);
  EXPECT_EQ(StrAddUtf8Bom(kqUtf8Bom + "x"), kqUtf8Bom + "x");
  EXPECT_TRUE(AnsiHasUtf8Bom(kqUtf8Bom));
  EXPECT_FALSE(AnsiHasUtf8Bom(half));
}

TEST_F(XpalTest, Utf8OrAnsiFallsBackToTheSystemCodePage) {
  // Valid UTF-8 is decoded, with the signature kept as U+FEFF. An overlong form, an encoded
  // surrogate or a truncated sequence makes every byte go through the system code page, where 0x80
  // becomes the euro sign.
  const std::pair<QByteArray, QString> cases[] = {
      {Bytes({0xE9}), QStringLiteral("\x00E9")},
      {Bytes({0xC3, 0xA9}), QStringLiteral("\x00E9")},
      {Bytes({0xC0, 0x80}), QStringLiteral("\x00C0\x20AC")},              // overlong NUL
      {Bytes({0xED, 0xA0, 0x80}), QStringLiteral("\x00ED\x00A0\x20AC")},  // encoded surrogate
      {Bytes({0xF0, 0x9F, 0x98, 0x80}), kGrin},
      {Bytes({0xEF, 0xBB, 0xBF, 0x61}), QStringLiteral("\xFEFF"
                                                       "a")},  // signature kept
      {Bytes({0x61, 0xC3}), QStringLiteral("a\x00C3")},        // truncated sequence
      {QByteArray(), QString()},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(Utf8OrAnsiToWideStr(bytes), text) << bytes.toHex().toStdString();
    EXPECT_EQ(Utf8OrAnsiToStr(bytes), text);
  }
}

TEST_F(XpalTest, CodePageConversions) {
  // Code page 0 means the system code page. 28591 maps 0x80 to U+0080, 65001 decodes UTF-8, and
  // 437 yields an empty string. Characters missing from the ANSI code page become "?".
  EXPECT_EQ(AnsiToUtf8Str(Bytes({0x80, 0xE9})), Bytes({0xE2, 0x82, 0xAC, 0xC3, 0xA9}));
  EXPECT_EQ(StrToAnsi(QStringLiteral("\x20AC\x0100")), Bytes({0x80, '?'}));
  EXPECT_EQ(AnsiToStr(Bytes({0x80})), QStringLiteral("\x20AC"));
  EXPECT_EQ(AnsiToWideCodePage(Bytes({0x80}), 0), QStringLiteral("\x20AC"));
  EXPECT_EQ(AnsiToWideCodePage(Bytes({0x80}), 1252), QStringLiteral("\x20AC"));
  EXPECT_EQ(AnsiToWideCodePage(Bytes({0x80}), 28591), QStringLiteral("\x0080"));
  EXPECT_EQ(AnsiToWideCodePage(Bytes({0xC3, 0xA9}), 65001), QStringLiteral("\x00E9"));
  EXPECT_TRUE(AnsiToWideCodePage(Bytes({0x41}), 437).isEmpty());
  EXPECT_EQ(AnsiAsRawBytes(Bytes({0x80})), Bytes({0x80}));
}

TEST_F(XpalTest, StrictUtf8EncoderRaisesOnBrokenPairs) {
  EXPECT_EQ(WideToUtf8Str(u'a' + kGrin), Bytes({'a', 0xF0, 0x9F, 0x98, 0x80}));
  EXPECT_EQ(StrToUtf8(QStringLiteral("\x00E9")), Bytes({0xC3, 0xA9}));
  EXPECT_EQ(StrToUtf8ViaWide(kGrin), StrToUtf8(kGrin));
  // The strict encoder throws EEncodingError on a lone leading or trailing surrogate, while
  // StrToUtf8 still produces output.
  for (const QString& broken : {Units({0xD83D}), Units({0xDE00, 'a'}), Units({'a', 0xD83D, 'b'})}) {
    EXPECT_THROW(WideToUtf8Str(broken), EEncodingError);
    EXPECT_FALSE(StrToUtf8(broken).isEmpty());  // the lenient encoder substitutes
  }
}

TEST_F(XpalTest, AsciiClasses) {
  struct ClassCase {
    char16_t c;
    bool ascii, space, digit, letter;
  };
  const ClassCase cases[] = {
      {0x0000, true, false, false, false},  {0x0009, true, true, false, false},
      {0x0020, true, true, false, false},   {'0', true, false, true, false},
      {'9', true, false, true, false},      {'A', true, false, false, true},
      {'z', true, false, false, true},      {'_', true, false, false, false},
      {0x007F, true, false, false, false},  {0x00A0, false, false, false, false},
      {0x00E9, false, false, false, false}, {0x0661, false, false, false, false},
      {0x0141, false, false, false, false},
  };
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(int(c.c));
    // The sentinel 0xAA shows that CharAsAscii always writes the low byte, even for non-ASCII
    // input.
    uchar low = 0xAA;
    EXPECT_EQ(CharAsAscii(QChar(c.c), low), c.ascii);
    EXPECT_EQ(low, uchar(c.c & 0xFF));
    EXPECT_EQ(CharIsSpaceAscii(QChar(c.c)), c.space);
    EXPECT_EQ(CharIsDigitAscii(QChar(c.c)), c.digit);
    EXPECT_EQ(CharIsLetterAscii(QChar(c.c)), c.letter);
    EXPECT_EQ(CharIsAlnumAscii(QChar(c.c)), c.digit || c.letter);
  }
  // ANSI space means codes 1 to 32: 0 and 0xA0 are not spaces.
  EXPECT_FALSE(AnsiCharIsSpace(0));
  EXPECT_TRUE(AnsiCharIsSpace(1));
  EXPECT_TRUE(AnsiCharIsSpace(32));
  EXPECT_FALSE(AnsiCharIsSpace(0xA0));
  // The surrogate range ends at 0xDFFF.
  EXPECT_TRUE(CharIsSurrogate(QChar(0xDFFF)));
  EXPECT_FALSE(CharIsSurrogate(QChar(0xE000)));
}

}  // namespace
