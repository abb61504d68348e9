// Tests of the TextReplacer built-in: its rows, escapes, regular expressions and encodings on a
// fake host, its verification, its failures, and a real batch. Fixtures: FakeHostTest and
// BuiltinTest.

#include <QtEndian>

#include "FakeHost.h"
#include "PluginTestSupport.h"

namespace {

// Builds UTF-16 bytes with no signature, two bytes per UTF-16 unit in the chosen order, little
// endian by default. For example, "W" gives 57 00, or 00 57 when big endian. A character beyond
// the basic plane counts as two units, so it takes four bytes. Every byte of the uninitialized
// buffer is overwritten by the conversion.
QByteArray Utf16(const QString& AText, bool ABigEndian = false) {
  QByteArray bytes(AText.size() * 2, Qt::Uninitialized);
  if (ABigEndian)
    qToBigEndian<char16_t>(AText.utf16(), AText.size(), bytes.data());
  else
    qToLittleEndian<char16_t>(AText.utf16(), AText.size(), bytes.data());
  return bytes;
}

// Copies the literal's bytes up to its first NUL, so a case that needs a NUL appends it after the
// call.
QByteArray Utf8(const char* AText) {
  return QByteArray(AText);
}

using TRows = QList<QStringList>;

// Contents for the "General" file. The first turns on escape sequences in the Match text of plain
// rows. The second turns them on in the Replace text, and "yes" is read as on just as "1" is.
const QByteArray kEscapesInMatch = "[EscapeSequenceSupport]\r\nEnableSimpleMatch=1\r\n";
const QByteArray kEscapesInReplace = "[EscapeSequenceSupport]\r\nEnableSimpleReplace=yes\r\n";

// Each test gets a fresh plugin from Create. A run must call Push, then Work, then
// PluginSetupWorkEnd, in that order.
class TextReplacerTest : public FakeHostTest {
 protected:
  void SetUp() override {
    FakeHostTest::SetUp();
    Plugin = Create("TextReplacer");
    // A fatal failure in SetUp stops the test body, so no test goes on with a null Plugin.
    ASSERT_NE(Plugin, nullptr);
    File = Dir.filePath("file.txt");
  }

  // The host's settings push of a run: the grids cell by cell, row by row, then the "General"
  // file when AGeneral is not null.
  void Push(const TRows& ASimple, const TRows& ARegex, const QByteArray& AGeneral = {}) {
    // The grid and file values are only set between PluginSetupWorkStart and
    // PluginSetupWorkStartDone.
    Plugin->PluginSetupWorkStart();
    PushGrid("Simple", {"CASE_SENSITIVE", "MATCH", "REPLACE"}, ASimple);
    PushGrid("Regex", {"MODIFIERS", "MATCH", "REPLACE"}, ARegex);
    // A default-constructed QByteArray is null, so cases that leave General as {} push no file,
    // while an empty but non-null array would still write one.
    if (!AGeneral.isNull()) {
      // The plugin is handed a path, not the text, so the settings are written to a file in the
      // test folder first.
      const QString general = Dir.filePath("prop1.val");
      WriteBytes(general, AGeneral);
      Plugin->PluginSetPropFileValue("General", general);
    }
    Plugin->PluginSetupWorkStartDone();
  }

  // A run over File holding ABefore; File's bytes afterwards.
  QByteArray Run(const TRows& ASimple, const TRows& ARegex, const QByteArray& AGeneral,
                 const QByteArray& ABefore) {
    WriteBytes(File, ABefore);
    Push(ASimple, ARegex, AGeneral);
    // Work returns the path the file goes on under, which must be File itself.
    EXPECT_EQ(Work(*Plugin, File), File);  // the path goes on under its name
    // Ends the run so the next Push starts from nothing, which EachRunStartsFromItsOwnSettings
    // depends on.
    Plugin->PluginSetupWorkEnd();
    return ReadBytes(File);
  }

  std::unique_ptr<TPluginInternal> Plugin;
  QString File;

