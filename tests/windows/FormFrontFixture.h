#pragma once

// The main window's tests' fixture: the program started with no options file, so a new project
// opens, its main window driven through its actions, boxes and lists; the tests' projects are
// not kept. Test thread only.

#include <QComboBox>
#include <QFileInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <functional>

#include "app/ProgramFolders.h"
#include "app/Project.h"
#include "testutil/Files.h"
#include "windows/AppWindowsTestEnv.h"

// Fixture: no options file, so a new project opens.
class FormFrontTest : public AppWindowsTest {
 protected:
  FormFrontTest() : AppWindowsTest(QByteArray()) {}
  // The tests' projects are not kept: closing asks nothing.
  ~FormFrontTest() override {
    if (windows_.FormFront()) module_.Project().SetHasProjectChanged(false);
  }

  TFormFront& Front() const { return *qobject_cast<TFormFront*>(windows_.FormFront()); }
  // The main window's title as the window manager shows it.
  QString Title() const { return Front().windowHandle()->title(); }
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

  // The property editor of combination AIndex on the tab captioned ATab.
  void OpenEditor(int AIndex, const QString& ATab) {
    Pages().setCurrentIndex(2);
    List().setCurrentItem(List().topLevelItem(AIndex));
    auto* tabs = Front().findChild<QTabBar*>("tbPluginProps");
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == ATab) tabs->setCurrentIndex(i);
    ASSERT_EQ(tabs->tabText(tabs->currentIndex()), ATab);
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
