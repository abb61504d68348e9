// The main window's commands given as a user gives them (shortcuts, clicks, menu and tool bar
// actions) in the focus state a user is in, checked by their effect on the project and the
// files: grid rows from the Table commands, the modules page's Add button and swaps, Import and
// Export, Open cancelled, the Lingua menu, the native translation files, the edit, tools and help
// commands. Fixture: the main window's (FormFrontFixture.h).

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "app/PropGrid.h"
#include "app/editors/FramePluginsSetupOptionGrid.h"
#include "app/pages/FrameProgramSetupPlugins.h"
#include "batch/PluginList.h"
#include "batch/PluginProperties.h"
#include "batch/PluginStoredLibInfo.h"
#include "controls/FindReplaceDialog.h"
#include "controls/Printing.h"
#include "controls/RichEdit.h"
#include "controls/StringGridTableModel.h"
#include "controls/StringGridView.h"
#include "controls/TextPorts.h"
#include "controls/model/StringGrid.h"
#include "foundation/AppGlobals.h"
#include "framework/GenericShared.h"
#include "framework/windows/ExternalBrowser.h"
#include "framework/windows/FormAbout.h"
#include "framework/windows/FrameworkWindows.h"
#include "framework/windows/TranslationEditor.h"
#include "rtl/Streams.h"
#include "testutil/QtPrint.h"
#include "windows/FormFrontFixture.h"

