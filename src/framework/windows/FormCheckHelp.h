#pragma once

// TkqFormCheckHelp: the help viewer, which shows the program folder's help/index.html at every
// activation and keeps links outside the program folder out of its view. Main thread only.

#include "framework/windows/FormCheckBrowser.h"

class TkqFormCheckHelp : public TkqFormCheckBrowser {
  Q_OBJECT

 public:
  // Opens the start page of the help and waits for it.
  void CheckForHelp();

  bool NavigateAllowed(const QString& AAddress) const override;
  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;

 protected:
  void BuildForm() override;
  void FormActivate() override { CheckForHelp(); }
};
