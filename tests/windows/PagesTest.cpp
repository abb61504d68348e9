// The pages: the frame protocol's base answers and start-up order, the project information page
// and the plug-in information page for a built-in and for the C example plug-in.

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "app/BatchControl.h"
#include "app/CombinationList.h"
#include "app/PatternMetaList.h"
#include "app/ProgramFolders.h"
#include "app/Project.h"
#include "app/frames/FrameCommon.h"
#include "app/pages/FrameBatchSetupRoot.h"
#include "app/pages/FrameLogsRoot.h"
#include "app/pages/FramePluginSetupRoot.h"
#include "app/pages/FrameProgramSetupGeneral.h"
#include "app/pages/FrameProjectSetupRoot.h"
#include "batch/PluginInfoTexts.h"
#include "batch/PluginStoredLibInfo.h"
#include "rtl/DateUtils.h"
#include "windows/AppWindowsTestEnv.h"

namespace {

// A page that overrides nothing but its start-up steps, which it records.
class RecordingFrame : public TFrameCommon {
 public:
  // Each override below appends one entry in the order it is called, so one list comparison checks
  // the whole start-up sequence.
  QStringList Steps;
  void DoInitFrame() override { Steps << "DoInitFrame"; }
  void LanguageCulture_SetNativeOnce_GUI() override { Steps << "SetNativeOnce"; }
  void PrepareFrame() override { Steps << "PrepareFrame"; }
  void CommonEndLoadFrame() override { Steps << "CommonEndLoadFrame"; }
  // Records "visible" instead if the frame is already shown when this runs. The expected list
  // therefore proves SoonShowFrame comes before showing.
  void SoonShowFrame() override { Steps << (isVisible() ? "visible" : "SoonShowFrame"); }
  void LanguageCulture_LoadCurrent_GUI() override { Steps << "LoadCurrent"; }
  // The mirror check: "hidden" would mean JustShownFrame ran before the frame became visible.
  void JustShownFrame() override { Steps << (isVisible() ? "JustShownFrame" : "hidden"); }
  // Turns on the base class's protected flag. The test expects only the insert-file-path service
  // to answer true afterwards.
  void OfferInsertFilePath() { FTrySupportService_InsertFilePath = true; }
};

// Records the addresses the desktop is asked to open.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  // Routes every QDesktopServices::openUrl call for these schemes to the Open slot instead of an
  // outside program. The slot is looked up by its name, so it must stay a public slot called Open.
  // The file and javascript schemes are caught too, so a test can see that they are never opened.
  UrlRecorder() {
    for (const char* scheme : {"http", "https", "mailto", "file", "javascript"})
      QDesktopServices::setUrlHandler(scheme, this, "Open");
  }
  // URL handlers belong to the whole application, so each scheme registered above is removed. A
  // recorder left registered would keep catching URLs in later tests.
  ~UrlRecorder() override {
    for (const char* scheme : {"http", "https", "mailto", "file", "javascript"})
      QDesktopServices::unsetUrlHandler(scheme);
  }
  // The URLs received, in the order they arrived.
  QList<QUrl> Opened;

 public slots:
  void Open(const QUrl& AUrl) { Opened << AUrl; }
};

using PagesTest = AppWindowsTest;

// The base TFrameCommon answers every optional feature with false and agrees to close.
TEST_F(PagesTest, BaseFrameOffersNothingAndStartsUpInOrder) {
  QWidget parent;
  // Created without a parent. FrameStartUp reparents it to parent, whose destruction then deletes
  // the frame at the end of the test.
  auto* frame = new RecordingFrame;
  EXPECT_FALSE(frame->CanImport());
  EXPECT_FALSE(frame->CanExport());
  EXPECT_FALSE(frame->Can_Frame_Print());
  EXPECT_FALSE(frame->Frame_Print());
  EXPECT_FALSE(frame->Can_ServiceRequest_InsertFilePath());
  EXPECT_FALSE(frame->ServiceRequest_InsertFilePath());
  EXPECT_FALSE(frame->ServiceRequest_OpenTextEditor());
  EXPECT_TRUE(frame->QueryCloseFrame());
  // With the flag on, the file-path service answers true while the text editor still refuses, so
  // each service has its own switch.
  frame->OfferInsertFilePath();
  EXPECT_TRUE(frame->ServiceRequest_InsertFilePath());
  EXPECT_FALSE(frame->ServiceRequest_OpenTextEditor());

  // The parent is shown first, so the frame becomes visible during start-up. Otherwise
  // JustShownFrame would record "hidden".
  parent.show();
  FrameStartUp(*frame, parent);
  EXPECT_EQ(frame->parentWidget(), &parent);
  // Init, native language once, prepare, end of load, then the show pair around the
  // current-language load.
  EXPECT_EQ(frame->Steps,
            (QStringList{"DoInitFrame", "SetNativeOnce", "PrepareFrame", "CommonEndLoadFrame",
                         "SoonShowFrame", "LoadCurrent", "JustShownFrame"}));
}

