// Tests of TkqSharedProgramOptions saved to and loaded from an in-memory ini: every key, the
// language, values that cannot be read and the critical-error flag.

#include <gtest/gtest.h>

#include "foundation/DateTimeText.h"
#include "framework/SharedProgramOptions.h"
#include "rtl/IniFile.h"
#include "testutil/QtPrint.h"

namespace {

const QString kGeneral = QStringLiteral("ProgramOptions.General");
const QString kVisuals = QStringLiteral("ProgramOptions.Visuals");
const QString kMisc = QStringLiteral("ProgramOptions.Miscellaneous");

// Each setter moves an option away from the value a fresh object holds, so the load below must
// really read every key back and cannot pass by leaving defaults in place.
TEST(SharedProgramOptions, RoundTripsEveryKey) {
  TkqSharedProgramOptions written;
  written.SetLanguageCulture(QStringLiteral("de-de"));
  written.SetSaveWindowsSetup(false);
  written.SetSaveToolbarsSetup(false);
  written.SetSaveMiscSetup(false);
  written.SetStartupShowTips(false);
  written.SetCheckUpdatesInterval(-1);
  written.SetCheckUpdatesHighlightUpgrades(false);
  written.SetCheckUpdatesLast(EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
  written.SetCheckUpdatesCritErrRes(true);
  TMemIniFile ini;
  written.SaveSharedToIni(ini);
  // The raw ini text is checked as well as the round trip: booleans are stored as "0"/"1".
  EXPECT_EQ(ini.ReadString(kVisuals, QStringLiteral("SaveToolBarsSetup"), {}), QStringLiteral("0"));
  // The date is stored as year-month-day hour:minute:second text, which is why the zero
  // milliseconds passed to EncodeDateTime lose nothing on the way back.
  EXPECT_EQ(ini.ReadString(kMisc, QStringLiteral("CheckUpdatesLast"), {}),
            QStringLiteral("2024-03-05 14:07:09"));

  TkqSharedProgramOptions read;
  read.LoadSharedFromIni(ini);
  EXPECT_EQ(read.LanguageCulture(), QStringLiteral("de-de"));
  EXPECT_FALSE(read.SaveWindowsSetup());
  EXPECT_FALSE(read.SaveToolbarsSetup());
  EXPECT_FALSE(read.SaveMiscSetup());
  EXPECT_FALSE(read.StartupShowTips());
  EXPECT_EQ(read.CheckUpdatesInterval(), -1);
  EXPECT_FALSE(read.CheckUpdatesHighlightUpgrades());
  // Compared with the written object's value rather than a literal, so the check holds for
  // whatever TDateTime EncodeDateTime produced.
  EXPECT_EQ(read.CheckUpdatesLast(), written.CheckUpdatesLast());
  EXPECT_TRUE(read.CheckUpdatesCritErrRes());
}

// An id that could name a folder outside the translation folder keeps the current language.
TEST(SharedProgramOptions, LanguageIsTrimmedAndTheNativeOneLowerCased) {
  // Each pair is the stored text and the expected result, with "fr-fr" set beforehand. Blank,
  // path-like or non-ASCII ids keep "fr-fr". Only the en-us id is lower-cased, while es-MX and
  // pt_BR keep their case.
  const std::pair<const char*, const char*> cases[] = {
      {" EN-US ", "en-us"}, {" es-MX ", "es-MX"}, {"", "fr-fr"},      {"  ", "fr-fr"},
      {"../../x", "fr-fr"}, {"de/de", "fr-fr"},   {"pt_BR", "pt_BR"}, {"é", "fr-fr"}};
  for (const auto& [stored, expected] : cases) {
    TkqSharedProgramOptions options;
    options.SetLanguageCulture(QStringLiteral("fr-fr"));
    TMemIniFile ini;
    ini.WriteString(kGeneral, QStringLiteral("LanguageCulture"), QString::fromUtf8(stored));
    options.LoadSharedFromIni(ini);
    // Streaming the stored text names the failing case in the test output.
    EXPECT_EQ(options.LanguageCulture(), QString::fromUtf8(expected)) << stored;
  }
}

// A fresh object shows tips and has an interval of 60. These are the values the unreadable text
// below must leave untouched.
TEST(SharedProgramOptions, UnreadableValuesKeepTheCurrentOnes) {
  TkqSharedProgramOptions options;
  const TDateTime last = options.CheckUpdatesLast();
  TMemIniFile ini;
  ini.WriteString(kMisc, QStringLiteral("StartupShowTips"), QStringLiteral("perhaps"));
  ini.WriteString(kMisc, QStringLiteral("CheckUpdatesInterval"), QStringLiteral("weekly"));
  options.LoadSharedFromIni(ini);
  EXPECT_TRUE(options.StartupShowTips());
  EXPECT_EQ(options.CheckUpdatesInterval(), 60);
  // CheckUpdatesLast was absent from the ini, so its value is unchanged.
  EXPECT_EQ(options.CheckUpdatesLast(), last);

  // Unlike the keys above, a date that is present but cannot be parsed resets the value to 0
  // instead of keeping the current one.
  ini.WriteString(kMisc, QStringLiteral("CheckUpdatesLast"), QStringLiteral("last spring"));
  options.LoadSharedFromIni(ini);
  EXPECT_EQ(options.CheckUpdatesLast(), 0);
}

TEST(SharedProgramOptions, CriticalErrorFlagIsWrittenTwiceButReadOnce) {
  // Each case is the flag, the interval and the saved text. "1" is written only when the flag is
  // set and the interval is 15. At 14, or with the flag clear, the saved text is "0".
  const std::tuple<bool, int, const char*> cases[] = {
      {true, 15, "1"}, {true, 14, "0"}, {false, 60, "0"}};
  for (const auto& [critErrRes, interval, expected] : cases) {
    TkqSharedProgramOptions options;
    options.SetCheckUpdatesCritErrRes(critErrRes);
    options.SetCheckUpdatesInterval(interval);
    TMemIniFile ini;
    options.SaveSharedToIni(ini);
    EXPECT_EQ(ini.ReadString(kMisc, QStringLiteral("CheckUpdatesResCritErr"), {}),
              QString::fromUtf8(expected))
        << critErrRes << " " << interval;
  }
  TkqSharedProgramOptions options;
  TMemIniFile ini;
  ini.WriteString(kMisc, QStringLiteral("CheckUpdatesResCritErr"), QStringLiteral("1"));
  options.LoadSharedFromIni(ini);
  // A stored "1" does not set the flag on load, so it can only become true through its setter.
  EXPECT_FALSE(options.CheckUpdatesCritErrRes());
}

}  // namespace
