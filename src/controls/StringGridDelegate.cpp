// TkqStringGridDelegate: makes, fills and reads the grid's in-place editors, whose texts go into
// their cells as they change. Main thread only.

#include "controls/StringGridDelegate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QToolButton>

#include "controls/StringGridTableModel.h"
#include "controls/model/StringGrid.h"
#include "foundation/StringHelpers.h"

namespace {

// The texts a check editor writes back, and the only pick-list pair that turns a pick list into a
// check. They are compared without regard to case when read, in EditorKind and ShowText, but
// EditorText writes them exactly as spelled here.
const QString kqTrue = QStringLiteral("True");
const QString kqFalse = QStringLiteral("False");

// Cuts the column's value list at its separator character. The resulting items fill the combo, and
// EditorKind tests them for the True/False pair.
QStringList PickList(const TkqCollectionGridColumn& AColumn) {
  return StrSplitToArr(AColumn.ValueCommaSepList, QString(AColumn.ValueCommaSepChar), true);
}

// A line with a "..." button that fires the column's button event.
class TButtonEdit : public QWidget {
 public:
  // The line and the button sit with no margins or spacing, so the pair fills the cell. The focus
  // proxy passes focus given to the editor on to the line, so typed keys land there. A click calls
  // the column's event with a null sender, and only when one is set.
  TButtonEdit(QWidget* AParent, const TNotifyEvent& AOnClick) : QWidget(AParent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Line = new QLineEdit(this);
    Line->setObjectName(QStringLiteral("edtCell"));
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("btnCell"));
    button->setText(QStringLiteral("..."));
    layout->addWidget(Line);
    layout->addWidget(button);
    setFocusProxy(Line);
    connect(button, &QToolButton::clicked, this, [AOnClick] {
      if (AOnClick) AOnClick(nullptr);
    });
  }
  // Owned by this widget through its parent, so it goes when the editor goes.
  QLineEdit* Line = nullptr;
};

// The line of an editor that edits in one.
QLineEdit* LineOf(QWidget& AEditor) {
  // The class declares no Q_OBJECT, so qobject_cast cannot see it and dynamic_cast is used. A
  // check or plain-text editor gets null here, which callers treat as having no line.
  if (auto* combo = qobject_cast<QComboBox*>(&AEditor)) return combo->lineEdit();
  if (auto* button = dynamic_cast<TButtonEdit*>(&AEditor)) return button->Line;
  return qobject_cast<QLineEdit*>(&AEditor);
}

// A check is ticked only for "True" in any case; every other text, the empty one included, unticks
// it. An editor that matches no branch is left as it is.
void ShowText(QWidget& AEditor, const QString& AText) {
  if (auto* combo = qobject_cast<QComboBox*>(&AEditor))
    combo->setCurrentText(AText);
  else if (auto* check = qobject_cast<QCheckBox*>(&AEditor))
    check->setChecked(AText.compare(kqTrue, Qt::CaseInsensitive) == 0);
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(&AEditor))
    plain->setPlainText(AText);
  else if (QLineEdit* line = LineOf(AEditor))
    line->setText(AText);
}

// Calls AChanged on every change of what the editor shows.
template <typename Changed>
void ConnectChanges(QWidget& AEditor, const QObject* AContext, Changed AChanged) {
  // The branches test editors in the same order as ShowText and EditorText, so each kind is read,
  // filled and watched through the same widget. AContext is the receiver, so the connection ends
  // when that object is destroyed.
  if (auto* combo = qobject_cast<QComboBox*>(&AEditor))
    QObject::connect(combo, &QComboBox::editTextChanged, AContext, AChanged);
  else if (auto* check = qobject_cast<QCheckBox*>(&AEditor))
    QObject::connect(check, &QCheckBox::toggled, AContext, AChanged);
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(&AEditor))
    QObject::connect(plain, &QPlainTextEdit::textChanged, AContext, AChanged);
  else if (QLineEdit* line = LineOf(AEditor))
    QObject::connect(line, &QLineEdit::textChanged, AContext, AChanged);
}

}  // namespace

TkqStringGridDelegate::TkqStringGridDelegate(TkqStringGridTableModel& AModel, QObject* AParent)
    : QStyledItemDelegate(AParent), FModel(AModel) {}

