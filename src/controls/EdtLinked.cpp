// The linked number edit and slider.

#include "controls/EdtLinked.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QValidator>
#include <algorithm>

namespace {

// Applies the change rule to typed text before the edit takes it, so its listeners hear only
// the settled text.
class TTypingRule : public QValidator {
 public:
  TTypingRule(QObject* AParent, const QSlider& ASlider) : QValidator(AParent), FSlider(ASlider) {}

  State validate(QString& AInput, int& APos) const override {
    AInput = EdtLinkedEditChange(AInput, {FSlider.minimum(), FSlider.maximum()}).Text;
    APos = std::min(APos, int(AInput.size()));
    return Acceptable;
  }

 private:
  const QSlider& FSlider;
};

}  // namespace

TkqEdtLinked::TkqEdtLinked(QLineEdit& AEdit, QSlider& ASlider, bool AClampMax)
    : QObject(&AEdit), FEdit(AEdit), FSlider(ASlider), FClampMax(AClampMax) {
  FEdit.setValidator(new TTypingRule(this, FSlider));
  connect(&FEdit, &QLineEdit::textChanged, this, &TkqEdtLinked::EditChanged);
  connect(&FSlider, &QSlider::valueChanged, this, &TkqEdtLinked::SliderChanged);
  // Leaving the edit (or Return in it) repairs its text. Moving the focus from the edit to the
  // slider leaves the edit, and the slider writes only numbers in range.
  connect(&FEdit, &QLineEdit::editingFinished, this, &TkqEdtLinked::Exit);
}

void TkqEdtLinked::LoadValue(int AValue) {
  const TkqEdtLinkedState state = EdtLinkedLoadValue(AValue, Range());
  const QSignalBlocker blocker(FSlider);
  FSlider.setValue(state.Position);
  WriteEdit(state.Text);
}

int TkqEdtLinked::Value() const {
  return FSlider.value();
}

TkqEdtLinkedRange TkqEdtLinked::Range() const {
  return {FSlider.minimum(), FSlider.maximum()};
}

void TkqEdtLinked::EditChanged(const QString& AText) {
  const TkqEdtLinkedState state = EdtLinkedEditChange(AText, Range());
  {
    const QSignalBlocker blocker(FSlider);
    FSlider.setValue(state.Position);
  }
  if (state.Text != AText) {
    // Text set by a program: its own write is a change too, and the re-run finds the text
    // settled. The caret stays where it was, as far as the shorter text allows.
    const int caret = FEdit.cursorPosition();
    FEdit.setText(state.Text);
    FEdit.setCursorPosition(std::min(caret, int(state.Text.size())));
  }
}

void TkqEdtLinked::SliderChanged(int APosition) {
  WriteEdit(EdtLinkedTrackBarChange(APosition));
}

void TkqEdtLinked::Exit() {
  WriteEdit(EdtLinkedEditExit(FEdit.text(), Range(), FSlider.value(), FClampMax));
}

void TkqEdtLinked::WriteEdit(const QString& AText) {
  if (FEdit.text() == AText) return;
  const QSignalBlocker blocker(FEdit);
  FEdit.setText(AText);
}
