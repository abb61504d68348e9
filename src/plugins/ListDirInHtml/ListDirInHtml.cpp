// The ListDirInHtml built-in: its settings as module state, the exclusion test, and the index page
// with its folder table, file table and gallery.

#include "plugins/ListDirInHtml/ListDirInHtml.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/DateTimeText.h"
#include "foundation/Files.h"
#include "foundation/IniHelpers.h"
#include "foundation/Paths.h"
#include "foundation/SealedFolder.h"
#include "foundation/StringBuilder.h"
#include "plugins/common/BuiltinPluginFrame.h"
#include "plugins/common/PictureWork.h"
#include "rtl/CodePage.h"
#include "rtl/IniFile.h"
#include "rtl/SysUtils.h"

namespace {

// The plug-in is handed folders and the root folder; the folder path is joined to names without a
// separator (AFolder + IndexFileName, FFolder + AName), so it carries its trailing delimiter.
constexpr TPluginInfo kListDirInHtmlInfo = BuiltinPluginInfo({
    .StrID = u"kestrune_ListDirInHtml",
    .PluginName = u"ListDirInHtml",
    .PluginDesc = u"Generate listings / galleries over all files and directories found.",
    .PluginVersion = u"1.04",
    .CanWorkCategory = cwcFolders | cwcRootFolder,
});

const QString kOutputFileName = QStringLiteral("OutputFileName");
const QString kIndexFileName = QStringLiteral("INDEX_FILE_NAME");
const QString kExclusions = QStringLiteral("FnbDirectoryExclusions");
const QString kExcludes = QStringLiteral("EXCLUDES");
const QString kSimpleSetup = QStringLiteral("SimpleSetup");
const QString kShowFileExtension = QStringLiteral("SHOW_FILE_EXTENSION");
const QString kShowFileSize = QStringLiteral("SHOW_FILE_SIZE");
const QString kShowFileDate = QStringLiteral("SHOW_FILE_DATE");
const QString kAdvancedSetup = QStringLiteral("AdvancedSetup");
const QString kNameHelp =
    QStringLiteral("Name chosen could e.g. be \"index.html\" or \"index.htm\".");
const QString kNameAdvice = QStringLiteral(
    "File name not be empty (trailing and leading spaces are trimmed away) and can not have "
    "following characters in them: \"/ \\ : * ? \" < > |\".");
const QString kMakerUrl = QString::fromUtf16(kListDirInHtmlInfo.HasUrl);
// Used when the settings file has no footer_html_str; an empty value there drops the footer.
const QString kDefaultFooter = "<hr>This automated directory listing was made with: <a href=\"" +
                               kMakerUrl + "/products/brindle/\">Kestrune Brindle</a>";
// Left open after the border attributes, so each table appends its own summary attribute and the
// closing ">".
const QString kTableStart =
    QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"2\" ");
const QString kTableEnd = QStringLiteral("</table>\r\n<p>\r\n\r\n");

// The settings keep their last values between runs; the workers only read them.
QString IndexFileName;
// Made in PluginSetupWorkStart and freed in PluginSetupWorkEnd; PluginSetPropGridValue tests it,
// so exclusion cells that arrive outside a run are dropped.
std::unique_ptr<QStringList> Exclusions;
// They start true; the choice count call sets all three to false before the ticked choices come
// in.
bool ShowFileExtension = true;
bool ShowFileSize = true;
bool ShowFileDate = true;
// Built whole in PluginSetPropFileValue and assigned at once, so keys that are missing take these
// defaults, not the previous run's values.
struct TPageSettings {
  bool IndependentHtml = true;
  QString HeaderHtml;
  QString FooterHtml = kDefaultFooter;
  QString BodyTag = QStringLiteral("<body>");
  bool ThumbsList = false;
  int ThumbsHorzCnt = 4;
  // Matches 100 / ThumbsHorzCnt for the default of 4 columns.
  QString CellWidth = QStringLiteral("25%");
  QString ThumbsDefWidth;
  QString ThumbsDefHeight;
  QString ThumbsNameStart = QStringLiteral("thumb-");
  // Compared in lower case, as a substring of this comma list.
  QString PictureNameExts = QStringLiteral(".jpg,.gif,.png,.bmp");
} Page;
// The values of the exclusion row being verified (main thread).
QStringList VerifiedRow;

