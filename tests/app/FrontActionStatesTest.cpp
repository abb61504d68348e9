// Tests of the action-state table: the modules page's five actions by focus, list and grid, and
// the main window's actions by page, edit control and batch state.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <set>

#include "app/FrontActionStates.h"

namespace {

using S = TModulesPageStates;

// Each case builds one input and compares all five states at once; the expected braces run Add,
// Insert, Delete, SwapUp, SwapDown, as the cases show: the first row has the fourth flag off and
// the last row the fifth.
TEST(FrontActionStates, TheModulesPageActsOnTheListOrOnTheFocusedGrid) {
  // List-side inputs leave the grid fields at their defaults, so only the two text boxes, the
  // count and the selection decide. "no filter text" with 2 items and selection 0 still enables
  // Delete and SwapDown, so Add and Insert alone need both boxes.
  const auto list = [](bool AFilter, bool APlugin, int ACount, int ASelected) {
    TModulesPageInput input;
    input.Focus = TFrontFocus::ListSide;
    input.HasFilterText = AFilter;
    input.HasPluginText = APlugin;
    input.CombinationCount = ACount;
    input.SelectedIndex = ASelected;
    return input;
  };
  // The list selection is fixed at row 1 of 3 here, so "grid, last row" losing SwapDown shows that
  // the grid checks, not the list, decide once the grid has the focus.
  const auto grid = [](TFrontFocus AFocus, TFrontEditor AEditor, TFrontGridChecks AChecks) {
    TModulesPageInput input;
    input.Focus = AFocus;
    input.Editor = AEditor;
    input.Grid = AChecks;
    input.CombinationCount = 3;
    input.SelectedIndex = 1;
    return input;
  };
  // The two rows differ only in the fifth flag, which turns SwapDown off; setting the first flag
  // empties every state, as the "grid read-only" case shows.
  const TFrontGridChecks middleRow{false, true, true, true, true};
  const TFrontGridChecks lastRow{false, true, true, true, false};
  const struct {
    const char* Case;
    TModulesPageInput Input;
    S Expected;
  } cases[] = {
      {"both boxes, empty list", list(true, true, 0, -1), {true, false, false, false, false}},
      {"no plug-in text", list(true, false, 2, -1), {false, false, false, false, false}},
      {"no filter text", list(false, true, 2, 0), {false, false, true, false, true}},
      {"first of three", list(true, true, 3, 0), {true, true, true, false, true}},
      {"middle of three", list(true, true, 3, 1), {true, true, true, true, true}},
      {"last of three", list(true, true, 3, 2), {true, true, true, true, false}},
      {"only one", list(true, true, 1, 0), {true, true, true, false, false}},
      {"grid, middle row",
       grid(TFrontFocus::Grid, TFrontEditor::Grid, middleRow),
       {true, true, true, true, true}},
      {"grid, last row",
       grid(TFrontFocus::Grid, TFrontEditor::Grid, lastRow),
       {true, true, true, true, false}},
      {"grid read-only",
       grid(TFrontFocus::Grid, TFrontEditor::Grid, {true, true, true, true, true}),
       {}},
      {"grid not focused", grid(TFrontFocus::Elsewhere, TFrontEditor::Grid, middleRow), {}},
      {"another editor", grid(TFrontFocus::Elsewhere, TFrontEditor::Other, middleRow), {}},
  };
  // On failure the message names the case and prints the five flags as 1s and 0s in the order
  // above.
  for (const auto& c : cases) {
    const S got = ModulesPageActionStates(c.Input);
    EXPECT_EQ(got, c.Expected) << c.Case << ": " << got.Add << got.Insert << got.Delete
                               << got.SwapUp << got.SwapDown;
  }
}

// The actions enabled for AInput, as a set to compare.
std::set<TFrontAction> EnabledOf(const TFrontInput& AInput) {
  // Turning the array into a set makes the comparison ignore order and lets a failure list the
  // actions; Enabled is indexed by each TFrontAction's value from 0 to kqFrontActionCount - 1.
  const TFrontActionStates states = FrontActionStates(AInput);
  std::set<TFrontAction> result;
  for (std::size_t i = 0; i < kqFrontActionCount; ++i)
    if (states.Enabled[i]) result.insert(TFrontAction(i));
  return result;
}

using A = TFrontAction;
// These seven stay enabled in every case below, even during a running or interrupted batch.
const std::set<A> kAlways = {A::FileNewProject,    A::FileOpenProject,  A::FileSaveProject,
                             A::FileSaveProjectAs, A::FilePrinterSetup, A::FileExit,
                             A::ToolsOptions};
// The expected set for a case is kAlways plus its own actions; duplicates collapse in the set.
std::set<A> Always(std::initializer_list<A> AMore) {
  std::set<A> result = kAlways;
  result.insert(AMore);
  return result;
}

// Every case starts on the ProjectInfo page and changes only what its lambda sets; with no batch
// running, ToolsReloadPlugins and ProjectStartBatch are always added.
TEST(FrontActionStates, TheWindowsActionsFollowPageEditAndBatch) {
  const auto with = [](std::function<void(TFrontInput&)> AChange) {
    TFrontInput input;
    input.Page = TFrontPage::ProjectInfo;
    AChange(input);
    return input;
  };
  // A single-line edit with text, a selection and undo; paste also needs ClipboardHasText, which
  // only the first edit case sets.
  TFrontEditInput line;
  line.State.IsEdit = true;
  line.State.HasText = true;
  line.State.HasSel = true;
  line.State.CanUndo = true;
  // The logs viewer copies the line edit and makes it a read-only wrapping memo, which removes
  // Cut, Paste, Delete and Undo and adds FilePrint even without page offers.
  TFrontEditInput logs = line;
  logs.State.IsMemo = true;
  logs.State.ReadOnly = true;
  logs.State.Wraps = true;
  logs.IsLogsViewer = true;
  // A grid cell editor gets only Cut, Copy, Delete and Undo, with no SelectAll or find actions.
  TFrontEditInput cell = line;
  cell.IsGridCellEditor = true;

  const struct {
    const char* Case;
    TFrontInput Input;
    std::set<A> Expected;
  } cases[] = {
      {"no page", with([](TFrontInput& I) { I.Page = TFrontPage::None; }),
       Always({A::ToolsReloadPlugins, A::ProjectStartBatch})},
      {"a page that offers nothing", with([](TFrontInput&) {}),
       Always({A::ToolsReloadPlugins, A::ProjectStartBatch})},
      {"a page's offers", with([](TFrontInput& I) {
         // All five offers on enable FilePrint, FileImportData, FileExportData,
         // ToolsInsertFilePath and ToolsOpenTextEditor.
         I.Offers = {true, true, true, true, true};
       }),
       Always({A::ToolsReloadPlugins, A::ProjectStartBatch, A::FilePrint, A::FileImportData,
               A::FileExportData, A::ToolsInsertFilePath, A::ToolsOpenTextEditor})},
      {"a reopen list", with([](TFrontInput& I) { I.ReopenOffersItems = true; }),
       Always({A::ToolsReloadPlugins, A::ProjectStartBatch, A::FileReopen})},
      {"a line edit with selected text", with([&line](TFrontInput& I) {
         I.Edit = line;
         I.ClipboardHasText = true;
       }),
       Always({A::ToolsReloadPlugins, A::ProjectStartBatch, A::EditCut, A::EditCopy, A::EditPaste,
               A::EditDelete, A::EditSelectAll, A::EditUndo, A::EditFindOpen, A::EditFindNext,
               A::EditReplaceOpen})},
      {"a grid cell editor", with([&cell](TFrontInput& I) { I.Edit = cell; }),
       Always({A::ToolsReloadPlugins, A::ProjectStartBatch, A::EditCut, A::EditCopy, A::EditDelete,
               A::EditUndo})},
      {"the logs viewer", with([&logs](TFrontInput& I) {
         // EditWordWrap needs the Logs page: the same memo on another page, in the next case, gets
         // everything else but not word wrap.
         I.Page = TFrontPage::Logs;
         I.Edit = logs;
       }),
       Always({A::ToolsReloadPlugins, A::ProjectStartBatch, A::FilePrint, A::EditCopy,
               A::EditSelectAll, A::EditFindOpen, A::EditFindNext, A::EditWordWrap})},
      {"a read-only memo elsewhere", with([&logs](TFrontInput& I) { I.Edit = logs; }),
       Always({A::ToolsReloadPlugins, A::ProjectStartBatch, A::FilePrint, A::EditCopy,
               A::EditSelectAll, A::EditFindOpen, A::EditFindNext})},
      {"the modules page's list side", with([](TFrontInput& I) {
         // Row 1 of 2 is the last row, so the table actions mirror the modules page's states
         // without SwapDown.
         I.Page = TFrontPage::ProjectModules;
         I.Modules.Focus = TFrontFocus::ListSide;
         I.Modules.HasFilterText = I.Modules.HasPluginText = true;
         I.Modules.CombinationCount = 2;
         I.Modules.SelectedIndex = 1;
       }),
       Always({A::ToolsReloadPlugins, A::ProjectStartBatch, A::TableAddRow, A::TableInsertRow,
               A::TableDeleteRow, A::TableSwapRowUp})},
      {"the list side seen from another page", with([](TFrontInput& I) {
         // The same modules input on the ProjectInfo page enables no table action: the modules
         // states count only on their page.
         I.Modules.Focus = TFrontFocus::ListSide;
         I.Modules.HasFilterText = I.Modules.HasPluginText = true;
       }),
       Always({A::ToolsReloadPlugins, A::ProjectStartBatch})},
      {"a running batch", with([&line](TFrontInput& I) {
         // A running batch turns off everything the page, edit, reopen list and modules would
         // enable, and also reload and start, leaving kAlways and the interrupt.
         I.BatchActive = true;
         I.Page = TFrontPage::ProjectModules;
         I.Offers = {true, true, true, true, true};
         I.Edit = line;
         I.ReopenOffersItems = true;
         I.Modules.Focus = TFrontFocus::ListSide;
         I.Modules.HasFilterText = I.Modules.HasPluginText = true;
       }),
       Always({A::ProjectInterruptBatch})},
      {"an interrupted batch",
       with([](TFrontInput& I) { I.BatchActive = I.BatchInterrupted = true; }), kAlways},
  };
  for (const auto& c : cases) EXPECT_EQ(EnabledOf(c.Input), c.Expected) << c.Case;
}

// WordWrapChecked follows Wraps on a Logs memo; WaitCursor is off with no batch and on once a
// batch is both active and interrupted.
TEST(FrontActionStates, WordWrapIsCheckedForAWrappingMemoAndTheCursorWaitsForAnInterruption) {
  TFrontInput input;
  input.Page = TFrontPage::Logs;
  input.Edit.State.IsEdit = input.Edit.State.IsMemo = input.Edit.State.Wraps = true;
  EXPECT_TRUE(FrontActionStates(input).WordWrapChecked);
  input.Edit.State.Wraps = false;
  EXPECT_FALSE(FrontActionStates(input).WordWrapChecked);
  EXPECT_FALSE(FrontActionStates(input).WaitCursor);
  input.BatchActive = input.BatchInterrupted = true;
  EXPECT_TRUE(FrontActionStates(input).WaitCursor);
}

}  // namespace
