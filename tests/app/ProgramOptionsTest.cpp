// Tests of TProgramOptions saved to and loaded from an in-memory ini: the text written, the
// program keys, the reopen list, the current project and values that cannot be read.

#include <gtest/gtest.h>

#include "app/ProgramOptions.h"
#include "foundation/DateTimeText.h"
#include "foundation/IniHelpers.h"
#include "rtl/IniFile.h"
#include "testutil/QtPrint.h"

namespace {

const QString kGeneral = QStringLiteral("ProgramOptions.General");
const QString kReopen = QStringLiteral("ReopenList");

// Clearing first makes the list hold exactly AEntries.
void SetReopenList(TProgramOptions& AOptions, const QStringList& AEntries) {
  AOptions.ProjectReopenList().Clear();
  AOptions.ProjectReopenList().AddStrings(AEntries);
}

// The options' part of "options.ini" as the program writes it: the shared keys, then the
// program's, tidied.
QString OptionsText(const TProgramOptions& AOptions) {
  // Shared keys are written before the program's; IniTidy runs before the text is taken.
  TMemIniFile ini;
  AOptions.SaveSharedToIni(ini);
  AOptions.SaveProgramToIni(ini);
  IniTidy(ini);
  return IniToText(ini);
}

// Sections, keys, their order and the value forms stay as stored files have them, for the
// defaults and for every option changed.
TEST(ProgramOptions, WritesTheFileAsItAlwaysHas) {
  // A fixed CheckUpdatesLast keeps the expected text the same on every run.
  const TDateTime checked = StrToDateTimeISO(QStringLiteral("2020-01-02 03:04:05"), 0);
  TProgramOptions defaults;
  defaults.SetCheckUpdatesLast(checked);
  // Lines end in "\r\n", each section ends with a blank line, booleans are written as 1 or 0, and
  // with an empty reopen list no [ReopenList] section is written.
  EXPECT_EQ(
      OptionsText(defaults),
      QString("[ProgramOptions.General]\r\nLanguageCulture=en-us\r\nUserDefaultProject=\r\n"
              "LoadLastProject=0\r\nReopenListSize=8\r\nCurrentProject=\r\n\r\n"
              "[ProgramOptions.Visuals]\r\nSaveWindowsSetup=1\r\nSaveToolBarsSetup=1\r\n"
              "SaveMiscSetup=1\r\n\r\n"
              "[ProgramOptions.Miscellaneous]\r\nStartupShowTips=1\r\nCheckUpdatesInterval=60\r\n"
              "CheckUpdatesHighlightUpgrades=1\r\nCheckUpdatesLast=2020-01-02 03:04:05\r\n"
              "CheckUpdatesCritErrRes=0\r\nCheckUpdatesResCritErr=0\r\n\r\n"
              "[ProgramOptions.Security]\r\nHumanSafeMode=1\r\n\r\n"
              "[ProgramOptions.Logging]\r\nBatchLogCount=40\r\n\r\n"));

  TProgramOptions changed;
  changed.SetCheckUpdatesLast(checked);
  changed.SetProjectUserDefaultPath(QStringLiteral("/p/template.tvx"));
  changed.SetProjectAlwaysLoadLast(true);
  changed.SetProjectReopenListSize(3);
  changed.SetProjectCurrentFilePath(QStringLiteral("/p/current.tvx"));
  SetReopenList(changed, {"/p/a.tvx", "/p/b.tvx"});
  changed.SetSaveWindowsSetup(false);
  changed.SetSaveToolbarsSetup(false);
  changed.SetSaveMiscSetup(false);
  changed.SetHumanSafeMode(false);
  changed.SetBatchLogCount(7);
  // The reopen entries are numbered from 1 and their section comes between Miscellaneous and
  // Security; the keys that were not changed keep their default text.
  EXPECT_EQ(
      OptionsText(changed),
      QString("[ProgramOptions.General]\r\nLanguageCulture=en-us\r\n"
              "UserDefaultProject=/p/template.tvx\r\nLoadLastProject=1\r\nReopenListSize=3\r\n"
              "CurrentProject=/p/current.tvx\r\n\r\n"
              "[ProgramOptions.Visuals]\r\nSaveWindowsSetup=0\r\nSaveToolBarsSetup=0\r\n"
              "SaveMiscSetup=0\r\n\r\n"
              "[ProgramOptions.Miscellaneous]\r\nStartupShowTips=1\r\nCheckUpdatesInterval=60\r\n"
              "CheckUpdatesHighlightUpgrades=1\r\nCheckUpdatesLast=2020-01-02 03:04:05\r\n"
              "CheckUpdatesCritErrRes=0\r\nCheckUpdatesResCritErr=0\r\n\r\n"
              "[ReopenList]\r\n1=/p/a.tvx\r\n2=/p/b.tvx\r\n\r\n"
              "[ProgramOptions.Security]\r\nHumanSafeMode=0\r\n\r\n"
              "[ProgramOptions.Logging]\r\nBatchLogCount=7\r\n\r\n"));
}

// Only the program keys are saved and read back.
TEST(ProgramOptions, RoundTripsTheProgramKeys) {
  TProgramOptions written;
  written.SetProjectUserDefaultPath(QStringLiteral("/p/template.tvx"));
  written.SetProjectAlwaysLoadLast(true);
  written.SetProjectReopenListSize(3);
  written.SetProjectCurrentFilePath(QStringLiteral("/p/work.d/current.tvx"));
  SetReopenList(written, {"/p/a.tvx", "/p/b.tvx"});
  written.SetHumanSafeMode(false);
  written.SetBatchLogCount(7);
  TMemIniFile ini;
  written.SaveProgramToIni(ini);

  TProgramOptions read;
  read.LoadProgramFromIni(ini);
  EXPECT_EQ(read.ProjectUserDefaultPath(), QStringLiteral("/p/template.tvx"));
  EXPECT_TRUE(read.ProjectAlwaysLoadLast());
  EXPECT_EQ(read.ProjectReopenListSize(), 3);
  EXPECT_EQ(read.ProjectCurrentFilePath(), QStringLiteral("/p/work.d/current.tvx"));
  // The folder is the file path without its last extension, plus "/": "/p/work.d/current.tvx"
  // gives "/p/work.d/current/", keeping the ".d" of the folder.
  EXPECT_EQ(read.ProjectCurrentDirPath(), QStringLiteral("/p/work.d/current/"));
  EXPECT_EQ(read.ProjectReopenList().ToQStringList(), QStringList({"/p/a.tvx", "/p/b.tvx"}));
  EXPECT_FALSE(read.HumanSafeMode());
  EXPECT_EQ(read.BatchLogCount(), 7);
}

// Saving over the same ini drops keys 3 to 5 left from the longer list, and an empty list removes
// the section.
TEST(ProgramOptions, ReopenSectionHoldsExactlyTheCurrentEntries) {
  TMemIniFile ini;
  TProgramOptions options;
  SetReopenList(options, {"1", "2", "3", "4", "5"});
  options.SaveProgramToIni(ini);
  SetReopenList(options, {"/p/a.tvx", "/p/b.tvx"});
  options.SaveProgramToIni(ini);
  TStringList keys;
  ini.ReadSection(kReopen, keys);
  EXPECT_EQ(keys.ToQStringList(), QStringList({"1", "2"}));

  SetReopenList(options, {});
  options.SaveProgramToIni(ini);
  EXPECT_FALSE(ini.SectionExists(kReopen));
}

// With LoadLastProject=0 the stored CurrentProject is not read, and the value set before loading
// is cleared too.
TEST(ProgramOptions, CurrentProjectIsReadOnlyWithLoadLastProject) {
  TMemIniFile ini;
  ini.WriteString(kGeneral, QStringLiteral("LoadLastProject"), QStringLiteral("0"));
  ini.WriteString(kGeneral, QStringLiteral("CurrentProject"), QStringLiteral("/p/x.tvx"));
  TProgramOptions options;
  options.SetProjectCurrentFilePath(QStringLiteral("/p/before.tvx"));
  options.LoadProgramFromIni(ini);
  EXPECT_EQ(options.ProjectCurrentFilePath(), QString());
  EXPECT_EQ(options.ProjectCurrentDirPath(), QString());

  // With LoadLastProject=1 the path is read and its folder derived: "/p/x.tvx" gives "/p/x/".
  ini.WriteString(kGeneral, QStringLiteral("LoadLastProject"), QStringLiteral("1"));
  options.LoadProgramFromIni(ini);
  EXPECT_EQ(options.ProjectCurrentFilePath(), QStringLiteral("/p/x.tvx"));
  EXPECT_EQ(options.ProjectCurrentDirPath(), QStringLiteral("/p/x/"));
}

// A section holding only key "2" leaves the current list untouched; once key "1" exists, the list
// becomes the file's entries in key order.
TEST(ProgramOptions, ReopenListIsReplacedOnlyWhenTheFileHasEntries) {
  TProgramOptions options;
  SetReopenList(options, {"/p/kept.tvx"});
  TMemIniFile ini;
  ini.WriteString(kReopen, QStringLiteral("2"), QStringLiteral("/p/orphan.tvx"));
  options.LoadProgramFromIni(ini);
  EXPECT_EQ(options.ProjectReopenList().ToQStringList(), QStringList("/p/kept.tvx"));

  ini.WriteString(kReopen, QStringLiteral("1"), QStringLiteral("/p/first.tvx"));
  options.LoadProgramFromIni(ini);
  EXPECT_EQ(options.ProjectReopenList().ToQStringList(),
            QStringList({"/p/first.tvx", "/p/orphan.tvx"}));
}

// Values that do not parse, and keys absent from the ini, leave the defaults in place: 40 logs,
// safe mode on, a reopen size of 8.
TEST(ProgramOptions, UnreadableValuesKeepTheCurrentOnes) {
  TMemIniFile ini;
  ini.WriteString(QStringLiteral("ProgramOptions.Logging"), QStringLiteral("BatchLogCount"),
                  QStringLiteral("many"));
  ini.WriteString(QStringLiteral("ProgramOptions.Security"), QStringLiteral("HumanSafeMode"),
                  QStringLiteral("sometimes"));
  TProgramOptions options;
  options.LoadProgramFromIni(ini);
  EXPECT_EQ(options.BatchLogCount(), 40);
  EXPECT_TRUE(options.HumanSafeMode());
  EXPECT_EQ(options.ProjectReopenListSize(), 8);
  // The project data defaults are checked too, with created and modified times equal.
  EXPECT_EQ(options.ProjectData_SavedVersion(), QStringLiteral("3.2.3"));
  EXPECT_EQ(options.ProjectData_CreatedDT(), options.ProjectData_ModifiedDT());
}

}  // namespace
