// Tests of the HTML utilities: entity coding both ways, cleaning, link schemes and the
// keyword-density analysis.

#include <gtest/gtest.h>

#include "controls/model/HtmlEntityTables.h"
#include "controls/model/SgmlDocUtilities.h"
#include "foundation/SplitIntoWordsPhrases.h"
#include "testutil/QtPrint.h"

using U = TkqSgmlDocUtilities;

TEST(SgmlDocUtilities, CoreEntitiesBothWays) {
  EXPECT_EQ(U::PatchInText_Entities_FromCharsToNames("a<b & c"), "a&lt;b &amp; c");
  EXPECT_EQ(U::PatchInText_Entities_FromCharsToNames("\"x\" 'y' >"),
            "&quot;x&quot; &apos;y&apos; &gt;");
  // The Verify variant leaves an existing "&lt;" as it is and encodes only the bare "<".
  EXPECT_EQ(U::PatchInText_Entities_FromCharsToNames_Verify("&lt; <"), "&lt; &lt;");
  // Names are decoded in one pass, so "&amp;lt;" becomes "&lt;" and not "<".
  EXPECT_EQ(U::PatchInText_Entities_FromNamesToChars("&amp;lt;"), "&lt;");
  EXPECT_EQ(U::PatchInText_Entities_FromNamesToChars("&lt;&gt;&quot;&apos;&amp;"), "<>\"'&");
  // One pass: the "&" decoded from &#38; does not start another reference.
  EXPECT_EQ(U::PatchInText_Entities_FromCodesToChars("&#38;#60; &#60;&#62;&#34;&#39;"),
            "&#60; <>\"'");
  // Only codes whose character has a core name are rewritten, and "&#65;" stays. "&#038;" becomes
  // "&amp;", while "&#0039;" is left as written.
  EXPECT_EQ(U::PatchInText_Entities_FromCodesToNames("&#60;&#65;&#038;&#0039;", csUtf8),
            "&lt;&#65;&amp;&#0039;");
  // kqEntityCoreChars and kqEntityCoreNames are parallel tables: entry i of one encodes to entry i
  // of the other. A character outside them gives "".
  for (int i = 0; i < kqEntityCoreChars.size(); ++i) {
    EXPECT_EQ(U::PatchInText_Entity_FromCharToName(kqEntityCoreChars[i][0]), kqEntityCoreNames[i]);
  }
  EXPECT_EQ(U::PatchInText_Entity_FromCharToName(u'a'), "");
}

TEST(SgmlDocUtilities, EntityDecoder) {
  struct Case {
    const char* name;
    QString input;
    TkqxCharset charset;
    bool namesCore, namesExt, codesAscii, codesCore, codesExt;
    QString expected;
  };
  // The switches are core names, extended names, ASCII codes, core codes and extended codes.
  // Hexadecimal references are never decoded. Under cs_Unknown, "&#65;" and "&amp;" stay while
  // "&copy;" is decoded. Under ISO-8859-1, &#9;, &#128;, &#1000; and "&#65" without ";" stay, and
  // only &#200; is decoded.
  const Case cases[] = {
      {"all options", "&#65;&amp;&copy;", csUtf8, true, true, true, true, true, "A&\u00A9"},
      {"hexadecimal stays", "&#x41;", csUtf8, true, true, true, true, true, "&#x41;"},
      {"unknown charset keeps ASCII", "&#65;&amp;&copy;", cs_Unknown, true, true, true, true, true,
       "&#65;&amp;\u00A9"},
      {"Latin-1 names keep their case", "&Agrave;&agrave;&AGRAVE;&sup2;&frac12;", csUtf8, false,
       true, false, false, false, "\u00C0\u00E0\u00C0\u00B2\u00BD"},
      {"code ranges", "&#9;&#128;&#200;&#1000;&#65", csIso8859_1, true, true, true, true, true,
       "&#9;&#128;\u00C8&#1000;&#65"},
      {"core codes only", "&#60;&#65;", csWindows1252, false, false, false, true, false, "<&#65;"},
      {"names off", "&lt;&eacute;", csUtf8, false, false, true, true, true, "&lt;&eacute;"},
      {"unknown and long names", "&bogus;&abcdefg; & ;", csUtf8, true, true, true, true, true,
       "&bogus;&abcdefg; & ;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(U::PatchInText_HTML_Convert_ToChars(c.input, c.charset, c.namesCore, c.namesExt,
                                                  c.codesAscii, c.codesCore, c.codesExt),
              c.expected);
  }
  // The Latin-1 name table has 96 entries, the last being "yuml".
  EXPECT_EQ(kqEntityLatin1Names.size(), 96);
  EXPECT_EQ(kqEntityLatin1Names.last(), "yuml");
}

