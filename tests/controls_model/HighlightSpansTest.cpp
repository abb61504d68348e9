// Tests of the highlight modes' spans: INI, labels and HTML, positions across line breaks.

#include <gtest/gtest.h>

#include "controls/model/HighlightSpans.h"
#include "testutil/QtPrint.h"

// Found by gtest through the span's (global) namespace.
static void PrintTo(const TkqHighlightSpan& ASpan, std::ostream* os) {
  *os << "{" << ASpan.Start << ", " << ASpan.Length << ", " << int(ASpan.Format) << "}";
}

namespace {

using F = TkqHighlightFormat;

// Each row pairs a format with the bold flag and colour that HighlightFormatStyle must return. The
// format's int is streamed with each failure to name the failing row, since the enum has no
// printer of its own.
TEST(HighlightSpans, FormatsHaveTheirColoursAndWeights) {
  const struct {
    F format;
    bool bold;
    QColor color;
  } cases[] = {
      {F::Section, true, QColor(0, 0, 128)},
      {F::Comment, false, QColor(0, 128, 0)},
      {F::Plain, false, QColor()},  // the palette's text colour
      {F::Value, false, QColor(0, 0, 255)},
      {F::Label, true, QColor(0, 0, 255)},
      {F::Delimiter, true, QColor(128, 128, 128)},
      {F::TagName, false, QColor(0, 0, 255)},
      {F::AttributeKey, false, QColor(0, 0, 128)},
      {F::AttributeValue, false, QColor(128, 0, 0)},
      {F::Reset, false, QColor()},
  };
  for (const auto& c : cases) {
    const TkqHighlightStyle style = HighlightFormatStyle(c.format);
    EXPECT_EQ(style.Bold, c.bold) << int(c.format);
    EXPECT_EQ(style.Color, c.color) << int(c.format);
  }
}

// The cases show the INI rules. Key plus "=" is Plain and everything after the first "=" is one
// Value ("x=y=z" gives 2 and 3). "k=" gives no empty Value span. A line is a Section only when it
// starts at column 0 and is closed ("[open" and " [s]" stay Plain). An empty line gives no spans.
TEST(HighlightSpans, IniLines) {
  const struct {
    const char* line;
    TkqHighlightSpans spans;
  } cases[] = {
      {"[s]", {{0, 3, F::Section}}},
      {"a=1", {{0, 2, F::Plain}, {2, 1, F::Value}}},
      {"; c", {{0, 3, F::Comment}}},
      {"b", {{0, 1, F::Plain}}},
      {"x=y=z", {{0, 2, F::Plain}, {2, 3, F::Value}}},
      {" [s]", {{0, 4, F::Plain}}},  // not trimmed
      {"k=", {{0, 2, F::Plain}}},
      {"[open", {{0, 5, F::Plain}}},
      {"", {}},
  };
  // Each line is converted with QString(c.line) and streamed with its failure, so a failing row
  // names its input.
  for (const auto& c : cases) EXPECT_EQ(HighlightLineIni(QString(c.line)), c.spans) << c.line;
}

// A line ending in ":" becomes one Label span that includes the colon. A line without the colon,
// or an empty one, gives no spans at all.
TEST(HighlightSpans, LabelLines) {
  EXPECT_EQ(HighlightLineLabels(u"Name:"), (TkqHighlightSpans{{0, 5, F::Label}}));
  EXPECT_TRUE(HighlightLineLabels(u"Name").isEmpty());
  EXPECT_TRUE(HighlightLineLabels(u"").isEmpty());
}

TEST(HighlightSpans, WholeTextsCountEveryLineBreakAndBlankLine) {
  // A blank line between sections keeps later spans at their characters, whatever the breaks.
  for (const QString& br : {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r")}) {
    const QString text = "[a]" + br + "k=v" + br + br + "[b]" + br + "; c";
    // b is the offset of "[b]": "[a]" (3), one break, "k=v" (3), then two breaks for the blank
    // line. With "\r\n" that is 3 + 2 + 3 + 4 = 12.
    const int b = 3 + br.size() + 3 + 2 * br.size();
    const TkqHighlightSpans expected{{0, 3, F::Section},
                                     {3 + int(br.size()), 2, F::Plain},
                                     {5 + int(br.size()), 1, F::Value},
                                     {b, 3, F::Section},
                                     {b + 3 + int(br.size()), 3, F::Comment}};
    EXPECT_EQ(HighlightSpans(text, TkqHighlightMode::Ini), expected) << text.toStdString();
    // Checks the derived offset b against the text itself, so a wrong b cannot make the expected
    // spans and the result agree by accident.
    EXPECT_EQ(text.mid(b, 3), "[b]");
  }
  // Mixed breaks in one text. "Name:" is at 0, "\n" (1) and "value" (5) take 6 more, and "\r\n"
  // (2) puts "More:" at 13.
  EXPECT_EQ(HighlightSpans("Name:\nvalue\r\nMore:", TkqHighlightMode::Labels),
            (TkqHighlightSpans{{0, 5, F::Label}, {13, 5, F::Label}}));
  EXPECT_TRUE(HighlightSpans("", TkqHighlightMode::Ini).isEmpty());
}

TEST(HighlightSpans, HtmlPartsOfALink) {
  // <a href="x">Link</a>: delimiters, names, the key and the value without its quotes; the
  // link text keeps the reset format.
  const QString link = "<a href=\"x\">Link</a>";
  // First comes a Reset span over all 20 characters, then the parts in order. "<" is at 0, "a" at
  // 1, "href" at 3..6, x at 9 and ">" at 11. "</" is at 16, "a" at 18 and ">" at 19.
  const TkqHighlightSpans expected{
      {0, 20, F::Reset},       {0, 1, F::Delimiter},      {1, 1, F::TagName},
      {3, 4, F::AttributeKey}, {9, 1, F::AttributeValue}, {11, 1, F::Delimiter},
      {16, 2, F::Delimiter},   {18, 1, F::TagName},       {19, 1, F::Delimiter}};
  EXPECT_EQ(HighlightSpans(link, TkqHighlightMode::Html), expected);
  // Passing true drops only the leading whole-text Reset span. Every other span stays the same,
  // which is why the expectation is expected.sliced(1).
  EXPECT_EQ(HighlightSpans(link, TkqHighlightMode::Html, true), expected.sliced(1));
  EXPECT_TRUE(HighlightSpans("", TkqHighlightMode::Html).isEmpty());
}

TEST(HighlightSpans, HtmlCommentsAndDocTypeAcrossLines) {
  const QString text = "<!DOCTYPE html>\r\n<!-- c -->\n<b>";
  const TkqHighlightSpans spans = HighlightSpans(text, TkqHighlightMode::Html, true);
  // Returns the format of the span that starts at the part's first occurrence and has exactly its
  // length, or -1 when no span matches. Each part used below occurs once in the text.
  const auto formatOf = [&](const QString& APart) {
    const int at = int(text.indexOf(APart));
    for (const TkqHighlightSpan& span : spans)
      if (span.Start == at && span.Length == APart.size()) return int(span.Format);
    return -1;
  };
  EXPECT_EQ(formatOf("DOCTYPE"), int(F::TagName));
  EXPECT_EQ(formatOf(" c "), int(F::Comment));
  EXPECT_EQ(formatOf("b"), int(F::TagName));
  // Both characters of "\r\n" count as positions, so the last span sits at size() - 1.
  EXPECT_EQ(spans.last().Start, text.size() - 1);  // the closing ">" of <b>
}

}  // namespace
