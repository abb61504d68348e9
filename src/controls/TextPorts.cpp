// The text ports of the edit widgets.

#include "controls/TextPorts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

TkqPlainTextEditPort::TkqPlainTextEditPort(QPlainTextEdit& AEdit) : FEdit(&AEdit) {}

QString TkqPlainTextEditPort::Text() const {
  return FEdit ? FEdit->toPlainText() : QString();
}

int TkqPlainTextEditPort::SelStart() const {
  return FEdit ? FEdit->textCursor().selectionStart() : 0;
}

int TkqPlainTextEditPort::SelLength() const {
  if (!FEdit) return 0;
  const QTextCursor cursor = FEdit->textCursor();
  return cursor.selectionEnd() - cursor.selectionStart();
}

void TkqPlainTextEditPort::SetSelection(int AStart, int ALength) {
  if (!FEdit) return;
  QTextCursor cursor = FEdit->textCursor();
  cursor.setPosition(AStart);
  cursor.setPosition(AStart + ALength, QTextCursor::KeepAnchor);
  FEdit->setTextCursor(cursor);
}

void TkqPlainTextEditPort::ReplaceSelection(const QString& AText) {
  if (!FEdit) return;
  QTextCursor cursor = FEdit->textCursor();
  cursor.insertText(AText);
  FEdit->setTextCursor(cursor);
}

TkqLineEditPort::TkqLineEditPort(QLineEdit& AEdit) : FEdit(&AEdit) {}

QString TkqLineEditPort::Text() const {
  return FEdit ? FEdit->text() : QString();
}

int TkqLineEditPort::SelStart() const {
  if (!FEdit) return 0;
  return FEdit->hasSelectedText() ? FEdit->selectionStart() : FEdit->cursorPosition();
}

int TkqLineEditPort::SelLength() const {
  return FEdit ? FEdit->selectionLength() : 0;
}

void TkqLineEditPort::SetSelection(int AStart, int ALength) {
  if (!FEdit) return;
  if (ALength > 0)
    FEdit->setSelection(AStart, ALength);
  else
    FEdit->setCursorPosition(AStart);
}

void TkqLineEditPort::ReplaceSelection(const QString& AText) {
  if (FEdit) FEdit->insert(AText);
}

std::unique_ptr<TkqTextPort> TextPortFor(QWidget* AWidget) {
  if (auto* combo = qobject_cast<QComboBox*>(AWidget)) AWidget = combo->lineEdit();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(AWidget))
    return std::make_unique<TkqPlainTextEditPort>(*plain);
  if (auto* line = qobject_cast<QLineEdit*>(AWidget))
    return std::make_unique<TkqLineEditPort>(*line);
  return nullptr;
}