namespace {

class FormFrontActionsTest : public FormFrontTest {
 protected:
  // The combination list side: the filter box focused.
  void FocusListSide() {
    Pages().setCurrentWidget(Front().findChild<QWidget*>("tsMainProjectModules"));
    Front().findChild<QComboBox*>("cbAddPredefinedPattern")->setFocus();
  }
  // Chooses a plug-in and types a filter, then presses AKey with Ctrl+Alt in the filter box.
  void AddByShortcut(const QString& AFilter, const QString& APlugin) {
    FocusListSide();
    auto* plugin = Front().findChild<QComboBox*>("cbAddPlugin");
    plugin->setCurrentIndex(plugin->findText(APlugin, Qt::MatchContains));
    auto* filter = Front().findChild<QComboBox*>("cbAddPredefinedPattern");
    filter->setEditText(AFilter);
    QTest::keyClick(filter, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
  }
  // In the open menu AMenu, moves down to AItem and chooses it with Return.
  static void ChooseInOpenMenu(QMenu& AMenu, QAction* AItem) {
    MoveDownTo(AMenu, AItem->text());
    ASSERT_EQ(AMenu.activeAction(), AItem);
    QTest::keyClick(&AMenu, Qt::Key_Return);
  }
  // Presses Ctrl+Alt+AKey where the focus is.
  static void TableKey(Qt::Key AKey) {
    QTest::keyClick(QApplication::focusWidget(), AKey, Qt::ControlModifier | Qt::AltModifier);
  }
  TFramePluginsSetupOptionGrid* GridEditor() const {
    return qobject_cast<TFramePluginsSetupOptionGrid*>(
        Front().FrameProgramSetupPlugins()->PluginFrame());
  }
  // Clicks the grid's cell of ACol in data row ARow (from 0), as a user does.
  void ClickCell(int ACol, int ARow) {
    auto* view = GridEditor()->findChild<TkqStringGridView*>("sgValues");
    const QModelIndex index = view->model()->index(ARow, ACol);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
  }
  // The grid's Match and Replace columns, row by row.
  QStringList GridRows() const {
    QStringList rows;
    const TkqStringGrid& grid = GridEditor()->Grid();
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
      rows << grid.Cells(1, r) + u'>' + grid.Cells(2, r);
    return rows;
  }
  QStringList Combinations() const {
    QStringList result;
    for (int i = 0; i < List().topLevelItemCount(); ++i)
      result << List().topLevelItem(i)->text(0) + u' ' + List().topLevelItem(i)->text(1);
    return result;
  }
};

TEST_F(FormFrontActionsTest, TheTableShortcutsWorkOnTheFocusedGridsRows) {
  ShowActive();
  AddByShortcut(".txt", "Internal/TextReplacer/");
  ASSERT_EQ(Combinations(), QStringList{"*.txt Internal/TextReplacer/"});
  // The new combination is selected; its grid property opens on its tab.
  EXPECT_EQ(Front().FrameProgramSetupPlugins()->SelectedIndex(), 0);
  OpenEditor(0, "Simple");
  ASSERT_TRUE(GridEditor());

  // Typed into the first row, then a row after it, then one inserted before the second.
  ClickCell(1, 0);
  Type("one");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  TableKey(Qt::Key_R);
  Type("three");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  TableKey(Qt::Key_I);
  Type("two");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(GridRows(), QStringList({"one>", "two>", "three>"}));

  // On the last row Swap Down is off and its shortcut does nothing.
  ClickCell(1, 2);
  Front().OwnConfigActionsGUI(false);
  EXPECT_FALSE(Action("ALI_Table_SwapRowDown")->isEnabled());
  EXPECT_TRUE(Action("ALI_Table_SwapRowUp")->isEnabled());
  TableKey(Qt::Key_D);
  EXPECT_EQ(GridRows(), QStringList({"one>", "two>", "three>"}));
  TableKey(Qt::Key_U);
  EXPECT_EQ(GridRows(), QStringList({"one>", "three>", "two>"}));
  // The moved row stays current: Delete takes it.
  TableKey(Qt::Key_E);
  EXPECT_EQ(GridRows(), QStringList({"one>", "two>"}));

  // Saved, the project holds the rows as the grid shows them.
  pickers_.Answers << dir_.filePath("Rows.tvx");
  Action("ALI_File_SaveProjectAs")->trigger();
  const TPatternInstanceData& item = Project().Combinations().Item(0);
  TMemoryStream* stored = item.FindPropData("Simple");
  ASSERT_TRUE(stored);
  TkqStringGrid grid;
  grid.SetFixedCols(0);
  grid.SetFixedRows(1);
  TPropGrid data(grid);
  TMemoryStream& init =
      item.PluginLibRef->Properties().GetPropertyByName("Simple")->InitStreamData();
  init.SetPosition(0);
  data.LoadInitData(init, {});
  stored->SetPosition(0);
  data.LoadPerstData(*stored);
  EXPECT_EQ(grid.Cells(1, 1) + u'|' + grid.Cells(1, 2), "one|two");
}

// With no current cell in the focused grid, Add New adds the first data row below the header.
TEST_F(FormFrontActionsTest, AddNewWithoutACurrentCellAddsTheFirstDataRow) {
  ShowActive();
  AddByShortcut(".txt", "Internal/TextReplacer/");
  OpenEditor(0, "Simple");
  ASSERT_TRUE(GridEditor());
  ClickCell(1, 0);
  Type("one");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  TkqStringGrid& grid = GridEditor()->Grid();
  const auto headerRow = [&] {
    QStringList cells;
    for (int c = 0; c < grid.ColCount(); ++c) cells << grid.Cells(c, 0);
    return cells;
  };
  const QStringList header = headerRow();
  ASSERT_TRUE(header.contains("Match")) << header.join('|').toStdString();

  grid.SetCurrent(-1, -1);
  ASSERT_TRUE(GridEditor()->GridHasFocus());
  Front().OwnConfigActionsGUI(false);
  ASSERT_TRUE(Action("ALI_Table_AddRow")->isEnabled());
  TableKey(Qt::Key_R);
  EXPECT_EQ(headerRow(), header);
  EXPECT_EQ(GridRows(), QStringList({">", "one>"}));
  EXPECT_EQ(grid.Row(), grid.FixedRows());
}

// The Table menu offers what the focused grid allows however it is opened: the menu bar that takes
// the focus while its menus are used from the keyboard does not count as the focused control.
TEST_F(FormFrontActionsTest, TheTableMenuFollowsTheFocusedGridHoweverItOpens) {
  ShowActive();
  // Saved under two names: Reopen offers both.
  for (const char* name : {"First.tvx", "Second.tvx"}) {
    pickers_.Answers << dir_.filePath(name);
    Action("ALI_File_SaveProjectAs")->trigger();
  }
  AddByShortcut(".txt", "Internal/TextReplacer/");
  OpenEditor(0, "Simple");
  ClickCell(1, 0);
  QMenuBar& bar = *Front().menuBar();
  QMenu& table = *Front().findChild<QMenu*>("MI_Table");
  // The grid's one row can be neither deleted nor moved.
  const QStringList offered = {"ALI_Table_AddRow", "ALI_Table_InsertRow"};
  const struct {
    const char* Way;
    std::function<void()> Open;
  } ways[] = {
      {"click",
       [&] {
         QTest::mouseClick(&bar, Qt::LeftButton, {},
                           bar.actionGeometry(table.menuAction()).center());
       }},
      {"Alt+T", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier); }},
      {"Alt, Right, Right, Down",
       [] {
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt);
         for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
           QTest::keyClick(QApplication::focusWidget(), key);
       }},
      // A submenu two levels below the menu bar holds the focus on the way.
      {"File > Reopen by keys, Down, Left, Esc, Right, Right, Down",
       [] {
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
         auto* file = qobject_cast<QMenu*>(QApplication::activePopupWidget());
         ASSERT_TRUE(file);
         MoveDownTo(*file, "Reopen");
         QMenu* reopen = file->activeAction()->menu();
         QTest::keyClick(file, Qt::Key_Right);
         QTest::keyClick(reopen, Qt::Key_Down);
         ASSERT_EQ(QApplication::focusWidget(), reopen);
         QTest::keyClick(reopen, Qt::Key_Left);
         for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
           QTest::keyClick(QApplication::focusWidget(), key);
       }},
  };
  const auto enabled = [&table] {
    QStringList names;
    for (QAction* action : table.actions())
      if (!action->isSeparator() && action->isEnabled()) names << action->objectName();
    return names;
  };
  for (const auto& way : ways) {
    way.Open();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), &table) << way.Way;
    EXPECT_EQ(enabled(), offered) << way.Way;
    QTest::keyClick(&table, Qt::Key_Escape);
    if (QApplication::focusWidget() == &bar) QTest::keyClick(&bar, Qt::Key_Escape);
    ASSERT_TRUE(GridEditor()->GridHasFocus()) << way.Way;
  }
  // Chosen by keys, Add New adds a row to the grid.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
  QCoreApplication::processEvents();
  QTest::keyClick(&table, Qt::Key_Return);
  EXPECT_EQ(GridRows(), QStringList({">", ">"}));

  // Two rows, the first one's cell clicked and no edit open: the rows can be deleted and moved
  // down too, and Delete Selected chosen by keys deletes the first.
  for (const int row : {0, 1}) {
    ClickCell(1, row);
    Type(row == 0 ? "one" : "two");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
  ClickCell(1, 0);
  auto* view = GridEditor()->findChild<TkqStringGridView*>("sgValues");
  ASSERT_TRUE(view->hasFocus());
  ASSERT_FALSE(view->indexWidget(view->currentIndex()));
  QTest::keyClick(view, Qt::Key_T, Qt::AltModifier);
  QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::activePopupWidget(), &table);
  EXPECT_EQ(enabled(), QStringList({"ALI_Table_AddRow", "ALI_Table_InsertRow",
                                    "ALI_Table_DeleteRow", "ALI_Table_SwapRowDown"}));
  ChooseInOpenMenu(table, Action("ALI_Table_DeleteRow"));
  EXPECT_EQ(GridRows(), QStringList{"two>"});
}

