// The window gallery: every window of the program, made over the demo project in the build's
// program folder, saved as a picture in build/screenshots/ and checked for its named controls.
// Fixture: a temporary home folder whose options open the demo project.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "app/ModuleShared.h"
#include "app/ProjectsList.h"
#include "app/windows/FormFront.h"
#include "batch/PluginBatchDataConversion.h"
#include "batch/PluginInternal.h"
#include "batch/PluginList.h"
#include "controls/Panel.h"
#include "controls/StatusBar.h"
#include "foundation/AppGlobals.h"
#include "foundation/StringPrimitives.h"
#include "framework/FrameworkTestEnv.h"
#include "framework/windows/DataModuleWindows.h"
#include "framework/windows/DocViewerIE.h"
#include "framework/windows/FormAbout.h"
#include "framework/windows/FormCheckHelp.h"
#include "framework/windows/FormCheckUpdates.h"
#include "framework/windows/FormTipOfDay.h"
#include "framework/windows/FrameworkWindows.h"
#include "framework/windows/TranslationEditor.h"
#include "framework/windows/MessagePresenter.h"
#include "localization/MessageDialogs.h"
#include "plugins/InternalPlugins.h"
#include "testutil/QtPrint.h"
#include "testutil/Screenshots.h"

namespace {

class GalleryTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    UkqSysStrXPAL_Initialize();
    LUkqSLC_pluginInternal_Initialize();
    RegisterInternalPlugins();
    PluginList_Initialize();
  }
  static void TearDownTestSuite() {
    ProjectsList_Finalize();
    PluginList_Finalize();
    PluginBatchDataConversion_Finalize();
    FinalizeInternalPlugins();
    LUkqSLC_pluginInternal_Finalize();
    UkqSysStrXPAL_Finalize();
  }

  // The program started as the entry starts it, with the demo project as the last one.
  GalleryTest() {
    ProgramFolder::WriteFileMakingFolders(home_.DocumentsRoot() + "config/options.ini",
                                          "[ProgramOptions.General]\nLoadLastProject=1\n["
                                          "ReopenList]\n1=?($AppDirData)?demos/Demo.tvx\n");
    windows_.SetFormFrontClass(FormClass<TFormFront>());
    RegisterFrameworkWindows(windows_);
    MessageDlgPresenter_Register(nullptr);
    module_.ModuleCreate();
  }
  ~GalleryTest() override {
    windows_.CloseAllForms();
    module_.ModuleDestroy();
    UkqSysLan_TransCore_Dialogs_Vcl_Finalize();
  }

  TempHome home_;
  TModuleShared module_{QStringLiteral(BRINDLE_PROGRAM_DIR "/brindle")};
  TkqDataModuleWindows windows_{module_};
};

TEST_F(GalleryTest, MainWindow) {
  TkqFormGenericStruct* front = windows_.FormFront();
  ASSERT_TRUE(front);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(front));
  EXPECT_EQ(front->windowTitle(), "Tarvex 3.2.3 - Demo.tvx");
  EXPECT_TRUE(front->findChild<QAction*>("ALI_File_Exit"));
  EXPECT_TRUE(front->findChild<QMenu*>("MI_File"));
  EXPECT_TRUE(front->findChild<TkqPanel*>("pnlProjectHeading"));
  EXPECT_TRUE(front->findChild<TkqStatusBar*>("stbInfo"));
  const QLabel* project = front->findChild<QLabel*>("lblProject");
  ASSERT_TRUE(project);
  EXPECT_TRUE(project->text().endsWith("demos/Demo.tvx")) << project->text().toStdString();
  EXPECT_TRUE(SaveScreenshot(*front, "FormFront"));
}

TEST_F(GalleryTest, TipOfTheDay) {
  windows_.CreateFormTipOfDay_AfterAppRun();
  auto* tip = static_cast<TkqFormTipOfDay*>(windows_.FormTipOfDay());
  ASSERT_TRUE(tip);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(tip));
  EXPECT_GE(tip->Tips().Tips().size(), 12);
  for (const char* name : {"pnlTipHeader", "pnlTip", "pnlTipFooter"})
    EXPECT_TRUE(tip->findChild<QWidget*>(name)) << name;
  for (const char* name : {"btnPrior", "btnNext", "btnClose"})
    EXPECT_TRUE(tip->findChild<QPushButton*>(name)) << name;
  EXPECT_TRUE(tip->findChild<QLabel*>("lblTip"));
  EXPECT_TRUE(SaveScreenshot(*tip, "FormTipOfDay"));
}

