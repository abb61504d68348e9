// TkqFormAbout: the heading, the credits, data and logs pages, saving, printing and collecting
// the data, and the active page kept between openings.

#include "framework/windows/FormAbout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

#include "controls/ControlRoutines.h"
#include "controls/Printing.h"
#include "controls/RichEdit.h"
#include "controls/StringGridView.h"
#include "foundation/AppGlobals.h"
#include "foundation/Files.h"
#include "framework/DataModuleGenericStruct.h"
#include "framework/GenericShared.h"
#include "framework/SharedProgramOptions.h"
#include "framework/windows/AboutDataGrid.h"
#include "framework/windows/DataModuleWindows.h"
#include "framework/windows/ExternalBrowser.h"
#include "framework/windows/FilePickers.h"
#include "framework/windows/LanguageAssistantActions.h"
#include "framework/windows/LanguageAssistantControls.h"
#include "framework/windows/LanguageCompositeAll.h"
#include "framework/windows/TranslationEditor.h"
#include "localization/FrameworkTexts.h"
#include "localization/GeneralTexts.h"
#include "localization/LanguageController.h"
#include "localization/MessageDialogs.h"
#include "rtl/IniFile.h"

namespace {

// The section under which the window's control and action texts are saved and loaded.
const QString kAboutSection = QStringLiteral("__About");
const QString kSectionMixed = QStringLiteral("__MixedText__About");
// Stored under the window's object name as the section, and keeps the tab index between openings.
const QString kActivePageKey = QStringLiteral("pgcAbout.ActivePageIndex");
// A longer program log is shown without colouring.
constexpr qsizetype kLogHighlightLimit = 262144;
// How long a hint stays in the status bar.
constexpr int kAboutHintInterval = 3750;

// A read-only text box without wrapping. The caller places it in a layout.
TkqRichEdit* ReadOnlyText(const char* AName, QWidget* AParent) {
  auto* edit = new TkqRichEdit(AParent);
  edit->setObjectName(QString::fromLatin1(AName));
  edit->setReadOnly(true);
  edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  return edit;
}

QPushButton* Button(const char* AName, const QString& AText, QWidget* AParent) {
  auto* button = new QPushButton(AText, AParent);
  button->setObjectName(QString::fromLatin1(AName));
  return button;
}

}  // namespace

// %1 is the author's name and %2 the root address without a trailing slash. The list of outside
// projects is fixed text.
QString AboutCreditsText() {
  return QStringLiteral(
             "Created by:\n%1\n%2\n\n"
             "Portions:\n"
             "Qt - cross-platform application framework\nObtain source at https://www.qt.io/\n\n"
             "PCRE2 - Perl Compatible Regular Expressions\nObtain source at "
             "https://www.pcre.org/\n\n"
             "zlib - compression library\nObtain source at https://zlib.net/\n\n"
             "libzip - library for reading and writing ZIP archives\nObtain source at "
             "https://libzip.org/\n\n"
             "libcurl - client-side URL transfer library\nObtain source at https://curl.se/\n\n"
             "libjpeg-turbo, libpng and giflib - image codecs\nObtain source at "
             "https://libjpeg-turbo.org/, http://www.libpng.org/ and "
             "https://giflib.sourceforge.net/")
      .arg(kqAppAuthorName, TkqDataModuleGenericStruct::GetRootURL_NoSlash());
}

