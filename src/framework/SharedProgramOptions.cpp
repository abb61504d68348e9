// TkqSharedProgramOptions: the defaults, when the update check is due, and the shared keys in
// "options.ini".

#include "framework/SharedProgramOptions.h"

#include "foundation/DateTimeText.h"
#include "foundation/SystemInfo.h"
#include "localization/LanguageController.h"
#include "rtl/IniFile.h"
#include "rtl/SysUtils.h"

namespace {

// Section names in "options.ini". SaveSharedToIni and LoadSharedFromIni must use the same section
// and key pairs, or a saved value is never read back.
const QString kSectionGeneral = QStringLiteral("ProgramOptions.General");
const QString kSectionVisuals = QStringLiteral("ProgramOptions.Visuals");
const QString kSectionMisc = QStringLiteral("ProgramOptions.Miscellaneous");
// The native culture. On load, a stored value equal to it in any letter case is stored in exactly
// this spelling.
const QString kLanguageNative = QStringLiteral("en-us");

}  // namespace

TkqSharedProgramOptions::TkqSharedProgramOptions()
    : FLanguageCulture(kLanguageNative), FCheckUpdatesLast(Now()) {}

namespace {

// Calls AFind only while the cache is empty, then returns the cached string. An empty result is
// cached too, so a program that is not found is not looked up again.
const QString& Found(std::optional<QString>& ACache, QString (*AFind)()) {
  if (!ACache) ACache = AFind();
  return *ACache;
}

}  // namespace

// These const getters can fill the caches because the optional members are mutable.
const QString& TkqSharedProgramOptions::NotePad_Path() const {
  return Found(FNotePadPath, NotepadPath);
}

const QString& TkqSharedProgramOptions::FireFox_Path() const {
  return Found(FFireFoxPath, BrowserPathFirefox);
}

const QString& TkqSharedProgramOptions::Opera_Path() const {
  return Found(FOperaPath, BrowserPathOpera);
}

const QString& TkqSharedProgramOptions::IE_Path() const {
  return Found(FIEPath, BrowserPathIE);
}

// The interval is compared with the difference of DateTimeTruncDays values. With the last check on
// day 100 and the default interval of 60, day 160 is due and day 159 is not. An interval of 0
// makes every call due, and a negative interval makes none due.
bool TkqSharedProgramOptions::CheckUpdatesDue(TDateTime ANow) const {
  return !FCheckUpdatesCritErrRes && FCheckUpdatesInterval >= 0 &&
         DateTimeTruncDays(ANow) - DateTimeTruncDays(FCheckUpdatesLast) >= FCheckUpdatesInterval;
}

void TkqSharedProgramOptions::SaveSharedToIni(TMemIniFile& AIni) const {
  AIni.WriteString(kSectionGeneral, QStringLiteral("LanguageCulture"), FLanguageCulture);
  AIni.WriteBool(kSectionVisuals, QStringLiteral("SaveWindowsSetup"), FSaveWindowsSetup);
  AIni.WriteBool(kSectionVisuals, QStringLiteral("SaveToolBarsSetup"), FSaveToolbarsSetup);
  AIni.WriteBool(kSectionVisuals, QStringLiteral("SaveMiscSetup"), FSaveMiscSetup);
  AIni.WriteBool(kSectionMisc, QStringLiteral("StartupShowTips"), FStartupShowTips);
  AIni.WriteInteger(kSectionMisc, QStringLiteral("CheckUpdatesInterval"), FCheckUpdatesInterval);
  AIni.WriteBool(kSectionMisc, QStringLiteral("CheckUpdatesHighlightUpgrades"),
                 FCheckUpdatesHighlightUpgrades);
  // Written with DateTimeToStrISO(..., 0) and read back with StrToDateTimeISO(..., 0). Both calls
  // must keep the same second argument.
  AIni.WriteString(kSectionMisc, QStringLiteral("CheckUpdatesLast"),
                   DateTimeToStrISO(FCheckUpdatesLast, 0));
  AIni.WriteBool(kSectionMisc, QStringLiteral("CheckUpdatesCritErrRes"), FCheckUpdatesCritErrRes);
  // Written only and never read back here. It is true when the critical-error flag is set and the
  // interval is over 14. For example, interval 60 with the flag gives true, and interval 14 gives
  // false.
  AIni.WriteBool(kSectionMisc, QStringLiteral("CheckUpdatesResCritErr"),
                 FCheckUpdatesCritErrRes && FCheckUpdatesInterval > 14);
}

void TkqSharedProgramOptions::LoadSharedFromIni(const TMemIniFile& AIni) {
  // If the trimmed value is neither the native culture nor accepted by LanguageIdIsValid, the
  // current culture stays.
  const QString language =
      Trim(AIni.ReadString(kSectionGeneral, QStringLiteral("LanguageCulture"), {}));
  if (SameText(language, kLanguageNative))
    FLanguageCulture = kLanguageNative;
  else if (LanguageIdIsValid(language))
    FLanguageCulture = language;
  FSaveWindowsSetup =
      AIni.ReadBool(kSectionVisuals, QStringLiteral("SaveWindowsSetup"), FSaveWindowsSetup);
  FSaveToolbarsSetup =
      AIni.ReadBool(kSectionVisuals, QStringLiteral("SaveToolBarsSetup"), FSaveToolbarsSetup);
  FSaveMiscSetup = AIni.ReadBool(kSectionVisuals, QStringLiteral("SaveMiscSetup"), FSaveMiscSetup);
  FStartupShowTips =
      AIni.ReadBool(kSectionMisc, QStringLiteral("StartupShowTips"), FStartupShowTips);
  FCheckUpdatesInterval =
      AIni.ReadInteger(kSectionMisc, QStringLiteral("CheckUpdatesInterval"), FCheckUpdatesInterval);
  FCheckUpdatesHighlightUpgrades =
      AIni.ReadBool(kSectionMisc, QStringLiteral("CheckUpdatesHighlightUpgrades"),
                    FCheckUpdatesHighlightUpgrades);
  // Read only when the key exists, so that a missing key keeps the current value, such as the
  // constructor's Now.
  if (AIni.ValueExists(kSectionMisc, QStringLiteral("CheckUpdatesLast")))
    FCheckUpdatesLast =
        StrToDateTimeISO(AIni.ReadString(kSectionMisc, QStringLiteral("CheckUpdatesLast"), {}), 0);
  // Every read passes the current value as its default. On a fresh object, any key the file lacks
  // keeps its constructor default.
  FCheckUpdatesCritErrRes = AIni.ReadBool(kSectionMisc, QStringLiteral("CheckUpdatesCritErrRes"),
                                          FCheckUpdatesCritErrRes);
}
