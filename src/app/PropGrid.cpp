// TPropGrid: grid properties' init and persisted data in a string grid.

#include "app/PropGrid.h"

#include <brindle/plugin.h>

#include "batch/PluginProperties.h"
#include "controls/model/StringGrid.h"
#include "foundation/StreamValues.h"
#include "foundation/StringHelpers.h"
#include "rtl/CodePage.h"

namespace {

// Sets up a grid property's columns from the init data, puts default and persisted cells into the
// caller's string grid, and writes the cells back as persisted data. Init data defines columns in
// order and applies their gcf* flags through ApplyColumnFlags. Persisted data maps each stored
// identifier to a column index or -1. Both paths hand the cells to ReadCells, which grows the
// grid, handles pick lists and strips line breaks from persisted values. SavePerstData writes
// every data cell, so a saved grid names each column and cell.
TAlignment ColumnAlignment(quint32 AFlags) {
  // Only the bits of the gcfAlignCenter mask decide here; a masked value that matches neither case
  // gives left alignment.
  switch (AFlags & gcfAlignCenter) {
    case gcfAlignCenter:
      return taCenter;
    case gcfAlignRight:
      return taRightJustify;
    default:
      return taLeftJustify;
  }
}

}  // namespace

void TPropGrid::ApplyColumnFlags(int AColumn, quint32 AFlags, const QStringList& AFilterPatterns) {
  TkqCollectionGridColumn& column = FGrid.Column(AColumn);
  column.UserFlags = AFlags;
  // Every column setting is reset first, so values from an earlier init of the same column do not
  // carry over.
  column.ValuePasswordChar = QChar();
  column.ValueCommaSepChar = u',';
  column.ValueCommaSepList.clear();
  column.ValueAlignmentHorz = ColumnAlignment(AFlags);
  column.IsReadOnly = AFlags & gcfReadOnly;
  column.MultiLine = AFlags & gcfMultiLine;
  if (AFlags & gcfPassword) {
    column.ValuePasswordChar = u'*';
    // Only ever set here, so LoadInitData resets it before the columns are read.
    FHasPasswordColumn = true;
  }
  if (AFlags & gcfPickListBoolean) column.ValueCommaSepList = QStringLiteral("True,False");
  // Applied after the boolean list, so with both pick-list flags set the filter patterns win.
  if (AFlags & gcfPickListFilterPatterns) column.ValueCommaSepList = AFilterPatterns.join(u',');
}

void TPropGrid::LoadInitData(TStream& AStream, const QStringList& AFilterPatterns) {
  FGrid.InitDoSpec();
  FGrid.CleanEditRows(true);
  FGrid.CleanFixedRows(false);
  FHasPasswordColumn = false;
  const int count = StreamReadItemCount(AStream);
  FGrid.SetColCount(count);
  QList<int> targets;
  for (int i = 0; i < count; ++i) {
    TkqCollectionGridColumn& column = FGrid.Column(i);
    column.SetNameID(CodePageToStr(StreamReadStrARaw(AStream)));
    column.ColCaption = StreamReadStrUtf8(AStream);
    // Row 0 is the header row, so the caption is also its cell text.
    FGrid.SetCells(i, 0, column.ColCaption);
    const QString width = StreamReadStrA(AStream).trimmed();
    column.AutoWidth = width.isEmpty() ? QStringLiteral("100%") : width;
    ApplyColumnFlags(i, quint32(StreamReadInt32(AStream)), AFilterPatterns);
    // Init data lists cells by stream column, and stream column i is grid column i.
    targets << i;
  }
  ReadCells(AStream, targets, true);
  FGrid.FinitDoSpec();
}

void TPropGrid::LoadPerstData(TStream& AStream) {
  FGrid.InitDoSpec();
  FGrid.CleanEditRows(true);
  const int count = StreamReadItemCount(AStream);
  QList<int> targets;
  for (int i = 0; i < count; ++i) {
    const auto* column = static_cast<const TkqCollectionGridColumn*>(
        FGrid.Columns().GetItemByNameID(CodePageToStr(StreamReadStrARaw(AStream))));
    // An unknown identifier, or a column index past ColCount, maps to -1, so ReadCells drops that
    // column's cells.
    targets << (column && column->Index() < FGrid.ColCount() ? column->Index() : -1);
  }
  ReadCells(AStream, targets, false);
  FGrid.FinitDoSpec();
}

void TPropGrid::ReadCells(TStream& AStream, const QList<int>& ATargets, bool AFromInit) {
  StreamReadGridCells(AStream, int(ATargets.size()), [&](int AIndex, int ARow, QString& AValue) {
    const int target = ATargets[AIndex];
    if (target < 0) return;
    // The row is checked before the grid grows, so a bad row index raises before any row is added.
    CheckGridCellRow(ARow, FGrid.ColCount());
    // Data row r lives at grid row r + 1, so the grid needs r + 2 rows; data row 4 needs 6 rows.
    if (FGrid.RowCount() < ARow + 2) FGrid.SetRowCount(ARow + 2);
    TkqCollectionGridColumn& column = FGrid.Column(target);
    const bool pickListFromDefault = column.UserFlags & gcfPickListFromDefault;
    if (AFromInit) {
      // Only the first default cell of a gcfPickListFromDefault column carries the list spec; the
      // parsed default replaces the cell's value.
      if (ARow == 0 && pickListFromDefault && !AValue.isEmpty()) {
        const TGridPickListSpec spec = ParseGridPickListSpec(AValue);
        column.ValueCommaSepChar = spec.Sep;
        column.ValueCommaSepList = spec.Items;
        AValue = spec.Default;
      }
    } else {
      const QStringList items =
          column.ValueCommaSepList.split(column.ValueCommaSepChar, Qt::KeepEmptyParts);
      // The split keeps empty parts, so "a,,b" holds an empty item and an empty value passes; a
      // column without a list skips the check, and items.first() exists whenever the list is not
      // empty.
      if (pickListFromDefault && !column.ValueCommaSepList.isEmpty() && !items.contains(AValue))
        AValue = items.first();
      // Only persisted values lose their line breaks here; init defaults are stored as given.
      AValue = StoredValue(target, AValue);
    }
    FGrid.SetCells(target, ARow + 1, AValue);
  });
}

QString TPropGrid::StoredValue(int AColumn, const QString& AValue) const {
  return FGrid.Column(AColumn).UserFlags & gcfMultiLine ? AValue
                                                        : StrReplaceLineBreaks(AValue, QString());
}

void TPropGrid::SavePerstData(TStream& AStream) const {
  const int columns = FGrid.ColCount();
  StreamWriteInt32(AStream, columns);
  for (int c = 0; c < columns; ++c)
    StreamWriteStrA(AStream, StrToCodePage(FGrid.Column(c).NameID()));
  // Every data cell is written, so the count is columns times data rows; 3 columns and 4 data rows
  // give 12 cells.
  const int rows = FGrid.RowCount() - FGrid.FixedRows();
  StreamWriteInt32(AStream, columns * rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      StreamWriteInt32(AStream, c);
      StreamWriteInt32(AStream, r);
      StreamWriteStrUtf8Bom(AStream,
                            StoredValue(c, FGrid.Cells(c, r + FGrid.FixedRows())).toUtf8());
    }
}
