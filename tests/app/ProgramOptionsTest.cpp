// Tests of TProgramOptions saved to and loaded from an in-memory ini: the program keys, the
// reopen list, the current project and values that cannot be read.

#include <gtest/gtest.h>

#include "app/ProgramOptions.h"
#include "rtl/IniFile.h"
#include "testutil/QtPrint.h"

namespace {

const QString kGeneral = QStringLiteral("ProgramOptions.General");
const QString kReopen = QStringLiteral("ReopenList");

void SetReopenList(TProgramOptions& AOptions, const QStringList& AEntries) {
  AOptions.ProjectReopenList().Clear();
  AOptions.ProjectReopenList().AddStrings(AEntries);
}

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
  EXPECT_EQ(read.ProjectCurrentDirPath(), QStringLiteral("/p/work.d/current/"));
  EXPECT_EQ(read.ProjectReopenList().ToQStringList(), QStringList({"/p/a.tvx", "/p/b.tvx"}));
  EXPECT_FALSE(read.HumanSafeMode());
  EXPECT_EQ(read.BatchLogCount(), 7);
}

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

TEST(ProgramOptions, CurrentProjectIsReadOnlyWithLoadLastProject) {
  TMemIniFile ini;
  ini.WriteString(kGeneral, QStringLiteral("LoadLastProject"), QStringLiteral("0"));
  ini.WriteString(kGeneral, QStringLiteral("CurrentProject"), QStringLiteral("/p/x.tvx"));
  TProgramOptions options;
  options.SetProjectCurrentFilePath(QStringLiteral("/p/before.tvx"));
  options.LoadProgramFromIni(ini);
  EXPECT_EQ(options.ProjectCurrentFilePath(), QString());
  EXPECT_EQ(options.ProjectCurrentDirPath(), QString());

  ini.WriteString(kGeneral, QStringLiteral("LoadLastProject"), QStringLiteral("1"));
  options.LoadProgramFromIni(ini);
  EXPECT_EQ(options.ProjectCurrentFilePath(), QStringLiteral("/p/x.tvx"));
  EXPECT_EQ(options.ProjectCurrentDirPath(), QStringLiteral("/p/x/"));
}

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
  EXPECT_EQ(options.ProjectData_SavedVersion(), QStringLiteral("3.2.3"));
  EXPECT_EQ(options.ProjectData_CreatedDT(), options.ProjectData_ModifiedDT());
}

}  // namespace
