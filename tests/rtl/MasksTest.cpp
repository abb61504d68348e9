// Tests of the file name masks: tables for MatchesMask and MatchesFindMask.

#include <gtest/gtest.h>

#include <QString>

#include "rtl/Masks.h"

// "?" takes exactly one character, while "*" takes any run, the empty run included. Letters match
// without case, beyond ASCII too. "[a-c]" is a range that also ignores case, and "[!a-c]" negates
// it. A "-" at the end of a set is literal, an unclosed "[" is literal, and "\" and ":" are plain
// characters. An empty mask matches nothing, not even "x".
TEST(Masks, MatchesMaskTable) {
  struct Case {
    const char16_t* name;
    const char16_t* mask;
    bool matches;
  };
  // clang-format off
  const Case cases[] = {
      {u"Report1.TXT", u"report?.txt", true}, {u"report12.txt", u"report?.txt", false},
      {u"a.b.c", u"*.c", true}, {u"abc", u"a*b*c", true}, {u"abd", u"a*b*c", false},
      {u"aXbYc", u"a*b*c", true}, {u"", u"*", true}, {u"", u"?", false}, {u"x", u"", false},
      {u"mississippi", u"*sip*", true}, {u"mississippi", u"m*iss*ppi", true},
      {u"b1", u"[a-c][0-9]", true}, {u"B1", u"[a-c]1", true}, {u"d1", u"[a-c]1", false},
      {u"d1", u"[!a-c]1", true}, {u"a1", u"[!a-c]1", false}, {u"-", u"[a-]", true},
      {u"[x", u"[x", true}, {u"Ärger", u"ä*", true}, {u"a\\b:c", u"a\\b:*", true},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches)
        << QString::fromUtf16(c.name).toStdString() << " / "
        << QString::fromUtf16(c.mask).toStdString();
}

// Unlike MatchesMask, "*.*" matches names without a dot, and an empty mask matches anything. "*."
// matches only names with no dot. "NAME.*" also matches NAME alone. Brackets are literal, so "[x]"
// matches only the name "[x]".
TEST(Masks, MatchesFindMaskTable) {
  struct Case {
    const char16_t* name;
    const char16_t* mask;
    bool matches;
  };
  // clang-format off
  const Case cases[] = {
      {u"README", u"*.*", true}, {u"a.txt", u"*.*", true}, {u"any", u"", true},
      {u"a.LOG", u"*.log", true}, {u"a.log.bak", u"*.log", false},
      {u"README", u"*.", true}, {u"a.txt", u"*.", false}, {u"READ", u"READ.*", true},
      {u"READ.me", u"read.*", true}, {u"[x]", u"[x]", true}, {u"x", u"[x]", false},
      {u"prop12.val", u"prop*.val", true},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(MatchesFindMask(c.name, c.mask), c.matches)
        << QString::fromUtf16(c.name).toStdString() << " / "
        << QString::fromUtf16(c.mask).toStdString();
}