// A cell's edit outlives the Edit menu used from the keyboard, and its commands work on it.
TEST_F(FormFrontActionsTest, TheEditMenuByKeysPastesIntoTheCellInEdit) {
  ShowActive();
  AddByShortcut(".txt", "Internal/TextReplacer/");
  OpenEditor(0, "Simple");
  ClickCell(1, 0);
  Type("one ");
  QApplication::clipboard()->setText("two");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
  QCoreApplication::processEvents();
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_TRUE(menu);
  ChooseInOpenMenu(*menu, Action("ALI_Edit_Paste"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(GridRows(), QStringList{"one two>"});

  // Copy lies below Cut: the items stay on while the menu is moved through by keys.
  ClickCell(1, 0);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  QApplication::clipboard()->clear();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
  QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::activePopupWidget(), menu);
  ASSERT_EQ(menu->activeAction(), Action("ALI_Edit_Cut"));
  ChooseInOpenMenu(*menu, Action("ALI_Edit_Copy"));
  EXPECT_EQ(QApplication::clipboard()->text(), "one two");
}

// The Edit and Table menus offer the same items opened by keys or with the mouse, for each
// control with its text chosen, and an item chosen by keys acts on that control.
TEST_F(FormFrontActionsTest, MenusOpenedByKeysOfferAndDoWhatTheMouseOpenedOnesDo) {
  ShowActive();
  AddByShortcut("*.*", "ExampleNoop");
  AddByShortcut(".txt", "Internal/TextReplacer/");
  QMenuBar& bar = *Front().menuBar();
  QMenu& edit = *Front().findChild<QMenu*>("MI_Edit");
  QMenu& table = *Front().findChild<QMenu*>("MI_Table");
  const auto clipboard = [] { return QApplication::clipboard()->text(); };
  const auto selectAllAndClip = [] {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText("clip");
  };
  // Each control as a user leaves it: "one two" typed (or shown) and chosen, "clip" to paste.
  const auto textBox = [&] {
    OpenEditor(0, "Text boxes");
    QTest::mouseClick(Front().findChild<QLineEdit*>("ppnNOTE"), Qt::LeftButton);
    selectAllAndClip();
    Type("one two");
    selectAllAndClip();
  };
  const auto fileText = [&] {
    OpenEditor(0, "File");
    QTest::mouseClick(Front().findChild<QPlainTextEdit*>("memFile")->viewport(), Qt::LeftButton);
    selectAllAndClip();
    Type("one two");
    selectAllAndClip();
  };
  // The example's grid holds "a" and "b" in its first column; the cell of "a" clicked.
  const auto gridCell = [&] {
    OpenEditor(0, "Grid");
    TkqStringGrid& grid = GridEditor()->Grid();
    grid.CleanEditRows(true);
    grid.SetRowCount(grid.FixedRows() + 2);
    grid.SetCells(0, grid.FixedRows(), "a");
    grid.SetCells(0, grid.FixedRows() + 1, "b");
    ClickCell(0, 0);
    QApplication::clipboard()->setText("clip");
  };
  const auto cellInEdit = [&] {
    gridCell();
    Type("one two");
    selectAllAndClip();
  };
  // The first combination selected, a filter typed.
  const auto filterBox = [&] {
    FocusListSide();
    List().setCurrentItem(List().topLevelItem(0));
    QTest::mouseClick(Front().findChild<QComboBox*>("cbAddPredefinedPattern")->lineEdit(),
                      Qt::LeftButton);
    selectAllAndClip();
    Type(".htm");
    selectAllAndClip();
  };
  const auto logsViewer = [&] {
    Pages().setCurrentWidget(Front().findChild<QWidget*>("tsMainLogs"));
    auto* viewer = Front().findChild<QPlainTextEdit*>("memLogs");
    viewer->setPlainText("one two");
    QTest::mouseClick(viewer->viewport(), Qt::LeftButton);
    viewer->selectAll();
    QApplication::clipboard()->setText("clip");
  };
  // What a choice leaves: the control's text, or the grid's first column, or the last
  // combination; then the clipboard's text.
  const auto textAndClipboard = [&](const char* AControl) {
    return [this, AControl, clipboard] {
      return TextPortFor(Front().findChild<QWidget*>(AControl))->Text() + u'|' + clipboard();
    };
  };
  const auto gridAndClipboard = [&] {
    const TkqStringGrid& grid = GridEditor()->Grid();
    QStringList rows;
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) rows << grid.Cells(0, r);
    return rows.join(',') + u'|' + clipboard();
  };
  const auto lastCombination = [&] { return Combinations().last(); };
  const QString textCommands =
      "Cut Copy Paste Delete SelectAll Undo Search_FindOpen Search_ReplaceOpen Search_FindNext";
  const QString firstOfTwoRows = "AddRow InsertRow DeleteRow SwapRowDown";
  const struct {
    const char* Control;
    std::function<void()> Focus;
    QMenu& Menu;
    Qt::Key Mnemonic;
    QString Offered;     // the enabled items' names without "ALI_Edit_" or "ALI_Table_"
    const char* Chosen;  // by keys; nullptr when nothing is offered
    std::function<QString()> Effect;
    QString Expected;
  } cases[] = {
      {"text box", textBox, edit, Qt::Key_E, textCommands, "ALI_Edit_Cut",
       textAndClipboard("ppnNOTE"), "|one two"},
      {"text box", textBox, table, Qt::Key_T, "", nullptr, {}, {}},
      {"file text", fileText, edit, Qt::Key_E, textCommands + " Document_WordWrap",
       "ALI_Edit_Delete", textAndClipboard("memFile"), "|clip"},
      {"file text", fileText, table, Qt::Key_T, "", nullptr, {}, {}},
      {"cell in edit", cellInEdit, edit, Qt::Key_E, "Cut Copy Paste Delete Undo", "ALI_Edit_Copy",
       gridAndClipboard, "one two,b|one two"},
      {"cell in edit", cellInEdit, table, Qt::Key_T, firstOfTwoRows, "ALI_Table_AddRow",
       gridAndClipboard, "one two,,b|clip"},
      {"cell", gridCell, edit, Qt::Key_E, "", nullptr, {}, {}},
      {"cell", gridCell, table, Qt::Key_T, firstOfTwoRows, "ALI_Table_DeleteRow", gridAndClipboard,
       "b|clip"},
      {"logs viewer", logsViewer, edit, Qt::Key_E,
       "Copy SelectAll Search_FindOpen Search_FindNext Document_WordWrap", "ALI_Edit_Copy",
       textAndClipboard("memLogs"), "one two|one two"},
      {"logs viewer", logsViewer, table, Qt::Key_T, "", nullptr, {}, {}},
      {"filter box", filterBox, edit, Qt::Key_E, "", nullptr, {}, {}},
      {"filter box", filterBox, table, Qt::Key_T, firstOfTwoRows, "ALI_Table_AddRow",
       lastCombination, "*.htm Internal/TextReplacer/"},
  };
  // The menu's enabled items as the window's idle update leaves them while it is open.
  const auto offered = [this](QMenu& AMenu) {
    Front().OwnConfigActionsGUI(true);
    QStringList names;
    for (QAction* action : AMenu.actions())
      if (!action->isSeparator() && action->isEnabled())
        names << action->objectName().section(u'_', 2);
    return names.join(' ');
  };
  for (const auto& c : cases) {
    const QPoint title = bar.actionGeometry(c.Menu.menuAction()).center();
    for (const bool byKeys : {true, false}) {
      SCOPED_TRACE(std::string(c.Control) + ", " + c.Menu.objectName().toStdString() +
                   (byKeys ? " by keys" : " by the mouse"));
      c.Focus();
      QWidget* control = QApplication::focusWidget();
      if (byKeys)
        QTest::keyClick(control, c.Mnemonic, Qt::AltModifier);
      else
        QTest::mouseClick(&bar, Qt::LeftButton, {}, title);
      QCoreApplication::processEvents();
      ASSERT_EQ(QApplication::activePopupWidget(), &c.Menu);
      // A click leaves the focus where it was, whatever the menu's last use.
      if (!byKeys) {
        EXPECT_EQ(QApplication::focusWidget(), control);
      }
      EXPECT_EQ(offered(c.Menu), c.Offered);
      if (c.Chosen) {
        // Moved through by keys, however it opened.
        ChooseInOpenMenu(c.Menu, Action(c.Chosen));
        EXPECT_EQ(c.Effect(), c.Expected);
        continue;
      }
      if (byKeys) {
        QTest::keyClick(&c.Menu, Qt::Key_Escape);
        QTest::keyClick(&bar, Qt::Key_Escape);
      } else {
        QTest::mouseClick(&bar, Qt::LeftButton, {}, title);
      }
      EXPECT_FALSE(QApplication::activePopupWidget());
      EXPECT_EQ(QApplication::focusWidget(), control);
    }
  }
}

