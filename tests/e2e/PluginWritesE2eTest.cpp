// End-to-end tests of the built-ins that rewrite, rename and list files, run by the real program
// in a temporary home: what appears in the work folder during a batch is never written through,
// and a write or rename that fails is reported. Fixture: PluginWritesE2eTest, the default folders.

#include <sys/resource.h>

#include <QStandardPaths>

#include "E2eSupport.h"

namespace {

class PluginWritesE2eTest : public E2eTest {
 protected:
  QString Input() const { return Data("temp/input/"); }
  QString Work() const { return Data("temp/work/"); }

  // A project over the default folders, emptied first, with the given combinations.
  QString Project(const QList<QByteArray>& ACombinations) const {
    return WriteProject("writes.tvx",
                        "InputDirPath=?($AppDirData)?temp/input/\r\n"
                        "WorkDirPath=?($AppDirData)?temp/work/\r\n"
                        "OnlyCopyHandledPaths=0\r\nDeleteWorkDirFiles=1\r\nInputDirIsWorkDir=0\r\n"
                        "IncludeSubDirs=1\r\nModulesConf=" +
                            Hex(CombinationList(ACombinations)) + "\r\n");
  }

  QString BatchLog() const {
    const QStringList logs = BatchLogs();
    return logs.isEmpty() ? QString()
                          : QString::fromUtf8(ReadBytes(Data("logs/batches/") + logs.last()));
  }
};

// An archive unpacked by the program runner puts a link to a file of the home folder where a
// text file was; the text replacer then refuses it and the file it points to stays as it was.
TEST_F(PluginWritesE2eTest, ALinkUnpackedDuringTheBatchIsNeverWrittenThrough) {
  if (ProgramCannotStartOthers()) GTEST_SKIP() << "the program cannot start others here";
  const QString tar = QStandardPaths::findExecutable("tar");
  if (tar.isEmpty()) GTEST_SKIP() << "no tar here";
  const QString bashrc = HomePath() + ".bashrc";
  WriteBytes(bashrc, "alias plain='ls'\n");
  const QString packed = HomePath() + "packed/";
  ASSERT_TRUE(QDir().mkpath(packed));
  ASSERT_TRUE(QFile::link(bashrc, packed + "notes.txt"));
  WriteTree(Input(), "notes.txt", "plain notes");
  WriteTree(Input(), "other.txt", "plain other");
  ASSERT_EQ(QProcess::execute(tar, {"-cf", Input() + "pack.tar", "-C", packed, "notes.txt"}), 0);

  const QByteArray unpack =
      GridPersisted({"APP_RUN_PATH", "PARAMETERS"}, {{tar, "-xf \"?FP?\" -C \"" + Work() + "\""}});
  const QByteArray replace =
      GridPersisted({"CASE_SENSITIVE", "MATCH", "REPLACE"}, {{"True", "plain", "CHANGED"}});
  const RunResult result =
      Run({":" + Project({Combination("*.tar", "kestrune_RunOther", {{"RunOtherList", unpack}}),
                          Combination("*.txt", "kestrune_TextReplacer", {{"Simple", replace}})}),
           "-hide"});

  ASSERT_EQ(result.ExitCode, 6) << result.Output.data() << BatchLog().toStdString();
  EXPECT_EQ(ReadBytes(bashrc), "alias plain='ls'\n");
  EXPECT_TRUE(QFileInfo(Work() + "notes.txt").isSymLink());
  EXPECT_EQ(ReadBytes(Work() + "other.txt"), "CHANGED other");
  const QString log = BatchLog();
  EXPECT_TRUE(log.contains("  Work path: \"" + Work() +
                           "notes.txt\".\r\n  Reported following:\r\n    * Error message: "
                           "\"Cannot open \"" +
                           Work() +
                           "notes.txt\": it is or passes a symbolic link, which is never "
                           "followed there.\".\r\n"))
      << log.toStdString();
  EXPECT_EQ(log.count("Error message"), 1) << log.toStdString();
}

TEST_F(PluginWritesE2eTest, ARenameOntoATakenNameIsReportedAndOverwritesNothing) {
  WriteTree(Input(), "a.txt", "first");
  WriteTree(Input(), "b.txt", "second");
  const QByteArray rename = GridPersisted(
      {"CASE_SENSITIVE", "INCLUDE_EXTENSION", "ADD_INCREMENT", "CHANGE_CASE", "MATCH", "REPLACE"},
      {{"True", "False", "none", "none", "a", "b"}});
  const RunResult result = Run({":" + Project({Combination("*.txt", "kestrune_PathNameFixer",
                                                           {{"NameAlterations", rename}})}),
                                "-hide"});

  ASSERT_EQ(result.ExitCode, 6) << result.Output.data() << BatchLog().toStdString();
  EXPECT_EQ(ReadBytes(Work() + "a.txt"), "first");
  EXPECT_EQ(ReadBytes(Work() + "b.txt"), "second");
  EXPECT_TRUE(BatchLog().contains("    * Error message: \"Cannot rename \"" + Work() +
                                  "a.txt\" to \"" + Work() + "b.txt\". File exists\".\r\n"))
      << BatchLog().toStdString();
}

// A list that outgrows what the program may write (as on a full disk): each path whose entry did
// not fit is reported, and the list keeps only whole entries.
TEST_F(PluginWritesE2eTest, AListThatCannotGrowReportsEachPathItCouldNotAdd) {
  if (ProgramCannotStartOthers()) GTEST_SKIP() << "the limit is set in a child of the test";
  QStringList names;
  for (int i = 0; i < 10; ++i) {
    names << QStringLiteral("f%1.txt").arg(i);
    WriteTree(Input(), names.last(), "x");
  }
  const QString separator(600, u'-');  // 1212 bytes an entry: six fit in 8000
  const QByteArray options =
      Int32(2) + S8("CLEAR_OUTPUT_FILE_CONTENT") + S8("WRITE_PATHS_RELATIVE");
  const QByteArray edits =
      Int32(2) + S8("OUTPUT_FILE_PATH") + U8(Work() + "list.txt") + S8("SEP_STR") + U8(separator);
  const QString project = Project({Combination(
      "*.txt", "kestrune_ListPaths", {{"SelectOptions", options}, {"EditOptions", edits}})});
  QProcess process;
  process.setProcessEnvironment(Environment());
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setChildProcessModifier([] {
    const rlimit limit{8000, 8000};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  process.start(BrindleExe(), {":" + project, "-hide"});
  const RunResult result = Finish(process);

  ASSERT_EQ(result.ExitCode, 6) << result.Output.data() << BatchLog().toStdString();
  EXPECT_TRUE(result.Output.contains("brindle: the batch ran, but 4 path(s) failed"))
      << result.Output.data();
  const QByteArray bytes = ReadBytes(Work() + "list.txt");
  QString list(bytes.size() / 2, Qt::Uninitialized);
  qFromLittleEndian<char16_t>(bytes.constData(), list.size(), list.data());
  const QStringList listed = list.split(separator);
  EXPECT_EQ(listed, names.first(6));
  const QString log = BatchLog();
  for (const QString& name : names.sliced(6))
    EXPECT_TRUE(log.contains("  Work path: \"" + Work() + name +
                             "\".\r\n  Reported following:\r\n    * Error message: \"Cannot "
                             "write file \"" +
                             Work() + "list.txt\". File too large\".\r\n"))
        << name.toStdString() << log.toStdString();
}

}  // namespace