// The project page shows the program options' saved version and dates, and falls back to a fixed
// text when no project file is set.
TEST_F(PagesTest, ProjectInformationShowsTheOptionsProjectData) {
  TProgramOptions& options = module_.ProgramOptions();
  options.SetProjectData_SavedVersion("3.2.1");
  // Arguments run year, month, day, hour, minute, second, millisecond. The leap day and one-digit
  // seconds check the zero-padded yyyy-MM-dd HH:mm:ss form shown below.
  options.SetProjectData_CreatedDT(EncodeDateTime(2024, 2, 29, 13, 5, 9, 0));
  options.SetProjectData_ModifiedDT(EncodeDateTime(2025, 1, 2, 3, 4, 5, 0));
  QWidget parent;
  auto* page = new TFrameProjectSetupRoot(options);
  FrameStartUp(*page, parent);
  // Reads a label's text by its object name.
  const auto value = [&](const char* AName) { return page->findChild<QLabel*>(AName)->text(); };
  // Only the path's ending is compared, because the folder in front of it depends on where the
  // tests run.
  EXPECT_TRUE(value("lblPV").endsWith("demos/Demo.tvx")) << value("lblPV").toStdString();
  EXPECT_EQ(value("lblSWVV"), "3.2.1");
  EXPECT_EQ(value("lblPCV"), "2024-02-29 13:05:09");
  EXPECT_EQ(value("lblPLMV"), "2025-01-02 03:04:05");
  EXPECT_EQ(page->findChild<QLabel*>("lblPLMK")->text(), "Project last modified:");

  // Clearing the path and calling SoonShowFrame again shows the page rereads the options each time
  // it is about to show, not only at start-up.
  options.SetProjectCurrentFilePath(QString());
  page->SoonShowFrame();
  EXPECT_EQ(value("lblPV"), "N/A - no project loaded - settings copied from default project");
}

// The information page of APlugin, started in AParent.
TFramePluginSetupRoot* StartPluginInformation(TPluginStoredLibInfo& APlugin, QWidget& AParent) {
  // The stream and property name are empty; the information page needs only the plug-in.
  // DoInitData must come before FrameStartUp.
  auto* page = new TFramePluginSetupRoot;
  TMemoryStream none;
  page->DoInitData(none, QString(), &APlugin);
  FrameStartUp(*page, AParent);
  return page;
}

TEST_F(PagesTest, PluginInformationOfABuiltInLinksItsAddresses) {
  // ASSERT stops the test before the pointer is dereferenced if the plug-in is not registered.
  TPluginStoredLibInfo* plugin = FindPluginByStrID("kestrune_NoOp");
  ASSERT_TRUE(plugin);
  QWidget parent;
  TFramePluginSetupRoot* page = StartPluginInformation(*plugin, parent);
  const auto value = [&](const char* AName) { return page->findChild<QLabel*>(AName)->text(); };
  EXPECT_EQ(value("lblNV"), "NoOp");
  EXPECT_EQ(value("lblIV"), "kestrune_NoOp");
  EXPECT_EQ(value("lblAV"), "Kestrune Software");
  EXPECT_EQ(value("lblComV"), "Kestrune Software");
  EXPECT_EQ(value("lblVV"), "1.03");
  // The release state is compared with the text made from the plug-in's own info, not with a fixed
  // string.
  EXPECT_EQ(value("lblRSV"), ReleaseStateToText(plugin->PluginInfoCopy().ReleaseState));
  EXPECT_FALSE(value("lblCaV").isEmpty());
  EXPECT_TRUE(value("lblEAV").contains("support@kestrune.example"));
  EXPECT_TRUE(page->findChild<QListWidget*>("lbPluginFiles"));

  // Created after start-up, so only the two clicks below can be recorded. Its destructor
  // unregisters the handlers when the test ends.
  UrlRecorder recorder;
  page->lblEAVClick();
  page->lblWAVClick();
  // The mail label opens its address with the mailto scheme, and the web label opens its address
  // unchanged.
  EXPECT_EQ(recorder.Opened, (QList<QUrl>{QUrl("mailto:support@kestrune.example"),
                                          QUrl("https://www.kestrune.example")}));
}