// The Tools menu's services act on the text box the menu bar took the focus from, and on no box
// once the focus has gone on from the menu bar to another control: opened by keys there, the menu
// greys them, as it does opened with the mouse.
TEST_F(FormFrontActionsTest, TheToolsMenuByKeysActsOnTheBoxItWasOpenedFromOnly) {
  ShowActive();
  AddByShortcut("*.*", "ExampleNoop");
  OpenEditor(0, "Text boxes");
  auto* box = Front().findChild<QLineEdit*>("ppnNOTE");
  auto* filter = Front().findChild<QComboBox*>("cbAddPredefinedPattern");
  QMenu& tools = *Front().findChild<QMenu*>("MI_Tools");
  const auto servicesOffered = [this] {
    Front().OwnConfigActionsGUI(true);
    return Action("ALI_Tools_Services_InsertFilePath")->isEnabled() ||
           Action("ALI_Tools_Services_OpenTextEditor")->isEnabled();
  };
  QTest::mouseClick(box, Qt::LeftButton);
  pickers_.Answers << "/picked";
  ChooseMenuItemByKeys(Qt::Key_O, "Insert File Path");
  EXPECT_EQ(box->text(), "/picked");
  // Alt+F, Esc: the menu bar keeps the focus; a click puts it in the filter box.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
  ASSERT_TRUE(QApplication::activePopupWidget());
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  ASSERT_TRUE(qobject_cast<QMenuBar*>(QApplication::focusWidget()));
  QTest::mouseClick(filter->lineEdit(), Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), filter);
  EXPECT_FALSE(servicesOffered());
  QTest::keyClick(filter, Qt::Key_O, Qt::AltModifier);
  ASSERT_EQ(QApplication::activePopupWidget(), &tools);
  EXPECT_FALSE(servicesOffered());
  QTest::keyClick(&tools, Qt::Key_Escape);
}

