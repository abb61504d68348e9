#pragma once

// The main window's action states as a table without widgets: what the window and the modules
// page see (page, focus, batch, open editor, grid checks) in, enabled and checked per action
// out. Plain values; any thread, though only the main thread has a reason to ask.

#include <array>
#include <cstddef>

#include "controls/model/EditState.h"

// The main window's actions whose states the table decides (the Help actions are always on).
enum class TFrontAction {
  FileNewProject,
  FileOpenProject,
  FileReopen,
  FileSaveProject,
  FileSaveProjectAs,
  FilePrinterSetup,
  FilePrint,
  FileImportData,
  FileExportData,
  FileExit,
  EditCut,
  EditCopy,
  EditPaste,
  EditDelete,
  EditSelectAll,
  EditUndo,
  EditFindOpen,
  EditFindNext,
  EditReplaceOpen,
  EditWordWrap,
  TableAddRow,
  TableInsertRow,
  TableDeleteRow,
  TableSwapRowUp,
  TableSwapRowDown,
  ProjectStartBatch,
  ProjectInterruptBatch,
  ToolsOptions,
  ToolsInsertFilePath,
  ToolsOpenTextEditor,
  ToolsReloadPlugins,
  Count
};
inline constexpr std::size_t kqFrontActionCount = std::size_t(TFrontAction::Count);

// The page of the main window's active tab.
enum class TFrontPage { None, ProjectInfo, ProjectSettings, ProjectModules, Progress, Logs };

// Where the keyboard focus is, as far as the modules page's actions care.
enum class TFrontFocus {
  Elsewhere,
  ListSide,  // the filter box, the plug-in box, the combination list or the Add button
  Grid,      // the open grid editor's grid or its cell editor
};

// The editor open on the modules page's right side.
enum class TFrontEditor { None, Information, Grid, Other };

// The focused control of the active main window, as an edit control.
struct TFrontEditInput {
  TkqEditState State;
  bool IsGridCellEditor = false;  // searching is not offered in a grid cell
  bool IsLogsViewer = false;      // the logs page's viewer, which may wrap though read-only
};

// What the grid allows at its current row.
struct TFrontGridChecks {
  bool ReadOnly = false;
  bool CanInsert = false;  // a row at the current one
  bool CanDelete = false;
  bool CanMoveUp = false;
  bool CanMoveDown = false;
};

// What the modules page sees.
struct TModulesPageInput {
  TFrontFocus Focus = TFrontFocus::Elsewhere;
  bool HasFilterText = false;
  bool HasPluginText = false;
  int CombinationCount = 0;
  int SelectedIndex = -1;  // -1: none
  TFrontEditor Editor = TFrontEditor::None;
  TFrontGridChecks Grid;
};

// The modules page's five actions: add, insert, delete, move up, move down.
struct TModulesPageStates {
  bool Add = false;
  bool Insert = false;
  bool Delete = false;
  bool SwapUp = false;
  bool SwapDown = false;
  bool operator==(const TModulesPageStates&) const = default;
};

// The list side works on combinations; the focused grid of the grid editor on its rows.
TModulesPageStates ModulesPageActionStates(const TModulesPageInput& AInput);

// What the selected page offers (its answers to the page protocol).
struct TFrontPageOffers {
  bool CanPrint = false;
  bool CanImport = false;
  bool CanExport = false;
  bool CanInsertFilePath = false;
  bool CanOpenTextEditor = false;
};

struct TFrontInput {
  TFrontPage Page = TFrontPage::None;
  TFrontPageOffers Offers;
  TModulesPageInput Modules;  // read while the modules page is the selected one
  TFrontEditInput Edit;
  bool ClipboardHasText = false;
  bool BatchActive = false;
  bool BatchInterrupted = false;
  bool ReopenOffersItems = false;
};

struct TFrontActionStates {
  std::array<bool, kqFrontActionCount> Enabled{};
  bool WordWrapChecked = false;
  bool WaitCursor = false;  // an interrupted batch is winding down

  bool operator[](TFrontAction AAction) const { return Enabled[std::size_t(AAction)]; }
  void Set(TFrontAction AAction, bool AEnabled) { Enabled[std::size_t(AAction)] = AEnabled; }
};

TFrontActionStates FrontActionStates(const TFrontInput& AInput);
