// Tests of the main window driven through its actions: a project built, saved, reopened and run;
// Stop, New and closing during a batch; batch logs that fail; failed loads and saves; the reopen
// menu; the modules page's refusal; the options window. Fixture: the program in the build's program
// folder with a temporary home, message boxes and file pickers answered by the test.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QTreeWidget>

#include "app/BatchControl.h"
#include "app/ModulesSetup.h"
#include "app/PatternMetaList.h"
#include "app/ProgramFolders.h"
#include "app/Project.h"
#include "app/PropChoices.h"
#include "app/PropFileText.h"
#include "app/PropGrid.h"
#include "app/PropTextBoxes.h"
#include "app/editors/FramePluginsSetupOptionGrid.h"
#include "app/pages/FrameProgramSetupPlugins.h"
#include "batch/PluginHostCallbacks.h"
#include "batch/PluginList.h"
#include "batch/PluginProperties.h"
#include "batch/PluginStoredLibInfo.h"
#include "controls/ComboBox.h"
#include "controls/ElidedLineEdit.h"
#include "controls/RichEdit.h"
#include "controls/StatusBar.h"
#include "controls/StringGridView.h"
#include "controls/StyleIcons.h"
#include "controls/model/StringGrid.h"
#include "foundation/AppGlobals.h"
#include "foundation/Files.h"
#include "framework/CoreApplication.h"
#include "framework/GenericShared.h"
#include "framework/windows/FrameworkWindows.h"
#include "rtl/IniFile.h"
#include "testutil/Files.h"
#include "testutil/QtPrint.h"
#include "testutil/ShownText.h"
#include "testutil/StreamBytes.h"
#include "windows/FormFrontFixture.h"

