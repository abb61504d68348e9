// TkqStringGrid: cells, column descriptions, row operations, batches and sorting. Main thread
// only.

#include "controls/model/StringGrid.h"

#include <algorithm>
#include <utility>

#include "foundation/Errors.h"
#include "foundation/StringHelpers.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"

// The base fields are copied first, then the column fields only when the source is also a grid
// column; event handlers are copied too, so both columns then share them.
void TkqCollectionGridColumn::Assign(const TPersistent* ASource) {
  TkqCollectionItemEx::Assign(ASource);
  const auto* source = dynamic_cast<const TkqCollectionGridColumn*>(ASource);
  if (!source) return;
  UserFlags = source->UserFlags;
  Visible = source->Visible;
  ColCaption = source->ColCaption;
  IsReadOnly = source->IsReadOnly;
  MultiLine = source->MultiLine;
  IsColEmptyLike = source->IsColEmptyLike;
  FixedAlignmentHorz = source->FixedAlignmentHorz;
  AutoWidth = source->AutoWidth;
  ValueAlignmentHorz = source->ValueAlignmentHorz;
  ValueDefault = source->ValueDefault;
  ValuePasswordChar = source->ValuePasswordChar;
  ValueCommaSepChar = source->ValueCommaSepChar;
  ValueCommaSepList = source->ValueCommaSepList;
  OnGetAutoWidth = source->OnGetAutoWidth;
  OnButtonClick = source->OnButtonClick;
}

TkqCollectionGridColumns::TkqCollectionGridColumns(TkqStringGrid* AGrid)
    : TkqCollection([](TCollection* ACollection) -> TCollectionItem* {
        return new TkqCollectionGridColumn(ACollection);
      }),
      FGrid(AGrid) {
  SetOwner(AGrid);
}

TkqCollectionGridColumn* TkqCollectionGridColumns::Add() {
  return static_cast<TkqCollectionGridColumn*>(TkqCollection::Add());
}

// Reading an index grows the collection up to it, so an index >= 0 always exists afterwards; the
// grid relies on this to keep a description for each column.
TkqCollectionGridColumn* TkqCollectionGridColumns::GetItem(int AIndex) {
  while (Count() <= AIndex) Add();
  return static_cast<TkqCollectionGridColumn*>(Items(AIndex));
}

void TkqCollectionGridColumns::SetItem(int AIndex, const TkqCollectionGridColumn* AValue) {
  // Can grow the collection too; AValue's content is copied by Assign, not stored.
  GetItem(AIndex)->Assign(AValue);
}

TkqCollectionGridColumn* TkqCollectionGridColumns::GetItemByNameID(const QString& ANameID) const {
  return static_cast<TkqCollectionGridColumn*>(TkqCollection::GetItemByNameID(ANameID));
}

// --- TkqStringGrid -------------------------------------------------------------------------------

TkqStringGrid::TkqStringGrid() : FColumns(this) {
  // Cells are kept row-major in one list: cell (c, r) is at r * FColCount + c.
  FCells.resize(qsizetype(FColCount) * FRowCount);
  FColWidths = QList<int>(FColCount, FDefaultColWidth);
  FRowHeights = QList<int>(FRowCount, FDefaultRowHeight);
  // At least FColCount column descriptions exist from the start; Resize and SetColumns restore
  // this.
  FColumns.GetItem(FColCount - 1);
}

TkqStringGrid::~TkqStringGrid() = default;

void TkqStringGrid::Changed() {
  // Inside a batch only the flag is set, and FinitDoSpec reports the layout change once at the
  // end.
  if (InBatch()) {
    FLayoutPending = true;
  } else if (OnLayoutChanged) {
    OnLayoutChanged();
  }
}

