#pragma once

// TkqEdtLinked: keeps a number edit and a slider on the same number: typing moves the slider,
// moving the slider writes the edit, and leaving either repairs the edit's text. Main thread
// only; the binding is a child of the edit and owns neither control.

#include <QObject>

#include "controls/model/EdtLinked.h"

class QLineEdit;
class QSlider;

class TkqEdtLinked : public QObject {
 public:
  // AClampMax: leaving with a number above the maximum writes the maximum.
  TkqEdtLinked(QLineEdit& AEdit, QSlider& ASlider, bool AClampMax = true);

  // Shows a stored value, clamped to the slider's range.
  void LoadValue(int AValue);
  int Value() const;

 private:
  TkqEdtLinkedRange Range() const;
  void EditChanged(const QString& AText);
  void SliderChanged(int APosition);
  void Exit();
  void WriteEdit(const QString& AText);

  QLineEdit& FEdit;
  QSlider& FSlider;
  const bool FClampMax;
};
