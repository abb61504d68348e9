#pragma once

// TkqFormCheckUpdates: the update-history window. At its first activation it loads the maker's
// history page, identifying the program as its user agent, and notes the time of the check; its
// footer holds the settings of the automatic check. Main thread only.

#include "framework/windows/FormCheckBrowser.h"

class QCheckBox;
class QSpinBox;

class TkqFormCheckUpdates : public TkqFormCheckBrowser {
  Q_OBJECT

 public:
  // Once per window: loads the history page (the wait included) and stores CheckUpdatesLast.
  void CheckForUpdates();
  bool CheckedForUpdates() const { return FCheckedForUpdates; }
  // The history page; tests point it elsewhere.
  void SetHistoryAddress(const QString& AAddress) { FHistoryAddress = AAddress; }

  bool NavigateAllowed(const QString& AAddress) const override;
  void LanguageCulture_SetNativeOnce() override;
  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;

 protected:
  void BuildForm() override;
  void FormCreate() override;
  void FormActivate() override { CheckForUpdates(); }
  void FormClose() override;

 private:
  QSpinBox* FseCheckUpdatesDays = nullptr;
  QCheckBox* FchbHighlightIfMajorUpgrade = nullptr;
  QString FHistoryAddress;
  bool FCheckedForUpdates = false;
};
