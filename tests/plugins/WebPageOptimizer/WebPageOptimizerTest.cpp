// Tests of the WebPageOptimizer built-in: its settings file, the mode it picks for a file, and
// real batches that rewrite pages in their own encodings, leave unchanged and unreadable pages
// alone and report pages the engine cannot read. Fixture: BuiltinTest with the optimizer.

#include <sys/stat.h>

#include "foundation/IniHelpers.h"
#include "plugins/WebPageOptimizer/WebPageOptimizer.h"
#include "plugins/common/FakeHost.h"
#include "plugins/common/PluginTestSupport.h"
#include "rtl/IniFile.h"
#include "testutil/CaseName.h"
#include "testutil/FileSizeLimit.h"

namespace {

using CaseNames::PrintTo;

// Reads the settings from INI text held in memory; an empty text gives a file without entries, so
// every setting takes its default.
TWebPageOptimizerSettings SettingsOf(const QString& AIniText) {
  TMemIniFile ini;
  IniFromText(ini, AIniText);
  return WebPageOptimizerSettings(ini);
}

TEST(WebPageOptimizerSettingsTest, AreReadFromTheSetupFileWithDefaultsForWhatItLacks) {
  const TWebPageOptimizerSettings defaults = SettingsOf(QString());
  EXPECT_TRUE(defaults.MakeNS4Comp);
  EXPECT_FALSE(defaults.UseShortTags || defaults.ParseServerSide ||
               defaults.SpecificFileTypeParsing);
  EXPECT_EQ(defaults.HtmlExtensions, QStringList({".htm", ".html", ".shtml", ".ssi", ".xhtml"}));
  EXPECT_EQ(defaults.PhpExtensions, QStringList({".php", ".php3"}));

  // The extension lists are split on the separator set under GeneralInit: " .php ; .phtml " gives
  // ".php" and ".phtml" with the blanks trimmed. An empty CSS entry gives an empty list, not the
  // default, and the ASP list, absent here, keeps ".asp". The switches are read from 0, yes, 1 and
  // true alike.
  const TWebPageOptimizerSettings read = SettingsOf(
      "[GeneralInit]\nFileExtensionSeparator=;\n"
      "[SimpleOptions]\nHTML_Enable_HandleNetscape4Quirks=0\n"
      "HTML_Enable_ConvertToSmallTagsWhenPossible=yes\n"
      "HTML_Enable_ParseAndPackServerSideGeneratedOutput=1\n"
      "Other_Enable_SpecificFileTypeParsing=true\n"
      "[AdvancedOptions]\nServerSideLanguage_PHP_Extensions= .php ; .phtml \n"
      "SingleMethodParseType_CSS_Extensions=\n");
  EXPECT_FALSE(read.MakeNS4Comp);
  EXPECT_TRUE(read.UseShortTags && read.ParseServerSide && read.SpecificFileTypeParsing);
  EXPECT_EQ(read.PhpExtensions, QStringList({".php", ".phtml"}));
  EXPECT_TRUE(read.CssExtensions.isEmpty());
  EXPECT_EQ(read.AspExtensions, QStringList{".asp"});
}

struct ModeCase {
  const char* Name;
  const char* Path;
  bool ParseServerSide;
  bool SpecificFileTypeParsing;
  TkqWPOdetectLanMode Mode;
};

class WebPageOptimizerModeTest : public testing::TestWithParam<ModeCase> {};

// Only the two switches are set; the extension lists are those of a default-constructed settings
// object.
TEST_P(WebPageOptimizerModeTest, FollowsTheExtensionAndTheSwitches) {
  const ModeCase& c = GetParam();
  TWebPageOptimizerSettings settings;
  settings.ParseServerSide = c.ParseServerSide;
  settings.SpecificFileTypeParsing = c.SpecificFileTypeParsing;
  // The path is streamed with a failure, so a wrong mode shows which file it came from.
  EXPECT_EQ(WebPageOptimizerMode(QString::fromUtf8(c.Path), settings), c.Mode) << c.Path;
}

INSTANTIATE_TEST_SUITE_P(
    Files, WebPageOptimizerModeTest,
    testing::Values(
        ModeCase{"PhpWithoutServerSideIsHtml", "/w/a.php", false, false, wpodHtmlMixOnlyDo},
        ModeCase{"CssWithoutServerSideIsHtml", "/w/a.css", false, false, wpodHtmlMixOnlyDo},
        ModeCase{"CssBySpecificTypes", "/w/a.css", false, true, wpodCssOnlyDo},
        ModeCase{"CssInCapitals", "/w/a.CSS", true, true, wpodCssOnlyDo},
        ModeCase{"CssWithoutSpecificTypesIsDetected", "/w/a.css", true, false, wpodTryAutoDetect},
        ModeCase{"HtmlInCapitals", "/w/a.HTML", true, false, wpodHtmlMixOnlyDo},
        ModeCase{"Shtml", "/w/a.shtml", true, false, wpodHtmlMixOnlyDo},
        ModeCase{"Php3", "/w/x.php3", true, false, wpodPhpDefault},
        ModeCase{"Asp", "/w/x.asp", true, false, wpodAspVbDefault},
        ModeCase{"Aspx", "/w/x.aspx", true, false, wpodAspVbDefault},
        ModeCase{"Jsp", "/w/x.jsp", true, false, wpodJspDefault},
        ModeCase{"Perl", "/w/x.pl", true, false, wpodPerlDefault},
        ModeCase{"OtherExtensionIsDetected", "/w/x.cfm", true, false, wpodTryAutoDetect},
        ModeCase{"FolderExtensionIsNoneOfTheFile", "/w/x.php/page", true, false,
                 wpodTryAutoDetect}),
    TCaseName());

// Writes the FF FE signature, then each UTF-16 code unit low byte first: 'Z', 0x005A, becomes 5A
// 00.
QByteArray Utf16LeBom(const QString& AText) {
  QByteArray bytes("\xFF\xFE");
  for (const QChar unit : AText) {
    bytes += char(unit.unicode() & 0xFF);
    bytes += char(unit.unicode() >> 8);
  }
  return bytes;
}

// Gives 0 when stat fails. An equal inode before and after a run shows the file was not replaced
// by another one.
ino_t Inode(const QString& APath) {
  struct stat facts {};
  return ::stat(QFile::encodeName(APath).constData(), &facts) == 0 ? facts.st_ino : 0;
}

class WebPageOptimizerTest : public BuiltinTest {
 protected:
  // Looks the optimizer up by its built-in name, so each test can pair it with a file pattern.
  void SetUp() override {
    BuiltinTest::SetUp();
    Optimizer = Builtin("WebPageOptimizer");
  }