// The error text when AName cannot name the index file or an exclusion, else empty.
QString NameError(const QString& AName) {
  // The name is trimmed for the test only: "  " gives an error, while " index.htm " passes.
  const QString name = Trim(AName);
  if (!name.isEmpty() && NameHasNoBadChars(name)) return QString();
  return QStringLiteral("File name: \"%1\" is not valid.").arg(name);
}

// The pointer reaches into AText's own storage, so it is valid only while AText lives; the callers
// pass a local error that outlives the call, and a module constant.
const char16_t* Utf16(const QString& AText) {
  return reinterpret_cast<const char16_t*>(AText.utf16());
}

QString SizeInKb(qint64 ASize) {
  // Rounded to the nearest KB with halves going to even: 1536 bytes gives 2, 2560 gives 2, 0 gives
  // 0.
  return QString::number(qint64(std::nearbyint(double(ASize) / 1024)));
}

bool Excluded(const QString& AFolder) {
  QString found;
  // A folder is excluded when FolderFindFirst finds, in it, a match for any non-empty entry; empty
  // entries never exclude.
  return std::any_of(Exclusions->begin(), Exclusions->end(), [&](const QString& AEntry) {
    return !AEntry.isEmpty() && FolderFindFirst(AFolder, AEntry, found);
  });
}

// Sorted without regard to case, ties by code units, each name once.
void SortUnique(QStringList& ANames) {
  // Case-insensitive order first, with ties broken by code units, so "A" and "a" stay distinct but
  // sit next to each other: {"b","a","A","A"} sorts to "A","A","a","b".
  std::sort(ANames.begin(), ANames.end(), [](const QString& A, const QString& B) {
    const int byText = CompareText(A, B);
    return byText != 0 ? byText < 0 : CompareStr(A, B) < 0;
  });
  // Only exact duplicates are adjacent after the sort, so std::unique removes them. A picture and
  // its thumbnail both add the same base name, and this merges them into one gallery cell.
  ANames.erase(std::unique(ANames.begin(), ANames.end()), ANames.end());
}

// The index page of one folder of the sealed batch root, built piece by piece.
class TIndexPage {
 public:
  // FRoot is kept as a reference, so the root must outlive the page; WriteIndexPage holds the
  // shared pointer while the page is built.
  TIndexPage(const TkqSealedFolder& ARoot, const QString& AFolder)
      : FRoot(ARoot), FFolder(AFolder) {}

  // The page listing AEntries, the folder's entries; links and other special entries are left
  // out.
  QString Build(const QList<TkqSealedEntry>& AEntries) {
    // The order of the sections on the page: head, header, folders, files, gallery, footer, and
    // close. The head and close are written only for a stand-alone page.
    if (Page.IndependentHtml) Head();
    if (!Page.HeaderHtml.isEmpty()) Add(Page.HeaderHtml + "\r\n<p>\r\n\r\n");
    FolderTable(AEntries);
    FileTable(AEntries);
    if (Page.ThumbsList) Gallery();
    if (!Page.FooterHtml.isEmpty()) Add(Page.FooterHtml + "\r\n<p>\r\n\r\n");
    if (Page.IndependentHtml) Add(QStringLiteral("</body>\r\n</html>\r\n"));
    return FBuilder.GetFullStr(true);
  }

 private:
  void Add(const QString& AText) { FBuilder.AppendStr(AText); }

