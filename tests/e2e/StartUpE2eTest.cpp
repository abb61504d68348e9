// End-to-end tests of start-up: the real program's answer to projects that are missing or
// damaged, and what a hidden run leaves of the windows it does not show. Fixture: E2eTest, a
// temporary home folder.

#include <sys/stat.h>
#include <unistd.h>

#include "E2eSupport.h"

namespace {

// A file's lines without the one that names the time it was written.
QList<QByteArray> LinesButDate(const QString& APath) {
  QList<QByteArray> lines = ReadBytes(APath).split('\n');
  lines.removeIf(
      [](const QByteArray& ALine) { return ALine.startsWith("Document_LastUpdateDate="); });
  return lines;
}

// AFrom under the new name ATo: a hard link where both are on one file system and the link is
// allowed, else a copy.
bool LinkOrCopy(const QString& AFrom, const QString& ATo) {
  return ::link(QFile::encodeName(AFrom).constData(), QFile::encodeName(ATo).constData()) == 0 ||
         QFile::copy(AFrom, ATo);
}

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

// The user's place for the main window is theirs: a hidden run, whose screen may be a small
// offscreen one, leaves it as it was.
TEST_F(E2eTest, AHiddenRunLeavesTheMainWindowsPlacementAlone) {
  const QByteArray placement =
      "[FormFront]\r\nWindowState=0\r\nTop=900\r\nHeight=900\r\nLeft=1200\r\nWidth=1400\r\n";
  ASSERT_TRUE(QDir().mkpath(Data("config")));
  WriteBytes(Data("config/options.ini"), placement);
  const QString project = WriteProject(
      "a.tvx", "InputDirPath=?($AppDirData)?temp/input/\r\nModulesConf=" +
                   Hex(CombinationList({Combination("*.*", "kestrune_NoOp")})) + "\r\n");
  const RunResult result = Run({":" + project, "-hide"});
  EXPECT_EQ(result.ExitCode, 0) << result.Output.data();
  EXPECT_EQ(BatchLogs().size(), 1);
  EXPECT_TRUE(ReadBytes(Data("config/options.ini")).contains(placement));
}

// A hidden run builds no window, yet one in a program folder that lacks the English texts
// writes them all, the main window's too, as a run with windows does.
TEST_F(E2eTest, AHiddenRunWritesMissingEnglishTextsAsARunWithWindows) {
#ifndef BRINDLE_EXE_HAS_WINDOWS
  GTEST_SKIP() << "the program is built without windows, which write no texts";
#endif
  if (BrindleExe() != QStringLiteral(BRINDLE_EXE))
    GTEST_SKIP() << "the program named may be built without windows, which write no texts";
  const QString program = HomePath() + "program/";
  ASSERT_TRUE(QDir().mkpath(program));
  // The program's folder is that of the path it runs from.
  ASSERT_TRUE(LinkOrCopy(BrindleExe(), program + "brindle"));
  const RunResult result = Run({"-hide"}, {}, program + "brindle");
  EXPECT_EQ(result.ExitCode, 0) << result.Output.data();
  const QString built = QFileInfo(BrindleExe()).path() + "/trans/en-us/";
  for (const char* file :
       {"UTF8_program.ini", "UTF8_shared.ini", "UTF8_general.ini", "display.txt"})
    EXPECT_EQ(LinesButDate(program + "trans/en-us/" + file), LinesButDate(built + file)) << file;
  EXPECT_TRUE(ReadBytes(program + "trans/en-us/UTF8_program.ini").contains("ALI_File_NewProject"));
}

// The program's own files are written only as regular files, and a project only read from one:
// an options file that is a link is replaced, leaving the file it pointed to as it was, and a
// template project that is a pipe is not read.
TEST_F(E2eTest, AHiddenRunWritesNoOwnFileThroughALinkAndReadsNoPipeAsAProject) {
  const QString outside = HomePath() + "outside/";
  ASSERT_TRUE(QDir().mkpath(outside) && QDir().mkpath(Data("config")));
  const QString pipe = outside + "template.tvx";
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QByteArray victim =
      "[ProgramOptions.General]\r\nUserDefaultProject=" + pipe.toUtf8() + "\r\nBatchLogCount=7\r\n";
  WriteBytes(outside + "victim.txt", victim);
  ASSERT_TRUE(QFile::link(outside + "victim.txt", Data("config/options.ini")));
  const QString project = WriteProject(
      "a.tvx", "InputDirPath=?($AppDirData)?temp/input/\r\nModulesConf=" +
                   Hex(CombinationList({Combination("*.*", "kestrune_NoOp")})) + "\r\n");
  const RunResult result = Run({":" + project, "-hide"});
  EXPECT_EQ(result.ExitCode, 0) << result.Output.data() << ProgramLog().toStdString();
  EXPECT_EQ(ReadBytes(outside + "victim.txt"), victim);
  EXPECT_FALSE(QFileInfo(Data("config/options.ini")).isSymLink());
  EXPECT_TRUE(ReadBytes(Data("config/options.ini")).contains("UserDefaultProject=\r\n"));
  EXPECT_TRUE(ProgramLog().contains("\"Default project\" setting has now been set"))
      << ProgramLog().toStdString();
}

}  // namespace
