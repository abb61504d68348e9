// Tests of TBatchEngine running batches: work phases, worker limits and order, path changes,
// stop advices, interruptions, errors and property files. Fixture: EngineTest with the scripted
// built-in; some tests load the probe and the example shared objects.

#include <sys/resource.h>

#include <cstdio>
#include <stdexcept>
#include <thread>

#include "EngineTestSupport.h"
#include "batch/PluginHostCallbacks.h"
#include "batch/PluginStoredLibInfoExternal.h"
#include "batch/PluginStoredLibInfoInternal.h"
#include "batch/TestPluginPaths.h"
#include "foundation/Errors.h"

namespace {

QString EngineEvent(const QString& AAdvices) {
  return QStringLiteral(
             "  Event(s) occurred. All further batching on this project has been halted.\r\n"
             "  Plugin(s) reported following: \r\n") +
         AAdvices;
}

const QString ProjectAdvice = QStringLiteral("    * AdviseProjectBatchStop.\r\n");
const QString MainAdvice = QStringLiteral("    * AdviseMainBatchStop.\r\n");

// The calls that start or end a work phase.
QStringList Phases() {
  QStringList phases;
  for (const QString& call : TScript::Get().Calls())
    if (call.startsWith(QStringLiteral("WorkStart")) || call == QStringLiteral("WorkEnd"))
      phases << call;
  return phases;
}

using EngineScenarioTest = EngineTest;

TEST_F(EngineScenarioTest, WorkPhasesAndStoredSettingsComeInOrderAndTheRootGetsOneWorker) {
  Make({"a.txt", "b.dat"});
  TBatchSettings settings = Settings({"*.txt", ":"});
  settings.Combinations[0].PropData = {{"Choice", S8("B")},
                                       {"Boxes", Int32(1) + S8("NAME") + U8("typed")},
                                       {"Notes", U8("[General]\r\nA=1\r\n")}};
  const auto engine = Run(settings);

  EXPECT_EQ(TScript::Get().Calls(),
            (QStringList{"WorkStart", "Choice Choice [B]", "TextBox Boxes NAME [typed]",
                         "File Notes [[General]\r\nA=1\r\n]", "WorkStartDone", "Work a.txt",
                         "WorkEnd", "WorkStart", "Choice Choice [A]", "TextBox Boxes NAME [x]",
                         "File Notes []", "WorkStartDone", "Work ", "WorkEnd"}));
  EXPECT_TRUE(Log().isEmpty());
  EXPECT_EQ(engine->InputWorkPathesCount(), 2u);  // a.txt and the root
  EXPECT_EQ(engine->InputWorkPathesDone(), 2u);
  EXPECT_FALSE(engine->BatchFailed());
}

TEST_F(EngineScenarioTest, OneWorkerWorksThePathsInListOrder) {
  Make({"b.txt", "a.txt", "sub/c.txt", "Z.txt"});
  Run(Settings({"*.*"}, 1));
  EXPECT_EQ(TScript::Get().Worked(), (QStringList{"a.txt", "b.txt", "sub/c.txt", "Z.txt"}));
  EXPECT_EQ(TScript::Get().MaxInFlight(), 1);
}

TEST_F(EngineScenarioTest, ConcurrentWorkersReachTheLimitAndNeverExceedIt) {
  QStringList files;
  for (int i = 0; i < 9; ++i) files << QStringLiteral("f%1.txt").arg(i);
  Make(files);
  TGate gate;
  TCounter entered;
  for (const QString& file : files)
    TScript::Get().On(file, [&](const QString&, TPluginPassedWriteOutProps&) {
      entered.Add();
      gate.Wait();
    });
  bool reached = false;
  OnStep = [&](TBatchEngineStep AStep) {
    if (AStep != besSlotWait || reached) return;
    reached = entered.WaitFor(3) && TScript::Get().InFlight() == 3;
    gate.Open();
  };
  Run(Settings({"*.txt"}, 3));
  EXPECT_TRUE(reached);
  EXPECT_EQ(TScript::Get().MaxInFlight(), 3);
  EXPECT_EQ(TScript::Get().Worked().size(), 9);
}

TEST_F(EngineScenarioTest, AFolderWorkerStartsBesideFileWorkersAndNoWorkerStartsBesideIt) {
  Make({"a.txt", "b.d/", "b.d/c.txt", "e.txt"});
  TGate fileGate, folderGate;
  TCounter entered;
  TScript::Get().On("a.txt", [&](const QString&, TPluginPassedWriteOutProps&) {
    entered.Add();
    fileGate.Wait();
  });
  TScript::Get().On("b.d/", [&](const QString&, TPluginPassedWriteOutProps&) {
    entered.Add();
    folderGate.Wait();
  });
  int besideFolder = 0;
  OnStep = [&](TBatchEngineStep AStep) {
    if (AStep != besSlotWait || besideFolder) return;
    if (entered.WaitFor(2)) besideFolder = TScript::Get().InFlight();
    folderGate.Open();
    fileGate.Open();
  };
  Run(Settings({"*.*"}));  // "*.*" matches the folder "b.d/" too

  EXPECT_EQ(besideFolder, 2);  // the folder and a.txt, while b.d/c.txt waited
  EXPECT_EQ(TScript::Get().Worked().size(), 4);
  for (const TScript::TEntry& entry : TScript::Get().Entries()) {
    if (entry.Path == "a.txt") continue;  // dispatched before the folder, it may enter after it
    EXPECT_FALSE(entry.FolderInside) << entry.Path.toStdString();
  }
}

TEST_F(EngineScenarioTest, ALoweredLimitTakesEffectAsWorkersEnd) {
  QStringList files;
  for (int i = 0; i < 10; ++i) files << QStringLiteral("f%1.txt").arg(i);
  Make(files);
  TCounter entered, permits, finished;
  for (const QString& file : files)
    TScript::Get().On(file, [&](const QString&, TPluginPassedWriteOutProps&) {
      entered.Add();
      if (!permits.Take()) throw Exception(QStringLiteral("no permit"));
      finished.Add();
    });
  const auto engine = Start(Settings({"*.txt"}, 6));
  ASSERT_TRUE(SlotWaits.WaitFor(1));
  ASSERT_TRUE(entered.WaitFor(6));
  engine->SetMaxWorkerThreadsRunning(2);
  EXPECT_EQ(engine->MaxWorkerThreadsRunning(), 2);
  for (int i = 1; i <= 10; ++i) {
    permits.Add();
    ASSERT_TRUE(finished.WaitFor(i));
  }
  engine->WaitFor();

  const std::vector<TScript::TEntry> entries = TScript::Get().Entries();
  ASSERT_EQ(entries.size(), 10u);
  for (size_t i = 6; i < entries.size(); ++i)
    EXPECT_LE(entries[i].Others, 1) << entries[i].Path.toStdString();
}

TEST_F(EngineScenarioTest, RenamesAndRemovalsReachTheLaterCombinations) {
  Make({"A/x.txt", "C/y.txt", "d.txt"});
  TScript::Get().On("A/", RenameTo("B"));
  TScript::Get().On("C/", DeleteIt());
  TScript::Get().On("d.txt", DeleteIt());
  Run(Settings({"/", "*.txt", "*.*"}, 1));

  EXPECT_EQ(TScript::Get().Worked(), (QStringList{"A/", "C/", "B/x.txt", "d.txt", "B/x.txt"}));
  const QString deleted = QStringLiteral(
      "    * \"WorkPathNameOut\" is empty (\"\"). This indicates that the path has been deleted "
      "purposely by the plugin.\r\n");
  EXPECT_EQ(Log(), (QStringList{PathEvent("C/", deleted), PathEvent("d.txt", deleted)}));
}

TEST_F(EngineScenarioTest, APathIsReadWhenItsSlotIsFreeSoAFolderWorkersChangeIsSeen) {
  Make({"a.d/x.txt", "e.d/y.txt", "z.txt"});
  TGate renameGate, deleteGate;
  TScript::Get().On("a.d/", [&](const QString& APath, TPluginPassedWriteOutProps& AOut) {
    renameGate.Wait();  // until the engine waits with a.d/x.txt next
    RenameTo("b.d")(APath, AOut);
  });
  TScript::Get().On("e.d/", [&](const QString& APath, TPluginPassedWriteOutProps& AOut) {
    deleteGate.Wait();
    DeleteIt()(APath, AOut);
  });
  OnStep = [&](TBatchEngineStep AStep) {
    if (AStep != besSlotWait) return;
    (SlotWaits.Value() == 1 ? renameGate : deleteGate).Open();
  };
  Run(Settings({"*.*"}));  // folder names with a "." match "*.*"

  EXPECT_EQ(Sorted(TScript::Get().Worked()), (QStringList{"a.d/", "b.d/x.txt", "e.d/", "z.txt"}));
}

// Names "<APrefix>00<ASuffix>" and on, ACount of them.
QStringList Numbered(const QString& APrefix, int ACount, const QString& ASuffix) {
  QStringList names;
  for (int i = 0; i < ACount; ++i)
    names << APrefix + QStringLiteral("%1").arg(i, 2, 10, QChar(u'0')) + ASuffix;
  return names;
}

// Once kqQuickCallsInARow quick calls have ended in a row, the engine's thread runs the workers
// itself; a slow call sends the next ones back to the pool. One worker makes the count exact.
TEST_F(EngineScenarioTest, QuickCallsRunInTheEngineThreadUntilASlowOne) {
  QuickWorkCall = std::chrono::milliseconds(500);  // far above a scripted call, even when loaded
  Make(Numbered("q", 40, ".txt") << "r.txt" << Numbered("s", 40, ".txt"));
  TScript::Get().On("r.txt", [](const QString&, TPluginPassedWriteOutProps&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
  });
  Run(Settings({"*.txt"}, 1));

  const std::vector<TScript::TEntry> entries = TScript::Get().Entries();
  ASSERT_EQ(entries.size(), 81u);
  for (int i = 0; i < 81; ++i) {
    const int quickBefore = i <= 40 ? i : i - 41;  // r.txt is entry 40
    EXPECT_EQ(entries[i].Thread == EngineThread, quickBefore >= kqQuickCallsInARow)
        << entries[i].Path.toStdString();
  }
}

// In the engine's thread too, a folder worker's rename or removal reaches the paths below it.
TEST_F(EngineScenarioTest, WorkersInTheEngineThreadSeeAFolderWorkersChange) {
  QuickWorkCall = std::chrono::hours(1);
  const QStringList warmUp = Numbered("0w/", kqQuickCallsInARow, ".txt");
  Make(QStringList(warmUp) << "a.d/x.txt"
                           << "e.d/y.txt"
                           << "z.txt");
  TScript::Get().On("a.d/", RenameTo("b.d"));
  TScript::Get().On("e.d/", DeleteIt());
  Run(Settings({"*.*"}, 1));  // folder names with a "." match "*.*"

  EXPECT_EQ(TScript::Get().Worked(), QStringList(warmUp) << "a.d/"
                                                         << "b.d/x.txt"
                                                         << "e.d/"
                                                         << "z.txt");
  for (const TScript::TEntry& entry : TScript::Get().Entries())
    EXPECT_EQ(entry.Thread == EngineThread, !entry.Path.startsWith("0w/"))
        << entry.Path.toStdString();
}

TEST_F(EngineScenarioTest, RequestedPathsReachOnlyTheLaterCombinations) {
  Make({"a.txt", "sub/req.txt"});
  TScript::Get().On("a.txt", [&](const QString&, TPluginPassedWriteOutProps&) {
    ExeRequestAddPathToBatch(Root + "sub/req.txt");
  });
  TBatchSettings settings = Settings({"*.txt", "*.txt"}, 1);
  settings.IncludeSubDirs = false;
  Run(settings);
  EXPECT_EQ(TScript::Get().Worked(), (QStringList{"a.txt", "a.txt", "sub/req.txt"}));
}

// Paths a plug-in hands back or asks for that lie outside the root once "..", other places
// and links are followed never enter the run: a later deleter would remove them.
TEST_F(EngineScenarioTest, PathsOutsideTheRootAreNeitherTakenBackNorAdded) {
  const QString outside = Dir.filePath("outside") + u'/';
  ASSERT_TRUE(QDir().mkpath(outside));
  WriteBytes(outside + "secret.txt", "keep");
  ASSERT_TRUE(QFile::link(outside, Root + "link"));
  const QString escapes[] = {Root + "../outside/secret.txt", outside + "secret.txt",
                             Root + "link/secret.txt"};
  for (const QString& escape : escapes) {
    SCOPED_TRACE(escape.toStdString());
    TScript::Get().Reset();
    {
      std::lock_guard guard(LogLock);
      BatchLog.clear();
    }
    Make({"a.txt", "b.txt"});
    TScript::Get().On("a.txt", [&](const QString&, TPluginPassedWriteOutProps& AOut) {
      SetOutput(AOut, escape);
    });
    TScript::Get().On("b.txt", [&](const QString&, TPluginPassedWriteOutProps&) {
      ExeRequestAddPathToBatch(escape);
    });
    TBatchSettings settings = Settings({"*.txt", "*.*"}, 1);
    settings.IncludeSubDirs = false;
    const auto engine = Run(settings);
    // The second combination sees b.txt only: a.txt left the run, nothing outside joined it.
    EXPECT_EQ(TScript::Get().Worked(), (QStringList{"a.txt", "b.txt", "b.txt"}));
    QStringList log = Log();
    ASSERT_EQ(log.size(), 4);
    EXPECT_EQ(log.takeFirst(), "  Skipped \"" + Root +
                                   "link/\": it is a symbolic link, which the batch never "
                                   "follows.\r\n");
    EXPECT_TRUE(
        log[0].contains("    * Root-changed \"WorkPathNameOut\", the not allowed output "
                        "path was \"" +
                        escape + "\".\r\n"));
    EXPECT_TRUE(log[1].contains("  Requested path was not added to the batch.\r\n"));
    EXPECT_TRUE(log[1].contains("The requested path \"" + escape + "\" does not lie inside"));
    EXPECT_EQ(log[1], log[2]);  // asked again by the second combination
    // a.txt's output and the path asked for twice, which counts once.
    EXPECT_EQ(engine->PathsFailed(), 2u);
  }
  EXPECT_EQ(ReadBytes(outside + "secret.txt"), "keep");
}

// A link in the root, even to a file or folder inside it, is left out with a line, as the copy
// leaves out links in the input: no plug-in is handed a link.
TEST_F(EngineScenarioTest, LinksInTheRootAreLeftOutWithALine) {
  Make({"a.txt", "sub/"});
  ASSERT_TRUE(QFile::link(Root + "a.txt", Root + "la.txt"));
  ASSERT_TRUE(QFile::link(Root + "sub", Root + "lsub"));
  const std::pair<const char*, QStringList> cases[] = {{"/", {"sub/"}}, {"*.*", {"a.txt"}}};
  for (const auto& [pattern, worked] : cases) {
    SCOPED_TRACE(pattern);
    TScript::Get().Reset();
    const qsizetype linesBefore = Log().join("").count("which the batch never follows");
    const auto engine = Run(Settings({pattern}, 1));
    EXPECT_EQ(TScript::Get().Worked(), worked);
    EXPECT_EQ(engine->InputWorkPathesCount(), 1u);
    EXPECT_EQ(engine->PathsFailed(), 0u);
    EXPECT_EQ(Log().join("").count("which the batch never follows") - linesBefore, 2);
  }
}

// The scripted plug-in declaring that it works on files only.
class TPluginInternal_ScriptFiles : public TPluginInternal_Script {
 public:
  const TPluginInfo* PluginReturnInfo() override {
    static const TPluginInfo info =
        TestPluginInfo(u"test_ScriptFiles", u"ScriptFiles", cwcFiles, u"", u"Works on files only.");
    return &info;
  }
};

// A set-up record of the scripted plug-in that works on files only.
std::unique_ptr<TPluginStoredLibInfoInternal> ScriptFilesRecord() {
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_ScriptFiles>,
                              QStringLiteral("ScriptFiles"));
  auto record = std::make_unique<TPluginStoredLibInfoInternal>();
  record->SetPluginShownName(QStringLiteral("ScriptFiles"));
  record->SetPluginPathName(kqAppDirModules + "Internal/ScriptFiles/");
  EXPECT_TRUE(record->SP_SetupInit());
  record->SP_SetupPreEdit();
  return record;
}

