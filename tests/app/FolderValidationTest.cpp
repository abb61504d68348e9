// Tests of TFolderValidation on a project's input and work folders, with and without safe mode.
// Fixture: AppTest with the default project settings.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "AppTestSupport.h"
#include "app/FolderValidation.h"
#include "app/ProjectSettings.h"
#include "foundation/Paths.h"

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
  EXPECT_TRUE(ProgramLogText().contains("Work Directory \"" + Settings.WorkDir +
                                        "\" does not exist - create it now?"));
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

TEST_F(FolderValidationTest, SafeModeWantsRealFoldersInsideTheSafeOnes) {
  const QString outside = DataPath("outside/");
  ASSERT_TRUE(QDir().mkpath(outside));
  for (const QString& work : {kqAppDirTempWork + "../../outside/", outside}) {
    Settings.WorkDir = work;
    EXPECT_FALSE(Validate(true)) << work.toStdString();
    EXPECT_EQ(Settings.WorkDir, kqAppDirTempWork);
    EXPECT_TRUE(ProgramLogText().contains(
        "While \"Human safe mode\" is on (Tools > Options > Security), the Work Directory has to "
        "be within \"" +
        kqAppDirTempWork + "\". \"" + work +
        "\" is not, so the Work Directory has now been set to \"" + kqAppDirTempWork + "\"."))
        << ProgramLogText().toStdString();
  }
  // A sibling whose name begins like the safe folder is outside it too.
  ASSERT_TRUE(QDir().mkpath(DataPath("temp/workshop/")));
  Settings.WorkDir = DataPath("temp/workshop/");
  EXPECT_FALSE(Validate(true));
  Settings.WorkDir = kqAppDirTempWork + "sub/../";
  EXPECT_TRUE(Validate(true));

  // Links inside the safe folder, out of it or back into it, are refused as they are.
  ASSERT_TRUE(QFile::link(outside, kqAppDirTempWork + "out"));
  ASSERT_TRUE(QDir().mkpath(kqAppDirTempWork + "real"));
  ASSERT_TRUE(QFile::link(kqAppDirTempWork + "real", kqAppDirTempWork + "in"));
  for (const QString& work : {kqAppDirTempWork + "out/", kqAppDirTempWork + "in/",
                              kqAppDirTempWork + "out/../work/real/"}) {
    Settings.WorkDir = work;
    EXPECT_FALSE(Validate(true)) << work.toStdString();
    EXPECT_EQ(Settings.WorkDir, work);
    EXPECT_TRUE(ProgramLogText().contains("passes through a symbolic link"));
  }
}

// The default work folder replaced by a link, to another folder or into the input folder.
TEST_F(FolderValidationTest, SafeFoldersThatAreLinksFailInEveryMode) {
  ASSERT_TRUE(QDir(kqAppDirTempWork).removeRecursively());
  ASSERT_TRUE(QFile::link(kqAppDirTempInput, kqAppDirTempWork.chopped(1)));
  EXPECT_FALSE(Validate(true));
  EXPECT_TRUE(ProgramLogText().contains("passes through a symbolic link"));
  EXPECT_FALSE(Validate(false));  // the same folder once resolved
  EXPECT_TRUE(ProgramLogText().contains(
      "The Input Directory and the Work Directory are the same folder, \"" + kqAppDirTempInput));
}

// Each relation is said as it is, with both folders.
TEST_F(FolderValidationTest, NeitherFolderMayHoldTheOtherOnceResolved) {
  const struct {
    QString Work;
    QString Said;
  } cases[] = {
      {kqAppDirTempInput + "w/", "The Work Directory \"" + kqAppDirTempInput +
                                     "w/\" lies inside the Input Directory \"" + kqAppDirTempInput +
                                     "\"."},
      {kqAppDirTemp, "The Input Directory \"" + kqAppDirTempInput +
                         "\" lies inside the Work Directory \"" + kqAppDirTemp + "\"."},
      {kqAppDirTempInput, "The Input Directory and the Work Directory are the same folder, \"" +
                              kqAppDirTempInput + "\"."},
  };
  for (const auto& c : cases) {
    Settings.WorkDir = c.Work;
    EXPECT_FALSE(Validate(false)) << c.Work.toStdString();
    EXPECT_TRUE(ProgramLogText().contains(c.Said)) << c.Said.toStdString();
  }
  ASSERT_TRUE(QFile::link(kqAppDirTempInput, DataPath("alias")));
  Settings.WorkDir = DataPath("alias/sub/");
  EXPECT_FALSE(Validate(false));
  EXPECT_FALSE(QFileInfo::exists(kqAppDirTempInput + "sub"));

  // Folders apart whose paths hold one another as text are fine.
  Settings.InputDir = DataPath("a/b/");
  Settings.WorkDir = DataPath("c/a/b/");
  EXPECT_TRUE(Validate(false));
  Settings.WorkDir = DataPath("a/b2/");
  EXPECT_TRUE(Validate(false));
}

