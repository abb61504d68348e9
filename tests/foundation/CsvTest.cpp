// Tests of the CSV helpers: tables to text and back, single lines and tagged extracts.

#include <gtest/gtest.h>

#include "foundation/Csv.h"
#include "foundation/StringHelpers.h"
#include "testutil/QtPrint.h"

using Table = TkqDynTypeStringStringArray;

// A cell is quoted only when it holds the separator in use or a line break; double quotes become
// two apostrophes; a kept line break, lone CR included, is written as CR LF, or becomes two spaces
// when replaced. The first row sets the column count, so surplus cells go and a first row without
// cells gives empty text. With a tab separator the empty cells at either end of a line vanish, as
// in "x" for "", "", "x".
TEST(Csv, TableToCSVStrWritesExactText) {
  struct Case {
    const char* name;
    Table rows;
    QString sep;
    bool replaceLineBreaks;
    QString expected;
  };
  const Case cases[] = {
      {"separator in cell", {{"a,b", "c"}}, ",", false, "\"a,b\",c"},
      {"other separator", {{"a,b", "c"}}, ";", false, "a,b;c"},
      {"double quotes", {{"say \"hi\"", "x"}}, ",", false, "say ''hi'',x"},
      {"cell ending with separator", {{"a,"}}, ",", false, "\"a,\""},
      {"line break replaced", {{"l1\nl2", "x"}}, ",", true, "l1  l2,x"},
      {"line break kept", {{"l1\nl2", "x"}}, ",", false, "\"l1\r\nl2\",x"},
      {"lone CR kept", {{"l1\rl2"}}, ";", false, "\"l1\r\nl2\""},
      {"cells trimmed, surplus dropped", {{" a ", "b"}, {"c", "d", "e"}}, ",", false, "a,b\r\nc,d"},
      {"empty cells",
       {{"", "x", ""}, {"", "", ""}, {"1", "", "2"}},
       ";",
       false,
       ";x;\r\n;;\r\n1;;2"},
      {"tabs trimmed at the ends", {{"", "", "x"}, {"1", "2", ""}}, "\t", false, "x\r\n1\t2"},
      {"no rows", {}, ",", false, ""},
      {"no columns", {{}, {"a"}}, ",", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TableToCSVStr(c.rows, c.sep, c.replaceLineBreaks), c.expected);
  }
}

