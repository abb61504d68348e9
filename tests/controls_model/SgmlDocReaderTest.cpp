// Tests of the SGML/HTML tokenizer: element offsets, attributes, comments, declarations,
// malformed markup, line counting and the word scanner.

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "controls/model/SgmlDocReader.h"
#include "testutil/QtPrint.h"

namespace {

// Every element of a document, read the way callers loop.
std::vector<TkqElementExCore> Tokenize(const QString& AText, TkqElementExCore* ALast = nullptr) {
  // Offsets in the reader's results are byte offsets into this UTF-16 text, twice the character
  // index. Pointer arithmetic below therefore halves them.
  const TkqSgmlCharPtr text = SgmlStrPtr(AText);
  std::vector<TkqElementExCore> elements;
  TkqElementExCore element;
  // Must run once before the first search. Each later search resumes from c.
  TkqSgmlDocReader::InitOnceInDocStr(text, element);
  TkqSgmlCharPtr c = text;
  // The guard caps the loop at 10000 elements, so a reader that stops advancing fails the test
  // instead of hanging it.
  for (int guard = 0; guard < 10000; ++guard) {
    TkqSgmlDocReader::SearchInDocStr_ForElementEx_Any(text, c, element);
    // A negative start or after position means no further element. That last result is still
    // handed out through ALast, so counters after the final element can be checked.
    if (element.TagPosStart < 0 || element.TagPosAfter < 0) break;
    elements.push_back(element);
    // The next search continues from the pointer the found element leaves in TagCharPtr.
    c = element.TagCharPtr;
  }
  if (ALast) *ALast = element;
  return elements;
}

QString KindName(TkqElementExOpenDataKind AKind) {
  // The table is indexed by the kind's enum value, so its order has to follow the enum's.
  static const char* const names[] = {"start", "end", "doctype", "pi", "text", "comment", "null"};
  return QString::fromLatin1(names[AKind]);
}

// One line per element: kind, name or text, whether it closed, and its attributes.
QStringList Describe(const QString& AText) {
  const TkqSgmlCharPtr text = SgmlStrPtr(AText);
  QStringList lines;
  for (const TkqElementExCore& e : Tokenize(AText)) {
    QString line = KindName(e.TagResult_Kind) + " ";
    // Text elements are described by their text and all others by their name. A comment's name is
    // empty, giving "comment ".
    line += e.TagResult_Kind == odkText ? TkqSgmlDocReader::ExtractStrInTag_Text(text, e)
                                        : TkqSgmlDocReader::ExtractStrInTag_Name(text, e);
    for (const TkqElementExAttrDataItem& a : e.Attr.ResultItemArray) {
      line += " " + TkqSgmlDocReader::ExtractStrInAtt_Key(text, a);
      // A non-negative AttSigPosStart means the attribute has an "=", so key-only attributes such
      // as "c" get no brackets.
      if (a.AttSigPosStart >= 0)
        line += "=[" + TkqSgmlDocReader::ExtractStrInAtt_Val(text, a) + "]";
    }
    if (!e.TagResult_Close) line += " unclosed";
    lines.append(line);
  }
  return lines;
}

}  // namespace

TEST(SgmlDocReader, ByteOffsetsOfTextAndTag) {
  const QString doc = QStringLiteral("ab<i>");
  const std::vector<TkqElementExCore> e = Tokenize(doc);
  // In "ab<i>", the text ends with TexPosEnd 2, the byte of "b", and TagPosAfter 4. The tag's name
  // spans bytes 6..8. Its ">" is at byte 8 (CloPosEnd and TagPosEnd), and TagPosAfter 10 is one
  // past it.
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].TagResult_Kind, odkText);
  EXPECT_EQ(e[0].TagPosStart, 0);
  EXPECT_EQ(e[0].TagPosAfter, 4);
  EXPECT_EQ(e[0].Text.TexPosStart, 0);
  EXPECT_EQ(e[0].Text.TexPosEnd, 2);
  EXPECT_EQ(e[0].Close.CloKind, cdkText);
  EXPECT_EQ(e[1].TagResult_Kind, odkTagStart);
  EXPECT_EQ(e[1].TagPosStart, 4);
  EXPECT_EQ(e[1].Name.NamPosStart, 6);
  EXPECT_EQ(e[1].Name.NamPosAfter, 8);
  EXPECT_EQ(e[1].Close.CloPosEnd, 8);
  EXPECT_EQ(e[1].TagPosEnd, 8);
  EXPECT_EQ(e[1].TagPosAfter, 10);
  EXPECT_TRUE(e[1].TagResult_Close);
  EXPECT_EQ(TkqSgmlDocReader::ExtractStrInDoc_Tag(SgmlStrPtr(doc), e[1]), "<i>");
}