// A filter that matches a folder ("*.*" and "a.d/") never hands it to a plug-in that works on
// files only, also when a plug-in asked for the folder without its trailing "/".
TEST_F(EngineScenarioTest, APluginGetsOnlyTheKindsOfPathItDeclares) {
  const auto record = ScriptFilesRecord();
  Make({"a.d/x.txt", "b.txt", "c.d/"});
  TScript::Get().On("b.txt", [&](const QString&, TPluginPassedWriteOutProps&) {
    ExeRequestAddPathToBatch(Root + "c.d");
    ExeRequestAddPathToBatch(Root + "a.d/x.txt");
  });
  TBatchSettings settings = Settings({"b.txt"}, 1);
  settings.Combinations.append({"*.*", record.get(), {}});
  Run(settings);
  EXPECT_EQ(TScript::Get().Worked(), (QStringList{"b.txt", "a.d/x.txt", "b.txt", "a.d/x.txt"}));
  EXPECT_TRUE(Log().isEmpty()) << Log().join("").toStdString();
}

// Holds the workers in the plug-in and lets one out each time the engine waits for a slot with
// every started worker inside, so that after the first limit's worth the plug-in meets the paths
// in the order they were handed out. All go once the last of APaths has come in.
class TTurnstile {
 public:
  explicit TTurnstile(int APaths) : FPaths(APaths) {}
  // In a worker.
  void Pass() {
    std::unique_lock guard(FLock);
    if (++FEntered == FPaths) FOpen = true;
    FChanged.notify_all();
    FChanged.wait_for(guard, kTestPatience, [&] { return FOpen || FLetOut > FLeft; });
    ++FLeft;
  }
  // In the engine's thread at a slot wait, with AInside workers holding the slots.
  void LetOneOut(int AInside) {
    std::unique_lock guard(FLock);
    FChanged.wait_for(guard, kTestPatience, [&] { return FOpen || FEntered - FLetOut >= AInside; });
    ++FLetOut;
    FChanged.notify_all();
  }