  // Creates the parent folders first. A failing ASSERT here only leaves this helper, and the test
  // goes on.
  void Page(const QString& AName, const QByteArray& ABytes) const {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Root + AName).path()));
    WriteBytes(Root + AName, ABytes);
  }

  // A batch of one worker with the optimizer on APattern; ASetup is the settings file's text
  // (empty: the defaults).
  void RunOptimizer(const QString& APattern, const QByteArray& ASetup = QByteArray()) {
    // One worker, and no settings of its own besides the combination appended below.
    TBatchSettings settings = Settings({}, 1);
    QList<QPair<QString, QByteArray>> data;
    // The settings text is handed to the optimizer as its Setup data; when it is empty no data is
    // given at all, and the optimizer uses its defaults.
    if (!ASetup.isEmpty()) data = {{"Setup", U8(QString::fromUtf8(ASetup))}};
    settings.Combinations.append({APattern, Optimizer, data});
    Run(settings);
  }

  // Null until SetUp finds the built-in.
  TPluginStoredLibInfo* Optimizer = nullptr;
};

// With the defaults, files of every extension are treated as HTML mixes: the PHP block keeps its
// // comment and its strings, the CSS comment stays as it is no HTML comment, and line breaks are
// on, so CRLFs appear between the block tags.
TEST_F(WebPageOptimizerTest, ByDefaultEveryFileIsAnHtmlMix) {
  Page("a.html", "<html>\r\n  <body>\r\n  <p>  a  </p> <p>b</p>\r\n  </body>\r\n</html>\r\n");
  Page("b.php", "<?php echo \"<p>  x</p>\"; // c\n?>\n<p>  y</p>");
  Page("c.css", "a  { color: red; } /* c */");
  // Line breaks inside the tags: the one in <P\n> goes, while the pre block and its split end tag
  // stay as they were.
  Page("manual.html", "<PRE\n>  x  </PRE\n>\n<P\n>  y</P\n>");  // as DocBook writes them
  RunOptimizer("*.*");
  EXPECT_EQ(ReadBytes(Root + "a.html"), "<html><body>\r\n<p> a </p>\r\n<p>b</p></body></html>");
  EXPECT_EQ(ReadBytes(Root + "b.php"), "<?php echo \"<p>  x</p>\"; // c\n?>\r\n<p> y</p>");
  EXPECT_EQ(ReadBytes(Root + "c.css"), "a { color: red; } /* c */");
  EXPECT_EQ(ReadBytes(Root + "manual.html"), "<PRE\n>  x  </PRE\n>\r\n<P> y</P>");
  EXPECT_TRUE(Log().isEmpty()) << Log().join("\n").toStdString();
}

