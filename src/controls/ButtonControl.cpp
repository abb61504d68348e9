// TkqButtonControl and TkqCheckBox: kinds, states, painting and automatic size.

#include "controls/ButtonControl.h"

#include <QEvent>
#include <QMetaMethod>
#include <QStyleOptionButton>
#include <QStylePainter>

TkqButtonControl::TkqButtonControl(QWidget* AParent) : QAbstractButton(AParent) {
  // Every click advances the state, whatever the kind; FAllowGrayed is passed so that
  // NextCheckState decides whether the grayed state is in the cycle.
  connect(this, &QAbstractButton::clicked, this,
          [this] { SetState(NextCheckState(FState, FAllowGrayed)); });
}

void TkqButtonControl::SetKind(bool AIsButton, bool AIsCheck, bool AIsRadio) {
  // Neither check nor radio forces push-like, so SetKind(false, false, false) still makes a push
  // button, while AIsButton together with AIsCheck makes a push-like check.
  FIsButton = AIsButton || (!AIsCheck && !AIsRadio);
  FIsCheck = AIsCheck;
  FIsRadio = AIsRadio;
  // sizeHint depends on the kind, so layouts must ask for it again.
  updateGeometry();
  update();
}

void TkqButtonControl::SetAlignment(Qt::Alignment AAlignment) {
  if (AAlignment == FAlignment) return;
  FAlignment = AAlignment;
  update();
}

void TkqButtonControl::SetAutoSize(bool AValue) {
  FAutoSize = AValue;
  updateGeometry();
  // Turning AutoSize off leaves the current size as it is, because AdjustSize only resizes while
  // FAutoSize is set.
  AdjustSize();
}

void TkqButtonControl::SetState(TCheckBoxState AValue) {
  if (AValue == FState) return;
  // The state is stored and a repaint queued before either signal, so handlers read the new
  // State().
  FState = AValue;
  update();
  if (!IsPushLike() || isSignalConnected(QMetaMethod::fromSignal(&TkqButtonControl::stateClicked)))
    emit stateClicked();
  // The flag holds back only stateChanged; stateClicked above still fires during
  // SetChecked_NoEvents.
  if (!FDisableStateChangeEvent) emit stateChanged(FState);
}

void TkqButtonControl::SetChecked(bool AValue) {
  // Checked() is true only for cbChecked, so SetChecked(false) on a grayed control changes
  // nothing, while SetChecked(true) on it moves to cbChecked.
  if (AValue != Checked()) SetState(AValue ? cbChecked : cbUnchecked);
}

void TkqButtonControl::SetChecked_NoEvents(bool AValue) {
  // SetState emits its signals during the call below, so clearing the flag afterwards covers them
  // all.
  FDisableStateChangeEvent = true;
  SetChecked(AValue);
  FDisableStateChangeEvent = false;
}

QSize TkqButtonControl::AutoSizeOf() const {
  const QSize text = fontMetrics().size(Qt::TextSingleLine | Qt::TextExpandTabs, this->text());
  // A missing icon adds no width, and the current height is passed in as well.
  return ButtonAutoSize(FIsButton, text, icon().isNull() ? 0 : iconSize().width(), height());
}

void TkqButtonControl::AdjustSize() {
  if (FAutoSize) resize(AutoSizeOf());
}

QSize TkqButtonControl::sizeHint() const {
  if (FAutoSize) return AutoSizeOf();
  QStyleOptionButton option;
  option.initFrom(this);
  option.text = text();
  option.icon = icon();
  option.iconSize = iconSize();
  const QSize content = fontMetrics().size(Qt::TextShowMnemonic, text());
  // The padding goes on the text size before the style adds its own margins for the kind.
  if (FIsButton)
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, content + QSize(8, 4), this);
  return style()->sizeFromContents(FIsRadio ? QStyle::CT_RadioButton : QStyle::CT_CheckBox, &option,
                                   content + QSize(20, 0), this);
}

void TkqButtonControl::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  option.initFrom(this);
  option.text = text();
  option.icon = icon();
  option.iconSize = iconSize();
  if (isDown()) option.state |= QStyle::State_Sunken;
  option.state |= FState == cbChecked  ? QStyle::State_On
                  : FState == cbGrayed ? QStyle::State_NoChange
                                       : QStyle::State_Off;
  if (FIsButton) {
    // A push-like button draws sunken for grayed as well as checked, so any state but unchecked
    // looks pressed.
    if (FState != cbUnchecked) option.state |= QStyle::State_Sunken;
    painter.drawControl(QStyle::CE_PushButton, option);
    return;
  }
  // The text goes before the box when the alignment asks for the left.
  if (FAlignment & Qt::AlignLeft)
    option.direction = layoutDirection() == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight;
  painter.drawControl(FIsRadio ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, option);
}

void TkqButtonControl::changeEvent(QEvent* AEvent) {
  QAbstractButton::changeEvent(AEvent);
  // A new font changes the text metrics, so the automatic size is worked out again.
  if (AEvent->type() == QEvent::FontChange) AdjustSize();
}

TkqCheckBox::TkqCheckBox(QWidget* AParent) : TkqButtonControl(AParent) {
  SetKind(false, true, false);
}
