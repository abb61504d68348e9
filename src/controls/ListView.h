#pragma once

// Helpers for report-style list views (a QTreeWidget of top-level rows): deleting, selecting,
// moving rows with their selection, and the selected rows as text. Main thread only; the tree
// owns its items.

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// Deletes every selected row.
void ListViewDeleteSelected(QTreeWidget& AListView);
// Selects row AIndex, or the last row when AIndex is beyond it; False (nothing selected) for a
// negative index or an empty list.
bool ListViewSelectIndex(QTreeWidget& AListView, int AIndex);
// Exchanges the places of two rows; a selection stays on the contents it was on.
void ListViewSwapItems(QTreeWidget& AListView, QTreeWidgetItem& AUpper, QTreeWidgetItem& AUnder);
bool ListItemCanMoveUp(const QTreeWidget& AListView, const QTreeWidgetItem& AItem);
bool ListViewCanMoveDown(const QTreeWidget& AListView, const QTreeWidgetItem& AItem);
// Move a row one place, nothing for the first row up or the last row down.
void ListViewMoveItemUp(QTreeWidget& AListView, QTreeWidgetItem& AItem);
void ListViewMoveItemDown(QTreeWidget& AListView, QTreeWidgetItem& AItem);
// The selected rows in list order, one per line (CR LF), trimmed: each row's first column,
// followed by a space and each further column when the view selects whole rows.
QString ListViewSelectedText(const QTreeWidget& AListView);