void TkqStringGrid::Resize(int AColCount, int ARowCount) {
  if (AColCount == FColCount && ARowCount == FRowCount) return;
  // The new buffer uses the new column count; overlapping cells are copied, the others start
  // empty. From 3x2 to 2x3, cell (1,1) moves from index 4 to 3.
  QList<QString> cells(qsizetype(AColCount) * ARowCount);
  for (int r = 0; r < qMin(ARowCount, FRowCount); ++r) {
    for (int c = 0; c < qMin(AColCount, FColCount); ++c)
      cells[qsizetype(r) * AColCount + c] = CellRef(c, r);
  }
  // FColCount changes only after the copy, because CellRef still has to read with the old stride.
  FCells = std::move(cells);
  // Existing widths and heights stay and new ones get the defaults.
  FColWidths.resize(AColCount, FDefaultColWidth);
  FRowHeights.resize(ARowCount, FDefaultRowHeight);
  FColCount = AColCount;
  FRowCount = ARowCount;
  FColumns.GetItem(FColCount - 1);
  // Re-clamps the current cell into the new bounds; no selection (-1) stays none.
  if (FCol >= 0) SetCurrent(FCol, FRow);
  Changed();
}

void TkqStringGrid::SetColCount(int AValue) {
  AValue = qMax(AValue, 1);
  // Fixed columns stay below the count so one non-fixed column remains: 3 fixed with a new count
  // of 3 leaves 2 fixed.
  if (FFixedCols >= AValue) FFixedCols = AValue - 1;
  Resize(AValue, FRowCount);
}

void TkqStringGrid::SetRowCount(int AValue) {
  AValue = qMax(AValue, 1);
  if (FFixedRows >= AValue) FFixedRows = AValue - 1;
  Resize(FColCount, AValue);
}

void TkqStringGrid::SetFixedCols(int AValue) {
  FFixedCols = qMax(AValue, 0);
  // Too many fixed columns grow the grid instead of lowering the fixed count.
  if (FFixedCols >= FColCount) Resize(FFixedCols + 1, FRowCount);
  Changed();
}

void TkqStringGrid::SetFixedRows(int AValue) {
  FFixedRows = qMax(AValue, 0);
  if (FFixedRows >= FRowCount) Resize(FColCount, FFixedRows + 1);
  Changed();
}

QString TkqStringGrid::Cells(int ACol, int ARow) const {
  // Out-of-range reads give an empty string, not an error.
  if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount) return QString();
  return FCells[qsizetype(ARow) * FColCount + ACol];
}

void TkqStringGrid::SetCells(int ACol, int ARow, const QString& AValue) {
  if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount) return;
  QString& cell = CellRef(ACol, ARow);
  // Writing the same value raises no event.
  if (cell == AValue) return;
  cell = AValue;
  // Inside a batch the per-cell event is dropped and only a layout change is reported at the end.
  if (InBatch())
    FLayoutPending = true;
  else if (OnCellChanged)
    OnCellChanged(ACol, ARow);
}

void TkqStringGrid::SetCurrent(int ACol, int ARow) {
  // A negative column or row means no selection; otherwise both are clamped, so with 5 columns
  // (9,2) becomes (4,2).
  if (ACol >= 0 && ARow >= 0) {
    ACol = qBound(0, ACol, FColCount - 1);
    ARow = qBound(0, ARow, FRowCount - 1);
  } else {
    ACol = ARow = -1;
  }
  if (ACol == FCol && ARow == FRow) return;
  FCol = ACol;
  FRow = ARow;
  // OnCurrentChanged waits for the end of a batch, but OnAfterSelectCell fires even inside one.
  if (!InBatch() && OnCurrentChanged) OnCurrentChanged();
  if (FCol >= 0 && OnAfterSelectCell) OnAfterSelectCell(FCol, FRow);
}

TEditStyle TkqStringGrid::GetEditStyle(int ACol, int ARow) {
  TEditStyle style = esSimple;
  // A handler decides alone; the column rules apply only without it.
  if (OnGetEditStyle) {
    OnGetEditStyle(*this, ACol, ARow, style);
    return style;
  }
  const TkqCollectionGridColumn& column = Column(ACol);
  if (!column.ValueCommaSepList.isEmpty()) return esPickList;
  return column.OnButtonClick ? esEllipsis : esSimple;
}