// Search, Find Next and Replace work alike in a text box and in a file property's text, from
// where typing left the caret; while their dialog is active the tool bar offers them as the menu
// does, and its Search takes the replace dialog's text over.
TEST_F(FormFrontActionsTest, SearchAndReplaceWorkInATextBoxAndInAFilePropertysText) {
  ShowActive();
  AddByShortcut("*.*", "ExampleNoop");
  auto& bar = *Front().findChild<QToolBar*>("tbEdit");
  const auto button = [&bar, this](const char* AName) {
    return bar.widgetForAction(Action(AName));
  };
  auto& find = *Front().findChild<TkqFindReplaceDialog*>("FindDialogFront");
  auto& replace = *Front().findChild<TkqFindReplaceDialog*>("ReplaceDialogFront");
  const struct {
    const char* Tab;
    const char* Control;
  } controls[] = {{"Text boxes", "ppnNOTE"}, {"File", "memFile"}};
  for (const auto& c : controls) {
    SCOPED_TRACE(c.Control);
    ShowActive();
    OpenEditor(0, c.Tab);
    auto* control = Front().findChild<QWidget*>(c.Control);
    auto* area = qobject_cast<QAbstractScrollArea*>(control);
    QTest::mouseClick(area ? area->viewport() : control, Qt::LeftButton);
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    Type("one two one");
    const auto text = [control] { return TextPortFor(control)->Text(); };
    const auto selected = [control] {
      const std::unique_ptr<TkqTextPort> port = TextPortFor(control);
      return port->Text().mid(port->SelStart(), port->SelLength());
    };

    Front().OwnConfigActionsGUI(true);  // as the window's idle update does
    QTest::keyClick(control, Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(replace.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&replace] { return QApplication::activeWindow() == &replace; }));
    Front().OwnConfigActionsGUI(true);
    for (const char* name : {"ALI_Edit_Search_FindOpen", "ALI_Edit_Search_ReplaceOpen"})
      EXPECT_TRUE(button(name)->isEnabled()) << name;
    replace.SetRequest({"one", "1", frDown});
    messages_.Messages.clear();
    messages_.Answers = {mrYes, mrYes};
    QTest::mouseClick(replace.findChild<QPushButton*>("btnReplaceAll"), Qt::LeftButton);
    EXPECT_EQ(text(), "1 two 1");
    EXPECT_EQ(messages_.Messages.value(2), "Replaced \"one\" with \"1\" 2 places!");

    replace.SetRequest({"two", "", frDown});
    QTest::mouseClick(button("ALI_Edit_Search_FindOpen"), Qt::LeftButton);
    EXPECT_FALSE(replace.isVisible());
    ASSERT_TRUE(find.isVisible());
    EXPECT_EQ(find.Request().FindText, "two");
    QTest::mouseClick(find.findChild<QPushButton*>("btnFindNext"), Qt::LeftButton);
    EXPECT_EQ(selected(), "two");
    // F3 goes on from the match: none after it, so it asks to start from the top.
    ShowActive();
    control->setFocus();
    messages_.Answers = {mrYes};
    QTest::keyClick(control, Qt::Key_F3);
    EXPECT_EQ(messages_.Messages.last(), "\"two\" not found. Restart search from top?");
    EXPECT_EQ(selected(), "two");
  }
}

TEST_F(FormFrontActionsTest, SwapsStopAtTheEndsOfTheCombinationList) {
  ShowActive();
  AddByShortcut("*.*", "Internal/NoOp/");
  AddByShortcut("*.txt", "Internal/ListPaths/");
  AddByShortcut("*.htm", "Internal/DeleteFiles/");
  ASSERT_EQ(List().topLevelItemCount(), 3);
  const QStringList before = Combinations();
  // The last one is selected after its add: Swap Down is off, Up moves it.
  FocusListSide();
  Front().OwnConfigActionsGUI(false);
  EXPECT_EQ(Front().FrameProgramSetupPlugins()->SelectedIndex(), 2);
  EXPECT_FALSE(Action("ALI_Table_SwapRowDown")->isEnabled());
  EXPECT_FALSE(Front().FrameProgramSetupPlugins()->ALI_SwapItemDown()->isEnabled());
  TableKey(Qt::Key_D);
  EXPECT_EQ(Combinations(), before);
  TableKey(Qt::Key_U);
  EXPECT_EQ(Combinations(), QStringList({before[0], before[2], before[1]}));
  Front().FrameProgramSetupPlugins()->SelectIndex(0);
  Front().OwnConfigActionsGUI(false);
  EXPECT_FALSE(Action("ALI_Table_SwapRowUp")->isEnabled());
  EXPECT_TRUE(Action("ALI_Table_SwapRowDown")->isEnabled());
  TableKey(Qt::Key_E);
  EXPECT_EQ(Combinations(), QStringList({before[2], before[1]}));
  EXPECT_EQ(Project().Combinations().Count(), 2);
}