TEST_F(PagesTest, PluginInformationOfTheExamplePluginShowsNotAvailable) {
  TPluginStoredLibInfo* plugin = FindPluginByStrID("brindle_example_noop");
  ASSERT_TRUE(plugin);
  QWidget parent;
  TFramePluginSetupRoot* page = StartPluginInformation(*plugin, parent);
  const auto value = [&](const char* AName) { return page->findChild<QLabel*>(AName)->text(); };
  EXPECT_EQ(value("lblNV"), "ExampleNoop");
  // The interface version label shows the compile-time constant, converted from its UTF-16 form.
  EXPECT_EQ(value("lblIVV"), QString::fromUtf16(BRINDLE_PLUGIN_INTERFACE_VERSION));
  EXPECT_EQ(value("lblRSV"), ReleaseStateToText(rsStable | rsNotProdUseAll));
  // Values the plug-in does not give are shown as "N/A".
  for (const char* name : {"lblComV", "lblEAV", "lblWAV"}) EXPECT_EQ(value(name), "N/A") << name;
  UrlRecorder recorder;
  page->lblEAVClick();
  page->lblWAVClick();
  // Clicking a label that shows "N/A" opens nothing.
  EXPECT_TRUE(recorder.Opened.isEmpty());
}

// The tree's lines: group names, and their logs indented.
QStringList TreeLines(const QTreeWidget& ATree) {
  // Walks only two levels: each top-level group, then its direct children prefixed with two
  // spaces.
  QStringList lines;
  for (int i = 0; i < ATree.topLevelItemCount(); ++i) {
    const QTreeWidgetItem* group = ATree.topLevelItem(i);
    lines << group->text(0);
    for (int j = 0; j < group->childCount(); ++j) lines << "  " + group->child(j)->text(0);
  }
  return lines;
}

// Misc first, then the batch logs newest first; the newest batch log is shown, the one the
// user chose stays chosen, and a batch log that came meanwhile is shown next time.
TEST_F(PagesTest, LogsPageListsMiscThenBatchesNewestFirstAndShowsTheChosenLog) {
  // The temporary folder and every log written into it are removed when the test ends.
  QTemporaryDir logs;
  // The page takes a folder prefix ending in "/", and expected paths are built as root plus the
  // relative name.
  const QString root = logs.path() + "/";
  ProgramFolder::WriteFileMakingFolders(root + "misc/program.log", "line one\r\n");
  ProgramFolder::WriteFileMakingFolders(root + "misc/Other.log", "other");
  // Not listed below, because only .log files appear in the tree.
  ProgramFolder::WriteFileMakingFolders(root + "misc/notes.txt", "not a log");
  ProgramFolder::WriteFileMakingFolders(root + "batches/20250101_120000000_b.log", "caf\xc3\xa9");
  // Written after the 2025 log yet listed after it. Batch logs are ordered by their leading
  // timestamp, newest first, while Misc is alphabetical (Other.log before program.log).
  ProgramFolder::WriteFileMakingFolders(root + "batches/20240101_120000000_a.log", "old");
  QWidget parent;
  auto* page = new TFrameLogsRoot(root);
  FrameStartUp(*page, parent);
  auto* tree = page->findChild<QTreeWidget*>("tvLogs");
  auto* path = page->findChild<QLineEdit*>("edtPath");
  auto* memo = page->findChild<QPlainTextEdit*>("memLogs");
  EXPECT_EQ(TreeLines(*tree),
            (QStringList{"Misc", "  Other.log", "  program.log", "Batches",
                         "  20250101_120000000_b.log", "  20240101_120000000_a.log"}));
  // At start-up the newest batch log is selected, and its text is shown decoded.
  EXPECT_EQ(path->text(), root + "batches/20250101_120000000_b.log");
  EXPECT_EQ(memo->toPlainText(), "caf\u00e9");
  tree->setCurrentItem(tree->topLevelItem(0)->child(0));
  EXPECT_EQ(path->text(), root + "misc/Other.log");
  EXPECT_EQ(memo->toPlainText(), "other");
  // Showing the page again keeps the log the user picked rather than jumping back to the newest.
  page->SoonShowFrame();
  EXPECT_EQ(path->text(), root + "misc/Other.log");
  // A group row is no file, so choosing it empties both the path and the text.
  tree->setCurrentItem(tree->topLevelItem(1));
  EXPECT_TRUE(path->text().isEmpty());
  EXPECT_TRUE(memo->toPlainText().isEmpty());

  // A log written while the page is away is listed, and shown, when it is shown again.
  ProgramFolder::WriteFileMakingFolders(root + "batches/20260101_120000000_c.log", "new");
  // The page rescans on showing, so the Batches group now holds three logs. Because a group, not a
  // log, was selected, the newest log is shown.
  page->SoonShowFrame();
  EXPECT_EQ(tree->topLevelItem(1)->childCount(), 3);
  EXPECT_EQ(memo->toPlainText(), "new");
  // Selecting by full path picks the matching tree entry and loads its text.
  page->SelectLog(root + "batches/20240101_120000000_a.log");
  EXPECT_EQ(memo->toPlainText(), "old");
}

