// Tests of the string helpers: splitting, joining, searching, escapes, line breaks, tokens,
// fields, array helpers, padding, characters, hashes and replacing.
// Plain literals are UTF-8; "😀" is one character of two code units.

#include <gtest/gtest.h>

#include "foundation/Errors.h"
#include "foundation/StringHelpers.h"
#include "rtl/StringList.h"
#include "testutil/QtPrint.h"

// Each case splits at a separator that may span several code units, scanning left to right without
// overlap: "a:::b" at "::" gives "a" and ":b", and "aaa" at "aa" gives "" and "a". An empty
// separator returns the whole text as one item, and an empty text yields no items even when
// keepLastEmpty is set. A trailing empty piece is kept only when keepLastEmpty is true, while
// empty pieces elsewhere always stay.
TEST(StringHelpers, SplitToArr) {
  struct Case {
    QString text, sep;
    bool keepLastEmpty;
    TkqDynStringArray expected;
  };
  const Case cases[] = {
      {"", ",", false, {}},
      {"", ",", true, {}},
      {"a", "", false, {"a"}},
      {"abc", ",", false, {"abc"}},
      {",a,,b,", ",", false, {"", "a", "", "b"}},
      {",a,,b,", ",", true, {"", "a", "", "b", ""}},
      {"a::b", "::", false, {"a", "b"}},
      {"a:::b", "::", false, {"a", ":b"}},
      {"aaa", "aa", true, {"", "a"}},
      {"x😀y😀", "😀", false, {"x", "y"}},
  };
  for (const Case& c : cases) {
    // The trace names the failing case, since every case runs through one EXPECT_EQ.
    SCOPED_TRACE(c.text.toStdString() + " at " + c.sep.toStdString());
    EXPECT_EQ(StrSplitToArr(c.text, c.sep, c.keepLastEmpty), c.expected);
  }
}

// The separator belongs to the item before it, and an empty item is dropped together with its own
// separator when keepEmpty is false. So {"", "a", "", "b"} becomes "a;b", but {"a", "b", ""} keeps
// the ";" after "b" and gives "a;b;".
TEST(StringHelpers, ArrJoinSkipsEmptyItemsWithTheirOwnSeparator) {
  struct Case {
    TkqDynStringArray items;
    bool keepEmpty;
    QString expected;
  };
  const Case cases[] = {
      {{"", "a", "", "b"}, false, "a;b"},
      {{"", "a", "", "b"}, true, ";a;;b"},
      {{"a", "", "b"}, false, "a;b"},
      {{"a", "b", ""}, false, "a;b;"},
      {{"", ""}, false, ""},
      {{"", ""}, true, ";"},
      {{}, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items.join('|').toStdString());
    EXPECT_EQ(StrArrJoin(c.items, ";", c.keepEmpty), c.expected);
  }
}

