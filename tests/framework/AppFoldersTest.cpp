// Tests of the program's folders: the data-access modes, reading the settings file, migrating
// older settings and the first use of a data root. Fixture: a temporary home and program folder.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "framework/AppFolders.h"
#include "framework/FrameworkTestEnv.h"
#include "testutil/QtPrint.h"

namespace {

bool IsDir(const QString& APath) {
  return QFileInfo(APath).isDir();
}

// Hidden entries are included and the list is sorted by name, so a comparison with an expected
// list does not depend on directory order. An empty list means the folder was left untouched.
QStringList Entries(const QString& AFolder) {
  return QDir(AFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                 QDir::Name);
}

// A prepared data root is expected to hold these five subfolders, including the nested logs/misc/.
void ExpectDataFolders(const QString& ARoot) {
  for (const char* folder : {"projects/", "temp/", "logs/misc/", "config/", "reuse/"})
    EXPECT_TRUE(IsDir(ARoot + QLatin1String(folder))) << ARoot.toStdString() << folder;
}

// setFileTime needs an open file, hence the ReadWrite open. A failing ASSERT here returns only
// from this helper, not from the calling test.
void SetModifiedDaysAgo(const QString& APath, int ADays) {
  QFile file(APath);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-ADays),
                               QFileDevice::FileModificationTime));
}

// ---- Data-access modes ----------------------------------------------------------------------

enum class Root { App, Documents, User };

// One data-access scenario: the settings text, the root expected, optional preparation of the
// folders and whether that root can hold the data folders.
struct DataModeCase {
  const char* Name;
  // The settings file ("" for none); "<app>", "<home>" and "<user>" stand for the program
  // folder, the home folder and the user's folder.
  const char* Settings;
  Root Expected;
  // Prepares the program folder and the home folder before the choice.
  std::function<void(const ProgramFolder&, const TempHome&)> Arrange = nullptr;
  // False only when nothing writable is left, so the root's subfolders cannot be expected and
  // their check is skipped.
  bool RootWritable = true;
};

