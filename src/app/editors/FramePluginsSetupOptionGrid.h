#pragma once

// TFramePluginsSetupOptionGrid: the grid property editor: the plug-in's columns and the user's
// rows in a string grid, with import and export, printing, path insertion, a folder or file
// button in the cells that ask for one, and the plug-in's row verification. Main thread only;
// the frame owns its grid view.

#include <QPersistentModelIndex>
#include <QStringList>
#include <functional>

#include "app/FrontActionStates.h"
#include "app/frames/FrameCommonPlugin.h"

class TkqStringGrid;
class TkqStringGridView;

// The items of the filter-pattern pick lists (columns with gcfPickListFilterPatterns): the
// modules page sets it to its filter box's items; none without it.
extern std::function<QStringList()> GridFilterPatternItems;

class TFramePluginsSetupOptionGrid : public TFrameCommonPlugin {
  Q_OBJECT

 public:
  TFramePluginsSetupOptionGrid();
  ~TFramePluginsSetupOptionGrid() override;

  void DoInitData(TMemoryStream& AStream, const QString& APropName,
                  TPluginStoredLibInfo* ACurPSLI) override;
  void SavePerstStreamData_Memory(TMemoryStream& AMemoryStream) override;
  void LoadPerstStreamData_Memory(TMemoryStream& AMemoryStream) override;
  void PrepareFrame() override;
  // The plug-in verifies the kept rows one by one; the first refused row selects the cell and
  // says why. True when every row was accepted.
  bool QueryCloseFrame() override;

  bool CanImport() const override { return true; }
  bool CanExport() const override { return true; }
  // XML, CSV or HTML files (by extension) in "reuse/grid/" of the data folder; an export that
  // cannot be written is said.
  void DoImport() override;
  void DoExport() override;
  // Appends a picked path to the current cell's text.
  bool ServiceRequest_InsertFilePath() override;
  // The current cell's text in the string editor; not for a read-only or password column.
  bool Can_ServiceRequest_OpenTextEditor() const override;
  bool ServiceRequest_OpenTextEditor() override;
  bool Can_Frame_Print() const override { return true; }
  bool Frame_Print() override;

  // The row commands of the Table actions, on the current row; an open cell edit is ended
  // first. Add puts the new row after the current one, Insert at it; the current cell moves
  // with the row.
  void AddRow();
  void InsertRow();
  void DeleteRow();
  void MoveRow(int ADelta);
  // What the grid allows at its current row.
  TFrontGridChecks RowChecks() const;
  // The grid or its cell editor has the focus / is AControl.
  bool GridHasFocus() const;
  bool GridHolds(const QWidget* AControl) const;

  // Some column shows its values as "*".
  bool HasPasswordColumn() const { return FHasPasswordColumn; }
  TkqStringGrid& Grid() const;

 public slots:
  // The button of a folder or file column: a picked folder replaces the current cell's text;
  // a file column alone inserts a picked path.
  void OwnButtonGridSelectDirFileClick();

 private:
  // After a row command: the current cell in sight in the page around the grid.
  void RowsEdited();
  // The grid's current cell is a data cell.
  bool HasCurrentDataCell() const;
  // The current data cell, held across a dialog: it follows its row, and is invalid once the
  // row has gone (or the grid's rows were rebuilt) meanwhile.
  QPersistentModelIndex CurrentDataCell() const;
  // The text of a cell held so, and a new one for it; False (nothing set) when it has gone.
  QString CellText(const QPersistentModelIndex& ACell) const;
  bool SetCellText(const QPersistentModelIndex& ACell, const QString& AText);
  // The plug-in's report about the row being verified.
  static void ExeHandleEditPropGridErrorMsg(int32_t AFieldInRowIndex, const char16_t* AErrorMsg,
                                            const char16_t* AAdviceMsg);

  TkqStringGridView* FsgValues;
  bool FIsInitStreamUsed = false;
  bool FHasPasswordColumn = false;
  bool FVerifyAccepted = true;
  int FVerifyRow = -1;
};
