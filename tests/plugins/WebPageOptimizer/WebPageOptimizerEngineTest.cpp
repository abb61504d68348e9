// Tests of the whole optimizer engine: pages in, pages out for each mode, and pages with a
// start marker but no end marker, which raise and stay as they were.

#include "WebPageTestSupport.h"
#include "plugins/WebPageOptimizer/WebPageOptimizerEngine.h"

namespace {

using CaseNames::PrintTo;

// One page through a configured engine: Mode chooses which languages the engine looks for, and
// LineBreaks sets Html_MakeNS4Comp, which in these rows puts a CRLF between block tags.
struct ParseCase {
  const char* Name;
  TkqWPOdetectLanMode Mode;
  bool LineBreaks;
  const char* In;
  const char* Out;
};

// A fresh engine with only the mode and line-break switch set, returned by value, so no case sees
// settings left by another.
TkqWebPageOptimizer Engine(TkqWPOdetectLanMode AMode, bool ALineBreaks) {
  TkqWebPageOptimizer engine;
  engine.SetDetectLanMode(AMode);
  engine.SetHtml_MakeNS4Comp(ALineBreaks);
  return engine;
}

class ParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, TurnsThePageIntoTheOutput) {
  const ParseCase& c = GetParam();
  QString page = QString::fromUtf8(c.In);
  // Parse rewrites page in place; the temporary engine ends with the statement.
  Engine(c.Mode, c.LineBreaks).Parse(page);
  EXPECT_EQ(page, QString::fromUtf8(c.Out));
}

// Runs of blanks shrink to one; "<p>  a  </p> <p>b</p>" becomes "<p> a </p>\r\n<p>b</p>", the
// blank between the tags giving way to the CRLF. Indents and breaks between tags go, comments go
// but an SSI include stays, pre and script keep their contents, a </PRE> split by a line break
// still ends the block, and \b is removed.
INSTANTIATE_TEST_SUITE_P(
    Html, ParseTest,
    testing::Values(
        ParseCase{"BlanksAndLineBreak", wpodTryAutoDetect, true, "<p>  a  </p> <p>b</p>",
                  "<p> a </p>\r\n<p>b</p>"},
        ParseCase{"CommentAndBlankInTag", wpodTryAutoDetect, true, "<!-- x --><b >y</b>",
                  "<b>y</b>"},
        ParseCase{"IndentedPage", wpodHtmlMixOnlyDo, false,
                  "<html>\r\n  <body>\r\n\t<h1> Title </h1>\r\n  </body>\r\n</html>\r\n",
                  "<html><body><h1> Title </h1></body></html>"},
        ParseCase{"PreAndScriptStay", wpodHtmlMixOnlyDo, true,
                  "<pre>\r\n  a  < b >\r\n</pre>  <script>if (a < b) x = \"<p> c  >\";<!-- d "
                  "--></script>",
                  "<pre>\r\n  a  < b >\r\n</pre><script>if (a < b) x = \"<p> c  >\";<!-- d "
                  "--></script>"},
        ParseCase{"DocBookEndTagWithALineBreak", wpodHtmlMixOnlyDo, false,
                  "<PRE CLASS=\"programlisting\">\n  a  b\n</PRE\n>\n<P>  c</P>",
                  "<PRE CLASS=\"programlisting\">\n  a  b\n</PRE\n><P> c</P>"},
        ParseCase{"BlanksInsideTagsAndAtTheStart", wpodHtmlMixOnlyDo, false, " < b>x</b >",
                  "<b>x</b>"},
        ParseCase{"IncludeStays", wpodTryAutoDetect, false, "<!-- a --> <!--#include virtual=x-->",
                  "<!--#include virtual=x-->"},
        ParseCase{"MarkCharacterGoes", wpodHtmlMixOnlyDo, false, "a\bb", "ab"},
        // The passes share their walk for the blocks: a block moves with what goes before it,
        // and one that a pass makes is stepped over by the passes after it.
        ParseCase{"BlocksMoveWithTheTextBeforeThem", wpodHtmlMixOnlyDo, true,
                  " a  <!-- x -->  <pre> <p>  </pre>  <p>  b <pre> <p> </pre>",
                  "a <pre> <p>  </pre>\r\n<p> b <pre> <p> </pre>"},
        ParseCase{"ACommentTakenOutMakesABlock", wpodHtmlMixOnlyDo, true,
                  "x<<!-- y -->pre><p>  a</pre><p>", "x<pre><p>  a</pre>\r\n<p>"},
        ParseCase{"ABlankTakenFromATagStartMakesABlock", wpodHtmlMixOnlyDo, true,
                  "x< pre><p> a</pre> <p>", "x<pre><p> a</pre>\r\n<p>"}),
    TCaseName());

