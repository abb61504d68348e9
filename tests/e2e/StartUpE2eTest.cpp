// End-to-end tests of start-up: the real program's answer to projects that are missing or
// damaged. Fixture: E2eTest, a temporary home folder.

#include "E2eSupport.h"

namespace {

TEST_F(E2eTest, AMissingProjectEndsWithAnErrorAndTheOptionsSaved) {
  const RunResult result = Run({":" + HomePath() + "missing.tvx", "-hide"});
  EXPECT_NE(result.ExitCode, 0);
  EXPECT_TRUE(ProgramLog().contains("Exception Class Name: EkqProjectLoadError"));
  EXPECT_TRUE(ProgramLog().contains("missing.tvx\" named on the command line does not exist"));
  EXPECT_TRUE(QFileInfo(Data("config/options.ini")).isFile());
  EXPECT_EQ(ReadBytes(Data("config/options.~ini")), ReadBytes(Data("config/options.ini")));
  EXPECT_TRUE(BatchLogs().isEmpty());
}

TEST_F(E2eTest, DamagedCombinationListsEndWithAnErrorAndOverwriteNothing) {
  const QByteArray valid = Hex(CombinationList({Combination("*.*", "kestrune_NoOp")}));
  const struct {
    const char* Name;
    QByteArray ModulesConf;
  } cases[] = {
      {"odd length", valid.chopped(1)},
      {"not hex", "ZZ" + valid.sliced(2)},
      {"truncated", valid.sliced(6)},
      {"negative count", Hex(Int32(-3))},
  };
  for (const auto& c : cases) {
    const QString project = WriteProject(
        "damaged.tvx",
        "InputDirPath=?($AppDirData)?temp/input/\r\nModulesConf=" + c.ModulesConf + "\r\n");
    const QByteArray before = ReadBytes(project);
    const RunResult result = Run({":" + project, "-hide"});
    EXPECT_NE(result.ExitCode, 0) << c.Name;
    EXPECT_TRUE(ProgramLog().contains("damaged.tvx\" could not be loaded")) << c.Name;
    EXPECT_EQ(ReadBytes(project), before) << c.Name;
    EXPECT_FALSE(QFileInfo::exists(HomePath() + "projects/damaged.~tvx")) << c.Name;
    EXPECT_TRUE(BatchLogs().isEmpty()) << c.Name;
    QFile::remove(Data("logs/misc/program.log"));
  }
}

}  // namespace
