#pragma once

// The main window's tests' fixture: the program started with no options file, so a new project
// opens, its main window driven through its actions, boxes and lists; the tests' projects are
// not kept. Test thread only.

#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <functional>

#include "app/BatchControl.h"
#include "app/ProgramFolders.h"
#include "app/Project.h"
#include "framework/CoreApplication.h"
#include "framework/GenericShared.h"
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
  // The main window shown and active, as a user sees it: on show, with the start-up steps that
  // wait for its place done.
  void ShowActive() const {
    Front().show();
    QApplication::setActiveWindow(&Front());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Front()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Front()));
    ProcessMessages();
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
  // After a batch whose log failed: the error said once, Start enabled and running a batch again,
  // the tabs free, and the window closed on the first request (the unsaved combination asked
  // about).
  void ExpectReadyAfterAFailedLog() {
    ASSERT_EQ(messages_.Messages.size(), 1) << messages_.Messages.join("|").toStdString();
    EXPECT_TRUE(messages_.Messages[0].startsWith("Error occured: \"Cannot "))
        << messages_.Messages[0].toStdString();
    EXPECT_EQ(module_.BatchControl().PageView().Status, "Stopped by an error");
    Front().OwnConfigActionsGUI(false);  // as the window's idle update does
    EXPECT_TRUE(Action("ALI_Project_StartBatch")->isEnabled());
    EXPECT_TRUE(Front().findChild<QPushButton*>("btnScanStart")->isEnabled());
    QTest::mouseClick(Pages().tabBar(), Qt::LeftButton, {}, Pages().tabBar()->tabRect(0).center());
    EXPECT_EQ(Pages().currentWidget()->objectName(), "tsMainProjectInfo");
    PressStart();
    EXPECT_EQ(module_.BatchControl().PageView().Status, "Done");
    EXPECT_TRUE(BatchLog().contains("  Batch ended.\r\n"));

    QPointer<TFormFront> front(&Front());
    messages_.Answers << mrNo;  // do not save the changes
    EXPECT_TRUE(front->close());
    EXPECT_EQ(messages_.Messages.value(1), "Save project changes?");
    ProcessMessages();
    EXPECT_TRUE(front.isNull());
  }

  // F5 as the program's application object delivers it: an error that escapes goes to the error
  // handler.
  void PressStart() {
    NotifyReportingExceptions(&Front(), [this] {
      QTest::keyClick(&Front(), Qt::Key_F5);
      return true;
    });
  }

  QString BatchLog() const { return QString::fromUtf8(ReadBytes(module_.BatchLogFileName())); }

  // Types AText key by key where the focus is (a cell's editor opens on the first key).
  static void Type(const QString& AText) {
    for (const QChar c : AText) QTest::keyClicks(QApplication::focusWidget(), QString(c));
  }

  QTemporaryDir dir_;

  // In the open menu AMenu, moves down to the item captioned AItem.
  static void MoveDownTo(QMenu& AMenu, const QString& AItem) {
    const auto active = [&AMenu] {
      return AMenu.activeAction() ? AMenu.activeAction()->text() : QString();
    };
    for (int i = 0; i < AMenu.actions().size() && active() != AItem; ++i)
      QTest::keyClick(&AMenu, Qt::Key_Down);
    ASSERT_EQ(active(), AItem);
  }

  // Opens a menu of the menu bar with Alt+AMnemonic where the focus is, moves down to the item
  // captioned AItem and chooses it with Return; an item that opens a submenu is entered with Right
  // and the submenu's first item chosen. AWhileOpen runs just before the item is chosen.
  static void ChooseMenuItemByKeys(Qt::Key AMnemonic, const QString& AItem,
                                   const std::function<void()>& AWhileOpen = {}) {
    QTest::keyClick(QApplication::focusWidget(), AMnemonic, Qt::AltModifier);
    QCoreApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    MoveDownTo(*menu, AItem);
    if (HasFatalFailure()) return;
    if (QMenu* submenu = menu->activeAction()->menu()) {
      QTest::keyClick(menu, Qt::Key_Right);
      ASSERT_EQ(QApplication::activePopupWidget(), submenu);
      menu = submenu;
    }
    if (AWhileOpen) AWhileOpen();
    QTest::keyClick(menu, Qt::Key_Return);
  }

  // Opens the menu AMenu (its name) by clicking the menu bar and clicks the item captioned AItem;
  // an item that opens a submenu is clicked and then the submenu's first item. AWhileOpen runs
  // just before the item is clicked.
  void ChooseMenuItemByMouse(const char* AMenu, const QString& AItem,
                             const std::function<void()>& AWhileOpen = {}) {
    QMenuBar& bar = *Front().menuBar();
    auto* menu = Front().findChild<QMenu*>(AMenu);
    ASSERT_TRUE(menu);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(menu->menuAction()).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    QAction* item = nullptr;
    for (QAction* action : menu->actions())
      if (action->text() == AItem) item = action;
    ASSERT_TRUE(item) << AItem.toStdString();
    if (QMenu* submenu = item->menu()) {
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
      ASSERT_TRUE(
          QTest::qWaitFor([submenu] { return QApplication::activePopupWidget() == submenu; }));
      ASSERT_FALSE(submenu->actions().isEmpty());
      menu = submenu;
      item = submenu->actions().first();
    }
    if (AWhileOpen) AWhileOpen();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
  }
};
