// The edit commands by control kind.

#include "controls/EditActions.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeWidget>
#include <algorithm>

#include "controls/EmptyPasteGuard.h"
#include "controls/ListView.h"

namespace {

// One command: what it does to each kind of control (an empty entry: nothing).
struct TCommand {
  void (*Line)(QLineEdit&);
  void (*Plain)(QPlainTextEdit&);
  void (*Rich)(QTextEdit&);
  void (*List)(QTreeWidget&);
};

QWidget* Target(QWidget* AControl) {
  return AControl ? AControl : QApplication::focusWidget();
}

void Run(QWidget* AControl, const TCommand& ACommand) {
  QWidget* control = Target(AControl);
  if (!control) return;
  // The focus is on a combo box's own line edit; a combo box may also be named directly.
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    if (combo->lineEdit()) control = combo->lineEdit();
  }
  if (auto* line = qobject_cast<QLineEdit*>(control)) {
    if (ACommand.Line) ACommand.Line(*line);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
    if (ACommand.Plain) ACommand.Plain(*plain);
  } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
    if (ACommand.Rich) ACommand.Rich(*rich);
  } else if (auto* list = qobject_cast<QTreeWidget*>(control)) {
    if (ACommand.List) ACommand.List(*list);
  }
}

// Line edits inside a combo box: select all does nothing there.
bool InCombo(const QLineEdit& AEdit) {
  return qobject_cast<QComboBox*>(AEdit.parentWidget());
}

// The state of a multi-line edit: QPlainTextEdit and QTextEdit offer the same calls.
template <class TEdit>
void MemoState(const TEdit& AEdit, TkqEditState& AState) {
  AState.IsEdit = AState.IsMemo = true;
  AState.HasText = !AEdit.document()->isEmpty();
  AState.HasSel = AEdit.textCursor().hasSelection();
  AState.ReadOnly = AEdit.isReadOnly();
  AState.CanUndo = AEdit.document()->isUndoAvailable();
  AState.Wraps = AEdit.lineWrapMode() != TEdit::NoWrap;
}

}  // namespace

void EditActionCut(QWidget* AControl) {
  Run(AControl, {[](QLineEdit& e) { e.cut(); }, [](QPlainTextEdit& e) { e.cut(); },
                 [](QTextEdit& e) { e.cut(); }, nullptr});
}

void EditActionCopy(QWidget* AControl) {
  Run(AControl,
      {[](QLineEdit& e) { e.copy(); }, [](QPlainTextEdit& e) { e.copy(); },
       [](QTextEdit& e) { e.copy(); },
       [](QTreeWidget& l) { QApplication::clipboard()->setText(ListViewSelectedText(l)); }});
}

void EditActionPaste(QWidget* AControl) {
  // A text edit cannot paste from a clipboard that offers nothing (see TkqEmptyPasteGuard).
  Run(AControl, {[](QLineEdit& e) { e.paste(); },
                 [](QPlainTextEdit& e) {
                   if (!TkqEmptyPasteGuard::ClipboardOffersNothing()) e.paste();
                 },
                 [](QTextEdit& e) {
                   if (!TkqEmptyPasteGuard::ClipboardOffersNothing()) e.paste();
                 },
                 nullptr});
}

void EditActionDelete(QWidget* AControl) {
  Run(AControl, {[](QLineEdit& e) {
                   if (!e.isReadOnly() && e.hasSelectedText()) e.insert(QString());
                 },
                 [](QPlainTextEdit& e) {
                   if (!e.isReadOnly()) e.textCursor().removeSelectedText();
                 },
                 [](QTextEdit& e) {
                   if (!e.isReadOnly()) e.textCursor().removeSelectedText();
                 },
                 [](QTreeWidget& l) { ListViewDeleteSelected(l); }});
}

void EditActionSelectAll(QWidget* AControl) {
  Run(AControl, {[](QLineEdit& e) {
                   if (!InCombo(e)) e.selectAll();
                 },
                 [](QPlainTextEdit& e) { e.selectAll(); }, [](QTextEdit& e) { e.selectAll(); },
                 [](QTreeWidget& l) { l.selectAll(); }});
}

void EditActionUndo(QWidget* AControl) {
  Run(AControl, {[](QLineEdit& e) { e.undo(); }, [](QPlainTextEdit& e) { e.undo(); },
                 [](QTextEdit& e) { e.undo(); }, nullptr});
}

bool ClipboardHoldsText() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data) return false;
  if (data->hasText()) return true;
  // Text offered only with its character set named (text/plain;charset=utf-8) is text as well,
  // though hasText() leaves it out.
  const QStringList formats = data->formats();
  return std::any_of(formats.cbegin(), formats.cend(), [](const QString& AFormat) {
    return AFormat.startsWith(QLatin1String("text/plain;"));
  });
}

TkqEditState EditStateOf(const QWidget* AControl) {
  TkqEditState state;
  if (auto* line = qobject_cast<const QLineEdit*>(AControl)) {
    state.IsEdit = true;
    state.HasText = !line->text().isEmpty();
    state.HasSel = line->hasSelectedText();
    state.ReadOnly = line->isReadOnly();
    state.CanUndo = line->isUndoAvailable();
  } else if (auto* plain = qobject_cast<const QPlainTextEdit*>(AControl)) {
    MemoState(*plain, state);
  } else if (auto* text = qobject_cast<const QTextEdit*>(AControl)) {
    MemoState(*text, state);
  }
  return state;
}
