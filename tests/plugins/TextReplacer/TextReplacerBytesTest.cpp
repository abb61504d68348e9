// Tests of TTextReplacerBytes: on every file it takes, the plain rows give the bytes that the text
// path (decoding, StrReplaceAll, encoding) gives; the files it cannot take go to the text path.

#include <gtest/gtest.h>

#include "foundation/Files.h"
#include "foundation/StringHelpers.h"
#include "plugins/TextReplacer/TextReplacerBytes.h"

namespace {

// CaseSensitive false means the case is ignored: ByText passes !CaseSensitive to StrReplaceAll.
struct Row {
  bool CaseSensitive;
  const char* Match;
  const char* Replace;
};

// TakesBytes tells whether Apply should answer anything other than NotUtf8.
struct BytesCase {
  const char* Name;
  std::vector<Row> Rows;
  QByteArray File;
  bool TakesBytes;
};

// Builds three parallel lists, one entry per row, and passes the row count with them.
TTextReplacerBytes BytesOf(const std::vector<Row>& ARows) {
  QList<bool> cases;
  QStringList match, replace;
  for (const Row& row : ARows) {
    cases << row.CaseSensitive;
    match << QString::fromUtf8(row.Match);
    replace << QString::fromUtf8(row.Replace);
  }
  return TTextReplacerBytes(cases, match, replace, qsizetype(ARows.size()));
}

// What the text path writes for AFile; its bytes when the text does not change.
QByteArray ByText(const std::vector<Row>& ARows, const QByteArray& AFile) {
  TkqTextEncoding encoding = teUtf8;
  const QString before = TextFromBytes(AFile, encoding);
  QString text = before;
  // Each row works on the output of the one before. For "aaaab xx aaab", aa→a gives "aab xx aab",
  // ab→ba gives "aba xx aba", and x→"" gives "aba  aba".
  for (const Row& row : ARows)
    text = StrReplaceAll(text, QString::fromUtf8(row.Match), QString::fromUtf8(row.Replace),
                         !row.CaseSensitive);
  // An unchanged text yields the file's own bytes, so a decode and encode round trip is never
  // counted as a change.
  return text == before ? AFile : TextInEncoding(text, encoding);
}

class TextReplacerBytesTest : public testing::TestWithParam<BytesCase> {};

// Three checks: NotUtf8 comes back exactly when TakesBytes is false, Changed exactly when the text
// path alters the bytes, and Out is compared only when Changed.
TEST_P(TextReplacerBytesTest, GivesTheBytesOfTheTextPathOrLeavesTheFileToIt) {
  const BytesCase& c = GetParam();
  const TTextReplacerBytes rows = BytesOf(c.Rows);
  ASSERT_TRUE(rows.Usable());
  TTextReplacerBuffers buffers;
  buffers.File = c.File;
  const TTextReplacerBytes::TResult result = rows.Apply(buffers);
  // When Apply answers NotUtf8 the case stops here, because those files are left to the text path.
  ASSERT_EQ(result != TTextReplacerBytes::NotUtf8, c.TakesBytes);
  if (!c.TakesBytes) return;
  const QByteArray expected = ByText(c.Rows, c.File);
  EXPECT_EQ(result == TTextReplacerBytes::Changed, expected != c.File);
  EXPECT_EQ(result == TTextReplacerBytes::Changed ? buffers.Out : c.File, expected);
}

// Each case's Name becomes the test's name. The last group of cases holds case folds that reach
// beyond ASCII, NUL bytes of UTF-16, invalid UTF-8 and a UTF-16 mark, and each of these must come
// back as NotUtf8.
INSTANTIATE_TEST_SUITE_P(
    Files, TextReplacerBytesTest,
    testing::Values(
        BytesCase{"Ascii", {{true, "Datei", "file"}}, "Datei, Datei; datei", true},
        BytesCase{"BeyondAscii",
                  {{true, "Datei", "file"}},
                  "Gr\xC3\xBC\xC3\x9F"
                  "e Datei \xE4\xB8\xAD\xE6\x96\x87 Datei",
                  true},
        BytesCase{"Signature",
                  {{true, "a", "b"}},
                  "\xEF\xBB\xBF"
                  "a\xC3\xA9"
                  "a",
                  true},
        BytesCase{"SignatureTwice",
                  {{true, "a", "b"}},
                  "\xEF\xBB\xBF\xEF\xBB\xBF"
                  "a",
                  true},
        BytesCase{"RowsInOrderNonOverlapping",
                  {{true, "aa", "a"}, {true, "ab", "ba"}, {true, "x", ""}},
                  "aaaab xx aaab",
                  true},
        // A stray NUL leaves 8-bit text to the bytes.
        BytesCase{"StrayNul", {{true, "a", "bb"}}, QByteArray("xya\0bc", 6), true},
        BytesCase{"StrayNulBeyondAscii",
                  {{true, "alice", "carol"}},
                  QByteArray("Gr\xC3\xBC\xC3\x9F"
                             "e alice\0",
                             14),
                  true},
        BytesCase{"SignatureThenNul", {{true, "N", "M"}}, QByteArray("\xEF\xBB\xBFN\n\0", 6), true},
        BytesCase{"ReplacedByItself", {{true, "a", "a"}}, "banana", true},
        BytesCase{"EmptyMatchReplacesNothing", {{true, "", "x"}}, "abc", true},
        BytesCase{"NothingMatches", {{false, "zz", "y"}}, "abc", true},
        BytesCase{"CaseIgnored",
                  {{false, "DATEI", "file"}},
                  "datei DaTeI \xC3\x89t\xC3\xA9 \xC3\xA9T\xC3\x89",
                  true},
        BytesCase{"CaseIgnoredBesideLettersThatFoldAlone",
                  {{false, "e", "E"}},
                  "\xC3\x89\xC3\xA9 e \xC5\xBF",  // É é e ſ
                  true},
        // The text path decides these.
        BytesCase{"KelvinSignIgnoringCase", {{false, "k", "x"}}, "k \xE2\x84\xAA", false},
        BytesCase{"DottedCapitalIIgnoringCase", {{false, "i", "x"}}, "i \xC4\xB0", false},
        BytesCase{"NulBytesOfUtf16", {{true, "a", "xy"}}, QByteArray("a\0b\0", 4), false},
        BytesCase{"NotUtf8", {{true, "a", "b"}}, "caf\xE9 a", false},
        BytesCase{"SignatureThenNotUtf8", {{true, "a", "b"}}, "\xEF\xBB\xBF\xE9 a", false},
        BytesCase{"Utf16",
                  {{true, "a", "b"}},
                  QByteArray("\xFF\xFE"
                             "a\0",
                             4),
                  false}),
    [](const testing::TestParamInfo<BytesCase>& AInfo) { return AInfo.param.Name; });

// A single non-ASCII match or replacement makes the rows unusable. The parameterised test asserts
// Usable, so the rows of every case above are ASCII.
TEST(TextReplacerBytesRowsTest, AreUsableOnlyWhenEveryTextIsAscii) {
  EXPECT_TRUE(BytesOf({{true, "a", "b"}, {false, "c", ""}}).Usable());
  EXPECT_FALSE(BytesOf({{true, "a", "b"}, {true, "\xC3\xA9", "e"}}).Usable());
  EXPECT_FALSE(BytesOf({{true, "e", "\xC3\xA9"}}).Usable());
}

}  // namespace
