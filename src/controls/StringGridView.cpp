// TkqStringGridView: binding, sizes, keys, focus and printing. Main thread only.

#include "controls/StringGridView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScopeGuard>
#include <utility>

#include "controls/Printing.h"
#include "controls/StringGridDelegate.h"
#include "controls/StringGridTableModel.h"
#include "controls/model/GridSizing.h"

namespace {

class TFontMeasurer : public TkqGridTextMeasurer {
 public:
  explicit TFontMeasurer(const QFont& AFont) : FMetrics(AFont) {}
  int TextWidth(const QString& AText) const override { return FMetrics.horizontalAdvance(AText); }
  int TextHeight(const QString& AText, int AWidth, bool AWordWrap) const override {
    const int flags = AWordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    // The box is at least 1 wide and 1<<20 high, so the bounding rect's height is the text's full
    // height, wrapped or on one line.
    return FMetrics.boundingRect(QRect(0, 0, qMax(AWidth, 1), 1 << 20), flags, AText).height();
  }

 private:
  QFontMetrics FMetrics;
};

int FontPixels(const QFont& AFont) {
  // The font's line height in pixels, given to ApplyRowHeights as the base row height.
  return QFontMetrics(AFont).height();
}

}  // namespace

TkqStringGridView::TkqStringGridView(QWidget* AParent)
    : QTableView(AParent), FModel(std::make_unique<TkqStringGridTableModel>(FGrid)) {
  setModel(FModel.get());
  setItemDelegate(new TkqStringGridDelegate(*FModel, this));
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setTextElideMode(Qt::ElideNone);  // captions wrap instead
  setSelectionMode(QAbstractItemView::SingleSelection);
  // AnyKeyPressed opens an editor on the typed key. The delegate selects the whole text, so that
  // key replaces it.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  // A reset also clears the view's current index, so the current cell is shown again. Widths are
  // recomputed from their rules only when the column count changed; otherwise the grid's own
  // widths are reapplied.
  connect(FModel.get(), &QAbstractItemModel::modelReset, this, [this] {
    // New columns get their widths from their rules.
    if (FShownColCount != FGrid.ColCount()) {
      FShownColCount = FGrid.ColCount();
      ResizeCols();
    }
    ShowGeometry();
    ShowCurrent();
  });
  // Breaks the loop in which SetCurrent leads to ShowCurrent, ShowCurrent to currentChanged, and
  // currentChanged back to SetCurrent: ShowCurrent only sets an index that differs.
  FGrid.OnCurrentChanged = [this] { ShowCurrent(); };
  FShownColCount = FGrid.ColCount();
  ShowGeometry();
  ShowCurrent();
}

TkqStringGridView::~TkqStringGridView() {
  FGrid.OnCurrentChanged = nullptr;
  // Clears the callback and detaches the model before FModel is destroyed along with the view.
  setModel(nullptr);
}

void TkqStringGridView::ShowGeometry() {
  const bool header = FModel->HeaderRows() > 0;
  horizontalHeader()->setVisible(header);
  // Header height comes from grid row 0, at least 1 pixel.
  if (header) horizontalHeader()->setFixedHeight(qMax(FGrid.RowHeights(0), 1));
  for (int c = 0; c < FGrid.ColCount(); ++c) {
    const int width = FGrid.ColWidths(c);
    // A width or height of 0 or less hides the column or row.
    setColumnHidden(c, width <= 0);
    if (width > 0) setColumnWidth(c, width);
  }
  for (int r = 0; r < FModel->rowCount(); ++r) {
    const int height = FGrid.RowHeights(FModel->GridRow(r));
    setRowHidden(r, height <= 0);
    if (height > 0) setRowHeight(r, height);
  }
}

void TkqStringGridView::ShowCurrent() {
  // With a header, grid cell (2, 3) becomes model row 2, column 2. A header row maps to row -1,
  // which gives an invalid index.
  const QModelIndex cell = FModel->index(FModel->ModelRow(FGrid.Row()), FGrid.Col());
  if (cell != currentIndex()) setCurrentIndex(cell);
}