// The one list of folders a batch refuses to empty, with a program and a data folder that
// exist nowhere (their text is their resolved form).
TEST(RefusedWorkFolders, AreTheRootTopLevelAndSystemFoldersHomeProgramAndData) {
  const QString program = "/opt/tarvex/";
  const QString data = "/srv/users/Tarvex 3/";
  const QString home = QDir::homePath();
  const struct {
    QString Folder;
    bool Refused;
  } cases[] = {
      {"/", true},
      {"/tmp/", true},
      {"/media/", true},
      {"/mnt", true},
      {"/home/", true},
      {"/etc/", true},
      {"/etc/ssl/", true},
      {"/etc/ssl/private/deep/", true},
      {"/usr", true},
      {"/usr/share/doc/", true},
      {"/usr/local/", true},
      {"/usr/local/bin/", true},
      {"/usr/local/share/mine/", false},
      {"/lib64/", true},
      {"/libexec/x/", true},
      {"/var/", true},
      {"/var/lib/", true},
      {"/var/lib/app/data/", true},
      {"/var/tmp/", true},
      {"/var/tmp/w/", false},
      {"/var/www/", true},
      {"/var/www/site/", false},
      {"/run/user/1000/", true},
      {"/proc/1/", true},
      {"/boot/grub/", true},
      {"/usr/../root/", true},
      {"/tmp/../", true},
      {"/tmp/brindle-work-test/", false},
      {"/media/usb/", false},
      {"/srv/other/", false},
      {"/opt/other/", false},
      {program, true},
      {program + "modules/", false},
      {data, true},
      {"/srv/users/", true},
      {data + "temp/work/", false},
      {home, true},
      {home + "/..", true},
      {home + "/work/", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TFolderValidation::IsRefusedWorkFolder(c.Folder, program, data), c.Refused)
        << c.Folder.toStdString();
}

// Safe mode off, the batch root may still not be one of them: as written, through a link, or
// as the input folder that is the work folder.
TEST_F(FolderValidationTest, RefusedFoldersFailInEveryMode) {
  ASSERT_TRUE(QFile::link("/etc/ssl", DataPath("ssl")));
  for (const QString& work : {QString("/etc/ssl/"), QString("/usr/local/"), QString("/var/lib/"),
                              QString("/media/"), DataPath("ssl/"), kqAppDirData, kqAppPath}) {
    Settings.WorkDir = work;
    EXPECT_FALSE(Validate(false)) << work.toStdString();
    EXPECT_TRUE(ProgramLogText().contains("\"" + work +
                                          "\" can not be the \"Work Directory\": "
                                          "a batch empties its work folder"))
        << work.toStdString();
  }
  Settings = TProjectSettings::Defaults();
  Settings.InputDirIsWorkDir = true;
  Settings.InputDir = "/etc/ssl/";
  EXPECT_FALSE(Validate(false));
  EXPECT_TRUE(ProgramLogText().contains("\"/etc/ssl/\" can not be the \"Input Directory\""));
}

// Nothing is created for folders that fail a check, and relative folders fail.
TEST_F(FolderValidationTest, FailedChecksCreateNothing) {
  Settings.InputDir = kqAppDirTempInput + "new/";
  Settings.WorkDir = DataPath("elsewhere/");
  EXPECT_FALSE(Validate(true));
  EXPECT_FALSE(QFileInfo::exists(kqAppDirTempInput + "new"));
  EXPECT_FALSE(QFileInfo::exists(DataPath("elsewhere")));

  Settings = TProjectSettings::Defaults();
  Settings.WorkDir = "relative/work";
  EXPECT_FALSE(Validate(false));
  EXPECT_EQ(Settings.WorkDir, "relative/work/");
  EXPECT_TRUE(ProgramLogText().contains(
      "Work Directory \"relative/work/\" has to be a full path, starting with \"/\"."));
  EXPECT_FALSE(QFileInfo::exists("relative"));
}

// A file where a folder or one of its parents has to be is named, before anything is asked or
// created; a folder the system cannot make is said with the system's reason.
TEST_F(FolderValidationTest, AFileInTheWayIsNamedAndAFailedCreationSaysWhy) {
  const QString file = kqAppDirTempWork + "x";
  ASSERT_TRUE(QDir().mkpath(kqAppDirTempWork));
  WriteBytes(file, "a file");
  for (const bool input : {false, true}) {
    for (const QString& folder : {file, file + "/sub/"}) {
      SCOPED_TRACE(folder.toStdString());
      Settings = TProjectSettings::Defaults();
      Settings.InputDir = kqAppDirTempInput + "new/";
      (input ? Settings.InputDir : Settings.WorkDir) = folder;
      Settings.InputDirIsWorkDir = input;
      TFolderValidation validation(Language, kqAppDirTempInput, kqAppDirTempWork);
      EXPECT_FALSE(validation.Validate(Settings, false));
      EXPECT_EQ(validation.FailureText(),
                (input ? "Input" : "Work") + QStringLiteral(" Directory \"") +
                    PathAddDelim(folder) + "\" can not be a folder: \"" + file +
                    "\" is a file, not a folder. Nothing was created.");
    }
  }
  EXPECT_FALSE(ProgramLogText().contains("create it now?"));
  EXPECT_FALSE(QFileInfo::exists(kqAppDirTempInput + "new"));
  EXPECT_EQ(ReadBytes(file), "a file");

  Settings = TProjectSettings::Defaults();
  Settings.WorkDir = kqAppDirTempWork + QString(300, u'n') + "/";
  TFolderValidation validation(Language, kqAppDirTempInput, kqAppDirTempWork);
  EXPECT_FALSE(validation.Validate(Settings, true));
  EXPECT_EQ(validation.FailureText(),
            "Failed to create Work Directory! \"" + Settings.WorkDir + "\": File name too long.");
}

}  // namespace
