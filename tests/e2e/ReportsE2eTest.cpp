// End-to-end tests of what a hidden run reports: batch-log entries keep every character of the
// texts they quote, a path that failed more than once counts once, and the reason on standard
// error is one line. Fixture: ReportsE2eTest, the
// default input and work folders of a temporary home.

#include "E2eSupport.h"

namespace {

class ReportsE2eTest : public FoldersE2eTest {
 protected:
  // A project over the given folders (the default ones) with the given combinations.
  QString Project(const QList<QByteArray>& ACombinations,
                  const QByteArray& AInputDir = "?($AppDirData)?temp/input/") const {
    return WriteProject(
        "reports.tvx",
        "InputDirPath=" + AInputDir +
            "\r\n"
            "WorkDirPath=?($AppDirData)?temp/work/\r\n"
            "OnlyCopyHandledPaths=0\r\nDeleteWorkDirFiles=1\r\nInputDirIsWorkDir=0\r\n"
            "IncludeSubDirs=1\r\nModulesConf=" +
            Hex(CombinationList(ACombinations)) + "\r\n");
  }

  // The index lister on the root, showing the pictures of a folder as a gallery: it reports
  // each picture whose size it cannot read.
  static QByteArray GalleryOfRoot() {
    return Combination(
        ":", "kestrune_ListDirInHtml",
        {{"AdvancedSetup", U8("[GalleryOptions]\r\nThumbsList=1\r\nPictureNameExts=.png\r\n")}});
  }

  QString BatchLog() const {
    const QStringList logs = BatchLogs();
    return logs.isEmpty() ? QString()
                          : QString::fromUtf8(ReadBytes(Data("logs/batches/") + logs.last()));
  }
};

// Reports quote file names and expressions outside the 8-bit code page as they are.
TEST_F(ReportsE2eTest, ReportsKeepEveryCharacterOfTheirTexts) {
  WriteTree(Input(), "中文.png", "not a picture");
  WriteTree(Input(), "notes.txt", "text");
  const QByteArray regex = GridPersisted({"MODIFIERS", "MATCH", "REPLACE"}, {{"", "中(", "x"}});
  const RunResult result =
      Run({":" + Project({GalleryOfRoot(),
                          Combination("*.txt", "kestrune_TextReplacer", {{"Regex", regex}})}),
           "-hide"});
  EXPECT_EQ(result.ExitCode, 6) << result.Output.data();
  const QString log = BatchLog();
  EXPECT_TRUE(
      log.contains("* Error message: \"Could not read the size of \"" + Work() + "中文.png\""))
      << log.toStdString();
  EXPECT_TRUE(log.contains("* Error message: \"The expression \"中(\" does not compile"))
      << log.toStdString();
  EXPECT_FALSE(log.contains("?")) << log.toStdString();
}

// The summary on standard error counts paths, not reports: one folder, two unreadable pictures.
TEST_F(ReportsE2eTest, APathWithSeveralReportsCountsAsOneFailedPath) {
  WriteTree(Input(), "a.png", "not a picture");
  WriteTree(Input(), "b.png", "nor this");
  const RunResult result = Run({":" + Project({GalleryOfRoot()}), "-hide"});
  EXPECT_EQ(result.ExitCode, 6) << result.Output.data();
  EXPECT_EQ(BatchLog().count("Could not read the size of"), 2) << BatchLog().toStdString();
  EXPECT_TRUE(result.Output.contains("brindle: the batch ran, but 1 path(s) failed;"))
      << result.Output.data();
}

// The folder check's message, naming the folder and the rule, is the reason on standard error.
TEST_F(ReportsE2eTest, AFolderCheckMessageIsTheReasonOnStandardError) {
  const QString outside = HomePath() + "outside/";
  ASSERT_TRUE(QDir().mkpath(outside));
  const RunResult result = Run({":" + Project({}, outside.toUtf8()), "-hide"});
  EXPECT_EQ(result.ExitCode, 4) << result.Output.data();
  const QString expected =
      "brindle: the project's folders failed the checks: While \"Human safe mode\" is on (Tools > "
      "Options > Security), the Input Directory has to be within \"" +
      Input() + "\". \"" + outside + "\" is not, so the Input Directory has now been set to \"" +
      Input() + "\".\n";
  EXPECT_EQ(QString::fromUtf8(result.Output), expected);
}

}  // namespace