 private:
  const int FPaths;
  std::mutex FLock;
  std::condition_variable FChanged;
  int FEntered = 0, FLetOut = 0, FLeft = 0;
  bool FOpen = false;
};

// Workers side by side go to different folders when the plug-in takes files only: the list
// (the root, then a/ and its three files, b/ ..., c/ ...) is cut into one stretch per worker and
// the stretches are taken in turn. A limit of 1, or a plug-in that takes folders, keeps list
// order. The first limit's worth enter side by side, in any order.
TEST_F(EngineScenarioTest, FilesOnlyPluginsGetTheListInStretchesTakenInTurn) {
  const QStringList files = {"a/1.txt", "a/2.txt", "a/3.txt", "b/1.txt", "b/2.txt",
                             "b/3.txt", "c/1.txt", "c/2.txt", "c/3.txt"};
  Make(files);
  const auto filesOnly = ScriptFilesRecord();
  const struct {
    TPluginStoredLibInfo* Plugin;
    int Workers;
    QStringList Order;
  } rows[] = {
      {filesOnly.get(),
       3,
       {"b/1.txt", "c/1.txt", "a/1.txt", "b/2.txt", "c/2.txt", "a/2.txt", "b/3.txt", "c/3.txt",
        "a/3.txt"}},
      {filesOnly.get(), 1, files},
      {Script, 3, files},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.Plugin->PluginShownName().toStdString() << ", "
                                    << row.Workers << " workers");
    TScript::Get().Reset();
    TTurnstile turnstile(files.size());
    for (const QString& file : files)
      TScript::Get().On(file,
                        [&](const QString&, TPluginPassedWriteOutProps&) { turnstile.Pass(); });
    OnStep = [&](TBatchEngineStep AStep) {
      if (AStep == besSlotWait) turnstile.LetOneOut(row.Workers);
    };
    TBatchSettings settings = Settings({}, row.Workers);
    settings.Combinations.append({"*.txt", row.Plugin, {}});
    Run(settings);

    const QStringList worked = TScript::Get().Worked();
    ASSERT_EQ(worked.size(), files.size()) << worked.join(' ').toStdString();
    EXPECT_EQ(Sorted(worked.mid(0, row.Workers)), Sorted(row.Order.mid(0, row.Workers)));
    EXPECT_EQ(worked.mid(row.Workers), row.Order.mid(row.Workers));
  }
}

