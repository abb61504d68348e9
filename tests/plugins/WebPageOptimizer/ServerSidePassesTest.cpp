// Tests of the server-side scanner alone: for each language, comments, output statements, the
// strings they print and the line breaks put into them, as tables of code in and out.

#include "WebPageTestSupport.h"
#include "plugins/WebPageOptimizer/ServerSidePasses.h"

namespace {

using CaseNames::PrintTo;

// One row of a scan table: the language whose rules apply, whether line breaks are put in, and the
// code before and after one call of ScanServerSideCode.
struct ScanCase {
  // Printed as the case's name through TCaseName and PrintTo; within each instantiated suite the
  // rows' names differ, while the same name may recur in another suite, as JoinedLineBreak does.
  const char* Name;
  TkqWPOcurrentLanguage Language;
  bool LineBreaks;  // the block-tag line breaks are on
  const char* In;
  const char* Out;
};

// Scans a QString built from ACode and returns that same QString afterwards, so the scan's changes
// must be made on the string it is handed.
QString Scanned(TkqWPOcurrentLanguage ALanguage, bool ALineBreaks, const char* ACode) {
  QString code = QString::fromUtf8(ACode);
  // Left as constructed, these options put no line break between block tags, which is what the
  // rows with LineBreaks false expect.
  TkqHtmlPassOptions html;
  // CRLF is the break to insert; the rows show how each language writes it into a printed string:
  // PHP keeps the raw CRLF inside the quotes, Perl joins "\n" with dots, JSP with plus signs and
  // ASP with & vbCrLf &.
  if (ALineBreaks) html.LineBreak = QStringLiteral("\r\n");
  ScanServerSideCode(code, ServerSideLanguage(ALanguage), html);
  return code;
}

// Holds no state of its own: each ScanCase row becomes one test.
class ScanTest : public testing::TestWithParam<ScanCase> {};

TEST_P(ScanTest, TurnsTheCodeIntoTheOutput) {
  const ScanCase& c = GetParam();
  EXPECT_EQ(Scanned(c.Language, c.LineBreaks, c.In), QString::fromUtf8(c.Out));
}

// As the rows expect, echo or print counts only after a blank, in any case, and only when a blank
// or parenthesis follows (print_r does not count). Doubled blanks shrink only inside strings an
// output statement prints up to its semicolon, a # inside a string is no comment, and a string
// without its closing quote stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Php, ScanTest,
    testing::Values(
        ScanCase{"EchoAndLineComment", wpoclPhp, false, " echo \"<p>  a</p>\"; // note\r\n",
                 " echo \"<p> a</p>\"; "},
        ScanCase{"RawLineBreakInString", wpoclPhp, true, " echo \"<p>a</p><p>b</p>\";",
                 " echo \"<p>a</p>\r\n<p>b</p>\";"},
        ScanCase{"HashInString", wpoclPhp, false, " echo \"a # b\";", " echo \"a # b\";"},
        ScanCase{"EscapedQuote", wpoclPhp, false, " echo \"a \\\" <p>  b\";",
                 " echo \"a \\\" <p> b\";"},
        ScanCase{"KeywordInCapitals", wpoclPhp, false, " ECHO 'a  b';", " ECHO 'a b';"},
        ScanCase{"KeywordAtTheStart", wpoclPhp, false, "echo \"a  b\";", "echo \"a  b\";"},
        ScanCase{"NoKeywordWithoutParenthesisOrBlank", wpoclPhp, false, " print_r(\"a  b\");",
                 " print_r(\"a  b\");"},
        ScanCase{"CommentRunsToTheEnd", wpoclPhp, false, " $a = 1; // note ", " $a = 1; "},
        ScanCase{"BlockComment", wpoclPhp, false, " /* a */ echo \"x  y\";", "  echo \"x y\";"},
        ScanCase{"Concatenations", wpoclPhp, false, " echo \"a  b\" . $c . \"d  e\", 'f  g';",
                 " echo \"a b\" . $c . \"d e\", 'f g';"},
        ScanCase{"StringOutsideOutput", wpoclPhp, false, " $x = \"a  b\"; echo $x;",
                 " $x = \"a  b\"; echo $x;"},
        ScanCase{"OutputEndsAtItsStatement", wpoclPhp, false, " echo $a; $b = \"x  y\";",
                 " echo $a; $b = \"x  y\";"},
        ScanCase{"KeywordWithNothingBehind", wpoclPhp, false, " print $a", " print $a"},
        ScanCase{"UnendedStringStays", wpoclPhp, false, " echo \"a  # b", " echo \"a  # b"}),
    TCaseName());