  void Head() {
    Add(
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
                       "<html>\r\n<head>\r\n"
                       "<meta http-equiv=\"Content-Type\" content=\"text/html; "
                       "charset=iso-8859-1\">\r\n"
                       "<meta http-equiv=\"Content-Style-Type\" content=\"text/css\">\r\n"));
    Add("<meta name=\"Generator\" content=\"Kestrune TPluginInternal_ListDirInHtml - " + kMakerUrl +
        "\">\r\n");
    // PathRemoveDelim drops the trailing delimiter so that ExtractFileName yields the folder's own
    // name: "/photos/cats/" gives "cats".
    Add("<title>\r\nIndex of Directory: \"" +
        HtmlEscaped(ExtractFileName(PathRemoveDelim(FFolder))) + "\"\r\n</title>\r\n</head>\r\n");
    Add(Page.BodyTag + "\r\n<p>\r\n\r\n");
  }

  void FolderTable(const QList<TkqSealedEntry>& AEntries) {
    // The parent link is always the first row, even when the folder has no subfolders.
    Add(kTableStart +
        "summary=\"directories\">\r\n<tr><th align=\"left\">Directories</th></tr>\r\n"
        "<tr><td>[ <a href=\"../\">Parent Directory</a> ]</td></tr>\r\n");
    for (const TkqSealedEntry& entry : AEntries)
      if (entry.Kind == TkqSealedEntry::Folder)
        Add("<tr><td><a href=\"" + HtmlEscaped(UrlEscapedName(entry.Name)) + "/\">" +
            HtmlEscaped(entry.Name) + "</a></td></tr>\r\n");
    Add(kTableEnd);
  }

  // The rows of the files that are not pictures of the gallery; the pictures go to its lists.
  void FileTable(const QList<TkqSealedEntry>& AEntries) {
    bool opened = false;
    for (const TkqSealedEntry& entry : AEntries) {
      const QString& name = entry.Name;
      // The page leaves itself out of the file list; the name must match the index file name
      // exactly, including case.
      if (entry.Kind != TkqSealedEntry::File || name == IndexFileName) continue;
      if (Page.ThumbsList && IsPicture(name)) {
        const QString& prefix = Page.ThumbsNameStart;
        // With an empty prefix nothing counts as a thumbnail, so every picture is taken as a full
        // picture.
        const bool thumbnail = !prefix.isEmpty() && name.startsWith(prefix);
        if (thumbnail)
          FThumbnails << name;
        else
          FPictureSizes.insert(name, entry.Size);
        // The gallery is keyed by base name: "thumb-cat.jpg" and "cat.jpg" both add "cat.jpg".
        FGallery << (thumbnail ? name.sliced(prefix.size()) : name);
        continue;
      }
      // The table head is written before the first listed file, so a folder with no such files
      // gets no file table at all.
      if (!opened) FileTableHead();
      opened = true;
      Add("<tr><td><a href=\"" + HtmlEscaped(UrlEscapedName(name)) + "\">" +
          HtmlEscaped(ShowFileExtension ? name : FileNameNoExt(name)) + "</a></td>");
      // The date and size cells follow the same flags and order as FileTableHead, so the columns
      // line up with the head.
      if (ShowFileDate) Add("<td>" + DateTimeToStrISO(entry.ModifiedUtc, 0) + "</td>");
      if (ShowFileSize) Add("<td align=\"right\">" + SizeInKb(entry.Size) + "</td>");
      Add(QStringLiteral("</tr>\r\n"));
    }
    if (opened) Add(kTableEnd);
  }

  void FileTableHead() {
    Add(kTableStart + "summary=\"files\">\r\n<tr>\r\n<th align=\"left\">File Name</th>");
    if (ShowFileDate) Add(QStringLiteral("<th align=\"left\">File Date (GMT)</th>"));
    if (ShowFileSize) Add(QStringLiteral("<th align=\"right\">File Size (KB)</th>"));
    Add(QStringLiteral("</tr>\r\n"));
  }

  static bool IsPicture(const QString& AName) {
    // "Cat.JPG" gives ".jpg", which the default list contains; a name without an extension never
    // counts as a picture.
    const QString ext = ExtractFileExt(AName).toLower();
    return !ext.isEmpty() && Page.PictureNameExts.contains(ext);
  }

  void Gallery() {
    Add(kTableStart +
        "summary=\"gallery\">\r\n<tr><th align=\"left\">Thumbnails Gallery</th></tr>\r\n");
    SortUnique(FGallery);
    // n is at least 1, because PluginSetPropFileValue replaces any lower count with 4.
    const int n = Page.ThumbsHorzCnt;
    for (int i = 0; i < FGallery.size(); ++i) {
      const QString& base = FGallery[i];
      // Either name may be empty: a thumbnail without its picture, or a picture without its
      // thumbnail.
      const QString picture = FPictureSizes.contains(base) ? base : QString();
      const QString thumbnail = FThumbnails.contains(Page.ThumbsNameStart + base)
                                    ? Page.ThumbsNameStart + base
                                    : QString();
      QString popup;
      if (!picture.isEmpty())
        if (const QSize size = PictureSize(picture); size.isValid())
          popup =
              QStringLiteral("width=%1,height=%2,").arg(size.width() + 40).arg(size.height() + 40);
      // With n = 4 and 6 entries, rows open at i = 0 and 4 and close at i = 3 and at the last
      // entry, i = 5.
      if (i % n == 0) Add(QStringLiteral("<tr>\r\n"));
      Add("<td width=\"" + Page.CellWidth + "\" valign=\"top\" align=\"center\">");
      const QString address = UrlEscapedName(picture);
      // The address is escaped for the script string first and then for the HTML attribute around
      // it, since the attribute is decoded before the script runs.
      Add("<a onclick=\"window.open('" + HtmlEscaped(ScriptEscaped(address)) + "','CtrlWindow','" +
          popup + "resizable=yes,scrollbars=yes,status=yes');return false;\" href=\"" +
          HtmlEscaped(address) + "\" target=\"_blank\">");
      Add("<img src=\"" + HtmlEscaped(UrlEscapedName(thumbnail)) + "\"" +
          SizeAttributes(thumbnail) + "border=\"0\" alt=\"" + HtmlEscaped(AltText(base, picture)) +
          "\" hspace=\"10\" vspace=\"5\"></a></td>\r\n");
      if (i == FGallery.size() - 1 || (i + 1) % n == 0) Add(QStringLiteral("</tr>\r\n"));
    }
    Add(kTableEnd);
  }

  // The size from the picture's headers; a failure is reported and gives an invalid size.
  QSize PictureSize(const QString& AName) const {
    try {
      // The path is built the same way as in WriteIndexPage; a failure is reported, and the page
      // is still built with the default attributes.
      return PictureWork().ImageFileSize(FRoot, FFolder + AName);
    } catch (const Exception& E) {
      ExeHandleWorkPathErrorMsg(E.Message(), QString());
      return QSize();
    }
  }

  QString SizeAttributes(const QString& AThumbnail) const {
    // The thumbnail's real size takes precedence; otherwise the width and height attributes from
    // the settings are used, each only when set. The spaces keep the attributes apart from their
    // neighbours, and with nothing set the result is " ".
    if (!AThumbnail.isEmpty())
      if (const QSize size = PictureSize(AThumbnail); size.isValid())
        return QStringLiteral(" width=\"%1\" height=\"%2\" ").arg(size.width()).arg(size.height());
    QString attributes = QStringLiteral(" ");
    if (!Page.ThumbsDefWidth.isEmpty())
      attributes += "width=\"" + HtmlEscaped(Page.ThumbsDefWidth) + "\" ";
    if (!Page.ThumbsDefHeight.isEmpty())
      attributes += "height=\"" + HtmlEscaped(Page.ThumbsDefHeight) + "\" ";
    return attributes;
  }

  QString AltText(const QString& ABase, const QString& APicture) const {
    QString alt = ABase;
    // "my_cat-photo.jpg" becomes "my cat photo.jpg".
    alt.replace(u'-', u' ').replace(u'_', u' ').replace(QStringLiteral("  "), QStringLiteral(" "));
    alt = Trim(alt);
    // A thumbnail with no full picture has an empty APicture, and value() gives 0, so the text
    // reads " (0 KB)".
    if (ShowFileSize) alt += " (" + SizeInKb(FPictureSizes.value(APicture)) + " KB)";
    return alt;
  }

  const TkqSealedFolder& FRoot;
  QString FFolder;
  TkqStringBuilder FBuilder;
  // Holds only full pictures; thumbnails are kept in FThumbnails.
  QHash<QString, qint64> FPictureSizes;  // by name
  QStringList FThumbnails;
  QStringList FGallery;
};

