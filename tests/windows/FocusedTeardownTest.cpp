// Property editors torn down while the focus is in their grid: every way the modules page closes
// an editor (another property tab, another combination, deleting the combination, a new, opened
// or reopened project, a switch to another language, closing the window) and every way a cell's
// edit ends (Esc, Tab), each with a one-line cell focused, a multi-line cell in edit and a pick
// list in edit, driven by clicks and keys; and a new project with the focus outside the editor,
// in the plug-in box, where it stays. The window lives on with the focus on one of its live
// controls, the Table commands following that control and the project as the path leaves it.
// Fixture: the main window's (FormFrontFixture.h).

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>

#include "app/PropGrid.h"
#include "app/editors/FramePluginsSetupOptionGrid.h"
#include "app/pages/FrameProgramSetupPlugins.h"
#include "batch/PluginProperties.h"
#include "batch/PluginStoredLibInfo.h"
#include "controls/StringGridView.h"
#include "controls/model/StringGrid.h"
#include "foundation/AppGlobals.h"
#include "framework/windows/LanguageCompositeAll.h"
#include "localization/LanguageController.h"
#include "rtl/Streams.h"
#include "testutil/QtPrint.h"
#include "windows/FormFrontFixture.h"

namespace {

// Where the focus is in the grid before the editor goes, and what was typed there.
struct TFocusedCell {
  const char* Name;
  const char* Plugin;
  const char* Tab;       // the property's tab
  const char* PropName;  // the property it edits
  int Col;
  const char* Typed;  // typed into the cell, which opens its edit; empty: the cell only clicked
  // A box outside the editor clicked next, which takes the focus; null: none.
  const char* ClickedAfter = nullptr;
};

const TFocusedCell kOneLineCell{"OneLineCell", "Internal/TextReplacer/", "Regex", "Regex", 0, ""};
const TFocusedCell kMultiLineEdit{
    "MultiLineEdit", "Internal/TextReplacer/", "Simple", "Simple", 1, "abc"};
const TFocusedCell kPickListEdit{
    "PickListEdit", "Internal/PathNameFixer/", "Rename", "NameAlterations", 3, "lower"};
const TFocusedCell kPluginBox{"PluginBox",  "Internal/TextReplacer/", "Regex", "Regex", 0, "",
                              "cbAddPlugin"};

enum class TTeardown {
  OtherTab,
  OtherCombination,
  DeleteCombination,
  NewProject,
  OpenProject,
  Reopen,
  Language,
  CloseWindow,
  Escape,
  Tab
};

// The combinations afterwards: the two of the test, the second alone, none, the saved project's.
enum class TCombinations { Both, SecondOnly, None, Saved };
// What a save then holds in the typed cell: the typed text, the cell's old value, or the
// combination is gone or its cell still in edit.
enum class TStored { Typed, Old, Unchecked };

struct TPathCase {
  TTeardown Path;
  const char* Name;
  const char* FocusIn;  // the control that has the focus afterwards, or holds it
  bool TableAdd;        // Table > Add New enabled afterwards
  TCombinations Combinations;
  TStored Stored;
};

const TPathCase kPaths[] = {
    {TTeardown::OtherTab, "OtherTab", "tbPluginProps", false, TCombinations::Both, TStored::Typed},
    {TTeardown::OtherCombination, "OtherCombination", "lvRunOrderPatternInstances", true,
     TCombinations::Both, TStored::Typed},
    {TTeardown::DeleteCombination, "DeleteCombination", "lvRunOrderPatternInstances", true,
     TCombinations::SecondOnly, TStored::Unchecked},
    {TTeardown::NewProject, "NewProject", "lvRunOrderPatternInstances", true, TCombinations::None,
     TStored::Unchecked},
    {TTeardown::OpenProject, "OpenProject", "lvRunOrderPatternInstances", true,
     TCombinations::Saved, TStored::Unchecked},
    {TTeardown::Reopen, "Reopen", "lvRunOrderPatternInstances", true, TCombinations::Saved,
     TStored::Unchecked},
    {TTeardown::Language, "Language", "sgValues", true, TCombinations::Both, TStored::Unchecked},
    {TTeardown::CloseWindow, "CloseWindow", nullptr, false, TCombinations::Both,
     TStored::Unchecked},
    {TTeardown::Escape, "Escape", "sgValues", true, TCombinations::Both, TStored::Old},
    {TTeardown::Tab, "Tab", "sgValues", true, TCombinations::Both, TStored::Typed},
};

using TCase = std::tuple<TPathCase, TFocusedCell>;

const QString kSecondLanguage = QStringLiteral("de-de");

class FocusedTeardownTest : public FormFrontTest, public testing::WithParamInterface<TCase> {
 protected:
  ~FocusedTeardownTest() override { QDir(kqAppDirTrans + kSecondLanguage).removeRecursively(); }