// The pages wait for the disk in the background; by the run's end every one has its new bytes
// under its name, and no new file is left beside it.
TEST_F(WebPageOptimizerTest, EveryPageIsReplacedByTheRunsEnd) {
  // 40 pages shared by four workers, so several are written at once.
  for (int i = 0; i < 40; ++i) Page(QStringLiteral("p%1.html").arg(i), "<p>  a</p>  <p>b</p>");
  TBatchSettings settings = Settings({}, 4);
  settings.Combinations.append({"*.html", Optimizer, {}});
  Run(settings);
  for (int i = 0; i < 40; ++i)
    EXPECT_EQ(ReadBytes(Root + QStringLiteral("p%1.html").arg(i)), "<p> a</p>\r\n<p>b</p>") << i;
  // Hidden files are counted too, so a temporary file left with a hidden name would also be seen:
  // exactly 40 means only the pages remain.
  EXPECT_EQ(QDir(Root).entryList(QDir::Files | QDir::Hidden).size(), 40);
  EXPECT_TRUE(Log().isEmpty()) << Log().join("\n").toStdString();
}

// A disk that fills up during the run (no file may grow beyond a size): every page too large to
// be written is reported with its own entry and stays as it was, while the pages committed in the
// same groups take their new bytes; no new file is left behind.
TEST_F(WebPageOptimizerTest, APageTheDiskCannotHoldIsReportedAlone) {
  // Pages 1, 5, 9 … 57, fifteen in all, hold 8192 x's, twice the limit, so their writes fail,
  // while the other pages hold 10.
  constexpr int kLimit = 4096;
  QStringList expected;
  for (int i = 0; i < 60; ++i) {
    // Zero-padded names such as "p05" sort in the same order as the loop builds expected, which
    // lets the sorted log be compared with it.
    const QString name = QStringLiteral("p%1.html").arg(i, 2, 10, QChar(u'0'));
    const bool large = i % 4 == 1;
    Page(name, "<p>  " + QByteArray(large ? 2 * kLimit : 10, 'x') + "</p>  <p>b</p>");
    if (large)
      expected << ReportedError(Optimizer, Root + name,
                                "Cannot write file \"" + Root + name + "\". File too large");
  }
  TBatchSettings settings = Settings({}, 8);
  settings.Combinations.append({"*.html", Optimizer, {}});
  {
    // The limit holds only inside this block, so the pages are read back after it is lifted.
    const TFileSizeLimit limit(kLimit);
    Run(settings);
  }
  for (int i = 0; i < 60; ++i) {
    // A large page must come back untouched, a small one shrunk with its CRLF between the
    // paragraphs.
    const QByteArray text(i % 4 == 1 ? 2 * kLimit : 10, 'x');
    EXPECT_EQ(ReadBytes(Root + QStringLiteral("p%1.html").arg(i, 2, 10, QChar(u'0'))),
              i % 4 == 1 ? "<p>  " + text + "</p>  <p>b</p>" : "<p> " + text + "</p>\r\n<p>b</p>")
        << i;
  }
  // Still 60 files: the failed writes also leave no file behind.
  EXPECT_EQ(QDir(Root).entryList(QDir::Files | QDir::Hidden).size(), 60);
  QStringList log = Log();
  log.sort();
  // The log is sorted first, since eight workers may report the failures in any order.
  EXPECT_EQ(log, expected);
}

