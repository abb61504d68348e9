// The window gallery: every window of the program, made over the demo project in the window tests'
// program folder, saved as a picture in build/screenshots/ and checked for its named controls.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include "app/editors/FramePluginsSetupOptionGrid.h"
#include "app/editors/PluginPropFrameClass.h"
#include "app/frames/FrameCommonPlugin.h"
#include "app/pages/FrameBatchSetupRoot.h"
#include "app/pages/FrameLogsRoot.h"
#include "app/pages/FramePluginSetupRoot.h"
#include "app/pages/FrameProgramSetupGeneral.h"
#include "app/pages/FrameProgramSetupPlugins.h"
#include "app/pages/FrameProjectSetupRoot.h"
#include "batch/PluginProperties.h"
#include "batch/PluginStoredLibInfo.h"
#include "controls/ComboBox.h"
#include "controls/EdtLinked.h"
#include "controls/FindReplaceDialog.h"
#include "controls/ListView.h"
#include "controls/Memo.h"
#include "controls/Panel.h"
#include "controls/RichEdit.h"
#include "controls/SearchReplace.h"
#include "controls/StatusBar.h"
#include "controls/StrEditorDialog.h"
#include "controls/StringGridTableModel.h"
#include "controls/StringGridView.h"
#include "controls/TextPorts.h"
#include "foundation/AppGlobals.h"
#include "framework/GenericShared.h"
#include "framework/windows/DocViewerIE.h"
#include "framework/windows/FormAbout.h"
#include "framework/windows/FormCheckHelp.h"
#include "framework/windows/FormCheckUpdates.h"
#include "framework/windows/FormTipOfDay.h"
#include "framework/windows/FrameworkWindows.h"
#include "framework/windows/MessagePresenter.h"
#include "framework/windows/TranslationEditor.h"
#include "testutil/QtPrint.h"
#include "testutil/Screenshots.h"
#include "windows/AppWindowsTestEnv.h"
#include "windows/FormFrontFixture.h"

namespace {

using GalleryTest = AppWindowsTest;

TEST_F(GalleryTest, MainWindowOnEachPage) {
  auto* front = qobject_cast<TFormFront*>(windows_.FormFront());
  ASSERT_TRUE(front);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(front));
  EXPECT_EQ(front->windowHandle()->title(), "Tarvex 3.2.3 - Demo.tvx");
  for (const char* name :
       {"MI_File", "MI_Edit", "MI_Table", "MI_Tools", "MI_Lingua", "MI_Help", "MI_File_Reopen"})
    EXPECT_TRUE(front->findChild<QMenu*>(name)) << name;
  for (const char* name : {"btnScanStart", "btnScanStop"})
    EXPECT_TRUE(front->findChild<QPushButton*>(name)) << name;
  EXPECT_TRUE(front->findChild<TkqStatusBar*>("stbInfo"));
  auto* pages = front->findChild<QTabWidget*>("pgMain");
  ASSERT_TRUE(pages);
  ASSERT_EQ(pages->count(), 5);
  const char* tabs[] = {"tsMainProjectInfo", "tsMainProjetSettings", "tsMainProjectModules",
                        "tsMainProgress", "tsMainLogs"};
  for (int i = 0; i < pages->count(); ++i) {
    EXPECT_EQ(pages->widget(i)->objectName(), tabs[i]);
    pages->setCurrentIndex(i);
    ProcessMessages();  // a page shown first lays itself out once more
    EXPECT_TRUE(SaveScreenshot(*front, QStringLiteral("FormFront-") + tabs[i]));
  }
  // The modules page with a combination's information, which scrolls, and its property editor.
  auto* list = front->findChild<QTreeWidget*>("lvRunOrderPatternInstances");
  ASSERT_GT(list->topLevelItemCount(), 1);
  pages->setCurrentIndex(2);
  list->setCurrentItem(list->topLevelItem(1));
  EXPECT_TRUE(SaveScreenshot(*front, "FormFront-tsMainProjectModules-Information"));
  front->findChild<QTabBar*>("tbPluginProps")->setCurrentIndex(1);
  EXPECT_TRUE(front->FrameProgramSetupPlugins()->PluginFrame());
  EXPECT_TRUE(SaveScreenshot(*front, "FormFront-tsMainProjectModules-Editor"));