  const TPathCase& Path() const { return std::get<0>(GetParam()); }
  const TFocusedCell& Cell() const { return std::get<1>(GetParam()); }

  QStringList Combinations() const {
    QStringList result;
    for (int i = 0; i < List().topLevelItemCount(); ++i)
      result << List().topLevelItem(i)->text(0) + u' ' + List().topLevelItem(i)->text(1);
    return result;
  }
  TkqStringGridView* GridView() const {
    auto* editor = qobject_cast<TFramePluginsSetupOptionGrid*>(
        Front().FrameProgramSetupPlugins()->PluginFrame());
    return editor ? editor->findChild<TkqStringGridView*>("sgValues") : nullptr;
  }
  static void Press(Qt::Key AKey, Qt::KeyboardModifiers AModifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), AKey, AModifiers);
  }
  void ClickListRow(int ARow) {
    const QRect row = List().visualItemRect(List().topLevelItem(ARow));
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, row.center());
  }

  // The stored value of the typed cell in the first combination's property.
  QString StoredCell() {
    const TPatternInstanceData& item = Project().Combinations().Item(0);
    TMemoryStream* stored = item.FindPropData(Cell().PropName);
    if (!stored) return QString();
    TkqStringGrid grid;
    grid.SetFixedCols(0);
    grid.SetFixedRows(1);
    TPropGrid data(grid);
    TMemoryStream& init =
        item.PluginLibRef->Properties().GetPropertyByName(Cell().PropName)->InitStreamData();
    init.SetPosition(0);
    data.LoadInitData(init, {});
    stored->SetPosition(0);
    data.LoadPerstData(*stored);
    return grid.Cells(Cell().Col, grid.FixedRows());
  }

  // A saved project of one combination to open, then a new project with the cell's combination
  // and another, the cell clicked and typed into.
  void SetUpFocusedCell() {
    ShowActive();
    AddCombination("*.log", "Internal/NoOp/");
    saved_ = Combinations();
    pickers_.Answers << savedPath_;
    Action("ALI_File_SaveProjectAs")->trigger();
    Action("ALI_File_NewProject")->trigger();
    ASSERT_EQ(List().topLevelItemCount(), 0);

    AddCombination("*.*", Cell().Plugin);
    AddCombination("*.htm", "Internal/NoOp/");
    both_ = Combinations();
    ASSERT_EQ(both_.size(), 2);
    OpenEditor(0, Cell().Tab);
    TkqStringGridView* view = GridView();
    ASSERT_TRUE(view);
    const QModelIndex cell = view->model()->index(0, Cell().Col);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    old_ = view->model()->data(cell).toString();
    for (const QChar c : QString::fromUtf8(Cell().Typed))
      QTest::keyClicks(QApplication::focusWidget(), QString(c));
    ASSERT_TRUE(view->hasFocus() || view->isAncestorOf(QApplication::focusWidget()));
    ASSERT_EQ(view->indexWidget(cell) != nullptr, *Cell().Typed != '\0');
    if (Cell().ClickedAfter) {
      auto* box = Front().findChild<QComboBox*>(Cell().ClickedAfter);
      QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
      ASSERT_TRUE(box->isAncestorOf(QApplication::focusWidget()));
    }
    messages_.Answers << mrNo;  // closing the project does not save it
  }

  void TearDownTheEditor() {
    auto* tabs = Front().findChild<QTabBar*>("tbPluginProps");
    switch (Path().Path) {
      case TTeardown::OtherTab:
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        break;
      case TTeardown::OtherCombination:
        ClickListRow(1);
        break;
      case TTeardown::DeleteCombination:
        ClickListRow(0);
        Press(Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
        break;
      case TTeardown::NewProject:
        Press(Qt::Key_N, Qt::ControlModifier);
        break;
      case TTeardown::OpenProject:
        pickers_.Answers << savedPath_;
        Press(Qt::Key_O, Qt::ControlModifier);
        break;
      case TTeardown::Reopen:
        ChooseMenuItemByKeys(Qt::Key_F, "Reopen");
        break;
      case TTeardown::Language:
        InstallSecondLanguage();
        ChooseMenuItemByKeys(Qt::Key_L, "de-de (Deutsch)");
        break;
      case TTeardown::CloseWindow:
        ChooseMenuItemByKeys(Qt::Key_F, "Exit");
        break;
      case TTeardown::Escape:
        Press(Qt::Key_Escape);
        break;
      case TTeardown::Tab:
        Press(Qt::Key_Tab);
        break;
    }
    ProcessMessages();
  }

  // A translation with no text translated yet: the windows keep showing the English texts.
  static void InstallSecondLanguage() {
    ProgramFolder::WriteFileMakingFolders(
        kqAppDirTrans + kSecondLanguage + QStringLiteral("/UTF8_program.ini"),
        "[MetaData]\r\nLingua_ID=de-de\r\nLingua_Desc=Deutsch\r\n");
  }
  QString Language() { return windows_.LanguageComposite().Core()->LanID_Primary(); }

  QStringList ExpectedCombinations() const {
    switch (Path().Combinations) {
      case TCombinations::Both:
        return both_;
      case TCombinations::SecondOnly:
        return both_.mid(1);
      case TCombinations::None:
        return {};
      case TCombinations::Saved:
        return saved_;
    }
    return {};
  }

  QString savedPath_ = dir_.filePath("Saved.tvx");
  QStringList saved_;
  QStringList both_;
  QString old_;
};