TEST(SgmlDocReader, ElementsOfWellFormedAndMalformedMarkup) {
  struct Case {
    const char* name;
    QString doc;
    QStringList expected;
  };
  // Notable rows: a quoted value is cut at ">" and the rest becomes text, but "<" inside quotes is
  // kept. A lone "<" yields a start tag with an empty name. Junk before attributes is skipped.
  // Text made only of white space yields no elements.
  const Case cases[] = {
      {"quoted attribute", "<p class='a b'>x</p>", {"start p class=[a b]", "text x", "end p"}},
      {"attributes of every form",
       "<input a=1 b = \"2\" c d-e:f='' >",
       {"start input a=[1] b=[2] c d-e:f=[]"}},
      {"self-closing", "<br/>", {"start br"}},
      {"comment with inner dashes", "<!-- a -- b -->", {"comment "}},
      {"comment closed by --!>", "<!-- a --!>x", {"comment ", "text x"}},
      {"empty comment", "<!---->y", {"comment ", "text y"}},
      {"doctype", "<!DOCTYPE html>", {"doctype DOCTYPE"}},
      {"processing instruction", "<?xml version='1.0'?>", {"pi xml version=[1.0]"}},
      {"unquoted value ends at <", "<a href=x<b>", {"start a href=[x]", "start b"}},
      {"< inside quotes", "<a title='1<2>3'>", {"start a title=[1<2>3]"}},
      {"> ends a quoted value", "<a title='1>3'>", {"start a title=[1]", "text 3'>"}},
      {"lone < at the end", "x<", {"text x", "start  unclosed"}},
      {"tag without >", "<a href='x'", {"start a href=[x] unclosed"}},
      {"unterminated comment", "<!-- open", {"comment  unclosed"}},
      {"junk before attributes", "<a ## $ k=v>", {"start a k=[v]"}},
      {"end tag with spaces", "</ b >", {"end b"}},
      {"white space only", " \r\n\t ", {}},
      {"text keeps inner white space", "a b \n<i>", {"text a b \n", "start i"}},
  };
  for (const Case& c : cases) {
    // Labels every failure in the loop with the case name.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Describe(c.doc), c.expected);
  }
}

TEST(SgmlDocReader, CloseParts) {
  const QString doc = QStringLiteral("<br/><a href=x<b>");
  const std::vector<TkqElementExCore> e = Tokenize(doc);
  ASSERT_EQ(e.size(), 3u);
  // For "<br/>", the close part is a tag end starting at byte 6, the "/" at character 3.
  EXPECT_EQ(e[0].Close.CloKind, cdkTagEnd);
  EXPECT_EQ(e[0].Close.CloPosStart, 6);
  // The close part of <a lies just before the "<" of <b>.
  EXPECT_TRUE(e[1].Close.CloResult);
  // "<b" is at character 14, so the close part of <a ends at byte 27, just before it, and <a's
  // TagPosAfter is 28. The next element starts at exactly that byte.
  EXPECT_EQ(e[1].Close.CloPosEnd, 2 * doc.lastIndexOf("<b") - 1);
  EXPECT_EQ(e[1].TagPosAfter, 2 * doc.lastIndexOf("<b"));
}

TEST(SgmlDocReader, CommentAndDeclarationBodies) {
  const QString doc = QStringLiteral("<!-- a -- b --><!DOCTYPE html>");
  const TkqSgmlCharPtr text = SgmlStrPtr(doc);
  const std::vector<TkqElementExCore> e = Tokenize(doc);
  ASSERT_EQ(e.size(), 2u);
  // The body runs to the last dash run, which the close part takes with the ">".
  EXPECT_EQ(e[0].Comment.ComPosStart, 8);
  EXPECT_EQ(e[0].Comment.ComPosAfter, 2 * doc.indexOf("-->"));
  EXPECT_EQ(e[0].Close.CloPosStart, 2 * doc.indexOf("-->"));
  EXPECT_EQ(e[0].Close.CloPosEnd, 2 * doc.indexOf(">"));
  EXPECT_EQ(e[1].DocType.DtPosStart, 2 * doc.indexOf(" html"));
  EXPECT_EQ(e[1].DocType.DtPosAfter, 2 * (doc.size() - 1));
  // The halved byte offsets turn into a character pointer and a count, proving the doctype body is
  // exactly " html".
  EXPECT_EQ(QString::fromUtf16(text + e[1].DocType.DtPosStart / 2,
                               (e[1].DocType.DtPosAfter - e[1].DocType.DtPosStart) / 2),
            " html");
}

