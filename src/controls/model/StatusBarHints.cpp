// TkqStatusBarHints: the hint states of a status bar.

#include "controls/model/StatusBarHints.h"

#include <utility>

TkqStatusBarHints::TkqStatusBarHints(TkqHintTimer& ATimer, TkqShowEvent AShow)
    : FTimer(ATimer), FShow(std::move(AShow)) {}

void TkqStatusBarHints::SetAutoHintText(const QString& AHintStr) {
  if (AHintStr == FAutoHintDef) {
    if (FTimer.IsActive()) FTimer.Stop();
    FAutoHintCur.clear();
    ShowAutoHintText(AHintStr);
  } else if (AHintStr.isEmpty()) {
    if (FAutoHintNew == FAutoHintDef) return;
    FAutoHintCur.clear();
    ShowAutoHintText(AHintStr);
    StartTimer();
  } else {
    // Also after the timer showed the default: the same hint is not shown twice in a row.
    if (AHintStr == FAutoHintCur) return;
    FAutoHintCur = AHintStr;
    ShowAutoHintText(AHintStr);
    StartTimer();
  }
}

void TkqStatusBarHints::TimerTick() {
  ShowAutoHintText(FAutoHintDef);
  FTimer.Stop();
}

void TkqStatusBarHints::ShowAutoHintText(const QString& AHintStr) {
  FAutoHintNew = AHintStr;
  if (FShow) FShow(AHintStr);
}

void TkqStatusBarHints::StartTimer() {
  if (FAutoHintInterval > 0) FTimer.Start(FAutoHintInterval);
}
