// Calls from threads the host did not call a plug-in in: the plug-in named by the caller's
// address among the plug-ins' shared objects, code of no plug-in's, the bound on their lines per
// plug-in and batch, the lines that say the rest, and a plug-in whose object stays in memory after
// it was closed. Fixture: the probe's copy loaded as a plug-in, and the address of its code.

#include <dlfcn.h>

#include <thread>

#include "BatchTestSupport.h"
#include "batch/PluginHostCallbacks.h"
#include "batch/PluginStoredLibInfoExternal.h"
#include "batch/PluginStrayCalls.h"
#include "batch/SharedLibrary.h"
#include "batch/TestPluginPaths.h"

namespace {

class StrayCallsTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    Probe.SetPluginPathName(ProbeThreadsPath);
    Probe.LoadPlugin();
    ProbeCode = LibGetProc(Probe.ActiveLoadedPluginHandle(), QStringLiteral("ProbeAskForPath"));
    ASSERT_NE(ProbeCode, nullptr);
    StartPluginStrayCallCount();  // what earlier tests counted is said before the log is caught
    BatchLog.clear();
  }
  void TearDown() override {
    Probe.UnloadPlugin();
    HostTest::TearDown();
  }

  // The calls' lines in the batch log of APlugin, and of no plug-in.
  qsizetype Lines(const QString& APlugin) const {
    return BatchLog.filter("  Plugin path: \"" + APlugin + "\".\r\n  Called \"").size();
  }
  static QString NoPluginLine(const QString& ACallback) {
    return "  Called \"" + ACallback +
           "\" from a thread of no plugin (the calling code lies in no plugin's file); the call "
           "had no effect.\r\n";
  }
  // The lines that say how many were left out, of APlugin, and of no plug-in.
  QStringList LeftOut() const { return BatchLog.filter(" were left out: "); }
  static QString LeftOutLine(const QString& APlugin, int ACount) {
    return QStringLiteral(
               "  Plugin path: \"%1\".\r\n  %2 more call(s) from a thread that the "
               "program did not call the plugin in were left out: at most 10 are "
               "written per plugin and batch.\r\n")
        .arg(APlugin)
        .arg(ACount);
  }
  static QString NoPluginLeftOutLine(int ACount) {
    return QStringLiteral(
               "  %1 more call(s) from a thread of no plugin were left out: at most 10 are "
               "written per batch.\r\n")
        .arg(ACount);
  }

  TPluginStoredLibInfoExternal Probe;
  const void* ProbeCode = nullptr;
};

// Calls are told apart by the plug-in whose shared object holds the caller (the probe's); code
// in any other object (Qt's library, the test program) is of no plug-in, and its calls count
// together. Each writes its first kqStrayCallLinesMax lines; the batch's end says the rest, and
// nothing of a count the bound took whole. Calls after it add nothing to either log until the
// next start says them and opens the bound again. The program log holds the same.
TEST_F(StrayCallsTest, LinesAreBoundedPerPluginAndBatch) {
  const void* qtCode = reinterpret_cast<const void*>(&qVersion);
  const void* ownCode = reinterpret_cast<const void*>(&LeftOutLine);

  for (int i = 0; i < kqStrayCallLinesMax + 5; ++i) NotePluginStrayCall("ExeCallback", ProbeCode);
  for (int i = 0; i < kqStrayCallLinesMax - 1; ++i) NotePluginStrayCall("ExeOther", qtCode);
  NotePluginStrayCall("ExeOther", ownCode);
  EXPECT_EQ(Lines(ProbeThreadsPath), kqStrayCallLinesMax);
  EXPECT_EQ(BatchLog.count(NoPluginLine("ExeOther")), kqStrayCallLinesMax);
  EXPECT_EQ(BatchLog.first(),
            "  Plugin path: \"" + ProbeThreadsPath +
                "\".\r\n  Called \"ExeCallback\" from a thread that the "
                "program did not call the plugin in; the call had no effect.\r\n");
  EXPECT_TRUE(LeftOut().isEmpty());

  EndPluginStrayCallCount();
  EXPECT_EQ(LeftOut(), QStringList{LeftOutLine(ProbeThreadsPath, 5)});
  const qsizetype logged = BatchLog.size();
  for (int i = 0; i < 3; ++i) NotePluginStrayCall("ExeCallback", ProbeCode);
  NotePluginStrayCall("ExeOther", qtCode);
  EndPluginStrayCallCount();
  EXPECT_EQ(BatchLog.mid(logged),
            (QStringList{NoPluginLeftOutLine(1), LeftOutLine(ProbeThreadsPath, 3)}));

  StartPluginStrayCallCount();
  EXPECT_EQ(BatchLog.size(), logged + 2);  // nothing left to say
  NotePluginStrayCall("ExeCallback", ProbeCode);
  EXPECT_EQ(Lines(ProbeThreadsPath), kqStrayCallLinesMax + 1);
  EXPECT_EQ(ProgramLogText().count("Called \"ExeCallback\" from a thread"),
            kqStrayCallLinesMax + 1);
  EXPECT_EQ(ProgramLogText().count(" were left out: "), 3);
}

