// The main window's and the modules page's action states from what they see.

#include "app/FrontActionStates.h"

// Each of the five states stays false unless one branch below sets it, so focus elsewhere, a grid
// that is read-only, or another editor leaves every table action off.
TModulesPageStates ModulesPageActionStates(const TModulesPageInput& AInput) {
  TModulesPageStates states;
  if (AInput.Focus == TFrontFocus::ListSide) {
    const int selected = AInput.SelectedIndex;
    states.Add = AInput.HasFilterText && AInput.HasPluginText;
    // Insert places a combination at the selected one, so it needs at least one combination
    // besides the texts Add needs.
    states.Insert = states.Add && AInput.CombinationCount > 0;
    states.Delete = selected >= 0;
    states.SwapUp = selected > 0;
    // The last row cannot move down: with 3 combinations and row 2 selected, 2 < 2 is false.
    states.SwapDown = selected >= 0 && selected < AInput.CombinationCount - 1;
  } else if (AInput.Focus == TFrontFocus::Grid && AInput.Editor == TFrontEditor::Grid &&
             !AInput.Grid.ReadOnly) {
    // In an editable grid, Add is always on; the grid's own checks for the current row decide the
    // other four.
    states.Add = true;
    states.Insert = AInput.Grid.CanInsert;
    states.Delete = AInput.Grid.CanDelete;
    states.SwapUp = AInput.Grid.CanMoveUp;
    states.SwapDown = AInput.Grid.CanMoveDown;
  }
  return states;
}

namespace {

void EnableEditActions(const TFrontInput& AInput, TFrontActionStates& AStates) {
  const TkqEditState& edit = AInput.Edit.State;
  if (edit.IsEdit) {
    // A grid cell editor may hold text but is never offered select-all or searching.
    const bool searchable = edit.HasText && !AInput.Edit.IsGridCellEditor;
    AStates.Set(TFrontAction::EditSelectAll, searchable);
    AStates.Set(TFrontAction::EditFindOpen, searchable);
    AStates.Set(TFrontAction::EditFindNext, searchable);
    AStates.Set(TFrontAction::EditCopy, edit.HasSel);
    // Read-only editors keep copy, select-all and finding, but lose everything that changes text.
    if (!edit.ReadOnly) {
      AStates.Set(TFrontAction::EditReplaceOpen, searchable);
      AStates.Set(TFrontAction::EditCut, edit.HasSel);
      AStates.Set(TFrontAction::EditDelete, edit.HasSel);
      AStates.Set(TFrontAction::EditPaste, AInput.ClipboardHasText);
      AStates.Set(TFrontAction::EditUndo, edit.CanUndo);
    }
  }
  // Word wrap is offered on editable memos, and on the logs viewer even though it is read-only.
  if (edit.IsMemo &&
      (!edit.ReadOnly || (AInput.Page == TFrontPage::Logs && AInput.Edit.IsLogsViewer))) {
    AStates.Set(TFrontAction::EditWordWrap, true);
    AStates.WordWrapChecked = edit.Wraps;
  }
}

}  // namespace

TFrontActionStates FrontActionStates(const TFrontInput& AInput) {
  TFrontActionStates states;
  for (TFrontAction always :
       {TFrontAction::FileNewProject, TFrontAction::FileOpenProject, TFrontAction::FileSaveProject,
        TFrontAction::FileSaveProjectAs, TFrontAction::FilePrinterSetup, TFrontAction::FileExit,
        TFrontAction::ToolsOptions})
    states.Set(always, true);

  // While a batch runs, only the always-on actions and Interrupt stay enabled; page, table and
  // edit actions all stay off.
  const bool idle = !AInput.BatchActive;
  if (idle) {
    states.Set(TFrontAction::ToolsReloadPlugins, true);
    if (AInput.Page != TFrontPage::None) {
      const TFrontPageOffers& offers = AInput.Offers;
      states.Set(TFrontAction::FilePrint, offers.CanPrint || AInput.Edit.State.IsMemo);
      states.Set(TFrontAction::ToolsInsertFilePath, offers.CanInsertFilePath);
      states.Set(TFrontAction::ToolsOpenTextEditor, offers.CanOpenTextEditor);
      states.Set(TFrontAction::FileImportData, offers.CanImport);
      states.Set(TFrontAction::FileExportData, offers.CanExport);
    }
    if (AInput.Page == TFrontPage::ProjectModules) {
      const TModulesPageStates table = ModulesPageActionStates(AInput.Modules);
      states.Set(TFrontAction::TableAddRow, table.Add);
      states.Set(TFrontAction::TableInsertRow, table.Insert);
      states.Set(TFrontAction::TableDeleteRow, table.Delete);
      states.Set(TFrontAction::TableSwapRowUp, table.SwapUp);
      states.Set(TFrontAction::TableSwapRowDown, table.SwapDown);
    }
    EnableEditActions(AInput, states);
  }
  states.Set(TFrontAction::ProjectStartBatch, idle);
  // Interrupt is offered once per batch; after that the wait cursor shows until the batch winds
  // down.
  states.Set(TFrontAction::ProjectInterruptBatch, AInput.BatchActive && !AInput.BatchInterrupted);
  states.Set(TFrontAction::FileReopen, idle && AInput.ReopenOffersItems);
  states.WaitCursor = AInput.BatchInterrupted;
  return states;
}