// The hand-out asks the disk again for each path: one that vanished or changed its kind since the
// walk no longer meets a filter that asks for a kind. The control paths still do.
TEST_F(EngineScenarioTest, APathThatVanishedOrChangedItsKindAfterTheWalkIsPassedOver) {
  Make({"a.txt", "gone", "kept", "was-folder/", "folder/"});
  TScript::Get().On("a.txt", [&](const QString&, TPluginPassedWriteOutProps&) {
    ASSERT_TRUE(QFile::remove(Root + "gone"));
    ASSERT_TRUE(QDir(Root + "was-folder").removeRecursively());
    WriteBytes(Root + "was-folder", "now a file");
  });
  Run(Settings({"a.txt", "*.", "/"}, 1));
  EXPECT_EQ(TScript::Get().Worked(), (QStringList{"a.txt", "kept", "folder/"}));
  EXPECT_TRUE(Log().isEmpty()) << Log().join("|").toStdString();
}

// A run with windows keeps its threads two steps below the main thread; a run without them, at
// the main thread's priority.
TEST_F(EngineScenarioTest, TheRunsThreadsTakeTheSettingsPriority) {
  Make({"a.txt", "b.txt"});
  QuickWorkCall = std::chrono::nanoseconds(0);  // every worker in a pool thread
  const int main = getpriority(PRIO_PROCESS, id_t(MainThreadID()));
  for (const auto& [priority, offset] : {std::pair{tpLower, 2}, std::pair{tpNormal, 0}}) {
    std::mutex lock;
    std::vector<int> seen;
    const TScriptAction note = [&](const QString&, TPluginPassedWriteOutProps&) {
      std::lock_guard guard(lock);
      seen.push_back(getpriority(PRIO_PROCESS, id_t(ThreadCurrentId())));
    };
    TScript::Get().On("a.txt", note);
    TScript::Get().On("b.txt", note);
    TBatchSettings settings = Settings({"*.txt"});
    settings.ThreadPriority = priority;
    const auto engine = Run(settings);
    EXPECT_EQ(engine->Priority(), priority);
    EXPECT_EQ(seen, (std::vector<int>{std::min(main + offset, 19), std::min(main + offset, 19)}))
        << "priority " << priority;
  }
}

