// Calls from threads the host did not call a plug-in in: the shared object named by the caller's
// address, the bound on their lines per plug-in and batch, and the lines that say the rest.

#include <dlfcn.h>

#include "BatchTestSupport.h"
#include "batch/PluginStrayCalls.h"

namespace {

class StrayCallsTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    StartPluginStrayCallCount();  // what earlier tests counted is said before the log is caught
    BatchLog.clear();
  }

  // The file of the shared object that holds ACode.
  static QString ObjectOf(const void* ACode) {
    Dl_info info{};
    return dladdr(ACode, &info) != 0 ? QString::fromLocal8Bit(info.dli_fname) : QString();
  }

  // The calls' lines in the batch log, and the lines that say how many were left out, of
  // APlugin.
  qsizetype Lines(const QString& APlugin) const {
    return BatchLog.filter("  Plugin path: \"" + APlugin + "\".\r\n  Called \"").size();
  }
  QStringList LeftOut() const { return BatchLog.filter(" were left out: "); }
  static QString LeftOutLine(const QString& APlugin, int ACount) {
    return QStringLiteral(
               "  Plugin path: \"%1\".\r\n  %2 more call(s) from a thread that the "
               "program did not call the plugin in were left out: at most 10 are "
               "written per plugin and batch.\r\n")
        .arg(APlugin)
        .arg(ACount);
  }
};

// Each plug-in, told apart by the shared object that holds the caller (here Qt's core library and
// the test program), writes its first kqStrayCallLinesMax lines; the batch's end says the rest.
// Calls after it add nothing to either log until the next start says them and opens the bound
// again. The program log holds the same.
TEST_F(StrayCallsTest, LinesAreBoundedPerPluginAndBatch) {
  const void* qtCode = reinterpret_cast<const void*>(&qVersion);
  const void* ownCode = reinterpret_cast<const void*>(&LeftOutLine);
  const QString qt = ObjectOf(qtCode);
  const QString test = ObjectOf(ownCode);
  ASSERT_FALSE(qt.isEmpty() || test.isEmpty() || qt == test);

  for (int i = 0; i < kqStrayCallLinesMax + 5; ++i) NotePluginStrayCall("ExeCallback", qtCode);
  NotePluginStrayCall("ExeOther", ownCode);
  EXPECT_EQ(Lines(qt), kqStrayCallLinesMax);
  EXPECT_EQ(Lines(test), 1);
  EXPECT_EQ(BatchLog.first(),
            "  Plugin path: \"" + qt +
                "\".\r\n  Called \"ExeCallback\" from a thread that the "
                "program did not call the plugin in; the call had no effect.\r\n");
  EXPECT_TRUE(LeftOut().isEmpty());

  EndPluginStrayCallCount();
  EXPECT_EQ(LeftOut(), QStringList{LeftOutLine(qt, 5)});
  const qsizetype logged = BatchLog.size();
  for (int i = 0; i < 3; ++i) NotePluginStrayCall("ExeCallback", qtCode);
  EndPluginStrayCallCount();
  EXPECT_EQ(BatchLog.size(), logged + 1);
  EXPECT_EQ(BatchLog.last(), LeftOutLine(qt, 3));

  StartPluginStrayCallCount();
  EXPECT_EQ(BatchLog.size(), logged + 1);  // nothing left to say
  NotePluginStrayCall("ExeCallback", qtCode);
  EXPECT_EQ(Lines(qt), kqStrayCallLinesMax + 1);
  EXPECT_EQ(ProgramLogText().count("Called \"ExeCallback\" from a thread"),
            kqStrayCallLinesMax + 1);
  EXPECT_EQ(ProgramLogText().count(" were left out: "), 2);
}

}  // namespace
