// The string grid's column widths, row heights and print pages. Main thread only.

#include "controls/model/GridSizing.h"

#include <cmath>

#include "controls/model/StringGrid.h"
#include "rtl/SysUtils.h"

namespace {

// The room a header cell leaves around its caption, and a pixel for a glyph that reaches past
// its rounded advance.
constexpr int kCaptionMargins = 8;
// Sizes a string grid's columns and rows, finds the Tab target, and splits printed rows into
// pages. ApplyColumnWidths first reads each column's AutoWidth rule, asking OnGetAutoWidth when it
// is set. It then zeroes every width and sets fixed widths and hidden columns, and shares what is
// left among the percent columns, all between InitDoSpec and FinitDoSpec. ApplyRowHeights measures
// cell texts at the current column widths, so it should run after the widths are set.
// GridTabTarget walks the data cells row by row past hidden ones, and GridPrintPages packs row
// heights into pages.
constexpr int kCaptionPadding = kCaptionMargins + 1;

// The number in front of a width rule's suffix; 0 when it is no number.
int RuleNumber(const QString& ARule) {
  // Only one trailing '+' or '%' is cut before trimming: "120+" gives 120, "30%" gives 30, " 40 "
  // gives 40 and "abc" gives 0.
  return StrToIntDef(Trim(ARule.endsWith(u'+') || ARule.endsWith(u'%') ? ARule.chopped(1) : ARule),
                     0);
}

// The narrowest a shared column may be: its caption's longest word, as the header wraps it.
int CaptionMinWidth(const TkqStringGrid& AGrid, int ACol, const TkqGridTextMeasurer& AMeasurer) {
  // Without a fixed row there is no caption, so there is no minimum.
  if (AGrid.FixedRows() == 0) return 0;
  int widest = 0;
  for (const QString& word : AGrid.Cells(ACol, 0).split(u' ', Qt::SkipEmptyParts))
    widest = qMax(widest, AMeasurer.TextWidth(word));
  // A widest word of 50 pixels gives 59; a caption of only spaces gives 0.
  return widest > 0 ? widest + kCaptionPadding : 0;
}

struct TWidthRule {
  int Col = 0;
  QString Width;
  bool Hidden = false;
};

}  // namespace

int GetWidestStrDrawCol(const TkqStringGrid& AGrid, int ACol, const QStringList& AStrings,
                        const TkqGridTextMeasurer& AMeasurer) {
  int widest = 0;
  for (const QString& s : AStrings) widest = qMax(widest, AMeasurer.TextWidth(s));
  // An out-of-range column measures only AStrings, so an empty list then gives 8.
  if (ACol >= 0 && ACol < AGrid.ColCount()) {
    for (int r = 0; r < AGrid.RowCount(); ++r)
      widest = qMax(widest, AMeasurer.TextWidth(AGrid.Cells(ACol, r)));
  }
  return widest + 8;
}

void ApplyColumnWidths(TkqStringGrid& AGrid, int AClientWidth,
                       const TkqGridTextMeasurer& AMeasurer) {
  const int lines = AGrid.GridLineWidth;
  QList<TWidthRule> rules;
  for (int i = 0; i < AGrid.Columns().Count(); ++i) {
    TkqCollectionGridColumn& column = AGrid.Column(i);
    // The handler's result is stored in AutoWidth, so it stays as the rule for later calls.
    if (column.OnGetAutoWidth) column.AutoWidth = column.OnGetAutoWidth(i);
    QString w = Trim(column.AutoWidth);
    // An empty rule keeps the current width as a plain number, and a negative width becomes 0.
    if (w.isEmpty()) w = QString::number(qMax(AGrid.ColWidths(i), 0));
    if (w.endsWith(u'+'))
      w = QString::number(qMax(RuleNumber(w), GetWidestStrDrawCol(AGrid, i, {}, AMeasurer)));
    rules.append({i, w, !column.Visible});
  }
  AGrid.InitDoSpec();
  // Every column starts at 0, so a column past Columns().Count(), which has no rule, stays 0.
  for (int c = 0; c < AGrid.ColCount(); ++c) AGrid.SetColWidths(c, 0);
  int hidden = 0;
  int percentSum = 0;
  int fixedSum = 0;
  QList<TWidthRule> shares;
  for (const TWidthRule& rule : rules) {
    if (rule.Col >= AGrid.ColCount()) continue;
    if (rule.Hidden) {
      AGrid.SetColWidths(rule.Col, -lines);
      ++hidden;
    } else if (rule.Width.endsWith(u'%')) {
      percentSum += RuleNumber(rule.Width);
      shares.append(rule);
    } else {
      const int width = RuleNumber(rule.Width);
      AGrid.SetColWidths(rule.Col, width);
      // A negative fixed width is set as given, but it is not taken from the room left.
      if (width > 0) fixedSum += width;
    }
  }
  // One grid line per visible column plus one, and the fixed widths, come off the client width:
  // client 500, four columns, none hidden, lines of 1 and fixed widths of 100 and 150 leave 500 -
  // 5 - 250 = 245.
  const int rest = AClientWidth - (AGrid.ColCount() - hidden + 1) * lines - fixedSum;
  // With no room, or no percent columns, or percents summing to 0, the percent columns keep the 0
  // set above.
  if (rest > 0 && !shares.isEmpty() && percentSum != 0) {
    int total = 0;
    for (const TWidthRule& rule : shares) {
      int width = qMax(int(std::nearbyint(double(rest) * RuleNumber(rule.Width) / percentSum)), 0);
      total += width;
      // Only the last share takes up a rounding overshoot: 245 split 1:1:1 rounds each share to
      // 82, a total of 246, so the last gets 81.
      if (&rule == &shares.last() && total > rest) width -= total - rest;
      // The caption's longest word is a floor even above the computed share.
      AGrid.SetColWidths(rule.Col, qMax(width, CaptionMinWidth(AGrid, rule.Col, AMeasurer)));
    }
  }
  AGrid.FinitDoSpec();
}