 private:
  void PushGrid(const QString& AName, const QStringList& AColumns, const TRows& ARows) {
    // The count is of cells, not rows: two rows of three columns announce 6. Every row must hold
    // one value per column, or the indexing below runs past its end.
    Plugin->PluginSetPropGridValueCount(AName, int(ARows.size() * AColumns.size()));
    for (int row = 0; row < ARows.size(); ++row)
      for (int column = 0; column < AColumns.size(); ++column)
        Plugin->PluginSetPropGridValue(AName, AColumns[column], row, ARows[row][column]);
  }
};

struct ReplaceCase {
  const char* Name;
  TRows Simple;  // Case Sensitive, Match, Replace
  TRows Regex;   // Modifiers, Match, Replace
  QByteArray General;
  QByteArray Before;
  QByteArray After;
  // Defaults to empty, so a case that names no errors expects none to be logged.
  QStringList Errors = {};
};

class TextReplacerCaseTest : public TextReplacerTest,
                             public testing::WithParamInterface<ReplaceCase> {};

TEST_P(TextReplacerCaseTest, ReplacesAsItsRowsSay) {
  const ReplaceCase& c = GetParam();
  EXPECT_EQ(Run(c.Simple, c.Regex, c.General, c.Before), c.After);
  EXPECT_EQ(Errors(), c.Errors);
}

// Used by LongestDigitRunNamingAGroup. On "abcdefghijkl", "\12" names group 12 ("l"), but there is
// no group 13, so "\13" reads as \1 followed by "3", giving "la3". The second row has one group,
// so "\10" is \1 then "0", turning "l" into "l0", and the result is "l0a3".
const QString kTwelveGroups = QStringLiteral("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)");

// The test names come from each case's Name field. In GroupAboveTheMatchStaysUnsetGroupIsEmpty,
// the match "a" has set only group 1, so "\2" stays as text. The match "b" leaves group 1 unset
// below group 2, so it becomes empty. "\0" stays as text both times.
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
    [](const testing::TestParamInfo<ReplaceCase>& AInfo) { return AInfo.param.Name; });

// With no rows, the path only passes through: the missing file is neither read, reported nor
// created.
TEST_F(TextReplacerTest, AFileWithoutRowsIsNotTouched) {
  Push({}, {}, kEscapesInMatch);
  EXPECT_EQ(Work(*Plugin, Dir.filePath("missing.txt")), Dir.filePath("missing.txt"));
  EXPECT_FALSE(QFile::exists(Dir.filePath("missing.txt")));
  EXPECT_TRUE(Errors().isEmpty());
}

// With a row to apply, the plugin does try to read the file, so a missing file is reported as an
// error.
TEST_F(TextReplacerTest, AFileThatCannotBeReadIsReported) {
  Push({{"True", "a", "b"}}, {});
  Work(*Plugin, Dir.filePath("missing.txt"));
  EXPECT_FALSE(QFile::exists(Dir.filePath("missing.txt")));
  EXPECT_EQ(Errors(), QStringList{"Could not read \"" + Dir.filePath("missing.txt") + "\"."});
}

// The replacing save puts its temporary file beside the file, under a longer name than a
// folder entry may have, so the write fails even for root.
TEST_F(TextReplacerTest, AFailedWriteIsReportedAndLeavesTheFileAsItWas) {
  // 250 letters plus ".txt" make 254 characters, so the file itself can still be created.
  const QString file = Dir.filePath(QString(250, u'n') + ".txt");
  WriteBytes(file, "abc");
  // The bad expression is reported first, but the plain row has still changed the text, so a write
  // is attempted and its failure comes second.
  Push({{"True", "a", "b"}}, {{"", "(", ""}});
  Work(*Plugin, file);
  EXPECT_EQ(ReadBytes(file), "abc");
  EXPECT_EQ(Errors(),
            (QStringList{"The expression \"(\" does not compile: missing closing parenthesis at "
                         "offset 1.",
                         "Could not write \"" + file + "\"."}));
  // The folder must hold only the original file afterwards.
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 1) << "a temporary file was left";
}

TEST_F(TextReplacerTest, TextItsEncodingDidNotHoldIsNotWritten) {
  // A signature, then bytes that are no UTF-8: read in the code page, they would not come back.
  const QByteArray bytes = "\xEF\xBB\xBF\xE9t\xE9 x";
  // The bytes stay exactly as they were, although the row matched "x".
  EXPECT_EQ(Run({}, {{"", "x", "y"}}, {}, bytes), bytes);
  EXPECT_EQ(Errors(),
            QStringList{"Could not write \"" + File + "\": its encoding was not recognised."});
}