void WriteIndexPage(const QString& AFolder) {
  // An excluded folder gets no page and no report.
  if (Excluded(AFolder)) return;
  const QString path = AFolder + IndexFileName;
  // The name is checked again for each folder, because PluginSetPropTextBoxValue stores it
  // unchecked; a bad name is reported with the advice.
  if (const QString error = NameError(IndexFileName); !error.isEmpty()) {
    ExeHandleWorkPathErrorMsg(error, kNameAdvice);
    return;
  }
  const std::shared_ptr<const TkqSealedFolder> root = PluginExeRootBatchFolder();
  const QString page = TIndexPage(*root, AFolder).Build(root->ListFolder(AFolder));
  try {
    // Any earlier page is replaced; if writing fails, the failure is reported with the path and
    // the page is not added to the batch.
    root->WriteReplacing(path, TextInEncoding(page, teUtf16LeBom), true);
  } catch (const Exception&) {
    ExeHandleWorkPathErrorMsg(QStringLiteral("Could not write \"%1\".").arg(path), QString());
    return;
  }
  // The new page is handed to the host as a path of the batch.
  ExeRequestAddPathToBatch(path);
}

}  // namespace

const TPluginInfo* TPluginInternal_ListDirInHtml::PluginReturnInfo() {
  return &kListDirInHtmlInfo;
}

