#pragma once

// Routines the windows call on their controls: equal columns across a panel, the focused one
// of several controls, a panel painted like a window caption, a link's text, the caret of a
// text edit, tool tips of plain text, and an item view's cell brought into sight.
// Main thread only; nothing here owns a control.

#include <QList>
#include <QPoint>
#include <QString>

class QAbstractItemView;
class QModelIndex;
class QPainter;
class QPlainTextEdit;
class QWidget;

// Arrays of controls, and of groups of controls.
using TkqDynControlsArray = QList<QWidget*>;
using TkqDynControlsArray2D = QList<TkqDynControlsArray>;

// The panel's child widgets in child order, the hidden ones skipped when AVisibleOnly.
TkqDynControlsArray CollectPanelControls(const QWidget& APanel, bool AVisibleOnly);
// Lays the groups out as equal columns across the panel (LayoutColumns): every control of a
// group gets its column's left and width. Without groups every control of
// CollectPanelControls is a group of its own.
void LayoutPanelColumns(QWidget& APanel, int ALeftMargin, int ARightMargin, int AGap,
                        bool AVisibleOnly, const TkqDynControlsArray2D& AGroups = {});
// The first of AControls that has the focus within its window; nullptr when none has.
QWidget* FindFocusedControl(const TkqDynControlsArray& AControls);
// Paints AControl's rectangle like a caption bar, active or not, and ACaption on it in one
// line, vertically centred, elided at the end (also centred horizontally when AControl is a
// centred panel). AUseStyles draws the style's header; otherwise the rectangle inside a
// one-pixel border is filled with the highlight colour. Nothing for a null control.
void PaintPanelAsCaption(QPainter& APainter, const QWidget* AControl, const QString& ACaption,
                         bool AActive, bool AUseStyles);
// The rich text of a link to AHref that shows AText as it stands; the link takes the palette's
// link colour.
QString LinkText(const QString& AHref, const QString& AText);
// The caret's line (x) and column (y), from 0 or from 1.
QPoint GetCaretLineCol(bool AOneBased, const QPlainTextEdit& AEdit);
// Inserts AText before the start of the selection; nothing is removed and the selection moves
// with its text.
void InsertTextAtCaret(QPlainTextEdit& AEdit, const QString& AText);
// AText as a tool tip that shows it as it is: Qt takes a tip that looks like markup for rich
// text, so the text goes escaped into markup of its own.
QString PlainToolTip(const QString& AText);
// Scrolls each scroll area around AView, the nearest first, so that the cell at AIndex is in
// sight as far as the area's room allows: a view scrolls only its own contents.
void ShowCellInScrollAreas(const QAbstractItemView& AView, const QModelIndex& AIndex);