// A name longer than the tree's default width widens its pane, so it reads whole.
TEST_F(PagesTest, LogsPageShowsLongNamesWhole) {
  QTemporaryDir logs;
  const QString name = "20261215_005709233_a_project_with_a_long_name.log";
  ProgramFolder::WriteFileMakingFolders(logs.path() + "/batches/" + name, "x");
  QWidget parent;
  // Sized and shown before SoonShowFrame, so the widths measured below come from a real layout.
  parent.resize(900, 400);
  auto* page = new TFrameLogsRoot(logs.path() + "/");
  FrameStartUp(*page, parent);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  page->SoonShowFrame();
  auto* tree = page->findChild<QTreeWidget*>("tvLogs");
  const QTreeWidgetItem* log = tree->topLevelItem(1)->child(0);
  const QRect shown = tree->visualItemRect(log);
  // Needed width = the item's left edge (its indentation) plus the name's width in the tree's
  // font. The viewport must be at least that wide.
  const int needed = shown.left() + tree->fontMetrics().horizontalAdvance(name);
  EXPECT_GE(tree->viewport()->width(), needed) << tree->viewport()->width() << " < " << needed;
}

// Both groups exist even when empty. Misc becomes current, and no text is shown.
TEST_F(PagesTest, LogsPageWithoutLogsSelectsMisc) {
  QTemporaryDir logs;
  QWidget parent;
  auto* page = new TFrameLogsRoot(logs.path() + "/");
  FrameStartUp(*page, parent);
  auto* tree = page->findChild<QTreeWidget*>("tvLogs");
  EXPECT_EQ(TreeLines(*tree), (QStringList{"Misc", "Batches"}));
  EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
  EXPECT_TRUE(page->findChild<QPlainTextEdit*>("memLogs")->toPlainText().isEmpty());
}