TEST(SgmlDocUtilities, Cleaning) {
  EXPECT_EQ(U::Sgml_RemoveInText_Tags("a<b>c</b>d"), "acd");
  // Only complete "<...>" pairs are removed; a ">" before a "<" is plain text.
  EXPECT_EQ(U::Sgml_RemoveInText_Tags("a>b<c"), "a>b<c");
  EXPECT_EQ(U::Sgml_RemoveInText_Ignorable_WhiteSpaces("<  p\r\n\tx\r  y\n >"), "<p x y>");
  // Runs of white space shrink as shown. Tabs collapse to one space and four spaces to two. Three
  // line breaks keep two, and spaces inside a tag's angle brackets go.
  EXPECT_EQ(U::Sgml_RemoveInText_Duplicate_WhiteSpaces("a\t\tb    c\r\n\r\n\r\n d < p >"),
            "a b  c\r\n\r\nd <p>");
  EXPECT_EQ(U::CleanAttributeValue("  v \t"), "v");
  // A comment or an end tag is enough to count as HTML. A lone ">" or an empty text is not.
  EXPECT_TRUE(U::TestTextContains_HTML("x <!-- c -->"));
  EXPECT_TRUE(U::TestTextContains_HTML("a</b>"));
  EXPECT_FALSE(U::TestTextContains_HTML("a > b"));
  EXPECT_FALSE(U::TestTextContains_HTML(""));
}

TEST(SgmlDocUtilities, LinkSchemes) {
  bool mailto = false;
  // The scheme ignores case and white space around itself and the ":". The address is returned
  // trimmed, and mailto reports whether the scheme matched.
  EXPECT_EQ(U::CheckIsMailtoEmailAndExtract(" MailTo : xyz  ", mailto), "xyz");
  EXPECT_TRUE(mailto);
  EXPECT_EQ(U::CheckIsMailtoEmailAndExtract("news:x", mailto), "");
  EXPECT_FALSE(mailto);
  EXPECT_TRUE(U::CheckIsMailtoEmail("mailto:"));
  EXPECT_FALSE(U::CheckIsMailtoEmail("mail to:x"));
  // The scheme must be an exact name: "ftps" passes but "ftpx" does not, and "tel" is not telnet.
  EXPECT_TRUE(U::CheckIsFTP("  FTPS :x"));
  EXPECT_TRUE(U::CheckIsFTP("ftp:x"));
  EXPECT_FALSE(U::CheckIsFTP("ftpx:x"));
  EXPECT_TRUE(U::CheckIsTelnet("telnet:h"));
  EXPECT_FALSE(U::CheckIsTelnet("tel:x"));
  EXPECT_TRUE(U::CheckIsUsenet("\tNEWS:group"));
  EXPECT_FALSE(U::CheckIsUsenet("newsx"));
}

