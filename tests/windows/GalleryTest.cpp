// The window gallery: every window of the program, made over the demo project in the window tests'
// program folder, saved as a picture in build/screenshots/ and checked for its named controls.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/editors/FrameCommonPlugin.h"
#include "app/editors/PluginPropFrameClass.h"
#include "app/pages/FramePluginSetupRoot.h"
#include "app/pages/FrameProjectSetupRoot.h"
#include "batch/PluginStoredLibInfo.h"
#include "controls/Panel.h"
#include "controls/StatusBar.h"
#include "controls/StringGridView.h"
#include "controls/model/StringGridTableModel.h"
#include "framework/windows/MessagePresenter.h"
#include "testutil/QtPrint.h"
#include "testutil/Screenshots.h"
#include "windows/AppWindowsTestEnv.h"

namespace {

using GalleryTest = AppWindowsTest;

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

// A page in a window of its own, as the main window's page area would hold it.
bool SavePage(TFrameCommon* APage, const QString& AName, QSize ASize = QSize(527, 360)) {
  QWidget host;
  host.resize(ASize);
  host.show();
  FrameStartUp(*APage, host);
  return QTest::qWaitForWindowExposed(&host) && SaveScreenshot(host, AName);
}

TEST_F(GalleryTest, Pages) {
  EXPECT_TRUE(SavePage(new TFrameProjectSetupRoot(module_.ProgramOptions()), "Page-ProjectInfo"));
  auto* plugin = new TFramePluginSetupRoot;
  TMemoryStream none;
  plugin->DoInitData(none, QString(), FindPluginByStrID("kestrune_NoOp"));
  EXPECT_TRUE(SavePage(plugin, "Page-PluginInfo", QSize(527, 480)));
}

// Every editor kind, over the C example plug-in's properties.
TEST_F(GalleryTest, PropertyEditors) {
  TPluginStoredLibInfo* example = FindPluginByStrID("brindle_example_noop");
  ASSERT_TRUE(example);
  for (const QString prop : {"SingleChoice", "MultipleChoice", "TextBoxes"}) {
    QWidget host;
    host.resize(420, 260);
    host.show();
    TFrameCommonPlugin* editor = OpenPluginPropFrame(*example, prop, nullptr, host);
    EXPECT_TRUE(editor->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    EXPECT_TRUE(SaveScreenshot(host, "Editor-" + prop));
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

// A grid with every kind of column, as the grid property editor shows one.
TEST(Gallery, StringGrid) {
  TkqStringGridView view;
  view.setObjectName("grdValues");
  TkqStringGrid& grid = view.Grid();
  grid.SetFixedCols(0);
  grid.SetColCount(6);
  grid.SetRowCount(4);
  grid.DrawMode = gdmGrid;
  const char* captions[] = {"Name", "Colour", "Active", "Notes", "Password", "Folder"};
  for (int c = 0; c < 6; ++c) grid.Column(c).ColCaption = captions[c];
  grid.Column(0).AutoWidth = "90+";
  grid.Column(1).ValueCommaSepList = "red,green,blue";
  grid.Column(1).AutoWidth = "70";
  grid.Column(2).ValueCommaSepList = "True,False";
  grid.Column(2).AutoWidth = "60";
  grid.Column(2).ValueAlignmentHorz = taCenter;
  grid.Column(3).MultiLine = true;
  grid.Column(3).AutoWidth = "60%";
  grid.Column(4).ValuePasswordChar = u'*';
  grid.Column(4).AutoWidth = "80";
  grid.Column(5).OnButtonClick = [](TObject*) {};
  grid.Column(5).AutoWidth = "40%";
  grid.Column(5).IsReadOnly = true;
  grid.UpdateColCaptions();
  grid.AddRowEx({"Alpha", "red", "True", "first line\nsecond line", "secret", "/srv/data/"}, 1);
  grid.AddRowEx({"Beta", "green", "False", "", "pw", "/tmp/"}, 2);
  grid.AddRowEx({"Gamma", "blue", "True", "one", "", "/home/"}, 3);
  view.resize(720, 220);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.ResizeCols();
  view.ResizeRows(-1);
  EXPECT_GT(grid.RowHeights(1), grid.RowHeights(2));
  EXPECT_EQ(view.TableModel().index(0, 4).data().toString(), "******");
  EXPECT_TRUE(SaveScreenshot(view, "StringGrid"));
}

}  // namespace
