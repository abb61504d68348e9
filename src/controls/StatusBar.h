#pragma once

// TkqStatusBar: a status bar with panels that shows the status tips of its window for a limited
// time and then its default text. Main thread only; the window owns the bar, the bar owns its
// panels, its timer and its hint states.

#include <QList>
#include <QStatusBar>
#include <QTimer>

#include "controls/model/StatusBarHints.h"

class QLabel;

// Hints go to the simple text when the bar has no panels or SimplePanel is set, else to panel
// AutoHintPanelIndex. With AutoHint the bar takes the status tips of its window (hovered
// actions and widgets) as hints. With AutoHintPanelSizeMax the hint panel takes the width the
// other panels leave.
class TkqStatusBar : public QStatusBar {
 public:
  explicit TkqStatusBar(QWidget* AParent = nullptr);

  // Adds a panel AWidth wide (negative: no width, the panel is hidden); its index.
  int AddPanel(int AWidth);
  int PanelWidth(int AIndex) const { return FPanelWidths.value(AIndex); }
  void SetPanelWidth(int AIndex, int AWidth);
  int PanelCount() const { return int(FPanels.size()); }
  QLabel* Panel(int AIndex) const { return FPanels.value(AIndex); }
  QString PanelText(int AIndex) const;
  void SetPanelText(int AIndex, const QString& AText);
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool AValue);
  QString SimpleText() const { return currentMessage(); }

  bool AutoHint() const { return FAutoHint; }
  void SetAutoHint(bool AValue) { FAutoHint = AValue; }
  int AutoHintInterval() const { return FHints.AutoHintInterval(); }
  void SetAutoHintInterval(int AValue) { FHints.SetAutoHintInterval(AValue); }
  int AutoHintPanelIndex() const { return FAutoHintPanelIndex; }
  void SetAutoHintPanelIndex(int AValue);
  bool AutoHintPanelSizeMax() const { return FAutoHintPanelSizeMax; }
  void SetAutoHintPanelSizeMax(bool AValue);
  const QString& AutoHintDef() const { return FHints.AutoHintDef(); }
  // Sets the default text and shows it.
  void SetAutoHintDef(const QString& AValue);
  const QString& AutoHintNew() const { return FHints.AutoHintNew(); }
  void SetAutoHintText(const QString& AHintStr) { FHints.SetAutoHintText(AHintStr); }

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;

 private:
  class Timer : public TkqHintTimer {
   public:
    explicit Timer(QTimer& ATimer) : FTimer(ATimer) {}
    void Start(int AIntervalMs) override { FTimer.start(AIntervalMs); }
    void Stop() override { FTimer.stop(); }
    bool IsActive() const override { return FTimer.isActive(); }

   private:
    QTimer& FTimer;
  };

  void ShowAutoHintText(const QString& AText);
  void ApplyPanelStretch();

  // The window whose status tips the bar takes (its parent may change after creation).
  void WatchWindow();

  QList<QLabel*> FPanels;
  QList<int> FPanelWidths;
  bool FSimplePanel = false;
  bool FAutoHint = false;
  int FAutoHintPanelIndex = -1;
  bool FAutoHintPanelSizeMax = false;
  QTimer FQTimer;
  Timer FTimer{FQTimer};
  TkqStatusBarHints FHints;
  QWidget* FWatchedWindow = nullptr;
};