  // The filter box dropped down: each pattern with its image and description.
  auto* filter = front->findChild<TkqComboBox*>("cbAddPredefinedPattern");
  ASSERT_TRUE(filter);
  filter->showPopup();
  QWidget* popup = filter->view()->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
  EXPECT_GT(popup->width(), filter->width());
  EXPECT_TRUE(SaveScreenshot(*popup, "FormFront-FilterBox"));
  filter->hidePopup();

  // The plug-in box dropped down: each plug-in's path whole, however narrow the box.
  auto* plugin = front->findChild<QComboBox*>("cbAddPlugin");
  ASSERT_TRUE(plugin);
  plugin->showPopup();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(plugin->view()->window()));
  EXPECT_GE(plugin->view()->viewport()->width(), plugin->view()->sizeHintForColumn(0));
  EXPECT_TRUE(SaveScreenshot(*plugin->view()->window(), "FormFront-PluginBox"));
  plugin->hidePopup();
}

TEST_F(GalleryTest, OptionsWindowOnEachTab) {
  windows_.CreateFormOptions();
  TkqFormGenericStruct* options = windows_.FormOptions();
  ASSERT_TRUE(options);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
  auto* pages = options->findChild<QTabWidget*>("pgcOptions");
  ASSERT_EQ(pages->count(), 4);
  const char* tabs[] = {"tsGeneral", "tsVisuals", "tsSecurity", "tsLogging"};
  for (int i = 0; i < pages->count(); ++i) {
    EXPECT_EQ(pages->widget(i)->objectName(), tabs[i]);
    pages->setCurrentIndex(i);
    EXPECT_TRUE(SaveScreenshot(*options, QStringLiteral("FormOptions-") + tabs[i]));
  }
  options->close();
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
  EXPECT_TRUE(SavePage(new TFrameProgramSetupGeneral(module_), "Page-ProgramSetupGeneral"));
  EXPECT_TRUE(SavePage(new TFrameBatchSetupRoot(module_), "Page-Batch"));
  EXPECT_TRUE(SavePage(new TFrameLogsRoot(kqAppDirLogs), "Page-Logs", QSize(640, 360)));
}

