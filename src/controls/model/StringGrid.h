#pragma once

// TkqStringGrid, the editable string grid without its widget: column descriptions, cells,
// fixed rows and columns, row operations, sizes and the current cell. Main thread only; the
// grid owns its columns; the view that shows it listens through OnLayoutChanged/OnCellChanged.

#include <QList>
#include <QString>
#include <functional>

#include "foundation/CollectionEx.h"
#include "foundation/CommonTypes.h"
#include "rtl/Classes.h"
#include "rtl/StringList.h"

class TMemoryStream;
class TStream;

enum TGridDrawMode : quint8 { gdmBasic, gdmGrid };
enum TGridFileType : quint8 { gftBin, gftCSV, gftSSV, gftTSV, gftHTML, gftXML };
enum TGridFileOption : quint8 { gfoLoadFixedCells = 1, gfoSaveFixedCells = 2 };
using TGridFileOptions = quint8;  // a set of TGridFileOption bits
enum TGridCheckRowEmptyLevel : quint8 {
  gcrelAllRowCellsEmpty,
  gcrelAllRowCellsEmptyWhenTrimmed,
  gcrelRowHasEmptyCells,
  gcrelRowHasEmptyCellsWhenTrimmed
};
enum TGridSortBasedOn : quint8 { gsboRows };
enum TEditStyle : quint8 { esSimple, esEllipsis, esPickList };

class TkqStringGrid;

// ASaveToStream_Data: bytes the XML writer stores with the cell; ASaveToStr_Value may change.
using TGridSaveCellProc =
    std::function<void(TkqStringGrid& Sender, int ACol, int ARow, TMemoryStream& ASaveToStream_Data,
                       QString& ASaveToStr_Value)>;
using TGridLoadCellProc =
    std::function<void(TkqStringGrid& Sender, int& ACol, int& ARow, const QString& ANameID,
                       TMemoryStream& ALoadFromStream_Data, QString& ALoadFromStr_Value)>;
// Negative, 0 or positive for two data rows; AStopSort ends the sort and keeps the rows.
using TGridSortEditCellsCompareFunc =
    std::function<int(TkqStringGrid& Sender, int ALine1, int ALine2, bool& AStopSort)>;
using TkqOnGetAutoWidth = std::function<QString(int AGridColumnIdx)>;
using TOnGetEditStyle =
    std::function<void(TkqStringGrid& Sender, int ACol, int ARow, TEditStyle& AEditStyle)>;

// One column description, matched to the grid column of the same index.
class TkqCollectionGridColumn : public TkqCollectionItemEx {
 public:
  explicit TkqCollectionGridColumn(TCollection* ACollection) : TkqCollectionItemEx(ACollection) {}
  // Every field and both events after NameID and Data.
  void Assign(const TPersistent* ASource) override;

  quint32 UserFlags = 0;  // free for the grid's owner
  bool Visible = true;
  QString ColCaption;
  bool IsReadOnly = false;
  bool MultiLine = false;
  bool IsColEmptyLike = false;  // ignored by the row emptiness test
  TAlignment FixedAlignmentHorz = taCenter;
  QString AutoWidth = QStringLiteral("100%");  // "N", "N+", "N%" or empty
  TAlignment ValueAlignmentHorz = taLeftJustify;
  QString ValueDefault;
  QChar ValuePasswordChar;  // null: no mask
  QChar ValueCommaSepChar = u',';
  QString ValueCommaSepList;  // not empty: a pick list
  TkqOnGetAutoWidth OnGetAutoWidth;
  TNotifyEvent OnButtonClick;  // set: an ellipsis button
};

// The column descriptions; reading an index appends default items up to it.
class TkqCollectionGridColumns : public TkqCollection {
 public:
  explicit TkqCollectionGridColumns(TkqStringGrid* AGrid);
  TkqCollectionGridColumn* Add();
  TkqCollectionGridColumn* GetItem(int AIndex);
  void SetItem(int AIndex, const TkqCollectionGridColumn* AValue);
  TkqCollectionGridColumn* GetItemByNameID(const QString& ANameID) const;
  TkqStringGrid* Grid() const { return FGrid; }

 private:
  TkqStringGrid* FGrid;
};

class TkqStringGrid : public TPersistent {
 public:
  // The literal class name the XML and HTML files carry.
  static constexpr const char* kqClassName = "TkqStringGrid";

  TkqStringGrid();
  ~TkqStringGrid() override;

