// Tests of the project settings as the main window shows, saves and reopens them: a switch set on
// the settings page the way a user sets it survives File > Save and File > Open, and the page
// says what the program does. Fixture: the program with no options file, so a new project opens;
// pickers answered by the test.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>

#include "rtl/IniFile.h"
#include "windows/FormFrontFixture.h"

namespace {

class ProjectSettingsWindowTest : public FormFrontTest {
 protected:
  // The project settings page, opened by a click on its tab.
  QWidget& SettingsPage() const {
    QTabBar* tabs = Pages().tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    return *Pages().currentWidget();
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
};

TEST_F(ProjectSettingsWindowTest, AnUntickedIncludeSubfoldersBoxSurvivesSaveAndOpen) {
  Front().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Front()));
  ASSERT_EQ(SettingsPage().objectName(), "tsMainProjetSettings");
  ASSERT_TRUE(IncludeSubDirs().isChecked());
  const int workers = Project().Settings().MaxWorkerThreads;
  Click(IncludeSubDirs());
  ASSERT_FALSE(IncludeSubDirs().isChecked());

  const QString path = dir_.filePath("TopLevel.tvx");
  pickers_.Answers << path;
  Action("ALI_File_SaveProject")->trigger();
  ASSERT_TRUE(QFileInfo::exists(path));
  // Older copies still find the worker count where they look for it.
  EXPECT_EQ(TMemIniFile(path).ReadString(kqProjectSection, "IncludeSubDirs", "?"),
            QString::number(workers));

  Action("ALI_File_NewProject")->trigger();
  EXPECT_TRUE(IncludeSubDirs().isChecked());
  pickers_.Answers << path;
  Action("ALI_File_OpenProject")->trigger();
  EXPECT_FALSE(IncludeSubDirs().isChecked());
  EXPECT_FALSE(Project().Settings().IncludeSubDirs);
  EXPECT_EQ(Project().Settings().MaxWorkerThreads, workers);
}

// The switch that empties the work folder says where the files go: the Trash, never a recycle bin.
TEST_F(ProjectSettingsWindowTest, TheDeleteWorkFilesBoxNamesTheTrash) {
  const QString text = SettingsPage().findChild<QCheckBox*>("chkDeleteWorkFiles")->text();
  EXPECT_TRUE(text.contains("the Trash")) << text.toStdString();
  EXPECT_FALSE(text.contains("recycle bin", Qt::CaseInsensitive)) << text.toStdString();
}

}  // namespace
