// TkqStringGridDelegate: makes, fills and reads the grid's in-place editors. Main thread only.

#include "controls/StringGridDelegate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolButton>

#include "controls/StringGridTableModel.h"
#include "controls/model/StringGrid.h"
#include "foundation/StringHelpers.h"

namespace {

const QString kqTrue = QStringLiteral("True");
const QString kqFalse = QStringLiteral("False");

QStringList PickList(const TkqCollectionGridColumn& AColumn) {
  return StrSplitToArr(AColumn.ValueCommaSepList, QString(AColumn.ValueCommaSepChar), true);
}

// A line with a "..." button that fires the column's button event.
class TButtonEdit : public QWidget {
 public:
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
  QLineEdit* Line = nullptr;
};

}  // namespace

TkqStringGridDelegate::TkqStringGridDelegate(const TkqStringGridTableModel& AModel,
                                             QObject* AParent)
    : QStyledItemDelegate(AParent), FModel(AModel) {}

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
  TkqStringGrid& grid = FModel.Grid();
  const int col = AIndex.column();
  const TkqCollectionGridColumn& column = grid.Column(col);
  const bool readOnly = column.IsReadOnly;
  switch (EditorKind(grid, col, FModel.GridRow(AIndex.row()))) {
    case TkqGridEditorKind::PickList: {
      auto* combo = new QComboBox(AParent);
      combo->setEditable(true);
      combo->addItems(PickList(column));
      combo->setEnabled(!readOnly);
      return combo;
    }
    case TkqGridEditorKind::Check: {
      auto* check = new QCheckBox(AParent);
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

void TkqStringGridDelegate::SetCaretAtEnd(QWidget& AEditor, bool ASelectAll) {
  if (auto* plain = qobject_cast<QPlainTextEdit*>(&AEditor)) {
    QTextCursor cursor(plain->document());
    cursor.movePosition(QTextCursor::End,
                        ASelectAll ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    plain->setTextCursor(cursor);
    return;
  }
  QLineEdit* line = qobject_cast<QLineEdit*>(&AEditor);
  if (auto* combo = qobject_cast<QComboBox*>(&AEditor)) line = combo->lineEdit();
  if (auto* button = dynamic_cast<TButtonEdit*>(&AEditor)) line = button->Line;
  if (!line) return;
  if (ASelectAll)
    line->selectAll();
  else
    line->end(false);
}

void TkqStringGridDelegate::setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const {
  const QString text = AIndex.data(Qt::EditRole).toString();
  if (auto* combo = qobject_cast<QComboBox*>(AEditor))
    combo->setCurrentText(text);
  else if (auto* check = qobject_cast<QCheckBox*>(AEditor))
    check->setChecked(text.compare(kqTrue, Qt::CaseInsensitive) == 0);
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(AEditor))
    plain->setPlainText(text);
  else if (auto* line = qobject_cast<QLineEdit*>(AEditor))
    line->setText(text);
  else if (auto* button = dynamic_cast<TButtonEdit*>(AEditor))
    button->Line->setText(text);
  SetCaretAtEnd(*AEditor, true);
}

void TkqStringGridDelegate::setModelData(QWidget* AEditor, QAbstractItemModel* AModel,
                                         const QModelIndex& AIndex) const {
  QString text;
  if (auto* combo = qobject_cast<QComboBox*>(AEditor))
    text = combo->currentText();
  else if (auto* check = qobject_cast<QCheckBox*>(AEditor))
    text = check->isChecked() ? kqTrue : kqFalse;
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(AEditor))
    text = plain->toPlainText();
  else if (auto* line = qobject_cast<QLineEdit*>(AEditor))
    text = line->text();
  else if (auto* button = dynamic_cast<TButtonEdit*>(AEditor))
    text = button->Line->text();
  AModel->setData(AIndex, text, Qt::EditRole);
}

bool TkqStringGridDelegate::eventFilter(QObject* AEditor, QEvent* AEvent) {
  // The menu bar takes the focus while its menus are used from the keyboard and gives it back:
  // the edit stays open, as it does for a menu opened with the mouse.
  if (AEvent->type() == QEvent::FocusOut &&
      static_cast<const QFocusEvent*>(AEvent)->reason() == Qt::MenuBarFocusReason)
    return false;
  auto* plain = qobject_cast<QPlainTextEdit*>(AEditor);
  if (!plain || AEvent->type() != QEvent::KeyPress)
    return QStyledItemDelegate::eventFilter(AEditor, AEvent);
  const auto* key = static_cast<const QKeyEvent*>(AEvent);
  const bool shift = key->modifiers() & Qt::ShiftModifier;
  switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      emit commitData(plain);
      emit closeEditor(plain,
                       key->key() == Qt::Key_Tab && !shift ? EditNextItem : EditPreviousItem);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (shift) {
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