TEST_F(TextReplacerTest, AJitStackThatRunsOutFallsBackToTheInterpreter) {
  const QByteArray text = QByteArray("ab").repeated(5000);
  // The pattern runs over 10000 characters. The whole text is matched, and group 1 keeps the "a"
  // from the last iteration that set it, so the result is "a".
  EXPECT_EQ(Run({}, {{"", "(?:(a)|b)+$", R"(\1)"}}, {}, text), "a");
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join('\n').toStdString();
}

TEST_F(TextReplacerTest, EachRunStartsFromItsOwnSettings) {
  Run({{"True", "a", "b"}}, {{"", "c", "d"}}, kEscapesInMatch, "ac");
  // If any setting of the first run had survived, the plain row would have turned "ac" into "bc"
  // before the new row could match.
  EXPECT_EQ(Run({}, {{"", "a", "x"}}, {}, "ac"), "xc");
}

// Lives at namespace scope because the verify callback is a plain function pointer and cannot
// capture. The test clears it before use.
QStringList VerifyErrors;

// Records each report as "column|error|advice", with the column number exactly as the plugin
// passes it.
void KeepVerifyError(int32_t AColumn, const char16_t* AErrorMsg, const char16_t* AAdviceMsg) {
  VerifyErrors << QStringLiteral("%1|%2|%3")
                      .arg(AColumn)
                      .arg(QString::fromUtf16(AErrorMsg), QString::fromUtf16(AAdviceMsg));
}

TEST_F(TextReplacerTest, VerificationRefusesAPlainRowThatReplacesATextByItself) {
  VerifyErrors.clear();
  const auto verify = [&](const QString& AGrid, const QStringList& ARow) {
    // Each row is verified as Prepare, then one Add per value in column order, then End with the
    // callback that collects the reports.
    Plugin->PluginPrepareVerifyGridRow(AGrid);
    for (const QString& value : ARow) Plugin->PluginAddVerifyPropGridValue(AGrid, value);
    Plugin->PluginEndVerifyGridRow(AGrid, KeepVerifyError);
  };
  verify("Simple", {"True", "same", "same"});
  verify("Simple", {"False", "Same", "same"});
  // A Regex row with equal Match and Replace is not refused, so of the three rows exactly one
  // report is expected, and it comes from the plain rows.
  verify("Regex", {"", "same", "same"});
  EXPECT_EQ(VerifyErrors, QStringList{"2|Value is wrong.|You can not have same string in both "
                                      "\"Match\" and \"Replace\" fields."});
}

// ---- In a real batch ------------------------------------------------------------------------

using TextReplacerBatchTest = BuiltinTest;

// Runs the built-in through a full batch rather than the fake host.
TEST_F(TextReplacerBatchTest, ReplacesInEveryFileOfTheBatch) {
  TPluginStoredLibInfo* replacer = Builtin("TextReplacer");
  for (int i = 0; i < 8; ++i)
    WriteBytes(Root + QStringLiteral("f%1.txt").arg(i), "colour-\xC3\xA9t\xC3\xA9\n");
  // The "*.txt" mask of the combination does not take this file, so it must keep its bytes.
  WriteBytes(Root + "other.dat", "colour");
  // For "colour-été\n", the plain row, ignoring case, makes "c-été\n". The regular expression then
  // matches "c-été" with either case of É, and "\2\t\1" yields "été", a tab and "c". This gives
  // the expected "été\tc\n" in every .txt file.
  const QList<QPair<QString, QByteArray>> data = {
      {"Simple", GridData({"CASE_SENSITIVE", "MATCH", "REPLACE"}, {{"False", "COLOUR", "c"}})},
      {"Regex", GridData({"MODIFIERS", "MATCH", "REPLACE"}, {{"i", "(c)-(ÉTÉ)", R"(\2\t\1)"}})},
      {"General", U8("[EscapeSequenceSupport]\r\nEnableSimpleMatch=0\r\n")}};
  TBatchSettings settings = Settings({}, 4);
  settings.Combinations.append({QStringLiteral("*.txt"), replacer, data});
  Run(settings);

  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(ReadBytes(Root + QStringLiteral("f%1.txt").arg(i)), "\xC3\xA9t\xC3\xA9\tc\n");
  EXPECT_EQ(ReadBytes(Root + "other.dat"), "colour");
  // Both the replacer's log and the engine's errors must stay empty for a batch where every file
  // succeeds.
  EXPECT_TRUE(Log().isEmpty()) << Log().join('\n').toStdString();
  EXPECT_TRUE(EngineErrors.isEmpty()) << EngineErrors.join('\n').toStdString();
}

}  // namespace