namespace {

TEST_F(FormFrontTest, BuildsSavesReopensAndRunsAProject) {
  ShowActive();
  EXPECT_EQ(Title(), "Tarvex 3.2.3 - new project");
  AddCombination(".txt", "Internal/ListPaths/");
  AddCombination("*.*", "Internal/NoOp/");
  ASSERT_EQ(List().topLevelItemCount(), 2);
  EXPECT_EQ(List().topLevelItem(0)->text(0), "*.txt");
  EXPECT_EQ(List().topLevelItem(0)->text(1), "Internal/ListPaths/");

  // Save without a path asks for one.
  const QString path = dir_.filePath("First.tvx");
  pickers_.Answers << path;
  Action("ALI_File_SaveProject")->trigger();
  ASSERT_TRUE(QFileInfo::exists(path));
  EXPECT_EQ(Title(), "Tarvex 3.2.3 - First.tvx");
  EXPECT_FALSE(Project().HasProjectChanged());

  // The same project written by the project class alone.
  TProgramOptions options;
  TProject reference(options, *module_.LanguageComposite().Core());
  reference.LoadProject(QString(), true);
  TModulesSetup setup(reference);
  setup.AddCombinationFromInput(".txt", false, FindPluginByStrID("kestrune_ListPaths"));
  setup.AddCombinationFromInput("*.*", true, FindPluginByStrID("kestrune_NoOp"));
  options.SetProjectCurrentFilePath(dir_.filePath("Reference.tvx"));
  ASSERT_TRUE(reference.SaveProject(options.ProjectCurrentFilePath()));
  const TMemIniFile saved(path), expected(options.ProjectCurrentFilePath());
  TStringList savedKeys, expectedKeys;
  saved.ReadSection(kqProjectSection, savedKeys);
  expected.ReadSection(kqProjectSection, expectedKeys);
  EXPECT_EQ(savedKeys.ToQStringList(), expectedKeys.ToQStringList());
  for (const char* key : {"InputDirPath", "WorkDirPath", "IncludeSubDirs", "ModulesConf"})
    EXPECT_EQ(saved.ReadString(kqProjectSection, key, "?").toStdString(),
              expected.ReadString(kqProjectSection, key, "!").toStdString())
        << key;

  // A new project, then the first one again from the Reopen menu.
  Action("ALI_File_NewProject")->trigger();
  EXPECT_EQ(List().topLevelItemCount(), 0);
  auto* reopen = Front().findChild<QMenu*>("MI_File_Reopen");
  ASSERT_EQ(reopen->actions().size(), 1);
  EXPECT_EQ(reopen->actions()[0]->text(), "1 " + path);
  reopen->actions()[0]->trigger();
  EXPECT_EQ(List().topLevelItemCount(), 2);
  EXPECT_EQ(Title(), "Tarvex 3.2.3 - First.tvx");

  WriteInputFiles(3);
  RunBatch();
  EXPECT_EQ(Pages().currentWidget()->objectName(), "tsMainProgress");
  EXPECT_EQ(Front().findChild<QLabel*>("lblStatV")->text(), "Done");
  const QString log = BatchLog();
  EXPECT_TRUE(log.contains("  Batch started.\r\n")) << log.toStdString();
  EXPECT_TRUE(log.contains("  Batch items done: ")) << log.toStdString();
  EXPECT_TRUE(Action("ALI_Project_StartBatch")->isEnabled());
  EXPECT_FALSE(Action("ALI_Project_InterruptBatch")->isEnabled());
}

// The example plug-in's init data of AProp.
TMemoryStream& ExampleInit(const QString& AProp) {
  TMemoryStream& init = FindPluginByStrID("brindle_example_noop")
                            ->Properties()
                            .GetPropertyByName(AProp)
                            ->InitStreamData();
  init.SetPosition(0);
  return init;
}

// The persisted data of the example plug-in's AProp as its data class writes it: the init
// data, changed by AChange.
template <typename TData, typename TChange>
QByteArray PropData(const QString& AProp, TData AData, TChange AChange) {
  AData.LoadInitData(ExampleInit(AProp));
  AChange(AData);
  TMemoryStream stored;
  AData.SavePerstData(stored);
  return stored.Bytes();
}

TEST_F(FormFrontTest, PropertiesSetInEachEditorKindSaveAsTheProjectClassWritesThem) {
  ShowActive();
  AddCombination("*.*", "ExampleNoop");
  OpenEditor(0, "Single choice");
  Front().findChild<QRadioButton*>("ppnSECOND")->click();
  OpenEditor(0, "Multiple choice");
  Front().findChild<QCheckBox*>("ppnBLUE")->click();
  OpenEditor(0, "Text boxes");
  Front().findChild<QLineEdit*>("ppnNAME")->setText("mine");
  OpenEditor(0, "Grid");
  auto* gridEditor = qobject_cast<TFramePluginsSetupOptionGrid*>(
      Front().FrameProgramSetupPlugins()->PluginFrame());
  ASSERT_TRUE(gridEditor);
  gridEditor->Grid().SetCells(0, 1, "*.htm");
  OpenEditor(0, "File");
  const QString fileText = QStringLiteral("[General]\nGreeting=Hi\nCount=4\n");
  Front().findChild<QPlainTextEdit*>("memFile")->setPlainText(fileText);
  const QString path = dir_.filePath("Kinds.tvx");
  pickers_.Answers << path;
  Action("ALI_File_SaveProjectAs")->trigger();
  ASSERT_TRUE(QFileInfo::exists(path));

  // The same project made by the project class and the properties' data classes.
  TProgramOptions options;
  TProject reference(options, *module_.LanguageComposite().Core());
  reference.LoadProject(QString(), true);
  TModulesSetup(reference).AddCombinationFromInput("*.*", true,
                                                   FindPluginByStrID("brindle_example_noop"));
  const TPatternInstanceData& item = reference.Combinations().Item(0);
  const auto store = [&item](const QString& AProp, const QByteArray& ABytes) {
    TMemoryStream* stream = item.FindPropData(AProp);
    stream->Clear();
    stream->WriteBuffer(ABytes.constData(), ABytes.size());
  };
  store("SingleChoice", PropData("SingleChoice", TPropChoices(false), [](TPropChoices& A) {
          A.SetSelected(A.IndexOf("SECOND"), true);
        }));
  store("MultipleChoice", PropData("MultipleChoice", TPropChoices(true), [](TPropChoices& A) {
          A.SetSelected(A.IndexOf("BLUE"), false);
        }));
  store("TextBoxes", PropData("TextBoxes", TPropTextBoxes(),
                              [](TPropTextBoxes& A) { A.SetText(A.IndexOf("NAME"), "mine"); }));
  TkqStringGrid grid;
  grid.SetFixedCols(0);
  grid.SetFixedRows(1);
  TPropGrid gridData(grid);
  gridData.LoadInitData(ExampleInit("Grid"), {});
  grid.SetCells(0, 1, "*.htm");
  TMemoryStream gridStored;
  gridData.SavePerstData(gridStored);
  store("Grid", gridStored.Bytes());
  store("File", PropData("File", TPropFileText(),
                         [&fileText](TPropFileText& A) { A.SetShownText(fileText); }));
  const QString referencePath = dir_.filePath("Reference.tvx");
  options.SetProjectCurrentFilePath(referencePath);
  ASSERT_TRUE(reference.SaveProject(referencePath));

  const TMemIniFile saved(path), expected(referencePath);
  TStringList savedKeys, expectedKeys;
  saved.ReadSection(kqProjectSection, savedKeys);
  expected.ReadSection(kqProjectSection, expectedKeys);
  EXPECT_EQ(savedKeys.ToQStringList(), expectedKeys.ToQStringList());
  EXPECT_EQ(saved.ReadString(kqProjectSection, "ModulesConf", "?").toStdString(),
            expected.ReadString(kqProjectSection, "ModulesConf", "!").toStdString());

  // Opened again, the editors show what was set.
  Action("ALI_File_NewProject")->trigger();
  pickers_.Answers << path;
  Action("ALI_File_OpenProject")->trigger();
  OpenEditor(0, "Single choice");
  EXPECT_TRUE(Front().findChild<QRadioButton*>("ppnSECOND")->isChecked());
  OpenEditor(0, "Text boxes");
  EXPECT_EQ(Front().findChild<QLineEdit*>("ppnNAME")->text(), "mine");
  OpenEditor(0, "File");
  EXPECT_TRUE(Front().findChild<QPlainTextEdit*>("memFile")->toPlainText().contains("Greeting=Hi"));
}

TEST_F(FormFrontTest, StopInterruptsARunningBatchAndPagesStayWhileItRuns) {
  ShowActive();
  AddCombination("*.*", "Internal/NoOp/");
  WriteInputFiles(3000);
  bool startEnabled = true, stopEnabled = false;
  QString pageDuring;
  RunBatch([&] {
    Front().OwnConfigActionsGUI(false);
    startEnabled = Action("ALI_Project_StartBatch")->isEnabled();
    stopEnabled = Action("ALI_Project_InterruptBatch")->isEnabled();
    QTabBar* tabs = Pages().tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    pageDuring = Pages().currentWidget()->objectName();
    Action("ALI_Project_InterruptBatch")->trigger();
  });
  EXPECT_FALSE(startEnabled);
  EXPECT_TRUE(stopEnabled);
  EXPECT_EQ(pageDuring, "tsMainProgress");
  EXPECT_EQ(module_.BatchControl().PageView().Status, "Interrupted by user")
      << BatchLog().toStdString() << module_.BatchControl().PageView().ItemsDone.toStdString();
  EXPECT_TRUE(BatchLog().contains("  Batch was interrupted by user.\r\n"))
      << BatchLog().toStdString();
}

TEST_F(FormFrontTest, ANewProjectDuringABatchLeavesTheBatchItsOwnCombinations) {
  ShowActive();
  AddCombination("*.*", "Internal/ListPaths/");
  WriteInputFiles(50);
  int combinationsDuring = -1;
  RunBatch([&] {
    messages_.Answers << mrNo;  // no need to save the changes
    Action("ALI_File_NewProject")->trigger();
    combinationsDuring = List().topLevelItemCount();
  });
  EXPECT_EQ(combinationsDuring, 0);
  EXPECT_EQ(module_.BatchControl().PageView().Status, "Done");
  EXPECT_EQ(module_.BatchControl().PageView().ItemsDone, "50");
}

TEST_F(FormFrontTest, ClosingDuringABatchAsksThenInterruptsAndClosesWhenItEnds) {
  ShowActive();
  AddCombination("*.*", "Internal/NoOp/");
  WriteInputFiles(3000);
  QPointer<TFormFront> front(&Front());
  bool visibleAfterCancel = false, runningAfterCancel = false;
  RunBatch([&] {
    messages_.Answers << mrCancel;
    front->close();
    visibleAfterCancel = front->isVisible();
    runningAfterCancel = !module_.BatchStatusHas(bsIsInterrupted);
    messages_.Answers << mrOk << mrNo;  // interrupt, then do not save the changes
    front->close();
  });
  EXPECT_TRUE(visibleAfterCancel);
  EXPECT_TRUE(runningAfterCancel);
  EXPECT_EQ(messages_.Messages,
            QStringList({"Interrupt batch and exit?", "Interrupt batch and exit?",
                         "Save project changes?"}));
  EXPECT_TRUE(BatchLog().contains("  Batch was interrupted by user.\r\n"));
  ProcessMessages();
  EXPECT_TRUE(front.isNull());
}

// The progress page's two counts count the same runs of a plug-in over a path, over every
// combination, and its worker limit is the one the batch runs with, the project's.
TEST_F(FormFrontTest, TheProgressPageCountsLikeTheBatchAndShowsItsWorkerLimit) {
  ShowActive();
  Pages().setCurrentIndex(1);
  Pages().currentWidget()->findChild<QSlider*>("tbrMWT")->setValue(4);
  AddCombination("*.*", "Internal/NoOp/");
  AddCombination("*.*", "Internal/ListPaths/");
  WriteInputFiles(5);
  ProgramFolder::WriteFileMakingFolders(Project().Settings().InputDir + "sub/g.txt", "x");
  PressStart();
  ASSERT_EQ(Pages().currentWidget()->objectName(), "tsMainProgress");
  QWidget* page = Pages().currentWidget();
  EXPECT_EQ(page->findChild<QLabel*>("lblStatV")->text(), "Done");
  const QString done = page->findChild<QLabel*>("lblBIDV")->text();
  EXPECT_EQ(done, "12");  // both plug-ins over the 6 files
  EXPECT_EQ(page->findChild<QLabel*>("lblPTDV")->text(), done);
  EXPECT_EQ(page->findChild<QSlider*>("tbrMWT")->value(), 4);
  EXPECT_EQ(page->findChild<QLineEdit*>("edtMWT")->text(), "4");
}

TEST_F(FormFrontTest, ABatchLogThatCannotBeMadeLeavesTheWindowReady) {
  ShowActive();
  AddCombination("*.*", "Internal/NoOp/");
  const QString batches = kqAppDirLogs + "batches";
  ASSERT_TRUE(QDir(batches).removeRecursively());
  WriteBytes(batches, "a file where the folder belongs");
  messages_.Messages.clear();
  messages_.Answers << mrNo;  // no support page
  PressStart();
  ASSERT_TRUE(QFile::remove(batches) && QDir().mkpath(batches));
  ExpectReadyAfterAFailedLog();
}

// The summary cannot be written: the log's descriptor now writes to /dev/full.
TEST_F(FormFrontTest, ABatchLogOnAFullDiskLeavesTheWindowReady) {
  ShowActive();
  AddCombination("*.*", "Internal/NoOp/");
  WriteInputFiles(3000);
  messages_.Messages.clear();
  messages_.Answers << mrNo;  // no support page
  QTimer during;
  during.setSingleShot(true);
  QObject::connect(&during, &QTimer::timeout, [this] {
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    const QString log = module_.BatchLogFileName();
    for (const QString& fd : QDir("/proc/self/fd").entryList(QDir::Files | QDir::System))
      if (QFile::symLinkTarget("/proc/self/fd/" + fd) == log) ::dup2(full, fd.toInt());
    ::close(full);
  });
  during.start(1);
  PressStart();
  ExpectReadyAfterAFailedLog();
}

TEST_F(FormFrontTest, AProjectThatCannotBeReadLeavesANewProjectThatSavesElsewhere) {
  ShowActive();
  const QString broken = dir_.filePath("Broken.tvx");
  const QByteArray text = "[Project Details]\nInputDirPath=/x/\nModulesConf=00000001ZZ\n";
  ProgramFolder::WriteFileMakingFolders(broken, text);
  pickers_.Answers << broken;
  Action("ALI_File_OpenProject")->trigger();
  EXPECT_FALSE(messages_.Messages.isEmpty());
  EXPECT_EQ(Title(), "Tarvex 3.2.3 - new project");
  EXPECT_EQ(List().topLevelItemCount(), 0);
  // Saving asks for a path: the damaged file stays as it was.
  Action("ALI_File_SaveProject")->trigger();
  EXPECT_EQ(pickers_.Asked.size(), 2);
  EXPECT_EQ(ReadBytes(broken), text);
}

TEST_F(FormFrontTest, AFailedSaveKeepsTheChangesAndSaysSo) {
  ShowActive();
  AddCombination("*.*", "Internal/NoOp/");
  ASSERT_TRUE(Project().HasProjectChanged());
  pickers_.Answers << dir_.filePath("missing/folder/P.tvx");
  Action("ALI_File_SaveProjectAs")->trigger();
  EXPECT_TRUE(Project().HasProjectChanged());
  ASSERT_FALSE(messages_.Messages.isEmpty());
  EXPECT_TRUE(messages_.Messages.last().contains("could not be saved"));
}

TEST_F(FormFrontTest, ClosingAskedToSaveChangesAndCancelKeepsTheWindow) {
  ShowActive();
  AddCombination("*.*", "Internal/NoOp/");
  messages_.Answers << mrCancel;
  Front().close();
  EXPECT_TRUE(Front().isVisible());
  EXPECT_EQ(messages_.Messages.value(0), "Save project changes?");
  messages_.Answers << mrNo;
}

TEST_F(FormFrontTest, TheSettingsTabEditsTheOpenProjectAndShowsAProjectOpened) {
  ShowActive();
  Pages().setCurrentIndex(1);
  QWidget* tab = Pages().currentWidget();
  ASSERT_EQ(tab->objectName(), "tsMainProjetSettings");
  auto* input = tab->findChild<QLineEdit*>("edtInputDir");
  auto* workers = tab->findChild<QSlider*>("tbrMWT");
  ASSERT_TRUE(input && workers);
  EXPECT_FALSE(Project().HasProjectChanged());
  workers->setValue(9);
  module_.ProgramOptions().SetHumanSafeMode(false);
  pickers_.Answers << dir_.path();
  tab->findChild<QPushButton*>("btnInputDir")->click();
  EXPECT_EQ(Project().Settings().InputDir, dir_.path() + "/");
  EXPECT_EQ(Project().Settings().MaxWorkerThreads, 9);
  EXPECT_TRUE(Project().HasProjectChanged());

  const QString path = dir_.filePath("Settings.tvx");
  pickers_.Answers << path;
  Action("ALI_File_SaveProjectAs")->trigger();
  Action("ALI_File_NewProject")->trigger();
  EXPECT_EQ(input->text(), kqAppDirTempInput);
  EXPECT_EQ(workers->value(), Project().Settings().MaxWorkerThreadsClamped());
  EXPECT_NE(workers->value(), 9);
  Front().findChild<QMenu*>("MI_File_Reopen")->actions().value(0)->trigger();
  EXPECT_EQ(input->text(), dir_.path() + "/");
  EXPECT_EQ(workers->value(), 9);
}

TEST_F(FormFrontTest, OpenTextEditorEditsTheCurrentCellOfTheOpenPropertyEditor) {
  ShowActive();
  AddCombination("*.txt", "Internal/TextReplacer/");
  List().setCurrentItem(List().topLevelItem(0));
  Front().findChild<QTabBar*>("tbPluginProps")->setCurrentIndex(1);
  auto* editor = qobject_cast<TFramePluginsSetupOptionGrid*>(
      Front().FrameProgramSetupPlugins()->PluginFrame());
  ASSERT_TRUE(editor);
  editor->Grid().SetCurrent(1, 1);
  Front().OwnConfigActionsGUI(false);
  QAction* action = Action("ALI_Tools_Services_OpenTextEditor");
  ASSERT_TRUE(action->isEnabled());
  StrEditorAnswerer answer("found", true);
  action->trigger();
  EXPECT_EQ(answer.Titles, QStringList{"Edit Cell"});
  EXPECT_EQ(answer.Buttons, QStringList{"&OK|&Cancel"});
  EXPECT_EQ(editor->Grid().Cells(1, 1), "found");
}

TEST_F(FormFrontTest, TheReopenMenuListsAProjectAsSoonAsItIsSaved) {
  ShowActive();
  auto* reopen = Front().findChild<QMenu*>("MI_File_Reopen");
  ASSERT_EQ(reopen->actions().size(), 1);
  EXPECT_FALSE(reopen->isEnabled());
  EXPECT_TRUE(reopen->actions()[0]->text().isEmpty());

  const QString path = dir_.filePath("Only.tvx");
  pickers_.Answers << path;
  Action("ALI_File_SaveProjectAs")->trigger();
  ASSERT_EQ(reopen->actions().size(), 1);
  EXPECT_TRUE(reopen->isEnabled());
  EXPECT_EQ(reopen->actions()[0]->text(), "1 " + path);
  Action("ALI_File_NewProject")->trigger();
  EXPECT_TRUE(reopen->isEnabled());
  EXPECT_EQ(reopen->actions()[0]->text(), "1 " + path);
}

// The path lister with its output path emptied: the lister's own verification says so below the
// box when it is left, and again at Start, naming the combination and the box (Cancel starts
// nothing). Run anyway, it fails on every path: the page says how many, as the batch log's
// summary does, and the log is offered; Yes shows it on the logs page.
TEST_F(FormFrontTest, ABatchWithFailedPathsSaysHowManyAndOffersItsLog) {
  ShowActive();
  AddCombination("*.*", "Internal/ListPaths/");
  OpenEditor(0, "Edit Options");
  auto* output = Front().findChild<QLineEdit*>("ppnOUTPUT_FILE_PATH");
  output->clear();
  QTest::keyClick(output, Qt::Key_Return);
  const QString report = "File path: \"\" does not exist.";
  auto* below = Front().findChild<QLabel*>("lblVerifyOUTPUT_FILE_PATH");
  EXPECT_TRUE(below->isVisibleTo(&Front()));
  EXPECT_TRUE(below->text().contains(report)) << below->text().toStdString();
  WriteInputFiles(3);

  messages_.Messages.clear();
  messages_.Answers = {mrCancel};
  QTest::keyClick(&Front(), Qt::Key_F5);
  ASSERT_EQ(messages_.Messages.size(), 1);
  EXPECT_TRUE(messages_.Messages[0].startsWith(
      "Internal/ListPaths/ (*.*), Edit Options, \"Output file path\":\r\n\r\n" + report))
      << messages_.Messages[0].toStdString();
  EXPECT_TRUE(module_.BatchLogFileName().isEmpty());

  QTest::keyClick(&Front(), Qt::Key_F5);
  const quint32 failed = module_.BatchControl().PathsFailed();
  EXPECT_EQ(failed, 3u);
  const QString status = Front().findChild<QLabel*>("lblStatV")->text();
  EXPECT_EQ(status, QString("Ended with %1 failed path(s)").arg(failed));
  EXPECT_TRUE(BatchLog().contains(QString("  Batch paths failed: %1.\r\n").arg(failed)))
      << BatchLog().toStdString();
  ASSERT_FALSE(messages_.Messages.isEmpty());
  EXPECT_EQ(messages_.Messages.last(), status + ". Show the batch log?");
  EXPECT_EQ(Pages().currentWidget()->objectName(), "tsMainLogs");
  EXPECT_EQ(Front().findChild<QLineEdit*>("edtPath")->text(), module_.BatchLogFileName());
}

// A project moved to a machine without one of its plug-ins, opened and run: the batch leaves the
// combination out and says so in its log, which is offered as after any other problem; Yes
// shows it on the logs page.
TEST_F(FormFrontTest, ABatchThatLeftOutACombinationOffersItsLog) {
  ShowActive();
  const QString path = dir_.filePath("Moved.tvx");
  ProgramFolder::WriteFileMakingFolders(
      path,
      "[Project Details]\r\nInputDirPath=?($AppDirData)?temp/input/\r\n"
      "WorkDirPath=?($AppDirData)?temp/work/\r\nModulesConf=" +
          Hex(CombinationList({Combination("*.txt", "brindle_not_installed")})) + "\r\n");
  pickers_.Answers << path;
  Action("ALI_File_OpenProject")->trigger();
  ASSERT_EQ(Title(), "Tarvex 3.2.3 - Moved.tvx");
  WriteInputFiles(2);

  messages_.Messages.clear();
  QTest::keyClick(&Front(), Qt::Key_F5);
  EXPECT_EQ(module_.BatchControl().PathsFailed(), 0u);
  EXPECT_TRUE(BatchLog().contains("\"brindle_not_installed\" was left out"))
      << BatchLog().toStdString();
  const QString status = Front().findChild<QLabel*>("lblStatV")->text();
  ASSERT_FALSE(messages_.Messages.isEmpty());
  EXPECT_EQ(messages_.Messages.last(), status + ". Show the batch log?");
  EXPECT_EQ(Pages().currentWidget()->objectName(), "tsMainLogs");
  EXPECT_EQ(Front().findChild<QLineEdit*>("edtPath")->text(), module_.BatchLogFileName());
}

// Start with a work folder outside safe mode's: one message, naming the folder, the rule and
// the switch; no batch; the settings page shows the repaired field and the project is changed.
TEST_F(FormFrontTest, FoldersTheChecksRepairAreShownAndMarkTheProject) {
  ShowActive();
  pickers_.Answers << dir_.filePath("Safe.tvx");
  Pages().setCurrentIndex(1);
  auto* work = Front().findChild<QLineEdit*>("edtWorkDir");
  work->setText("/srv/elsewhere/");
  Action("ALI_File_SaveProject")->trigger();
  ASSERT_EQ(Title(), "Tarvex 3.2.3 - Safe.tvx");
  Pages().setCurrentIndex(0);
  messages_.Messages.clear();

  QTest::keyClick(&Front(), Qt::Key_F5);
  ASSERT_EQ(messages_.Messages.size(), 1) << messages_.Messages.join("|").toStdString();
  for (const QString& said : {QString("\"/srv/elsewhere/\" is not"),
                              QString("(Tools > Options > Security)"), kqAppDirTempWork})
    EXPECT_TRUE(messages_.Messages[0].contains(said)) << messages_.Messages[0].toStdString();
  EXPECT_TRUE(module_.BatchLogFileName().isEmpty());
  EXPECT_EQ(Pages().currentWidget()->objectName(), "tsMainProjetSettings");
  EXPECT_EQ(work->text(), kqAppDirTempWork);
  EXPECT_EQ(Title(), "Tarvex 3.2.3 - *Safe.tvx");
}

TEST_F(FormFrontTest, TheTitleMarksUnsavedChanges) {
  ShowActive();
  EXPECT_EQ(Title(), "Tarvex 3.2.3 - new project");
  Pages().setCurrentIndex(1);
  Front().findChild<QCheckBox*>("chkIncludeSubDirs")->click();
  EXPECT_EQ(Title(), "Tarvex 3.2.3 - *new project");
  pickers_.Answers << dir_.filePath("Marked.tvx");
  QTest::keyClick(&Front(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Title(), "Tarvex 3.2.3 - Marked.tvx");
  // A change made on another page, a combination added.
  AddCombination("*.*", "Internal/NoOp/");
  Front().OwnConfigActionsGUI(false);
  EXPECT_EQ(Title(), "Tarvex 3.2.3 - *Marked.tvx");
}

// Save As with a name of another extension writes it with ".tvx": the title, the reopen list and
// the next save name that file, and reopening it brings the project back. So does Save on a
// project opened from such a name.
TEST_F(FormFrontTest, SaveAsUnderAnotherExtensionNamesTheFileWritten) {
  ShowActive();
  auto* reopen = Front().findChild<QMenu*>("MI_File_Reopen");
  AddCombination("*.*", "Internal/NoOp/");
  pickers_.Answers << dir_.filePath("p4.txt");
  Action("ALI_File_SaveProjectAs")->trigger();
  const QString written = dir_.filePath("p4.tvx");
  EXPECT_TRUE(QFileInfo(written).isFile());
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath("p4.txt")));
  EXPECT_EQ(Title(), "Tarvex 3.2.3 - p4.tvx");
  EXPECT_EQ(module_.ProgramOptions().ProjectCurrentFilePath(), written);
  ASSERT_EQ(reopen->actions().size(), 1);
  EXPECT_EQ(reopen->actions()[0]->text(), "1 " + written);