// A quote opens a field only as its first character: " \"q,r\"" starts with a blank, so it splits
// at the comma. Quotes, blanks and text after a closing quote stay in the field, an unclosed quote
// runs to the end, and a trailing separator adds no empty field.
TEST(Csv, CSVLineToArrKeepsQuotesAndSpaces) {
  struct Case {
    QString line;
    TkqDynStringArray expected;
  };
  const Case cases[] = {
      {",a,,b,", {"", "a", "", "b"}},
      {"a, b ,c", {"a", " b ", "c"}},
      {"\"x,y\",z", {"\"x,y\"", "z"}},
      {"\"x,y\"tail,z", {"\"x,y\"tail", "z"}},
      {"a\"b,c", {"a\"b", "c"}},
      {" \"q,r\"", {" \"q", "r\""}},
      {"\"\",x", {"\"\"", "x"}},
      {"\"open,a,b", {"\"open,a,b"}},  // never closed: runs to the end
      {"x,\"open", {"x", "\"open"}},
      {",", {""}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    EXPECT_EQ(CSVLineToArr(c.line, u',', u'"'), c.expected);
  }
  // Any separator and quote character can be given; here ; and '.
  EXPECT_EQ(CSVLineToArr("'a;b';c", u';', u'\''), TkqDynStringArray({"'a;b'", "c"}));
}

// The separator is ;, else tab, else comma, even when the ; sits inside quotes. Quotes are taken
// off only when every field of the line is enclosed. Rows are cut or padded with "" to the first
// line's width, CR, LF and CR LF all end a line, and an empty line gives a row of empty cells.
TEST(Csv, CSVStrToTable) {
  struct Case {
    const char* name;
    QString text;
    Table expected;
  };
  const Case cases[] = {
      {"semicolon comes first", "x;y,z", {{"x", "y,z"}}},
      {"recognition ignores quotes", "\"a;b\",x", {{"\"a;b\",x"}}},
      {"tab", "a\tb\r\nc\td", {{"a", "b"}, {"c", "d"}}},
      {"comma when none", "abc\r\ndef", {{"abc"}, {"def"}}},
      {"not every field enclosed", "1,\"abc\",2", {{"1", "\"abc\"", "2"}}},
      {"every field enclosed", "\"a\",\"b\"", {{"a", "b"}}},
      {"enclosed field with separator", "\"a,b\",c\r\n\"x\",\"y,z\"", {{"a,b", "c"}, {"x", "y,z"}}},
      {"rows fitted to the first line", "a,b\r\nc,d,e\nf", {{"a", "b"}, {"c", "d"}, {"f", ""}}},
      {"any line break", "a,b\rc,d\n\ne,f", {{"a", "b"}, {"c", "d"}, {"", ""}, {"e", "f"}}},
      {"fields trimmed", "  a , b \r\n c ,\"d\" ", {{"a", "b"}, {"c", "\"d\""}}},
      {"empty fields", ",a,,b,", {{"", "a", "", "b"}}},
      {"white space only", " \r\n\t ", {}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CSVStrToTable(c.text), c.expected);
  }
}

// A kept line break is written as "\"l1\r\nl2\",x", which the reader splits into the lines "\"l1"
// and "l2\",x"; the second is cut to one column, "l2\"". In the tab case the first line "x" holds
// no tab, so the tab is not used as separator and "1\t2" stays one cell.
TEST(Csv, RoundTrips) {
  struct Case {
    const char* name;
    Table written;
    QString sep;
    bool replaceLineBreaks;
    Table read;
  };
  const Case cases[] = {
      {"separator in cell", {{"a,b", "c"}, {"d", "e"}}, ",", false, {{"a,b", "c"}, {"d", "e"}}},
      {"cell ending with separator", {{"a,", "x"}}, ",", false, {{"a,", "x"}}},
      {"quotes become apostrophes", {{"say \"hi\"", "x"}}, ";", false, {{"say ''hi''", "x"}}},
      {"semicolon", {{"1", "2;3"}, {"", "4"}}, ";", false, {{"1", "2;3"}, {"", "4"}}},
      {"line break replaced", {{"l1\r\nl2", "x"}}, ",", true, {{"l1  l2", "x"}}},
      {"line break splits the record", {{"l1\nl2", "x"}}, ",", false, {{"\"l1"}, {"l2\""}}},
      {"tab loses leading empty cells", {{"", "x"}, {"1", "2"}}, "\t", false, {{"x"}, {"1\t2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CSVStrToTable(TableToCSVStr(c.written, c.sep, c.replaceLineBreaks)), c.read);
  }
}

// On success inner lies between the tags and after follows the end; foundStart and foundEnd hold
// the matched text, in the source's own case. On failure inner is empty, after is the whole
// source, and foundStart keeps a start tag that was found. A second tag part is sought after the
// first, so "<col" and ">" match "<col w=2>". An empty start1 starts at the beginning and ignores
// start2; an empty end1 leaves inner empty.
TEST(Csv, ExtractTaggedEx) {
  struct Case {
    const char* name;
    QString start1, start2, end1, end2, source;
    bool ignoreCase, lastEnd, result;
    QString inner, after, foundStart, foundEnd;
  };
  const Case cases[] = {
      {"first end", "{", "", "}", "", "a {x} b {y}", false, false, true, "x", " b {y}", "{", "}"},
      {"missing end", "{", "", ")", "", "a {x} b", false, false, false, "", "a {x} b", "{", ""},
      {"missing start", "[", "", "]", "", "a {x}", false, false, false, "", "a {x}", "", ""},
      {"end only before start", "{", "", "}", "", "} {a", false, false, false, "", "} {a", "{", ""},
      {"last end", "<g>", "", "</g>", "", "<g>1</g>2</g>", false, true, true, "1</g>2", "", "<g>",
       "</g>"},
      {"last end only before start", "{", "", "}", "", "a}{b", false, true, false, "", "a}{b", "{",
       ""},
      {"tags touch", "{", "", "}", "", "{}x", false, false, true, "", "x", "{", "}"},
      {"ignore case", "<ROW>", "", "</ROW>", "", "a<row>x</Row>b", true, false, true, "x", "b",
       "<row>", "</Row>"},
      {"case matters", "<ROW>", "", "</ROW>", "", "a<row>x</Row>b", false, false, false, "",
       "a<row>x</Row>b", "", ""},
      {"ignore case beyond ASCII", "<Ä>", "", "</Ä>", "", "<ä>ü</ä>", true, false, true, "ü", "",
       "<ä>", "</ä>"},
      {"two-part tags", "<col", ">", "</col", ">", "<col w=2>v</col >t", false, false, true, "v",
       "t", "<col w=2>", "</col >"},
      {"second start part missing", "<col", ">", "</col", ">", "<col w", false, false, false, "",
       "<col w", "", ""},
      {"second end part missing", "<c", ">", "</c", ">", "<c>v</c", false, false, false, "",
       "<c>v</c", "<c>", ""},
      {"last two-part end", "<a>", "", "</", "a>", "<a>1</a>2</a>", false, true, true, "1</a>2", "",
       "<a>", "</a>"},
      {"no start tag", "", "", ";", "", "ab;cd", false, false, true, "ab", "cd", "", ";"},
      {"no end tag", "[", "", "", "", "x[yz", false, false, true, "", "yz", "[", ""},
      {"start2 ignored without start1", "", ">", ";", "", "a>b;c", false, false, true, "a>b", "c",
       "", ";"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stale values show that every output is written, on failure too.
    QString inner = "stale", after = "stale", foundStart = "stale", foundEnd = "stale";
    EXPECT_EQ(StrExtractTaggedEx(c.start1, c.start2, c.end1, c.end2, c.source, c.ignoreCase,
                                 c.lastEnd, inner, after, foundStart, foundEnd),
              c.result);
    EXPECT_EQ(inner, c.inner);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(foundStart, c.foundStart);
    EXPECT_EQ(foundEnd, c.foundEnd);
  }
}

// With the same tag at both ends the first % after the start closes it, so inner is "x".
TEST(Csv, ExtractTaggedTakesTheFirstEnd) {
  QString inner, after;
  EXPECT_TRUE(StrExtractTagged("%", "", "%", "", "a %x% b %y%", false, inner, after));
  EXPECT_EQ(inner, "x");
  EXPECT_EQ(after, " b %y%");
  EXPECT_FALSE(StrExtractTagged("{", "", ")", "", "a {x} b", false, inner, after));
  EXPECT_EQ(inner, "");
  EXPECT_EQ(after, "a {x} b");
}

// In a debug build the assertion kills the child process EXPECT_DEBUG_DEATH runs, so text here
// stays "unset"; otherwise the call returns and the missing cell is written empty, giving "c,".
TEST(Csv, ShortRowIsAnAssertionNeverAnOverread) {
  QString text = "unset";
  EXPECT_DEBUG_DEATH(text = TableToCSVStr({{"a", "b"}, {"c"}}, ",", false), "shorter");
  if (text == "unset") GTEST_SKIP() << "debug build: the assertion fired";
  EXPECT_EQ(text, "a,b\r\nc,");
}