// NS4 quirks off, so no CRLF is put in. .php3 and .asp get their own languages, .cfm is
// auto-detected and both of its blocks are packed with the blanks between them gone, and .css is
// read as CSS.
TEST_F(WebPageOptimizerTest, TheSwitchesChooseTheModesAndTheLineBreaks) {
  Page("p.php3", "<?php echo \"<p>  x</p>\"; // c\n?>");
  Page("a.asp", "<% Response.Write(\"<p>  x</p>\") ' c\r\n%>");
  Page("x.cfm", "<?php echo 'a  b'; ?> <% response.write \"c  d\" %> <p>e</p>");
  Page("s.css", "a {\r\n  color: red !important; /* c */\r\n}\r\n");
  RunOptimizer("*.*",
               "[SimpleOptions]\r\nHTML_Enable_HandleNetscape4Quirks=0\r\n"
               "HTML_Enable_ParseAndPackServerSideGeneratedOutput=1\r\n"
               "Other_Enable_SpecificFileTypeParsing=1\r\n");
  EXPECT_EQ(ReadBytes(Root + "p.php3"), "<?php echo \"<p> x</p>\"; ?>");
  EXPECT_EQ(ReadBytes(Root + "a.asp"), "<% Response.Write(\"<p> x</p>\") \r\n%>");
  EXPECT_EQ(ReadBytes(Root + "x.cfm"), "<?php echo 'a b'; ?><% response.write \"c d\" %><p>e</p>");
  EXPECT_EQ(ReadBytes(Root + "s.css"), "a { color: red !important; }");
  EXPECT_TRUE(Log().isEmpty()) << Log().join("\n").toStdString();
}

// Also one that ends right behind its start marker.
TEST_F(WebPageOptimizerTest, APageWithAnUnendedBlockIsReportedAndStaysAsItWas) {
  // Each page with the marker its error names first, then the end it lacks; all but the first end
  // right after their marker.
  const QList<std::array<const char*, 3>> pages = {
      {"<p>  a</p>\r\n<!-- note\r\n<p>b</p>", "<!--", "-->"},
      {"<p>  a</p>\r\n<!--", "<!--", "-->"},
      {"<p>  a</p>\r\n<%", "<%", "%>"},
      {"<p>  a</p>\r\n<script", "<script", "</script>"},
      {"<p>  a</p>\r\n<pre", "<pre", "</pre>"}};
  QStringList expected;
  for (int i = 0; i < pages.size(); ++i) {
    const QString name = QStringLiteral("bad%1.html").arg(i);
    Page(name, pages[i][0]);
    expected << ReportedError(Optimizer, Root + name,
                              QStringLiteral("Found \"%1\", but not \"%2\"")
                                  .arg(QLatin1String(pages[i][1]), QLatin1String(pages[i][2])));
  }
  // A good page in the same batch is still rewritten: one page's error does not stop the others.
  Page("good.html", "<p>  a</p>");
  RunOptimizer("*.html");
  for (int i = 0; i < pages.size(); ++i)
    EXPECT_EQ(ReadBytes(Root + QStringLiteral("bad%1.html").arg(i)), pages[i][0]);
  EXPECT_EQ(ReadBytes(Root + "good.html"), "<p> a</p>");
  // Compared without sorting, so the reports must come in the order of the pages bad0 to bad4.
  EXPECT_EQ(Log(), expected);
}

// The message names the end it looked for; a line break is written out.
TEST_F(WebPageOptimizerTest, AnUnendedCommentInCodeIsReportedWithTheEndItLacks) {
  const QByteArray css = "a  { } /* note";
  const QByteArray asp = "<p>  a</p><% x = 1 ' note %>";
  Page("a.css", css);
  Page("b.asp", asp);
  // The specific types send a.css to CSS mode and the server-side switch sends b.asp to ASP, where
  // the ' comment before %> never meets a CRLF.
  RunOptimizer("*.*",
               "[SimpleOptions]\r\nHTML_Enable_ParseAndPackServerSideGeneratedOutput=1\r\n"
               "Other_Enable_SpecificFileTypeParsing=1\r\n");
  EXPECT_EQ(ReadBytes(Root + "a.css"), css);
  EXPECT_EQ(ReadBytes(Root + "b.asp"), asp);
  EXPECT_EQ(
      Log(),
      (QStringList{ReportedError(Optimizer, Root + "a.css", "Found \"/*\", but not \"*/\""),
                   ReportedError(Optimizer, Root + "b.asp", "Found \"'\", but not \"\\r\\n\"")}));
}

