#pragma once

// TkqStatusBarHints: which text a status bar shows as hints come and go, and TkqHintTimer, the
// timer behind it. Main thread only; the status bar owns both and binds a QTimer to the timer.

#include <QString>
#include <functional>

// The one-shot timer that brings the default text back.
class TkqHintTimer {
 public:
  virtual ~TkqHintTimer() = default;
  virtual void Start(int AIntervalMs) = 0;
  virtual void Stop() = 0;
  virtual bool IsActive() const = 0;
};

// A hint shows until the next one or until the timer brings the default text back; the same
// hint twice in a row shows once. Interval 0: a hint stays until the next one.
class TkqStatusBarHints {
 public:
  using TkqShowEvent = std::function<void(const QString& AText)>;

  TkqStatusBarHints(TkqHintTimer& ATimer, TkqShowEvent AShow);

  // The text last shown.
  const QString& AutoHintNew() const { return FAutoHintNew; }
  const QString& AutoHintDef() const { return FAutoHintDef; }
  void SetAutoHintDef(const QString& AValue) { FAutoHintDef = AValue; }
  int AutoHintInterval() const { return FAutoHintInterval; }
  void SetAutoHintInterval(int AValue) { FAutoHintInterval = AValue; }

  // Shows the default text (the status bar does so once it is set up).
  void ShowDefault() { ShowAutoHintText(FAutoHintDef); }
  // A hint arrives: the default text, an empty text or a hint.
  void SetAutoHintText(const QString& AHintStr);
  // The timer fired: the default text shows again.
  void TimerTick();

 private:
  void ShowAutoHintText(const QString& AHintStr);
  void StartTimer();

  TkqHintTimer& FTimer;
  TkqShowEvent FShow;
  QString FAutoHintCur;  // the last hint set; empty while the default is set
  QString FAutoHintNew;
  QString FAutoHintDef;
  int FAutoHintInterval = 3750;
};