TEST_F(GalleryTest, HelpViewer) {
  windows_.CreateFormCheckHelp_AfterAppRun();
  auto* help = static_cast<TkqFormCheckHelp*>(windows_.FormCheckHelp());
  ASSERT_TRUE(help);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
  help->CheckForHelp();
  ASSERT_TRUE(help->Viewer());
  EXPECT_TRUE(help->Viewer()->GetDocumentAsStr().contains("Unattended runs"));
  for (const char* name : {"btnPrior", "btnNext", "btnRefresh", "btnNav"})
    EXPECT_TRUE(help->findChild<QAction*>(name)) << name;
  EXPECT_TRUE(help->findChild<QWidget*>("cbWebsiteSavedOutput_Nav_Addr"));
  EXPECT_TRUE(help->findChild<QPushButton*>("btnSave"));
  EXPECT_TRUE(SaveScreenshot(*help, "FormCheckHelp"));
}

TEST_F(GalleryTest, UpdateHistory) {
  windows_.CreateFormCheckUpdates_AfterAppRun();
  auto* updates = static_cast<TkqFormCheckUpdates*>(windows_.FormCheckUpdates());
  ASSERT_TRUE(updates);
  // Nothing leaves the machine: the history page is the local help here.
  updates->SetHistoryAddress(kqAppPath + "help/index.html");
  updates->SetWaitMaxMS(2000);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(updates));
  updates->CheckForUpdates();
  for (const char* name : {"seCheckUpdatesDays", "chbHighlightIfMajorUpgrade", "btnClose"})
    EXPECT_TRUE(updates->findChild<QWidget*>(name)) << name;
  EXPECT_TRUE(SaveScreenshot(*updates, "FormCheckUpdates"));
}

TEST_F(GalleryTest, AboutBox) {
  windows_.CreateFormAbout_AfterAppRun();
  auto* about = static_cast<TkqFormAbout*>(windows_.FormAbout());
  ASSERT_TRUE(about);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
  auto* pages = about->findChild<QTabWidget*>("pgcAbout");
  ASSERT_TRUE(pages);
  EXPECT_TRUE(SaveScreenshot(*about, "FormAbout-Credits"));
  pages->setCurrentIndex(2);
  EXPECT_TRUE(about->findChild<QWidget*>("sgData"));
  EXPECT_TRUE(SaveScreenshot(*about, "FormAbout-Data"));
  pages->setCurrentIndex(1);
  TkqTranslationEditor* editor = about->TranslationEditor();
  for (const char* name : {"reTranslationNative", "reTranslationNew", "tabsetTranslationNative",
                           "tabsetTranslationNew", "tbTranslation"})
    EXPECT_TRUE(editor->findChild<QWidget*>(name)) << name;
  editor->TransNewLoadLanguage("de-de");
  EXPECT_TRUE(SaveScreenshot(*about, "FormAbout-Translation"));
  pages->setCurrentIndex(3);
  EXPECT_TRUE(SaveScreenshot(*about, "FormAbout-Logs"));
}

TEST_F(GalleryTest, MessageBox) {
  bool saved = false;
  TkqlgMessagePresenterWidgets presenter([&saved](QMessageBox& ABox) -> QAbstractButton* {
    ABox.show();
    saved = QTest::qWaitForWindowExposed(&ABox) && SaveScreenshot(ABox, "MessageBox-Confirm");
    return ABox.defaultButton();
  });
  MessageDlgPresenter_Register(&presenter);
  EXPECT_EQ(MessageDlgTranslated("Save project \"Demo.tvx\" changes?", mtConfirmation,
                                 mbYes | mbNo | mbCancel, 0),
            mrYes);
  MessageDlgPresenter_Register(nullptr);
  EXPECT_TRUE(saved);
}

}  // namespace
