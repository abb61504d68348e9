// End-to-end tests of a batch whose plug-ins are missing or misbehave: a combination without its
// plug-in, a plug-in that fails its defaults, damaged stored property data, callbacks called in a
// batch where they are not open, callbacks from a plug-in's own threads, reports that would forge
// batch-log lines or flood it. The real program runs in a temporary home, with the hostile test
// plug-in where one is needed. Fixture: PluginFaultsE2eTest, default input and work folders.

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

// A plug-in whose defaults are refused (a null property name, negative counts) or cannot be read
// back (a grid that promises 2147483647 cells and gives none) is left out with one line on
// standard error and in the program log. A project without it runs as ever; one with it runs
// without that combination, and its other combinations run.
TEST_F(PluginFaultsE2eTest, APluginThatFailsItsDefaultsIsLeftOutAndTheOthersRun) {
  WriteTree(Input(), "a.txt", "a");
  const QString failed = "\"" + HostilePlugin() + "\" failed under writing its defaults.";
  const struct {
    const char* Mode;
    QString Why;
  } cases[] = {
      {"bad-defaults", "The count -1 is negative. Could not \"ExeSetPropGridColumnCount\""},
      {"bad-grid-count",
       "The defaults of the property \"Grid\" cannot be read back: Stream holds an item count "
       "of 2147483647 with 0 bytes left"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    RunResult result = RunHostile(Project({Combination("*.txt", "kestrune_NoOp")}), c.Mode);
    EXPECT_EQ(result.ExitCode, 0) << result.Output.data();
    const QStringList lines = QString::fromUtf8(result.Output).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << result.Output.data();
    EXPECT_EQ(lines[0], "brindle: the plugin " + failed + " It was left out: " + c.Why);
    EXPECT_TRUE(ProgramLog().contains("Message: " + failed)) << ProgramLog().toStdString();

    result = RunHostile(Project({Combination("*.txt", "brindle_test_hostile"),
                                 Combination("*.txt", "kestrune_DeleteFiles")}),
                        c.Mode);
    EXPECT_EQ(result.ExitCode, 8) << result.Output.data();
    EXPECT_TRUE(BatchLog().contains("with the plugin \"brindle_test_hostile\" was left out"));
    EXPECT_FALSE(QFileInfo::exists(Work() + "a.txt"));  // the other combination ran
  }
}

// A project whose stored text boxes are damaged (a count of 5 with one pair) halts the batch
// before its combination's plug-in is given a value: the batch log names the plug-in, the
// combination's filter and the property, the program log the read error's class, and no later
// combination runs. The same project with its count mended runs.
TEST_F(PluginFaultsE2eTest, DamagedPropertyDataHaltsTheBatchNamingItsCombination) {
  WriteTree(Input(), "a.txt", "a");
  const QByteArray pair = S8("A") + U8("x");
  const auto project = [&](int ACount) {
    return Project({Combination("*.txt", "brindle_test_hostile", {{"Boxes", Int32(ACount) + pair}}),
                    Combination("*.txt", "kestrune_DeleteFiles")});
  };
  RunResult result = RunHostile(project(5), "text-boxes");
  EXPECT_EQ(result.ExitCode, 5) << result.Output.data();
  EXPECT_TRUE(BatchLog().contains(
      "  Error occurred. The batch has been halted.\r\n  Error message: \"The data of the "
      "property \"Boxes\" of the plugin \"" +
      HostilePlugin() +
      "\" in the combination with the filter \"*.txt\" cannot be read: Stream read error\".\r\n"))
      << BatchLog().toStdString();
  EXPECT_TRUE(
      ProgramLog().contains("\r\nException Class Name: EReadError\r\nException Message: The "
                            "data of the property \"Boxes\""))
      << ProgramLog().toStdString();
  EXPECT_TRUE(QFileInfo::exists(Work() + "a.txt"));

  result = RunHostile(project(1), "text-boxes");
  EXPECT_EQ(result.ExitCode, 0) << result.Output.data();
  EXPECT_FALSE(QFileInfo::exists(Work() + "a.txt"));
}

// A callback called in a batch where it does not serve fails that entry point: set-up callbacks,
// which are closed (a property declared and a column count written from PluginSetupWorkStart),
// and reports, which are open but made where no path is worked on (from PluginSetupWorkStart,
// or in wide text from PluginSetupWorkEnd). The batch log names the plug-in, the entry point
// and why the callback refused, the program log the class of the callback's error, and the batch
// is halted.
TEST_F(PluginFaultsE2eTest, ACallbackWhereItDoesNotServeFailsItsEntryPointWithTheReason) {
  WriteTree(Input(), "a.txt", "a");
  const QString noPath =
      "No path is worked on in this thread: a path's plugin and input path are known only in "
      "the thread of its PluginWorkPath call";
  const struct {
    const char* Mode;
    const char* EntryPoint;
    QString Reason;
    const char* Class;
  } cases[] = {
      {"setup-in-batch", "PluginSetupWorkStart",
       "Plugin (external) tryed to call function \"ExeMakePropName\" on application which "
       "handler is unassigned",
       "Exception"},
      {"report-in-work-start", "PluginSetupWorkStart", noPath, "EkqValueOutOfValidRangeError"},
      {"report-in-work-end", "PluginSetupWorkEnd", noPath, "EkqValueOutOfValidRangeError"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    const RunResult result =
        RunHostile(Project({Combination("*.txt", "brindle_test_hostile")}), c.Mode);
    EXPECT_EQ(result.ExitCode, 5) << result.Output.data();
    const QString message = QString("The plugin \"%1\" failed in its call %2: %3")
                                .arg(HostilePlugin(), c.EntryPoint, c.Reason);
    EXPECT_TRUE(
        BatchLog().contains("  Error occurred. The batch has been halted.\r\n  Error "
                            "message: \"" +
                            message + "\".\r\n"))
        << BatchLog().toStdString();
    EXPECT_TRUE(ProgramLog().contains(
        QString("\r\nException Class Name: %1\r\nException Message: ").arg(c.Class) + message +
        "\r\n"))
        << ProgramLog().toStdString();
  }
}

// Callbacks from a thread the plug-in made itself have no effect, and no call is left to fail:
// the batch log and the program log say each, naming the plug-in and the callback, and the batch
// runs on. A property declared so while the plug-in declares its own is not declared. A thread
// started right on a callback calls from the C library's code: it is named as a thread of no
// plug-in, and its request is not served.
TEST_F(PluginFaultsE2eTest, ACallbackFromAPluginsOwnThreadIsLogged) {
  WriteTree(Input(), "a.txt", "a");
  const auto stray = [](const char* ACallback) {
    return "  Plugin path: \"" + HostilePlugin() + "\".\r\n  Called \"" + ACallback +
           "\" from a thread that the program did not call the plugin in; the call had no "
           "effect.";
  };
  RunResult result =
      RunHostile(Project({Combination("*.txt", "brindle_test_hostile")}), "stray-thread");
  EXPECT_EQ(result.ExitCode, 0) << result.Output.data();
  const QString log = BatchLog();
  EXPECT_TRUE(log.contains(stray("ExeMakePropName") + "\r\n")) << log.toStdString();
  EXPECT_TRUE(log.contains(stray("ExeHandleWorkPathErrorMsg") + "\r\n")) << log.toStdString();
  EXPECT_EQ(ProgramLog().count("from a thread that the program did not call the plugin in"), 2)
      << ProgramLog().toStdString();
  EXPECT_TRUE(log.contains("  Batch items done: 1.")) << log.toStdString();

  result = RunHostile(Project({Combination("*.txt", "brindle_test_hostile")}), "stray-declare");
  EXPECT_EQ(result.ExitCode, 0) << result.Output.data();
  EXPECT_TRUE(ProgramLog().contains(QString(stray("ExeMakePropName")).mid(2)))
      << ProgramLog().toStdString();
  EXPECT_TRUE(BatchLog().contains("  Batch items done: 1.")) << BatchLog().toStdString();

  result = RunHostile(Project({Combination("*.txt", "brindle_test_hostile"),
                               Combination("*.txt", "kestrune_NoOp")}),
                      "callback-thread");
  EXPECT_EQ(result.ExitCode, 0) << result.Output.data();
  EXPECT_TRUE(
      BatchLog().contains("  Called \"ExeRequestAddPathToBatch\" from a thread of no "
                          "plugin (the calling code lies in no plugin's file); the call "
                          "had no effect.\r\n"))
      << BatchLog().toStdString();
  EXPECT_FALSE(BatchLog().contains("libc")) << BatchLog().toStdString();
  EXPECT_TRUE(BatchLog().contains("  Batch items done: 2.")) << BatchLog().toStdString();
}

// A thread of the plug-in's own, started in its first work call, asks the host for that path and
// reports it, again and again. A request made while one of the plug-in's calls runs is served:
// the path is handed to the last combination once more. Its reports, and its requests once the
// plug-in's work phase has ended (the second combination deletes a mark the thread waits for),
// have no effect: each plug-in writes at most kStrayLines lines of them per batch, then one line
// with the number left out; the program log holds no more. Left running, the thread outlives the
// batch.
TEST_F(PluginFaultsE2eTest, APluginsOwnThreadIsServedOnlyWhileTheCallsOfThePluginRun) {
  constexpr int kStrayLines = 10;
  constexpr int kFiles = 200;
  constexpr int kCalls = 300;
  for (int i = 0; i < kFiles; ++i) WriteTree(Input(), QString("f%1.txt").arg(i), "x");
  WriteTree(Input(), "mark.tmp", "");
  const QString project = Project({Combination("*.txt", "brindle_test_hostile"),
                                   Combination("*.tmp", "kestrune_DeleteFiles"),
                                   Combination("*.txt", "kestrune_NoOp")});
  const QString said = "from a thread that the program did not call the plugin in";
  const QString line = said + "; the call had no effect.";
  for (const bool join : {true, false}) {
    SCOPED_TRACE(join ? "joined" : "left running");
    QList<QPair<QString, QString>> env = {{"BRINDLE_HOSTILE_REPORTS", QString::number(kCalls)},
                                          {"BRINDLE_HOSTILE_PATH", Work() + "mark.tmp"}};
    if (join) env.append(qMakePair(QStringLiteral("BRINDLE_HOSTILE_JOIN"), QStringLiteral("1")));
    const qsizetype loggedBefore = ProgramLog().count(line);
    const RunResult result = RunHostile(project, "stray-flood", env);
    EXPECT_EQ(result.ExitCode, 0) << result.Output.data();
    const QString log = BatchLog();
    // Joined, every request came while the call ran; left running, only the first.
    const int served = join ? kCalls : 1;
    EXPECT_TRUE(log.contains(QString("  Batch Paths to do (estimated): %1.\r\n  Batch items "
                                     "done: %2.\r\n")
                                 .arg(2 * kFiles + 1)
                                 .arg(2 * kFiles + 1 + served)))
        << log.right(3000).toStdString();
    const qsizetype lines = log.count(line);
    const qsizetype logged = ProgramLog().count(line) - loggedBefore;
    EXPECT_LE(logged, kStrayLines);
    if (join) {
      EXPECT_FALSE(log.contains("ExeRequestAddPathToBatch\" " + said)) << log.toStdString();
      EXPECT_EQ(lines, kStrayLines);
      EXPECT_EQ(logged, kStrayLines);
      const QString leftOut = QString(
                                  "  Plugin path: \"%1\".\r\n  %2 more call(s) %3 were left "
                                  "out: at most %4 are written per plugin and batch.\r\n")
                                  .arg(HostilePlugin())
                                  .arg(kCalls - kStrayLines)
                                  .arg(said)
                                  .arg(kStrayLines);
      EXPECT_TRUE(log.contains(leftOut)) << log.right(3000).toStdString();
      EXPECT_TRUE(ProgramLog().contains(leftOut.mid(2, leftOut.size() - 4)))
          << ProgramLog().toStdString();
    } else {
      EXPECT_GE(lines, 1);
      EXPECT_LE(lines, kStrayLines);
    }
  }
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