void TPluginInternal_ListDirInHtml::PluginSetupInit() {
  ExeMakePropName(kOutputFileName, QStringLiteral("Output File Name"), vptTextBoxes, 0, QString(),
                  kNameHelp);
  ExeMakePropName(kExclusions, QStringLiteral("Directory Exclusions"), vptGrid, 0, QString(),
                  QStringLiteral("Directories will be ignored if in them any file is found that "
                                 "matches any of the chosen names. Such file names could e.g. be "
                                 "\"index.html\" and \"default.php\"."));
  ExeSetPropMetasGrid(kExclusions, pgirlAllRowCellsEmptyWhenTrimmed);
  ExeMakePropName(kSimpleSetup, QStringLiteral("Simple Setup"), vtpChoiceMultiple, 0, QString(),
                  QString());
  ExeMakePropName(kAdvancedSetup, QStringLiteral("Advanced Setup"), vptFile, 0, QString(),
                  QString());
}

void TPluginInternal_ListDirInHtml::PluginSetupPreEdit() {
  // One text box, with "index.htm" as its default.
  ExeSetPropTextBoxValueCount(kOutputFileName, 1);
  ExeSetPropTextBoxValue(kOutputFileName, kIndexFileName, QStringLiteral("Output index file name"),
                         QStringLiteral("index.htm"));
  ExeSetPropGridColumnCount(kExclusions, 1);
  ExeAddPropGridColumn(kExclusions, kExcludes, QStringLiteral("Exclusion File Names"), QString(),
                       0);
  // The exclusions grid starts with no rows.
  ExeSetPropDefaultGridValueCount(kExclusions, 0);
  ExeSetPropChoiceValueCount(kSimpleSetup, 3);
  ExeAddPropChoiceValue(kSimpleSetup, kShowFileExtension, QStringLiteral("Show file extensions"),
                        1);
  ExeAddPropChoiceValue(kSimpleSetup, kShowFileSize, QStringLiteral("Show file sizes"), 1);
  ExeAddPropChoiceValue(kSimpleSetup, kShowFileDate, QStringLiteral("Show file dates"), 1);
  ExeSetPropDefaultFileValue(kAdvancedSetup, QStringLiteral("dao.ini"), pffIni);
}

void TPluginInternal_ListDirInHtml::PluginSetupWorkStart() {
  Exclusions = std::make_unique<QStringList>();
}