// Every editor kind, over the C example plug-in's properties.
TEST_F(GalleryTest, PropertyEditors) {
  TPluginStoredLibInfo* example = FindPluginByStrID("brindle_example_noop");
  ASSERT_TRUE(example);
  for (const QString prop : {"SingleChoice", "MultipleChoice", "TextBoxes", "Grid", "File"}) {
    QWidget host;
    host.resize(420, 260);
    host.show();
    TFrameCommonPlugin* editor = OpenPluginPropFrame(*example, prop, nullptr, host);
    EXPECT_TRUE(editor->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    EXPECT_TRUE(SaveScreenshot(host, "Editor-" + prop));
  }
}

// The text replacer's grid with three rows, the second selected.
TEST_F(GalleryTest, GridEditorWithASelectedRow) {
  TPluginStoredLibInfo* replacer = FindPluginByStrID("kestrune_TextReplacer");
  ASSERT_TRUE(replacer);
  QWidget host;
  host.resize(520, 240);
  host.show();
  auto* editor = qobject_cast<TFramePluginsSetupOptionGrid*>(
      OpenPluginPropFrame(*replacer, replacer->Properties()[0]->PropName(), nullptr, host));
  ASSERT_TRUE(editor);
  TkqStringGrid& grid = editor->Grid();
  // Case sensitive, match, replace.
  const QStringList rows[] = {
      {"False", "colour", "color"}, {"True", "Centre", "Center"}, {"False", "grey", "gray"}};
  grid.SetRowCount(4);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) grid.SetCells(c, r + 1, rows[r][c]);
  auto* view = editor->findChild<TkqStringGridView*>("sgValues");
  view->setFocus();
  grid.SetCurrent(1, 2);
  view->selectionModel()->select(view->currentIndex(),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  EXPECT_TRUE(SaveScreenshot(host, "Editor-Grid-SelectedRow"));
}

// The sides of AControl along which a line in the highlight colour runs, within three pixels of
// its edge, over most of its length: the focus frame as a user sees it in AWindow.
int HighlightedSides(QWidget& AWindow, QWidget& AControl) {
  const QImage picture = AWindow.grab().toImage();
  const qreal scale = picture.devicePixelRatio();
  const QColor highlight = AWindow.palette().color(QPalette::Highlight);
  const QRect control(AControl.mapTo(&AWindow, QPoint(0, 0)) * scale, AControl.size() * scale);
  const auto lit = [&](QPoint APoint) {
    if (!picture.rect().contains(APoint)) return false;
    const QColor c = picture.pixelColor(APoint);
    return qAbs(c.red() - highlight.red()) + qAbs(c.green() - highlight.green()) +
               qAbs(c.blue() - highlight.blue()) <
           30;
  };
  // A side from AStart, ALength pixels in the direction AAlong; AInward points into the control.
  const auto side = [&](QPoint AStart, QPoint AAlong, QPoint AInward, int ALength) {
    const int band = qRound(3 * scale);
    for (int across = -band; across <= band; ++across) {
      int count = 0;
      for (int along = ALength / 10; along < ALength * 9 / 10; ++along)
        count += lit(AStart + AAlong * along + AInward * across);
      if (count >= ALength * 8 * 9 / 100) return 1;
    }
    return 0;
  };
  const int width = control.width(), height = control.height();
  return side(control.topLeft(), {1, 0}, {0, 1}, width) +
         side(control.bottomLeft(), {1, 0}, {0, -1}, width) +
         side(control.topLeft(), {0, 1}, {1, 0}, height) +
         side(control.topRight(), {0, 1}, {-1, 0}, height);
}

class GalleryFrontTest : public FormFrontTest {
 protected:
  // The FTP uploader's server grid, reached with Tab from its editor's tab bar (past the bar's
  // scroll buttons where the window is narrow); nullptr when Tab does not reach it.
  TkqStringGridView* TabIntoTheFtpServerGrid() {
    AddCombination("*.*", "Internal/FtpUploader/");
    OpenEditor(0, "FTP Servers Upload");
    ProcessMessages();  // the editor laid out, as a user sees it
    auto* view = Front().findChild<TkqStringGridView*>("sgValues");
    if (!view) return nullptr;
    Front().findChild<QTabBar*>("tbPluginProps")->setFocus(Qt::TabFocusReason);
    for (int stop = 0; stop < 3 && !view->hasFocus(); ++stop)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return view->hasFocus() ? view : nullptr;
  }
};

// Tab from the editor's tab bar into the FTP uploader's server grid marks the grid with the focus
// frame on all four sides, also while a cell is edited; Ctrl+Tab out of the grid takes the frame
// with it.
TEST_F(GalleryFrontTest, TheFocusInAPropertyGrid) {
  ShowActive();
  TkqStringGridView* view = TabIntoTheFtpServerGrid();
  ASSERT_TRUE(view);
  EXPECT_EQ(HighlightedSides(Front(), *view), 4);
  EXPECT_TRUE(SaveScreenshot(Front(), "FormFront-PropertyGridFocused"));
  QTest::keyClick(view, Qt::Key_F2);
  ASSERT_TRUE(view->HasFocusWithin() && !view->hasFocus());
  EXPECT_EQ(HighlightedSides(Front(), *view), 4);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_FALSE(view->HasFocusWithin());
  EXPECT_EQ(HighlightedSides(Front(), *view), 0);
}

// Whether AView shows the whole of ARect, given in AWidget's coordinates.
bool ShowsWhole(const QWidget& AView, const QWidget& AWidget, const QRect& ARect) {
  return AView.rect().contains(QRect(AWidget.mapTo(&AView, ARect.topLeft()), ARect.size()));
}

// In the window at its smallest the modules page is larger than its tab. A filter typed, Tab on
// to the plug-in box (a path too long for it) and the combination added by its shortcut: the
// filter box, the plug-in box and the new row's filter are in sight, and the tab's scroll bars
// reach the rest of the page. At the size a 1280 x 800 screen gives at scale 2 the page needs no
// scroll bar.
TEST_F(GalleryFrontTest, TheModulesPageAfterAnAddInTheSmallestWindow) {
  ShowActive();
  Front().resize(Front().minimumSize());
  Pages().setCurrentWidget(Front().findChild<QWidget*>("tsMainProjectModules"));
  ProcessMessages();
  auto* tab = qobject_cast<QScrollArea*>(Pages().currentWidget());
  auto* filter = Front().findChild<QComboBox*>("cbAddPredefinedPattern");
  auto* plugin = Front().findChild<QComboBox*>("cbAddPlugin");
  ASSERT_TRUE(tab && filter && plugin);
  const QWidget& shown = *tab->viewport();
  ASSERT_GT(tab->widget()->width(), shown.width());
  ASSERT_GT(plugin->fontMetrics().horizontalAdvance(plugin->currentText()),
            plugin->lineEdit()->width());

  QTest::mouseClick(filter->lineEdit(), Qt::LeftButton);
  filter->lineEdit()->selectAll();
  QTest::keyClicks(filter->lineEdit(), "*.txt");
  QTest::keyClick(filter->lineEdit(), Qt::Key_Tab);
  ASSERT_TRUE(plugin->hasFocus());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
  ASSERT_EQ(List().topLevelItemCount(), 1);
  ProcessMessages();
  EXPECT_TRUE(ShowsWhole(shown, *filter, filter->rect()));
  EXPECT_TRUE(ShowsWhole(shown, *plugin, plugin->rect()));
  const QModelIndex added = List().model()->index(0, 0);
  EXPECT_TRUE(ShowsWhole(shown, *List().viewport(), List().visualRect(added)));
  EXPECT_TRUE(tab->horizontalScrollBar()->isVisible());
  EXPECT_EQ(tab->verticalScrollBar()->isVisible(), tab->widget()->height() > shown.height());
  EXPECT_TRUE(SaveScreenshot(Front(), "FormFront-tsMainProjectModules-SmallestWindow"));

  // Tab on into the plug-in's pane takes the page with it; a click on what is in sight of the
  // Add button brings the new row's filter back into sight.
  auto* properties = Front().findChild<QTabBar*>("tbPluginProps");
  for (int stop = 0; stop < 6 && !properties->hasFocus(); ++stop)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_TRUE(properties->hasFocus());
  ASSERT_FALSE(ShowsWhole(shown, *filter, filter->rect()));
  auto* add = Front().findChild<QToolButton*>("btnAddPredefinedPattern");
  const QRect addInSight =
      QRect(add->mapTo(&shown, QPoint(0, 0)), add->size()).intersected(shown.rect());
  ASSERT_FALSE(addInSight.isEmpty());
  QTest::mouseClick(add, Qt::LeftButton, {},
                    add->mapFrom(&shown, addInSight.topLeft()) + QPoint(3, 3));
  ASSERT_EQ(List().topLevelItemCount(), 2);
  EXPECT_TRUE(
      ShowsWhole(shown, *List().viewport(), List().visualRect(List().model()->index(1, 0))));
  EXPECT_TRUE(ShowsWhole(shown, *filter, filter->rect()));

  Front().resize(640, 400);
  ProcessMessages();
  EXPECT_FALSE(tab->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(tab->verticalScrollBar()->isVisible());
}

// In the window at its smallest, rows added by keys to a property grid (the FTP uploader's
// servers) below the part of the page in sight: the page scrolls to the current row.
TEST_F(GalleryFrontTest, APropertyGridsNewRowInTheSmallestWindow) {
  ShowActive();
  Front().resize(Front().minimumSize());
  TkqStringGridView* view = TabIntoTheFtpServerGrid();
  ASSERT_TRUE(view);
  const int rows = view->model()->rowCount();
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(view, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    ProcessMessages();
  }
  ASSERT_EQ(view->model()->rowCount(), rows + 3);
  ASSERT_EQ(view->currentIndex().row(), rows + 2);
  const QWidget& shown = *qobject_cast<QScrollArea*>(Pages().currentWidget())->viewport();
  EXPECT_TRUE(ShowsWhole(shown, *view->viewport(), view->visualRect(view->currentIndex())));
  EXPECT_TRUE(SaveScreenshot(Front(), "FormFront-PropertyGridSmallestWindow"));
}

TEST_F(GalleryTest, TipOfTheDay) {
  RegisterFrameworkWindows(windows_);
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
  RegisterFrameworkWindows(windows_);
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
  RegisterFrameworkWindows(windows_);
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
  // A German translation beside the program's native files, for the translation page.
  ProgramFolder::WriteFileMakingFolders(
      kqAppDirTrans + "de-de/UTF8_program.ini",
      "[MetaData]\r\nLingua_ID=de-de\r\n[StrsGui____Actions__FrontMain]\r\n"
      "ALI_File_Exit.Caption=Beenden\r\n");
  RegisterFrameworkWindows(windows_);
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
  editor->Sync();
  QCoreApplication::processEvents();
  EXPECT_TRUE(SaveScreenshot(*about, "FormAbout-Translation"));
  editor->SearchReplace()->ReplaceOpen();
  TkqFindReplaceDialog* replace = editor->SearchReplace()->ReplaceDialog();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(replace));
  EXPECT_TRUE(SaveScreenshot(*replace, "FormAbout-ReplaceDialog"));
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

// The text and list controls side by side, as the pages and editors use them.
TEST(Gallery, TextAndListControls) {
  QWidget window;
  window.resize(760, 420);
  auto* grid = new QGridLayout(&window);

  auto* ini = new TkqRichEdit(&window);
  ini->setObjectName("redIni");
  ini->SetDrawGutterLineNumbers(true);
  ini->SetDrawGutterSectionRanges(true);
  ini->setPlainText("[General]\nName=Demo\n; a comment\nCount=3\n\n[Paths]\nInput=/srv/in/");
  HighlightRichEdit(*ini, TkqHighlightMode::Ini);
  grid->addWidget(ini, 0, 0);

  auto* html = new TkqRichEdit(&window);
  html->setObjectName("redHtml");
  html->setPlainText(
      "<!DOCTYPE html>\n<html>\n<!-- demo -->\n<a href=\"index.html\">Home</a>\n</html>");
  HighlightRichEdit(*html, TkqHighlightMode::Html);
  grid->addWidget(html, 0, 1);

  auto* memo = new TkqMemo(&window);
  memo->setObjectName("memHelp");
  memo->SetTextMargins(QMargins(5, 5, 5, 5));
  memo->setReadOnly(true);
  memo->setPlainText("Dynamic help: the number of worker threads a batch may run at once.");
  grid->addWidget(memo, 1, 0);

  auto* list = new QTreeWidget(&window);
  list->setObjectName("lvModules");
  list->setHeaderLabels({"Filter", "Module"});
  new QTreeWidgetItem(list, {"*.txt", "Text replacer"});
  new QTreeWidgetItem(list, {"/", "Path lister"});
  ListViewSelectIndex(*list, 1);
  grid->addWidget(list, 1, 1);

  auto* row = new QHBoxLayout;
  auto* edit = new QLineEdit(&window);
  edit->setObjectName("edtThreads");
  edit->setMaximumWidth(50);
  auto* slider = new QSlider(Qt::Horizontal, &window);
  slider->setObjectName("tbThreads");
  slider->setRange(1, 81);
  auto* linked = new TkqEdtLinked(*edit, *slider);
  linked->LoadValue(4);
  auto* combo = new TkqComboBox(&window);
  combo->setObjectName("cbModules");
  combo->Model().Columns().Add();
  combo->Model().Columns().Add();
  combo->addItems({"Text replacer,kestrune_TextReplacer", "Path lister,kestrune_ListPaths"});
  row->addWidget(edit);
  row->addWidget(slider);
  row->addWidget(combo, 1);
  grid->addLayout(row, 2, 0, 1, 2);

  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QCoreApplication::processEvents();
  EXPECT_EQ(edit->text(), "4");
  EXPECT_EQ(slider->value(), 4);
  EXPECT_TRUE(SaveScreenshot(window, "TextAndListControls"));

  combo->showPopup();
  QWidget* popup = combo->view()->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
  EXPECT_GE(combo->view()->width(), combo->DropDownListWidth());
  EXPECT_TRUE(SaveScreenshot(*popup, "ComboBox-List"));
  combo->hidePopup();
}

TEST(Gallery, TextDialogs) {
  QPlainTextEdit target("one two one");
  TkqFindReplaceDialog find(false, [&] { return TextPortFor(&target); });
  find.SetRequest({"one", "", frDown | frMatchCase});
  find.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&find));
  EXPECT_TRUE(find.findChild<QPushButton*>("btnFindNext")->isEnabled());
  EXPECT_TRUE(SaveScreenshot(find, "FindDialog"));
  TkqFindReplaceDialog replace(true, [&] { return TextPortFor(&target); });
  replace.SetRequest({"one", "three", frDown});
  replace.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&replace));
  EXPECT_TRUE(replace.findChild<QPushButton*>("btnReplaceAll"));
  EXPECT_TRUE(SaveScreenshot(replace, "ReplaceDialog"));

  TkqStrEditorDialog editor(nullptr, -1, -1, "Notes", "&OK", "&Cancel",
                            "first line\n\tindented line", QFont());
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  EXPECT_TRUE(editor.findChild<TkqMemo*>("memEditor"));
  EXPECT_TRUE(editor.findChild<QWidget*>("pnlButtons"));
  EXPECT_TRUE(SaveScreenshot(editor, "StrEditorDialog"));
}

}  // namespace