void TkqStringGrid::SetReadOnlyCellsGUI(bool AValue) {
  FReadOnlyCellsGUI = AValue;
  // Read-only removes the selection; switching back selects the first non-fixed cell.
  if (AValue)
    SetCurrent(-1, -1);
  else
    SetCurrent(FFixedCols, FFixedRows);
  Changed();
}

void TkqStringGrid::SetColWidths(int ACol, int AValue) {
  if (ACol < 0 || ACol >= FColCount || FColWidths[ACol] == AValue) return;
  FColWidths[ACol] = AValue;
  Changed();
}

void TkqStringGrid::SetRowHeights(int ARow, int AValue) {
  if (ARow < 0 || ARow >= FRowCount || FRowHeights[ARow] == AValue) return;
  FRowHeights[ARow] = AValue;
  Changed();
}

void TkqStringGrid::SetDefaultRowHeight(int AValue) {
  FDefaultRowHeight = AValue;
  // Existing rows lose their individual heights too.
  FRowHeights.fill(AValue);
  Changed();
}

void TkqStringGrid::SetColumns(const TkqCollectionGridColumns& AValue) {
  // Guards self-assignment, where Clear would empty the source before copying.
  if (&AValue == &FColumns) return;
  FColumns.Clear();
  // Descriptions are copied with Assign, so this grid owns its own items; then they are padded up
  // to the column count.
  for (int i = 0; i < AValue.Count(); ++i) FColumns.Add()->Assign(AValue.Items(i));
  FColumns.GetItem(FColCount - 1);
  Changed();
}

void TkqStringGrid::SetInitRowCellsStrList(const QStringList& ALines) {
  FInitRowCellsStrList.Clear();
  FInitRowCellsStrList.AddStrings(ALines);
  // The rows are filled at once, appended or replaced according to InitRowCellsAppendMode.
  FillRowsFromInitList(InitRowCellsAppendMode);
}

void TkqStringGrid::SetGridChanged(bool AValue) {
  FGridChanged = AValue;
  // Inside a batch the report waits for its end; a change cleared before then is none.
  FGridChangedPending = AValue && InBatch();
  // Outside a batch the change is reported at once; SetGridChanged(false) reports nothing.
  if (AValue && !InBatch() && OnGridChanged) OnGridChanged();
}

void TkqStringGrid::InitDoSpec() {
  ++FInitFinitCounter;
}

void TkqStringGrid::FinitDoSpec() {
  // Batches nest by counter: an end without a start is ignored and inner ends only decrement.
  if (FInitFinitCounter == 0 || --FInitFinitCounter > 0) return;
  // The outermost end reports in order layout, current cell, grid change; OnCurrentChanged fires
  // every time, whether or not the current cell moved.
  if (FLayoutPending) {
    FLayoutPending = false;
    if (OnLayoutChanged) OnLayoutChanged();
  }
  if (OnCurrentChanged) OnCurrentChanged();
  if (std::exchange(FGridChangedPending, false) && OnGridChanged) OnGridChanged();
}

namespace {

// Runs a grid operation between InitDoSpec and FinitDoSpec.
class TBatch {
 public:
  // The batch ends in the destructor, so it is closed even when the operation throws.
  explicit TBatch(TkqStringGrid& AGrid) : FGrid(AGrid) { FGrid.InitDoSpec(); }
  ~TBatch() { FGrid.FinitDoSpec(); }
  TBatch(const TBatch&) = delete;
  TBatch& operator=(const TBatch&) = delete;

 private:
  TkqStringGrid& FGrid;
};

}  // namespace

void TkqStringGrid::AppendRowWithDefaults() {
  // Not batched itself: callers wrap it in TBatch, so the new row, its defaults and the change
  // flag are reported once.
  SetRowCount(FRowCount + 1);
  LoadInitColDefaultValues(FRowCount - 1);
  SetGridChanged(true);
}

void TkqStringGrid::AddRow() {
  TBatch batch(*this);
  AppendRowWithDefaults();
}

