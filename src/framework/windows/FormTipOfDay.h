#pragma once

// TkqFormTipOfDay: one tip at a time as a small HTML page in a browser view (or as plain text in
// a text view when the page cannot be shown), Previous and Next, and "Show tips on startup".
// Main thread only; the window owns its tips, host and controls.

#include "framework/TipsOfDay.h"
#include "framework/windows/DocViewer.h"
#include "framework/windows/FormGenericStructEx.h"

class QCheckBox;
class QPushButton;
class TkqStatusBar;

class TkqFormTipOfDay : public TkqFormGenericStructEx {
  Q_OBJECT

 public:
  ~TkqFormTipOfDay() override;

  // Shows the current tip and sets the states of Previous and Next.
  void ShowCurrentTip();
  const TkqTipsOfDay& Tips() const { return FTips; }
  TkqdvHost& Host() { return FHost; }

  void LanguageCulture_SetNativeOnce() override;
  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;

 protected:
  void BuildForm() override;
  void FormCreate() override;
  void showEvent(QShowEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;

 private:
  void HostNavigate(const QString& ANavID, bool& ANavAllow);

  QCheckBox* FchkTipsShow = nullptr;
  QPushButton* FbtnPrior = nullptr;
  QPushButton* FbtnNext = nullptr;
  TkqStatusBar* FstbInfo = nullptr;
  TkqdvHost FHost;
  TkqTipsOfDay FTips;
  bool FWaitingOnBrowser = false;
  bool FShown = false;
};