// For example, a pick list "true,FALSE" cut into two items gives Check, while "True,False,Maybe"
// gives PickList. Simple cells fall to the column tests: password comes first, so a password
// column that is also multi-line gets a masked line.
TkqGridEditorKind TkqStringGridDelegate::EditorKind(TkqStringGrid& AGrid, int ACol, int ARow) {
  const TkqCollectionGridColumn& column = AGrid.Column(ACol);
  switch (AGrid.GetEditStyle(ACol, ARow)) {
    case esPickList: {
      const QStringList items = PickList(column);
      if (items.size() == 2 && items[0].compare(kqTrue, Qt::CaseInsensitive) == 0 &&
          items[1].compare(kqFalse, Qt::CaseInsensitive) == 0)
        return TkqGridEditorKind::Check;
      return TkqGridEditorKind::PickList;
    }
    case esEllipsis:
      return TkqGridEditorKind::Button;
    case esSimple:
      break;
  }
  if (!column.ValuePasswordChar.isNull()) return TkqGridEditorKind::Password;
  if (column.MultiLine) return TkqGridEditorKind::MultiLine;
  return TkqGridEditorKind::Line;
}

QWidget* TkqStringGridDelegate::createEditor(QWidget* AParent, const QStyleOptionViewItem&,
                                             const QModelIndex& AIndex) const {
  // The cell and its edit text are recorded before the change signals are connected. This lets Esc
  // put the opening text back, and lets EditorChanged find the entry.
  QWidget* editor = NewEditor(AParent, AIndex);
  FOpenEdits.insert(editor, {AIndex, AIndex.data(Qt::EditRole).toString()});
  ConnectChanges(*editor, this, [this, editor] { EditorChanged(editor); });
  return editor;
}

void TkqStringGridDelegate::destroyEditor(QWidget* AEditor, const QModelIndex& AIndex) const {
  // First: a closed editor writes nothing more, whatever it signals as it goes.
  FOpenEdits.remove(AEditor);
  QStyledItemDelegate::destroyEditor(AEditor, AIndex);
}

// A read-only column still opens an editor. Combos and checks are disabled and text editors are
// set read-only, so a text can be selected and a button still fires its event.
QWidget* TkqStringGridDelegate::NewEditor(QWidget* AParent, const QModelIndex& AIndex) const {
  TkqStringGrid& grid = FModel.Grid();
  const int col = AIndex.column();
  const TkqCollectionGridColumn& column = grid.Column(col);
  const bool readOnly = column.IsReadOnly;
  switch (EditorKind(grid, col, FModel.GridRow(AIndex.row()))) {
    case TkqGridEditorKind::PickList: {
      auto* combo = new QComboBox(AParent);
      // Editable, so a text not in the list can be typed; currentText then returns that typed
      // text.
      combo->setEditable(true);
      combo->addItems(PickList(column));
      combo->setEnabled(!readOnly);
      return combo;
    }
    case TkqGridEditorKind::Check: {
      auto* check = new QCheckBox(AParent);
      // Paints the box's background, so the cell text drawn underneath does not show through
      // around the box.
      check->setAutoFillBackground(true);
      check->setEnabled(!readOnly);
      return check;
    }
    case TkqGridEditorKind::MultiLine: {
      auto* plain = new QPlainTextEdit(AParent);
      plain->setReadOnly(readOnly);
      return plain;
    }
    case TkqGridEditorKind::Password: {
      auto* line = new QLineEdit(AParent);
      line->setEchoMode(QLineEdit::Password);
      line->setReadOnly(readOnly);
      return line;
    }
    case TkqGridEditorKind::Button: {
      auto* edit = new TButtonEdit(AParent, column.OnButtonClick);
      edit->Line->setReadOnly(readOnly);
      return edit;
    }
    case TkqGridEditorKind::Line:
      break;
  }
  auto* line = new QLineEdit(AParent);
  line->setReadOnly(readOnly);
  return line;
}

// A new cursor starts at position 0. Moving it to End with KeepAnchor therefore selects the whole
// document, while MoveAnchor only places the caret. An editor with no line, such as a check, is
// left unchanged.
void TkqStringGridDelegate::SetCaretAtEnd(QWidget& AEditor, bool ASelectAll) {
  if (auto* plain = qobject_cast<QPlainTextEdit*>(&AEditor)) {
    QTextCursor cursor(plain->document());
    cursor.movePosition(QTextCursor::End,
                        ASelectAll ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    plain->setTextCursor(cursor);
    return;
  }
  QLineEdit* line = LineOf(AEditor);
  if (!line) return;
  if (ASelectAll)
    line->selectAll();
  else
    line->end(false);
}

// A TButtonEdit is neither a combo nor a QLineEdit, so it is reached only by the dynamic_cast. Any
// other widget gives an empty text.
QString TkqStringGridDelegate::EditorText(const QWidget& AEditor) {
  if (const auto* combo = qobject_cast<const QComboBox*>(&AEditor)) return combo->currentText();
  if (const auto* check = qobject_cast<const QCheckBox*>(&AEditor))
    return check->isChecked() ? kqTrue : kqFalse;
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&AEditor))
    return plain->toPlainText();
  if (const auto* line = qobject_cast<const QLineEdit*>(&AEditor)) return line->text();
  if (const auto* button = dynamic_cast<const TButtonEdit*>(&AEditor)) return button->Line->text();
  return QString();
}

