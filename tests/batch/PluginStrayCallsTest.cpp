// Calls from threads the host did not call a plug-in in: the plug-in named by the caller's
// address, code of no plug-in's, the bound on their lines per plug-in and batch and the lines that
// say the rest, a closed plug-in whose object stays, and another object in a closed one's place.
// Fixture: the probe's copy loaded as a plug-in, and the address of its code.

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
  static QString PluginLine(const QString& APlugin, const QString& ACallback) {
    return "  Plugin path: \"" + APlugin + "\".\r\n  Called \"" + ACallback +
           "\" from a thread that the program did not call the plugin in; the call had no "
           "effect.\r\n";
  }
  static QString NoPluginLine(const QString& ACallback) {
    return "  Called \"" + ACallback +
           "\" from a thread of no plugin (the calling code lies in no plugin's file); the call "
           "had no effect.\r\n";
  }
  // Whether the shared object at APath is in memory: held open or kept.
  static bool InMemory(const QString& APath) {
    void* handle = dlopen(QFile::encodeName(APath).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
  }
  // The probe's export that asks for a path, in the object AModule opened, and a thread that runs
  // it as a thread the probe started would.
  using TAskForPath = void(const TPluginExeCallBacksBatch*, const char16_t*);
  static TAskForPath* AskForPathIn(TkqLibHandle AModule) {
    return reinterpret_cast<TAskForPath*>(LibGetProc(AModule, QStringLiteral("ProbeAskForPath")));
  }
  static void AskOnAThreadOfItsOwn(TAskForPath* AAsk) {
    std::thread([AAsk] { AAsk(&PluginExeCallBacks.Defaults.Batch, u"/a.txt"); }).join();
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
  EXPECT_EQ(BatchLog.first(), PluginLine(ProbeThreadsPath, "ExeCallback"));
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
  const TkqLibHandle library = LibLoad(ProbePath);
  ASSERT_NE(library, 0u) << LibLastError().toStdString();
  NotePluginStrayCall("ExeCallback", LibGetProc(library, QStringLiteral("ProbeAskForPath")));
  EXPECT_EQ(BatchLog, QStringList{NoPluginLine("ExeCallback")});
  LibFree(library);
  EXPECT_FALSE(InMemory(ProbePath));
}

// A record has closed its plug-in, but the plug-in's object is still in memory: open for a second
// record of the same plug-in, or held by another opener. A thread of the plug-in that calls now is
// still the plug-in's: its line names it, and its object stays in memory for it.
TEST_F(StrayCallsTest, AClosedPluginWhoseObjectStaysNamesItsThreadsCalls) {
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
    TAskForPath* const ask = AskForPathIn(first.ActiveLoadedPluginHandle());
    ASSERT_NE(ask, nullptr);
    first.UnloadPlugin();

    BatchLog.clear();
    AskOnAThreadOfItsOwn(ask);
    EXPECT_EQ(BatchLog, QStringList{PluginLine(copy, "ExeRequestAddPathToBatch")});
    second.UnloadPlugin();
    LibFree(other);
    EXPECT_TRUE(InMemory(copy));
  }
}

// Plug-in A's object has left memory, and the loader has put another object in its place: A's
// link map and A's code addresses. A thread running the code there calls. The object is another
// plug-in's, and the line names that plug-in, or a library that no record opened, of no plug-in;
// never A, whether A's object left as its record closed it or later, unseen, when another opener
// that held it past the record let it go.
TEST_F(StrayCallsTest, AnObjectInAFreedPluginsPlaceIsNeverNamedForThatPlugin) {
  const QString callback = QStringLiteral("ExeRequestAddPathToBatch");
  for (const bool heldPastItsRecord : {false, true}) {
    for (const bool anotherPlugin : {true, false}) {
      SCOPED_TRACE(QStringLiteral("A held past its record: %1, B a plug-in: %2")
                       .arg(heldPastItsRecord)
                       .arg(anotherPlugin)
                       .toStdString());
      // Copies whose names are of one length, so that the loader's record of B may take the
      // memory of A's; B is kept in memory for good when its call names it.
      const QString name =
          QStringLiteral("%1%2.so").arg(int(heldPastItsRecord)).arg(int(anotherPlugin));
      const QString pathA = Dir.filePath("a" + name), pathB = Dir.filePath("b" + name);
      ASSERT_TRUE(QFile::copy(ProbePath, pathA));
      ASSERT_TRUE(QFile::copy(ProbePath, pathB));
      TPluginStoredLibInfoExternal a;
      TPluginStoredLibInfoExternal b;
      a.SetPluginPathName(pathA);
      b.SetPluginPathName(pathB);
      a.LoadPlugin();
      const TkqLibHandle other = heldPastItsRecord ? LibLoad(pathA) : 0;
      [[maybe_unused]] const void* const objectA = LibObjectOf(a.ActiveLoadedPluginHandle());
      TAskForPath* const askA = AskForPathIn(a.ActiveLoadedPluginHandle());
      a.UnloadPlugin();
      LibFree(other);
      ASSERT_FALSE(InMemory(pathA));

      TkqLibHandle library = 0;
      if (anotherPlugin)
        b.LoadPlugin();
      else
        library = LibLoad(pathB);
      const TkqLibHandle moduleB = anotherPlugin ? b.ActiveLoadedPluginHandle() : library;
      ASSERT_NE(moduleB, 0u) << LibLastError().toStdString();
      // Unless B lies where A lay, the test shows nothing: it fails rather than pass unseen.
      ASSERT_EQ(AskForPathIn(moduleB), askA) << "the loader put B's code elsewhere";
#ifdef BRINDLE_LINK_MAPS_REUSED
      ASSERT_EQ(LibObjectOf(moduleB), objectA) << "the loader gave B a link map of its own";
#endif

      BatchLog.clear();
      AskOnAThreadOfItsOwn(askA);
      EXPECT_EQ(BatchLog,
                QStringList{anotherPlugin ? PluginLine(pathB, callback) : NoPluginLine(callback)});
      b.UnloadPlugin();
      LibFree(library);
    }
  }
}

}  // namespace