void TkqStringGridView::currentChanged(const QModelIndex& ACurrent, const QModelIndex& APrevious) {
  QTableView::currentChanged(ACurrent, APrevious);
  // An invalid index, meaning no current cell, leaves the grid's current cell as it was.
  if (ACurrent.isValid()) FGrid.SetCurrent(ACurrent.column(), FModel->GridRow(ACurrent.row()));
}

QModelIndex TkqStringGridView::moveCursor(CursorAction AAction, Qt::KeyboardModifiers AModifiers) {
  const QModelIndex current = currentIndex();
  // Tab moves follow the grid's own target rule; with no target the current cell stays.
  if (AAction == MoveNext || AAction == MovePrevious) {
    int col = 0;
    int row = 0;
    if (!GridTabTarget(FGrid, FGrid.Col(), FGrid.Row(), AAction == MoveNext, col, row))
      return current;
    return FModel->index(FModel->ModelRow(row), col);
  }
  const QModelIndex next = QTableView::moveCursor(AAction, AModifiers);
  // Other moves use Qt's target, but are refused when it is not selectable, as fixed cells are and
  // as every cell is in read-only GUI mode.
  return next.isValid() && !(FModel->flags(next) & Qt::ItemIsSelectable) ? current : next;
}

void TkqStringGridView::EndEdit() {
  if (state() != EditingState) return;
  QWidget* editor = QApplication::focusWidget();
  while (editor && editor->parentWidget() != viewport()) editor = editor->parentWidget();
  if (!editor) return;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool TkqStringGridView::HasFocusWithin() const {
  return Holds(QApplication::focusWidget());
}

bool TkqStringGridView::Holds(const QWidget* AControl) const {
  return AControl && (AControl == this || isAncestorOf(AControl));
}

void TkqStringGridView::ResizeCols() {
  // Column widths are fitted to the viewport's width, measured with the view's font.
  ApplySizes([this] { ApplyColumnWidths(FGrid, viewport()->width(), TFontMeasurer(font())); });
}

void TkqStringGridView::ResizeRows(int ARowIdx) {
  ApplySizes([this, ARowIdx] {
    ApplyRowHeights(FGrid, ARowIdx, FontPixels(font()), TFontMeasurer(font()));
  });
}

void TkqStringGridView::ApplySizes(const std::function<void()>& AApply) {
  // The layout callback is detached while sizes change, so each change does not reset the model.
  // The guard puts it back when the scope ends, after the single ShowGeometry below.
  const std::function<void()> layout = std::exchange(FGrid.OnLayoutChanged, nullptr);
  const auto restore = qScopeGuard([this, &layout] { FGrid.OnLayoutChanged = layout; });
  AApply();
  ShowGeometry();
}

void TkqStringGridView::resizeEvent(QResizeEvent* AEvent) {
  QTableView::resizeEvent(AEvent);
  ResizeCols();
  // Recomputes every row; -1 stands for all of them.
  ResizeRows(-1);
}

void TkqStringGridView::focusInEvent(QFocusEvent* AEvent) {
  if (FAlwaysPassFocusTo) {
    // While a target is set, focus arriving here goes straight on with the same reason, and the
    // view never takes it.
    FAlwaysPassFocusTo->setFocus(AEvent->reason());
    return;
  }
  QTableView::focusInEvent(AEvent);
}

bool TkqStringGridView::TabLeavesGrid(const QKeyEvent& AKey, bool& AForward) const {
  if (AKey.key() != Qt::Key_Tab && AKey.key() != Qt::Key_Backtab) return false;
  AForward = AKey.key() == Qt::Key_Tab && !(AKey.modifiers() & Qt::ShiftModifier);
  int col = 0;
  int row = 0;
  // Ctrl+Tab always leaves the grid; a plain Tab or Backtab leaves only when the grid has no cell
  // to move to.
  return (AKey.modifiers() & Qt::ControlModifier) ||
         !GridTabTarget(FGrid, FGrid.Col(), FGrid.Row(), AForward, col, row);
}

void TkqStringGridView::LeaveGrid(bool AForward) {
  // The widget's own chain: the view's would take the key as a move between cells.
  QWidget::focusNextPrevChild(AForward);  // NOLINT(bugprone-parent-virtual-call): as said above
}

bool TkqStringGridView::edit(const QModelIndex& AIndex, EditTrigger ATrigger, QEvent* AEvent) {
  const bool wasOpen = indexWidget(AIndex);
  if (!QTableView::edit(AIndex, ATrigger, AEvent)) return false;
  QWidget* editor = indexWidget(AIndex);
  // A reopened editor already has the filter, and its caret is left alone.
  if (!editor || wasOpen) return true;
  // Installed after the delegate's filter, so it sees the keys first.
  editor->installEventFilter(this);
  // The key typed has replaced the value the delegate selected.
  if (ATrigger != AnyKeyPressed) TkqStringGridDelegate::SetCaretAtEnd(*editor, false);
  return true;
}

bool TkqStringGridView::eventFilter(QObject* AWatched, QEvent* AEvent) {
  auto* editor = qobject_cast<QWidget*>(AWatched);
  bool forward = true;
  // Only key presses that leave the grid, on the view's own editors (direct children of the
  // viewport), are taken here. Everything else goes to the base filter.
  if (AEvent->type() != QEvent::KeyPress || !editor || editor->parentWidget() != viewport() ||
      !TabLeavesGrid(*static_cast<QKeyEvent*>(AEvent), forward))
    return QTableView::eventFilter(AWatched, AEvent);
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
  LeaveGrid(forward);
  // Returning true keeps the delegate's filter from taking this Tab as a move to the next cell.
  return true;
}

void TkqStringGridView::keyPressEvent(QKeyEvent* AEvent) {
  if (bool forward = true; TabLeavesGrid(*AEvent, forward)) {
    LeaveGrid(forward);
    AEvent->accept();
    return;
  }
  // Enter with no modifier other than the keypad one opens the current cell. When edit refuses,
  // the key falls through to the base handler.
  if ((AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) &&
      !(AEvent->modifiers() & ~Qt::KeypadModifier) && state() != EditingState &&
      edit(currentIndex(), EditKeyPressed, AEvent))
    return;
  const int row = FGrid.Row();
  // The last row counts only when it is not fixed, so a grid of nothing but fixed rows never
  // grows.
  const bool lastRow = row == FGrid.RowCount() - 1 && row >= FGrid.FixedRows();
  if (AEvent->key() == Qt::Key_Down && AEvent->modifiers() == Qt::NoModifier && FGrid.AutoAddRows &&
      lastRow && !FGrid.IsRowEmpty(row, true, gcrelAllRowCellsEmpty)) {
    const int col = FGrid.Col();
    FGrid.AddRow();
    FGrid.SetCurrent(col, row + 1);
    AEvent->accept();
    return;
  }
  QTableView::keyPressEvent(AEvent);
}

QRect TkqStringGridView::PrintPageRect(const QPaintDevice& APrinter) const {
  // The printer page in the view's own dots, scaled between both DPIs, so that layout done in
  // screen pixels fits the page.
  return {0, 0, PrinterScaleValue(APrinter.width(), logicalDpiX(), APrinter.logicalDpiX()),
          PrinterScaleValue(APrinter.height(), logicalDpiY(), APrinter.logicalDpiY())};
}

int TkqStringGridView::PrintGridLineWidth() const {
  // A 1-pixel line prints 2 wide; any other width, 0 included, is kept.
  return FGrid.GridLineWidth == 1 ? 2 : FGrid.GridLineWidth;
}

QList<TkqGridPrintPageCells> TkqStringGridView::PrintGridPages(const QPaintDevice& APrinter) const {
  const QRect page = PrintPageRect(APrinter);
  // Sizes are fitted to the page on a copy, so the grid on screen keeps its own widths and
  // heights.
  TkqStringGrid copy;
  copy.Assign(&FGrid);
  copy.SetColumns(FGrid.Columns());
  copy.GridLineWidth = PrintGridLineWidth();
  const TFontMeasurer measurer(font());
  ApplyColumnWidths(copy, page.width(), measurer);
  ApplyRowHeights(copy, -1, FontPixels(font()), measurer);
  const TkqStringGridTableModel model(copy);
  const QFontMetrics metrics(font());

  const int line = copy.GridLineWidth;
  int headerHeight = 0;
  // Every fixed row takes its height plus one line here, since each page repeats them all.
  for (int r = 0; r < copy.FixedRows(); ++r) headerHeight += qMax(copy.RowHeights(r), 0) + line;
  QList<int> heights;
  for (int r = copy.FixedRows(); r < copy.RowCount(); ++r) heights << copy.RowHeights(r);

  // The cells of ARow at AY into ACells; the height the row takes.
  const auto layRow = [&](int ARow, int AY, TkqGridPrintPageCells& ACells) {
    const int height = copy.RowHeights(ARow);
    const int modelRow = model.ModelRow(ARow);
    int x = 0;
    for (int c = 0; c < copy.ColCount(); ++c) {
      const int width = copy.ColWidths(c);
      if (width <= 0) continue;
      TkqGridPrintCell& cell = ACells.emplace_back();
      cell.Rect = QRect(x, AY, width + line, height + line);
      cell.TextRect = cell.Rect.adjusted(line + 2, line + 1, -2, -1);
      cell.Fixed = ARow < copy.FixedRows();
      const bool wrap = cell.Fixed || copy.Column(c).MultiLine;
      const QString text =
          modelRow < 0 ? copy.Cells(c, ARow) : model.index(modelRow, c).data().toString();
      // Text that does not wrap is cut to the text width with an ellipsis.
      cell.Text = wrap ? text : metrics.elidedText(text, Qt::ElideRight, cell.TextRect.width());
      const QVariant align = modelRow < 0
                                 ? model.headerData(c, Qt::Horizontal, Qt::TextAlignmentRole)
                                 : model.index(modelRow, c).data(Qt::TextAlignmentRole);
      cell.TextFlags =
          int(align.value<Qt::Alignment>()) | (wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
      x += width + line;
    }
    return height > 0 ? height + line : 0;
  };

  QList<TkqGridPrintPageCells> pages;
  // FirstRow counts from the first non-fixed row, hence the offset by FixedRows below.
  for (const TkqGridPrintPage& rows : GridPrintPages(heights, headerHeight, line, page.height())) {
    TkqGridPrintPageCells& cells = pages.emplace_back();
    int y = 0;
    for (int r = 0; r < copy.FixedRows(); ++r) y += layRow(r, y, cells);
    for (int i = 0; i < rows.RowCount; ++i)
      y += layRow(copy.FixedRows() + rows.FirstRow + i, y, cells);
  }
  return pages;
}

bool TkqStringGridView::PrintGridInDoc(QPagedPaintDevice& APrinter) {
  QPainter painter;
  // Returns false when printing cannot begin.
  if (!BeginPrinting(painter, APrinter)) return false;
  const QList<TkqGridPrintPageCells> pages = PrintGridPages(APrinter);
  const QRect page = PrintPageRect(APrinter);
  const int line = PrintGridLineWidth();
  PrinterMapToScreenDpi(painter, *this, APrinter);
  painter.setFont(MappedPrinterFont(font(), *this, APrinter));
  painter.setPen(QPen(palette().color(QPalette::Text), line));
  for (int p = 0; p < pages.size(); ++p) {
    if (p > 0) APrinter.newPage();
    for (const TkqGridPrintCell& cell : pages[p]) {
      painter.save();
      // Clipped to both the cell and the page, so a cell that crosses the page edge is cut off
      // there.
      painter.setClipRect(cell.Rect.intersected(page));
      // The fill comes first, so the border and text are drawn on top of it.
      if (cell.Fixed) painter.fillRect(cell.Rect, palette().button());
      painter.drawRect(cell.Rect);
      painter.drawText(cell.TextRect, cell.TextFlags, cell.Text);
      painter.restore();
    }
  }
  return painter.end();
}