  // --- Size, cells and the current cell ----------------------------------------------------
  int ColCount() const { return FColCount; }
  int RowCount() const { return FRowCount; }
  int FixedCols() const { return FFixedCols; }
  int FixedRows() const { return FFixedRows; }
  // A count below 1 becomes 1; fixed counts shrink to stay below it.
  void SetColCount(int AValue);
  void SetRowCount(int AValue);
  // A fixed count at or above the count grows the count to leave one data row or column.
  void SetFixedCols(int AValue);
  void SetFixedRows(int AValue);
  // Plain cell access; writes do not mark the grid changed. Outside the grid reads give "".
  QString Cells(int ACol, int ARow) const;
  void SetCells(int ACol, int ARow, const QString& AValue);
  int Col() const { return FCol; }
  int Row() const { return FRow; }
  // The current cell, (-1, -1) for none; clamped into the grid otherwise.
  void SetCurrent(int ACol, int ARow);

  // --- Sizes: a width or height of 0 or less hides the column or row ------------------------
  int ColWidths(int ACol) const { return FColWidths.value(ACol, FDefaultColWidth); }
  void SetColWidths(int ACol, int AValue);
  int RowHeights(int ARow) const { return FRowHeights.value(ARow, FDefaultRowHeight); }
  void SetRowHeights(int ARow, int AValue);
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int AValue);  // every row takes it
  int GridLineWidth = 1;
  bool IsCellHidden(int ACol, int ARow) const {
    return ColWidths(ACol) <= 0 || RowHeights(ARow) <= 0;
  }

  // --- Columns and settings ----------------------------------------------------------------
  TkqCollectionGridColumns& Columns() { return FColumns; }
  const TkqCollectionGridColumns& Columns() const { return FColumns; }
  // The description of ACol (appended when missing).
  TkqCollectionGridColumn& Column(int ACol) const { return *FColumns.GetItem(ACol); }
  void SetColumns(const TkqCollectionGridColumns& AValue);
  TGridDrawMode DrawMode = gdmBasic;
  TGridFileOptions FileOptions = gfoLoadFixedCells | gfoSaveFixedCells;
  TGridFileType FileType = gftXML;
  TGridCheckRowEmptyLevel RowEmptyDefaultLevel = gcrelAllRowCellsEmpty;
  bool AutoAddRows = false;
  bool AutoResizeRows = false;
  bool ReadOnlyCellsGUI() const { return FReadOnlyCellsGUI; }
  // True: no cell is selected (and none can be); False: the first data cell is.
  void SetReadOnlyCellsGUI(bool AValue);
  QString InitRowCellsStrSep = QStringLiteral(",");
  bool InitRowCellsAppendMode = false;
  const TStringList& InitRowCellsStrList() const { return FInitRowCellsStrList; }
  // Stores the lines and applies them at once.
  void SetInitRowCellsStrList(const QStringList& ALines);
  // Whether the grid's data changed since it was loaded or saved: the row operations and the
  // edits of a user mark it. Marking it (True) reports the change through OnGridChanged, at the
  // end of a batch inside one; clearing it reports nothing.
  bool GridChanged() const { return FGridChanged; }
  void SetGridChanged(bool AValue);

  TGridSortEditCellsCompareFunc OnSortRowsCompare;
  TGridSaveCellProc OnSaveCell;
  TGridLoadCellProc OnLoadCell;
  // For the view: the shape changed (rows, columns, fixed counts, sizes, many cells), one
  // cell changed, or the current cell moved. Inside a batch they come once, at its end.
  std::function<void()> OnLayoutChanged;
  std::function<void(int ACol, int ARow)> OnCellChanged;
  std::function<void()> OnCurrentChanged;
  // For the grid's owner: the grid was marked changed.
  std::function<void()> OnGridChanged;
  // Decides the edit style of every cell alone when set (starting from esSimple).
  TOnGetEditStyle OnGetEditStyle;
  // Without OnGetEditStyle: a pick list for a column with values, else an ellipsis button for
  // a column with a button event, else a plain editor.
  TEditStyle GetEditStyle(int ACol, int ARow);
  // For the grid's owner: a cell became the current one.
  std::function<void(int ACol, int ARow)> OnAfterSelectCell;

  // --- Batches -------------------------------------------------------------------------------
  void InitDoSpec();
  void FinitDoSpec();
  bool InBatch() const { return FInitFinitCounter > 0; }

  // --- Rows and cells ------------------------------------------------------------------------
  void AddRow();
  // Writes AValues into row ARow (a new row when ARow is outside the grid), one per column.
  void AddRowEx(const TkqDynStringArray& AValues, int ARow);
  void InsertRow(int AToIndex, bool AMaintainSelected);
  void MoveRow(int AFromIndex, int AToIndex);
  void MoveColumn(int AFromIndex, int AToIndex);
  // The only data row is cleared, never deleted.
  void DeleteRow(int ARow);
  void CleanRow(int ARow);
  void CleanFixedRows(bool ADeleteRows);
  void CleanEditRows(bool ADeleteRows);
  // Each column's ValueDefault into ARow; -1: every data row.
  void LoadInitColDefaultValues(int ARow);
  void UpdateColCaptions();
  bool CanInsertRow(int AToIndex, bool AObeyFixed) const;
  bool CanMoveRow(int AFromIndex, int AToIndex, bool AObeyFixed) const;
  bool CanDeleteRow(int ARow, bool AObeyFixed, bool ACleanOK) const;
  // At the trimmed levels the looked-at cells are trimmed in place. Raises
  // EkqParamsMisMatchError for a fixed row with AIgnoreFixedCells.
  bool IsRowEmpty(int ARow, bool AIgnoreFixedCells, TGridCheckRowEmptyLevel ALevel);
  int CountRowsWithValueTrimmedInCol(int ACol) const;
  int GetColIdxFromVisibleIdx(int AVisibleIdx) const;
  int GetVisibleIdxFromColIdx(int AColIdx) const;
  // A running cell index, row by row over all cells or (ACountFixed) over the data cells.
  void ReturnIndices(int ACellIndex, int& ACol, int& ARow, bool ACountFixed) const;
  int GetCellCount(bool AIgnoreFixed) const;
  QString GetCellValue(int ACellIndex, bool ACountFixed) const;
  void SetCellValue(int ACellIndex, const QString& AValue, bool ACountFixed);
  void SetSelectedCell(int ACellIndex, bool AIgnoreFixed);
  // Writes the cell and marks the grid changed when the text differs.
  void SetCellValueExAtIndices(int ACol, int ARow, const QString& AValue);
  // Orders the data rows by OnSortRowsCompare (stable); False when the handler stopped it.
  bool SortEditCells(TGridSortBasedOn AGridSortBasedOn);
  // From another grid: fixed counts, sizes and cells (not the column descriptions).
  void Assign(const TPersistent* ASource) override;
  // Applies the initial cell list (see SetInitRowCellsStrList).
  void FillRowsFromInitList(bool AAppend);
  // What a loaded form does: captions, column defaults, the initial cell list; GridChanged
  // stays as it was.
  void Loaded();

  // --- Files (GridFiles.cpp) -----------------------------------------------------------------
  // By FileType; nothing when the file is missing (False). HTML raises
  // EkqValueOutOfValidRangeError; a damaged binary stream raises EReadError and leaves the grid
  // as it was. A load leaves the grid unchanged (GridChanged False).
  bool LoadFromFile(const QString& AFileName);
  // False when the file could not be written; then GridChanged stays as it was.
  bool SaveToFile(const QString& AFileName, bool AResetGridChangedToFalse);
  void LoadFromStream(TStream& AStream);
  void SaveToStream(TStream& AStream) const;
  void LoadFromCSVStr(const QString& ACSVStr);
  QString SaveToCSVStr(const QString& ASep) const;
  void LoadFromXMLStr(const QString& AXMLStr);
  QString SaveToXMLStr();
  QString SaveToHTMLStr(const QString& ATitle);

 private:
  void Changed();  // the shape changed
  QString& CellRef(int ACol, int ARow) { return FCells[qsizetype(ARow) * FColCount + ACol]; }
  void Resize(int AColCount, int ARowCount);
  void AppendRowWithDefaults();
  // Starts a file load: fixed counts (AFixedInfo), data cleared, the new size; gives the first
  // cell to fill.
  void BeginFileLoad(bool AFixedInfo, int AFixedCols, int AFixedRows, int ADataCols, int ADataRows,
                     bool ASetColCount, int& AFirstCol, int& AFirstRow);
  void EndFileLoad();
  void WriteBinary(TStream& AStream, bool AFixedInfo) const;

  int FColCount = 5;
  int FRowCount = 5;
  int FFixedCols = 1;
  int FFixedRows = 1;
  QList<QString> FCells;  // row by row
  QList<int> FColWidths;
  QList<int> FRowHeights;
  int FDefaultColWidth = 64;
  int FDefaultRowHeight = 24;
  int FCol = 1;
  int FRow = 1;
  mutable TkqCollectionGridColumns FColumns;
  TStringList FInitRowCellsStrList;
  bool FReadOnlyCellsGUI = false;
  unsigned FInitFinitCounter = 0;
  bool FLayoutPending = false;
  bool FGridChanged = false;
  bool FGridChangedPending = false;
};