// Only builds the controls and connects them. Texts that depend on data are filled in by
// FormCreate, which relies on the members set here.
void TkqFormAbout::BuildForm() {
  setObjectName(QStringLiteral("kqFormAbout"));
  setWindowTitle(QStringLiteral("About"));
  SetTitleBarButtons(Qt::WindowMaximizeButtonHint);
  setMinimumSize(380, 285);
  resize(860, 560);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* top = new QWidget(central);
  top->setObjectName(QStringLiteral("pnlTop"));
  top->setFixedHeight(107);
  auto* topLayout = new QHBoxLayout(top);
  auto* logo = new QLabel(top);
  logo->setObjectName(QStringLiteral("imgLogo"));
  // The logo is the application's window icon at 32 by 32 pixels.
  logo->setPixmap(QApplication::windowIcon().pixmap(32, 32));
  logo->setAlignment(Qt::AlignTop);
  auto* lines = new QVBoxLayout;
  const auto label = [top, lines](const char* AName) {
    auto* result = new QLabel(top);
    result->setObjectName(QString::fromLatin1(AName));
    lines->addWidget(result);
    return result;
  };
  FLabelSum = label("LabelSum");
  QFont big = FLabelSum->font();
  big.setBold(true);
  // The heading is bold at 1.4 times the inherited size, so 9 pt becomes 12.6 pt.
  big.setPointSizeF(big.pointSizeF() * 1.4);
  FLabelSum->setFont(big);
  FLabelCop = label("LabelCop");
  FLabelDis = label("LabelDis");
  FLabelUrl = label("LabelUrl");
  FLabelUrl->setCursor(Qt::PointingHandCursor);
  // Rich text lets the address be a link, which FormCreate sets with LinkText. Activating it goes
  // straight to OpenExternalAddress, without the question that AskAndOpenExternalAddress puts.
  FLabelUrl->setTextFormat(Qt::RichText);
  connect(FLabelUrl, &QLabel::linkActivated, this,
          [](const QString& ALink) { OpenExternalAddress(ALink); });
  lines->addStretch();
  topLayout->addWidget(logo);
  topLayout->addLayout(lines, 1);

  // The tabs are added below in this order: Credits 0, Translation 1, Data 2, Logs 3. The page
  // index saved by SaveMiscGUI refers to these positions.
  FpgcAbout = new QTabWidget(central);
  FpgcAbout->setObjectName(QStringLiteral("pgcAbout"));
  auto* credits = new QWidget(FpgcAbout);
  credits->setObjectName(QStringLiteral("tsCredits"));
  FreCredits = ReadOnlyText("reCredits", credits);
  (new QVBoxLayout(credits))->addWidget(FreCredits);
  FTranslationEditor = new TkqTranslationEditor(FpgcAbout);
  auto* logs = new QWidget(FpgcAbout);
  logs->setObjectName(QStringLiteral("tsLogs"));
  FreLogs = ReadOnlyText("reLogs", logs);
  (new QVBoxLayout(logs))->addWidget(FreLogs);
  FpgcAbout->addTab(credits, QStringLiteral("Credits"));
  FpgcAbout->addTab(FTranslationEditor, QStringLiteral("Translation"));
  // BuildDataPage parents its page to FpgcAbout, so it can only run after the tab widget exists.
  FpgcAbout->addTab(BuildDataPage(), QStringLiteral("Data"));
  FpgcAbout->addTab(logs, QStringLiteral("Logs"));

  // Close goes through closeEvent, so an unsaved translation can still keep the window open.
  QPushButton* close = Button("btnClose", QStringLiteral("Close"), central);
  connect(close, &QPushButton::clicked, this, &QWidget::close);

  layout->addWidget(top);
  layout->addWidget(FpgcAbout, 1);
  layout->addWidget(close, 0, Qt::AlignRight);
  setCentralWidget(central);

  // One status panel 300 wide, where hints stay for kAboutHintInterval milliseconds.
  AddStatusBar(QStringLiteral("kqStatusBar"), {300}, 0, kAboutHintInterval);
}

QWidget* TkqFormAbout::BuildDataPage() {
  auto* page = new QWidget(FpgcAbout);
  page->setObjectName(QStringLiteral("tsData"));
  auto* layout = new QVBoxLayout(page);
  FsgData = new TkqStringGridView(page);
  FsgData->setObjectName(QStringLiteral("sgData"));
  FsgData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The grid is set up here and filled only later, by FillDataGrid from FormCreate.
  SetUpAboutDataGrid(FsgData->Grid());
  auto* buttons = new QHBoxLayout;
  QPushButton* collect =
      Button("btnCollectData", QStringLiteral("&Collect data for support..."), page);
  collect->setToolTip(QStringLiteral(
      "In case support needs it. This can collect all relevant files into selected directory."));
  QPushButton* save = Button("btnSave", QStringLiteral("&Save..."), page);
  QPushButton* print = Button("btnPrint", QStringLiteral("&Print..."), page);
  connect(collect, &QPushButton::clicked, this, &TkqFormAbout::btnCollectDataClick);
  connect(save, &QPushButton::clicked, this, &TkqFormAbout::btnSaveClick);
  connect(print, &QPushButton::clicked, this, &TkqFormAbout::btnPrintClick);
  buttons->addWidget(collect);
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(print);
  layout->addWidget(FsgData, 1);
  layout->addLayout(buttons);
  return page;
}