void TkqStringGrid::AddRowEx(const TkqDynStringArray& AValues, int ARow) {
  TBatch batch(*this);
  // A row out of range, such as -1, appends a new row with defaults and fills that row.
  if (ARow < 0 || ARow >= FRowCount) {
    AppendRowWithDefaults();
    ARow = FRowCount - 1;
  }
  // Values beyond the column count are dropped; with fewer values the remaining cells keep what
  // they had.
  for (int c = 0; c < qMin(int(AValues.size()), FColCount); ++c) SetCells(c, ARow, AValues[c]);
}

void TkqStringGrid::InsertRow(int AToIndex, bool AMaintainSelected) {
  TBatch batch(*this);
  AppendRowWithDefaults();
  // With row 3 selected and insertion at 2, the new row lands at 2 and the selection follows its
  // data to row 4.
  int current = FRow;
  if (AMaintainSelected && AToIndex <= current) ++current;
  // The row is appended last and moved only when the target lies before it.
  if (AToIndex >= 0 && AToIndex < FRowCount - 1) MoveRow(FRowCount - 1, AToIndex);
  SetCurrent(qMax(FCol, 0), current);
  SetGridChanged(true);
}

void TkqStringGrid::MoveRow(int AFromIndex, int AToIndex) {
  // Checked with AObeyFixed false, so fixed rows can be moved here; indices out of range do
  // nothing.
  if (!CanMoveRow(AFromIndex, AToIndex, false)) return;
  QList<QString> row = FCells.mid(qsizetype(AFromIndex) * FColCount, FColCount);
  FCells.remove(qsizetype(AFromIndex) * FColCount, FColCount);
  // The cells go in at the target in the shortened list, last column first, so they end up in
  // order. From 0 to 2 in 3 rows gives [1,2,0], the same order QList::move gives the heights.
  for (int c = FColCount - 1; c >= 0; --c) FCells.insert(qsizetype(AToIndex) * FColCount, row[c]);
  FRowHeights.move(AFromIndex, AToIndex);
  SetGridChanged(true);
  Changed();
}

void TkqStringGrid::MoveColumn(int AFromIndex, int AToIndex) {
  if (AFromIndex < 0 || AToIndex < 0 || AFromIndex >= FColCount || AToIndex >= FColCount) return;
  for (int r = 0; r < FRowCount; ++r) {
    QList<QString>::iterator row = FCells.begin() + qsizetype(r) * FColCount;
    // In [a,b,c], from 0 to 2 gives [b,c,a] and from 2 to 0 gives [c,a,b], matching QList::move
    // for the widths.
    if (AFromIndex < AToIndex)
      std::rotate(row + AFromIndex, row + AFromIndex + 1, row + AToIndex + 1);
    else
      std::rotate(row + AToIndex, row + AFromIndex, row + AFromIndex + 1);
  }
  FColWidths.move(AFromIndex, AToIndex);
  // Descriptions follow their columns.
  FColumns.GetItem(qMax(AFromIndex, AToIndex));
  // The description moves to the target position in the collection.
  FColumns.Items(AFromIndex)->SetIndex(AToIndex);
  SetGridChanged(true);
  Changed();
}

void TkqStringGrid::DeleteRow(int ARow) {
  if (ARow < 0 || ARow >= FRowCount) return;
  TBatch batch(*this);
  const bool wasCurrent = ARow == FRow;
  // The row is cleared first, so a row that must stay is at least empty.
  CleanRow(ARow);
  // The row is only cleared, not removed, when it is the single data row after the fixed rows or
  // the only row.
  if (!(ARow == FFixedRows && FRowCount == FFixedRows + 1) && FRowCount > 1) {
    FCells.remove(qsizetype(ARow) * FColCount, FColCount);
    FRowHeights.remove(ARow);
    --FRowCount;
    // When the deleted row was current and not last, the selection keeps its index, now on the
    // next row; otherwise it moves up when it fell off the end or sat below the deleted row.
    if (wasCurrent && ARow >= FFixedRows && ARow < FRowCount - 1)
      SetCurrent(FCol, ARow);
    else if (FRow >= FRowCount || (FRow > ARow && !wasCurrent))
      SetCurrent(FCol, FRow - 1);
    Changed();
  }
  SetGridChanged(true);
}

