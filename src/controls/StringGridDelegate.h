#pragma once

// TkqStringGridDelegate, the in-place editors of the string grid view, chosen per cell by its edit
// style and column: a pick list, a True/False check, a plain-text editor for multi-line columns, a
// masked line for password columns, a line with a "..." button for columns with a button event,
// else a line. Editors of read-only columns show the text without changing it. An editor opens
// with its whole text selected, so that the key that opened it replaces the value. In a
// multi-line editor too, Tab moves to the next cell and Enter ends the edit; Shift+Enter breaks
// the line. The edit stays open while the menu bar has the focus. Main thread only; the grid is
// not owned.

#include <QStyledItemDelegate>

class TkqStringGrid;
class TkqStringGridTableModel;

enum class TkqGridEditorKind { Line, PickList, Check, MultiLine, Password, Button };

class TkqStringGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  TkqStringGridDelegate(const TkqStringGridTableModel& AModel, QObject* AParent);

  // The editor a cell gets.
  static TkqGridEditorKind EditorKind(TkqStringGrid& AGrid, int ACol, int ARow);
  // The caret at the end of an editor's text, with all of the text selected or none of it.
  static void SetCaretAtEnd(QWidget& AEditor, bool ASelectAll);

  QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption,
                        const QModelIndex& AIndex) const override;
  void setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const override;
  void setModelData(QWidget* AEditor, QAbstractItemModel* AModel,
                    const QModelIndex& AIndex) const override;

 protected:
  bool eventFilter(QObject* AEditor, QEvent* AEvent) override;

 private:
  const TkqStringGridTableModel& FModel;
};