TEST_F(PagesTest, GeneralSettingsPageEditsTheProjectSettings) {
  TProjectSettings& settings = module_.Project().Settings();
  // Reset to defaults, then given a worker count above what the page allows, to see how an
  // out-of-range value is shown.
  settings = TProjectSettings::Defaults();
  settings.MaxWorkerThreads = 100;
  QWidget parent;
  auto* page = new TFrameProgramSetupGeneral(module_);
  FrameStartUp(*page, parent);
  // Connected after start-up, so the count of zero below proves that loading the values emits no
  // Changed.
  QSignalSpy changed(page, &TFrameCommon::Changed);
  const auto edit = [&](const char* AName) { return page->findChild<QLineEdit*>(AName); };
  const auto box = [&](const char* AName) { return page->findChild<QCheckBox*>(AName); };
  auto* workers = edit("edtMWT");
  auto* slider = page->findChild<QSlider*>("tbrMWT");
  EXPECT_EQ(edit("edtInputDir")->text(), kqAppDirTempInput);
  EXPECT_EQ(edit("edtWorkDir")->text(), kqAppDirTempWork);
  // A stored count beyond the range shows the maximum, not the typing rule's cut.
  EXPECT_EQ(workers->text(), "81");
  EXPECT_EQ(slider->value(), 81);
  EXPECT_EQ(changed.count(), 0);

  // The folder pickers start at the field's folder (its nearest existing one); a picked folder
  // gets its "/", a cancel changes nothing.
  module_.ProgramOptions().SetHumanSafeMode(false);
  const QString work = kqAppDirTempWork + "new/";
  // The answers are used in order. The empty third answer is a cancel.
  pickers_.Answers = QStringList{"/srv/data", work, ""};
  page->findChild<QPushButton*>("btnInputDir")->click();
  // A picked folder without a trailing slash is stored with one added.
  EXPECT_EQ(settings.InputDir, "/srv/data/");
  page->findChild<QPushButton*>("btnWorkDir")->click();
  EXPECT_EQ(settings.WorkDir, work);
  page->findChild<QPushButton*>("btnWorkDir")->click();
  EXPECT_EQ(edit("edtWorkDir")->text(), work);
  EXPECT_EQ(pickers_.Asked, (QStringList{"dir:Select Input Directory", "dir:Select Work Directory",
                                         "dir:Select Work Directory"}));
  // The third picker still starts at the plain work folder, although the field holds work+"new/".
  // That folder does not exist, so its nearest existing parent is used.
  EXPECT_EQ(pickers_.DirsStartedIn,
            (QStringList{kqAppDirTempInput, kqAppDirTempWork, kqAppDirTempWork}));
  EXPECT_TRUE(messages_.Messages.isEmpty());
  module_.ProgramOptions().SetHumanSafeMode(true);

  // The four switches, each into its own setting.
  const struct {
    const char* Box;
    // A pointer to a bool member, so one loop checks each box against its own setting.
    bool TProjectSettings::*Setting;
  } switches[] = {{"chkOnlyCopyBatchedPaths", &TProjectSettings::OnlyCopyHandledPaths},
                  {"chkDeleteWorkFiles", &TProjectSettings::DeleteWorkDirFiles},
                  {"chkMakeInputWorkSame", &TProjectSettings::InputDirIsWorkDir},
                  {"chkIncludeSubDirs", &TProjectSettings::IncludeSubDirs}};
  for (const auto& s : switches) {
    const bool before = settings.*s.Setting;
    EXPECT_EQ(box(s.Box)->isChecked(), before) << s.Box;
    // One click flips both the box and the setting it is bound to.
    box(s.Box)->click();
    EXPECT_EQ(settings.*s.Setting, !before) << s.Box;
  }
  // The input folder as work folder greys the three work-folder controls, values kept.
  ASSERT_TRUE(settings.InputDirIsWorkDir);
  for (QWidget* w : {(QWidget*)box("chkOnlyCopyBatchedPaths"), (QWidget*)box("chkDeleteWorkFiles"),
                     (QWidget*)edit("edtWorkDir")})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  // The folder button stays usable even though the edit beside it is greyed.
  EXPECT_TRUE(page->findChild<QPushButton*>("btnWorkDir")->isEnabled());
  EXPECT_EQ(edit("edtWorkDir")->text(), work);
  box("chkMakeInputWorkSame")->click();
  EXPECT_TRUE(edit("edtWorkDir")->isEnabled());
  EXPECT_TRUE(box("chkDeleteWorkFiles")->isEnabled());

  // The worker count: typing beyond the range moves the bar to the maximum, leaving shows it;
  // the bar writes the edit.
  EXPECT_EQ(settings.MaxWorkerThreads, 100);
  workers->setFocus();
  workers->selectAll();
  // "90" is above the maximum: the slider and the setting go to 81 while the edit still holds the
  // typed text, and Return replaces that text with 81.
  QTest::keyClicks(workers, "90");
  EXPECT_EQ(slider->value(), 81);
  EXPECT_EQ(settings.MaxWorkerThreads, 81);
  QTest::keyClick(workers, Qt::Key_Return);
  EXPECT_EQ(workers->text(), "81");
  // Moving the slider writes both the edit and the setting.
  slider->setValue(12);
  EXPECT_EQ(workers->text(), "12");
  EXPECT_EQ(settings.MaxWorkerThreads, 12);
  workers->selectAll();
  // "0" is below the minimum, so leaving the edit shows and stores 1.
  QTest::keyClicks(workers, "0");
  QTest::keyClick(workers, Qt::Key_Return);
  EXPECT_EQ(workers->text(), "1");
  EXPECT_EQ(settings.MaxWorkerThreads, 1);
  EXPECT_GT(changed.count(), 0);

  // A new project's settings show the default count.
  settings = TProjectSettings::Defaults();
  // SoonShowFrame reloads from the replaced settings, giving the default count of 6 and the
  // default input folder.
  page->SoonShowFrame();
  EXPECT_EQ(workers->text(), "6");
  EXPECT_EQ(slider->value(), 6);
  EXPECT_EQ(edit("edtInputDir")->text(), kqAppDirTempInput);
  EXPECT_EQ(settings.MaxWorkerThreads, 6);

  // Leaving the page checks the folders.
  EXPECT_TRUE(page->QueryCloseFrame());
  edit("edtInputDir")->clear();
  // An empty input folder fails the check made on leaving, so the page refuses to close.
  EXPECT_FALSE(page->QueryCloseFrame());
}

