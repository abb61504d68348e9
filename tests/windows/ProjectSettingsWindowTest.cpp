// Tests of the project settings as the main window shows, saves and reopens them: a switch set on
// the settings page the way a user sets it survives File > Save and File > Open, and the page
// says what the program does. Fixture: the program with no options file, so a new project opens;
// pickers answered by the test.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/Project.h"
#include "rtl/IniFile.h"
#include "windows/AppWindowsTestEnv.h"

namespace {

class ProjectSettingsWindowTest : public AppWindowsTest {
 protected:
  ProjectSettingsWindowTest() : AppWindowsTest(QByteArray()) {}
  ~ProjectSettingsWindowTest() override {
    if (windows_.FormFront()) module_.Project().SetHasProjectChanged(false);
  }

  TFormFront& Front() const { return *qobject_cast<TFormFront*>(windows_.FormFront()); }
  void Trigger(const char* AAction) const {
    Front().findChild<QAction*>(QString::fromLatin1(AAction))->trigger();
  }
  // The project settings page, opened by a click on its tab.
  QWidget& SettingsPage() const {
    auto* pages = Front().findChild<QTabWidget*>("pgMain");
    QTabBar* tabs = pages->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    return *pages->currentWidget();
  }
  QCheckBox& IncludeSubDirs() const {
    return *SettingsPage().findChild<QCheckBox*>("chkIncludeSubDirs");
  }

  // A click on the box's indicator and caption, where a user clicks.
  static void Click(QCheckBox& ABox) {
    QStyleOptionButton option;
    option.initFrom(&ABox);
    option.text = ABox.text();
    const QRect area = ABox.style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, &ABox);
    QTest::mouseClick(&ABox, Qt::LeftButton, {}, area.center());
  }

  QTemporaryDir dir_;
};

TEST_F(ProjectSettingsWindowTest, AnUntickedIncludeSubfoldersBoxSurvivesSaveAndOpen) {
  Front().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Front()));
  ASSERT_EQ(SettingsPage().objectName(), "tsMainProjetSettings");
  ASSERT_TRUE(IncludeSubDirs().isChecked());
  const int workers = module_.Project().Settings().MaxWorkerThreads;
  Click(IncludeSubDirs());
  ASSERT_FALSE(IncludeSubDirs().isChecked());

  const QString path = dir_.filePath("TopLevel.tvx");
  pickers_.Answers << path;
  Trigger("ALI_File_SaveProject");
  ASSERT_TRUE(QFileInfo::exists(path));
  // Older copies still find the worker count where they look for it.
  EXPECT_EQ(TMemIniFile(path).ReadString(kqProjectSection, "IncludeSubDirs", "?"),
            QString::number(workers));

  Trigger("ALI_File_NewProject");
  EXPECT_TRUE(IncludeSubDirs().isChecked());
  pickers_.Answers << path;
  Trigger("ALI_File_OpenProject");
  EXPECT_FALSE(IncludeSubDirs().isChecked());
  EXPECT_FALSE(module_.Project().Settings().IncludeSubDirs);
  EXPECT_EQ(module_.Project().Settings().MaxWorkerThreads, workers);
}

// The switch that empties the work folder says where the files go: the Trash, never a recycle bin.
TEST_F(ProjectSettingsWindowTest, TheDeleteWorkFilesBoxNamesTheTrash) {
  const QString text = SettingsPage().findChild<QCheckBox*>("chkDeleteWorkFiles")->text();
  EXPECT_TRUE(text.contains("the Trash")) << text.toStdString();
  EXPECT_FALSE(text.contains("recycle bin", Qt::CaseInsensitive)) << text.toStdString();
}

}  // namespace
