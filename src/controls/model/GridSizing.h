#pragma once

// The string grid's geometry: column widths from each column's AutoWidth rule, row heights from
// the font and the cell texts, Tab across hidden cells, and how printed rows fall onto pages. Plain
// functions over a grid and an injected text measurer; main thread only, like the grid.

#include <QList>
#include <QString>
#include <QStringList>

class TkqStringGrid;

// Measures texts in the grid's font.
class TkqGridTextMeasurer {
 public:
  virtual ~TkqGridTextMeasurer() = default;
  virtual int TextWidth(const QString& AText) const = 0;
  // The height of AText laid out AWidth wide, wrapped at words when AWordWrap.
  virtual int TextHeight(const QString& AText, int AWidth, bool AWordWrap) const = 0;
};

// The widest of AStrings and of the texts in column ACol (all rows), plus 8.
int GetWidestStrDrawCol(const TkqStringGrid& AGrid, int ACol, const QStringList& AStrings,
                        const TkqGridTextMeasurer& AMeasurer);
// Widths from "N", "N+" (at least N, as wide as the widest text), "N%" (a share of what the
// others leave of AClientWidth, but never narrower than the longest word of the column's
// caption, which wraps) or empty (kept). A hidden column gets -GridLineWidth.
void ApplyColumnWidths(TkqStringGrid& AGrid, int AClientWidth,
                       const TkqGridTextMeasurer& AMeasurer);
// Row heights: at least max(round(1.6 x AFontPixels), AFontPixels + 2), more for taller cell
// texts and for captions wrapped at their words. ARowIdx -1 sets every row to the base and
// measures them all.
void ApplyRowHeights(TkqStringGrid& AGrid, int ARowIdx, int AFontPixels,
                     const TkqGridTextMeasurer& AMeasurer);

// The cell Tab (AForward) or Shift+Tab goes to from (ACol, ARow): the next data cell that is not
// hidden, row by row; from a fixed cell, the first (or last) one. False at the last (or first)
// such cell: the key then leaves the grid.
bool GridTabTarget(const TkqStringGrid& AGrid, int ACol, int ARow, bool AForward, int& ATargetCol,
                   int& ATargetRow);

// One printed page: the data rows [FirstRow, FirstRow + RowCount) below the fixed rows.
struct TkqGridPrintPage {
  int FirstRow = 0;
  int RowCount = 0;
  bool operator==(const TkqGridPrintPage&) const = default;
};
// Pages of APageHeight for the data rows of ARowHeights (hidden rows take no room) under a
// header AHeaderHeight high, AGridLine between rows. A row taller than a page gets a page of its
// own (printed clipped), so every row is printed.
QList<TkqGridPrintPage> GridPrintPages(const QList<int>& ARowHeights, int AHeaderHeight,
                                       int AGridLine, int APageHeight);