void ApplyRowHeights(TkqStringGrid& AGrid, int ARowIdx, int AFontPixels,
                     const TkqGridTextMeasurer& AMeasurer) {
  // 10 pixels give max(16, 12) = 16; 1 pixel gives max(2, 3) = 3.
  const int base = qMax(int(std::nearbyint(AFontPixels * 1.6)), AFontPixels + 2);
  AGrid.InitDoSpec();
  int first = ARowIdx;
  int last = ARowIdx;
  // A negative index means every row, and it also resets the default row height.
  if (ARowIdx < 0) {
    AGrid.SetDefaultRowHeight(base);
    first = 0;
    last = AGrid.RowCount() - 1;
  }
  for (int r = first; r <= last; ++r) {
    const bool fixedRow = r < AGrid.FixedRows();
    int height = base;
    for (int c = 0; c < AGrid.ColCount(); ++c) {
      // Blank or space-only cells never grow the row.
      const QString text = Trim(AGrid.Cells(c, r));
      if (text.isEmpty()) continue;
      // A caption wraps at its words, as a multi-line cell does.
      const int measured =
          fixedRow ? AMeasurer.TextHeight(text, AGrid.ColWidths(c) - kCaptionMargins, true)
                   : AMeasurer.TextHeight(text, AGrid.ColWidths(c) - 1, AGrid.Column(c).MultiLine);
      // A 20-pixel text with 1-pixel grid lines needs 20 + 2 + 2 = 24.
      height = qMax(height, measured + 2 * AGrid.GridLineWidth + 2);
    }
    AGrid.SetRowHeights(r, height);
  }
  AGrid.FinitDoSpec();
}

bool GridTabTarget(const TkqStringGrid& AGrid, int ACol, int ARow, bool AForward, int& ATargetCol,
                   int& ATargetRow) {
  const int firstCol = AGrid.FixedCols();
  const int firstRow = AGrid.FixedRows();
  const int cols = AGrid.ColCount() - firstCol;
  const int cells = cols * (AGrid.RowCount() - firstRow);
  // With no data cells there is no target.
  if (cells <= 0) return false;
  // Data cells numbered row by row; a start outside them comes before the first one.
  const bool inside = ACol >= firstCol && ARow >= firstRow;
  const int step = AForward ? 1 : -1;
  // Take 3 data columns with one fixed column and one fixed row: cell (2, 3) is index 2 * 3 + 1 =
  // 7. From outside, forward starts at -1 so the first step lands on 0, and backward starts at
  // cells so it lands on the last.
  int index = inside ? (ARow - firstRow) * cols + ACol - firstCol : (AForward ? -1 : cells);
  for (index += step; index >= 0 && index < cells; index += step) {
    const int col = firstCol + index % cols;
    const int row = firstRow + index / cols;
    if (!AGrid.IsCellHidden(col, row)) {
      ATargetCol = col;
      ATargetRow = row;
      return true;
    }
  }
  return false;
}

QList<TkqGridPrintPage> GridPrintPages(const QList<int>& ARowHeights, int AHeaderHeight,
                                       int AGridLine, int APageHeight) {
  QList<TkqGridPrintPage> pages;
  TkqGridPrintPage page;
  // Each page starts with the header and one grid line.
  int used = AHeaderHeight + AGridLine;
  for (int r = 0; r < ARowHeights.size(); ++r) {
    // A row of height 0 or less takes no room but still counts in the page's RowCount.
    const int height = ARowHeights[r] > 0 ? ARowHeights[r] + AGridLine : 0;
    // A page always takes its first row, even one taller than the page. With a page of 100, a
    // header of 20 and lines of 1, rows of 30 use 21 + 31 + 31 = 83; a third row would make 114,
    // so it starts the next page.
    if (page.RowCount > 0 && used + height > APageHeight) {
      pages.append(page);
      page = {r, 0};
      used = AHeaderHeight + AGridLine;
    }
    ++page.RowCount;
    used += height;
  }
  // An empty list of heights gives no pages.
  if (page.RowCount > 0) pages.append(page);
  return pages;
}
