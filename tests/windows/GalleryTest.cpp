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

#include "controls/StatusBar.h"
#include "framework/windows/MessagePresenter.h"
#include "testutil/Screenshots.h"
#include "windows/FrontTestEnv.h"

namespace {

// Fixture: the options open the demo project at start-up.
class GalleryTest : public FrontTest {
 protected:
  GalleryTest()
      : FrontTest(
            "[ProgramOptions.General]\nLoadLastProject=1\n[ReopenList]\n"
            "1=?($AppDirData)?demos/Demo.tvx\n") {}
};

TEST_F(GalleryTest, MainWindowOnEachPage) {
  TFormFront& front = Front();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&front));
  EXPECT_EQ(front.windowTitle(), "Tarvex 3.2.3 - Demo.tvx");
  for (const char* name :
       {"MI_File", "MI_Edit", "MI_Table", "MI_Tools", "MI_Lingua", "MI_Help", "MI_File_Reopen"})
    EXPECT_TRUE(front.findChild<QMenu*>(name)) << name;
  for (const char* name : {"btnScanStart", "btnScanStop"})
    EXPECT_TRUE(front.findChild<QPushButton*>(name)) << name;
  EXPECT_TRUE(front.findChild<TkqStatusBar*>("stbInfo"));
  auto* pages = front.findChild<QTabWidget*>("pgMain");
  ASSERT_TRUE(pages);
  ASSERT_EQ(pages->count(), 5);
  const char* tabs[] = {"tsMainProjectInfo", "tsMainProjetSettings", "tsMainProjectModules",
                        "tsMainProgress", "tsMainLogs"};
  for (int i = 0; i < pages->count(); ++i) {
    EXPECT_EQ(pages->widget(i)->objectName(), tabs[i]);
    pages->setCurrentIndex(i);
    EXPECT_TRUE(SaveScreenshot(front, QStringLiteral("FormFront-") + tabs[i]));
  }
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