// In HTML mode a <?php block is left untouched. Auto-detection picks PHP from <?php and ASP from
// <% but leaves <?xml alone. A fixed mode applies its language to every block whatever its marker,
// so ASP mode shrinks a <?php block's response.write string.
INSTANTIATE_TEST_SUITE_P(
    ServerSide, ParseTest,
    testing::Values(
        ParseCase{"PhpSkippedInHtmlMode", wpodHtmlMixOnlyDo, false, "<?php echo \"<p>  a</p>\"; ?>",
                  "<?php echo \"<p>  a</p>\"; ?>"},
        ParseCase{"PhpFoundByItsMarkers", wpodTryAutoDetect, true,
                  "<?php echo \"<p>  a</p><p>b</p>\"; // note\r\n?>\r\n<p>c</p>",
                  "<?php echo \"<p> a</p>\r\n<p>b</p>\"; ?>\r\n<p>c</p>"},
        ParseCase{"AspFoundByItsMarkers", wpodTryAutoDetect, false,
                  "<% Response.Write(\"a  b\") ' c\r\n%>", "<% Response.Write(\"a b\") \r\n%>"},
        ParseCase{"XmlDeclarationStays", wpodTryAutoDetect, false, "<?xml echo \"a  b\" ?>",
                  "<?xml echo \"a  b\" ?>"},
        ParseCase{"AspModeTakesEveryBlock", wpodAspVbDefault, false,
                  "<?php response.write \"a  b\" ?>", "<?php response.write \"a b\" ?>"},
        ParseCase{"JspMode", wpodJspDefault, false, "<% out.println(\"a  b\"); %>",
                  "<% out.println(\"a b\"); %>"},
        ParseCase{"PhpMode", wpodPhpDefault, false, "<% echo 'a  b'; %>", "<% echo 'a b'; %>"}),
    TCaseName());

// A whole-file mode reads all of the page as one language: the CSS file's breaks and indents fold
// to single blanks, its comment goes and its trailing CRLFs vanish; the Perl file keeps its #!
// line.
INSTANTIATE_TEST_SUITE_P(
    WholeFiles, ParseTest,
    testing::Values(ParseCase{"Css", wpodCssOnlyDo, true,
                              "a {\r\n  color: red !important; /* x */\r\n}\r\n\r\nb  { }\r\n",
                              "a { color: red !important; } b { }"},
                    ParseCase{"Perl", wpodPerlDefault, true,
                              "#!/usr/bin/perl\nprint \"<p>a</p><p>b</p>\"; # c\nprint 'x  y';",
                              "#!/usr/bin/perl\nprint \"<p>a</p>\".\"\\n\".\"<p>b</p>\"; print "
                              "'x y';"}),
    TCaseName());

// A const engine shows the defaults: auto-detection, with Html_MakeNS4Comp and Html_UseShortTags
// both on.
TEST(ParseModeTest, DefaultsAndTheModeSetter) {
  const TkqWebPageOptimizer engine;
  EXPECT_EQ(engine.DetectLanMode(), wpodTryAutoDetect);
  EXPECT_TRUE(engine.Html_MakeNS4Comp());
  EXPECT_TRUE(engine.Html_UseShortTags());
  // Server-side blocks are analysed again once the mode allows it.
  TkqWebPageOptimizer switched = Engine(wpodHtmlMixOnlyDo, false);
  // The mode is changed after Engine set it, and the next Parse follows the new mode.
  switched.SetDetectLanMode(wpodTryAutoDetect);
  QString page = QStringLiteral("<?php echo 'a  b'; ?>");
  switched.Parse(page);
  EXPECT_EQ(page, QStringLiteral("<?php echo 'a b'; ?>"));
}

// A page with a start marker and no end marker; Start and End are the markers the error must name.
struct UnendedPageCase {
  const char* Name;
  TkqWPOdetectLanMode Mode;
  const char* Page;
  const char* Start;
  const char* End;
};

class UnendedTest : public testing::TestWithParam<UnendedPageCase> {};

TEST_P(UnendedTest, RaisesAndLeavesThePageAsItWas) {
  const UnendedPageCase& c = GetParam();
  const QString original = QString::fromUtf8(c.Page);
  QString page = original;
  // Line breaks are on, so the passes would change "<p>  a</p>" if their work were kept.
  ExpectTagMatchError(
      c.Page, [&] { Engine(c.Mode, true).Parse(page); }, c.Start, c.End);
  // Compared with the copy taken before Parse: after the error the caller's string holds the page
  // unchanged, with none of the earlier passes' work.
  EXPECT_EQ(page, original);
}

// In AspLineComment the %> on the comment's line does not end the comment: the error asks for a
// CRLF. The Perl comment's start is again "# ".
INSTANTIATE_TEST_SUITE_P(
    Pages, UnendedTest,
    testing::Values(
        UnendedPageCase{"HtmlComment", wpodHtmlMixOnlyDo, "<p>  a</p> <!-- note", "<!--", "-->"},
        UnendedPageCase{"Script", wpodHtmlMixOnlyDo, "<p>  a</p> <script>x", "<script",
                        "</script>"},
        UnendedPageCase{"AspLineComment", wpodTryAutoDetect, "<p>  a</p><% x = 1 ' note %>", "'",
                        "\r\n"},
        UnendedPageCase{"CssComment", wpodCssOnlyDo, "a  { } /* note", "/*", "*/"},
        UnendedPageCase{"PerlLineComment", wpodPerlDefault, "x;  # note", "# ", "\r\n"}),
    TCaseName());

}  // namespace