// Paths inside the root are taken back without their "." and ".." segments.
TEST_F(EngineScenarioTest, PathsInsideTheRootAreTakenNormalised) {
  Make({"a.txt", "sub/b.txt"});
  TScript::Get().On("a.txt", [&](const QString&, TPluginPassedWriteOutProps& AOut) {
    SetOutput(AOut, Root + "sub/../a.txt");
    ExeRequestAddPathToBatch(Root + "./sub/./b.txt");
  });
  TBatchSettings settings = Settings({"a.txt", "*.txt"}, 1);
  settings.IncludeSubDirs = false;
  const auto engine = Run(settings);
  EXPECT_EQ(TScript::Get().Worked(), (QStringList{"a.txt", "a.txt", "sub/b.txt"}));
  EXPECT_TRUE(Log().isEmpty()) << Log().join("|").toStdString();
  EXPECT_EQ(engine->PathsFailed(), 0u);
}

TEST_F(EngineScenarioTest, APathStopAdviceTakesOnlyThatPathOut) {
  Make({"a.txt", "b.txt"});
  TScript::Get().On("a.txt", [](const QString&, TPluginPassedWriteOutProps& AOut) {
    AOut.AdvisePathBatchStop = 1;
  });
  const auto engine = Run(Settings({"*.txt", "*.txt"}, 1));
  EXPECT_EQ(TScript::Get().Worked(), (QStringList{"a.txt", "b.txt", "b.txt"}));
  EXPECT_EQ(Log(), QStringList{PathEvent("a.txt", "    * \"AdvisePathBatchStop\".\r\n")});
  EXPECT_FALSE(engine->PluginAdviseProjectBatchStop());
}

TEST_F(EngineScenarioTest, StopAdvicesHaltTheProjectAndOnlyANewKindIsLoggedAgain) {
  Make({"p1.txt", "p2.txt", "p3.txt", "q.txt"});
  TGate gate1, gate2, gate3;
  TCounter entered;
  const auto advise = [&](TGate& AGate, bool AMain) {
    return [&AGate, AMain, &entered](const QString&, TPluginPassedWriteOutProps& AOut) {
      entered.Add();
      AGate.Wait();
      AOut.AdviseProjectBatchStop = 1;
      AOut.AdviseMainBatchStop = AMain;
    };
  };
  TScript::Get().On("p1.txt", advise(gate1, false));
  TScript::Get().On("p2.txt", advise(gate2, false));
  TScript::Get().On("p3.txt", advise(gate3, true));
  const auto engine = Start(Settings({"*.txt", "*.txt"}, 3));
  ASSERT_TRUE(entered.WaitFor(3));
  gate1.Open();
  ASSERT_TRUE(Done.WaitFor(1));
  gate2.Open();
  ASSERT_TRUE(Done.WaitFor(2));
  gate3.Open();
  engine->WaitFor();

  const QString project = QStringLiteral("    * \"AdviseProjectBatchStop\".\r\n");
  const QString main = QStringLiteral("    * \"AdviseMainBatchStop\".\r\n");
  EXPECT_EQ(Log(), (QStringList{PathEvent("p1.txt", project), EngineEvent(ProjectAdvice),
                                PathEvent("p2.txt", project), PathEvent("p3.txt", project + main),
                                EngineEvent(ProjectAdvice + MainAdvice)}));
  EXPECT_TRUE(engine->PluginAdviseProjectBatchStop());
  EXPECT_TRUE(engine->PluginAdviseMainBatchStop());
  EXPECT_TRUE(engine->Terminated());
  EXPECT_EQ(TScript::Get().Worked().size(), 3);  // q.txt and the second combination: none
  EXPECT_EQ(Phases(), (QStringList{"WorkStart", "WorkStartDone", "WorkEnd", "WorkStart",
                                   "WorkStartDone", "WorkEnd"}));
}

TEST_F(EngineScenarioTest, AnInterruptionLetsLaterCombinationsStartAndEndWithoutWorkers) {
  Make({"a.txt", "b.txt"});
  TGate gate;
  TCounter entered;
  TScript::Get().On("a.txt", [&](const QString&, TPluginPassedWriteOutProps&) {
    entered.Add();
    gate.Wait();
  });
  const auto engine = Start(Settings({"*.txt", "*.txt"}, 1));
  ASSERT_TRUE(entered.WaitFor(1));
  engine->Terminate();
  gate.Open();
  engine->WaitFor();

  EXPECT_EQ(TScript::Get().Worked(), QStringList{"a.txt"});
  EXPECT_EQ(Phases(), (QStringList{"WorkStart", "WorkStartDone", "WorkEnd", "WorkStart",
                                   "WorkStartDone", "WorkEnd"}));
  EXPECT_TRUE(Log().isEmpty());
  EXPECT_FALSE(engine->BatchFailed());
  EXPECT_EQ(engine->InputWorkPathesDone(), 1u);
}