// Positions are 1-based. FoundAfterPos is -1 when the match reaches the end of the source: "b" in
// "ab" ends at 2, and 3 is past the end. ExtractedSubPart is the text from start up to the match.
// With step 2 only needles 0 and 2 ("k1" and ",") are tried, so "v1" at position 1 is skipped and
// "," at 3 wins with index 2. With ignoreCase, ExtraResultStr reports the needle in lower case
// ("aB" comes back as "ab").
TEST(StringHelpers, SearchFirstOf) {
  struct Case {
    QString source;
    int start;
    TkqDynStringArray needles;
    int step;
    bool ignoreCase;
    int foundStart, foundAfter, index;
    QString extracted, needle;
  };
  const Case cases[] = {
      {"x;y,z", 1, {",", ";"}, 1, false, 2, 3, 1, "x", ";"},
      {"ab", 1, {"b"}, 1, false, 2, -1, 0, "a", "b"},
      {"a,b,c", 3, {","}, 1, false, 4, 5, 0, "a,b", ","},
      {"xab", 1, {"ab", "a"}, 1, false, 2, -1, 0, "x", "ab"},  // tie: lower index
      {"ab", 1, {"", "b"}, 1, false, 2, -1, 1, "a", "b"},      // empty never matches
      {"v1,k1", 1, {"k1", "v1", ",", "v2"}, 2, false, 3, 4, 2, "v1", ","},
      {"xAB", 1, {"aB"}, 1, true, 2, -1, 0, "x", "ab"},
      {"İAB!", 1, {"ab"}, 1, true, 2, 4, 0, "İ", "ab"},  // lower case keeps the length
      {"ÄBC", 1, {"äb"}, 1, true, 1, 3, 0, "", "äb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source.toStdString());
    const TkqSearchResEx r =
        StrSearchFirstOfArr(c.source, c.start, c.needles, c.step, c.ignoreCase);
    EXPECT_TRUE(r.WasSuccess);
    EXPECT_EQ(r.FoundStartPos, c.foundStart);
    // On success, CurrentPos and SuccessValue both repeat the match start.
    EXPECT_EQ(r.CurrentPos, c.foundStart);
    EXPECT_EQ(r.SuccessValue, c.foundStart);
    EXPECT_EQ(r.FoundAfterPos, c.foundAfter);
    EXPECT_EQ(r.ExtraResult, c.index);
    EXPECT_EQ(r.ExtractedSubPart, c.extracted);
    EXPECT_EQ(r.ExtraResultStr, c.needle);
  }
}

// "AB" does not match case-sensitively in "cab" and the empty needle never matches. A failed
// search leaves CurrentPos at the start position, sets both positions and ExtraResult to -1, and
// leaves SuccessValue at 0.
TEST(StringHelpers, SearchFirstOfWithoutMatch) {
  const TkqSearchResEx r = StrSearchFirstOf("abcab", 3, {"x", "AB", ""}, 1, false);
  EXPECT_FALSE(r.WasSuccess);
  EXPECT_EQ(r.CurrentPos, 3);
  EXPECT_EQ(r.FoundStartPos, -1);
  EXPECT_EQ(r.FoundAfterPos, -1);
  EXPECT_EQ(r.SuccessValue, 0);
  EXPECT_EQ(r.ExtraResult, -1);
  EXPECT_TRUE(r.ExtractedSubPart.isEmpty());
  EXPECT_TRUE(r.ExtraResultStr.isEmpty());

  // Ignoring case, "AB" matches the "ab" at position 4.
  EXPECT_EQ(StrSearchFirstOf("abcab", 3, {"x", "AB", ""}, 1, true).FoundStartPos, 4);
  EXPECT_FALSE(StrSearchFirstOf("", 1, {"a"}, 1, false).WasSuccess);
  // A start beyond the source length fails instead of clamping.
  EXPECT_FALSE(StrSearchFirstOf("ab", 9, {"a"}, 1, false).WasSuccess);
}

// Init takes the needle, the text and a 1-based start. FindNext stops on a match without moving
// past it, so a second call reports position 2 again. The caller must set CurCharPos beyond the
// match before the next search. A failed search in either direction leaves CurCharPos unchanged.
TEST(StringHelpers, StrSearchCursorLeavesMovingPastToTheCaller) {
  TkqStrSearch search;
  search.Init("bc", "abcabc", 1);
  ASSERT_TRUE(search.FindNext());
  EXPECT_EQ(search.CurCharPos, 2);
  EXPECT_TRUE(search.FindNext());
  EXPECT_EQ(search.CurCharPos, 2);
  search.CurCharPos = 3;
  EXPECT_TRUE(search.FindNext());
  EXPECT_EQ(search.CurCharPos, 5);
  search.CurCharPos = 6;
  EXPECT_FALSE(search.FindNext());
  EXPECT_EQ(search.CurCharPos, 6);

  // FindPrev takes the last match ending at or before CurCharPos: "bc" at 5 ends at 6.
  ASSERT_TRUE(search.FindPrev());  // must end by position 6
  EXPECT_EQ(search.CurCharPos, 5);
  search.CurCharPos = 4;
  // From 4, "bc" at 5 ends at 6, which is too late, so the match at 2 (ending at 3) is found.
  ASSERT_TRUE(search.FindPrev());
  EXPECT_EQ(search.CurCharPos, 2);
  EXPECT_FALSE(search.FindPrev());  // "bc" at 2 does not end by position 2
  EXPECT_EQ(search.CurCharPos, 2);
}

// Counting resumes after each match, so "aaaa" holds two "aa" and "aaa" holds one. An empty needle
// counts 0.
TEST(StringHelpers, CountOccurrencesNeverOverlaps) {
  EXPECT_EQ(StrCountOccurrences("aaaa", "aa"), 2);
  EXPECT_EQ(StrCountOccurrences("aaa", "aa"), 1);
  EXPECT_EQ(StrCountOccurrences("abab", "ab"), 2);
  EXPECT_EQ(StrCountOccurrences("abc", ""), 0);
  EXPECT_EQ(StrCountOccurrences("", "a"), 0);
}

// In these cases, an odd run of escape characters before the escaped text is replaced together
// with that text. An even run is left as it is, and text with nothing before it is not touched.
// The escaped text may be several units long, as "tab" shows.
TEST(StringHelpers, ReplaceEscaped) {
  struct Case {
    QString text, replacement, escaped, expected;
  };
  const Case cases[] = {
      {"a\\nb", "\n", "n", "a\nb"},
      {"a\\\\nb", "\n", "n", "a\\\\nb"},  // even run
      {"nab", "\n", "n", "nab"},          // nothing before the first character
      {"\\\\\\n", "\n", "n", "\n"},       // the whole odd run goes
      {"a\\nb\\nc\\n", "\n", "n", "a\nb\nc\n"},
      {"\\\\\\\\", "\\", "\\", "\\"},  // four backslashes become one
      {"x\\\\\\", "\\", "\\", "x\\\\"},
      {"\\tab", "\t", "tab", "\t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(StrReplaceEscaped(c.text, c.replacement, c.escaped, u'\\'), c.expected);
  }
}

// The result is the position just before an odd run of escapes ending at pos, or 0 when the run
// starts the text. For example, in "a\n" with pos 3, one backslash precedes "n", so 1 comes back.
// An even run ("abab" before "y"), nothing before pos, or a pos past the end gives -1. Empty
// escape entries are ignored, so a list holding only "" never matches.
TEST(StringHelpers, PosBeforeOddEscapes) {
  struct Case {
    int pos;
    QString text;
    TkqDynStringArray escapes;
    int expected;
  };
  const Case cases[] = {
      {3, "a\\n", {"\\"}, 1},     {4, "a\\\\n", {"\\"}, -1}, {2, "\\n", {"\\"}, 0},
      {1, "n", {"\\"}, -1},       {6, "xababy", {"ab"}, -1}, {4, "xaby", {"a", "ab"}, 1},
      {3, "a\\n", {"", "\\"}, 1}, {3, "a\\n", {""}, -1},     {9, "a\\", {"\\"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString() + " at " + std::to_string(c.pos));
    EXPECT_EQ(StrPosBeforeOddEscapes(c.pos, c.text, c.escapes), c.expected);
  }
}

// "\r\n" counts as one break, while "\n\r" and "\r\r" count as two. So "a\r\r\nb\n" is split as
// \r, \r\n, \n and becomes "a||b|". An empty replacement removes every break.
TEST(StringHelpers, ReplaceLineBreaksCountsEachBreakOnce) {
  struct Case {
    QString text, replacement, expected;
  };
  const Case cases[] = {
      {"a\r\r\nb\n", "|", "a||b|"}, {"abc", "|", "abc"},  {"", "|", ""},
      {"\r\n", "|", "|"},           {"\n\r", "|", "||"},  {"a\rb\nc\r\nd", "|", "a|b|c|d"},
      {"a\nb", "\r\n", "a\r\nb"},   {"\n\n\r\r", "", ""}, {"a\r\nb\r\n", "<NL>", "a<NL>b<NL>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(StrReplaceLineBreaks(c.text, c.replacement), c.expected);
  }
}

// Only the first break decides the style: "\r" not followed by "\n" is "\r" even if "\r\n" or "\n"
// come later. Text without breaks gives "".
TEST(StringHelpers, LineBreakStyleIsTheFirstBreak) {
  const std::pair<QString, QString> cases[] = {
      {"abc", ""},    {"a\rb", "\r"},     {"a\r\nb", "\r\n"},
      {"ab\r", "\r"}, {"a\nb\r\n", "\n"}, {"a\r\rb\n", "\r"},
  };
  for (const auto& [text, style] : cases) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(StrLineBreakStyle(text), style);
  }
}

// Direction 0 takes from the front and 1 from the back, and a leading separator is skipped before
// the token is read. keepEdgeSep leaves the separator after the token at the edge of the rest.
// withSep appends the separator to the result, even when the text holds none ("abc" gives "abc/").
// If the token is empty, nothing is taken and the text stays unchanged.
TEST(StringHelpers, TokenTakeEx) {
  struct Case {
    int direction;
    QString text;
    bool withSep, removeToken, keepEdgeSep;
    QString sep, result, rest;
  };
  const Case cases[] = {
      {0, "/a/b", false, true, true, "/", "a", "/b"},
      {0, "/a/b", false, true, false, "/", "a", "b"},
      {0, "a/b", true, true, false, "/", "a/", "b"},
      {0, "a/b", false, false, false, "/", "a", "a/b"},
      {0, "/a/b", false, false, false, "/", "a", "a/b"},  // the edge separator still goes
      {0, "abc", true, true, false, "/", "abc/", ""},
      {0, "//b", false, true, true, "/", "", "//b"},  // empty token: nothing taken
      {1, "a/b/", false, true, true, "/", "b", "a/"},
      {1, "a/b", true, true, false, "/", "/b", "a"},
      {1, "a::b", false, true, false, "::", "b", "a"},
      {1, "", true, true, true, "/", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.direction) + " " + c.text.toStdString());
    // The helper edits the text in place, so each case works on a copy.
    QString text = c.text;
    EXPECT_EQ(StrTokenTakeEx(c.direction, text, c.withSep, c.removeToken, c.keepEdgeSep, c.sep),
              c.result);
    EXPECT_EQ(text, c.rest);
  }
}

// Fields are 0-based. An index past the last field replaces the last field, and -1 replaces the
// first. A trailing separator creates an empty last field ("a,b," index 2 gives "a,b,v"), and an
// empty text counts as one empty field.
TEST(StringHelpers, ReplaceField) {
  struct Case {
    QString text;
    int index;
    QString sep, expected;
  };
  const Case cases[] = {
      {"a,b", 5, ",", "a,v"},    {"a,b,c", 1, ",", "a,v,c"}, {"a,b,c", 0, ",", "v,b,c"},
      {"", 0, ",", "v"},         {"a,,c", 1, ",", "a,v,c"},  {"a;;b;;c", 2, ";;", "a;;b;;v"},
      {"a,b,", 2, ",", "a,b,v"}, {"a,b", -1, ",", "v,b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString() + " " + std::to_string(c.index));
    EXPECT_EQ(StrReplaceField(c.text, c.index, c.sep, "v"), c.expected);
  }
}

// The occurrence is 0-based, and side 0 takes the part left of that separator while 1 takes the
// part right of it. withSep adds the separator on the taken part's own side ("a==" or "==c").
TEST(StringHelpers, PartAtSepAndTokens) {
  struct Case {
    int occurrence, side;
    bool withSep;
    QString expected;
  };
  const Case cases[] = {
      {0, 0, false, "a"},  {0, 1, false, "b==c"}, {1, 0, false, "a==b"},  {1, 1, false, "c"},
      {0, 0, true, "a=="}, {1, 1, true, "==c"},   {0, 1, true, "==b==c"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrPartAtSep("==", "a==b==c", c.occurrence, c.side, c.withSep), c.expected);
  }
  // Without the separator the result is empty even with withSep.
  EXPECT_EQ(StrPartAtSep(";", "a=b", 0, 0, true), "");

  // Pairs split at the first "=", so the value may hold further "=". Without "=", both name and
  // value are empty.
  EXPECT_EQ(StrPairName("k=v=w"), "k");
  EXPECT_EQ(StrPairValue("k=v=w"), "v=w");
  EXPECT_EQ(StrPairName("kv"), "");
  EXPECT_EQ(StrPairValue("kv"), "");
  // The last argument picks what comes back when the separator is missing: the whole text if true,
  // or "" if false.
  EXPECT_EQ(StrBefore(":", "a:b", false), "a");
  EXPECT_EQ(StrBefore(":", "ab", true), "ab");
  EXPECT_EQ(StrBefore(":", "ab", false), "");

  QString text = "key::rest::more";
  // StrCutToken removes the token and its separator from the text. When the separator is missing
  // it returns "" and leaves the text as it was.
  EXPECT_EQ(StrCutToken("::", text), "key");
  EXPECT_EQ(text, "rest::more");
  text = "plain";
  EXPECT_EQ(StrCutToken("::", text), "");
  EXPECT_EQ(text, "plain");
}

// The expected order ("ax" before "ab") is not the input order. Passing true keeps only the items
// that contain none of the needles, and an empty needle list yields nothing in both modes.
TEST(StringHelpers, ArrFilterAffixAndSelect) {
  const TkqDynStringArray items{"ab", "cd", "ax"};
  EXPECT_EQ(StrArrFilterContaining(items, {"a"}, false), TkqDynStringArray({"ax", "ab"}));
  EXPECT_EQ(StrArrFilterContaining(items, {"a"}, true), TkqDynStringArray({"cd"}));
  EXPECT_EQ(StrArrFilterContaining(items, {"x", "d"}, false), TkqDynStringArray({"ax", "cd"}));
  EXPECT_TRUE(StrArrFilterContaining(items, {}, false).isEmpty());
  EXPECT_TRUE(StrArrFilterContaining(items, {}, true).isEmpty());

  // Mode 1 tests suffixes and 0 tests prefixes, and mode 2 matches nothing. Matching is
  // case-sensitive, an affix longer than the text never matches, and an empty affix always
  // matches.
  EXPECT_EQ(StrArrIndexOfAffix("notes.txt", {".doc", ".txt"}, 1), 1);
  EXPECT_EQ(StrArrIndexOfAffix("notes.txt", {".doc", "no"}, 0), 1);
  EXPECT_EQ(StrArrIndexOfAffix("notes.txt", {".TXT"}, 1), -1);
  EXPECT_EQ(StrArrIndexOfAffix("ab", {"abc"}, 0), -1);
  EXPECT_EQ(StrArrIndexOfAffix("ab", {"xab"}, 1), -1);
  EXPECT_EQ(StrArrIndexOfAffix("ab", {"x", ""}, 1), 1);
  EXPECT_EQ(StrArrIndexOfAffix("ab", {"a"}, 2), -1);

  // The cells form rows of 3. Selecting rows whose column 0 equals "k1" returns column 1 of rows 1
  // and 3. Matching is case-sensitive.
  const TkqDynStringArray cells{"k1", "v1", "x", "k2", "v2", "y", "k1", "v3", "z"};
  EXPECT_EQ(StrTableSelectWhere("k1", 0, 1, 3, cells), TkqDynStringArray({"v1", "v3"}));
  EXPECT_EQ(StrTableSelectWhere("y", 2, 0, 3, cells), TkqDynStringArray({"k2"}));
  EXPECT_TRUE(StrTableSelectWhere("K1", 0, 1, 3, cells).isEmpty());

  const TkqDynStringArray values{"a", "b", "c"};
  // The first argument picks index list 1, "2;0;". Its trailing empty piece is ignored, so entries
  // 2 and 0 give "c" and "a". A non-numeric index throws EConvertError.
  EXPECT_EQ(StrArrSelectByIndexList(1, values, {"0", "2;0;"}, ";"), TkqDynStringArray({"c", "a"}));
  EXPECT_THROW(StrArrSelectByIndexList(0, values, {"1;x"}, ";"), EConvertError);
}

TEST(StringHelpers, ArrHelpers) {
  // Trimming removes ASCII space and tab but not U+00A0. Lowering handles "Ä", and StrArrIndexOf
  // is case-sensitive.
  TkqDynStringArray arr{" A\t", "\u00A0b\u00A0", "Ä"};
  StrArrTrimAll(arr);
  EXPECT_EQ(arr, TkqDynStringArray({"A", "\u00A0b\u00A0", "Ä"}));  // U+00A0 stays
  StrArrLowerCaseAll(arr);
  EXPECT_EQ(arr, TkqDynStringArray({"a", "\u00A0b\u00A0", "ä"}));
  EXPECT_EQ(StrArrIndexOf(arr, "ä"), 2);
  EXPECT_EQ(StrArrIndexOf(arr, "A"), -1);
  StrArrAppend(arr, "z");
  EXPECT_EQ(arr.size(), 4);
  EXPECT_EQ(arr.last(), "z");

  // An empty array has max length -1, and two emoji measure 2 because lengths count characters.
  EXPECT_EQ(StrArrMaxLength({}), -1);
  EXPECT_EQ(StrArrMaxLength({"a", "😀😀", ""}), 2);  // characters, not code units
  EXPECT_EQ(StrArrFromOpenArr({"x", "", "y"}), TkqDynStringArray({"x", "", "y"}));

  // StrArrToStrings appends after the existing "first" instead of replacing the list.
  TStringList list;
  list.Add("first");
  StrArrToStrings({"b", "a"}, list);
  EXPECT_EQ(StrArrFromStrings(list), TkqDynStringArray({"first", "b", "a"}));
}

// Index -1 means the last item. An index out of range asserts in debug builds and otherwise leaves
// the array unchanged, also when the array is empty.
TEST(StringHelpers, ArrDeleteAtAndGetDef) {
  TkqDynStringArray arr{"a", "b", "c", "d"};
  StrArrDeleteAt(arr, -1);
  EXPECT_EQ(arr, TkqDynStringArray({"a", "b", "c"}));
  StrArrDeleteAt(arr, 1);
  EXPECT_EQ(arr, TkqDynStringArray({"a", "c"}));
  EXPECT_DEBUG_DEATH(StrArrDeleteAt(arr, 2), "index out of range");
  EXPECT_EQ(arr, TkqDynStringArray({"a", "c"}));
  TkqDynStringArray empty;
  EXPECT_DEBUG_DEATH(StrArrDeleteAt(empty, -1), "index out of range");
  EXPECT_TRUE(empty.isEmpty());

  // GetDef reads -1 as the last item and returns the default for any index out of range or for an
  // empty array.
  EXPECT_EQ(StrArrGetDef(arr, -1, "def"), "c");
  EXPECT_EQ(StrArrGetDef(arr, 0, "def"), "a");
  EXPECT_EQ(StrArrGetDef(arr, 2, "def"), "def");
  EXPECT_EQ(StrArrGetDef({}, -1, "def"), "def");
}

// The arguments are start and count: (8, 12) yields 8 to 19 padded to two digits. (0, 100) pads to
// three digits although its largest value, 99, has two. Negative arguments throw, and so does a
// run whose second value would pass MaxInt.
TEST(StringHelpers, PaddedNumbers) {
  EXPECT_EQ(StrArrOfPaddedNumbers(8, 12).mid(0, 3), TkqDynStringArray({"08", "09", "10"}));
  EXPECT_EQ(StrArrOfPaddedNumbers(8, 12).last(), "19");
  EXPECT_EQ(StrArrOfPaddedNumbers(5, 3), TkqDynStringArray({"5", "6", "7"}));
  EXPECT_EQ(StrArrOfPaddedNumbers(0, 100).first(), "000");
  EXPECT_TRUE(StrArrOfPaddedNumbers(3, 0).isEmpty());
  EXPECT_THROW(StrArrOfPaddedNumbers(-1, 3), EkqParamOutOfValidRangeError);
  EXPECT_THROW(StrArrOfPaddedNumbers(1, -3), EkqParamOutOfValidRangeError);
  EXPECT_THROW(StrArrOfPaddedNumbers(MaxInt, 2), EkqParamOutOfValidRangeError);
  EXPECT_EQ(StrArrOfPaddedNumbers(MaxInt, 1), TkqDynStringArray({"2147483647"}));

  EXPECT_EQ(IntToStrZeroPad(7, 3), "007");
  // The zeros go in front of the minus sign, and a number wider than the width is not cut.
  EXPECT_EQ(IntToStrZeroPad(-5, 4), "00-5");
  EXPECT_EQ(IntToStrZeroPad(123, 2), "123");
  EXPECT_EQ(StrPadLeft("ab", 4, u'*'), "**ab");
  // Padding counts characters, so one emoji needs only one "*" to reach 2.
  EXPECT_EQ(StrPadLeft("😀", 2, u'*'), "*😀");
  EXPECT_EQ(StrOfChar(3, u'x'), "xxx");
  EXPECT_EQ(StrOfChar(-1, u'x'), "");
}

TEST(StringHelpers, CharacterHelpers) {
  // The word of the given length at the 1-based position must have a space, tab, newline or text
  // edge on each side. U+00A0 is not a boundary, and a letter directly before or after fails.
  EXPECT_TRUE(StrIsWholeWordAt("a b", 3, 1));
  EXPECT_TRUE(StrIsWholeWordAt("x", 1, 1));
  EXPECT_TRUE(StrIsWholeWordAt("a\tbc\nd", 3, 2));
  EXPECT_FALSE(StrIsWholeWordAt("ab", 2, 1));
  EXPECT_FALSE(StrIsWholeWordAt("a bc", 3, 1));
  EXPECT_FALSE(StrIsWholeWordAt("a\u00A0b", 3, 1));

  QString text = "a-b_c-d";
  // StrRemoveChars edits in place, while StrKeepChars returns a new string and keeps nothing for
  // an empty set.
  StrRemoveChars(text, "-_");
  EXPECT_EQ(text, "abcd");
  EXPECT_EQ(StrKeepChars("a1b2c3", "0123456789"), "123");
  EXPECT_EQ(StrKeepChars("abc", ""), "");
}

TEST(StringHelpers, CollapseSpaces) {
  // Runs of spaces shrink to one. U+00A0 joins the run for Windows-1252 and ISO-8859-1, but for
  // ISO-8859-2 it is kept between single spaces.
  const QString text = "a  \u00A0  b   c";
  EXPECT_EQ(StrCollapseSpaces(text, csWindows1252), "a b c");
  EXPECT_EQ(StrCollapseSpaces(text, csIso8859_1), "a b c");
  EXPECT_EQ(StrCollapseSpaces(text, csIso8859_2), "a \u00A0 b c");
  // Unicode or unknown: as the system code page says.
  const QString unicodeExpected = SysCodePageIsWestern() ? "a b c" : "a \u00A0 b c";
  EXPECT_EQ(StrCollapseSpaces(text, csUtf8), unicodeExpected);
  EXPECT_EQ(StrCollapseSpaces(text, cs_Unknown), unicodeExpected);
}

// The UTF-16 bytes are read as 32-bit words, with a lone last unit in the high half. For a single
// word the result is the word modulo the second argument: 0x00620061 = 6422625 mod 1000 = 625, and
// 0x00610000 = 6356992 mod 7 = 5.
TEST(StringHelpers, HashOverUtf16Bytes) {
  EXPECT_EQ(StrHash("ab", 1000), 625);  // word 0x00620061
  EXPECT_EQ(StrHash("a", 7), 5);        // partial word 0x00610000
  EXPECT_EQ(StrHash("abc", 100000), 65633);
  EXPECT_EQ(StrHash("", 5), 0);
}

// The last argument of StrReplaceAll ignores case when true, and an empty replacement deletes each
// match.
TEST(StringHelpers, Replace) {
  EXPECT_EQ(StrReplaceAll("AbAB", "ab", "x", true), "xx");
  EXPECT_EQ(StrReplaceAll("AbAB", "ab", "x", false), "AbAB");
  EXPECT_EQ(StrReplaceAll("a.b.c", ".", "", false), "abc");

  // Patterns are replaced one after another, so "a"→"b" then "b"→"c" turns "a" into "c". A single
  // replacement serves every pattern. With two or more, patterns past the list stay ("c" in "12c")
  // and extra replacements are ignored. Without rfReplaceAll only the first match is replaced.
  EXPECT_EQ(StrReplaceMulti("aabb", {"a", "b"}, {"1", "2"}, rfReplaceAll), "1122");
  EXPECT_EQ(StrReplaceMulti("aabb", {"a", "b"}, {"-"}, rfReplaceAll), "----");
  EXPECT_EQ(StrReplaceMulti("a", {"a", "b"}, {"b", "c"}, rfReplaceAll), "c");  // chained
  EXPECT_EQ(StrReplaceMulti("abc", {"a", "b", "c"}, {"1", "2"}, rfReplaceAll), "12c");
  EXPECT_EQ(StrReplaceMulti("aa", {"a"}, {"1"}, {}), "1a");
  EXPECT_EQ(StrReplaceMulti("Aa", {"a"}, {"1", "2"}, rfReplaceAll | rfIgnoreCase), "11");

  // Passes repeat until the text stops changing: "aaaa" needs three single-replacement passes to
  // reach "a". An empty pattern returns the text unchanged.
  EXPECT_EQ(StrReplaceUntilStable("a     b", "  ", " ", rfReplaceAll), "a b");
  EXPECT_EQ(StrReplaceUntilStable("aaaa", "aa", "a", {}), "a");
  EXPECT_EQ(StrReplaceUntilStable("abc", "", "x", rfReplaceAll), "abc");
}

TEST(StringHelpers, ReplaceUntilStableMakesOnePassWhenItCouldNeverStop) {
  QString result;
  // The replacement contains the pattern, so repeating would never end. Debug builds assert with a
  // message containing "pattern". Other builds make one pass and return "aa". In a debug build the
  // statement runs only in the death-test child, which leaves result empty here.
  EXPECT_DEBUG_DEATH(result = StrReplaceUntilStable("a", "a", "aa", rfReplaceAll), "pattern");
  if (result.isEmpty()) GTEST_SKIP() << "debug build: the assertion fired";
  EXPECT_EQ(result, "aa");
  // Ignoring case, "A" matches the pattern "a", so only one pass is made.
  EXPECT_EQ(StrReplaceUntilStable("xA", "a", "A", rfReplaceAll | rfIgnoreCase), "xA");
}

TEST(StringHelpers, ReplaceAtAndFillRange) {
  struct Case {
    QString text, value;
    int index, count;
    QString expected;
  };
  // The index is 1-based and the count says how many characters go. A count of 0 inserts, an index
  // past the end appends, and a count past the end stops at the end.
  const Case cases[] = {
      {"abcdef", "XY", 2, 3, "aXYef"}, {"abc", "Z", 1, 0, "Zabc"}, {"ab", "Z", 5, 1, "abZ"},
      {"ab", "Z", 3, 1, "abZ"},        {"abc", "", 2, 9, "a"},     {"", "Z", 1, 1, "Z"},
  };
  for (const Case& c : cases) {
    QString text = c.text;
    StrReplaceAt(text, c.value, c.index, c.count);
    EXPECT_EQ(text, c.expected);
  }

  QString text = "abcdef";
  // Both bounds are inclusive and the number of filled characters is returned: 2 to 4 fills 3.
  EXPECT_EQ(StrFillRange(text, u'*', 2, 4), 3);
  EXPECT_EQ(text, "a***ef");
  EXPECT_EQ(StrFillRange(text, u'#', 6, 6), 1);
  EXPECT_EQ(text, "a***e#");
  int filled = 0;
  // A range past the end asserts in debug builds. Otherwise it fills up to the end and returns a
  // nonzero count, which tells the two build kinds apart.
  EXPECT_DEBUG_DEATH(filled = StrFillRange(text, u'-', 5, 9), "range outside");
  if (filled == 0) GTEST_SKIP() << "debug build: the assertion fired";
  EXPECT_EQ(text, "a***--");
}

// Carriage return and line feed become "\r" and "\n", and other control characters, including
// 0x7F, become "\x" with two upper-case hex digits. Non-ASCII letters and backslashes pass
// through.
TEST(StringHelpers, EscapeControlCharsKeepsLogLinesWhole) {
  const struct {
    QString text, expected;
  } cases[] = {
      {"plain/ä.txt", "plain/ä.txt"},
      {"a\r\nb", "a\\r\\nb"},
      {QString("x") + QChar(0) + "\t" + QChar(0x1B) + QChar(0x7F), "x\\x00\\x09\\x1B\\x7F"},
      {"back\\slash", "back\\slash"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StrEscapeControlChars(c.text), c.expected);
    // The escaped output never holds a control character, so one entry stays on one log line.
    EXPECT_FALSE(StrHasControlChars(StrEscapeControlChars(c.text)));
  }
}