TEST_F(FormFrontActionsTest, ThePagesAddButtonAddsAndItsMenuOffersTheTableCommands) {
  ShowActive();
  Pages().setCurrentWidget(Front().findChild<QWidget*>("tsMainProjectModules"));
  auto* plugin = Front().findChild<QComboBox*>("cbAddPlugin");
  plugin->setCurrentIndex(plugin->findText("Internal/NoOp/"));
  // Focus elsewhere first, as after a click into the help text.
  Front().findChild<QPlainTextEdit*>("memDetails")->setFocus();
  auto* add = Front().findChild<QToolButton*>("btnAddPredefinedPattern");
  QTest::mouseClick(add, Qt::LeftButton, {}, QPoint(8, add->height() / 2));
  ASSERT_EQ(Combinations(), QStringList{"*.* Internal/NoOp/"});
  EXPECT_EQ(Front().FrameProgramSetupPlugins()->SelectedIndex(), 0);
  // Its menu is the Table menu, enabled for the list side.
  QMenu* menu = add->menu();
  ASSERT_TRUE(menu);
  QStringList enabled;
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && action->isEnabled()) enabled << action->objectName();
  EXPECT_EQ(enabled,
            QStringList({"ALI_Table_AddRow", "ALI_Table_InsertRow", "ALI_Table_DeleteRow"}));

  // Opened from its arrow and moved through by keys, it deletes the selected combination.
  QTimer::singleShot(0, menu, [this, menu] {
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    ChooseInOpenMenu(*menu, Action("ALI_Table_DeleteRow"));
  });
  QTest::mouseClick(add, Qt::LeftButton, {}, QPoint(add->width() - 4, add->height() / 2));
  EXPECT_FALSE(menu->isVisible());
  EXPECT_EQ(Combinations(), QStringList());
}

TEST_F(FormFrontActionsTest, ImportAndExportReachTheOpenEditor) {
  ShowActive();
  AddByShortcut(".txt", "Internal/TextReplacer/");
  OpenEditor(0, "Simple");
  GridEditor()->Grid().SetCells(1, 1, "colour");
  GridEditor()->Grid().SetCells(2, 1, "color");
  Front().OwnConfigActionsGUI(false);
  QAction* exportData = Action("ALI_File_ExportData");
  QAction* importData = Action("ALI_File_ImportData");
  ASSERT_TRUE(exportData->isEnabled());
  ASSERT_TRUE(importData->isEnabled());
  const QString file = dir_.filePath("rows.csv");
  pickers_.Answers << file;
  exportData->trigger();
  const QString exported = QString::fromUtf8(ReadBytes(file));
  EXPECT_TRUE(exported.contains("colour,color")) << exported.toStdString();
  GridEditor()->Grid().CleanEditRows(true);
  ASSERT_EQ(GridRows(), QStringList{">"});
  // Import, from the File tool bar's button.
  pickers_.Answers << file;
  auto* bar = Front().findChild<QToolBar*>("tbFile");
  auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(importData));
  ASSERT_TRUE(button);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(GridRows(), QStringList{"colour>color"});
  EXPECT_EQ(pickers_.Asked.size(), 2);
  EXPECT_TRUE(pickers_.Asked[1].startsWith("open:XML file")) << pickers_.Asked[1].toStdString();
}

TEST_F(FormFrontActionsTest, CancellingOpenKeepsTheProjectWithItsEdits) {
  ShowActive();
  const QString path = dir_.filePath("Kept.tvx");
  pickers_.Answers << path;
  Action("ALI_File_SaveProjectAs")->trigger();
  AddByShortcut("*.*", "Internal/NoOp/");
  ASSERT_TRUE(Project().HasProjectChanged());
  QTest::keyClick(&Front(), Qt::Key_O, Qt::ControlModifier);  // the dialog cancelled
  EXPECT_EQ(Combinations(), QStringList{"*.* Internal/NoOp/"});
  EXPECT_TRUE(Project().HasProjectChanged());
  EXPECT_EQ(module_.ProgramOptions().ProjectCurrentFilePath(), path);
  EXPECT_TRUE(messages_.Messages.isEmpty());
  // Saving now still saves the edits into the same file.
  Action("ALI_File_SaveProject")->trigger();
  Action("ALI_File_NewProject")->trigger();
  pickers_.Answers << path;
  Action("ALI_File_OpenProject")->trigger();
  EXPECT_EQ(Combinations(), QStringList{"*.* Internal/NoOp/"});
}

TEST_F(FormFrontActionsTest, TheLinguaMenuSwitchesTheActionsAndThePagesAndBack) {
  struct TGerman {
    ~TGerman() { QDir(kqAppDirTrans + "de-de").removeRecursively(); }
  } cleanUp;
  ProgramFolder::WriteFileMakingFolders(
      kqAppDirTrans + "de-de/UTF8_program.ini",
      "[StrsGui____Controls__FrontMain_ProgramSetupGeneral]\nlblInputDir.Caption=Eingabe:\n"
      "[StrsGui____Controls__FrontMain_ProjectSetupRoot]\nlblPK.Caption=Pfad:\n"
      "[StrsGui____Actions__FrontMain]\nALI_File_NewProject.Caption=Neues Projekt\n");
  ProgramFolder::WriteFileMakingFolders(kqAppDirTrans + "de-de/display.txt", "Deutsch");
  ShowActive();
  Front().FillLinguaMenu();
  Pages().setCurrentWidget(Front().findChild<QWidget*>("tsMainProjetSettings"));
  auto* lingua = Front().findChild<QMenu*>("MI_Lingua");
  const auto entry = [lingua](const QString& ACaption) -> QAction* {
    for (QAction* action : lingua->actions())
      if (action->text() == ACaption) return action;
    return nullptr;
  };
  ASSERT_TRUE(entry("en-us (English)"));
  EXPECT_TRUE(entry("en-us (English)")->isChecked());
  EXPECT_TRUE(lingua->actions().value(1)->isSeparator());
  auto* label = Front().findChild<QLabel*>("lblInputDir");
  ASSERT_TRUE(label);
  const QString english = label->text();
  entry("de-de (Deutsch)")->trigger();
  EXPECT_EQ(label->text(), "Eingabe:");
  // A page shown after the switch shows the new language too.
  Pages().setCurrentWidget(Front().findChild<QWidget*>("tsMainProjectInfo"));
  EXPECT_EQ(Front().findChild<QLabel*>("lblPK")->text(), "Pfad:");
  Pages().setCurrentWidget(Front().findChild<QWidget*>("tsMainProjetSettings"));
  EXPECT_EQ(Action("ALI_File_NewProject")->text(), "Neues Projekt");
  ASSERT_TRUE(entry("de-de (Deutsch)"));
  EXPECT_TRUE(entry("de-de (Deutsch)")->isChecked());
  entry("en-us (English)")->trigger();
  EXPECT_EQ(label->text(), english);
  EXPECT_EQ(Action("ALI_File_NewProject")->text(), "New Project");
}