TEST(SgmlDocUtilities, CommentCleanerTakesTheFirstCommentOnly) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Only the first comment is removed, and "<! -- c -- >" with spaces counts as one. A comment
  // after a script block stays, and style content is untouched. The non-ASCII cases check that
  // removal keeps the characters around it intact.
  const Case cases[] = {
      {"a<!-- x -->b<!--y-->", "ab<!--y-->"},
      {"<SCRIPT type=x>s</script>a<!-- c -->", "<SCRIPT type=x>s</script>a<!-- c -->"},
      {"<style>p{}</style>", "<style>p{}</style>"},
      {"\u00e9<! -- c -- >\u00e9", "\u00e9\u00e9"},
      {"no comment", "no comment"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(U::Sgml_RemoveInText_Ignorable_Comments(QString::fromUtf8(c.in)),
              QString::fromUtf8(c.out));
}

TEST(SgmlDocUtilities, AttributeNames) {
  // "data-1" contributes only "1". With true, the upper-case "HREF" is left out and only "id" is
  // returned.
  EXPECT_EQ(U::SearchInTag_ForAttributes_ExtractNames("<a href=\"x\" title='y' data-1=z>", false),
            QStringList({"href", "title", "1"}));
  EXPECT_EQ(U::SearchInTag_ForAttributes_ExtractNames("<A HREF=\"x\" id=y>", true),
            QStringList({"id"}));
  EXPECT_EQ(U::SearchInTag_ForAttributes_ExtractNames("<A HREF=\"x\" id=y>", false),
            QStringList({"HREF", "id"}));
  EXPECT_TRUE(U::SearchInTag_ForAttributes_ExtractNames("<br>", false).isEmpty());
}

TEST(SgmlDocUtilities, AddTagInside) {
  QString page = "<html><HEAD lang=en><title>t</title></head>";
  // The tag is found regardless of case, and the new tag is inserted right after it. A second call
  // finds the meta already there and returns false. Without a head tag it returns false and leaves
  // the text unchanged.
  EXPECT_TRUE(U::Sgml_ChangeInText_FindTag_CheckAddTagInside("head", "meta", "<meta x>", page));
  EXPECT_EQ(page, "<html><HEAD lang=en><meta x><title>t</title></head>");
  EXPECT_FALSE(U::Sgml_ChangeInText_FindTag_CheckAddTagInside("head", "meta", "<meta x>", page));
  QString none = "<p>";
  EXPECT_FALSE(U::Sgml_ChangeInText_FindTag_CheckAddTagInside("head", "meta", "<meta>", none));
  EXPECT_EQ(none, "<p>");
}

TEST(SgmlDocUtilities, AttributeValues) {
  QString page = "\u00e9<body bgcolor=\"#fff\" Text=red><p link=\"x\">";
  EXPECT_EQ(U::Sgml_GetInText_FindTag_FindAttrVal("body", "bgcolor", page, false), "#fff");
  // Tag and attribute names match regardless of case. Passing true adds a missing attribute with
  // an empty value right after the tag name, as the next line shows.
  EXPECT_EQ(U::Sgml_GetInText_FindTag_FindAttrVal("BODY", "text", page, false), "red");
  // A later tag's attribute is not this tag's.
  EXPECT_EQ(U::Sgml_GetInText_FindTag_FindAttrVal("body", "link", page, true), "");
  EXPECT_EQ(page, "\u00e9<body link=\"\" bgcolor=\"#fff\" Text=red><p link=\"x\">");
  EXPECT_EQ(U::Sgml_GetInText_FindTag_FindAttrVal("table", "x", page, true), "");
  QString open = "<a href='x";
  // A value whose quote never closes gives an empty result.
  EXPECT_EQ(U::Sgml_GetInText_FindTag_FindAttrVal("a", "href", open, false), "");
}

namespace {

// Looks up the phrase among the phrases of AWords words and returns its weighted count. It returns
// -1 when either the phrase or its type is missing, so "not counted" can be asserted.
double Weighted(const TkqSplitIntoWordsPhrases_All& AAll, int AWords, const QString& APhrase) {
  const TkqSplitIntoWordsPhrases_Type* type = AAll.TypeOf(AWords);
  const TkqSplitIntoWordsPhrases* counter = type ? type->Find(APhrase) : nullptr;
  return counter ? counter->CountWeighted : -1;
}

}  // namespace

TEST(SgmlDocUtilities, KeywordDensityWeighsByPlace) {
  TkqHtml_SearchInDoc_TextValues values;
  values.Val_Title = 5;
  values.Val_TextNormal = 1;
  values.Val_TextHeaders = 4;
  values.Val_TextAnchors = 2;
  values.Val_MetaDescription = 3;
  values.Val_MetaKeywords = 6;
  values.Val_ImgAlt = 7;
  values.Val_ComAttrTitle = 8;
  const QString page = QStringLiteral(
      "<html><head><title>Big <b>Cat</b></title>"
      "<meta name='Description' content=' calm dog '><meta name=keywords content='owl'>"
      "<script>var hidden = 1;</script><style>p { hidden: 1 }</style></head>"
      "<body><meta name=description content='late'>"
      "<h1>alpha</h1><h6>omega</h6><a href=x title='tip'>link</a>"
      "<img alt='photo' title='pic'> plain &amp; <b>Simple</b></body></html>");
  TkqSplitIntoWordsPhrases_All result;
  // Each place has its own weight. The title counts as "big cat" in lower case despite the inner
  // <b>, and only the first description meta in the head counts. Script and style text is ignored,
  // and a description meta in the body counts for nothing.
  U::AnalyzeHTML_KeywordDensity(page, csUtf8, {}, &values, 0, 1, 2, result, true);
  struct Case {
    const char* phrase;
    int words;
    double weight;
  };
  const Case cases[] = {
      {"big cat", 2, 5}, {"calm dog", 2, 3}, {"owl", 1, 6},   {"alpha", 1, 4}, {"omega", 1, 1.5},
      {"link", 1, 2},    {"tip", 1, 8},      {"photo", 1, 7}, {"pic", 1, 8},   {"plain", 1, 1},
      {"simple", 1, 1},  {"hidden", 1, -1},  {"late", 1, -1}, {"var", 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phrase);
    EXPECT_DOUBLE_EQ(Weighted(result, c.words, c.phrase), c.weight);
  }
  // Percentages are computed; a heading weight of zero skips heading text.
  EXPECT_GT(result.TypeOf(1)->Find("owl")->PercentageWeighted, 0);
  values.Val_TextHeaders = 0;
  U::AnalyzeHTML_KeywordDensity(page, csUtf8, {}, &values, 0, 1, 1, result, true);
  // A heading weight of zero drops heading text altogether instead of counting it with weight 0.
  EXPECT_EQ(Weighted(result, 1, "alpha"), -1);
}

TEST(SgmlDocUtilities, KeywordDensityWithOneWeightAndTopLists) {
  TkqSplitIntoWordsPhrases_All result;
  // Without a values table, each of the three b's adds 0.5, giving 1.5. The listed "c" is excluded
  // from both the phrases and the total, which leaves 4 words.
  U::AnalyzeHTML_KeywordDensity("<p>b b b a c</p>", csUtf8, {"c"}, nullptr, 0.5f, 1, 1, result,
                                true);
  EXPECT_DOUBLE_EQ(Weighted(result, 1, "b"), 1.5);
  EXPECT_EQ(Weighted(result, 1, "c"), -1);
  EXPECT_EQ(result.WordCountTotal, 4);

  TkqHtml_SearchInDoc_TextValues values;
  values.Val_TextNormal = 1;
  values.Val_MaxResultsPerKind = 1;
  // Reusing result replaces the earlier analysis, so b is 2 here and not added on.
  // MaxResultsPerKind 1 keeps only the heaviest phrase.
  U::AnalyzeHTML_KeywordDensity("b b a", csUtf8, {}, &values, 0, 1, 1, result, true);
  EXPECT_EQ(result.TypeOf(1)->Phrases.Count(), 1);
  EXPECT_DOUBLE_EQ(Weighted(result, 1, "b"), 2);
}