  Action("ALI_File_NewProject")->trigger();
  EXPECT_EQ(List().topLevelItemCount(), 0);
  reopen->actions()[0]->trigger();
  EXPECT_TRUE(messages_.Messages.isEmpty()) << messages_.Messages.join('\n').toStdString();
  EXPECT_EQ(Title(), "Tarvex 3.2.3 - p4.tvx");
  EXPECT_EQ(List().topLevelItemCount(), 1);

  // A project file of another extension, opened and saved.
  ASSERT_TRUE(QFile::copy(written, dir_.filePath("old.txt")));
  pickers_.Answers << dir_.filePath("old.txt");
  Action("ALI_File_OpenProject")->trigger();
  EXPECT_EQ(Title(), "Tarvex 3.2.3 - old.txt");
  QTest::keyClick(&Front(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(QFileInfo(dir_.filePath("old.tvx")).isFile());
  EXPECT_EQ(Title(), "Tarvex 3.2.3 - old.tvx");
  EXPECT_EQ(reopen->actions().value(0)->text(), "1 " + dir_.filePath("old.tvx"));
}

// A filter is the user's text: its description shows as it is in the combination's tool tip.
TEST_F(FormFrontTest, AFiltersToolTipShowsItsTextAsItIs) {
  ShowActive();
  AddCombination("<b>zz", "Internal/NoOp/");
  ASSERT_EQ(List().topLevelItemCount(), 1);
  const QString pattern = List().topLevelItem(0)->text(0);
  const auto description = [this](const QString& APattern) {
    const TPatternMeta* meta = Project().Patterns().Find(APattern);
    return meta ? meta->PatDescription() : QString();
  };
  ASSERT_TRUE(description(pattern).contains("<B>ZZ")) << description(pattern).toStdString();
  EXPECT_EQ(ShownToolTip(List().topLevelItem(0)->toolTip(0)), description(pattern));
  // The choices' tips (the program's and the plug-ins' filters) show their descriptions too.
  auto* filters = Front().findChild<QComboBox*>("cbAddPredefinedPattern");
  ASSERT_GT(filters->count(), 0);
  for (int i = 0; i < filters->count(); ++i)
    EXPECT_EQ(ShownToolTip(filters->itemData(i, Qt::ToolTipRole).toString()),
              description(filters->itemText(i)))
        << filters->itemText(i).toStdString();
}

// The filter list's images cost the start nothing: they are made when the list first drops
// down, every record's image among them, the application patterns' the style's own icons.
TEST_F(FormFrontTest, TheFilterListMakesItsImagesWhenItFirstDropsDown) {
  ShowActive();
  auto* filters = Front().findChild<TkqComboBox*>("cbAddPredefinedPattern");
  ASSERT_NE(filters, nullptr);
  EXPECT_TRUE(filters->Images().isEmpty());

  Pages().setCurrentIndex(2);
  filters->setFocus();
  QTest::keyClick(filters, Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(filters->view()->isVisible());
  const QList<QPixmap> images = filters->Images();
  const TkqCollectionComboBoxRecords& records = filters->Model().ItemsEx();
  ASSERT_GT(records.Count(), 4);
  for (int i = 0; i < records.Count(); ++i) {
    EXPECT_GE(records.GetItem(i)->ImageIndex(), 0) << i;
    EXPECT_LT(records.GetItem(i)->ImageIndex(), images.size()) << i;
  }
  ASSERT_GE(images.size(), 3);
  const QStyle& style = *filters->style();
  EXPECT_EQ(images[0].toImage(), StyleStandardIcon(style, QStyle::SP_DirIcon).pixmap(16).toImage());
  EXPECT_EQ(images[2].toImage(),
            StyleStandardIcon(style, QStyle::SP_FileLinkIcon).pixmap(16).toImage());
  filters->hidePopup();
}

// Opening a property editor is no edit: each tab of every built-in and of the example plug-in,
// clicked over a saved project, leaves it unchanged.
TEST_F(FormFrontTest, OpeningPropertyEditorsLeavesTheProjectUnchanged) {
  ShowActive();
  auto* plugins = Front().findChild<QComboBox*>("cbAddPlugin");
  for (int i = 0; i < plugins->count(); ++i) {
    // The first filter the plug-in can work on: files, folders or the root.
    for (const char* filter : {"*.*", "/", ":"}) {
      AddCombination(filter, plugins->itemText(i));
      if (List().topLevelItemCount() > i) break;
    }
    ASSERT_EQ(List().topLevelItemCount(), i + 1) << plugins->itemText(i).toStdString();
  }
  pickers_.Answers << dir_.filePath("Editors.tvx");
  Action("ALI_File_SaveProject")->trigger();
  ASSERT_FALSE(Project().HasProjectChanged());

  auto* tabs = Front().findChild<QTabBar*>("tbPluginProps");
  for (int i = 0; i < List().topLevelItemCount(); ++i) {
    List().setCurrentItem(List().topLevelItem(i));
    for (int tab = 1; tab < tabs->count(); ++tab) {
      SCOPED_TRACE((List().topLevelItem(i)->text(1) + ", " + tabs->tabText(tab)).toStdString());
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
      ASSERT_EQ(tabs->currentIndex(), tab);
      ProcessMessages();
      Front().OwnConfigActionsGUI(true);  // as the window's idle update does
      EXPECT_FALSE(Project().HasProjectChanged());
      EXPECT_EQ(Title(), "Tarvex 3.2.3 - Editors.tvx");
      Project().SetHasProjectChanged(false);
    }
  }
  // Typing in a highlighted text is an edit.
  const auto images = List().findItems("Internal/ImageEffects/", Qt::MatchExactly, 1);
  ASSERT_EQ(images.size(), 1);
  OpenEditor(List().indexOfTopLevelItem(images[0]), "Advanced Features");
  QTest::keyClicks(Front().findChild<QPlainTextEdit*>("memFile"), "x");
  Front().OwnConfigActionsGUI(true);
  EXPECT_EQ(Title(), "Tarvex 3.2.3 - *Editors.tvx");
}

// The keyboard in a property grid: Tab runs through the cells and out after the last one,
// Shift+Tab out before the first, Ctrl+Tab and Ctrl+Shift+Tab out of any cell, also while it is
// edited; Esc ends an edit and the grid keeps the focus.
TEST_F(FormFrontTest, TheKeyboardLeavesAPropertyGrid) {
  ShowActive();
  AddCombination("*.*", "Internal/FtpUploader/");
  OpenEditor(0, "FTP Servers Upload");
  auto* view = Front().findChild<TkqStringGridView*>("sgValues");
  ASSERT_TRUE(view);
  TkqStringGrid& grid = view->Grid();
  ASSERT_EQ(grid.RowCount(), 2);  // the caption row and one row of eight cells
  // A key and what the event loop does next, as between a user's keys.
  const auto press = [](Qt::Key AKey, Qt::KeyboardModifiers AModifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), AKey, AModifiers);
    QCoreApplication::processEvents();
  };
  const auto focused = [] { return QApplication::focusWidget(); };
  // A click on a cell scrolled into view.
  const auto clickCell = [view](int ACol) {
    view->scrollTo(view->model()->index(0, ACol));
    const QRect cell = view->visualRect(view->model()->index(0, ACol));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  };

  clickCell(0);
  ASSERT_TRUE(view->hasFocus());
  for (int col = 1; col < grid.ColCount(); ++col) {
    press(Qt::Key_Tab);
    EXPECT_TRUE(view->hasFocus());
    EXPECT_EQ(grid.Col(), col);
  }
  press(Qt::Key_Tab);
  QWidget* next = focused();
  ASSERT_FALSE(view->HasFocusWithin());
  press(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_TRUE(view->hasFocus());
  EXPECT_EQ(grid.Col(), grid.ColCount() - 1);

  clickCell(0);
  press(Qt::Key_Tab, Qt::ShiftModifier);
  QWidget* previous = focused();
  ASSERT_FALSE(view->HasFocusWithin());
  EXPECT_NE(previous, next);
  press(Qt::Key_Tab);
  EXPECT_TRUE(view->hasFocus());

  for (Qt::KeyboardModifiers modifiers :
       {Qt::ControlModifier | Qt::NoModifier, Qt::ControlModifier | Qt::ShiftModifier}) {
    QWidget* expected = modifiers & Qt::ShiftModifier ? previous : next;
    clickCell(3);
    press(Qt::Key_Tab, modifiers);
    EXPECT_EQ(focused(), expected);
    // From an edited cell, which keeps what was typed.
    clickCell(0);
    press(Qt::Key_A);
    ASSERT_NE(focused(), view);
    ASSERT_TRUE(view->HasFocusWithin());
    press(Qt::Key_Tab, modifiers);
    EXPECT_EQ(focused(), expected);
    EXPECT_EQ(grid.Cells(0, 1), "a");
  }

  clickCell(0);
  press(Qt::Key_B);
  ASSERT_NE(focused(), view);
  press(Qt::Key_Escape);
  EXPECT_EQ(focused(), view);
  EXPECT_EQ(grid.Cells(0, 1), "a");
}

// ALabel's text shows whole: each word of a wrapping label, the whole text of another, and the
// label within AView's visible width.
void ExpectShownWhole(const QLabel& ALabel, const QWidget& AView) {
  const QString text = QTextDocumentFragment::fromHtml(ALabel.text()).toPlainText();
  const int room = ALabel.contentsRect().width();
  const QFontMetrics metrics = ALabel.fontMetrics();
  for (const QString& part : ALabel.wordWrap() ? text.split(u' ') : QStringList{text})
    EXPECT_LE(metrics.horizontalAdvance(part), room) << part.toStdString();
  const QRect shown(ALabel.mapTo(&AView, QPoint(0, 0)), ALabel.size());
  EXPECT_GE(shown.left(), 0);
  EXPECT_LE(shown.right(), AView.width());
}

// At the size a 1280 x 800 screen gives the window at scale 2 nothing a user needs is cut: the
// plug-in box keeps the start and the end of a path too long for it, the information page
// shows its values and links whole, and the FTP grid its captions, wrapped.
TEST_F(FormFrontTest, NothingIsCutInASmallWindow) {
  ShowActive();
  Front().resize(640, 400);
  AddCombination("*.*", "Internal/ListPaths/");
  AddCombination("*.*", "Internal/FtpUploader/");

  auto* plugins = Front().findChild<QComboBox*>("cbAddPlugin");
  plugins->setCurrentIndex(plugins->findText("ExampleNoop", Qt::MatchContains));
  List().setFocus();
  ProcessMessages();
  auto* edit = dynamic_cast<TkqElidedLineEdit*>(plugins->lineEdit());
  ASSERT_TRUE(edit);
  const QString path = plugins->currentText();
  const QString shown = edit->ShownText();
  ASSERT_TRUE(path.endsWith("/ExampleNoop.so")) << path.toStdString();
  ASSERT_TRUE(shown.contains(u'\u2026')) << shown.toStdString();
  const QString start = shown.section(u'\u2026', 0, 0), end = shown.section(u'\u2026', 1);
  EXPECT_TRUE(start.size() >= 3 && path.startsWith(start)) << shown.toStdString();
  EXPECT_TRUE(end.size() >= 3 && path.endsWith(end)) << shown.toStdString();
  EXPECT_LE(edit->fontMetrics().horizontalAdvance(shown), edit->width());

  OpenEditor(0, "Information");
  ProcessMessages();
  const QWidget* pane = Front().findChild<QScrollArea*>("sbPluginContent")->viewport();
  int values = 0;
  for (const QLabel* label : pane->findChildren<QLabel*>())
    if (label->isVisible() && label->objectName().endsWith(u'V')) {
      SCOPED_TRACE(label->objectName().toStdString());
      ExpectShownWhole(*label, *pane);
      ++values;
    }
  EXPECT_GE(values, 12);

  OpenEditor(1, "FTP Servers Upload");
  ProcessMessages();
  auto* grid = Front().findChild<TkqStringGridView*>("sgValues");
  const QHeaderView* header = grid->horizontalHeader();
  for (int c = 0; c < grid->model()->columnCount(); ++c) {
    const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
    SCOPED_TRACE(caption.toStdString());
    const QRect needed = header->fontMetrics().boundingRect(
        QRect(0, 0, header->sectionSize(c) - 8, 1000), Qt::TextWordWrap, caption);
    EXPECT_LE(needed.width(), header->sectionSize(c) - 8);
    EXPECT_LE(needed.height(), header->height());
  }
}

TEST_F(FormFrontTest, ThePageRefusesAPluginThatCannotWorkOnTheFilter) {
  ShowActive();
  AddCombination(":", "Internal/DeleteFiles/");
  EXPECT_EQ(List().topLevelItemCount(), 0);
  EXPECT_EQ(messages_.Messages.value(0),
            "The plugin chosen has marked itself as being non-compatible with the filter "
            "currently selected.");
}

TEST_F(FormFrontTest, SearchReplaceAndFindNextWorkOnTheFocusedBox) {
  ShowActive();
  AddCombination("*.*", "ExampleNoop");
  OpenEditor(0, "Text boxes");
  auto* note = Front().findChild<QLineEdit*>("ppnNOTE");
  ASSERT_TRUE(note);
  note->setFocus();
  Front().OwnConfigActionsGUI(false);
  EXPECT_FALSE(Action("ALI_Edit_Search_FindOpen")->isEnabled());  // nothing to search in
  note->setText("one two one");
  note->setReadOnly(true);
  Front().OwnConfigActionsGUI(false);
  EXPECT_TRUE(Action("ALI_Edit_Search_FindOpen")->isEnabled());
  EXPECT_FALSE(Action("ALI_Edit_Search_ReplaceOpen")->isEnabled());
  note->setReadOnly(false);
  Front().OwnConfigActionsGUI(false);
  EXPECT_TRUE(Action("ALI_Edit_Search_ReplaceOpen")->isEnabled());

  // The find dialog selects the first match and closes; Find Next goes on from it, then asks to
  // start again from the top.
  note->setCursorPosition(0);
  Action("ALI_Edit_Search_FindOpen")->trigger();
  auto* find = Front().findChild<QDialog*>("FindDialogFront");
  auto* replace = Front().findChild<QDialog*>("ReplaceDialogFront");
  ASSERT_TRUE(find && replace);
  ASSERT_TRUE(find->isVisible());
  find->findChild<QLineEdit*>("edtFind")->setText("one");
  find->findChild<QPushButton*>("btnFindNext")->click();
  EXPECT_FALSE(find->isVisible());
  EXPECT_EQ(note->selectionStart(), 0);
  EXPECT_EQ(note->selectedText(), "one");
  Action("ALI_Edit_Search_FindNext")->trigger();
  EXPECT_EQ(note->selectionStart(), 8);
  messages_.Answers << mrYes;
  Action("ALI_Edit_Search_FindNext")->trigger();
  EXPECT_EQ(messages_.Messages.value(0), "\"one\" not found. Restart search from top?");
  EXPECT_EQ(note->selectionStart(), 0);
  EXPECT_FALSE(find->isVisible());

  // Replace takes the find text over; Replace All answered All replaces every match.
  Action("ALI_Edit_Search_ReplaceOpen")->trigger();
  EXPECT_TRUE(replace->isVisible());
  EXPECT_EQ(replace->findChild<QLineEdit*>("edtFind")->text(), "one");
  replace->findChild<QLineEdit*>("edtReplace")->setText("1");
  messages_.Answers << mrAll;
  replace->findChild<QPushButton*>("btnReplaceAll")->click();
  EXPECT_EQ(note->text(), "1 two 1");
  EXPECT_EQ(messages_.Messages.value(2), "Replaced \"one\" with \"1\" 2 places!");

  // Search takes the text back and closes the replace dialog; an emptied search ends Find Next's
  // repeats, so it shows the find dialog again.
  Action("ALI_Edit_Search_FindOpen")->trigger();
  EXPECT_FALSE(replace->isVisible());
  EXPECT_EQ(find->findChild<QLineEdit*>("edtFind")->text(), "one");
  EXPECT_TRUE(replace->findChild<QLineEdit*>("edtFind")->text().isEmpty());
  find->findChild<QLineEdit*>("edtFind")->clear();
  find->close();
  Action("ALI_Edit_Search_FindNext")->trigger();
  EXPECT_TRUE(find->isVisible());
  find->close();
}

TEST_F(FormFrontTest, AProjectNamedOnTheCommandLineOpensInTheWindowAndRuns) {
  ShowActive();
  AddCombination("*.*", "Internal/ListPaths/");
  const QString path = dir_.filePath("Named.tvx");
  pickers_.Answers << path;
  Action("ALI_File_SaveProjectAs")->trigger();
  Action("ALI_File_NewProject")->trigger();
  WriteInputFiles(2);

  module_.ReadProjectParams({":" + path});
  module_.AppParams_Execute();
  EXPECT_EQ(Title(), "Tarvex 3.2.3 - Named.tvx");
  EXPECT_EQ(List().topLevelItemCount(), 1);
  EXPECT_EQ(Pages().currentWidget()->objectName(), "tsMainProgress");
  EXPECT_EQ(Front().findChild<QLabel*>("lblStatV")->text(), "Done");
  EXPECT_EQ(module_.AppExitCode(), 0);
  const QString log = module_.BatchLogFileName();
  EXPECT_FALSE(log.isEmpty());

  // A file that is no project: the error is shown, a new project stays open and nothing runs.
  const QString broken = dir_.filePath("Broken.tvx");
  ProgramFolder::WriteFileMakingFolders(broken, "[Project Details]\nModulesConf=00000001ZZ\n");
  module_.ReadProjectParams({":" + broken});
  module_.AppParams_Execute();
  EXPECT_TRUE(messages_.Messages.value(0).contains("Broken.tvx\" could not be loaded"))
      << messages_.Messages.value(0).toStdString();
  EXPECT_EQ(Title(), "Tarvex 3.2.3 - new project");
  EXPECT_EQ(List().topLevelItemCount(), 0);
  EXPECT_EQ(module_.BatchLogFileName(), log);
  EXPECT_EQ(module_.AppExitCode(), TModuleShared::kqExitProjectFailed);
}

TEST_F(FormFrontTest, ASelectionDuringABatchLeavesTheRunningPluginItsPaths) {
  ShowActive();
  AddCombination("*.*", "Internal/ListPaths/");
  AddCombination("*.*", "ExampleNoop");
  Front().FrameProgramSetupPlugins()->SelectIndex(0);
  WriteInputFiles(2000);
  const TPluginStoredLibInfo* example = FindPluginByStrID("brindle_example_noop");
  ASSERT_TRUE(example);
  const QString listed = FindPluginByStrID("kestrune_ListPaths")->PluginPath() + "default.txt";
  QFile::remove(listed);
  QString pathDuring, pageDuring;
  RunBatch([&] {
    // Neither the keyboard nor a selection on the hidden modules page changes what runs.
    QTest::keyClick(Pages().currentWidget(), Qt::Key_Tab, Qt::ControlModifier);
    pageDuring = Pages().currentWidget()->objectName();
    Front().FrameProgramSetupPlugins()->SelectIndex(1);
    pathDuring = QString::fromUtf16(PluginExeInfo.PluginPath);
  });
  EXPECT_EQ(pageDuring, "tsMainProgress");
  EXPECT_NE(pathDuring, example->PluginPath());
  // Once the batch has ended the selected plug-in is set up for editing.
  EXPECT_EQ(QString::fromUtf16(PluginExeInfo.PluginPath), example->PluginPath());
  EXPECT_EQ(module_.BatchControl().PageView().Status, "Done");
  const QString paths = FileLoadText(listed);
  for (const char* name : {"f0.txt", "f1999.txt"}) EXPECT_TRUE(paths.contains(name)) << name;
}

TEST_F(FormFrontTest, TheHelpBoxTakesWhatItsTextNeedsUpToItsLimit) {
  ShowActive();
  Pages().setCurrentIndex(2);
  auto* left = Front().findChild<QWidget*>("gbRunOrderPatternInstances");
  auto* box = Front().findChild<QWidget*>("pnlHelpBox");
  auto* memo = Front().findChild<TkqRichEdit*>("memDetails");
  ASSERT_TRUE(left && box && memo);
  // The window's height for a left side AHeight high.
  const int overhead = Front().height() - left->contentsRect().height();
  // The box's new height lets the page's layout settle in a second round.
  const auto resizeTo = [&](int AHeight) {
    Front().resize(Front().width(), overhead + AHeight);
    for (int round = 0; round < 2; ++round) ProcessMessages();
    return left->contentsRect().height();
  };
  ASSERT_EQ(resizeTo(400), 400);
  memo->setPlainText("One line of help.");
  Front().FrameProgramSetupPlugins()->CalcHelpHeight();
  ProcessMessages();
  const int oneLine = box->height();
  EXPECT_GT(oneLine, Front().findChild<QWidget*>("pnlHelp")->height());
  EXPECT_LT(oneLine, 200);

  // A long text takes half the side from 300 pixels on, below that the side less 150.
  memo->setPlainText(QStringLiteral("A line of help.\n").repeated(100));
  Front().FrameProgramSetupPlugins()->CalcHelpHeight();
  ProcessMessages();
  EXPECT_EQ(box->height(), 200);
  ASSERT_EQ(resizeTo(300), 300);
  EXPECT_EQ(box->height(), 150);
  ASSERT_EQ(resizeTo(250), 250);
  EXPECT_EQ(box->height(), 100);
}

TEST_F(FormFrontTest, TheHelpBoxAddsTheGridsRowRuleAndTheWarningForPasswords) {
  ShowActive();
  AddCombination("*.*", "ExampleNoop");
  AddCombination("*.*", "FtpUploader");
  auto* memo = Front().findChild<QPlainTextEdit*>("memDetails");
  const auto helpOn = [&](int AIndex, const QString& ATab) {
    OpenEditor(AIndex, ATab);
    Front().OwnConfigActionsGUI(false);
    return memo->toPlainText();
  };
  const QString grid = helpOn(0, "Grid");
  EXPECT_TRUE(grid.startsWith("Example property: the plug-in does not use its value.\n\n"))
      << grid.toStdString();
  EXPECT_TRUE(grid.contains("Conditions for a row to be ignored:")) << grid.toStdString();
  EXPECT_FALSE(grid.contains("sensitive data"));
  const QString servers = helpOn(1, "FTP Servers Upload");
  EXPECT_TRUE(servers.contains("Please remember that \"Tarvex\" currently does not store"))
      << servers.toStdString();
  EXPECT_TRUE(helpOn(0, "Information").startsWith("Select from a predefined list"));
}

TEST_F(FormFrontTest, TheCaretPanelShowsAMemosLineAndColumnOnly) {
  ShowActive();
  Pages().setCurrentIndex(2);
  auto* bar = Front().findChild<TkqStatusBar*>("stbInfo");
  auto* memo = Front().findChild<QPlainTextEdit*>("memDetails");
  ASSERT_TRUE(bar && memo);
  Front().OwnConfigActionsGUI(true);
  ASSERT_GT(memo->document()->blockCount(), 2);
  memo->setFocus();
  QTextCursor caret = memo->textCursor();
  caret.setPosition(memo->document()->findBlockByNumber(2).position() + 2);
  memo->setTextCursor(caret);
  Front().OwnConfigActionsGUI(true);
  EXPECT_EQ(bar->PanelText(0), " 3 : 3 ");
  EXPECT_EQ(bar->PanelWidth(0), 80);
  EXPECT_TRUE(bar->Panel(0)->isVisible());

  Front().findChild<QComboBox*>("cbAddPredefinedPattern")->setFocus();
  Front().OwnConfigActionsGUI(true);
  EXPECT_EQ(bar->PanelText(0), "");
  EXPECT_EQ(bar->PanelWidth(0), -1);
  EXPECT_FALSE(bar->Panel(0)->isVisible());
}

// Every window's minimum shows all its controls: none forces a size below what they need.
TEST_F(FormFrontTest, NoWindowIsSmallerThanItsControlsNeed) {
  ShowActive();
  RegisterFrameworkWindows(windows_);
  Action("ALI_Help_About")->trigger();
  Action("ALI_Help_TipsTricks")->trigger();
  Action("ALI_Tools_Options")->trigger();
  const QList<QWidget*> windows = {&Front(), windows_.FormOptions(), windows_.FormAbout(),
                                   windows_.FormTipOfDay()};
  for (QWidget* window : windows) {
    ASSERT_TRUE(window);
    const QSize needed = window->minimumSizeHint();
    EXPECT_GE(window->minimumWidth(), needed.width()) << window->objectName().toStdString();
    EXPECT_GE(window->minimumHeight(), needed.height()) << window->objectName().toStdString();
  }
  // The options window at its size: every tab in sight, the log count's track bar usable.
  QWidget& options = *windows_.FormOptions();
  auto* tabs = options.findChild<QTabWidget*>("pgcOptions")->tabBar();
  for (int i = 0; i < tabs->count(); ++i)
    EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << tabs->tabText(i).toStdString();
  options.findChild<QTabWidget*>("pgcOptions")->setCurrentIndex(3);
  EXPECT_GE(options.findChild<QSlider*>("tbrLogCountLB")->width(), 100);
}

// At the window's default size a long choice caption wraps within the editor, the splitter
// stays where it was, and the information page scrolls to its last rows.
TEST_F(FormFrontTest, ThePluginPagesFitTheirPaneAndScroll) {
  ShowActive();
  AddCombination("*.*", "Internal/ListPaths/");
  OpenEditor(0, "Information");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  auto* scroll = Front().findChild<QScrollArea*>("sbPluginContent");
  ASSERT_TRUE(scroll);
  EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
  auto* last = Front().findChild<QLabel*>("lblIVV");
  scroll->ensureWidgetVisible(last);
  EXPECT_FALSE(last->visibleRegion().isEmpty());

  const QList<int> sizes = Front().FrameProgramSetupPlugins()->findChild<QSplitter*>()->sizes();
  OpenEditor(0, "Choice Options");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  EXPECT_EQ(Front().FrameProgramSetupPlugins()->findChild<QSplitter*>()->sizes(), sizes);
  auto* sorted = Front().findChild<QCheckBox*>("ppnWRITE_PATHS_SORTED");
  ASSERT_TRUE(sorted);
  EXPECT_LE(sorted->geometry().right(), scroll->viewport()->width());
  EXPECT_GE(sorted->height(), 2 * sorted->fontMetrics().lineSpacing());
  EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
}

TEST_F(FormFrontTest, TheOptionsWindowStoresItsValuesOnOkOnly) {
  ShowActive();
  QStringList projects;
  for (int i = 0; i < 5; ++i) {
    projects.prepend(dir_.filePath(QStringLiteral("P%1.tvx").arg(i)));
    ProgramFolder::WriteFileMakingFolders(projects.first(), "[Project Details]\n");
    ProjectsListAdd(projects.first());
  }
  const auto open = [this]() -> QWidget& {
    Action("ALI_Tools_Options")->trigger();
    return *windows_.FormOptions();
  };
  QWidget& options = open();
  options.findChild<QLineEdit*>("edtDefaultProjectGP")->setText("/t/Template.tvx");
  options.findChild<QCheckBox*>("chkLoadLastProjectGP")->setChecked(true);
  options.findChild<QCheckBox*>("chkHumanSafeModeSB")->setChecked(false);
  for (const auto& [edit, typed] :
       {std::pair{"edtReopenListSizeGP", "3"}, {"edtLogCountLB", "150"}}) {
    auto* line = options.findChild<QLineEdit*>(edit);
    line->selectAll();
    QTest::keyClicks(line, typed);
  }
  EXPECT_EQ(options.findChild<QSlider*>("tbrLogCountLB")->value(), 100);
  options.findChild<QTabWidget*>("pgcOptions")->setCurrentIndex(3);
  options.findChild<QPushButton*>("btnOK")->click();
  ProcessMessages();
  ASSERT_FALSE(windows_.FormOptions());

  // Cancel after changes stores nothing; the page last shown comes back.
  QWidget& again = open();
  EXPECT_EQ(again.findChild<QTabWidget*>("pgcOptions")->currentIndex(), 3);
  again.findChild<QCheckBox*>("chkHumanSafeModeSB")->setChecked(true);
  again.findChild<QPushButton*>("btnCancel")->click();
  ProcessMessages();

  ASSERT_TRUE(module_.SaveProgramOptions());
  const QString ini = QString::fromUtf8(ReadBytes(home_.DocumentsRoot() + "config/options.ini"));
  for (const QString& line :
       {QStringLiteral("UserDefaultProject=/t/Template.tvx"), QStringLiteral("LoadLastProject=1"),
        QStringLiteral("ReopenListSize=3"), QStringLiteral("HumanSafeMode=0"),
        QStringLiteral("BatchLogCount=100"), "3=" + projects[2],
        QStringLiteral("pgcOptions.ActivePageIndex=3")})
    EXPECT_TRUE(ini.contains(line)) << line.toStdString() << "\n" << ini.toStdString();
  EXPECT_FALSE(ini.contains("4=")) << ini.toStdString();
  EXPECT_EQ(module_.ProgramOptions().ProjectReopenList().ToQStringList(), projects.mid(0, 3));
}

}  // namespace
