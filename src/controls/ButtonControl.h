#pragma once

// TkqButtonControl: a push, check or radio button with a three-state click cycle, a glyph and
// an automatic size; TkqCheckBox is its check-box kind. Main thread only; the parent owns it.

#include <QAbstractButton>

#include "controls/model/ButtonStates.h"

// Clicks (mouse, space, accelerator) advance the state through NextCheckState. Every state
// change emits stateClicked (for a push-like check or radio button only when something is
// connected to it) and then stateChanged, unless the change came from SetChecked_NoEvents.
// Connect to these two rather than to QAbstractButton::clicked.
class TkqButtonControl : public QAbstractButton {
  Q_OBJECT

 public:
  // A push button until a kind is chosen.
  explicit TkqButtonControl(QWidget* AParent = nullptr);

  bool IsButton() const { return FIsButton; }
  bool IsCheck() const { return FIsCheck; }
  bool IsRadio() const { return FIsRadio; }
  // The kind: push-like (AIsButton) and/or check or radio. No kind at all makes a push button.
  void SetKind(bool AIsButton, bool AIsCheck, bool AIsRadio);
  // Qt::AlignLeft puts the text before the box of a check or radio button.
  Qt::Alignment Alignment() const { return FAlignment; }
  void SetAlignment(Qt::Alignment AAlignment);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool AValue) { FAllowGrayed = AValue; }
  // With AutoSize the size hint is the automatic size of ButtonAutoSize.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);

  TCheckBoxState State() const { return FState; }
  void SetState(TCheckBoxState AValue);
  bool Checked() const { return FState == cbChecked; }
  void SetChecked(bool AValue);
  // SetChecked without stateChanged.
  void SetChecked_NoEvents(bool AValue);
  // Resizes the button to its automatic size, keeping its position (only with AutoSize).
  void AdjustSize();

  QSize sizeHint() const override;

 signals:
  void stateClicked();
  void stateChanged(TCheckBoxState AState);

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;

 private:
  bool IsPushLike() const { return FIsButton && (FIsCheck || FIsRadio); }
  QSize AutoSizeOf() const;

  Qt::Alignment FAlignment = Qt::AlignHCenter;
  bool FAllowGrayed = false;
  bool FIsButton = true;
  bool FIsCheck = false;
  bool FIsRadio = false;
  bool FAutoSize = false;
  bool FDisableStateChangeEvent = false;
  TCheckBoxState FState = cbUnchecked;
};

// A check box: a check, not push-like.
class TkqCheckBox : public TkqButtonControl {
  Q_OBJECT

 public:
  explicit TkqCheckBox(QWidget* AParent = nullptr);
};