TEST_P(FocusedTeardownTest, TheWindowLivesOn) {
  SetUpFocusedCell();
  if (HasFatalFailure()) return;
  const QPointer<TFormFront> front(&Front());
  TearDownTheEditor();
  if (HasFatalFailure()) return;

  if (Path().Path == TTeardown::CloseWindow) {
    EXPECT_TRUE(front.isNull());
    EXPECT_EQ(messages_.Messages, QStringList{"Save project changes?"});
    return;
  }
  ASSERT_FALSE(front.isNull());
  QWidget* focus = QApplication::focusWidget();
  ASSERT_TRUE(focus);
  EXPECT_TRUE(Front().isAncestorOf(focus)) << focus->metaObject()->className();
  EXPECT_TRUE(focus->isVisible());
  QWidget* holder = focus;
  while (holder && holder->objectName() != QLatin1String(Path().FocusIn))
    holder = holder->parentWidget();
  EXPECT_TRUE(holder) << "the focus is on " << focus->metaObject()->className() << " "
                      << focus->objectName().toStdString();

  Front().OwnConfigActionsGUI(false);
  EXPECT_EQ(Action("ALI_Table_AddRow")->isEnabled(), Path().TableAdd);
  EXPECT_EQ(Combinations(), ExpectedCombinations());
  EXPECT_EQ(Project().Combinations().Count(), ExpectedCombinations().size());
  EXPECT_EQ(Language(),
            Path().Path == TTeardown::Language ? kSecondLanguage : QStringLiteral("en-us"));

  // Saved, the cell holds what the path left in it.
  if (Path().Stored == TStored::Unchecked || !*Cell().Typed) return;
  pickers_.Answers << dir_.filePath("After.tvx");
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(StoredCell(), Path().Stored == TStored::Typed ? QString::fromUtf8(Cell().Typed) : old_);
}

std::string CaseName(const testing::TestParamInfo<TCase>& AInfo) {
  return std::string(std::get<0>(AInfo.param).Name) + '_' + std::get<1>(AInfo.param).Name;
}

INSTANTIATE_TEST_SUITE_P(Paths, FocusedTeardownTest,
                         testing::Combine(testing::ValuesIn(kPaths),
                                          testing::Values(kOneLineCell, kMultiLineEdit,
                                                          kPickListEdit)),
                         CaseName);

// The focus outside the editor when it goes: it stays where the user put it.
INSTANTIATE_TEST_SUITE_P(FocusOutside, FocusedTeardownTest,
                         testing::Combine(testing::Values(TPathCase{
                                              TTeardown::NewProject, "NewProject", "cbAddPlugin",
                                              true, TCombinations::None, TStored::Unchecked}),
                                          testing::Values(kPluginBox)),
                         CaseName);

}  // namespace