TEST_F(FormFrontActionsTest, TheNativeTranslationFilesAreWrittenWhenOneIsMissing) {
  // The framework's windows, as the program has them: the about box's texts come from it.
  RegisterFrameworkWindows(windows_);
  const QString native = kqAppDirTrans + "en-us/";
  ASSERT_TRUE(QFile::remove(native + "UTF8_shared.ini"));
  ASSERT_TRUE(QFile::remove(native + "UTF8_program.ini"));
  windows_.EnsureNativeTranslationFiles();
  // Texts of windows and pages that are not open, of the main window and of the module.
  const QString program = QString::fromUtf8(ReadBytes(native + "UTF8_program.ini"));
  for (const char* line : {"chkHumanSafeModeSB.Caption=&amp;Human safe mode",
                           "lblCopK.Caption=Copyright:", "ALI_Table_AddRow.Caption=Add New",
                           "SimpleTextCaptionEditCell__Value=Edit Cell"})
    EXPECT_TRUE(program.contains(line)) << line;
  const QString shared = QString::fromUtf8(ReadBytes(native + "UTF8_shared.ini"));
  EXPECT_TRUE(shared.startsWith("\xEF\xBB\xBF")) << shared.left(20).toStdString();
  EXPECT_TRUE(shared.contains("[StrsGui____Controls__About]"));
  EXPECT_EQ(ReadBytes(native + "display.txt"), "English");
}

// The Edit menu on the focused box: each command enabled when it can act, and acting.
TEST_F(FormFrontActionsTest, TheEditMenuWorksOnTheFocusedBox) {
  ShowActive();
  Pages().setCurrentWidget(Front().findChild<QWidget*>("tsMainProjetSettings"));
  auto* input = Front().findChild<QLineEdit*>("edtInputDir");
  ASSERT_TRUE(input);
  input->setFocus();
  input->setText("/a/b/");
  QApplication::clipboard()->clear();
  const auto run = [this](const char* AAction) {
    Front().OwnConfigActionsGUI(false);
    EXPECT_TRUE(Action(AAction)->isEnabled()) << AAction;
    Action(AAction)->trigger();
  };
  const struct {
    const char* Action;
    QString Text;       // the box's text afterwards
    QString Clipboard;  // the clipboard's text afterwards
  } steps[] = {
      {"ALI_Edit_SelectAll", "/a/b/", ""},      {"ALI_Edit_Copy", "/a/b/", "/a/b/"},
      {"ALI_Edit_Delete", "", "/a/b/"},         {"ALI_Edit_Undo", "/a/b/", "/a/b/"},
      {"ALI_Edit_SelectAll", "/a/b/", "/a/b/"}, {"ALI_Edit_Cut", "", "/a/b/"},
      {"ALI_Edit_Paste", "/a/b/", "/a/b/"},
  };
  for (const auto& step : steps) {
    run(step.Action);
    EXPECT_EQ(input->text(), step.Text) << step.Action;
    EXPECT_EQ(QApplication::clipboard()->text(), step.Clipboard) << step.Action;
  }
  // Nothing selected: nothing to copy, cut or delete.
  input->deselect();
  Front().OwnConfigActionsGUI(false);
  for (const char* name : {"ALI_Edit_Copy", "ALI_Edit_Cut", "ALI_Edit_Delete"})
    EXPECT_FALSE(Action(name)->isEnabled()) << name;
}

TEST_F(FormFrontActionsTest, WordWrapTogglesTheLogViewer) {
  ShowActive();
  Pages().setCurrentWidget(Front().findChild<QWidget*>("tsMainLogs"));
  auto* viewer = Front().findChild<QPlainTextEdit*>("memLogs");
  ASSERT_TRUE(viewer);
  viewer->setFocus();
  const bool wrapped = viewer->lineWrapMode() != QPlainTextEdit::NoWrap;
  Front().OwnConfigActionsGUI(false);
  QAction* wrap = Action("ALI_Edit_Document_WordWrap");
  ASSERT_TRUE(wrap->isEnabled());
  EXPECT_EQ(wrap->isChecked(), wrapped);
  wrap->trigger();
  EXPECT_EQ(viewer->lineWrapMode() != QPlainTextEdit::NoWrap, !wrapped);
  Front().OwnConfigActionsGUI(false);
  EXPECT_EQ(wrap->isChecked(), !wrapped);
}