void TPluginInternal_ListDirInHtml::PluginSetupWorkEnd() {
  Exclusions.reset();
}

void TPluginInternal_ListDirInHtml::PluginSetPropChoiceValueCount(const QString& PropName, int) {
  if (PropName != kSimpleSetup) return;
  // All three flags go false; only the choices sent after this turn them back on.
  ShowFileExtension = ShowFileSize = ShowFileDate = false;
}

void TPluginInternal_ListDirInHtml::PluginSetPropChoiceValue(const QString& PropName,
                                                             const QString& ChoiceID) {
  if (PropName != kSimpleSetup) return;
  if (ChoiceID == kShowFileExtension)
    ShowFileExtension = true;
  else if (ChoiceID == kShowFileSize)
    ShowFileSize = true;
  else if (ChoiceID == kShowFileDate)
    ShowFileDate = true;
}

void TPluginInternal_ListDirInHtml::PluginVerifyPropTextBoxValue(
    const QString& PropName, const QString& TextBoxID, const QString& PropValue,
    TProcExeHandleEditPropTextBoxErrorMsg* ExeCallBack) {
  if (PropName != kOutputFileName || TextBoxID != kIndexFileName) return;
  if (const QString error = NameError(PropValue); !error.isEmpty())
    ExeCallBack(StrToCodePage(TextBoxID).constData(), Utf16(error), Utf16(kNameAdvice));
}

void TPluginInternal_ListDirInHtml::PluginSetPropTextBoxValue(const QString& PropName,
                                                              const QString& TextBoxID,
                                                              const QString& PropValue) {
  // Stored as given, untrimmed; WriteIndexPage checks it again for each folder.
  if (PropName == kOutputFileName && TextBoxID == kIndexFileName) IndexFileName = PropValue;
}

void TPluginInternal_ListDirInHtml::PluginPrepareVerifyGridRow(const QString& PropName) {
  // Verifying a row takes three calls: this one clears VerifiedRow, the add call collects the
  // cells, and the end call checks them.
  if (PropName == kExclusions) VerifiedRow.clear();
}

void TPluginInternal_ListDirInHtml::PluginAddVerifyPropGridValue(const QString& PropName,
                                                                 const QString& PropValue) {
  if (PropName == kExclusions) VerifiedRow << PropValue;
}

void TPluginInternal_ListDirInHtml::PluginEndVerifyGridRow(
    const QString& PropName, TProcExeHandleEditPropGridErrorMsg* ExeCallBack) {
  if (PropName != kExclusions) return;
  // Only the first cell is checked, since the grid has a single column; value(0) gives an empty
  // string for a row with no cells, and NameError rejects it.
  if (const QString error = NameError(VerifiedRow.value(0)); !error.isEmpty())
    ExeCallBack(0, Utf16(error), Utf16(kNameAdvice));
}

void TPluginInternal_ListDirInHtml::PluginSetPropGridValue(const QString& PropName,
                                                           const QString& ColID, int,
                                                           const QString& FieldValue) {
  // Each cell becomes one exclusion entry, in the order the host sends them.
  if (PropName == kExclusions && ColID == kExcludes && Exclusions) *Exclusions << FieldValue;
}