TEST_F(EngineScenarioTest, ProgressNamesThePhaseAndCountsEachWorkerBeforeReportingIt) {
  Make({"a.txt", "b.txt", "c.txt"});
  Run(Settings({"*.txt"}, 1));
  EXPECT_EQ(ProgressPhases(), (std::vector<TBatchEnginePhase>{bepCounting, bepRunning}));
  std::vector<std::pair<quint32, bool>> seen;
  for (const TBatchProgress& progress : Progress) {
    if (progress.Phase != bepRunning) continue;
    EXPECT_EQ(progress.Max, 3u);
    seen.emplace_back(progress.Position, progress.Done);
  }
  EXPECT_EQ(seen, (std::vector<std::pair<quint32, bool>>{
                      {0, false}, {1, false}, {2, false}, {3, false}, {3, true}}));
}

TEST_F(EngineScenarioTest, AnErrorInTheEngineFailsTheRunLogsItAndStillEndsTheWorkPhase) {
  Make({"a.txt"});
  TScript::Get().FailAt = QStringLiteral("WorkStartDone");
  const auto engine = Run(Settings({"*.txt", "*.txt"}));

  EXPECT_TRUE(engine->BatchFailed());
  const QString error = "The plugin \"" + Script->PluginPathName() +
                        "\" failed in its call PluginSetupWorkStartDone: WorkStartDone failed";
  EXPECT_EQ(EngineErrors, QStringList{error});
  EXPECT_EQ(Log(), QStringList{"  Error occurred. The batch has been halted.\r\n"
                               "  Error message: \"" +
                               error + "\".\r\n"});
  EXPECT_EQ(Phases(), (QStringList{"WorkStart", "WorkStartDone", "WorkEnd"}));
  EXPECT_TRUE(engine->TakeProgress().Done);
}

