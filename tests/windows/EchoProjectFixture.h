#pragma once

// The fixture of the tests that edit the echo plug-in's properties in the main window as a user
// does: the echo plug-in (plugins/EchoPlugin.c) in this process's program folder, a saved project
// with its combination, the focus put in a control of its grid, text-box or file property, keys
// and tool-bar clicks, and what a saved project file holds. Test thread only.

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>

#include "app/editors/FramePluginsSetupOptionGrid.h"
#include "app/pages/FrameProgramSetupPlugins.h"
#include "controls/StringGridView.h"
#include "foundation/Conversions.h"
#include "rtl/IniFile.h"
#include "rtl/Streams.h"
#include "windows/FormFrontFixture.h"

// The echo plug-in in the program folder of this process before the program starts.
struct TEchoPluginInstalled {
  TEchoPluginInstalled() {
    const QString folder =
        QFileInfo(WindowsTestProgramExe()).path() + QStringLiteral("/modules/External/Echo/");
    QDir().mkpath(folder);
    QFile::copy(QStringLiteral(BRINDLE_ECHO_PLUGIN_PATH), folder + QStringLiteral("Echo.so"));
  }
  ~TEchoPluginInstalled() {
    QDir(QFileInfo(WindowsTestProgramExe()).path() + QStringLiteral("/modules/External/Echo"))
        .removeRecursively();
  }
};

// The kinds of control that hold a property's data: a grid cell, a text box, a file's text.
enum class TKind { Cell, Box, File };

class EchoProjectTest : private TEchoPluginInstalled, public FormFrontTest {
 protected:
  TFrameCommonPlugin* Editor() const {
    return qobject_cast<TFrameCommonPlugin*>(Front().FrameProgramSetupPlugins()->PluginFrame());
  }
  TFramePluginsSetupOptionGrid* GridEditor() const {
    return qobject_cast<TFramePluginsSetupOptionGrid*>(Editor());
  }
  TkqStringGridView* GridView() const {
    TFramePluginsSetupOptionGrid* editor = GridEditor();
    return editor ? editor->findChild<TkqStringGridView*>("sgValues") : nullptr;
  }
  QModelIndex Cell(int ACol, int AModelRow = 0) const {
    return GridView()->model()->index(AModelRow, ACol);
  }
  static void Press(Qt::Key AKey, Qt::KeyboardModifiers AModifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), AKey, AModifiers);
  }
  // Clicks the tool bar button of an action, which leaves the focus where it is.
  void ClickToolButton(const char* ABar, const char* AAction) {
    auto* bar = Front().findChild<QToolBar*>(ABar);
    ASSERT_TRUE(bar);
    QWidget* button = bar->widgetForAction(Action(AAction));
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // The action's state as the window's idle update sets it.
  bool Enabled(const char* AAction) {
    Front().OwnConfigActionsGUI(false);
    return Action(AAction)->isEnabled();
  }

  // A new project with the echo plug-in's combination, saved as AProject, its property on the
  // tab ATab open.
  void NewEchoProject(const QString& AProject, const char* ATab) {
    Project().SetHasProjectChanged(false);
    Action("ALI_File_NewProject")->trigger();
    AddCombination("*.*", "Echo");
    pickers_.Answers << AProject;
    Action("ALI_File_SaveProjectAs")->trigger();
    ASSERT_FALSE(Front().isWindowModified());
    OpenEditor(0, ATab);
  }
  // The focus put in a control of the open property as a user puts it there: a click on the
  // cell of column ACol in the first row (no edit opens), a click in the text box, a click in the
  // file's text; the caret at the end of a text.
  void ClickInto(TKind AKind, int ACol = 0) {
    switch (AKind) {
      case TKind::Cell: {
        TkqStringGridView* view = GridView();
        ASSERT_TRUE(view);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(Cell(ACol)).center());
        break;
      }
      case TKind::Box:
        QTest::mouseClick(Front().findChild<QLineEdit*>("ppnFIRST"), Qt::LeftButton);
        Press(Qt::Key_End);
        break;
      case TKind::File: {
        auto* text = Front().findChild<QPlainTextEdit*>("memFile");
        QTest::mouseClick(text->viewport(), Qt::LeftButton);
        Press(Qt::Key_End, Qt::ControlModifier);
        break;
      }
    }
  }

  // The property data of the project file at APath.
  static QByteArray SavedData(const QString& APath) {
    const TMemIniFile ini(APath);
    const QString hex = ini.ReadString(kqProjectSection, QStringLiteral("ModulesConf"), QString());
    return HexStrToStream(hex)->Bytes();
  }
  // The property data of the project file at APath holds AText.
  static bool SavedHolds(const QString& APath, const QString& AText) {
    return SavedData(APath).contains(AText.toUtf8());
  }
  static QString SaveQuestion(const QString& AProject) {
    return QStringLiteral("Save project \"%1\" changes?").arg(AProject);
  }
};