void TkqStringGrid::CleanRow(int ARow) {
  TBatch batch(*this);
  // Batched, so clearing a row counts as one layout change.
  for (int c = 0; c < FColCount; ++c) SetCells(c, ARow, QString());
}

void TkqStringGrid::CleanFixedRows(bool ADeleteRows) {
  TBatch batch(*this);
  for (int r = 0; r < FFixedRows; ++r) CleanRow(r);
  // The fixed rows themselves go, not as many rows from the end: the data rows stay.
  if (ADeleteRows && FFixedRows > 0) {
    // The fixed rows are removed from the front.
    FCells.remove(0, qsizetype(FFixedRows) * FColCount);
    FRowHeights.remove(0, FFixedRows);
    FRowCount -= FFixedRows;
    // The selection shifts up by the removed count but not below 0.
    if (FRow >= 0) FRow = qMax(FRow - FFixedRows, 0);
    FFixedRows = 0;
    Changed();
  }
  SetGridChanged(true);
}

void TkqStringGrid::CleanEditRows(bool ADeleteRows) {
  TBatch batch(*this);
  // Only non-fixed cells of data rows are cleared; fixed columns keep their text.
  for (int r = FFixedRows; r < FRowCount; ++r) {
    for (int c = FFixedCols; c < FColCount; ++c) SetCells(c, r, QString());
  }
  // Deleting keeps one data row.
  if (ADeleteRows) SetRowCount(FFixedRows + 1);
  SetGridChanged(true);
}

void TkqStringGrid::LoadInitColDefaultValues(int ARow) {
  // ARow < 0 fills every data row; otherwise only that row, fixed columns included.
  const int first = ARow < 0 ? FFixedRows : ARow;
  const int last = ARow < 0 ? FRowCount - 1 : ARow;
  for (int r = first; r <= last; ++r) {
    for (int c = 0; c < FColCount; ++c) SetCells(c, r, Column(c).ValueDefault);
  }
}

void TkqStringGrid::UpdateColCaptions() {
  // Only with exactly one fixed row, which is then the caption row 0.
  if (FFixedRows != 1) return;
  for (int c = 0; c < qMin(FColCount, FColumns.Count()); ++c) SetCells(c, 0, Column(c).ColCaption);
}

bool TkqStringGrid::CanInsertRow(int AToIndex, bool AObeyFixed) const {
  // Without obeying fixed rows every index is allowed, even one out of range.
  return !AObeyFixed || AToIndex >= FFixedRows;
}

bool TkqStringGrid::CanMoveRow(int AFromIndex, int AToIndex, bool AObeyFixed) const {
  const int first = AObeyFixed ? FFixedRows : 0;
  return AFromIndex >= first && AToIndex >= first && AFromIndex < FRowCount && AToIndex < FRowCount;
}

bool TkqStringGrid::CanDeleteRow(int ARow, bool AObeyFixed, bool ACleanOK) const {
  const int first = AObeyFixed ? FFixedRows : 0;
  // The usual case: the row is in range and at least two rows exist from first on, so one remains.
  if (ARow >= first && ARow < FRowCount && first + 1 < FRowCount) return true;
  // The only row: deleting clears it, which only helps when it holds something.
  return ARow == first && FRowCount == first + 1 && ACleanOK &&
         !const_cast<TkqStringGrid*>(this)->IsRowEmpty(ARow, false, gcrelAllRowCellsEmpty);
}

