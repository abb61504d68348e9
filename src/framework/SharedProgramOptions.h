#pragma once

// TkqSharedProgramOptions: the framework's options. Not locked: main thread only.

#include <QString>
#include <optional>

#include "rtl/Classes.h"
#include "rtl/DateUtils.h"

class TMemIniFile;

// The options the framework keeps in "options.ini". The program's own options derive from
// this class; the program's module owns the one instance.
class TkqSharedProgramOptions : public TObject {
 public:
  // The defaults: "en-us", every switch on, updates checked every 60 days (last: now), and
  // no program of the system looked up yet.
  TkqSharedProgramOptions();
  QString ClassName() const override { return QStringLiteral("TkqSharedProgramOptions"); }

  // Brings values that depend on others up to date; the start-up sequence calls it once.
  virtual void RefreshDependent() {}

  // Whether the update history is due to open by itself at ANow: whole days since the last
  // check at least the interval, the interval not negative, and no critical error reported.
  bool CheckUpdatesDue(TDateTime ANow) const;

  // Writes the shared keys into their sections of an options document.
  void SaveSharedToIni(TMemIniFile& AIni) const;
  // Reads them back; a missing or unreadable value keeps the current one.
  void LoadSharedFromIni(const TMemIniFile& AIni);

  const QString& LanguageCulture() const { return FLanguageCulture; }
  void SetLanguageCulture(const QString& AValue) { FLanguageCulture = AValue; }
  bool SaveWindowsSetup() const { return FSaveWindowsSetup; }
  void SetSaveWindowsSetup(bool AValue) { FSaveWindowsSetup = AValue; }
  bool SaveToolbarsSetup() const { return FSaveToolbarsSetup; }
  void SetSaveToolbarsSetup(bool AValue) { FSaveToolbarsSetup = AValue; }
  bool SaveMiscSetup() const { return FSaveMiscSetup; }
  void SetSaveMiscSetup(bool AValue) { FSaveMiscSetup = AValue; }
  bool StartupShowTips() const { return FStartupShowTips; }
  void SetStartupShowTips(bool AValue) { FStartupShowTips = AValue; }
  // Days between automatic openings of the update history; negative: never.
  int CheckUpdatesInterval() const { return FCheckUpdatesInterval; }
  void SetCheckUpdatesInterval(int AValue) { FCheckUpdatesInterval = AValue; }
  bool CheckUpdatesHighlightUpgrades() const { return FCheckUpdatesHighlightUpgrades; }
  void SetCheckUpdatesHighlightUpgrades(bool AValue) { FCheckUpdatesHighlightUpgrades = AValue; }
  TDateTime CheckUpdatesLast() const { return FCheckUpdatesLast; }
  void SetCheckUpdatesLast(TDateTime AValue) { FCheckUpdatesLast = AValue; }
  // True: the update history never opens by itself.
  bool CheckUpdatesCritErrRes() const { return FCheckUpdatesCritErrRes; }
  void SetCheckUpdatesCritErrRes(bool AValue) { FCheckUpdatesCritErrRes = AValue; }

  // Programs of the system, looked up on PATH when first asked for; empty when there is none.
  const QString& NotePad_Path() const;
  const QString& FireFox_Path() const;
  const QString& Opera_Path() const;
  const QString& IE_Path() const;

 protected:
  QString FLanguageCulture;
  bool FSaveWindowsSetup = true;
  bool FSaveToolbarsSetup = true;
  bool FSaveMiscSetup = true;
  bool FStartupShowTips = true;
  int FCheckUpdatesInterval = 60;
  bool FCheckUpdatesHighlightUpgrades = true;
  TDateTime FCheckUpdatesLast = 0;
  bool FCheckUpdatesCritErrRes = false;

 private:
  mutable std::optional<QString> FNotePadPath, FFireFoxPath, FOperaPath, FIEPath;
};
