// Tests of the TextReplacer built-in: its rows, escapes, regular expressions and encodings on a
// fake host, its verification, its failures, and a real batch. Fixture: BuiltinTest with the
// replacer set up.

#include <sys/stat.h>

#include <QRegularExpression>
#include <QtEndian>
#include <functional>

#include "plugins/common/FakeHost.h"
#include "testutil/CaseName.h"
#include "testutil/FileSizeLimit.h"
#include "testutil/LiteralBytes.h"

namespace {

using CaseNames::PrintTo;

QByteArray Utf16(const QString& AText, bool ABigEndian = false) {
  QByteArray bytes(AText.size() * 2, Qt::Uninitialized);
  if (ABigEndian)
    qToBigEndian<char16_t>(AText.utf16(), AText.size(), bytes.data());
  else
    qToLittleEndian<char16_t>(AText.utf16(), AText.size(), bytes.data());
  return bytes;
}

QByteArray Utf8(const char* AText) {
  return QByteArray(AText);
}

using TRows = QList<QStringList>;

const QStringList kSimpleColumns = {"CASE_SENSITIVE", "MATCH", "REPLACE"};
const QStringList kRegexColumns = {"MODIFIERS", "MATCH", "REPLACE"};
const QByteArray kEscapesInMatch = "[EscapeSequenceSupport]\r\nEnableSimpleMatch=1\r\n";
const QByteArray kEscapesInReplace = "[EscapeSequenceSupport]\r\nEnableSimpleReplace=yes\r\n";

class TextReplacerTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    Replacer = Builtin("TextReplacer");
    File = Root + "file.txt";
  }

  // The batch streams of the two grids, and of the "General" file when AGeneral is not null.
  static QList<QPair<QString, QByteArray>> Props(const TRows& ASimple, const TRows& ARegex,
                                                 const QByteArray& AGeneral = {}) {
    QList<QPair<QString, QByteArray>> props = {{"Simple", GridBatch(kSimpleColumns, ASimple)},
                                               {"Regex", GridBatch(kRegexColumns, ARegex)}};
    if (!AGeneral.isNull()) props.append({"General", U8(QString::fromUtf8(AGeneral))});
    return props;
  }

  // A run over File holding ABefore; File's bytes afterwards.
  QByteArray Replace(const TRows& ASimple, const TRows& ARegex, const QByteArray& AGeneral,
                     const QByteArray& ABefore) {
    WriteBytes(File, ABefore);
    TFakeHost host(Root, *Replacer, Props(ASimple, ARegex, AGeneral));
    EXPECT_EQ(host.Work(File), File);  // the path goes on under its name
    return ReadBytes(File);
  }

  // The error messages the replacer reported, in order.
  QStringList Errors() {
    static const QRegularExpression error(QStringLiteral("\\* Error message: \"(.*)\"\\.$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QStringList errors;
    for (const QString& entry : Log()) errors << error.match(entry).captured(1);
    return errors;
  }

  TPluginStoredLibInfo* Replacer = nullptr;
  QString File;
};

struct ReplaceCase {
  const char* Name;
  TRows Simple;  // Case Sensitive, Match, Replace
  TRows Regex;   // Modifiers, Match, Replace
  QByteArray General;
  QByteArray Before;
  QByteArray After;
  QStringList Errors = {};
};

class TextReplacerCaseTest : public TextReplacerTest,
                             public testing::WithParamInterface<ReplaceCase> {};

TEST_P(TextReplacerCaseTest, ReplacesAsItsRowsSay) {
  const ReplaceCase& c = GetParam();
  EXPECT_EQ(Replace(c.Simple, c.Regex, c.General, c.Before), c.After);
  EXPECT_EQ(Errors(), c.Errors);
}

const QString kTwelveGroups = QStringLiteral("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)");

INSTANTIATE_TEST_SUITE_P(
    Rows, TextReplacerCaseTest,
    testing::Values(
        // Plain rows.
        ReplaceCase{"SimpleWithCase", {{"True", "abc", "x"}}, {}, {}, "abc ABC", "x ABC"},
        ReplaceCase{"SimpleWithoutCase", {{"False", "abc", "x"}}, {}, {}, "abc ABC", "x x"},
        ReplaceCase{"CaseFlagReadLeniently", {{" 1 ", "a", "b"}}, {}, {}, "aA", "bA"},
        ReplaceCase{"RowsInOrder", {{"True", "a", "b"}, {"True", "b", "c"}}, {}, {}, "ab", "cc"},
        ReplaceCase{
            "EscapesOffInMatch", {{"True", R"(a\tb)", "X"}}, {}, {}, "a\tb a\\tb", "a\tb X"},
        ReplaceCase{"EscapesOnInMatch",
                    {{"True", R"(a\tb)", "X"}},
                    {},
                    kEscapesInMatch,
                    "a\tb a\\tb",
                    "X a\\tb"},
        ReplaceCase{"EscapesOnInReplace",
                    {{"True", "-", R"(\r\n\\n\\\f)"}},
                    {},
                    kEscapesInReplace,
                    "a-b",
                    "a\r\n\\n\\\fb"},
        ReplaceCase{"EscapesOnInReplaceOnly",
                    {{"True", R"(\t)", R"(\t)"}},
                    {},
                    kEscapesInReplace,
                    "x\\t",
                    "x\t"},
        // Regular-expression rows: group references and escapes of the Replace text.
        ReplaceCase{
            "GroupsSwapped", {}, {{"", R"((\w+)-(\w+))", R"(\2 and \1)"}}, {}, "x-y", "y and x"},
        ReplaceCase{"EscapedBackslashBeforeDigit", {}, {{"", "(x)", R"(\\1)"}}, {}, "x", "\\1"},
        ReplaceCase{
            "EscapesInReplaceAlways", {}, {{"", "-", R"(\t\n\\n\q)"}}, {}, "a-b", "a\t\n\\n\\qb"},
        ReplaceCase{"GroupTextIsNotReadAgain",
                    {},
                    {{"", "(.+)", R"([\1])"}},
                    {},
                    R"(C:\1990 \\srv\n)",
                    R"([C:\1990 \\srv\n])"},
        ReplaceCase{"GroupAboveTheMatchStaysUnsetGroupIsEmpty",
                    {},
                    {{"", "(a)|(b)", R"([\1\2\0])"}},
                    {},
                    "ab",
                    R"([a\2\0][b\0])"},
        ReplaceCase{"LongestDigitRunNamingAGroup",
                    {},
                    {{"", kTwelveGroups, R"(\12\13)"}, {"", "(l)", R"(\10)"}},
                    {},
                    "abcdefghijkl",
                    "l0a3"},
        // Modifiers.
        ReplaceCase{"GreedyByDefault", {}, {{"", "a.*b", "<>"}}, {}, "a1b2b", "<>"},
        ReplaceCase{"UngreedyWithoutG", {}, {{"-g", "a.*b", "<>"}}, {}, "a1b2b", "<>2b"},
        ReplaceCase{"DotMatchesLineBreaksUnlessOff",
                    {},
                    {{"", "a.b", "X"}, {"-S", "c.d", "Y"}},
                    {},
                    "a\nb c\nd c-d",
                    "X c\nd Y"},
        ReplaceCase{"IgnoreCaseBeyondAscii", {}, {{"i", "ÉTÉ", "x"}}, {}, Utf8("été"), "x"},
        ReplaceCase{"LettersInEitherCaseRIgnored", {}, {{"RI", "ABC", "x"}}, {}, "abc", "x"},
        ReplaceCase{"ExtendedSyntax", {}, {{"x", "a b # c", "X"}}, {}, "ab", "X"},
        ReplaceCase{"MultiLineAtEveryLineEnd",
                    {},
                    {{"m", "^b$", "B"}, {"", "^a", "A"}},
                    {},
                    "a\rb\r\nb\nb\na",
                    "A\rB\r\nB\nB\na"},
        ReplaceCase{
            "WordClassIsAscii", {}, {{"", R"(\w+)", "w"}}, {}, Utf8("éa_1 ü"), Utf8("éw ü")},
        ReplaceCase{"EmptyMatchesMoveOn", {}, {{"", "x*", "-"}}, {}, Utf8("aé"), Utf8("-a-é-")},
        // Failures stop the later rows of the path.
        ReplaceCase{"BadExpressionKeepsEarlierRows",
                    {{"True", "a", "b"}},
                    {{"", "c", "d"}, {"", "(", "x"}, {"", "b", "z"}},
                    {},
                    "ac",
                    "bd",
                    {"The expression \"(\" does not compile: missing closing parenthesis at "
                     "offset 1."}},
        ReplaceCase{"BlankInModifiers",
                    {},
                    {{" i", "a", "b"}},
                    {},
                    "a",
                    "a",
                    {"The modifiers \" i\" hold \" \"; only i, r, s, g, m, x and \"-\" are "
                     "allowed."}},
        ReplaceCase{"MatchLimit",
                    {},
                    {{"", "(a+)+$", "x"}},
                    {},
                    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!",
                    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!",
                    {"The expression \"(a+)+$\" failed: match limit exceeded."}},
        // Encodings: a file keeps the one it was read in, and is left alone when unchanged.
        ReplaceCase{
            "Utf8StaysUtf8", {}, {{"", "ß", "ss"}}, {}, Utf8("Zoë: Straße"), Utf8("Zoë: Strasse")},
        ReplaceCase{"Utf8SignatureStays",
                    {{"True", "o", "ö"}},
                    {},
                    {},
                    Utf8("\xEF\xBB\xBFo"),
                    Utf8("\xEF\xBB\xBF\xC3\xB6")},
        ReplaceCase{"Utf16SignatureStays",
                    {},
                    {{"", "x", "ÿ"}},
                    {},
                    "\xFF\xFE" + Utf16(QStringLiteral("Zoë x")),
                    "\xFF\xFE" + Utf16(QStringLiteral("Zoë ÿ"))},
        ReplaceCase{"Utf16BigEndianStays",
                    {},
                    {{"", "x", "y"}},
                    {},
                    "\xFE\xFF" + Utf16(QStringLiteral("中x"), true),
                    "\xFE\xFF" + Utf16(QStringLiteral("中y"), true)},
        ReplaceCase{"Utf16WithoutSignatureStays",
                    {},
                    {{"", "x", "y"}},
                    {},
                    Utf16(QStringLiteral("abc x")),
                    Utf16(QStringLiteral("abc y"))},
        ReplaceCase{"CodePageStays", {}, {{"", "x", "€"}}, {}, "caf\xE9 x", "caf\xE9 \x80"},
        ReplaceCase{"NoMatchLeavesTheBytes",
                    {{"True", "zz", "y"}},
                    {{"", "q+", "y"}},
                    {},
                    "\xFF\xFE\x61",
                    "\xFF\xFE\x61"}),
    TCaseName());

// One rule decides the encoding a file is read in, whichever rows are set: plain rows alone take
// the bytes of what is read as UTF-8, a regular-expression row (here one that matches nothing)
// sends every file through its text. Both write the same bytes.
struct OneEncodingCase {
  const char* Name;
  TRows Simple;
  QByteArray Before;
  QByteArray After;
};

class TextReplacerOneEncodingTest : public TextReplacerTest,
                                    public testing::WithParamInterface<OneEncodingCase> {};

TEST_P(TextReplacerOneEncodingTest, PlainRowsWriteTheSameBytesWithARegularExpressionRowOrWithout) {
  const OneEncodingCase& c = GetParam();
  EXPECT_EQ(Replace(c.Simple, {}, {}, c.Before), c.After) << "plain rows alone";
  EXPECT_EQ(Replace(c.Simple, {{"", "(?!)", ""}}, {}, c.Before), c.After)
      << "with a regular-expression row";
  EXPECT_EQ(Errors(), QStringList());
}

const TRows kAliceToCarol = {{"True", "alice", "carol"}};
const TRows kWToX = {{"True", "W", "X"}};
const TRows kCjkRows = {{"True", "你好", "再见"}, {"True", "すし", "ねこ"}};
const TRows kAToBb = {{"True", "a", "bb"}};

INSTANTIATE_TEST_SUITE_P(
    Files, TextReplacerOneEncodingTest,
    testing::Values(
        OneEncodingCase{"Ascii", kAliceToCarol, "alice, Alice\n", "carol, Alice\n"},
        // 8-bit data with separators and no NUL, whose bytes would pair up as CJK units.
        OneEncodingCase{"AsciiWithSeparators", kAliceToCarol, Bytes("bob\037alice\036"),
                        Bytes("bob\037carol\036")},
        OneEncodingCase{"AsciiWithSeparatorsShifted", kAliceToCarol, Bytes("xbob\037alice\036x"),
                        Bytes("xbob\037carol\036x")},
        // A stray NUL or NUL padding leaves 8-bit text 8-bit, though its units are text: "污捩e歯",
        // "祸a换".
        OneEncodingCase{"AsciiWithANul", kAliceToCarol, Bytes("alice\0ok"), Bytes("carol\0ok")},
        OneEncodingCase{"AsciiWithANulAfterALetter", kAToBb, Bytes("xya\0bc"), Bytes("xybb\0bc")},
        OneEncodingCase{"AsciiPaddedWithNuls", kAliceToCarol, Bytes("alice\0\0\0\0\0"),
                        Bytes("carol\0\0\0\0\0")},
        OneEncodingCase{"Utf8WithANul", kAliceToCarol, Utf8("Grüße alice") + '\0',
                        Utf8("Grüße carol") + '\0'},
        // A signature decides before the NUL: EF BB BF 4E 0A 00 is "믯亿\n" in UTF-16 too.
        OneEncodingCase{"Utf8SignatureBeforeANul",
                        {{"True", "N", "M"}},
                        Bytes("\xEF\xBB\xBFN\n\0"),
                        Bytes("\xEF\xBB\xBFM\n\0")},
        // CJK units of ASCII bytes: no text tells them from ASCII with a separator.
        OneEncodingCase{"CjkUnitsOfAsciiBytes", kWToX, Bytes("\001NW["), Bytes("\001NX[")},
        // A NUL after the last line break leaves 8-bit text 8-bit, though its units are text:
        // "潴慴\u206C㈱\n", "慮敭›潂ൢ\n".
        OneEncodingCase{"AsciiWithANulAfterTheLastLineFeed",
                        {{"True", "total", "sum"}},
                        Bytes("total 12\n\0"),
                        Bytes("sum 12\n\0")},
        OneEncodingCase{"AsciiWithANulAfterTheLastLineBreak",
                        {{"True", "Bob", "Ann"}},
                        Bytes("name: Bob\r\n\0"),
                        Bytes("name: Ann\r\n\0")},
        // Windows-1252 words with a NUL after a tab: "“o" (93 6F) is not the ideograph U+6F93.
        OneEncodingCase{"CodePageWithANulAfterATab",
                        {{"True", "ok", "no"}},
                        Bytes("w\0orld-1\2262\t\0\223ok\224"),
                        Bytes("w\0orld-1\2262\t\0\223no\224")},
        OneEncodingCase{"Utf8", kAliceToCarol, Utf8("Zoë alice"), Utf8("Zoë carol")},
        OneEncodingCase{"Utf8Signature", kAliceToCarol, Utf8("\xEF\xBB\xBFZoë alice"),
                        Utf8("\xEF\xBB\xBFZoë carol")},
        OneEncodingCase{"Utf16LeSignature", kWToX, "\xFF\xFE" + Utf16(QStringLiteral("W字")),
                        "\xFF\xFE" + Utf16(QStringLiteral("X字"))},
        OneEncodingCase{"Utf16BeSignature", kWToX, "\xFE\xFF" + Utf16(QStringLiteral("W字"), true),
                        "\xFE\xFF" + Utf16(QStringLiteral("X字"), true)},
        OneEncodingCase{"Utf16LeLatin", kWToX, Utf16(QStringLiteral("Wien\r\n")),
                        Utf16(QStringLiteral("Xien\r\n"))},
        // A line break's NUL tells UTF-16 text whose other bytes are all ASCII: "し" is 57 30.
        OneEncodingCase{"Utf16LeCjkLine", kCjkRows, Utf16(QStringLiteral("你好\r\n")),
                        Utf16(QStringLiteral("再见\r\n"))},
        OneEncodingCase{"Utf16LeKanaLine", kCjkRows, Utf16(QStringLiteral("すし\n")),
                        Utf16(QStringLiteral("ねこ\n"))},
        OneEncodingCase{"Utf16LeKanaLineWithAByteOfW", kWToX, Utf16(QStringLiteral("すし\n")),
                        Utf16(QStringLiteral("すし\n"))},
        OneEncodingCase{"Utf16LeLatinWithABlank", kAToBb, Utf16(QStringLiteral("ab cd")),
                        Utf16(QStringLiteral("bbb cd"))},
        // Words joined by punctuation: "ねこ;いぬ" is "m0S0;\0D0l0", its bytes but one NUL ASCII.
        OneEncodingCase{"Utf16LeKanaJoinedByASemicolon",
                        {{"True", ";", "; "}},
                        Utf16(QStringLiteral("ねこ;いぬ")),
                        Utf16(QStringLiteral("ねこ; いぬ"))},
        // "東" is 71 67 and "海" 77 6D, pairs of letters: the comma between ideographs decides.
        OneEncodingCase{"Utf16LeCjkOfLetterPairsJoinedByAComma",
                        {{"True", "東京", "京都"}},
                        Utf16(QStringLiteral("東京,上海")),
                        Utf16(QStringLiteral("京都,上海"))},
        OneEncodingCase{"Utf16LeCjkAndLatinJoinedByFullWidthCommas",
                        {{"True", "bob", "ann"}},
                        Utf16(QStringLiteral("北京，bob，上海")),
                        Utf16(QStringLiteral("北京，ann，上海"))},
        // "字" is 57 5B: its W byte stays.
        OneEncodingCase{"Utf16LeCjk", kWToX, Utf16(QStringLiteral("丁字路口。")),
                        Utf16(QStringLiteral("丁字路口。"))},
        OneEncodingCase{"Utf16LeEuro",
                        {{"True", "a", "b"}},
                        Utf16(QStringLiteral("a€")),
                        Utf16(QStringLiteral("b€"))},
        // "😀" is 3D D8 00 DE: its "=" byte stays.
        OneEncodingCase{"Utf16LeEmoji",
                        {{"True", "=", "-"}},
                        Utf16(QStringLiteral("\U0001F600")),
                        Utf16(QStringLiteral("\U0001F600"))},
        OneEncodingCase{
            "UnpairedSurrogate", {{"True", "=", "-"}}, Bytes("a\0=\330"), Bytes("a\0-\330")},
        OneEncodingCase{
            "OddLengthWithNuls", {{"True", "b", "c"}}, Bytes("a\0b\0c"), Bytes("a\0c\0c")},
        OneEncodingCase{"OddLengthCodePage", kWToX, Bytes("W\351"), Bytes("X\351")}),
    TCaseName());

TEST_F(TextReplacerTest, AFileWithoutRowsIsNotTouched) {
  TFakeHost host(Root, *Replacer, Props({}, {}, kEscapesInMatch));
  EXPECT_EQ(host.Work(Root + "missing.txt"), Root + "missing.txt");
  EXPECT_FALSE(QFile::exists(Root + "missing.txt"));
  EXPECT_TRUE(Errors().isEmpty());
}

// Only regular files below the root are read, and a link is never written through: one that
// appears during the batch (a program run on an earlier combination unpacked it) stays a link to
// a file that stays as it was.
TEST_F(TextReplacerTest, WhatIsNoRegularFileBelowTheRootIsReportedAndLeftAlone) {
  const QString outside = Dir.filePath("outside.txt");
  WriteBytes(outside, "a secret");
  ASSERT_TRUE(QFile::link(outside, Root + "link.txt"));
  ASSERT_TRUE(QDir().mkpath(Dir.filePath("elsewhere")));
  WriteBytes(Dir.filePath("elsewhere/in.txt"), "a secret");
  ASSERT_TRUE(QFile::link(Dir.filePath("elsewhere"), Root + "linked"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(Root + "pipe.txt").constData(), 0600), 0);
  ASSERT_TRUE(QDir().mkpath(Root + "sub"));
  TFakeHost host(Root, *Replacer, Props({{"True", "a", "b"}}, {}));
  const QString link =
      QStringLiteral("it is or passes a symbolic link, which is never followed there");
  const QString notRegular =
      QStringLiteral("it is not a regular file (a folder, named pipe, socket or device)");
  const QList<QPair<QString, QString>> refused = {
      {Root + "link.txt", link},
      {Root + "linked/in.txt", link},
      {Root + "pipe.txt", notRegular},
      {Root + "sub/", notRegular},
      {Root + "missing.txt", "it does not exist"},
      {outside, "it lies outside the folder the batch works in"}};
  QStringList expected;
  for (const auto& [path, reason] : refused) {
    EXPECT_EQ(host.Work(path), path);
    expected << "Cannot open \"" + path + "\": " + reason + ".";
  }
  EXPECT_EQ(Errors(), expected);
  EXPECT_EQ(ReadBytes(outside), "a secret");
  EXPECT_EQ(ReadBytes(Dir.filePath("elsewhere/in.txt")), "a secret");
  EXPECT_TRUE(QFileInfo(Root + "link.txt").isSymLink());
}

TEST_F(TextReplacerTest, AFailedWriteIsReportedAndLeavesTheFileAsItWas) {
  const QByteArray before = QByteArray("abc").repeated(100);
  WriteBytes(File, before);
  {
    TFakeHost host(Root, *Replacer, Props({{"True", "a", "bb"}}, {{"", "(", ""}}));
    const TFileSizeLimit limit(before.size() + 1);
    host.Work(File);
  }
  EXPECT_EQ(ReadBytes(File), before);
  const QStringList errors = Errors();
  ASSERT_EQ(errors.size(), 2);
  EXPECT_EQ(errors[0],
            "The expression \"(\" does not compile: missing closing parenthesis at offset 1.");
  EXPECT_EQ(errors[1], "Cannot write file \"" + File + "\". File too large");
  EXPECT_EQ(Tree(Root), QStringList{"file.txt"}) << "a temporary file was left";
}

TEST_F(TextReplacerTest, TextItsEncodingDidNotHoldIsNotWritten) {
  // A signature, then bytes that are no UTF-8: read in the code page, they would not come back.
  const QByteArray bytes = "\xEF\xBB\xBF\xE9t\xE9 x";
  EXPECT_EQ(Replace({}, {{"", "x", "y"}}, {}, bytes), bytes);
  EXPECT_EQ(Errors(),
            QStringList{"Could not write \"" + File + "\": its encoding was not recognised."});
}

// A Windows-1252 file keeps its encoding only while that loses nothing: no "?" for what it lacks.
TEST_F(TextReplacerTest, NewTextItsEncodingCannotHoldIsNotWritten) {
  const QByteArray bytes = "caf\xE9 ABC";
  EXPECT_EQ(Replace({}, {{"", "ABC", QStringLiteral("Ω中")}}, {}, bytes), bytes);
  EXPECT_EQ(Replace({{"True", "ABC", QStringLiteral("\xE9\x20AC")}}, {}, {}, bytes),
            "caf\xE9 \xE9\x80");
  EXPECT_EQ(Errors(), QStringList{"Could not write \"" + File +
                                  "\": its encoding cannot hold the new text."});
}

// Short and long texts in the code page, UTF-8 and UTF-16 without a signature: each is read in
// its own encoding, so a plain and a regular-expression row change it there and nothing else.
TEST_F(TextReplacerTest, TextsComeBackInTheEncodingTheyWereWrittenIn) {
  const QString texts[] = {
      QStringLiteral("niño"),
      QStringLiteral("España"),
      QStringLiteral("Noël"),
      QStringLiteral("über"),
      QStringLiteral("Señor Noël, über España\r\n"),
      QStringLiteral("El niño de España comió piñata con jalapeños; Noël fährt über Zürich.\r\n"),
  };
  const struct {
    const char* Name;
    std::function<QByteArray(const QString&)> Encode;
  } encodings[] = {
      {"windows-1252", [](const QString& AText) { return AText.toLatin1(); }},
      {"utf-8", [](const QString& AText) { return AText.toUtf8(); }},
      {"utf-16le", [](const QString& AText) { return Utf16(AText); }},
  };
  for (const auto& encoding : encodings) {
    for (const QString& text : texts) {
      SCOPED_TRACE(encoding.Name + (": " + text).toStdString());
      QString expected = u'X' + text;
      expected.replace(u'ñ', u'n');
      EXPECT_EQ(Replace({{"True", "ñ", "n"}}, {{"", "^", "X"}}, {}, encoding.Encode(text)),
                encoding.Encode(expected));
    }
  }
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join('\n').toStdString();
}

TEST_F(TextReplacerTest, AJitStackThatRunsOutFallsBackToTheInterpreter) {
  const QByteArray text = QByteArray("ab").repeated(5000);
  EXPECT_EQ(Replace({}, {{"", "(?:(a)|b)+$", R"(\1)"}}, {}, text), "a");
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join('\n').toStdString();
}

TEST_F(TextReplacerTest, EachRunStartsFromItsOwnSettings) {
  Replace({{"True", "a", "b"}}, {{"", "c", "d"}}, kEscapesInMatch, "ac");
  EXPECT_EQ(Replace({}, {{"", "a", "x"}}, {}, "ac"), "xc");
}

TEST_F(TextReplacerTest, VerificationRefusesAPlainRowThatReplacesATextByItself) {
  EXPECT_EQ(
      VerifyGridRows(*Replacer, "Simple", {{"True", "same", "same"}, {"False", "Same", "same"}}),
      QStringList{"2|Value is wrong.|You can not have same string in both \"Match\" and "
                  "\"Replace\" fields."});
  EXPECT_TRUE(VerifyGridRows(*Replacer, "Regex", {{"", "same", "same"}}).isEmpty());
}

// ---- In a real batch ------------------------------------------------------------------------

TEST_F(TextReplacerTest, ReplacesInEveryFileOfTheBatch) {
  for (int i = 0; i < 8; ++i)
    WriteBytes(Root + QStringLiteral("f%1.txt").arg(i), "colour-\xC3\xA9t\xC3\xA9\n");
  WriteBytes(Root + "other.dat", "colour");
  const QList<QPair<QString, QByteArray>> data = {
      {"Simple", GridPersisted(kSimpleColumns, {{"False", "COLOUR", "c"}})},
      {"Regex", GridPersisted(kRegexColumns, {{"i", "(c)-(ÉTÉ)", R"(\2\t\1)"}})},
      {"General", U8("[EscapeSequenceSupport]\r\nEnableSimpleMatch=0\r\n")}};
  TBatchSettings settings = Settings({}, 4);
  settings.Combinations.append({QStringLiteral("*.txt"), Replacer, data});
  Run(settings);

  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(ReadBytes(Root + QStringLiteral("f%1.txt").arg(i)), "\xC3\xA9t\xC3\xA9\tc\n");
  EXPECT_EQ(ReadBytes(Root + "other.dat"), "colour");
  EXPECT_TRUE(Log().isEmpty()) << Log().join('\n').toStdString();
  EXPECT_TRUE(EngineErrors.isEmpty()) << EngineErrors.join('\n').toStdString();
}

// Files of every encoding in several folders, replaced by one worker and again, from the same
// input, by eight: the same bytes in every file, whichever way each file was taken.
TEST_F(TextReplacerTest, OneWorkerAndEightWriteTheSameFiles) {
  // File i of each kind holds the number i at its end.
  const QList<std::function<QByteArray(const QByteArray&)>> kinds = {
      [](const QByteArray& AI) { return "colour-\xC3\xA9t\xC3\xA9 COLOUR " + AI; },
      [](const QByteArray& AI) {
        return "\xEF\xBB\xBF"
               "colour \xE2\x84\xAA " +
               AI;
      },
      [](const QByteArray& AI) { return "caf\xE9 Colour " + AI; },
      [](const QByteArray& AI) {
        return "\xFF\xFE" + Utf16(QStringLiteral("colour \u4E2D ") + QString::fromLatin1(AI));
      },
      [](const QByteArray& AI) { return "no match here " + AI; }};
  const QList<QPair<QString, QByteArray>> data = {
      {"Simple",
       GridPersisted(kSimpleColumns, {{"False", "COLOUR", "color"}, {"True", "e", "E"}})}};
  const auto replaceTree = [&](int AWorkers) {
    for (int i = 0; i < 120; ++i) {
      const QString path =
          Root + QStringLiteral("d%1/f%2.txt").arg(i / 30).arg(i, 3, 10, QChar(u'0'));
      EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
      WriteBytes(path, kinds[i % kinds.size()](QByteArray::number(i)));
    }
    TBatchSettings settings = Settings({}, AWorkers);
    settings.Combinations.append({QStringLiteral("*.txt"), Replacer, data});
    Run(settings);
    QMap<QString, QByteArray> files;
    for (const QString& path : Tree(Root)) files[path] = ReadBytes(Root + path);
    return files;
  };
  const QMap<QString, QByteArray> one = replaceTree(1);
  EXPECT_EQ(one.value("d0/f000.txt"), "color-\xC3\xA9t\xC3\xA9 color 0");
  EXPECT_EQ(one.value("d0/f001.txt"),
            "\xEF\xBB\xBF"
            "color \xE2\x84\xAA 1");
  EXPECT_EQ(one.value("d0/f002.txt"), "caf\xE9 color 2");
  EXPECT_EQ(one.value("d0/f003.txt"), "\xFF\xFE" + Utf16(QStringLiteral("color \u4E2D 3")));
  EXPECT_EQ(one.value("d0/f004.txt"), "no match hErE 4");
  EXPECT_EQ(replaceTree(8), one);
  EXPECT_TRUE(Log().isEmpty()) << Log().join('\n').toStdString();
  EXPECT_TRUE(EngineErrors.isEmpty()) << EngineErrors.join('\n').toStdString();
}

}  // namespace
