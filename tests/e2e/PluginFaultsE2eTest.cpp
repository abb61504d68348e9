// End-to-end tests of a batch whose plug-ins are missing or misbehave: a combination without its
// plug-in, a plug-in that fails its defaults, set-up callbacks called in a batch, reports that
// would forge batch-log lines or flood it. The real program runs in a temporary home, with the
// hostile test plug-in where one is needed. Fixture: PluginFaultsE2eTest, default input and work
// folders.

#include "E2eSupport.h"

namespace {

class PluginFaultsE2eTest : public FoldersE2eTest {
 protected:
  QString Project(const QList<QByteArray>& ACombinations) const {
    return WriteFoldersProject("faults.tvx", ACombinations);
  }

  // The hostile plug-in's shared object in the program folder that holds it.
  static QString HostilePlugin() {
    return QFileInfo(QStringLiteral(BRINDLE_HOSTILE_EXE)).path() +
           "/modules/External/Hostile/Hostile.so";
  }
};

// A project moved to a machine without one of its plug-ins (or naming it wrongly), or pairing an
// installed plug-in with a filter it does not work on, runs its other combinations; the one left
// out is named in the program log, the batch log and on standard error, and the run ends with 8,
// which comes before the 6 of a path that failed meanwhile.
TEST_F(PluginFaultsE2eTest, ACombinationLeftOutIsNamedAndTheOthersRunWithStatus8) {
  const struct {
    const char* Name;
    QByteArray LeftOut;
    QString Named;
  } cases[] = {
      {"a plug-in not installed", Combination("*.txt", "brindle_not_installed"),
       "The combination of the filter \"*.txt\" with the plugin \"brindle_not_installed\" was "
       "left out: no such plugin is installed, or it was left out when the program started."},
      {"a filter the plug-in does not work on", Combination("/", "kestrune_NoOp"),
       "The combination of the filter \"/\" with the plugin \"kestrune_NoOp\" was left out: the "
       "plugin does not work on the paths the filter matches."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteTree(Input(), "a.txt", "a");
    WriteTree(Input(), "old.tmp", "old");
    WriteTree(Input(), "error.txt", "");  // the example plug-in reports it: a failed path
    const RunResult result =
        Run({":" + Project({c.LeftOut, Combination("*.tmp", "kestrune_DeleteFiles"),
                            Combination("*.*", "brindle_example_noop")}),
             "-hide"});
    EXPECT_EQ(result.ExitCode, 8) << result.Output.data();
    EXPECT_TRUE(QString::fromUtf8(result.Output)
                    .startsWith("brindle: the batch ran without 1 of the project's combinations: " +
                                c.Named + " Its batch log: "))
        << result.Output.data();
    const QString log = BatchLog();
    EXPECT_TRUE(log.contains("Message: \r\n  " + c.Named + "\r\n")) << log.toStdString();
    EXPECT_TRUE(log.contains("  Batch paths failed: 1.\r\n  Batch combinations left out: 1.\r\n"))
        << log.toStdString();
    EXPECT_TRUE(ProgramLog().contains("Message: " + c.Named)) << ProgramLog().toStdString();
    EXPECT_FALSE(QFileInfo::exists(Work() + "old.tmp"));
    EXPECT_EQ(ReadBytes(Work() + "a.txt"), "a");
  }
}

// A plug-in whose defaults call passes a null property name and negative counts is left out with
// one line on standard error and in the program log. A project without it runs as ever; one
// with it runs without that combination.
TEST_F(PluginFaultsE2eTest, APluginThatFailsItsDefaultsIsLeftOutAndTheOthersRun) {
  WriteTree(Input(), "a.txt", "a");
  const QString failed = "\"" + HostilePlugin() + "\" failed under writing its defaults.";
  RunResult result = RunHostile(Project({Combination("*.txt", "kestrune_NoOp")}), "bad-defaults");
  EXPECT_EQ(result.ExitCode, 0) << result.Output.data();
  const QStringList lines = QString::fromUtf8(result.Output).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1) << result.Output.data();
  EXPECT_EQ(lines[0], "brindle: the plugin " + failed +
                          " It was left out: The count -1 is negative. Could not "
                          "\"ExeSetPropGridColumnCount\"");
  EXPECT_TRUE(ProgramLog().contains("Message: " + failed)) << ProgramLog().toStdString();

  result = RunHostile(Project({Combination("*.txt", "brindle_test_hostile")}), "bad-defaults");
  EXPECT_EQ(result.ExitCode, 8) << result.Output.data();
  EXPECT_TRUE(BatchLog().contains("with the plugin \"brindle_test_hostile\" was left out"));
}

// Set-up callbacks called in a batch (a property declared and a column count written from
// PluginSetupWorkStart) have no effect and fail that entry point: the batch log names the
// plug-in, the entry point and the callback, and the batch is halted.
TEST_F(PluginFaultsE2eTest, ASetUpCallbackInABatchFailsItsEntryPointByName) {
  WriteTree(Input(), "a.txt", "a");
  const RunResult result =
      RunHostile(Project({Combination("*.txt", "brindle_test_hostile")}), "setup-in-batch");
  EXPECT_EQ(result.ExitCode, 5) << result.Output.data();
  EXPECT_TRUE(BatchLog().contains(
      "  Error occurred. The batch has been halted.\r\n  Error message: \"The plugin \"" +
      HostilePlugin() +
      "\" failed in its call PluginSetupWorkStart: Plugin (external) tryed to call function "
      "\"ExeMakePropName\" on application which handler is unassigned\".\r\n"))
      << BatchLog().toStdString();
}

// Callbacks from a thread the plug-in made itself have no effect either, and no call is left to
// fail: the batch log and the program log say each, and the batch runs on.
TEST_F(PluginFaultsE2eTest, ACallbackFromAPluginsOwnThreadIsLogged) {
  WriteTree(Input(), "a.txt", "a");
  const RunResult result =
      RunHostile(Project({Combination("*.txt", "brindle_test_hostile")}), "stray-thread");
  EXPECT_EQ(result.ExitCode, 0) << result.Output.data();
  const QString stray =
      "A plugin called the program back from a thread that the program did not call it in; the "
      "call had no effect: ";
  const QString log = BatchLog();
  EXPECT_TRUE(log.contains("  " + stray +
                           "Plugin (external) tryed to call function \"ExeMakePropName\" on "
                           "application which handler is unassigned\r\n"))
      << log.toStdString();
  EXPECT_TRUE(log.contains("  " + stray + "EkqValueOutOfValidRangeError\r\n")) << log.toStdString();
  EXPECT_EQ(ProgramLog().count(stray), 2) << ProgramLog().toStdString();
  EXPECT_TRUE(log.contains("  Batch items done: 1.")) << log.toStdString();
}

// A file name holding a line break, a forged entry line and a terminal escape: the ZIP module's
// report of an archive it cannot write writes them out, so the log gains no line; the escape by
// itself fails no archive.
TEST_F(PluginFaultsE2eTest, ABuiltInsReportWritesControlCharactersOut) {
  const QString forged = "z\r\n  Work path: \"forged\".\r\n\x1b[2J.txt";
  WriteTree(Input(), forged, "z");
  ASSERT_TRUE(QDir().mkpath(Input() + forged + ".zip"));  // the archive's place is taken
  WriteTree(Input(), "b\x1b[2J.txt", "b");
  const RunResult result =
      Run({":" + Project({Combination("*.txt", "kestrune_ZipCompress")}), "-hide"});
  EXPECT_EQ(result.ExitCode, 6) << result.Output.data();
  const QString log = BatchLog();
  EXPECT_TRUE(
      log.contains("z\\r\\n  Work path: \"forged\".\\r\\n\\x1B[2J.txt.zip\" could not be "
                   "written"))
      << log.toStdString();
  EXPECT_FALSE(log.contains("\n  Work path: \"forged\".")) << log.toStdString();
  EXPECT_FALSE(log.contains(QChar(0x1B))) << log.toStdString();
  EXPECT_EQ(ReadBytes(Work() + "b\x1b[2J.txt.zip").count("b\x1b[2J.txt"), 2);  // both headers
}

// A plug-in's own name, quoted in the entry of a path it handed back wrongly, cannot add lines
// to the batch log either.
TEST_F(PluginFaultsE2eTest, APluginsNameWritesItsControlCharactersOut) {
  WriteTree(Input(), "a.txt", "a");
  const RunResult result =
      RunHostile(Project({Combination("*.txt", "brindle_test_hostile")}), "output",
                 {{"BRINDLE_HOSTILE_NAME", "H\r\n  Work path: \"forged\".\r\n\x1b[2J"},
                  {"BRINDLE_HOSTILE_PATH", Work() + "gone.txt"}});
  EXPECT_EQ(result.ExitCode, 6) << result.Output.data();
  const QString log = BatchLog();
  EXPECT_TRUE(
      log.contains("  Plugin \"H\\r\\n  Work path: \"forged\".\\r\\n\\x1B[2J\" "
                   "(brindle_test_hostile) reported following:\r\n"
                   "    * Non-existing \"WorkPathNameOut\""))
      << log.toStdString();
  EXPECT_FALSE(log.contains("\n  Work path: \"forged\".")) << log.toStdString();
  EXPECT_FALSE(log.contains(QChar(0x1B))) << log.toStdString();
}

// Reports are bounded: each text is cut with a mark, and one call of a plug-in writes at most
// 100 of them, with one line for the rest.
TEST_F(PluginFaultsE2eTest, ReportsAreBoundedInLengthAndNumber) {
  WriteTree(Input(), "a.txt", "a");
  const RunResult result =
      RunHostile(Project({Combination("*.txt", "brindle_test_hostile")}), "flood",
                 {{"BRINDLE_HOSTILE_REPORTS", "150"}, {"BRINDLE_HOSTILE_REPORT_BYTES", "10000"}});
  EXPECT_EQ(result.ExitCode, 6) << result.Output.data();
  const QString log = BatchLog();
  const QString cut = QString(4096, u'x') + " [cut: the text was longer than 4096 characters]\".";
  EXPECT_EQ(log.count("    * Error message: \"" + cut + "\r\n"), 100);
  EXPECT_EQ(log.count("    * Advice message: \"" + cut + "\r\n"), 100);
  EXPECT_TRUE(log.contains("  Plugin path: \"" + HostilePlugin() + "\".\r\n  Work path: \"" +
                           Work() +
                           "a.txt\".\r\n  50 more report(s) were left out: a call of a "
                           "plugin writes at most 100.\r\n"))
      << log.right(2000).toStdString();
  EXPECT_LT(log.size(), 1200 * 1000);
}

}  // namespace
