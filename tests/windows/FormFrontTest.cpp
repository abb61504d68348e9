// Tests of the main window driven through its actions: a project built, saved, reopened and run;
// Stop, New and closing during a batch; failed loads and saves; the reopen menu; the modules
// page's refusal; the options window. Fixture: the program in the build's program folder with
// a temporary home, message boxes and file pickers answered by the test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "app/BatchControl.h"
#include "app/ModulesSetup.h"
#include "app/ProgramFolders.h"
#include "app/Project.h"
#include "app/editors/FramePluginsSetupOptionGrid.h"
#include "app/pages/FrameProgramSetupPlugins.h"
#include "batch/PluginList.h"
#include "controls/model/StringGrid.h"
#include "foundation/AppGlobals.h"
#include "framework/GenericShared.h"
#include "rtl/IniFile.h"
#include "testutil/Files.h"
#include "windows/AppWindowsTestEnv.h"

namespace {

// Fixture: no options file, so a new project opens.
class FormFrontTest : public AppWindowsTest {
 protected:
  FormFrontTest() : AppWindowsTest(QByteArray()) {}
  // The tests' projects are not kept: closing asks nothing.
  ~FormFrontTest() override {
    if (windows_.FormFront()) module_.Project().SetHasProjectChanged(false);
  }

  TFormFront& Front() const { return *qobject_cast<TFormFront*>(windows_.FormFront()); }
  QAction* Action(const char* AName) const {
    return Front().findChild<QAction*>(QString::fromLatin1(AName));
  }
  // The main window shown and active, as a user sees it.
  void ShowActive() const {
    Front().show();
    QApplication::setActiveWindow(&Front());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Front()));
  }
  QTabWidget& Pages() const { return *Front().findChild<QTabWidget*>("pgMain"); }
  QTreeWidget& List() const {
    return *Front().findChild<QTreeWidget*>("lvRunOrderPatternInstances");
  }
  TProject& Project() { return module_.Project(); }

  // Adds a combination through the modules page's boxes and the Table menu's Add.
  void AddCombination(const QString& AFilter, const QString& APlugin) {
    Pages().setCurrentIndex(2);
    auto* filter = Front().findChild<QComboBox*>("cbAddPredefinedPattern");
    auto* plugin = Front().findChild<QComboBox*>("cbAddPlugin");
    plugin->setCurrentIndex(plugin->findText(APlugin, Qt::MatchContains));
    filter->setEditText(AFilter);
    filter->setFocus();
    Front().OwnConfigActionsGUI(false);
    ASSERT_TRUE(Action("ALI_Table_AddRow")->isEnabled());
    Action("ALI_Table_AddRow")->trigger();
  }

  // Files to work on in the project's input folder.
  void WriteInputFiles(int ACount) {
    for (int i = 0; i < ACount; ++i)
      ProgramFolder::WriteFileMakingFolders(
          Project().Settings().InputDir + QStringLiteral("f%1.txt").arg(i), "x");
  }

  // Starts the batch from its action; ADuring runs once while the batch runs.
  void RunBatch(std::function<void()> ADuring = {}) {
    QTimer during;
    during.setSingleShot(true);
    bool ran = false;
    QObject::connect(&during, &QTimer::timeout, [&] {
      ran = true;
      ADuring();
    });
    if (ADuring) during.start(1);
    Action("ALI_Project_StartBatch")->trigger();
    EXPECT_EQ(ran, bool(ADuring));
  }
  QString BatchLog() const { return QString::fromUtf8(ReadBytes(module_.BatchLogFileName())); }

  QTemporaryDir dir_;
};

TEST_F(FormFrontTest, BuildsSavesReopensAndRunsAProject) {
  ShowActive();
  EXPECT_EQ(Front().windowTitle(), "Tarvex 3.2.3 - new project");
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
  EXPECT_EQ(Front().windowTitle(), "Tarvex 3.2.3 - First.tvx");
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
  EXPECT_EQ(Front().windowTitle(), "Tarvex 3.2.3 - First.tvx");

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

TEST_F(FormFrontTest, AProjectThatCannotBeReadLeavesANewProjectThatSavesElsewhere) {
  ShowActive();
  const QString broken = dir_.filePath("Broken.tvx");
  const QByteArray text = "[Project Details]\nInputDirPath=/x/\nModulesConf=00000001ZZ\n";
  ProgramFolder::WriteFileMakingFolders(broken, text);
  pickers_.Answers << broken;
  Action("ALI_File_OpenProject")->trigger();
  EXPECT_FALSE(messages_.Messages.isEmpty());
  EXPECT_EQ(Front().windowTitle(), "Tarvex 3.2.3 - new project");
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
  EXPECT_EQ(answer.Titles, QStringList{"Edit cell"});
  EXPECT_EQ(editor->Grid().Cells(1, 1), "found");
}

TEST_F(FormFrontTest, TheReopenMenuNeverListsTheOpenProject) {
  ShowActive();
  auto* reopen = Front().findChild<QMenu*>("MI_File_Reopen");
  ASSERT_EQ(reopen->actions().size(), 1);
  EXPECT_FALSE(reopen->isEnabled());
  EXPECT_TRUE(reopen->actions()[0]->text().isEmpty());

  const QString path = dir_.filePath("Only.tvx");
  pickers_.Answers << path;
  Action("ALI_File_SaveProjectAs")->trigger();
  ASSERT_EQ(reopen->actions().size(), 1);
  EXPECT_FALSE(reopen->isEnabled());
  Action("ALI_File_NewProject")->trigger();
  EXPECT_TRUE(reopen->isEnabled());
  EXPECT_EQ(reopen->actions()[0]->text(), "1 " + path);
}

TEST_F(FormFrontTest, ThePageRefusesAPluginThatCannotWorkOnTheFilter) {
  ShowActive();
  AddCombination(":", "Internal/DeleteFiles/");
  EXPECT_EQ(List().topLevelItemCount(), 0);
  EXPECT_EQ(messages_.Messages.value(0),
            "The plugin chosen has marked itself as being non-compatible with the filter "
            "currently selected.");
}

TEST_F(FormFrontTest, TheLanguageMenuSwitchesTheCaptionsAndBack) {
  // Two translations in the program folder for this test.
  struct TTranslations {
    ~TTranslations() {
      for (const char* id : {"de", "en-us"}) QDir(kqAppDirTrans + id).removeRecursively();
    }
  } cleanUp;
  ProgramFolder::WriteFileMakingFolders(
      kqAppDirTrans + "de/UTF8_program.ini",
      "[StrsGui____Actions__FrontMain]\nALI_File_NewProject.Caption=Neues Projekt\n");
  ProgramFolder::WriteFileMakingFolders(kqAppDirTrans + "de/display.txt", "Deutsch");
  QDir().mkpath(kqAppDirTrans + "en-us");
  ShowActive();
  auto* lingua = Front().findChild<QMenu*>("MI_Lingua");
  // The menu was built when the window was made, before the folders were.
  Front().FillLinguaMenu();
  const auto entry = [lingua](const QString& AId) -> QAction* {
    for (QAction* action : lingua->actions())
      if (action->data().toString() == AId) return action;
    return nullptr;
  };
  ASSERT_TRUE(entry("de")) << lingua->actions().size();
  entry("de")->trigger();
  EXPECT_EQ(Action("ALI_File_NewProject")->text(), "Neues Projekt");
  ASSERT_TRUE(entry("de"));
  EXPECT_TRUE(entry("de")->isChecked());
  entry("en-us")->trigger();
  EXPECT_EQ(Action("ALI_File_NewProject")->text(), "New Project");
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