// UTF-8 with and without its signature and UTF-16LE each come back in their own encoding; the
// cp1252 page keeps its E9 byte, which is not valid UTF-8.
TEST_F(WebPageOptimizerTest, PagesKeepTheirEncodingAndUnchangedPagesAreNotRewritten) {
  const QString text = QStringLiteral("Zoë  <b>ß</b>");
  const QString optimized = QStringLiteral("Zoë <b>ß</b>");
  Page("utf8.html", text.toUtf8());
  Page("utf8bom.html", "\xEF\xBB\xBF" + text.toUtf8());
  Page("utf16.html", Utf16LeBom(text));
  Page("cp1252.html", "caf\xE9  <b>x</b>");
  // Nothing in this page shrinks, so its file must stay the same one.
  Page("same.html", "<p>already small</p>");
  const ino_t same = Inode(Root + "same.html");
  RunOptimizer("*.html");
  EXPECT_EQ(ReadBytes(Root + "utf8.html"), optimized.toUtf8());
  EXPECT_EQ(ReadBytes(Root + "utf8bom.html"), "\xEF\xBB\xBF" + optimized.toUtf8());
  EXPECT_EQ(ReadBytes(Root + "utf16.html"), Utf16LeBom(optimized));
  EXPECT_EQ(ReadBytes(Root + "cp1252.html"), "caf\xE9 <b>x</b>");
  EXPECT_EQ(Inode(Root + "same.html"), same);
  EXPECT_TRUE(Log().isEmpty()) << Log().join("\n").toStdString();
}

// A signature, then bytes that are no UTF-8: rewritten, they would come back changed.
TEST_F(WebPageOptimizerTest, APageItsEncodingDoesNotHoldIsReportedAndStaysAsItWas) {
  // The UTF-8 signature is followed by the byte E9, which is no UTF-8: the page stays unchanged
  // and one error is logged.
  const QByteArray page = "\xEF\xBB\xBF<p>caf\xE9  x</p>";
  Page("mixed.html", page);
  RunOptimizer("*.html");
  EXPECT_EQ(ReadBytes(Root + "mixed.html"), page);
  EXPECT_EQ(Log(),
            QStringList{ReportedError(
                Optimizer, Root + "mixed.html",
                "Could not write \"" + Root + "mixed.html\": its encoding was not recognised.")});
}

// As one that appears during the batch: the batch's walk passes over links.
TEST_F(WebPageOptimizerTest, ALinkIsReportedAndNeverWrittenThrough) {
  // The link's target lies outside Root, so a write through the link would change it.
  const QString outside = Dir.filePath("outside.html");
  WriteBytes(outside, "<p>  kept</p>");
  ASSERT_TRUE(QFile::link(outside, Root + "link.html"));
  // The host works the single path directly, since the batch's walk would pass the link by.
  TFakeHost(Root, *Optimizer, {}).Work(Root + "link.html");
  EXPECT_EQ(ReadBytes(outside), "<p>  kept</p>");
  EXPECT_EQ(Log(), QStringList{ReportedError(Optimizer, Root + "link.html",
                                             "Cannot open \"" + Root +
                                                 "link.html\": it is or passes a symbolic link, "
                                                 "which is never followed there.")});
}

// The engine never hands it a folder: handed one all the same, it cannot read it.
TEST_F(WebPageOptimizerTest, WhatCannotBeReadIsReported) {
  // The folder is handed to the host directly, inside a scope that ends the host before the log is
  // read.
  Make({"sub/"});
  {
    TFakeHost host(Root, *Optimizer, {});
    host.Work(Root + "sub/");
  }
  const QStringList log = Log();
  ASSERT_EQ(log.size(), 1);
  // Only the start of the entry, up to the reason, is checked, so the message may go on after it.
  EXPECT_TRUE(log[0].contains("    * Error message: \"Cannot open \"" + Root +
                              "sub/\": it is not a regular file"))
      << log[0].toStdString();
}

}  // namespace