// Runs after BuildForm. It selects the first page, and LoadMiscGUI may later pick another.
void TkqFormAbout::FormCreate() {
  FreCredits->setPlainText(AboutCreditsText().trimmed());
  HighlightRichEdit(*FreCredits, TkqHighlightMode::Labels);
  const QString logPath = kqAppDirData + QStringLiteral("logs/misc/program.log");
  // A missing log file leaves the Logs page empty.
  const QString log = QFileInfo(logPath).isFile() ? FileLoadText(logPath) : QString();
  FreLogs->setPlainText(log);
  // A log of 300000 characters, above the 262144 limit, is shown plain. Only shorter logs are
  // coloured.
  if (log.size() < kLogHighlightLimit) HighlightRichEdit(*FreLogs, TkqHighlightMode::Labels);
  FpgcAbout->setCurrentIndex(0);

  // The core controller is dereferenced without a check, so it must exist by now.
  TkqlgLanguageController& core = *LanguageComposite().Core();
  FLabelSum->setText(kqAppProductName + u' ' + kqAppVersionText);
  FLabelDis->setText(core.Get_TransResStr(kqlgTransIDShared, kSectionMixed,
                                          QStringLiteral("DistributedBy"), QString(), false));
  FLabelCop->setText(core.Get_TransResStr(kqlgTransIDShared, kSectionMixed,
                                          QStringLiteral("Copyright"), QString(), false));
  const QString url = TkqDataModuleGenericStruct::GetRootURL_NoSlash();
  FLabelUrl->setText(LinkText(url, url));

  const TkqSharedProgramOptions* options = DataModule().ProgramOptionsRef();
  // Without program options the editor gets an empty culture. Choosing a language in the editor
  // asks the windows module to switch to it.
  FTranslationEditor->Init(
      core, options ? options->LanguageCulture() : QString(),
      [this](const QString& ALanID) { Windows().LanguageCulture_ChooseNew(ALanID, true); });
  FillDataGrid();
}

void TkqFormAbout::closeEvent(QCloseEvent* AEvent) {
  // When AskSaveChanges answers false, the close is refused and the base class never sees the
  // event.
  if (!FTranslationEditor->AskSaveChanges()) {
    AEvent->ignore();
    return;
  }
  TkqFormGenericStructEx::closeEvent(AEvent);
}

void TkqFormAbout::FillDataGrid() {
  // FGenericInitData, when set, must point to a TkqFormAbout_InitData. Without it the extra rows
  // are passed as nullptr with an empty separator.
  const auto* init = static_cast<const TkqFormAbout_InitData*>(FGenericInitData);
  FillAboutDataGrid(FsgData->Grid(), AboutDataRows(kqAppPath, kqAppDirData),
                    init ? init->DataGridStrListRef : nullptr,
                    init ? init->DataGridStrSep : QString());
  FsgData->ResizeRows(-1);
}

// Names are appended directly, so AFolder must end with "/". For example, "/tmp/out/" gives
// "/tmp/out/data.html".
void TkqFormAbout::CollectData(const QString& AFolder) {
  FsgData->Grid().SaveToFile(AFolder + QStringLiteral("data.html"), false);
  CollectSupportFiles(AFolder, kqAppPath, kqAppDirLogs, kqAppDirConfig);
}