TEST(SgmlDocReader, LinesAreCountedOnce) {
  TkqElementExCore last;
  Tokenize(QStringLiteral("a\r\nb"), &last);
  // "\r\n" counts as one break, and the first line counts as 1, so one break gives 2.
  EXPECT_EQ(last.CurNewLineStartedCount, 2u);

  // Line breaks that scanners look ahead over (inside tags, before a failed attribute, in a
  // comment's closing run) count once.
  const QString doc = QStringLiteral("<a\n>\n<!-- x --\n>\n<?p\n a='1'\n?>\n<b c='1\r\n2'>z");
  const std::vector<TkqElementExCore> e = Tokenize(doc, &last);
  EXPECT_EQ(last.CurNewLineStartedCount, 9u);
  EXPECT_EQ(last.CurNewLineStartedPtr, SgmlStrPtr(doc) + doc.indexOf("2'>z"));
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[3].Open.OpeNewLineStartedCount, 8);
  EXPECT_EQ(e[4].Open.OpeNewLineStartedCount, 9);
  EXPECT_EQ(TkqSgmlDocReader::CalcInAnyStr_ColInLine(last.CurNewLineStartedPtr,
                                                     SgmlStrPtr(doc) + e[4].TagPosStart / 2),
            3);

  TkqElementExCore blank;
  Tokenize(QStringLiteral("\n\r\n\r  "), &blank);
  EXPECT_EQ(blank.TagPosStart, -1);
  EXPECT_EQ(blank.CurNewLineStartedCount, 4u);
}

TEST(SgmlDocReader, LongJunkInsideATagIsPassedInALoop) {
  // A run of 200000 '#' between the tag name and the attribute must be passed and still yield k=v.
  const QString doc = "<a " + QString(200000, u'#') + " k=v>";
  EXPECT_EQ(Describe(doc), QStringList{"start a k=[v]"});
}

TEST(SgmlDocReader, SearchForNamedTagsAndExtract) {
  const QString doc = QStringLiteral("<HTML><Title a=1 B=2>Hi <b>you</b></TITLE></html>");
  const TkqSgmlCharPtr text = SgmlStrPtr(doc);
  // Tag names match regardless of case: "TITLE" finds "<Title", and "title" below finds
  // "</TITLE>".
  const TkqElementExCore start =
      TkqSgmlDocReader::SearchInDocStr_ForElementEx_TagStart(text, text, "TITLE");
  ASSERT_GE(start.TagPosStart, 0);
  EXPECT_EQ(start.TagPosStart, 2 * doc.indexOf("<Title"));
  const TkqElementExCore end =
      TkqSgmlDocReader::SearchInDocStr_ForElementEx_PairTagEnd(text, start.TagCharPtr, "title");
  ASSERT_GE(end.TagPosStart, 0);
  EXPECT_EQ(TkqSgmlDocReader::ExtractStrBetweenTags_Val(text, start, end), "Hi <b>you</b>");
  EXPECT_EQ(TkqSgmlDocReader::ExtractStrInDoc_TagsBetween(text, start, end), "Hi <b>you</b>");

  bool found = false;
  // Attribute lookup ignores case ("b" finds "B=2"). A missing key gives an empty value with found
  // false, and the index of the first attribute is 0.
  EXPECT_EQ(TkqSgmlDocReader::ExtractStrInTag_AttVal(text, start.Attr.ResultItemArray, "b", found),
            "2");
  EXPECT_TRUE(found);
  EXPECT_EQ(TkqSgmlDocReader::ExtractStrInTag_AttIdx(text, start.Attr.ResultItemArray, "a"), 0);
  EXPECT_EQ(TkqSgmlDocReader::ExtractStrInTag_AttVal(text, start.Attr.ResultItemArray, "c", found),
            "");
  EXPECT_FALSE(found);

  const TkqElementExCore none =
      TkqSgmlDocReader::SearchInDocStr_ForElementEx_TagStart(text, text, "table");
  // An absent tag is reported by a negative TagPosStart, not by an exception.
  EXPECT_LT(none.TagPosStart, 0);
}

TEST(SgmlDocReader, WordScanner) {
  struct Case {
    const char* name;
    QString text;
    bool handleSgml;
    QStringList words;
  };
  const Case cases[] = {
      {"separators", "(one), two/three | four?", false, {"one", "two", "three", "four"}},
      {"dots and dashes inside words",
       "e.g. a-b x--y end.",
       false,
       {"e.g", "a-b", "x", "y", "end"}},
      {"entities are separators", "caf&eacute;&amp;bar &zz; x", true, {"caf", "bar", "zz", "x"}},
      {"entities without SGML handling", "a&amp;b", false, {"a", "amp", "b"}},
      {"nothing", " ., ", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TkqSgmlCharPtr text = SgmlStrPtr(c.text);
    TkqTextExCore word;
    TkqSgmlDocReader::InitOnceInTextStr(text, word);
    QStringList words;
    TkqSgmlCharPtr p = text;
    for (int guard = 0; guard < 100; ++guard) {
      TkqSgmlDocReader::SearchInTextStr_ForElementEx_Word(p, word, csUtf8, c.handleSgml);
      // A null WrdPosStartPtr means no word is left. Otherwise the next scan resumes at
      // WrdPosAfterPtr.
      if (!word.WrdPosStartPtr) break;
      words.append(TkqSgmlDocReader::ExtractStrInText_Word(text, word));
      p = word.WrdPosAfterPtr;
    }
    EXPECT_EQ(words, c.words);
  }
}