TEST_F(FormFrontActionsTest, InsertFilePathAppendsThePickedPathToTheCurrentCell) {
  ShowActive();
  AddByShortcut("*.*", "ExampleNoop");
  OpenEditor(0, "Grid");
  GridEditor()->Grid().SetCells(0, 1, "in ");
  ClickCell(0, 0);
  Front().OwnConfigActionsGUI(false);
  QAction* insert = Action("ALI_Tools_Services_InsertFilePath");
  ASSERT_TRUE(insert->isEnabled());
  pickers_.Answers << "/data/list.txt";
  insert->trigger();
  EXPECT_EQ(GridEditor()->Grid().Cells(0, 1), "in /data/list.txt");
}

TEST_F(FormFrontActionsTest, ReloadPluginsStartsANewProjectWithThePluginsFoundAgain) {
  ShowActive();
  AddByShortcut("*.*", "Internal/NoOp/");
  messages_.Answers << mrNo;  // do not save the changes
  Action("ALI_Tools_ReloadPlugins")->trigger();
  EXPECT_EQ(messages_.Messages.value(0), "Save project changes?");
  EXPECT_EQ(List().topLevelItemCount(), 0);
  EXPECT_FALSE(Project().HasProjectChanged());
  AddByShortcut("*.*", "Internal/NoOp/");
  EXPECT_EQ(Combinations(), QStringList{"*.* Internal/NoOp/"});
}

TEST_F(FormFrontActionsTest, TheHelpMenuOpensItsWindowsAndWebPages) {
  ShowActive();
  RegisterFrameworkWindows(windows_);
  QStringList opened;
  SetExternalOpener([&opened](const QUrl& AUrl) {
    opened << AUrl.toString();
    return true;
  });
  for (const char* name : {"ALI_Help_SDK", "ALI_Help_SendFeedback", "ALI_Help_VisitWebsite",
                           "ALI_Help_VisitSocial", "ALI_Help_VisitForums"})
    Action(name)->trigger();
  SetExternalOpener({});
  ASSERT_EQ(opened.size(), 5);
  EXPECT_TRUE(opened[0].endsWith("products/tarvex/developer-sdk.php")) << opened[0].toStdString();
  EXPECT_TRUE(opened[1].contains("feedback.php")) << opened[1].toStdString();
  EXPECT_TRUE(opened[3].endsWith("share-tarvex")) << opened[3].toStdString();
  QTest::keyClick(&Front(), Qt::Key_F1);
  EXPECT_TRUE(windows_.FormCheckHelp());
  Action("ALI_Help_TipsTricks")->trigger();
  EXPECT_TRUE(windows_.FormTipOfDay());
  Action("ALI_Help_About")->trigger();
  EXPECT_TRUE(windows_.FormAbout());
}

// Print on the open grid editor prints its rows into the printer, here a PDF file; the print
// dialog is answered with OK.
TEST_F(FormFrontActionsTest, PrintPrintsTheOpenEditorsGrid) {
  ShowActive();
  AddByShortcut(".txt", "Internal/TextReplacer/");
  OpenEditor(0, "Simple");
  GridEditor()->Grid().SetCells(1, 1, "colour");
  ClickCell(1, 0);
  QPrinter& printer = DefaultPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = dir_.filePath("grid.pdf");
  printer.setOutputFileName(pdf);
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->accept();
  });
  answer.start(20);
  Front().OwnConfigActionsGUI(false);
  ASSERT_TRUE(Action("ALI_File_Print")->isEnabled());
  Action("ALI_File_Print")->trigger();
  answer.stop();
  printer.setOutputFileName(QString());
  EXPECT_TRUE(ReadBytes(pdf).startsWith("%PDF")) << pdf.toStdString();
}

// An unsaved translation in the about box keeps the program open when its question is
// cancelled; answered No, both windows close.
TEST_F(FormFrontActionsTest, ExitAsksTheAboutBoxForItsUnsavedTranslationFirst) {
  ShowActive();
  RegisterFrameworkWindows(windows_);
  Action("ALI_Help_About")->trigger();
  auto* about = qobject_cast<TkqFormAbout*>(windows_.FormAbout());
  ASSERT_TRUE(about);
  TkqTranslationEditor& editor = *about->TranslationEditor();
  editor.TransNewLoadLanguage("de-de");
  editor.NewEditor()->setPlainText("[MetaData]\nLingua_ID=de-de");
  editor.NewEditor()->document()->setModified(true);
  const QPointer<TFormFront> front(&Front());
  messages_.Answers << mrCancel;
  Action("ALI_File_Exit")->trigger();
  ProcessMessages();
  ASSERT_EQ(messages_.Messages.size(), 1);
  EXPECT_TRUE(messages_.Messages[0].contains("de-de/UTF8_program.ini"));
  EXPECT_FALSE(front.isNull());
  EXPECT_TRUE(windows_.FormAbout());
  messages_.Answers << mrNo;
  Action("ALI_File_Exit")->trigger();
  ProcessMessages();
  EXPECT_TRUE(front.isNull());
  // Not saved.
  EXPECT_NE(ReadBytes(kqAppDirTrans + "de-de/UTF8_program.ini"),
            "\xEF\xBB\xBF[MetaData]\r\nLingua_ID=de-de");
}

TEST_F(FormFrontActionsTest, ExitClosesTheWindow) {
  ShowActive();
  const QPointer<TFormFront> front(&Front());
  Action("ALI_File_Exit")->trigger();
  ProcessMessages();
  EXPECT_TRUE(front.isNull());
}

}  // namespace
