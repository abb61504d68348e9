// Tests of the web page optimizer's text passes, each alone: tables of input and output, at top
// level and inside server-side strings, and the protected blocks they step over.

#include "WebPageTestSupport.h"
#include "plugins/WebPageOptimizer/WebPagePasses.h"

namespace {

using CaseNames::PrintTo;

// Table tests for the web page optimizer's text passes and for the protected blocks they step
// over. Each PassCase names a pass, whether its text is top level, and the text before and after
// the pass. PassTest builds block spans for that level and calls the pass with a "\r\n" line break
// and a one-entry short-tag table. ProtectedBlockTest checks what ProtectedBlockAt finds at offset
// 0. UnendedBlockTest expects each pass to raise the tag-match error for a block that is never
// closed, and the last test checks how TextEdited applies a list of edits.
struct PassCase {
  const char* Name;
  TkqHtmlPass Pass;
  bool TopLevel;
  const char16_t* In;
  const char16_t* Out;
};

// The one short tag maps "strong" to "b". The ShortTags case shows the match ignores case and
// needs the whole name, so "<strongest>" stays.
constexpr std::array<TkqShortTag, 1> kTestShortTags{{{u"strong", u"b"}}};

class PassTest : public testing::TestWithParam<PassCase> {};

TEST_P(PassTest, TurnsTheInputIntoTheOutput) {
  const PassCase& c = GetParam();
  QString text = QString::fromUtf16(c.In);
  // The spans get the same top-level flag the options carry. The cases with false show that inside
  // a string, pre and script markers are plain text: the comment in a script goes and the blank
  // runs in a pre collapse.
  TkqBlockSpans blocks(c.TopLevel);
  c.Pass(text, {.TopLevel = c.TopLevel, .LineBreak = "\r\n", .ShortTags = kTestShortTags}, blocks);
  EXPECT_EQ(text, QString::fromUtf16(c.Out));
}

// In SearchGoesOnThreeLater only the blank after the first '<' goes: "< < b" becomes "<< b". In
// LineBreaksBeforeBlockTags a break goes before <DIV>, <li> and the first <span>, but not at the
// text's start or before the "<span" left open at its end.
INSTANTIATE_TEST_SUITE_P(
    HtmlPasses, PassTest,
    testing::Values(
        PassCase{"CommentGoes", RemoveHtmlComments, true, u"<!-- x --><b>y</b>", u"<b>y</b>"},
        PassCase{"EmptyComment", RemoveHtmlComments, true, u"a<!---->b", u"ab"},
        PassCase{"CommentInScriptStays", RemoveHtmlComments, true, u"<SCRIPT><!-- a --></Script>",
                 u"<SCRIPT><!-- a --></Script>"},
        PassCase{"IncludeStays", RemoveHtmlComments, true, u"<!--#include virtual=x-->",
                 u"<!--#include virtual=x-->"},
        PassCase{"IncludeBehindCommentStays", RemoveHtmlComments, true,
                 u"<!-- a --><!--#include x-->", u"<!--#include x-->"},
        PassCase{"ScriptBehindCommentStays", RemoveHtmlComments, true,
                 u"<!-- a --><script><!-- b --></script>", u"<script><!-- b --></script>"},
        PassCase{"InsideAStringBlocksAreText", RemoveHtmlComments, false,
                 u"<script><!-- a --></script>", u"<script></script>"},
        PassCase{"MarkCharactersGo", RemoveHtmlComments, true, u"a\bb", u"ab"},
        PassCase{"ControlCharsBlank", BlankControlChars, true, u"a\tb\r\nc\x1f", u"a b  c "},
        PassCase{"ControlCharsInPreStay", BlankControlChars, true, u"<pre>\t</pre>\t",
                 u"<pre>\t</pre> "},
        PassCase{"RunsKeepOne", CollapseBlankRuns, true, u"a   b ", u"a b "},
        PassCase{"RunsInPreStay", CollapseBlankRuns, true, u"<pre>a  b</pre>  c",
                 u"<pre>a  b</pre> c"},
        PassCase{"RunsInStringsCollapse", CollapseBlankRuns, false, u"<pre>a  b</pre>",
                 u"<pre>a b</pre>"},
        PassCase{"BlankBetweenTags", RemoveBlanksBetweenTags, true, u"</p> <p> a <b>",
                 u"</p><p> a <b>"},
        PassCase{"BlankBetweenTagsInPre", RemoveBlanksBetweenTags, true, u"<pre>> <</pre>",
                 u"<pre>> <</pre>"},
        PassCase{"Edges", TrimBlankEdges, true, u" a ", u"a"},
        PassCase{"EdgesOfStringsStay", TrimBlankEdges, false, u" a ", u" a "},
        PassCase{"BlankBeforeTagEnd", RemoveBlanksBeforeTagEnds, true, u"<b >< i  >", u"<b>< i >"},
        PassCase{"BlankBeforeTagEndInScript", RemoveBlanksBeforeTagEnds, true,
                 u"<script>a >b</script>", u"<script>a >b</script>"},
        PassCase{"BlankAfterTagStart", RemoveBlanksAfterTagStarts, true, u"< b>", u"<b>"},
        PassCase{"SearchGoesOnThreeLater", RemoveBlanksAfterTagStarts, true, u"< < b", u"<< b"},
        PassCase{"BlankAfterTagStartInPre", RemoveBlanksAfterTagStarts, true, u"<pre>a < b</pre>",
                 u"<pre>a < b</pre>"},
        PassCase{"LineBreaksBeforeBlockTags", InsertNs4LineBreaks, true,
                 u"<P class=x>a</P><DIV>b<li>c<span>d<span",
                 u"<P class=x>a</P>\r\n<DIV>b\r\n<li>c\r\n<span>d<span"},
        PassCase{"NoLineBreaksBeforeOtherTags", InsertNs4LineBreaks, true,
                 u"a<link><pre>x</pre><ul\r>", u"a<link><pre>x</pre><ul\r>"},
        PassCase{"NoLineBreaksInScripts", InsertNs4LineBreaks, true, u"a<script><p></script>",
                 u"a<script><p></script>"},
        PassCase{"ShortTags", ShortenTags, true, u"<STRONG>x</strong><strongest>",
                 u"<b>x</b><strongest>"},
        PassCase{"ShortTagsNotInPre", ShortenTags, true, u"<pre><strong></pre>",
                 u"<pre><strong></pre>"}),
    TCaseName());

// Default options carry an empty line break and no short tags, so both passes leave "<p>" and
// "<strong>" untouched.
TEST(PassOptionsTest, AnEmptyLineBreakOrShortTagListLeavesTheText) {
  QString text = QStringLiteral("x<p><strong>");
  TkqBlockSpans blocks(true);
  InsertNs4LineBreaks(text, {}, blocks);
  ShortenTags(text, {}, blocks);
  EXPECT_EQ(text, QStringLiteral("x<p><strong>"));
}

// OptimizeCss takes no options or spans. Traced: "{\r\n  color" has its control characters blanked
// and its four-blank run cut to one, giving "{ color". The leading blanks and the trailing line
// break are trimmed.
TEST(CssPassTest, BlanksControlCharsCollapsesRunsAndTrimsTheEdges) {
  QString text = QStringLiteral("  a {\r\n  color: red;\t}\r\n");
  OptimizeCss(text);
  EXPECT_EQ(text, QStringLiteral("a { color: red; }"));
}

// ContentBegin and End are offsets into Text. For "<pre>a</pre>", ContentBegin is 4, just past the
// "<pre" marker, and End is 12, just past the end tag.
struct BlockCase {
  const char* Name;
  const char16_t* Text;
  const char16_t* Start;  // null: no block
  int ContentBegin;
  int End;
};

class ProtectedBlockTest : public testing::TestWithParam<BlockCase> {};

TEST_P(ProtectedBlockTest, IsFoundWithItsMarkersAndExtent) {
  const BlockCase& c = GetParam();
  const QString text = QString::fromUtf16(c.Text);
  // Only offset 0 is checked, so each case's block must start its text.
  const std::optional<TkqProtectedBlock> block = ProtectedBlockAt(text, 0);
  ASSERT_EQ(block.has_value(), c.Start != nullptr);
  // With no block expected, this return keeps the test from dereferencing an empty optional.
  if (!block) return;
  // The found marker is lower case, which is why the "<?XML" and "<Script>" cases expect "<?xml"
  // and "<script".
  EXPECT_EQ(block->Markers->Start, QStringView(c.Start));
  EXPECT_EQ(block->ContentBegin, c.ContentBegin);
  EXPECT_EQ(block->End, c.End);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, ProtectedBlockTest,
    testing::Values(
        BlockCase{"AspComment", u"<%--x--%>", u"<%", 2, 9},
        BlockCase{"AspDirective", u"<@% x %>", u"<@%", 3, 8},
        BlockCase{"JspTag", u"<jsp:x/>", u"<jsp:", 5, 8},
        BlockCase{"XmlDeclarationInCapitals", u"<?XML x?>", u"<?xml", 5, 9},
        BlockCase{"Php", u"<?php x?>", u"<?php", 5, 9},
        BlockCase{"ShortPhp", u"<?= x ?>", u"<?", 2, 8},
        BlockCase{"Include", u"<!--#x-->", u"<!--#", 5, 9},
        BlockCase{"ScriptInMixedCase", u"<Script>a</SCRIPT>b", u"<script", 7, 18},
        BlockCase{"Pre", u"<pre>a</pre>", u"<pre", 4, 12},
        BlockCase{"PreEndTagWithALineBreak", u"<PRE>a</PRE\n>b", u"<pre", 4, 13},
        BlockCase{"ScriptEndTagWithBlanks", u"<script>a</script \t\r\n>b", u"<script", 7, 22},
        BlockCase{"PreEndTagWithAttributeIsNoEnd", u"<pre>a</pre x></pre>", u"<pre", 4, 20},
        BlockCase{"PartOfAMarker", u"<scrip", nullptr, 0, 0},
        BlockCase{"OtherTag", u"<p>", nullptr, 0, 0}),
    TCaseName());

// The fields are UTF-8 because ExpectTagMatchError takes its input as a const char* and its
// markers as QStrings.
struct UnendedBlockCase {
  const char* Name;
  TkqHtmlPass Pass;
  const char* Text;
  const char* Start;
  const char* End;
};

class UnendedBlockTest : public testing::TestWithParam<UnendedBlockCase> {};

TEST_P(UnendedBlockTest, RaisesTheTagMatchErrorWithBothMarkers) {
  const UnendedBlockCase& c = GetParam();
  QString text = QString::fromUtf8(c.Text);
  TkqBlockSpans blocks(true);
  // The pass gets empty options. If no error is thrown, the test fails.
  ExpectTagMatchError(
      c.Text, [&] { c.Pass(text, {}, blocks); }, c.Start, c.End);
}

// "</pr>" and a "</pre" with no closing '>' do not end a pre block. The last five cases end right
// after a start marker, and each still names the marker's end.
INSTANTIATE_TEST_SUITE_P(
    Blocks, UnendedBlockTest,
    testing::Values(
        UnendedBlockCase{"Comment", RemoveHtmlComments, "<!-- note", "<!--", "-->"},
        UnendedBlockCase{"Script", RemoveHtmlComments, "<p><script>x", "<script", "</script>"},
        UnendedBlockCase{"PreWithAShortEndTag", CollapseBlankRuns, "a  <pre>x</pr>", "<pre",
                         "</pre>"},
        UnendedBlockCase{"PreEndTagUnclosed", CollapseBlankRuns, "<pre>x</pre\n", "<pre", "</pre>"},
        UnendedBlockCase{"Asp", BlankControlChars, "<% x %", "<%", "%>"},
        UnendedBlockCase{"Php", RemoveBlanksBetweenTags, "<?php x", "<?php", "?>"},
        // A text that ends right behind a start marker.
        UnendedBlockCase{"EndsAtComment", RemoveHtmlComments, "<p>  a</p>\r\n<!--", "<!--", "-->"},
        UnendedBlockCase{"EndsAtInclude", RemoveHtmlComments, "a <!--#", "<!--#", "-->"},
        UnendedBlockCase{"EndsAtAsp", BlankControlChars, "a <%", "<%", "%>"},
        UnendedBlockCase{"EndsAtScript", CollapseBlankRuns, "a <SCRIPT", "<script", "</script>"},
        UnendedBlockCase{"EndsAtPre", RemoveHtmlComments, "a <pre", "<pre", "</pre>"}),
    TCaseName());

// Each edit holds an offset, a length and a replacement, all against the original text. On
// "abcdef": "<" is inserted at 0, "bc" becomes "x" and "e" is deleted, giving "<axdf".
TEST(TextEditTest, AppliesEditsInOneCopy) {
  const std::vector<TkqTextEdit> edits{{0, 0, "<"}, {1, 2, "x"}, {4, 1, ""}};
  EXPECT_EQ(TextEdited(u"abcdef", edits), QStringLiteral("<axdf"));
  // An empty edit list gives back the text as it was.
  EXPECT_EQ(TextEdited(u"abc", {}), QStringLiteral("abc"));
}

}  // namespace