// Example: right after createEditor, Shown is false, so the text is filled and selected whole.
// When the editor's own write echoes back through dataChanged, the texts match and the method
// returns with the caret untouched. A different text set elsewhere is refilled, with the caret at
// its end and nothing selected.
void TkqStringGridDelegate::setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const {
  const QString text = AIndex.data(Qt::EditRole).toString();
  auto edit = FOpenEdits.find(AEditor);
  const bool opening = edit == FOpenEdits.end() || !edit->Shown;
  if (edit != FOpenEdits.end()) edit->Shown = true;
  if (!opening && EditorText(*AEditor) == text) return;
  {
    // Holds FFilling while the text goes in, so the change signals it raises do not write the text
    // back into the cell.
    const QScopedValueRollback filling(FFilling, true);
    ShowText(*AEditor, text);
  }
  SetCaretAtEnd(*AEditor, opening);
}

void TkqStringGridDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {
  // Nothing left to write: the editor wrote each change as it came, and an editor that was not
  // changed (a check opened on an empty cell) leaves its cell as it was.
}

// Writes nothing while filling, for an editor that is already closed, or when the cell's row or
// column has gone and the persistent index turned invalid. The model refuses writes to read-only
// columns.
void TkqStringGridDelegate::EditorChanged(QWidget* AEditor) const {
  const auto edit = FOpenEdits.constFind(AEditor);
  if (FFilling || edit == FOpenEdits.cend() || !edit->Cell.isValid()) return;
  FModel.setData(edit->Cell, EditorText(*AEditor), Qt::EditRole);
}

bool TkqStringGridDelegate::eventFilter(QObject* AEditor, QEvent* AEvent) {
  // Esc drops the edit: the cell takes back its text, then the editor closes.
  if (AEvent->type() == QEvent::KeyPress &&
      static_cast<const QKeyEvent*>(AEvent)->key() == Qt::Key_Escape) {
    // The event goes on to the base filter after this, and that filter closes the editor on Esc,
    // so the text is restored first.
    const auto edit = FOpenEdits.constFind(qobject_cast<QWidget*>(AEditor));
    if (edit != FOpenEdits.cend() && edit->Cell.isValid())
      FModel.setData(edit->Cell, edit->TextAtOpen, Qt::EditRole);
  }
  // The menu bar, and a menu whose items are chosen by keys, take the focus while they are used
  // and give it back: the edit stays open, as it does for a menu that leaves the focus alone.
  if (AEvent->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(AEvent)->reason();
    // Returning here without calling the base filter keeps that filter from committing and closing
    // the editor on this loss of focus.
    if (reason == Qt::MenuBarFocusReason || reason == Qt::PopupFocusReason) return false;
  }
  auto* plain = qobject_cast<QPlainTextEdit*>(AEditor);
  if (!plain || AEvent->type() != QEvent::KeyPress)
    return QStyledItemDelegate::eventFilter(AEditor, AEvent);
  const auto* key = static_cast<const QKeyEvent*>(AEvent);
  const bool shift = key->modifiers() & Qt::ShiftModifier;
  switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // commitData reaches setModelData, which writes nothing; the cell already holds the text.
      // Shift+Tab arrives as Backtab, so both keys lead to the previous cell.
      emit commitData(plain);
      emit closeEditor(plain,
                       key->key() == Qt::Key_Tab && !shift ? EditNextItem : EditPreviousItem);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (shift) {
        // Inserts at the caret and replaces any selection, as typing would.
        plain->textCursor().insertText(QStringLiteral("\n"));
      } else {
        emit commitData(plain);
        emit closeEditor(plain, NoHint);
      }
      return true;
    default:
      return QStyledItemDelegate::eventFilter(AEditor, AEvent);
  }
}
