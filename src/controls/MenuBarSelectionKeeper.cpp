// TkqMenuBarSelectionKeeper: remembering a line edit's selection and putting it back.

#include "controls/MenuBarSelectionKeeper.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenuBar>

namespace {

// The line edit of AWidget: itself, or an editable combo box's (the focus events go to the box).
QLineEdit* LineEditOf(QObject* AWidget) {
  if (auto* combo = qobject_cast<QComboBox*>(AWidget)) return combo->lineEdit();
  return qobject_cast<QLineEdit*>(AWidget);
}

}  // namespace

void TkqMenuBarSelectionKeeper::FocusEvent(QObject* AWidget, const QFocusEvent& AEvent) {
  if (AEvent.type() == QEvent::FocusOut) {
    QLineEdit* edit = LineEditOf(AWidget);
    if (!edit) return;
    const bool toMenuBar = AEvent.reason() == Qt::MenuBarFocusReason;
    FEdit = toMenuBar && edit->hasSelectedText() ? edit : nullptr;
    if (!FEdit) return;
    const int caret = edit->cursorPosition();
    FAnchor = caret == edit->selectionStart() ? edit->selectionEnd() : edit->selectionStart();
    FLength = caret - FAnchor;
  } else if (AEvent.type() == QEvent::FocusIn && qobject_cast<QWidget*>(AWidget)) {
    // A widget's own FocusIn: the style is told of each change too.
    if (FEdit && qobject_cast<QMenuBar*>(AWidget) && !FEdit->hasSelectedText())
      FEdit->setSelection(FAnchor, FLength);
    FEdit = nullptr;
  }
}