void PrintTo(const DataModeCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class DataModeTest : public testing::TestWithParam<DataModeCase> {
 protected:
  // The working directory is process-wide and the test changes it, so it is restored for the tests
  // that follow.
  void TearDown() override { QDir::setCurrent(cwd_); }

  TempHome home_;
  ProgramFolder program_;
  // This initialiser reads home_, so home_ must stay declared before user_; members are built in
  // declaration order.
  QString user_ = home_.Path() + QStringLiteral("userdata");
  QString cwd_ = QDir::currentPath();
};

TEST_P(DataModeTest, ChoosesTheRootAndWritesNowhereElse) {
  const DataModeCase& c = GetParam();
  ASSERT_TRUE(QDir().mkpath(user_));
  // With the home folder as working directory, the relative "userdata" would name the existing
  // user_ folder. RelativeUserFolder still expects the program folder, which shows that relative
  // paths are refused rather than resolved.
  QDir::setCurrent(home_.Path());
  if (c.Arrange) c.Arrange(program_, home_);
  QString settings = QString::fromUtf8(c.Settings);
  // Placeholders become absolute paths. Path() ends in a slash, so "<app>sub/.." yields a path
  // with "sub/.." after the program folder.
  settings.replace(QStringLiteral("<app>"), program_.Path())
      .replace(QStringLiteral("<user>"), user_)
      .replace(QStringLiteral("<home>"), home_.Path());
  // An empty settings text writes no vuq.ini, which covers the case without a settings file.
  if (!settings.isEmpty()) program_.Write(QStringLiteral("vuq.ini"), settings.toUtf8());

  // Reading and preparing run as the program does them: parse vuq.ini, then choose the root and
  // create its folders.
  const QString root = DataRootPrepare(program_.Path(), AppSettingsRead(program_.Path()));

  // A user root is expected with a trailing slash, even when DataUserPath was written without one.
  const QString expected = c.Expected == Root::App         ? program_.Path()
                           : c.Expected == Root::Documents ? home_.DocumentsRoot()
                                                           : user_ + u'/';
  EXPECT_EQ(root, expected);
  if (c.RootWritable) ExpectDataFolders(root);
  // Roots that were not chosen must stay untouched: the user folder stays empty, and the checked
  // folder under Documents must not exist.
  if (c.Expected != Root::User) {
    EXPECT_EQ(Entries(user_), QStringList());
  }
  if (c.Expected != Root::Documents) {
    EXPECT_FALSE(QFileInfo::exists(home_.Documents() + QStringLiteral("Kestrune")));
  }
}

// A plain file named projects keeps that subfolder from being made in the program folder, which
// forces the fallback to Documents.
void BlockProjects(const ProgramFolder& AProgram, const TempHome&) {
  AProgram.Write(QStringLiteral("projects"), "a file where the folder would go");
}

// A plain file where the Documents folder would be blocks the documents root.
void BlockDocuments(const ProgramFolder&, const TempHome& AHome) {
  WriteBytes(AHome.Path() + QStringLiteral("Documents"), "a file where the folder would go");
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DataModeTest,
    testing::Values(DataModeCase{"NoSettingsFileIsAutoThatIsOs", "", Root::Documents},
                    DataModeCase{"Auto", "[Misc]\nDataAccess=auto\n", Root::Documents},
                    DataModeCase{"OsInCapitalsWithBlanks", "[Misc]\nDataAccess=  OS \n",
                                 Root::Documents},
                    DataModeCase{"UnknownWordIsAuto", "[Misc]\nDataAccess=user\n", Root::Documents},
                    DataModeCase{"App", "[Misc]\nDataAccess=app\n", Root::App},
                    DataModeCase{"AppWithUserFolder",
                                 "[Misc]\nDataAccess=App\nDataUserPath=<user>/\n", Root::User},
                    DataModeCase{"UserFolderWithoutTrailingSlash",
                                 "[Misc]\nDataAccess=app\nDataUserPath=<user>\n", Root::User},
                    DataModeCase{"UserFolderIsTheProgramFolder",
                                 "[Misc]\nDataAccess=app\nDataUserPath=<app>\n", Root::App},
                    DataModeCase{"UserFolderIsTheProgramFolderByDotDot",
                                 "[Misc]\nDataAccess=app\nDataUserPath=<app>sub/..\n", Root::App,
                                 [](const ProgramFolder& AProgram, const TempHome&) {
                                   // sub must exist for "<app>sub/.." to resolve. The App result
                                   // shows that the user path is resolved before it is compared
                                   // with the program folder.
                                   QDir().mkpath(AProgram.Path() + QStringLiteral("sub"));
                                 }},
                    DataModeCase{"UserFolderIsALinkToTheProgramFolder",
                                 "[Misc]\nDataAccess=app\nDataUserPath=<home>link\n", Root::App,
                                 [](const ProgramFolder& AProgram, const TempHome& AHome) {
                                   // A symbolic link to the program folder is also recognised as
                                   // the program folder, so links are resolved before the
                                   // comparison.
                                   QFile::link(AProgram.Path(),
                                               AHome.Path() + QStringLiteral("link"));
                                 }},
                    DataModeCase{"MissingUserFolder",
                                 "[Misc]\nDataAccess=app\nDataUserPath=<user>/gone\n", Root::App},
                    DataModeCase{"RelativeUserFolder",
                                 "[Misc]\nDataAccess=app\nDataUserPath=userdata\n", Root::App},
                    DataModeCase{"OsIgnoresTheUserFolder",
                                 "[Misc]\nDataAccess=os\nDataUserPath=<user>/\n", Root::Documents},
                    DataModeCase{"AppWhereProjectsCannotBeMadeUsesDocuments",
                                 "[Misc]\nDataAccess=app\n", Root::Documents, BlockProjects},
                    DataModeCase{"OsWithoutDocumentsUsesTheProgramFolder",
                                 "[Misc]\nDataAccess=os\n", Root::App, BlockDocuments},
                    DataModeCase{"NeitherWritableStaysInTheProgramFolder",
                                 "[Misc]\nDataAccess=app\n", Root::App,
                                 [](const ProgramFolder& AProgram, const TempHome& AHome) {
                                   // With both places blocked, the root stays the program folder
                                   // even though its data folders cannot be made; hence
                                   // RootWritable is false for this case.
                                   BlockProjects(AProgram, AHome);
                                   BlockDocuments(AProgram, AHome);
                                 },
                                 false}),
    [](const testing::TestParamInfo<DataModeCase>& AInfo) { return AInfo.param.Name; });

// Only "os" and "app" are recognised, in any case and with surrounding blanks. Longer words such
// as "application" and empty text give damAuto.
TEST(DataAccessModeFromText, ReadsOsAndAppElseAuto) {
  EXPECT_EQ(DataAccessModeFromText(QStringLiteral(" Os ")), damOS);
  EXPECT_EQ(DataAccessModeFromText(QStringLiteral("APP")), damApp);
  EXPECT_EQ(DataAccessModeFromText(QStringLiteral("application")), damAuto);
  EXPECT_EQ(DataAccessModeFromText(QString()), damAuto);
}

// FontOverride is split at commas and each name trimmed; the empty piece after the trailing comma
// is dropped. A folder without vuq.ini gives an empty list.
TEST(AppSettingsRead, SplitsAndTrimsTheFontNames) {
  ProgramFolder program;
  program.Write(QStringLiteral("vuq.ini"), "[Misc]\nFontOverride= DejaVu Sans , Noto Sans,\n");
  EXPECT_EQ(AppSettingsRead(program.Path()).FontsPreferred,
            QStringList({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans")}));
  EXPECT_EQ(AppSettingsRead(program.Path() + QStringLiteral("none/")).FontsPreferred,
            QStringList());
}

// ---- Migration of older settings files ------------------------------------------------------

struct MigrationCase {
  const char* Name;
  QList<std::pair<const char*, const char*>> Files;  // name, content
  TkqDataAccessMode Expected;
  // The program folder's entries after migration, sorted by name as Entries returns them.
  QStringList Remaining;
};

void PrintTo(const MigrationCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class MigrationTest : public testing::TestWithParam<MigrationCase> {};

TEST_P(MigrationTest, CarriesTheUserChoiceIntoTheSettingsFile) {
  const MigrationCase& c = GetParam();
  ProgramFolder program;
  for (const auto& [name, content] : c.Files) program.Write(QString::fromUtf8(name), content);

  // Migration runs first, so the read that follows sees any vuq.ini it wrote.
  AppSettingsMigrate(program.Path());

  EXPECT_EQ(AppSettingsRead(program.Path()).DataAccess, c.Expected);
  EXPECT_EQ(Entries(program.Path()), c.Remaining);
}

// "user" is the only old value that migrates, and it becomes os; other values only cause the old
// file to be deleted.
const char* const kUser = "[Misc]\nDataAccess=user\n";

// Section and key names match in any case. qzd.ini is always deleted; options.ini is deleted only
// when it is the source used. When both files exist, qzd.ini is used and options.ini is left. An
// existing vuq.ini stops migration and keeps qzd.ini.
INSTANTIATE_TEST_SUITE_P(
    Files, MigrationTest,
    testing::Values(
        MigrationCase{"OldUserBecomesOs", {{"qzd.ini", kUser}}, damOS, {"vuq.ini"}},
        MigrationCase{"OldUserInCapitalsWithBlanks",
                      {{"qzd.ini", "[misc]\ndataaccess = USER \n"}},
                      damOS,
                      {"vuq.ini"}},
        MigrationCase{
            "OldOtherValueIsOnlyDeleted", {{"qzd.ini", "[Misc]\nDataAccess=all\n"}}, damAuto, {}},
        MigrationCase{"OldWithoutTheKeyIsOnlyDeleted", {{"qzd.ini", "[Misc]\n"}}, damAuto, {}},
        MigrationCase{"ProgramFolderOptions", {{"options.ini", kUser}}, damOS, {"vuq.ini"}},
        MigrationCase{"ProgramFolderOptionsOtherValue",
                      {{"options.ini", "[Misc]\nDataAccess=app\n"}},
                      damAuto,
                      {}},
        MigrationCase{"OldFileWinsOverProgramFolderOptions",
                      {{"qzd.ini", kUser}, {"options.ini", "[Misc]\nDataAccess=app\n"}},
                      damOS,
                      {"options.ini", "vuq.ini"}},
        MigrationCase{"ExistingSettingsFileIsKept",
                      {{"vuq.ini", "[Misc]\nDataAccess=app\n"}, {"qzd.ini", kUser}},
                      damApp,
                      {"qzd.ini", "vuq.ini"}}),
    [](const testing::TestParamInfo<MigrationCase>& AInfo) { return AInfo.param.Name; });

// ---- First use of a data root ---------------------------------------------------------------

struct FirstUseCase {
  const char* Name;
  const char* Settings;  // "<user>" stands for the user's folder
  bool UserRoot;         // else the documents root
  // True only for the documents root: demos are refreshed there, while a user folder gets no demo
  // files at all.
  bool DemosRefreshed;
};

void PrintTo(const FirstUseCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class FirstUseTest : public testing::TestWithParam<FirstUseCase> {};

TEST_P(FirstUseTest, CopiesWhatIsMissingAndOverwritesNothing) {
  const FirstUseCase& c = GetParam();
  TempHome home;
  ProgramFolder program;
  const QString user = home.Path() + QStringLiteral("mine/");
  const QString root = c.UserRoot ? user : home.DocumentsRoot();
  // The program folder gets one file per data subfolder, some nested, plus three demos; each
  // file's content names its own path.
  for (const char* file :
       {"projects/a.tvx", "projects/sub/b.tvx", "config/options.ini", "reuse/grid/g.csv",
        "logs/misc/old.log", "demos/newer.txt", "demos/older.txt", "demos/fresh.txt"})
    program.Write(QLatin1String(file), QByteArray("program ") + file);
  // The program's older.txt is backdated, so the user's copy is newer and must survive.
  SetModifiedDaysAgo(program.Path() + QStringLiteral("demos/older.txt"), 10);
  const auto writeRoot = [&root](const char* AFile, const char* AContent) {
    ProgramFolder::WriteFileMakingFolders(root + QLatin1String(AFile), AContent);
  };
  writeRoot("projects/a.tvx", "user's own");
  writeRoot("demos/newer.txt", "user's old copy");
  writeRoot("demos/older.txt", "user's edited copy");
  // The user's newer.txt is backdated instead, so the program's copy is newer and replaces it when
  // demos are refreshed.
  SetModifiedDaysAgo(root + QStringLiteral("demos/newer.txt"), 10);
  // user ends in a slash, so the settings name the user root with one.
  program.Write(QStringLiteral("vuq.ini"), QByteArray(c.Settings).replace("<user>", user.toUtf8()));

  // The prepared root must be the expected one, because every check below reads from it.
  ASSERT_EQ(DataRootPrepare(program.Path(), AppSettingsRead(program.Path())), root);

  const auto content = [&root](const char* AFile) {
    return ReadBytes(root + QLatin1String(AFile));
  };
  // A file the user already has is kept. Missing files are copied, nested folders included.
  EXPECT_EQ(content("projects/a.tvx"), "user's own");
  EXPECT_EQ(content("projects/sub/b.tvx"), "program projects/sub/b.tvx");
  EXPECT_EQ(content("config/options.ini"), "program config/options.ini");
  EXPECT_EQ(content("reuse/grid/g.csv"), "program reuse/grid/g.csv");
  EXPECT_EQ(content("logs/misc/old.log"), "program logs/misc/old.log");
  EXPECT_EQ(content("demos/older.txt"), "user's edited copy");
  EXPECT_EQ(content("demos/newer.txt"),
            c.DemosRefreshed ? QByteArray("program demos/newer.txt") : "user's old copy");
  // fresh.txt exists only in the program folder. It appears only when demos are refreshed, so
  // copying missing files does not apply to demos/.
  EXPECT_EQ(QFileInfo::exists(root + QStringLiteral("demos/fresh.txt")), c.DemosRefreshed);
  ExpectDataFolders(root);
}

INSTANTIATE_TEST_SUITE_P(
    Roots, FirstUseTest,
    testing::Values(FirstUseCase{"Documents", "[Misc]\nDataAccess=os\n", false, true},
                    FirstUseCase{"UserFolder", "[Misc]\nDataAccess=app\nDataUserPath=<user>\n",
                                 true, false}),
    [](const testing::TestParamInfo<FirstUseCase>& AInfo) { return AInfo.param.Name; });

}  // namespace
