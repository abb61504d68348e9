#pragma once

// TkqStringGridDelegate, the in-place editors of the string grid view, chosen per cell by its edit
// style and column: a pick list, a True/False check, a plain-text editor for multi-line columns, a
// masked line for password columns, a line with a "..." button for columns with a button event,
// else a line. Editors of read-only columns show the text without changing it. An editor opens
// with its whole text selected, so that the key that opened it replaces the value. Its text goes
// into the cell as it changes, so the grid holds what the editor shows while the edit is open; a
// change of the cell from elsewhere shows in the editor; Esc puts back the text the cell had when
// the edit opened. In a multi-line editor too, Tab moves to the next cell and Enter ends the
// edit; Shift+Enter breaks the line. The edit stays open while the menu bar has the focus. Main
// thread only; the grid is not owned.

#include <QHash>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class TkqStringGrid;
class TkqStringGridTableModel;

enum class TkqGridEditorKind { Line, PickList, Check, MultiLine, Password, Button };

class TkqStringGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  TkqStringGridDelegate(TkqStringGridTableModel& AModel, QObject* AParent);

  // The editor a cell gets.
  static TkqGridEditorKind EditorKind(TkqStringGrid& AGrid, int ACol, int ARow);
  // The caret at the end of an editor's text, with all of the text selected or none of it.
  static void SetCaretAtEnd(QWidget& AEditor, bool ASelectAll);
  // The text an editor shows, as its cell would hold it.
  static QString EditorText(const QWidget& AEditor);

  QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption,
                        const QModelIndex& AIndex) const override;
  // The cell's text into the editor: all of it selected as the edit opens; later only a text the
  // editor does not show already, with the caret at its end (its own change leaves it alone).
  void setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const override;
  // Nothing: the editor has written its cell already.
  void setModelData(QWidget* AEditor, QAbstractItemModel* AModel,
                    const QModelIndex& AIndex) const override;
  void destroyEditor(QWidget* AEditor, const QModelIndex& AIndex) const override;

 protected:
  bool eventFilter(QObject* AEditor, QEvent* AEvent) override;

 private:
  // An open editor: its cell, the text the cell had when the edit opened, and whether the editor
  // has shown it yet.
  struct TOpenEdit {
    QPersistentModelIndex Cell;
    QString TextAtOpen;
    bool Shown = false;
  };
  QWidget* NewEditor(QWidget* AParent, const QModelIndex& AIndex) const;
  // Writes an open editor's text into its cell, unless the delegate is filling the editor.
  void EditorChanged(QWidget* AEditor) const;

  TkqStringGridTableModel& FModel;
  mutable QHash<const QWidget*, TOpenEdit> FOpenEdits;
  mutable bool FFilling = false;
};