// All-empty levels answer true unless a counted cell holds text; has-empty levels answer false
// unless a counted cell is empty. Columns marked IsColEmptyLike are not counted, so with none
// counted the answer is true and false respectively.
bool TkqStringGrid::IsRowEmpty(int ARow, bool AIgnoreFixedCells, TGridCheckRowEmptyLevel ALevel) {
  // Skipping fixed cells on a fixed row is a parameter error.
  if (AIgnoreFixedCells && ARow < FFixedRows) throw EkqParamsMisMatchError(QString());
  const bool trimmed =
      ALevel == gcrelAllRowCellsEmptyWhenTrimmed || ALevel == gcrelRowHasEmptyCellsWhenTrimmed;
  const bool allEmptyLevel =
      ALevel == gcrelAllRowCellsEmpty || ALevel == gcrelAllRowCellsEmptyWhenTrimmed;
  bool decided = false;
  bool answer = allEmptyLevel;
  for (int c = AIgnoreFixedCells ? FFixedCols : 0; c < FColCount; ++c) {
    if (Column(c).IsColEmptyLike) continue;
    QString text = Cells(c, ARow);
    // Trimmed levels write the trimmed text back into every counted cell, even after the answer is
    // decided; CanDeleteRow uses an untrimmed level, so its call writes nothing.
    if (trimmed) {
      const QString t = Trim(text);
      if (t != text) SetCells(c, ARow, t);
      text = t;
    }
    if (decided) continue;
    if (allEmptyLevel && !text.isEmpty()) {
      decided = true;
      answer = false;
    } else if (!allEmptyLevel && text.isEmpty()) {
      decided = true;
      answer = true;
    }
  }
  return answer;
}

int TkqStringGrid::CountRowsWithValueTrimmedInCol(int ACol) const {
  int count = 0;
  // Only data rows count, and cells holding only white space do not.
  for (int r = FFixedRows; r < FRowCount; ++r) {
    if (!Trim(Cells(ACol, r)).isEmpty()) ++count;
  }
  return count;
}

int TkqStringGrid::GetColIdxFromVisibleIdx(int AVisibleIdx) const {
  int visible = -1;
  for (int i = 0; i < FColumns.Count(); ++i) {
    // With visible flags [yes,no,yes], visible index 1 gives column 2; an index past the last
    // visible column gives -1.
    if (Column(i).Visible && ++visible == AVisibleIdx) return i;
  }
  return -1;
}

int TkqStringGrid::GetVisibleIdxFromColIdx(int AColIdx) const {
  if (AColIdx < 0) return -1;
  int visible = 0;
  for (int i = 0; i <= AColIdx && i < FColumns.Count(); ++i) {
    if (Column(i).Visible) ++visible;
  }
  // Counts visible columns up to and including AColIdx: with [yes,no,yes], column 2 gives 1, and
  // hidden column 1 gives 0, the visible index of the column before it.
  return visible - 1;
}

void TkqStringGrid::ReturnIndices(int ACellIndex, int& ACol, int& ARow, bool ACountFixed) const {
  // ACountFixed true numbers only the non-fixed area, row-major. With 5 columns, 1 fixed column
  // and 1 fixed row, the width is 4 and index 6 gives (3,2); with false, index 6 gives (1,1).
  const int first = ACountFixed ? FFixedCols : 0;
  const int width = qMax(FColCount - first, 1);
  ACol = first + ACellIndex % width;
  ARow = (ACountFixed ? FFixedRows : 0) + ACellIndex / width;
}

int TkqStringGrid::GetCellCount(bool AIgnoreFixed) const {
  return AIgnoreFixed ? (FColCount - FFixedCols) * (FRowCount - FFixedRows) : FColCount * FRowCount;
}

QString TkqStringGrid::GetCellValue(int ACellIndex, bool ACountFixed) const {
  int col = 0;
  int row = 0;
  ReturnIndices(ACellIndex, col, row, ACountFixed);
  return Cells(col, row);
}

void TkqStringGrid::SetCellValue(int ACellIndex, const QString& AValue, bool ACountFixed) {
  int col = 0;
  int row = 0;
  ReturnIndices(ACellIndex, col, row, ACountFixed);
  SetCells(col, row, AValue);
}

void TkqStringGrid::SetSelectedCell(int ACellIndex, bool AIgnoreFixed) {
  int col = 0;
  int row = 0;
  // AIgnoreFixed is passed as ACountFixed, so true skips the fixed cells.
  ReturnIndices(ACellIndex, col, row, AIgnoreFixed);
  SetCurrent(col, row);
}

