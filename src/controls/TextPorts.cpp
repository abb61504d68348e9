// The text ports of the edit widgets.

#include "controls/TextPorts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

QString TkqPlainTextEditPort::Text() const {
  return FEdit.toPlainText();
}

int TkqPlainTextEditPort::SelStart() const {
  return FEdit.textCursor().selectionStart();
}

int TkqPlainTextEditPort::SelLength() const {
  const QTextCursor cursor = FEdit.textCursor();
  return cursor.selectionEnd() - cursor.selectionStart();
}

void TkqPlainTextEditPort::SetSelection(int AStart, int ALength) {
  QTextCursor cursor = FEdit.textCursor();
  cursor.setPosition(AStart);
  cursor.setPosition(AStart + ALength, QTextCursor::KeepAnchor);
  FEdit.setTextCursor(cursor);
}

void TkqPlainTextEditPort::ReplaceSelection(const QString& AText) {
  QTextCursor cursor = FEdit.textCursor();
  cursor.insertText(AText);
  FEdit.setTextCursor(cursor);
}

QString TkqLineEditPort::Text() const {
  return FEdit.text();
}

int TkqLineEditPort::SelStart() const {
  return FEdit.hasSelectedText() ? FEdit.selectionStart() : FEdit.cursorPosition();
}

int TkqLineEditPort::SelLength() const {
  return FEdit.selectionLength();
}

void TkqLineEditPort::SetSelection(int AStart, int ALength) {
  if (ALength > 0)
    FEdit.setSelection(AStart, ALength);
  else
    FEdit.setCursorPosition(AStart);
}

void TkqLineEditPort::ReplaceSelection(const QString& AText) {
  FEdit.insert(AText);
}

std::unique_ptr<TkqTextPort> TextPortFor(QWidget* AWidget) {
  if (auto* combo = qobject_cast<QComboBox*>(AWidget)) AWidget = combo->lineEdit();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(AWidget))
    return std::make_unique<TkqPlainTextEditPort>(*plain);
  if (auto* line = qobject_cast<QLineEdit*>(AWidget))
    return std::make_unique<TkqLineEditPort>(*line);
  return nullptr;
}