// Perl as the rows expect it: print at the very start is not taken; a # comment goes with its
// "\n"; a #! first line stays; an escaped single quote does not end the string, so "it\'s  a"
// still shrinks to "it\'s a".
INSTANTIATE_TEST_SUITE_P(
    Perl, ScanTest,
    testing::Values(
        ScanCase{"PrintAtTheStart", wpoclPerl, false, "print \"x  y\";", "print \"x  y\";"},
        ScanCase{"JoinedLineBreak", wpoclPerl, true, "x; print \"<p>a</p><p>b</p>\";",
                 "x; print \"<p>a</p>\".\"\\n\".\"<p>b</p>\";"},
        ScanCase{"CommentWithItsLineBreak", wpoclPerl, false, "x; # note\nprint 1;", "x; print 1;"},
        ScanCase{"ShebangStays", wpoclPerl, false, "#!/usr/bin/perl\nx;", "#!/usr/bin/perl\nx;"},
        ScanCase{"EscapedSingleQuote", wpoclPerl, false, "x; print 'it\\'s  a';",
                 "x; print 'it\\'s a';"}),
    TCaseName());

// For JSP the output calls are found only in lower case, so OUT.PRINTLN keeps its doubled blanks;
// a // comment goes with its "\n" while the blank before it stays.
INSTANTIATE_TEST_SUITE_P(
    Jsp, ScanTest,
    testing::Values(ScanCase{"Println", wpoclJsp, false, " out.println(\"<p>  a</p>\");",
                             " out.println(\"<p> a</p>\");"},
                    ScanCase{"KeywordsKeepTheirCase", wpoclJsp, false,
                             " OUT.PRINTLN(\"<p>  a</p>\");", " OUT.PRINTLN(\"<p>  a</p>\");"},
                    ScanCase{"JoinedLineBreak", wpoclJsp, true, " out.print(\"<p>a</p><p>b</p>\");",
                             " out.print(\"<p>a</p>\"+\"\\n\"+\"<p>b</p>\");"},
                    ScanCase{"SystemOutAndComment", wpoclJsp, false,
                             " System.out.println(\"a  b\" + x + \"c  d\"); // c\n",
                             " System.out.println(\"a b\" + x + \"c d\"); "}),
    TCaseName());

// For ASP the keyword is found in any case. A ' comment goes but the CRLF after it stays, and an
// output statement ends at its line end, so the string on the next line keeps its doubled blanks.
INSTANTIATE_TEST_SUITE_P(
    Asp, ScanTest,
    testing::Values(
        ScanCase{"JoinedLineBreak", wpoclAspVb, true, " Response.Write(\"<p>a</p><p>b</p>\")",
                 " Response.Write(\"<p>a</p>\"& vbCrLf &\"<p>b</p>\")"},
        ScanCase{"Concatenation", wpoclAspVb, false, " response.write \"a  b\" & x & \"c  d\"",
                 " response.write \"a b\" & x & \"c d\""},
        ScanCase{"CommentKeepsTheStatementEnd", wpoclAspVb, false, " x = 1 ' c\r\ny = 2 ",
                 " x = 1 \r\ny = 2 "},
        ScanCase{"OutputEndsAtTheLineEnd", wpoclAspVb, false, " Response.Write x\r\ny = \"a  b\"",
                 " Response.Write x\r\ny = \"a  b\""}),
    TCaseName());

INSTANTIATE_TEST_SUITE_P(Css, ScanTest,
                         testing::Values(ScanCase{"ImportantStays", wpoclCss, false,
                                                  "a { color: red !important; }\r\n/* c */b{}",
                                                  "a { color: red !important; }\r\nb{}"},
                                         ScanCase{"CommentStartInString", wpoclCss, false,
                                                  "a { content: \"/*\"; }",
                                                  "a { content: \"/*\"; }"}),
                         TCaseName());

// A piece of code whose comment never ends; Start and End are the markers the raised error must
// name.
struct UnendedCommentCase {
  const char* Name;
  TkqWPOcurrentLanguage Language;
  const char* In;
  const char* Start;
  const char* End;
};

class UnendedCommentTest : public testing::TestWithParam<UnendedCommentCase> {};

// The result of Scanned is dropped: only the error raised on the way is checked, together with the
// code and the two markers.
TEST_P(UnendedCommentTest, RaisesTheTagMatchErrorWithTheEndItLookedFor) {
  const UnendedCommentCase& c = GetParam();
  ExpectTagMatchError(
      c.In, [&] { Scanned(c.Language, false, c.In); }, c.Start, c.End);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, UnendedCommentTest,
    testing::Values(UnendedCommentCase{"AspVb", wpoclAspVb, " x = 1 ' note ", "'", "\r\n"},
                    UnendedCommentCase{"Perl", wpoclPerl, "x; # note", "# ", "\r\n"},
                    UnendedCommentCase{"Jsp", wpoclJsp, " x(); /* y", "/*", "*/"},
                    UnendedCommentCase{"Css", wpoclCss, "a {} /* x", "/*", "*/"}),
    TCaseName());

}  // namespace