void TPluginInternal_ListDirInHtml::PluginSetPropFileValue(const QString& PropName,
                                                           const QString& FullFilePathName) {
  if (PropName != kAdvancedSetup) return;
  const TMemIniFile ini(FullFilePathName);
  const auto text = [&](const QString& ASection, const QString& AKey,
                        const QString& ADefault = {}) {
    return Trim(ini.ReadString(ASection, AKey, ADefault));
  };
  const QString general = QStringLiteral("General");
  const QString gallery = QStringLiteral("GalleryOptions");
  TPageSettings page;
  page.IndependentHtml =
      IniReadBool(ini, general, QStringLiteral("generate_independent_html"), true);
  page.HeaderHtml = text(general, QStringLiteral("header_html_str"));
  page.FooterHtml = text(general, QStringLiteral("footer_html_str"), kDefaultFooter);
  // Attributes are added only when set: bgcolor "white" and text "black" give <body
  // bgcolor="white" text="black">, and none gives <body>.
  page.BodyTag = QStringLiteral("<body");
  for (const char* attribute : {"bgcolor", "text", "link", "alink", "vlink"})
    if (const QString value = text(QStringLiteral("HTML_Body_Attributes"), attribute);
        !value.isEmpty())
      page.BodyTag += QStringLiteral(" %1=\"%2\"").arg(attribute, value);
  page.BodyTag += u'>';
  page.ThumbsList = IniReadBool(ini, gallery, QStringLiteral("ThumbsList"), false);
  const int count = ini.ReadInteger(gallery, QStringLiteral("ThumbsHorzCnt"), 4);
  // A count below 1, including a missing or non-numeric value read as such, falls back to 4.
  page.ThumbsHorzCnt = count < 1 ? 4 : count;
  // The count 3 gives 33.3, written as "33%"; the count 8 gives 12.5, which rounds half to even
  // and is written as "12%".
  page.CellWidth = QString::number(std::nearbyint(100.0 / page.ThumbsHorzCnt)) + u'%';
  page.ThumbsDefWidth = text(gallery, QStringLiteral("ThumbsDefWidth"));
  page.ThumbsDefHeight = text(gallery, QStringLiteral("ThumbsDefHeight"));
  page.ThumbsNameStart = text(gallery, QStringLiteral("ThumbsNameStart"), QStringLiteral("thumb-"));
  // Lowered so that it matches the lowered extensions that IsPicture looks up.
  page.PictureNameExts =
      text(gallery, QStringLiteral("PictureNameExts"), QStringLiteral(".jpg,.gif,.png,.bmp"))
          .toLower();
  Page = page;
}

void TPluginInternal_ListDirInHtml::PluginWorkPath(
    const TPluginPassedReadInProps* PluginPassedReadInProps, TPluginPassedWriteOutProps*) {
  GuardWorkPath([&] { WriteIndexPage(WorkPathIn(PluginPassedReadInProps)); });
}

void PluginCore_ListDirInHtml_Initialize() {
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_ListDirInHtml>,
                              QString::fromUtf16(kListDirInHtmlInfo.PluginName));
}

void PluginCore_ListDirInHtml_Finalize() {
  // The exclusions are not touched here; PluginSetupWorkEnd frees them.
  IndexFileName.clear();
  Page = TPageSettings();
  VerifiedRow.clear();
}

// Escapes the five characters that can end text or a quoted attribute: a"b&c becomes
// a&quot;b&amp;c.
QString HtmlEscaped(const QString& AText) {
  QString escaped;
  escaped.reserve(AText.size());
  for (const QChar c : AText) {
    switch (c.unicode()) {
      case u'&':
        escaped += QStringLiteral("&amp;");
        break;
      case u'<':
        escaped += QStringLiteral("&lt;");
        break;
      case u'>':
        escaped += QStringLiteral("&gt;");
        break;
      case u'"':
        escaped += QStringLiteral("&quot;");
        break;
      case u'\'':
        escaped += QStringLiteral("&#39;");
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// "%" is replaced first so that the "%" of the later escapes is not escaped again: "50%#1" gives
// "50%25%231", where the reverse order would give "50%25231".
QString UrlEscapedName(const QString& AName) {
  QString escaped = AName;
  return escaped.replace(u'%', QStringLiteral("%25"))
      .replace(u'#', QStringLiteral("%23"))
      .replace(u'?', QStringLiteral("%3F"));
}

// Backslashes are doubled first so that the backslashes added by the later escapes are not
// doubled: it's becomes it\'s.
QString ScriptEscaped(const QString& AText) {
  QString escaped = AText;
  return escaped.replace(u'\\', QStringLiteral("\\\\"))
      .replace(u'\'', QStringLiteral("\\'"))
      .replace(u'\r', QStringLiteral("\\r"))
      .replace(u'\n', QStringLiteral("\\n"));
}
