// The text ports of the edit widgets.

#include "controls/TextPorts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

// A plain or rich text edit: QPlainTextEdit and QTextEdit offer the same calls.
template <class TEdit>
class TTextEditPort : public TkqTextPort {
 public:
  // The port holds only a QPointer: it never owns the edit, and once the edit is destroyed every
  // call below answers empty or does nothing.
  explicit TTextEditPort(TEdit& AEdit) : FEdit(&AEdit) {}

  QString Text() const override { return FEdit ? FEdit->toPlainText() : QString(); }
  int SelStart() const override { return FEdit ? FEdit->textCursor().selectionStart() : 0; }
  int SelLength() const override {
    if (!FEdit) return 0;
    const QTextCursor cursor = FEdit->textCursor();
    // The span between the cursor's two ends, 0 without a selection.
    return cursor.selectionEnd() - cursor.selectionStart();
  }
  void SetSelection(int AStart, int ALength) override {
    if (!FEdit) return;
    QTextCursor cursor = FEdit->textCursor();
    // The first call moves anchor and caret to AStart, the second drags the caret with the anchor
    // kept: AStart 3, ALength 4 selects 3 to 7.
    cursor.setPosition(AStart);
    cursor.setPosition(AStart + ALength, QTextCursor::KeepAnchor);
    // The cursor is a copy; setting it back is what shows the selection in the edit.
    FEdit->setTextCursor(cursor);
  }
  void ReplaceSelection(const QString& AText) override {
    if (!FEdit) return;
    QTextCursor cursor = FEdit->textCursor();
    // insertText replaces the selected text, or inserts at the caret when nothing is selected.
    cursor.insertText(AText);
    FEdit->setTextCursor(cursor);
  }
  bool Alive() const override { return !FEdit.isNull(); }

 private:
  QPointer<TEdit> FEdit;
};

class TLineEditPort : public TkqTextPort {
 public:
  explicit TLineEditPort(QLineEdit& AEdit) : FEdit(&AEdit) {}

  QString Text() const override { return FEdit ? FEdit->text() : QString(); }
  int SelStart() const override {
    if (!FEdit) return 0;
    // QLineEdit gives -1 as selectionStart without a selection, so the caret position stands in.
    return FEdit->hasSelectedText() ? FEdit->selectionStart() : FEdit->cursorPosition();
  }
  int SelLength() const override { return FEdit ? FEdit->selectionLength() : 0; }
  void SetSelection(int AStart, int ALength) override {
    if (!FEdit) return;
    // A zero length is a caret move, matching what SelStart reports without a selection.
    if (ALength > 0)
      FEdit->setSelection(AStart, ALength);
    else
      FEdit->setCursorPosition(AStart);
  }
  void ReplaceSelection(const QString& AText) override {
    if (FEdit) FEdit->insert(AText);
  }
  bool Alive() const override { return !FEdit.isNull(); }

 private:
  QPointer<QLineEdit> FEdit;
};

}  // namespace

std::unique_ptr<TkqTextPort> TextPortFor(QWidget* AWidget) {
  // A combo box stands for its line edit; a non-editable one has none, every cast below then fails
  // and the result is null.
  if (auto* combo = qobject_cast<QComboBox*>(AWidget)) AWidget = combo->lineEdit();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(AWidget))
    return std::make_unique<TTextEditPort<QPlainTextEdit>>(*plain);
  // A QTextEdit subclass such as QTextBrowser also gets the rich port.
  if (auto* rich = qobject_cast<QTextEdit*>(AWidget))
    return std::make_unique<TTextEditPort<QTextEdit>>(*rich);
  if (auto* line = qobject_cast<QLineEdit*>(AWidget)) return std::make_unique<TLineEditPort>(*line);
  return nullptr;
}
