// Layout, focus, caption painting, caret, tool tip and scrolling routines.

#include "controls/ControlRoutines.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyleOptionHeader>
#include <QTextBlock>

#include "controls/Panel.h"
#include "controls/model/ColumnLayout.h"

TkqDynControlsArray CollectPanelControls(const QWidget& APanel, bool AVisibleOnly) {
  TkqDynControlsArray controls;
  // Direct children only; isHidden is checked rather than isVisible, so a child of a hidden panel
  // still counts unless it was hidden itself.
  for (QWidget* child : APanel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!AVisibleOnly || !child->isHidden()) controls.append(child);
  return controls;
}

void LayoutPanelColumns(QWidget& APanel, int ALeftMargin, int ARightMargin, int AGap,
                        bool AVisibleOnly, const TkqDynControlsArray2D& AGroups) {
  TkqDynControlsArray2D groups = AGroups;
  // With no groups given, each control forms its own group and gets its own column, in child
  // order.
  if (groups.isEmpty())
    for (QWidget* control : CollectPanelControls(APanel, AVisibleOnly)) groups.append({control});
  const QList<TkqColumnSpan> columns =
      LayoutColumns(APanel.width(), ALeftMargin, ARightMargin, AGap, int(groups.size()));
  // Only x and width are set; each control keeps its y and height.
  for (int i = 0; i < groups.size(); ++i)
    for (QWidget* control : groups[i])
      control->setGeometry(columns[i].Left, control->y(), columns[i].Width, control->height());
}

QWidget* FindFocusedControl(const TkqDynControlsArray& AControls) {
  for (QWidget* control : AControls)
    if (control && control->window()->focusWidget() == control) return control;
  return nullptr;
}

void PaintPanelAsCaption(QPainter& APainter, const QWidget* AControl, const QString& ACaption,
                         bool AActive, bool AUseStyles) {
  if (!AControl) return;
  const QPalette::ColorGroup group = AActive ? QPalette::Active : QPalette::Inactive;
  const QPalette& palette = AControl->palette();
  QRect rect = AControl->rect();
  int flags = Qt::TextSingleLine | Qt::AlignVCenter;
  APainter.save();
  APainter.setFont(AControl->font());
  // Only a TkqPanel can centre its caption; every other control keeps it left-aligned.
  if (const auto* panel = dynamic_cast<const TkqPanel*>(AControl);
      panel && panel->Alignment().testFlag(Qt::AlignHCenter))
    flags |= Qt::AlignHCenter;
  const int border = 1;
  // The caption is inset by a 1 px border on every side.
  rect.adjust(border, border, -border, -border);
  if (AUseStyles) {
    QStyleOptionHeader option;
    option.initFrom(AControl);
    option.rect = rect;
    // An active caption is drawn with the header's hover state.
    option.state = AActive ? (option.state | QStyle::State_MouseOver) : option.state;
    AControl->style()->drawControl(QStyle::CE_HeaderSection, &option, &APainter, AControl);
    APainter.setPen(palette.color(group, QPalette::ButtonText));
  } else {
    APainter.fillRect(rect, palette.color(group, QPalette::Highlight));
    APainter.setPen(palette.color(group, QPalette::HighlightedText));
  }
  // The text is cut with an ellipsis to fit the inset width.
  const QString text = APainter.fontMetrics().elidedText(ACaption, Qt::ElideRight, rect.width());
  APainter.drawText(rect, flags, text);
  APainter.restore();
}

QString LinkText(const QString& AHref, const QString& AText) {
  // Both parts are escaped, so a quote or ampersand cannot break the tag.
  return QStringLiteral("<a href=\"%1\">%2</a>").arg(AHref.toHtmlEscaped(), AText.toHtmlEscaped());
}

QPoint GetCaretLineCol(bool AOneBased, const QPlainTextEdit& AEdit) {
  const QTextCursor cursor = AEdit.textCursor();
  const int offset = AOneBased ? 1 : 0;
  // x is the line and y the column: a caret at the start of the third line gives (3, 1) one-based
  // and (2, 0) zero-based.
  return {cursor.blockNumber() + offset, cursor.positionInBlock() + offset};
}

void InsertTextAtCaret(QPlainTextEdit& AEdit, const QString& AText) {
  QTextCursor selection = AEdit.textCursor();
  // A separate cursor inserts at the selection's start, so the selection is not replaced.
  QTextCursor insert(AEdit.document());
  insert.setPosition(selection.selectionStart());
  const int anchor = selection.anchor(), position = selection.position();
  insert.insertText(AText);
  // The selection is then moved forward by the text's length, keeping its direction: a selection
  // from 5 to 8 with "ab" inserted becomes 7 to 10.
  selection.setPosition(anchor + int(AText.size()));
  selection.setPosition(position + int(AText.size()), QTextCursor::KeepAnchor);
  AEdit.setTextCursor(selection);
}

QString PlainToolTip(const QString& AText) {
  // An empty text stays empty so that no tip is shown.
  if (AText.isEmpty()) return AText;  // no tip at all
  // The text is escaped so it is not read as rich text, and pre-wrap keeps its spaces and line
  // breaks.
  return QStringLiteral("<span style=\"white-space: pre-wrap\">") + AText.toHtmlEscaped() +
         QStringLiteral("</span>");
}

void ShowCellInScrollAreas(const QAbstractItemView& AView, const QModelIndex& AIndex) {
  const QRect cell = AView.visualRect(AIndex);
  // An empty rectangle means there is no cell to show.
  if (cell.isEmpty()) return;
  // The cell with the view's frame beside it.
  const int frame = AView.frameWidth();
  const QRect wanted = cell.adjusted(-frame, -frame, frame, frame);
  // Every enclosing scroll area, nearest first, is scrolled, so nested areas each bring the cell
  // into view.
  for (QWidget* parent = AView.parentWidget(); parent; parent = parent->parentWidget()) {
    auto* area = qobject_cast<QScrollArea*>(parent);
    // A parent that is not a scroll area, or that has no widget, is passed over and the walk goes
    // on.
    if (!area || !area->widget()) continue;
    // Its middle, with margins that reach its far edges.
    const QPoint at = AView.viewport()->mapTo(area->widget(), wanted.topLeft());
    const int w = wanted.width(), h = wanted.height();
    // For a width of 31 the point is 15 px in and the margin is 16, so the area from 1 px before
    // the left edge to the right edge must be visible.
    area->ensureVisible(at.x() + w / 2, at.y() + h / 2, w - w / 2, h - h / 2);
  }
}