// Code of a library that is no plug-in's (the C library's, when a plug-in starts a thread right
// on a callback) names no plug-in, and the host does not keep that library in memory: here the
// probe, opened as a library and not as a plug-in, goes when it is closed.
TEST_F(StrayCallsTest, CodeOfNoPluginNamesNoneAndIsNotKept) {
  const QByteArray path = QFile::encodeName(ProbePath);
  const TkqLibHandle library = LibLoad(ProbePath);
  ASSERT_NE(library, 0u) << LibLastError().toStdString();
  NotePluginStrayCall("ExeCallback", LibGetProc(library, QStringLiteral("ProbeAskForPath")));
  EXPECT_EQ(BatchLog, QStringList{NoPluginLine("ExeCallback")});
  LibFree(library);
  void* kept = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_EQ(kept, nullptr);
  if (kept) dlclose(kept);
}

// A record has closed its plug-in, but the plug-in's object is still in memory: open for a second
// record of the same plug-in, or held by another opener. A thread of the plug-in that calls now is
// still the plug-in's: its line names it, and its object stays in memory for it.
TEST_F(StrayCallsTest, AClosedPluginWhoseObjectStaysNamesItsThreadsCalls) {
  using TAskForPath = void(const TPluginExeCallBacksBatch*, const char16_t*);
  for (const bool secondRecord : {true, false}) {
    SCOPED_TRACE(secondRecord ? "a second record" : "another opener");
    // A copy of its own: the call keeps it in memory for good.
    const QString copy = Dir.filePath(secondRecord ? "second-record.so" : "other-opener.so");
    ASSERT_TRUE(QFile::copy(ProbePath, copy));
    TPluginStoredLibInfoExternal first;
    TPluginStoredLibInfoExternal second;
    first.SetPluginPathName(copy);
    second.SetPluginPathName(copy);
    first.LoadPlugin();
    TkqLibHandle other = 0;
    if (secondRecord)
      second.LoadPlugin();
    else
      other = LibLoad(copy);
    auto* ask = reinterpret_cast<TAskForPath*>(
        LibGetProc(first.ActiveLoadedPluginHandle(), QStringLiteral("ProbeAskForPath")));
    ASSERT_NE(ask, nullptr);
    first.UnloadPlugin();

    BatchLog.clear();
    std::thread([&] { ask(&PluginExeCallBacks.Defaults.Batch, u"/a.txt"); }).join();
    EXPECT_EQ(BatchLog, QStringList{"  Plugin path: \"" + copy +
                                    "\".\r\n  Called \"ExeRequestAddPathToBatch\" from a thread "
                                    "that the program did not call the plugin in; the call had "
                                    "no effect.\r\n"});
    second.UnloadPlugin();
    LibFree(other);
    void* kept = dlopen(QFile::encodeName(copy).constData(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(kept, nullptr);
    if (kept) dlclose(kept);
  }
}

}  // namespace