// An error raised in any call of the work phase reaches the program log as the error it is: the
// block names its own class, and its message names the plug-in and the call.
TEST_F(EngineScenarioTest, AWorkPhaseErrorKeepsItsClassAndNamesThePluginAndTheCall) {
  Make({"a.txt"});
  const struct {
    const char* FailAt;
    const char* Call;
    const char* Raised;
  } cases[] = {
      {"WorkStart", "PluginSetupWorkStart", "WorkStart failed"},
      {"Choice", "setting the property \"Choice\"", "Choice Choice [A] failed"},
      {"WorkStartDone", "PluginSetupWorkStartDone", "WorkStartDone failed"},
      {"WorkEnd", "PluginSetupWorkEnd", "WorkEnd failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FailAt);
    TScript::Get().FailAt = QLatin1String(c.FailAt);
    EXPECT_TRUE(Run(Settings({"*.txt"}))->BatchFailed());
    const QString message = QStringLiteral("The plugin \"%1\" failed in its call %2: %3")
                                .arg(Script->PluginPathName(), c.Call, c.Raised);
    const QStringList lines = ProgramLogLines();
    const qsizetype at = lines.indexOf("Exception Message: " + message);
    ASSERT_GT(at, 0) << ProgramLogText().toStdString();
    EXPECT_EQ(lines[at - 1], QStringLiteral("Exception Class Name: EkqValueOutOfValidRangeError"));
  }
}

// An error raised without a message (here in the work end) is named by its class.
TEST_F(EngineScenarioTest, TheHaltingLineNamesAnErrorWithoutAMessage) {
  Make({"a.txt"});
  TScript::Get().FailAt = QStringLiteral("WorkEnd");
  TScript::Get().FailWithoutMessage = true;
  Run(Settings({"*.txt"}));
  EXPECT_EQ(Log(), QStringList{"  Error occurred. The batch has been halted.\r\n"
                               "  Error message: \"The plugin \"" +
                               Script->PluginPathName() +
                               "\" failed in its call PluginSetupWorkEnd: "
                               "EkqValueOutOfValidRangeError (raised without a message)\".\r\n"});
}

TEST_F(EngineScenarioTest, AFailedSettingsPushStillEndsTheWorkPhase) {
  Make({"a.txt"});
  TScript::Get().FailAt = QStringLiteral("Boxes");
  const auto engine = Run(Settings({"*.txt"}));
  EXPECT_TRUE(engine->BatchFailed());
  EXPECT_EQ(TScript::Get().Calls(),
            (QStringList{"WorkStart", "Choice Choice [A]", "TextBox Boxes NAME [x]", "WorkEnd"}));
}

TEST_F(EngineScenarioTest, ASharedObjectIsUnloadedAfterAFailedWorkPhase) {
  // The probe declares a choice property but exports no setter for it.
  const QString trace = Dir.filePath("probe.log");
  ScopedEnv log("BRINDLE_PROBE_LOG", QFile::encodeName(trace));
  auto probe = std::make_unique<TPluginStoredLibInfoExternal>();
  probe->SetPluginPathName(ProbePath);
  probe->SetPluginShownName(QStringLiteral("Probe"));
  ASSERT_TRUE(probe->SP_SetupInit());
  probe->SP_SetupPreEdit();
  QFile::remove(trace);
  Make({"a.txt"});
  TBatchSettings settings = Settings({});
  settings.Combinations.append({QStringLiteral("*.txt"), probe.get(), {}});
  const auto engine = Run(settings);

  EXPECT_TRUE(engine->BatchFailed());
  ASSERT_EQ(EngineErrors.size(), 1);
  EXPECT_TRUE(EngineErrors[0].contains("PluginSetPropChoiceValue"))
      << EngineErrors[0].toStdString();
  EXPECT_EQ(ReadBytes(trace), QByteArray("load\nunload\n"));
  EXPECT_FALSE(probe->IsPluginLoaded());
}

TEST_F(EngineScenarioTest, AnErrorOfAPluginsWorkIsLoggedForItsPath) {
  Make({"a.txt", "b.txt", "c.txt"});
  TScript::Get().On("a.txt", [](const QString&, TPluginPassedWriteOutProps&) {
    throw EkqOperationNotPossible(QStringLiteral("broken"));
  });
  TScript::Get().On("b.txt", [](const QString&, TPluginPassedWriteOutProps&) {
    throw std::runtime_error("bad state");
  });
  const auto engine = Run(Settings({"*.txt", "*.txt"}, 1));

  EXPECT_EQ(Log(), (QStringList{PathEvent("a.txt", "    * Error: \"broken\".\r\n"),
                                PathEvent("b.txt", "    * Error: \"bad state\".\r\n")}));
  EXPECT_EQ(TScript::Get().Worked(), (QStringList{"a.txt", "b.txt", "c.txt", "c.txt"}));
  EXPECT_FALSE(engine->BatchFailed());
}

TEST_F(EngineScenarioTest, OutputPathsThatNameNothingOrLeaveTheRootAreLogged) {
  Make({"a.txt", "b.txt"});
  const QString outside = Dir.path() + u'/';
  TScript::Get().On("a.txt", [&](const QString&, TPluginPassedWriteOutProps& AOut) {
    SetOutput(AOut, Root + "missing.txt");
  });
  TScript::Get().On(
      "b.txt", [&](const QString&, TPluginPassedWriteOutProps& AOut) { SetOutput(AOut, outside); });
  Run(Settings({"*.txt", "*.txt"}, 1));

  EXPECT_EQ(Log(),
            (QStringList{PathEvent("a.txt",
                                   "    * Non-existing \"WorkPathNameOut\", the incorrect output "
                                   "path was \"" +
                                       Root + "missing.txt\".\r\n"),
                         PathEvent("b.txt",
                                   "    * Root-changed \"WorkPathNameOut\", the not allowed output "
                                   "path was \"" +
                                       outside + "\".\r\n")}));
  EXPECT_EQ(TScript::Get().Worked(), (QStringList{"a.txt", "b.txt"}));
}

// A path a plug-in could not hand back whole never reaches one; it is a failed path.
TEST_F(EngineScenarioTest, PathsLongerThanAPluginCanReturnAreSkippedWithALogLine) {
  // Folders while a file path 210 units longer would still fit, whatever the root's length;
  // then a short file and one a unit too long.
  QString rel;
  while (Root.size() + rel.size() + 210 < kqSafePathLength) rel += QString(200, u'n') + u'/';
  const QString longName = QString(kqSafePathLength - Root.size() - rel.size() - 4, u'n');
  Make({rel + "short.txt", rel + longName + ".txt"});
  const auto engine = Run(Settings({"*.txt"}));
  const QString longPath = Root + rel + longName + ".txt";
  ASSERT_EQ(longPath.size(), kqSafePathLength);
  EXPECT_EQ(TScript::Get().Worked(), QStringList{rel + "short.txt"});
  EXPECT_EQ(Log(), QStringList{"  Skipped \"" + longPath +
                               "\": the path is longer than the 2047 characters a plugin can "
                               "return.\r\n"});
  EXPECT_EQ(engine->PathsFailed(), 1u);
}

// A path counts once among the failed ones, however many reports and combinations failed it.
TEST_F(EngineScenarioTest, FailedPathsAreCountedOnceEach) {
  Make({"a.txt", "b.txt", "c.txt"});
  const auto reportTwice = [](const QString&, TPluginPassedWriteOutProps&) {
    ExeHandleWorkPathErrorMsg(QStringLiteral("one picture"), QString());
    ExeHandleWorkPathErrorMsg(QStringLiteral("another picture"), QString());
  };
  TScript::Get().On("a.txt", reportTwice);
  TScript::Get().On("b.txt", reportTwice);
  const auto engine = Run(Settings({"*.txt", "a.txt"}, 1));
  EXPECT_EQ(Log().size(), 6);
  EXPECT_EQ(engine->PathsFailed(), 2u);
}

// A save finished after its call (the web page optimizer's background commit) reports for the
// path it was made for, from another thread once that path's worker has unregistered: the path
// fails as a report from its call would make it.
TEST_F(EngineScenarioTest, AReportAfterItsCallFromAnotherThreadFailsItsPath) {
  Make({"a.txt", "b.txt"});
  TWorkPathOrigin origin;
  TScript::Get().On("a.txt", [&](const QString&, TPluginPassedWriteOutProps&) {
    origin = CurrentWorkPathOrigin();
  });
  TScript::Get().On("b.txt", [&](const QString&, TPluginPassedWriteOutProps&) {
    std::thread([&] { LogWorkPathErrorOf(origin, QStringLiteral("disk full"), QString()); }).join();
  });
  const auto engine = Run(Settings({"*.txt"}, 1));
  EXPECT_EQ(TScript::Get().Worked(), (QStringList{"a.txt", "b.txt"}));
  EXPECT_EQ(engine->PathsFailed(), 1u);
  ASSERT_EQ(Log().size(), 1);
  EXPECT_TRUE(Log()[0].contains("  Work path: \"" + Root + "a.txt\".\r\n"))
      << Log()[0].toStdString();
  EXPECT_TRUE(Log()[0].endsWith("    * Error message: \"disk full\"."));
}

// The property files are the program's own: deleted, never left in the user's trash. A user's
// file under a property file's name stays as it was.
TEST_F(EngineScenarioTest, CleanUpDeletesOnlyThePropertyFilesOfItsRun) {
  WriteBytes(kqAppDirTemp + "keep.val", "mine");
  WriteBytes(kqAppDirTemp + "prop1.val", "mine as well");
  ASSERT_TRUE(QDir().mkpath(kqAppDirTemp + "input"));
  WriteBytes(kqAppDirTemp + "input/old.val", "mine too");
  Make({"a.txt"});
  TBatchSettings settings = Settings({"*.txt"});
  settings.Combinations[0].PropData = {{"Notes", U8("note")}};
  Run(settings);

  EXPECT_TRUE(TScript::Get().Calls().contains("File Notes [note]"));
  EXPECT_TRUE(QFile::exists(kqAppDirTemp + "keep.val"));
  EXPECT_TRUE(QFile::exists(kqAppDirTemp + "input/old.val"));
  EXPECT_EQ(ReadBytes(kqAppDirTemp + "prop1.val"), "mine as well");
  EXPECT_FALSE(QFile::exists(kqAppDirTemp + "prop2.val"));
  const QDir trash(Dir.filePath("data/Trash/files"));
  EXPECT_EQ(trash.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A file that took the name of the batch's property file while the batch ran is not the
// program's: the clean-up leaves it, with a line in the program log.
TEST_F(EngineScenarioTest, AFileThatTookAPropertyFilesNameIsLeftAlone) {
  const QString propFile = kqAppDirTemp + "prop1.val";
  Make({"a.txt"});
  TScript::Get().On("a.txt", [&](const QString&, TPluginPassedWriteOutProps&) {
    WriteBytes(kqAppDirTemp + "theirs", "theirs");
    ::rename(QFile::encodeName(kqAppDirTemp + "theirs").constData(),
             QFile::encodeName(propFile).constData());
  });
  TBatchSettings settings = Settings({"*.txt"});
  settings.Combinations[0].PropData = {{"Notes", U8("note")}};
  Run(settings);

  ASSERT_EQ(TScript::Get().Worked(), QStringList{"a.txt"});
  EXPECT_TRUE(TScript::Get().Calls().contains("File Notes [note]"));
  EXPECT_EQ(ReadBytes(propFile), "theirs");
  EXPECT_TRUE(ProgramLogText().contains(
      "\"" + propFile +
      "\" was left alone: another file took the name of the property file the "
      "batch made."))
      << ProgramLogText().toStdString();
}

// The entry of a property file that cannot be written names it with its control characters
// written out; the plug-in still gets the path.
TEST_F(EngineScenarioTest, APropertyFileThatCannotBeWrittenIsLogged) {
  WriteBytes(Dir.filePath("block\r\ner"), "a file, not a folder");
  kqAppDirTemp = Dir.filePath("block\r\ner") + "/temp/";
  Make({"a.txt"});
  Run(Settings({"*.txt"}));

  ASSERT_EQ(Log().size(), 1);
  EXPECT_EQ(Log()[0], QStringLiteral("  Property file could not be written.\r\n"
                                     "  Plugin path: \"%1\".\r\n"
                                     "  Property: \"Notes\".\r\n"
                                     "  File path: \"%2prop1.val\".\r\n")
                          .arg(Script->PluginPathName(), Dir.filePath("block\\r\\ner/temp/")));
  EXPECT_TRUE(TScript::Get().Calls().contains("File Notes []"));
}

TEST_F(EngineScenarioTest, ASecondEngineIsRefusedWhileOneExists) {
  const TTestEngine first(Settings({}));
  EXPECT_THROW(TTestEngine second(Settings({})), EkqValueOutOfValidRangeError);
  EXPECT_EQ(ActiveBatchEngine.load(), &first);
  EXPECT_NE(CurrentBatchRun.load(), nullptr);
}

TEST_F(EngineScenarioTest, TheExampleSharedObjectsReportsReachTheBatchLog) {
  auto example = std::make_unique<TPluginStoredLibInfoExternal>();
  example->SetPluginPathName(ExampleNoopPath);
  example->SetPluginShownName(QStringLiteral("ExampleNoop"));
  ASSERT_TRUE(example->SP_SetupInit()) << ProgramLogText().toStdString();
  example->SP_SetupPreEdit();
  Make({"error.txt", "outside.txt", "plain.txt", "stop.txt"});
  TBatchSettings settings = Settings({}, 1);
  settings.Combinations.append({QStringLiteral("*.*"), example.get(), {}});
  const auto engine = Run(settings);

  const auto event = [&](const QString& ARel, const QString& ALines) {
    return PathEvent(ARel, ALines, "ExampleNoop", "brindle_example_noop");
  };
  EXPECT_EQ(
      Log(),
      (QStringList{"  Plugin path: \"" + ExampleNoopPath +
                       "\".\r\n"
                       "  Work path: \"" +
                       Root +
                       "error.txt\".\r\n"
                       "  Reported following:\r\n"
                       "    * Error message: \"The example plug-in reports every error.txt.\".\r\n"
                       "    * Advice message: \"Nothing to do: the file stays in the batch.\".",
                   event("outside.txt",
                         "    * Root-changed \"WorkPathNameOut\", the not allowed "
                         "output path was \"" +
                             Dir.path() + "/\".\r\n"),
                   event("stop.txt", "    * \"AdvisePathBatchStop\".\r\n")}));
  EXPECT_EQ(engine->InputWorkPathesDone(), 4u);
  EXPECT_FALSE(engine->BatchFailed());
}

}  // namespace