// A picked folder meets its field's checks at once: one message names the folder, the rule and
// where the rule is switched, and the field keeps what it had.
TEST_F(PagesTest, APickedFolderOutsideSafeModesFolderIsRefusedWithOneMessage) {
  TProjectSettings& settings = module_.Project().Settings();
  settings = TProjectSettings::Defaults();
  QWidget parent;
  auto* page = new TFrameProgramSetupGeneral(module_);
  FrameStartUp(*page, parent);
  // This test depends on safe mode being on, which the previous test restored.
  ASSERT_TRUE(module_.ProgramOptions().HumanSafeMode());
  const struct {
    const char* Button;
    QString Picked;
    // The expected messages name the picked folder with its slash added, the menu where the rule
    // is switched, and the folder that would be allowed. A subfolder of the input temp folder is
    // accepted.
    QString Taken;  // empty: refused
    QStringList Said;
  } cases[] = {
      {"btnInputDir",
       "/srv/data",
       "",
       {"\"/srv/data/\" is not", "Tools > Options > Security", kqAppDirTempInput}},
      {"btnInputDir", kqAppDirTempInput + "sub", kqAppDirTempInput + "sub/", {}},
      {"btnWorkDir",
       kqAppDirTempInput,
       "",
       {"\"" + kqAppDirTempInput + "\" is not", "Tools > Options > Security", kqAppDirTempWork}},
  };
  for (const auto& c : cases) {
    // Both fields are joined, so a change to either one is caught.
    const QString before =
        module_.Project().Settings().InputDir + module_.Project().Settings().WorkDir;
    messages_.Messages.clear();
    pickers_.Answers = QStringList{c.Picked};
    page->findChild<QPushButton*>(c.Button)->click();
    // Picks the field that belongs to the clicked button.
    const QString field = c.Button == QString("btnInputDir") ? settings.InputDir : settings.WorkDir;
    if (c.Taken.isEmpty()) {
      EXPECT_EQ(settings.InputDir + settings.WorkDir, before) << c.Picked.toStdString();
      // A refused pick gives exactly one message.
      ASSERT_EQ(messages_.Messages.size(), 1) << c.Picked.toStdString();
      for (const QString& said : c.Said)
        EXPECT_TRUE(messages_.Messages[0].contains(said)) << messages_.Messages[0].toStdString();
    } else {
      EXPECT_EQ(field, c.Taken);
      EXPECT_TRUE(messages_.Messages.isEmpty());
    }
  }
}

