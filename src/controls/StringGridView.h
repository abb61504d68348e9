#pragma once

// TkqStringGridView, the string grid's table view: it owns a TkqStringGrid and shows it through
// a TkqStringGridTableModel with the grid's in-place editors, applies its column widths and row
// heights, adds a row on Down at the end, lets Tab leave it at its ends and Ctrl+Tab anywhere,
// passes the focus on when asked and prints the grid. Typing on a cell replaces its value; F2,
// Enter and a double click open the edit on the whole value with the caret at its end.
// Main thread only.

#include <QList>
#include <QPointer>
#include <QRect>
#include <QTableView>
#include <functional>
#include <memory>

#include "controls/model/StringGrid.h"

class QPagedPaintDevice;
class QPaintDevice;
class TkqStringGridTableModel;

// A cell as the grid prints it, in the view's pixels from the top left of its page: its box with
// its grid lines, and its text as the view shows it, in its own box with the flags of
// QPainter::drawText (a text that is not wrapped is elided to its box, as on the screen).
struct TkqGridPrintCell {
  QRect Rect;
  QRect TextRect;
  QString Text;
  int TextFlags = 0;
  bool Fixed = false;  // a caption, filled with the button colour
};
using TkqGridPrintPageCells = QList<TkqGridPrintCell>;

class TkqStringGridView : public QTableView {
  Q_OBJECT
 public:
  explicit TkqStringGridView(QWidget* AParent = nullptr);
  ~TkqStringGridView() override;

  TkqStringGrid& Grid() { return FGrid; }
  TkqStringGridTableModel& TableModel() const { return *FModel; }

  // Column widths from the AutoWidth rules over the view's width; row heights from the font
  // and the texts (ARowIdx -1: all rows).
  void ResizeCols();
  void ResizeRows(int ARowIdx);
  // Prints every data row under the fixed rows, page by page, its letters at their size on the
  // screen; a row taller than a page is printed clipped on a page of its own. False when the
  // printer cannot start.
  bool PrintGridInDoc(QPagedPaintDevice& APrinter);
  // The cells PrintGridInDoc prints on each page of APrinter: the columns laid out across the
  // page in the view's pixels, the rows sized for their texts.
  QList<TkqGridPrintPageCells> PrintGridPages(const QPaintDevice& APrinter) const;

  using QTableView::edit;
  // Ends an open cell edit, keeping what was typed; the grid keeps the focus.
  void EndEdit();
  // The grid or its cell editor has the focus / is AControl.
  bool HasFocusWithin() const;
  bool Holds(const QWidget* AControl) const;

  // When set, the grid hands the focus to this control as it gets it.
  void SetAlwaysPassFocusTo(QWidget* AControl) { FAlwaysPassFocusTo = AControl; }

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  // An editor the view opens passes its Tab keys by the view first; one not opened by typing
  // shows the caret at the end of the value.
  bool edit(const QModelIndex& AIndex, EditTrigger ATrigger, QEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  void focusInEvent(QFocusEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void currentChanged(const QModelIndex& ACurrent, const QModelIndex& APrevious) override;
  // Tab runs across the data cells row by row past hidden ones, up to the last; other moves
  // never land on a fixed cell.
  QModelIndex moveCursor(CursorAction AAction, Qt::KeyboardModifiers AModifiers) override;

 private:
  // Whether AKey takes the focus out of the grid: Ctrl+Tab and Ctrl+Shift+Tab from any cell, Tab
  // from the last data cell and Shift+Tab from the first; AForward is its direction.
  bool TabLeavesGrid(const QKeyEvent& AKey, bool& AForward) const;
  // The focus on to the control after (AForward) or before the grid.
  void LeaveGrid(bool AForward);
  // Sizes are the view's alone: AApply sets them without the model's reset, which would drop an
  // open cell edit and the focus in it; the view then shows them.
  void ApplySizes(const std::function<void()>& AApply);
  // The grid's sizes and current cell onto the view.
  void ShowGeometry();
  void ShowCurrent();
  // A printed page in the view's pixels, as PrinterMapToScreenDpi maps them; the width of the
  // printed grid lines (a hairline would vanish on paper).
  QRect PrintPageRect(const QPaintDevice& APrinter) const;
  int PrintGridLineWidth() const;

  TkqStringGrid FGrid;
  std::unique_ptr<TkqStringGridTableModel> FModel;
  QPointer<QWidget> FAlwaysPassFocusTo;
  int FShownColCount = 0;
};