void TkqFormAbout::btnCollectDataClick() {
  const QString title = LanguageComposite().Core()->Get_TransResStr(
      kqlgTransIDShared, QStringLiteral("__MixedText__Module"), QStringLiteral("SelectOutputDir"),
      QStringLiteral("Select output directory"), true);
  // The picker runs its own event loop, in which this window may be deleted. The QPointer then
  // reads null, and nothing of the window is touched afterwards.
  const QPointer<TkqFormAbout> self(this);
  const QString folder = FilePickers().SelectDirectory(this, title, false, QString());
  if (!self || folder.isEmpty()) return;
  // The picker returns a folder without a trailing "/", so one is added. For example, "/tmp/out"
  // becomes "/tmp/out/".
  CollectData(folder.endsWith(u'/') ? folder : folder + u'/');
}

void TkqFormAbout::btnSaveClick() {
  // A single filter pair for HTML files, and the picker starts in the temp folder.
  const QString filter = FileTypeName(kqlgFileTypeHTML) + QStringLiteral(" (*.html)|*.html");
  const QPointer<TkqFormAbout> self(this);
  const QString file = FilePickers().SaveFile(this, filter, QStringLiteral(".html"), kqAppDirTemp);
  // self is checked before FsgData is used, since the window may be gone after the picker. A
  // failed save is reported with the file's name.
  if (self && !file.isEmpty() && !FsgData->Grid().SaveToFile(file, true)) ShowFileSaveFailed(file);
}

void TkqFormAbout::btnPrintClick() {
  const QPointer<TkqFormAbout> self(this);
  // Print runs first and self is checked only afterwards, because the dialog may take the window
  // with it. The grid is printed only when the dialog was confirmed.
  if (PrintDialogs().Print(this, DefaultPrinter()) && self)
    FsgData->PrintGridInDoc(DefaultPrinter());
}

// Stores the current tab index under the window's object name, and UpdateFile writes it to disk.
void TkqFormAbout::SaveMiscGUI(const QString& AIniFileNamePath) {
  TMemIniFile ini(AIniFileNamePath);
  ini.WriteInteger(objectName(), kActivePageKey, FpgcAbout->currentIndex());
  ini.UpdateFile();
}

void TkqFormAbout::LoadMiscGUI(const QString& AIniFileNamePath) {
  const TMemIniFile ini(AIniFileNamePath);
  // The current index is the default, so a missing key keeps the page chosen in FormCreate. An
  // index out of range or on a hidden tab falls back to 0, so a stored 7 with four tabs gives 0.
  const int index = ini.ReadInteger(objectName(), kActivePageKey, FpgcAbout->currentIndex());
  FpgcAbout->setCurrentIndex(
      index >= 0 && index < FpgcAbout->count() && FpgcAbout->isTabVisible(index) ? index : 0);
}

void TkqFormAbout::LanguageCulture_SetNativeOnce() {
  SetNative_DistributedAndCopyright(*LanguageComposite().Core(), kSectionMixed);
}

// The four buttons are looked up by the object names given to them in BuildForm and BuildDataPage,
// so renaming a button there means renaming it here too.
QList<QWidget*> TkqFormAbout::TranslatedControls() {
  QList<QWidget*> controls{this, FpgcAbout};
  for (const char* name : {"btnCollectData", "btnSave", "btnPrint", "btnClose"})
    controls.append(findChild<QWidget*>(QString::fromLatin1(name)));
  return controls;
}

// Saves the native text of each translated control, then the translation editor's actions, all
// under kAboutSection.
void TkqFormAbout::LanguageCulture_SetNativeOnce_GUI() {
  TkqlgLanguageCompositeAll& language = LanguageComposite();
  for (QWidget* control : TranslatedControls())
    language.Controls()->Save_Trans_Control(kqlgTransIDShared, kAboutSection, control);
  language.Actions()->Save_Trans_ActionList(kqlgTransIDShared, kAboutSection,
                                            FTranslationEditor->actions());
}

// The mirror of LanguageCulture_SetNativeOnce_GUI: the same controls and section, loading the
// current language's texts.
void TkqFormAbout::LanguageCulture_LoadCurrent_GUI() {
  TkqlgLanguageCompositeAll& language = LanguageComposite();
  for (QWidget* control : TranslatedControls())
    language.Controls()->Load_Trans_Control(kqlgTransIDShared, kAboutSection, control);
  language.Actions()->Load_Trans_ActionList(kqlgTransIDShared, kAboutSection,
                                            FTranslationEditor->actions());
}
