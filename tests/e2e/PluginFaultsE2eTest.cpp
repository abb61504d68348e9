// End-to-end tests of a batch whose plug-ins are missing or misbehave: a combination without its
// plug-in. The real program runs in a temporary home. Fixture: PluginFaultsE2eTest, default input
// and work folders.

#include "E2eSupport.h"

namespace {

class PluginFaultsE2eTest : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(Input()) && QDir().mkpath(Work()));
  }

  QString Input() const { return Data("temp/input/"); }
  QString Work() const { return Data("temp/work/"); }

  QString Project(const QList<QByteArray>& ACombinations) const {
    return WriteFoldersProject("faults.tvx", ACombinations);
  }
};

// A project moved to a machine without one of its plug-ins (or naming it wrongly) runs its other
// combinations; the missing one is named in the program log, the batch log and on standard
// error, and the run does not end with 0.
TEST_F(PluginFaultsE2eTest, ACombinationWithoutItsPluginIsNamedAndTheOthersRun) {
  WriteTree(Input(), "a.txt", "a");
  WriteTree(Input(), "old.tmp", "old");
  const RunResult result = Run({":" + Project({Combination("*.txt", "brindle_not_installed"),
                                               Combination("*.tmp", "kestrune_DeleteFiles")}),
                                "-hide"});
  const QString named =
      "The combination of the filter \"*.txt\" with the plugin \"brindle_not_installed\" was left "
      "out: no such plugin is installed, or it was left out when the program started.";
  EXPECT_EQ(result.ExitCode, 8) << result.Output.data();
  EXPECT_TRUE(QString::fromUtf8(result.Output)
                  .startsWith("brindle: the batch ran without 1 of the project's combinations: " +
                              named + " Its batch log: "))
      << result.Output.data();
  EXPECT_TRUE(BatchLog().contains("Message: \r\n  " + named + "\r\n")) << BatchLog().toStdString();
  EXPECT_TRUE(BatchLog().contains("  Batch combinations left out: 1.\r\n"));
  EXPECT_TRUE(ProgramLog().contains("Message: " + named)) << ProgramLog().toStdString();
  EXPECT_FALSE(QFileInfo::exists(Work() + "old.tmp"));
  EXPECT_EQ(ReadBytes(Work() + "a.txt"), "a");
}

}  // namespace
