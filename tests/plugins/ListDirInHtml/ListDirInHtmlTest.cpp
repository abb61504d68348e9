// Tests of the ListDirInHtml built-in in real batches: whole pages compared with their text (the
// folder and file tables, the gallery, escaped names), exclusions, rows of the gallery, failed
// writes, and the checks of its settings. Fixture: BuiltinTest with the lister set up.

#include <QDateTime>
#include <QtEndian>

#include "plugins/ListDirInHtml/ListDirInHtml.h"
#include "plugins/common/FakeHost.h"
#include "plugins/pictures/ImageFiles.h"
#include "testutil/CaseName.h"
#include "testutil/Pictures.h"
#include "testutil/SpecialFiles.h"

namespace {

using CaseNames::PrintTo;

// %1 is the folder's own name as the title shows it: "root" for the batch root and "sub" for a
// subfolder. The text ends at </head>, and each test adds the body tag itself.
const QString kHead = QStringLiteral(
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
    "<html>\r\n<head>\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n"
    "<meta http-equiv=\"Content-Style-Type\" content=\"text/css\">\r\n"
    "<meta name=\"Generator\" content=\"Kestrune TPluginInternal_ListDirInHtml - "
    "https://www.kestrune.example\">\r\n"
    "<title>\r\nIndex of Directory: \"%1\"\r\n</title>\r\n</head>\r\n");
// The folder table starts with the parent link row even on the root's page.
const QString kFolders = QStringLiteral(
    "<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"2\" "
    "summary=\"directories\">\r\n<tr><th align=\"left\">Directories</th></tr>\r\n"
    "<tr><td>[ <a href=\"../\">Parent Directory</a> ]</td></tr>\r\n");
// The text stops after the first header cell. The chosen columns and the closing </tr> are added
// per test.
const QString kFiles = QStringLiteral(
    "<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"2\" summary=\"files\">\r\n"
    "<tr>\r\n<th align=\"left\">File Name</th>");
const QString kGallery = QStringLiteral(
    "<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"2\" "
    "summary=\"gallery\">\r\n"
    "<tr><th align=\"left\">Thumbnails Gallery</th></tr>\r\n");
// Every table ends with this text, even when it has no rows.
const QString kTableEnd = QStringLiteral("</table>\r\n<p>\r\n\r\n");
const QString kFooter = QStringLiteral(
    "<hr>This automated directory listing was made with: <a "
    "href=\"https://www.kestrune.example/products/brindle/\">Kestrune Brindle</a>\r\n<p>\r\n\r\n"
    "</body>\r\n</html>\r\n");
// All three column choices together turn on extensions, dates and sizes.
const QStringList kAllChoices = {"SHOW_FILE_EXTENSION", "SHOW_FILE_SIZE", "SHOW_FILE_DATE"};

class ListDirInHtmlTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    Lister = Builtin("ListDirInHtml");
  }

  // Builds the four stored properties: the index name, the exclusion grid, the simple choices as a
  // count followed by names, and the advanced INI text.
  QList<QPair<QString, QByteArray>> Data(const QStringList& AChoices, const QString& ASettings,
                                         const QStringList& AExclusions = {},
                                         const QString& AIndexName = "index.htm") const {
    QByteArray choices = Int32(int(AChoices.size()));
    for (const QString& choice : AChoices) choices += S8(choice.toLatin1());
    QList<QStringList> exclusions;
    // Each exclusion is one row of the single-column "EXCLUDES" grid.
    for (const QString& exclusion : AExclusions) exclusions << QStringList{exclusion};
    return {{"OutputFileName", Int32(1) + S8("INDEX_FILE_NAME") + U8(AIndexName)},
            {"FnbDirectoryExclusions", GridPersisted({"EXCLUDES"}, exclusions)},
            {"SimpleSetup", choices},
            {"AdvancedSetup", U8(ASettings)}};
  }

  // One worker runs the lister on the root and its folders, then the scripted plug-in on what
  // is requested and every other file.
  void RunLister(const QList<QPair<QString, QByteArray>>& AData) {
    TBatchSettings settings = Settings({}, 1);
    settings.Combinations.append({QStringLiteral(":"), Lister, AData});
    settings.Combinations.append({QStringLiteral("/"), Lister, AData});
    // The script sees only "*.htm", so its worked list shows which pages the lister handed on.
    settings.Combinations.append({QStringLiteral("*.htm"), Script, {}});
    Run(settings);
  }

  // The page as written: UTF-16 little-endian behind its signature.
  QString Page(const QString& ARelPath) const {
    const QByteArray bytes = ReadBytes(Root + ARelPath);
    // Without the FF FE signature, the page is returned as a marker text, so a comparison fails
    // with something readable.
    if (!bytes.startsWith("\xFF\xFE")) return QStringLiteral("(no signature)");
    // The byte count minus the two signature bytes, halved, is the number of UTF-16 code units. An
    // odd trailing byte would be dropped.
    QString text(int(bytes.size() - 2) / 2, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(bytes.constData() + 2, text.size(),
                                reinterpret_cast<char16_t*>(text.data()));
    return text;
  }

  void MakeFile(const QString& ARelPath, int ASize, const QDateTime& AModified) {
    Make({ARelPath});
    WriteBytes(Root + ARelPath, QByteArray(ASize, 'x'));
    QFile file(Root + ARelPath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The time is set after writing, because writing would change it.
    ASSERT_TRUE(file.setFileTime(AModified, QFileDevice::FileModificationTime));
  }

  TPluginStoredLibInfo* Lister = nullptr;
};

TEST_F(ListDirInHtmlTest, ListsFoldersAndFilesWithUtcDatesAndRoundedSizes) {
  const QDateTime time(QDate(2024, 3, 5), QTime(14, 7, 8), Qt::UTC);
  // Sizes are shown in KB with halves going to even: 512 bytes shows 0, 1536 shows 2 and 2560
  // shows 2.
  MakeFile("a.txt", 512, time);
  MakeFile("b.dat", 1536, time.addDays(1));
  MakeFile("c", 2560, time.addYears(-1));
  Make({"sub/"});
  for (int run = 0; run < 2; ++run) {  // the second run finds the first run's page and skips it
    RunLister(Data(kAllChoices, "[General]\r\n"));
    // index.htm is left out of its own file table, and the second run's page must equal the first.
    EXPECT_EQ(Page("index.htm"),
              kHead.arg("root") + "<body>\r\n<p>\r\n\r\n" + kFolders +
                  "<tr><td><a href=\"sub/\">sub</a></td></tr>\r\n" + kTableEnd + kFiles +
                  "<th align=\"left\">File Date (GMT)</th><th align=\"right\">File Size "
                  "(KB)</th></tr>\r\n"
                  "<tr><td><a href=\"a.txt\">a.txt</a></td><td>2024-03-05 14:07:08</td>"
                  "<td align=\"right\">0</td></tr>\r\n"
                  "<tr><td><a href=\"b.dat\">b.dat</a></td><td>2024-03-06 14:07:08</td>"
                  "<td align=\"right\">2</td></tr>\r\n"
                  "<tr><td><a href=\"c\">c</a></td><td>2023-03-05 14:07:08</td>"
                  "<td align=\"right\">2</td></tr>\r\n" +
                  kTableEnd + kFooter);
    EXPECT_EQ(Page("sub/index.htm"),
              kHead.arg("sub") + "<body>\r\n<p>\r\n\r\n" + kFolders + kTableEnd + kFooter);
    // The worked list is checked only after the first run, when it holds both new pages.
    if (run == 0) {
      EXPECT_EQ(TScript::Get().Worked(), (QStringList{"index.htm", "sub/index.htm"}));
    }
  }
  EXPECT_TRUE(Log().isEmpty()) << Log().join("\n").toStdString();
}

TEST_F(ListDirInHtmlTest, ShowsTheChosenColumnsAndTheSettingsTexts) {
  MakeFile("report.final.txt", 100, QDateTime::currentDateTimeUtc());
  // generate_independent_html=0 drops the head, body tag and footer, so the page starts with the
  // trimmed header text.
  RunLister(Data({},
                 "[General]\r\ngenerate_independent_html=0\r\nheader_html_str= <h1>Hi</h1> \r\n"
                 "footer_html_str=\r\n[HTML_Body_Attributes]\r\ntext=#000\r\nbgcolor=white\r\n"));
  // Without SHOW_FILE_EXTENSION, only the last extension is cut, so "report.final.txt" shows as
  // "report.final".
  EXPECT_EQ(Page("index.htm"), "<h1>Hi</h1>\r\n<p>\r\n\r\n" + kFolders + kTableEnd + kFiles +
                                   "</tr>\r\n<tr><td><a href=\"report.final.txt\">report.final</a>"
                                   "</td></tr>\r\n" +
                                   kTableEnd);
  RunLister(Data({}, "[HTML_Body_Attributes]\r\ntext=#000\r\nbgcolor=white\r\n"));
  // The attributes appear as bgcolor then text, not in the order the settings give them.
  EXPECT_TRUE(Page("index.htm").contains("</head>\r\n<body bgcolor=\"white\" text=\"#000\">\r\n"));
}

TEST_F(ListDirInHtmlTest, BuildsTheGalleryFromPicturesAndThumbnails) {
  const auto save = [&](const QString& AName, int AWidth, int AHeight, TImageFileFormat AFormat) {
    WriteBytes(Root + AName, ImageEncode(SyntheticPicture(AWidth, AHeight), AFormat, 80));
  };
  save("a.jpg", 300, 200, iffJpeg);
  save("thumb-a.jpg", 60, 40, iffJpeg);
  save("b.png", 30, 20, iffPng);       // no thumbnail
  save("thumb-c.gif", 16, 8, iffGif);  // no picture
  save("d-e__f.bmp", 10, 10, iffBmp);
  save("thumb-d-e__f.bmp", 5, 5, iffBmp);
  WriteBytes(Root + "g.jp", "not a picture");  // ".jp" is part of ".jpg"
  WriteBytes(Root + "notes.txt", "text");
  // ThumbsHorzCnt=3 gives cells of 33% in rows of three and two. ThumbsDefWidth=50 is the image
  // width used where no thumbnail exists.
  RunLister(Data({"SHOW_FILE_EXTENSION"},
                 "[GalleryOptions]\r\nThumbsList=1\r\nThumbsHorzCnt=3\r\nThumbsDefWidth=50\r\n"));
  const QString cell = QStringLiteral("<td width=\"33%\" valign=\"top\" align=\"center\">");
  // The popup is the picture's size plus 40 each way: 300 x 200 gives 340 x 240, 30 x 20 gives 70
  // x 60, and 10 x 10 gives 50 x 50. With no picture, or no readable size, the popup part is
  // empty.
  const auto link = [](const QString& APicture, const QString& APopup) {
    return "<a onclick=\"window.open('" + APicture + "','CtrlWindow','" + APopup +
           "resizable=yes,scrollbars=yes,status=yes');return false;\" href=\"" + APicture +
           "\" target=\"_blank\">";
  };
  const QString tail = QStringLiteral("\" hspace=\"10\" vspace=\"5\"></a></td>\r\n");
  // thumb-c.gif has no picture, so its link is empty and its alt is "c.gif" without the prefix. In
  // alt text, d-e__f shows as "d e f".
  EXPECT_EQ(Page("index.htm"),
            kHead.arg("root") + "<body>\r\n<p>\r\n\r\n" + kFolders + kTableEnd + kFiles +
                "</tr>\r\n<tr><td><a href=\"notes.txt\">notes.txt</a></td></tr>\r\n" + kTableEnd +
                kGallery + "<tr>\r\n" + cell + link("a.jpg", "width=340,height=240,") +
                "<img src=\"thumb-a.jpg\" width=\"60\" height=\"40\" border=\"0\" alt=\"a.jpg" +
                tail + cell + link("b.png", "width=70,height=60,") +
                "<img src=\"\" width=\"50\" border=\"0\" alt=\"b.png" + tail + cell + link("", "") +
                "<img src=\"thumb-c.gif\" width=\"16\" height=\"8\" border=\"0\" "
                "alt=\"c.gif" +
                tail + "</tr>\r\n<tr>\r\n" + cell + link("d-e__f.bmp", "width=50,height=50,") +
                "<img src=\"thumb-d-e__f.bmp\" width=\"5\" height=\"5\" border=\"0\" alt=\"d e "
                "f.bmp" +
                tail + cell + link("g.jp", "") +
                "<img src=\"\" width=\"50\" border=\"0\" alt=\"g.jp" + tail + "</tr>\r\n" +
                kTableEnd + kFooter);
  // g.jp still gets a cell with no size, and its unreadable size is reported once against the root
  // folder. notes.txt is not treated as a picture.
  EXPECT_EQ(Log(), QStringList{ReportedError(Lister, Root,
                                             "Could not read the size of \"" + Root +
                                                 "g.jp\": Not a picture of a known format")});
}

struct RowsCase {
  const char* Name;
  int Count;     // ThumbsHorzCnt
  int Pictures;  // in the folder
  const char* CellWidth;
  QList<int> Rows;  // cells per row
};

class GalleryRowsTest : public ListDirInHtmlTest, public testing::WithParamInterface<RowsCase> {};

TEST_P(GalleryRowsTest, BreaksRowsAfterTheCountAndClosesEach) {
  const RowsCase& c = GetParam();
  for (int i = 0; i < c.Pictures; ++i) WriteBytes(Root + QStringLiteral("p%1.gif").arg(i), {});
  RunLister(Data(
      {}, QStringLiteral("[GalleryOptions]\r\nThumbsList=1\r\nThumbsHorzCnt=%1\r\n").arg(c.Count)));
  const QString page = Page("index.htm");
  // Takes the text after the gallery heading. Only pieces that open with "<tr>\r\n" count as rows,
  // so a row left unclosed would merge with the next.
  const QString gallery = page.sliced(page.indexOf(kGallery) + kGallery.size());
  QList<int> rows;
  for (const QString& row : gallery.split("</tr>\r\n"))
    if (row.startsWith("<tr>\r\n"))
      rows << int(row.count("<td width=\"" + QString(c.CellWidth) + "\""));
  EXPECT_EQ(rows, c.Rows);
}

// The cell width is 100 divided by the count and rounded: 3 gives 33%, 6 gives 16.67 so 17%, and 2
// gives 50%. A count of zero or less falls back to four across, 25%.
INSTANTIATE_TEST_SUITE_P(Counts, GalleryRowsTest,
                         testing::Values(RowsCase{"ThreeAcross", 3, 4, "33%", {3, 1}},
                                         RowsCase{"MorePlacesThanPictures", 6, 2, "17%", {2}},
                                         RowsCase{"TwoAcross", 2, 5, "50%", {2, 2, 1}},
                                         RowsCase{"ZeroIsFourAcross", 0, 5, "25%", {4, 1}},
                                         RowsCase{"NegativeIsFourAcross", -2, 1, "25%", {1}}),
                         TCaseName());

TEST_F(ListDirInHtmlTest, EscapesNamesInTextAttributesAddressesAndTheScript) {
  // The names hold quotes, angle brackets, ampersands, #, % and ?, so every escaping place gets a
  // character it must change.
  Make({"x'\"<b>&.txt", "f#1%?/", "a<b>&\"c/"});
  WriteBytes(Root + "it's #1\\.gif", {});
  RunLister(Data({"SHOW_FILE_EXTENSION"}, "[GalleryOptions]\r\nThumbsList=1\r\n"));
  {
    // The batch never hands over a folder of such a name, so the page of its own is asked for.
    QList<QPair<QString, QByteArray>> props = Data({"SHOW_FILE_EXTENSION"}, "");
    props.removeAt(1);  // the exclusions, whose stored stream is no batch stream
    // The fake host works that folder directly and writes its page inside it.
    TFakeHost(Root, *Lister, props).Work(Root + "a<b>&\"c/");
  }
  const QString page = Page("index.htm");
  const QString folderPage = Page("a<b>&\"c/index.htm");
  // No raw "<b>" from a name may reach either page.
  for (const QString& written : {page, folderPage})
    EXPECT_FALSE(written.contains("<b>")) << written.toStdString();
  EXPECT_TRUE(page.contains(
      "<tr><td><a href=\"a&lt;b&gt;&amp;&quot;c/\">a&lt;b&gt;&amp;&quot;c</a></td></tr>\r\n"));
  EXPECT_TRUE(folderPage.contains("<title>\r\nIndex of Directory: \"a&lt;b&gt;&amp;&quot;c\"\r\n"))
      << folderPage.toStdString();
  // In addresses, #, % and ? become %23, %25 and %3F, while the link text keeps them.
  EXPECT_TRUE(page.contains("<tr><td><a href=\"f%231%25%3F/\">f#1%?</a></td></tr>\r\n"));
  EXPECT_TRUE(
      page.contains("<tr><td><a href=\"x&#39;&quot;&lt;b&gt;&amp;.txt\">"
                    "x&#39;&quot;&lt;b&gt;&amp;.txt</a></td></tr>\r\n"));
  // In the script argument, the backslash is doubled and the quote is backslash-escaped, then HTML
  // escaping turns ' into &#39;. The href gets URL and HTML escaping, and the alt text gets HTML
  // escaping only, so # stays.
  EXPECT_TRUE(
      page.contains("<a onclick=\"window.open('it\\&#39;s %231\\\\.gif','CtrlWindow',"
                    "'resizable=yes,scrollbars=yes,status=yes');return false;\" "
                    "href=\"it&#39;s %231\\.gif\" target=\"_blank\">"))
      << page.toStdString();
  EXPECT_TRUE(page.contains("alt=\"it&#39;s #1\\.gif\""));
}

// The page replaces a link in its place, and the folder's links and other special entries are
// neither listed nor read: a pipe named like a picture cannot hang the gallery, and no link
// brings in the name, size or date of a file outside.
TEST_F(ListDirInHtmlTest, ListsAndReadsOnlyRegularFilesAndFolders) {
  const QString outside = Dir.filePath("outside") + u'/';
  ASSERT_TRUE(QDir().mkpath(outside));
  WriteBytes(outside + "victim.txt", "keep");
  WriteBytes(outside + "big.png", ImageEncode(SyntheticPicture(50, 40), iffPng, 80));
  WriteBytes(Root + "x.png", ImageEncode(SyntheticPicture(30, 20), iffPng, 80));
  ASSERT_TRUE(QFile::link(outside + "victim.txt", Root + "index.htm"));
  ASSERT_TRUE(QFile::link(outside + "big.png", Root + "thumb-x.png"));
  ASSERT_TRUE(QFile::link(outside + "victim.txt", Root + "secret.txt"));
  ASSERT_TRUE(QFile::link(outside, Root + "outdir"));
  // A pipe named like a picture: reading its size would block if it were opened.
  ASSERT_TRUE(MakePipe(Root + "pic.png"));
  TBatchSettings settings = Settings({}, 1);
  settings.Combinations.append(
      {QStringLiteral(":"), Lister, Data(kAllChoices, "[GalleryOptions]\r\nThumbsList=1\r\n")});
  Run(settings);

  EXPECT_EQ(ReadBytes(outside + "victim.txt"), "keep");
  // The link at index.htm is replaced by a regular file rather than written through.
  EXPECT_FALSE(QFileInfo(Root + "index.htm").isSymLink());
  const QString page = Page("index.htm");
  for (const char* name : {"secret.txt", "outdir", "pic.png", "thumb-x.png"})
    EXPECT_FALSE(page.contains(name)) << name;
  // x.png gets a cell with an empty src because its thumbnail is a link and is not used. Its alt
  // continues after the name.
  EXPECT_TRUE(page.contains("<img src=\"\" border=\"0\" alt=\"x.png (")) << page.toStdString();
  // Log lines may appear, but none may be an error.
  for (const QString& entry : Log()) EXPECT_FALSE(entry.contains("Error")) << entry.toStdString();
}

TEST_F(ListDirInHtmlTest, SkipsFoldersHoldingAnExcludedFile) {
  Make({"a.txt", "sub/a.php", "sub/deep/b.txt", "other/"});
  // Only sub holds a match, so only sub gets no page. The exclusion does not carry down to
  // sub/deep, and default.asp matches nothing.
  RunLister(Data(kAllChoices, "", {"*.php", "default.asp"}));
  EXPECT_TRUE(QFile::exists(Root + "index.htm"));
  EXPECT_FALSE(QFile::exists(Root + "sub/index.htm"));
  EXPECT_TRUE(QFile::exists(Root + "sub/deep/index.htm"));
  EXPECT_TRUE(QFile::exists(Root + "other/index.htm"));
  EXPECT_TRUE(Log().isEmpty());
}

TEST_F(ListDirInHtmlTest, APageThatCannotBeWrittenIsReportedAndNotRequested) {
  Make({"index.htm/", "sub/"});  // a folder where the page would go
  RunLister(Data(kAllChoices, ""));
  EXPECT_EQ(Log(),
            QStringList{ReportedError(Lister, Root, "Could not write \"" + Root + "index.htm\".")});
  // The failed page is not handed to the script, while sub's page still is.
  const QStringList worked = TScript::Get().Worked();
  EXPECT_FALSE(worked.contains("index.htm"));
  EXPECT_TRUE(worked.contains("sub/index.htm"));
}

TEST_F(ListDirInHtmlTest, AnIndexNameThatLeavesTheFolderIsRefused) {
  Make({"sub/"});
  // "../escaped.htm" would place the page in the parent. It is refused for both the root and sub,
  // which makes two log lines, and no page is written or requested.
  RunLister(Data(kAllChoices, "", {}, "../escaped.htm"));
  EXPECT_FALSE(QFile::exists(Dir.filePath("escaped.htm")));
  EXPECT_FALSE(QFile::exists(Root + "escaped.htm"));
  ASSERT_EQ(Log().size(), 2);
  EXPECT_TRUE(Log()[0].contains("File name: \"../escaped.htm\" is not valid."));
  EXPECT_TRUE(TScript::Get().Worked().isEmpty());
}

// Collects each report of the verify callback as "id|error|advice". Tests clear it before use.
QStringList ListDirVerifyErrors;

// Has the callback signature that NP_VerifyPropTextBoxValue calls. Its only state is the global
// list.
void KeepTextBoxError(const char* ATextBoxID, const char16_t* AError, const char16_t* AAdvice) {
  ListDirVerifyErrors << QString::fromLatin1(ATextBoxID) + "|" + QString::fromUtf16(AError) + "|" +
                             QString::fromUtf16(AAdvice);
}

TEST_F(ListDirInHtmlTest, RefusesEmptyNamesAndNamesWithForbiddenCharacters) {
  const QString advice = QStringLiteral(
      "File name not be empty (trailing and leading spaces are trimmed away) and can not have "
      "following characters in them: \"/ \\ : * ? \" < > |\".");
  // The plug-in is loaded and opened for setup before any verify call, and unloaded afterwards.
  Lister->LoadPlugin();
  Lister->SP_SetupEdit();
  ListDirVerifyErrors.clear();
  // Spaces are trimmed, so " index.html " passes while "  " becomes empty and is reported with an
  // empty name. Only two of the four values are reported.
  for (const QString value : {" index.html ", "  ", "a|b.htm", "a\\b:c.htm"})
    Lister->NP_VerifyPropTextBoxValue("OutputFileName", "INDEX_FILE_NAME", value, KeepTextBoxError);
  // The same bad value under another property reports nothing.
  Lister->NP_VerifyPropTextBoxValue("Other", "INDEX_FILE_NAME", "a|b", KeepTextBoxError);
  Lister->UnloadPlugin();
  EXPECT_EQ(ListDirVerifyErrors,
            (QStringList{"INDEX_FILE_NAME|File name: \"\" is not valid.|" + advice,
                         "INDEX_FILE_NAME|File name: \"a|b.htm\" is not valid.|" + advice}));
  // In the exclusion grid, "default.php" passes, while "*.php" and "a/b" are each reported with
  // the id "0".
  EXPECT_EQ(
      VerifyGridRows(*Lister, "FnbDirectoryExclusions", {{"default.php"}, {"*.php"}, {"a/b"}}),
      (QStringList{"0|File name: \"*.php\" is not valid.|" + advice,
                   "0|File name: \"a/b\" is not valid.|" + advice}));
}

TEST(HtmlEscapeTest, EscapesForEachPlace) {
  EXPECT_EQ(HtmlEscaped("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
  // % becomes %25, # becomes %23 and ? becomes %3F, while spaces are kept.
  EXPECT_EQ(UrlEscapedName("100% #1?.txt"), "100%25 %231%3F.txt");
  // Backslashes are doubled, and the quote, CR and LF are escaped for a single-quoted script
  // string.
  EXPECT_EQ(ScriptEscaped("a\\b'c\r\nd"), "a\\\\b\\'c\\r\\nd");
  // A name with none of the special characters comes through both escapes unchanged.
  EXPECT_EQ(HtmlEscaped(UrlEscapedName("plain name.txt")), "plain name.txt");
}

}  // namespace