void TkqStringGrid::SetCellValueExAtIndices(int ACol, int ARow, const QString& AValue) {
  // The change flag is set only when the value differed.
  const bool differs = Cells(ACol, ARow) != AValue;
  SetCells(ACol, ARow, AValue);
  if (differs) SetGridChanged(true);
}

bool TkqStringGrid::SortEditCells(TGridSortBasedOn AGridSortBasedOn) {
  // Only row sorting is supported, and a compare handler is required.
  if (AGridSortBasedOn != gsboRows) throw EkqParamWrong(QString());
  if (!OnSortRowsCompare) throw EkqMissingRequiredHandler(QString());
  TBatch batch(*this);
  QList<int> order;
  for (int r = FFixedRows; r < FRowCount; ++r) order.append(r);
  // A handler that stops makes every later comparison "equal", which a stable sort tolerates;
  // the rows are then left as they were.
  bool stopped = false;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (stopped) return false;
    // The handler returns a negative number when row a comes before row b; if it sets stopped
    // during this call, the result counts as "not less".
    return OnSortRowsCompare(*this, a, b, stopped) < 0 && !stopped;
  });
  if (stopped) return false;
  // A snapshot is needed, because SetCells overwrites rows that are still to be read.
  const QList<QString> before = FCells;
  // Only non-fixed columns are rearranged; fixed-column cells and row heights stay at their row
  // indexes.
  for (int i = 0; i < order.size(); ++i) {
    for (int c = FFixedCols; c < FColCount; ++c)
      SetCells(c, FFixedRows + i, before[qsizetype(order[i]) * FColCount + c]);
  }
  SetGridChanged(true);
  return true;
}

void TkqStringGrid::Assign(const TPersistent* ASource) {
  const auto* source = dynamic_cast<const TkqStringGrid*>(ASource);
  if (!source) {
    TPersistent::Assign(ASource);
    return;
  }
  // Content is copied through a binary stream, then widths and heights one by one; a source that
  // is not a grid goes to TPersistent::Assign.
  TMemoryStream stream;
  source->WriteBinary(stream, true);
  LoadFromStream(stream);
  for (int c = 0; c < FColCount; ++c) SetColWidths(c, source->ColWidths(c));
  for (int r = 0; r < FRowCount; ++r) SetRowHeights(r, source->RowHeights(r));
}

void TkqStringGrid::FillRowsFromInitList(bool AAppend) {
  if (FInitRowCellsStrList.IsEmpty()) return;
  TBatch batch(*this);
  QString joined;
  // Lines are trimmed right and joined without a separator, so a line's last value merges with the
  // next line's first unless the line ends with InitRowCellsStrSep.
  for (int i = 0; i < FInitRowCellsStrList.Count(); ++i)
    joined += TrimRight(FInitRowCellsStrList[i]);
  const TkqDynStringArray values = StrSplitToArr(joined, InitRowCellsStrSep, true);
  const int lines = FInitRowCellsStrList.Count();
  int first = 0;
  if (AAppend) {
    // The first cell of the first added row, computed before growing, with one row added per line:
    // with 3 columns and 4 rows it is 12, cell (0,4).
    first = FRowCount * FColCount;
    SetRowCount(FRowCount + lines);
  } else {
    // Replace mode clears all cells, fixed ones included, but keeps the rows, growing only to the
    // number of lines.
    CleanFixedRows(false);
    CleanEditRows(false);
    if (FRowCount < lines) SetRowCount(lines);
  }
  // Values fill row-major across all columns, fixed ones included; any beyond the grid are
  // dropped.
  for (int i = 0; i < values.size() && first + i < GetCellCount(false); ++i)
    SetCellValue(first + i, values[i], false);
}

void TkqStringGrid::Loaded() {
  TBatch batch(*this);
  // The change flags are saved and restored, so the writes made during loading are not reported as
  // a change to the grid.
  const bool changed = FGridChanged;
  const bool pending = FGridChangedPending;
  UpdateColCaptions();
  LoadInitColDefaultValues(-1);
  FillRowsFromInitList(InitRowCellsAppendMode);
  FGridChanged = changed;
  FGridChangedPending = pending;
}
