// Tests of TFolderValidation on a project's input and work folders, with and without safe mode.
// Fixture: AppTest with the default project settings.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "AppTestSupport.h"
#include "app/FolderValidation.h"
#include "app/ProjectSettings.h"

namespace {

class FolderValidationTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Settings = TProjectSettings::Defaults();
  }

  bool Validate(bool AHumanSafeMode) {
    return TFolderValidation(Language, kqAppDirTempInput, kqAppDirTempWork)
        .Validate(Settings, AHumanSafeMode);
  }

  TProjectSettings Settings;
};

TEST_F(FolderValidationTest, DefaultFoldersPassAndFieldsGetTheirDelimiter) {
  EXPECT_TRUE(Validate(true));
  Settings.InputDir = "  " + kqAppDirTempInput + "a  ";
  Settings.WorkDir = kqAppDirTempWork + "b";
  EXPECT_TRUE(Validate(true));  // both are created (the question's default is OK)
  EXPECT_EQ(Settings.InputDir, kqAppDirTempInput + "a/");
  EXPECT_EQ(Settings.WorkDir, kqAppDirTempWork + "b/");
  EXPECT_TRUE(QDir(Settings.WorkDir).exists());
  EXPECT_TRUE(ProgramLogText().contains("Work Directory has to exist - create it now?"));
}

TEST_F(FolderValidationTest, EmptyFieldsFail) {
  Settings.InputDir = "   ";
  EXPECT_FALSE(Validate(false));
  EXPECT_EQ(Settings.InputDir, "");
  EXPECT_TRUE(ProgramLogText().contains("Input Directory has to be given."));

  Settings = TProjectSettings::Defaults();
  Settings.WorkDir = "";
  EXPECT_FALSE(Validate(false));
  Settings.InputDirIsWorkDir = true;  // the work field is not used then
  EXPECT_TRUE(Validate(true));
}

TEST_F(FolderValidationTest, SafeModeComparesResolvedFolders) {
  const QString outside = DataPath("outside/");
  ASSERT_TRUE(QDir().mkpath(outside));
  ASSERT_TRUE(QFile::link(outside, kqAppDirTempWork + "link"));
  const QString escapes[] = {kqAppDirTempWork + "../../outside/", kqAppDirTempWork + "link/",
                             outside};
  for (const QString& work : escapes) {
    Settings.WorkDir = work;
    EXPECT_FALSE(Validate(true)) << work.toStdString();
    EXPECT_EQ(Settings.WorkDir, kqAppDirTempWork);
    EXPECT_TRUE(ProgramLogText().contains("has to be within directory \"" + kqAppDirTempWork));
  }
  // A sibling whose name begins like the safe folder is outside it too.
  ASSERT_TRUE(QDir().mkpath(DataPath("temp/workshop/")));
  Settings.WorkDir = DataPath("temp/workshop/");
  EXPECT_FALSE(Validate(true));
  Settings.WorkDir = kqAppDirTempWork + "sub/../";
  EXPECT_TRUE(Validate(true));
}

TEST_F(FolderValidationTest, WithoutSafeModeNeitherFolderMayHoldTheOther) {
  Settings.WorkDir = kqAppDirTempInput + "w/";
  EXPECT_FALSE(Validate(false));
  EXPECT_TRUE(ProgramLogText().contains(
      "You can not specify \"Input Directory\" path as being a part of \"Work Directory\" path!"));
  Settings.WorkDir = kqAppDirTempInput;
  EXPECT_FALSE(Validate(false));
  Settings.WorkDir = kqAppDirTemp;
  EXPECT_FALSE(Validate(false));
  EXPECT_TRUE(ProgramLogText().contains(
      "You can not specify \"Work Directory\" path as being a part of \"Input Directory\" path!"));
  Settings.WorkDir = DataPath("elsewhere/");
  EXPECT_TRUE(Validate(false));
}

}  // namespace
