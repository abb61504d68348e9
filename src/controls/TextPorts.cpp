// The text ports of the edit widgets.

#include "controls/TextPorts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// A plain or rich text edit: QPlainTextEdit and QTextEdit offer the same calls.
template <class TEdit>
class TTextEditPort : public TkqTextPort {
 public:
  explicit TTextEditPort(TEdit& AEdit) : FEdit(AEdit) {}

  QString Text() const override { return FEdit.toPlainText(); }
  int SelStart() const override { return FEdit.textCursor().selectionStart(); }
  int SelLength() const override {
    const QTextCursor cursor = FEdit.textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
  }
  void SetSelection(int AStart, int ALength) override {
    QTextCursor cursor = FEdit.textCursor();
    cursor.setPosition(AStart);
    cursor.setPosition(AStart + ALength, QTextCursor::KeepAnchor);
    FEdit.setTextCursor(cursor);
  }
  void ReplaceSelection(const QString& AText) override {
    QTextCursor cursor = FEdit.textCursor();
    cursor.insertText(AText);
    FEdit.setTextCursor(cursor);
  }

 private:
  TEdit& FEdit;
};

class TLineEditPort : public TkqTextPort {
 public:
  explicit TLineEditPort(QLineEdit& AEdit) : FEdit(AEdit) {}

  QString Text() const override { return FEdit.text(); }
  int SelStart() const override {
    return FEdit.hasSelectedText() ? FEdit.selectionStart() : FEdit.cursorPosition();
  }
  int SelLength() const override { return FEdit.selectionLength(); }
  void SetSelection(int AStart, int ALength) override {
    if (ALength > 0)
      FEdit.setSelection(AStart, ALength);
    else
      FEdit.setCursorPosition(AStart);
  }
  void ReplaceSelection(const QString& AText) override { FEdit.insert(AText); }

 private:
  QLineEdit& FEdit;
};

}  // namespace

std::unique_ptr<TkqTextPort> TextPortFor(QWidget* AWidget) {
  if (auto* combo = qobject_cast<QComboBox*>(AWidget)) AWidget = combo->lineEdit();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(AWidget))
    return std::make_unique<TTextEditPort<QPlainTextEdit>>(*plain);
  if (auto* rich = qobject_cast<QTextEdit*>(AWidget))
    return std::make_unique<TTextEditPort<QTextEdit>>(*rich);
  if (auto* line = qobject_cast<QLineEdit*>(AWidget)) return std::make_unique<TLineEditPort>(*line);
  return nullptr;
}
