// The window gallery: every window of the program, made over the demo project in the build's
// program folder, saved as a picture in build/screenshots/ and checked for its named controls.
// Fixture: a temporary home folder whose options open the demo project.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/ModuleShared.h"
#include "app/ProjectsList.h"
#include "app/windows/FormFront.h"
#include "batch/PluginBatchDataConversion.h"
#include "batch/PluginInternal.h"
#include "batch/PluginList.h"
#include "controls/Panel.h"
#include "controls/StatusBar.h"
#include "foundation/StringPrimitives.h"
#include "framework/FrameworkTestEnv.h"
#include "framework/windows/DataModuleWindows.h"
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
