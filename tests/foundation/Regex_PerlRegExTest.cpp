// Tests of the regular-expression facade: its modifiers, byte positions, stepping through
// matches, replacing the first match by a text or a callback, and failures.

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>

#include "foundation/Regex_PerlRegEx.h"
#include "testutil/CaseName.h"
#include "testutil/QtPrint.h"

namespace {

using CaseNames::PrintTo;

// Tests a regular-expression object that holds an expression, a modifier string and an input, and
// reports groups as one-based byte offsets into the UTF-8 form of the input. A table of
// ModifierCase rows drives one parameterised test. The other tests step through matches with
// ExecPos and ExecNext, replace the first match by a template or by a callback, and show that a
// bad expression makes matching and replacing fail until a good one is set. A new modifier string
// applies to the expression already set, and the matches of a run stay readable until the next
// run.
struct ModifierCase {
  const char* Name;
  const char* Modifiers;
  const char* Expression;
  const char* Input;
  const char* Match;  // nullptr: no match
};

class ModifierTest : public testing::TestWithParam<ModifierCase> {};

TEST_P(ModifierTest, MatchesAsTheModifiersSay) {
  const ModifierCase& c = GetParam();
  TkqRegex_PerlRegEx regex;
  regex.SetModifierStr(c.Modifiers);
  regex.SetExpression(QString::fromUtf8(c.Expression));
  // A null Match marks a row that must not match. ASSERT stops the row before GetMatch is read
  // after a wrong outcome.
  ASSERT_EQ(regex.ExecStr(QString::fromUtf8(c.Input)), c.Match != nullptr);
  if (c.Match) {
    EXPECT_EQ(regex.GetMatch(0), QString::fromUtf8(c.Match));
  }
}

// In this facade "g" means greedy, not global. With no letters, "a.+b" stops at the first b; with
// "g" it runs on to the last one. Letters are read in either case.
INSTANTIATE_TEST_SUITE_P(
    Modifiers, ModifierTest,
    testing::Values(
        // Empty: ungreedy, case-sensitive, "." across line breaks, "^" at the start only.
        ModifierCase{"NoneIsUngreedy", "", "a.+b", "a\nb b", "a\nb"},
        ModifierCase{"NoneIsCaseSensitive", "", "ABC", "abc", nullptr},
        ModifierCase{"NoneAnchorsCaretAtTheStart", "", "^b", "a\nb", nullptr},
        ModifierCase{"NoneKeepsBlanks", "", "a b", "ab", nullptr},
        ModifierCase{"GIsGreedy", "g", "a.+b", "a\nb b", "a\nb b"},
        ModifierCase{"IIgnoresCase", "i", "ABC", "xAbc", "Abc"},
        ModifierCase{"LettersInCapitals", "GIS", "A.+B", "a1B2b!", "a1B2b"},
        ModifierCase{"LettersTogether", "gis", "A.+B", "a1B2b!", "a1B2b"},
        ModifierCase{"IIgnoresCaseBeyondAscii", "i", "ÄÖ", "zäö", "äö"},
        ModifierCase{"MAnchorsAtLines", "m", "^b$", "a\nb\nc", "b"},
        ModifierCase{"XDropsBlanksAndComments", "x", "a b # c", "ab", "ab"},
        // "s" and unknown letters change nothing: "." always matches line breaks.
        ModifierCase{"SChangesNothing", "s", "a.b", "a\nb", "a\nb"},
        ModifierCase{"UnknownLettersChangeNothing", "-s?", "a.b", "a\nb", "a\nb"}),
    TCaseName());

TEST(Regex_PerlRegExTest, PositionsAreBytePositionsOfTheUtf8Input) {
  TkqRegex_PerlRegEx regex;
  regex.SetExpression(QStringLiteral("1"));
  ASSERT_TRUE(regex.ExecStr(QStringLiteral("é1")));
  // Positions count bytes from 1. "é" takes bytes 1 and 2, so "1" is at 3.
  EXPECT_EQ(regex.GetMatchPos(0), 3);
  EXPECT_EQ(regex.GetMatchLen(0), 1);

  regex.SetExpression(QStringLiteral("(ß+)(x)?(€)"));
  ASSERT_TRUE(regex.ExecStr(QStringLiteral("中ßß€")));
  // The whole match plus three groups, counting group 2 even though it took no part.
  EXPECT_EQ(regex.MatchCount(), 4);
  EXPECT_EQ(regex.GetMatch(1), QStringLiteral("ßß"));
  // "中" takes bytes 1 to 3, so "ßß" starts at 4 and spans 4 bytes (2 each); "€" then starts at 8
  // and spans 3.
  EXPECT_EQ(regex.GetMatchPos(1), 4);
  EXPECT_EQ(regex.GetMatchLen(1), 4);
  EXPECT_EQ(regex.GetMatch(2), QString());  // not set
  // A group that took no part reads as an empty string at position -1, the same as an index past
  // the last group.
  EXPECT_EQ(regex.GetMatchPos(2), -1);
  EXPECT_EQ(regex.GetMatchPos(3), 8);
  EXPECT_EQ(regex.GetMatchLen(3), 3);
  EXPECT_EQ(regex.GetMatchPos(4), -1);  // beyond the groups
}

TEST(Regex_PerlRegExTest, StepsThroughTheMatchesFromAPosition) {
  TkqRegex_PerlRegEx regex;
  regex.SetExpression(QStringLiteral("\\d+"));
  regex.SetModifierStr(QStringLiteral("g"));
  regex.SetInputString(QStringLiteral("ä1 22 333"));
  // ExecNext needs an earlier match to go on from, and ExecPos(0) fails because positions start at
  // 1.
  EXPECT_FALSE(regex.ExecNext());  // nothing matched yet
  EXPECT_FALSE(regex.ExecPos(0));
  // "ä" takes bytes 1 and 2 and "1" takes byte 3, so a start at byte 4 (the space) first finds
  // "22".
  ASSERT_TRUE(regex.ExecPos(4));
  EXPECT_EQ(regex.GetMatch(0), QStringLiteral("22"));
  ASSERT_TRUE(regex.ExecNext());
  EXPECT_EQ(regex.GetMatch(0), QStringLiteral("333"));
  EXPECT_FALSE(regex.ExecNext());
  // A failed step also clears the matches of the previous run.
  EXPECT_EQ(regex.MatchCount(), 0);
  // The input is 10 bytes, so starts from 1 to 11 are accepted and 12 is refused.
  EXPECT_FALSE(regex.ExecPos(12));  // past the end + 1
  // Exec starts over from the first byte of the input already held.
  ASSERT_TRUE(regex.Exec());
  EXPECT_EQ(regex.GetMatch(0), QStringLiteral("1"));

  // Empty matches move on one character.
  regex.SetExpression(QStringLiteral("x*"));
  regex.SetInputString(QStringLiteral("aé"));
  QList<int> positions;
  for (bool found = regex.Exec(); found; found = regex.ExecNext())
    positions << regex.GetMatchPos(0);
  // x* first matches empty at 1 and steps one character to 2. After "é", which is two bytes, it
  // matches at 4, the end, and the stepping stops.
  EXPECT_EQ(positions, (QList<int>{1, 2, 4}));
}

TEST(Regex_PerlRegExTest, ReplaceReplacesTheFirstMatchOnly) {
  TkqRegex_PerlRegEx regex;
  regex.SetExpression(QStringLiteral("X"));
  EXPECT_EQ(regex.Replace(QStringLiteral("aXbX"), QStringLiteral("-")), QStringLiteral("a-bX"));
  // OpResultReplace records whether the last Replace put anything in.
  EXPECT_TRUE(regex.OpResultReplace());
  EXPECT_EQ(regex.Replace(QStringLiteral("abc"), QStringLiteral("-")), QStringLiteral("abc"));
  EXPECT_FALSE(regex.OpResultReplace());

  regex.SetExpression(QStringLiteral("(\\w+)=(\\w+)"));
  // ${2} and $1 put in groups and $$ a single "$". Only "a=b" is rewritten, and "c=d" is left as
  // it was.
  EXPECT_EQ(regex.Replace(QStringLiteral("é a=b c=d"), QStringLiteral("${2}=$1 $$")),
            QStringLiteral("é b=a $ c=d"));
  // $9 names no group, so nothing is replaced and the input comes back unchanged.
  EXPECT_EQ(regex.Replace(QStringLiteral("a=b"), QStringLiteral("$9")), QStringLiteral("a=b"));
  EXPECT_FALSE(regex.OpResultReplace());  // no such group: nothing replaced
}

TEST(Regex_PerlRegExTest, ReplaceExPutsInWhatTheCallbackMakesOfTheGroups) {
  TkqRegex_PerlRegEx regex;
  regex.SetModifierStr(QStringLiteral("gis"));
  regex.SetExpression(QStringLiteral("(<script>.*?</script>)|(<!--.*?-->)"));
  QStringList seen;
  // The callback records each whole match and returns group 1. A script is therefore put back as
  // it was, while a comment, whose group 1 is unset, is replaced by nothing.
  const auto keepScripts = [&seen](TkqRegex_Base& ARegex) {
    seen << ARegex.GetMatch(0);
    return ARegex.GetMatch(1);
  };
  const QString page = QStringLiteral("a<!-- ö -->b<!-- c -->");
  // Only the first comment goes; the second is left because only the first match is replaced.
  EXPECT_EQ(regex.ReplaceEx(page, keepScripts), QStringLiteral("ab<!-- c -->"));
  EXPECT_TRUE(regex.OpResultReplace());
  // "i" lets "<SCRIPT>" match, and that script is the first match, so the callback puts it back
  // and the text comes out unchanged.
  EXPECT_EQ(regex.ReplaceEx(QStringLiteral("<SCRIPT>x</script><!---->"), keepScripts),
            QStringLiteral("<SCRIPT>x</script><!---->"));
  EXPECT_EQ(seen, (QStringList{"<!-- ö -->", "<SCRIPT>x</script>"}));
}

TEST(Regex_PerlRegExTest, ABadExpressionFailsEveryOperation) {
  TkqRegex_PerlRegEx regex;
  regex.SetExpression(QStringLiteral("a(b"));
  regex.SetInputString(QStringLiteral("ab"));
  EXPECT_FALSE(regex.Exec());
  EXPECT_FALSE(regex.ExecStr(QStringLiteral("ab")));
  EXPECT_FALSE(regex.ExecPos(1));
  EXPECT_FALSE(regex.ExecNext());
  EXPECT_EQ(regex.MatchCount(), 0);
  // Set to true beforehand, to show that a failing Replace resets it to false.
  regex.SetOpResultReplace(true);
  EXPECT_EQ(regex.Replace(QStringLiteral("ab"), QStringLiteral("x")), QStringLiteral("ab"));
  EXPECT_FALSE(regex.OpResultReplace());
  bool called = false;
  EXPECT_EQ(regex.ReplaceEx(QStringLiteral("ab"),
                            [&called](TkqRegex_Base&) {
                              called = true;
                              return QStringLiteral("x");
                            }),
            QStringLiteral("ab"));
  // The callback is not run when the expression did not compile.
  EXPECT_FALSE(called);

  // Back to a good expression, the object works again.
  regex.SetExpression(QStringLiteral("b"));
  // The input set earlier is still held, so Exec finds "b" in "ab" once the expression compiles.
  EXPECT_TRUE(regex.Exec());
}

TEST(Regex_PerlRegExTest, NewModifiersApplyToTheSameExpression) {
  TkqRegex_PerlRegEx regex;
  regex.SetExpression(QStringLiteral("abc"));
  EXPECT_FALSE(regex.ExecStr(QStringLiteral("ABC")));
  regex.SetModifierStr(QStringLiteral("i"));
  EXPECT_TRUE(regex.ExecStr(QStringLiteral("ABC")));
  regex.SetModifierStr(QString());
  // Clearing the modifiers returns the same expression to case-sensitive matching.
  EXPECT_FALSE(regex.ExecStr(QStringLiteral("ABC")));
}

TEST(Regex_PerlRegExTest, AFreshObjectMatchesNothing) {
  TkqRegex_PerlRegEx regex;
  // With no expression set, nothing matches and group 0 reads as empty at -1.
  EXPECT_FALSE(regex.ExecStr(QStringLiteral("abc")));
  EXPECT_EQ(regex.GetMatch(0), QString());
  EXPECT_EQ(regex.GetMatchPos(0), -1);
}

}  // namespace