TEST_F(PagesTest, BatchPageFollowsARunningBatchAndChangesItsWorkerLimit) {
  TProject& project = module_.Project();
  project.Combinations().Clear();
  // One combination of the "*.*" pattern with the example plug-in, a limit of 2 and three input
  // files, so a batch has exactly three items.
  project.Settings() = TProjectSettings::Defaults();
  project.Settings().MaxWorkerThreads = 2;
  project.Combinations().AddCombinationItem(*project.Patterns().Find("*.*"),
                                            *FindPluginByStrID("brindle_example_noop"));
  for (const char* name : {"a.txt", "b.txt", "c.txt"})
    ProgramFolder::WriteFileMakingFolders(kqAppDirTempInput + name, name);

  QWidget parent;
  auto* page = new TFrameBatchSetupRoot(module_);
  FrameStartUp(*page, parent);
  const auto value = [&](const char* AName) { return page->findChild<QLabel*>(AName)->text(); };
  auto* button = page->findChild<QPushButton*>("btnUSR");
  auto* slider = page->findChild<QSlider*>("tbrMWT");
  auto* edit = page->findChild<QLineEdit*>("edtMWT");
  EXPECT_EQ(value("lblStatV"), "Ready");
  // With no batch running, the edit shows 1 and is greyed, whatever the project's limit.
  EXPECT_EQ(edit->text(), "1");
  EXPECT_FALSE(edit->isEnabled());
  // The edit and the track bar follow each other.
  slider->setValue(12);
  EXPECT_EQ(edit->text(), "12");
  edit->setText("70");
  EXPECT_EQ(slider->value(), 70);
  for (const char* name : {"lblStartV", "lblTUV", "lblPTDV", "lblBIDV"})
    EXPECT_EQ(value(name), "N/A") << name;
  // Greyed with no batch, and the click below changes nothing.
  EXPECT_FALSE(button->isEnabled());
  button->click();  // no batch: nothing to change

  // While the engine runs, the page shows it running with its worker limit, and the limit
  // follows the track bar.
  QStringList statuses;
  int limitSet = 0;
  QString limitShown;
  // The page's own handler is kept and called first, so the status label is already updated when
  // it is read.
  const std::function<void()> show = module_.BatchControl().OnPageViewChanged;
  module_.BatchControl().OnPageViewChanged = [&] {
    show();
    statuses << value("lblStatV");
    TBatchEngine* engine = module_.BatchEngine();
    // Acts once: on the first notification where an engine exists and the button is enabled. A
    // nonzero limitSet stops later passes.
    if (!engine || limitSet || !button->isEnabled()) return;
    // Captures the running limit as shown, 2 from the project settings.
    limitShown = edit->text();
    edit->setText("7");
    button->click();
    // Reads the limit back from the engine to prove the button applied 7.
    limitSet = engine->MaxWorkerThreadsRunning();
  };
  // The expectations below read the finished state, so the run has ended by the time this call
  // returns.
  ASSERT_TRUE(module_.BatchControl().ALI_Project_StartBatchExecute());
  EXPECT_EQ(limitShown, "2");
  EXPECT_EQ(limitSet, 7);
  EXPECT_EQ(statuses.value(0), "Running");
  auto* bar = page->findChild<QProgressBar*>("pbProgress");
  // Three input files give a maximum of 3, and all 3 were handled.
  EXPECT_EQ(bar->maximum(), 3);
  EXPECT_EQ(bar->value(), 3);
  EXPECT_EQ(value("lblStatV"), "Done");
  EXPECT_EQ(value("lblPTDV"), "3");
  EXPECT_EQ(value("lblBIDV"), "3");
  // The button is greyed again once the batch is done.
  EXPECT_FALSE(button->isEnabled());
  EXPECT_NE(value("lblTUV"), "N/A");
}

// Only http, https and mailto pass, with the scheme lower-cased. File URLs, bare paths, javascript
// and text without a scheme give an empty URL.
TEST(PluginLinks, OnlyWebAndMailAddressesOpen) {
  const struct {
    const char* Text;
    const char* Web;
  } web[] = {
      {"https://example.org/a?b=1", "https://example.org/a?b=1"},
      {"HTTP://example.org", "http://example.org"},
      {"mailto:me@example.org", "mailto:me@example.org"},
      {"file:///etc/passwd", ""},
      {"/usr/bin/xterm", ""},
      {"javascript:alert(1)", ""},
      {"www.example.org", ""},
  };
  for (const auto& c : web)
    EXPECT_EQ(TFramePluginSetupRoot::WebLinkUrl(c.Text).toString(), c.Web) << c.Text;
  // Surrounding spaces are trimmed and mailto is added. An address carrying a query part, or an
  // empty one, gives an empty URL.
  EXPECT_EQ(TFramePluginSetupRoot::EmailLinkUrl(" me@example.org ").toString(),
            "mailto:me@example.org");
  EXPECT_TRUE(TFramePluginSetupRoot::EmailLinkUrl("me@example.org?attach=/etc/passwd").isEmpty());
  EXPECT_TRUE(TFramePluginSetupRoot::EmailLinkUrl("").isEmpty());
}

}  // namespace

#include "PagesTest.moc"
