// Tests of the host callbacks: when each is open, declarations, defaults streams and reports to
// the batch log, also from a worker thread. Fixture: HostTest with built-ins that call them.

#include <dlfcn.h>

#include <functional>
#include <optional>
#include <thread>

#include "BatchTestSupport.h"
#include "batch/BatchRun.h"
#include "batch/PluginBatchCalls.h"
#include "batch/PluginBoundary.h"
#include "batch/PluginHostCallbacks.h"
#include "batch/PluginStoredLibInfoExternal.h"
#include "batch/PluginStoredLibInfoInternal.h"
#include "batch/PluginStrayCalls.h"
#include "batch/SharedLibrary.h"
#include "batch/TestPluginPaths.h"
#include "foundation/Errors.h"
#include "foundation/SealedFolder.h"
#include "foundation/StringBuilder.h"
#include "foundation/Thread.h"
#include "testutil/CaseName.h"
#include "testutil/Env.h"

namespace {

using CaseNames::PrintTo;

template <typename Call>
QString MessageOf(Call&& ACall) {
  try {
    ACall();
  } catch (const Exception& E) {
    return E.ClassName() + u':' + E.Message();
  }
  return QStringLiteral("(nothing raised)");
}

QString Unassigned(const QString& ACaller, const QString& AFunction) {
  return QStringLiteral(
             "Exception:%1 tryed to call function \"%2\" on application which handler "
             "is unassigned")
      .arg(ACaller, AFunction);
}

// What an open callback raises on a thread that is not its phase's.
QString NotItsThread(const QString& AReason) {
  return QStringLiteral("EkqValueOutOfValidRangeError:") + AReason;
}
const QString NoWorkPathHere = QStringLiteral(
    "No path is worked on in this thread: a path's plugin and input path are known only in the "
    "thread of its PluginWorkPath call");

// Built-ins that call a callback where it is closed.
class TPluginInternal_DefaultsTooEarly : public TPluginInternal_TestBuiltin {
 public:
  void PluginSetupInit() override { ExeAddPropChoiceValue("Single", "A", "Alpha", 1); }
};

class TPluginInternal_GridWithoutGrid : public TPluginInternal_TestBuiltin {
 public:
  void PluginSetupInit() override {
    ExeMakePropName("Single", "Single", vtpChoiceSingle, 0, "", "");
  }
  void PluginSetupPreEdit() override {
    ExeSetPropChoiceValueCount("Single", 0);
    ExeAddPropGridColumn("Single", "COL", "Col", "", 0);
  }
};

// A built-in that declares one property itself and one from a thread of its own; what the other
// thread was told.
class TPluginInternal_DeclaresFromAThread : public TPluginInternal_TestBuiltin {
 public:
  void PluginSetupInit() override {
    ExeMakePropName("Own", "Own", vptCustom, 0, "", "");
    std::thread([] {
      try {
        ExeMakePropName("Other", "Other", vptCustom, 0, "", "");
        OtherThreadTold() = QStringLiteral("(nothing raised)");
      } catch (const Exception& E) {
        OtherThreadTold() = E.Message();
      }
    }).join();
  }
  static QString& OtherThreadTold() {
    static QString told;
    return told;
  }
};

class CallbackTest : public HostTest {
 protected:
  template <typename Plugin>
  std::unique_ptr<TPluginStoredLibInfoInternal> BuiltIn(const QString& AName) {
    InternalPluginTypes->AddOwn(PluginInternalClass<Plugin>, AName);
    auto record = std::make_unique<TPluginStoredLibInfoInternal>();
    record->SetPluginShownName(AName);
    record->SetPluginPathName(kqAppDirModules + "Internal/" + AName + u'/');
    return record;
  }

  std::unique_ptr<TPluginStoredLibInfoExternal> External(const QString& APath) {
    auto record = std::make_unique<TPluginStoredLibInfoExternal>();
    record->SetPluginPathName(APath);
    return record;
  }

  bool ProgramLogHas(const QString& ALine) { return ProgramLogLines().contains(ALine); }
};

TEST_F(CallbackTest, DefaultsCallbackDuringSetUpFailsTheBuiltInByName) {
  auto record = BuiltIn<TPluginInternal_DefaultsTooEarly>("Early");
  EXPECT_FALSE(record->SP_SetupInit());
  EXPECT_TRUE(ProgramLogHas(
      QStringLiteral("Exception Message: Plugin (internal): \"%1\" tryed to call function "
                     "\"ExeAddPropChoiceValue\" on application which handler is unassigned")
          .arg(record->PluginPathName())));
}

TEST_F(CallbackTest, DefaultsCallbacksOfUndeclaredKindsStayClosed) {
  auto record = BuiltIn<TPluginInternal_GridWithoutGrid>("NoGrid");
  ASSERT_TRUE(record->SP_SetupInit());
  EXPECT_EQ(MessageOf([&] { record->SP_SetupPreEdit(); }),
            Unassigned(QStringLiteral("Plugin (internal): \"%1\"").arg(record->PluginPathName()),
                       QStringLiteral("ExeAddPropGridColumn")));
  // The choice count went in before the refusal; the phase is closed again.
  EXPECT_EQ(Bytes(*record->Properties().GetPluginInitData("Single")), Int32(0));
  EXPECT_EQ(PluginExeCurLib(), nullptr);
  EXPECT_FALSE(IsExeHandlerAssigned(pehSetPropChoiceValueCount));
  EXPECT_EQ(MessageOf([] { ExeSetPropChoiceValueCount("Single", 1); }),
            Unassigned(QStringLiteral("Plugin (external)"),
                       QStringLiteral("ExeSetPropChoiceValueCount")));
}

TEST_F(CallbackTest, ASharedObjectsCallOutsideItsPhaseFailsTheEntryPointThatMadeIt) {
  ScopedEnv mode("BRINDLE_PROBE_MODE", "closed-callback");
  auto probe = External(ProbePath);
  ASSERT_TRUE(probe->SP_SetupInit());
  probe->LoadPlugin();
  const QString root = Dir.filePath("root") + u'/';
  ASSERT_TRUE(QDir().mkpath(root));
  EXPECT_EQ(
      MessageOf([&] { probe->SP_SetupWorkStart(); }),
      Unassigned(QStringLiteral("Plugin (external)"), QStringLiteral("ExeRequestAddPathToBatch")));

  // Open, the same calls queue the root they were given, twice.
  TBatchRun run(TkqSealedFolder::Hold(root, TkqFolderIdentity()));
  SetExeBatchHandlersAssigned(true);
  probe->SP_SetupWorkStart();
  probe->SP_SetupWorkStart();
  // Another thread of the host that calls the plug-in meanwhile (the editing phase's, say) is not
  // one the batch calls it in: its request is refused, saying so, and queues nothing.
  std::thread([&] {
    EXPECT_EQ(MessageOf([&] { probe->SP_SetupWorkStart(); }),
              NotItsThread("No batch call of a plugin runs in this thread: "
                           "\"ExeRequestAddPathToBatch\" serves only the threads the program "
                           "calls the plugin in during a batch"));
  }).join();
  EXPECT_EQ(run.TakeRequestedPaths(), QStringList(2, root));
  probe->UnloadPlugin();
}

// While a plug-in declares its properties, only the thread that set it up may declare: a
// declaration from another thread is refused, saying why, and declares nothing.
TEST_F(CallbackTest, DeclarationsCountOnlyFromTheSetUpThread) {
  auto record = BuiltIn<TPluginInternal_DeclaresFromAThread>("FromAThread");
  ASSERT_TRUE(record->SP_SetupInit()) << ProgramLogText().toStdString();
  ASSERT_EQ(record->Properties().size(), 1u);
  EXPECT_EQ(record->Properties()[0]->PropName(), QStringLiteral("Own"));
  EXPECT_EQ(TPluginInternal_DeclaresFromAThread::OtherThreadTold(),
            QStringLiteral("No plugin is set up in this thread: \"ExeMakePropName\" serves only "
                           "the thread that sets the plugin up"));
}

TEST_F(CallbackTest, AnUnknownPropertyKindFailsOnlyThatPlugin) {
  ScopedEnv mode("BRINDLE_PROBE_MODE", "bad-kind");
  auto probe = External(ProbePath);
  EXPECT_FALSE(probe->SP_SetupInit());
  EXPECT_TRUE(ProgramLogHas(QStringLiteral("Exception Class Name: EkqParamOutOfValidRangeError")));
  EXPECT_TRUE(ProgramLogLines().join(u'\n').contains(
      QStringLiteral("Property: \"Broken\" has no valid type (7): \"%1\". ").arg(ProbePath)));
  EXPECT_TRUE(probe->Properties().empty());
}

// ---- Declarations ----

struct MetasCase {
  const char* Name;
  const char* PropName;
  TPropGridIgnoreRowsLevel Level;
  const char* Expected;  // the level set, or the error
};

class TPluginInternal_Metas : public TPluginInternal_TestBuiltin {
 public:
  static inline MetasCase Case;
  static inline QString Outcome;
  void PluginSetupInit() override {
    ExeMakePropName("Grid", "Grid", vptGrid, 0, "", "");
    ExeMakePropName("Text", "Text", vptTextBoxes, 0, "", "");
    Outcome = MessageOf([] { ExeSetPropMetasGrid(Case.PropName, Case.Level); });
  }
};

class MetasTest : public CallbackTest, public testing::WithParamInterface<MetasCase> {};

TEST_P(MetasTest, SetsTheIgnoreRowsLevelOfAGridPropertyOnly) {
  TPluginInternal_Metas::Case = GetParam();
  auto record = BuiltIn<TPluginInternal_Metas>("Metas");
  ASSERT_TRUE(record->SP_SetupInit());
  const QString path = record->PluginPathName();
  const auto* grid =
      static_cast<TPluginPropertyGrid*>(record->Properties().GetPropertyByName("Grid"));
  const QString outcome = TPluginInternal_Metas::Outcome == QStringLiteral("(nothing raised)")
                              ? QString::number(grid->PropGridIgnoreRowsLevel())
                              : TPluginInternal_Metas::Outcome;
  QString expected = QString::fromUtf8(GetParam().Expected);
  if (expected.contains(QStringLiteral("%1"))) expected = expected.arg(path);
  EXPECT_EQ(outcome, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, MetasTest,
    testing::Values(
        MetasCase{"GridTakesTheLevel", "Grid", pgirlRowHasEmptyCellsWhenTrimmed, "4"},
        MetasCase{"LevelPastTheLastIsNever", "Grid", 5, "0"},
        MetasCase{"HighestByteIsNever", "Grid", 255, "0"},
        MetasCase{"OtherKindRaises", "Text", pgirlRowHasEmptyCells,
                  "Exception:Property: \"Text\" found, but the type did not match: \"%1\". "
                  "\r\nCould not \"ExeSetPropMetasGrid\""},
        MetasCase{"NameInOtherCaseRaises", "grid", pgirlRowHasEmptyCells,
                  "Exception:Property: \"grid\" does not seem to exist in plugin: \"%1\". "
                  "\r\nProperty type info could not be retrived"}),
    TCaseName());

// ---- Defaults ----

TEST_F(CallbackTest, TheDefaultsCallbacksWriteTheInitStreamsOfEachKind) {
  TPluginStoredLibInfo& lib = LoadTestBuiltin();
  const auto init = [&](const char* AName) {
    return Bytes(*lib.Properties().GetPluginInitData(AName));
  };

  EXPECT_EQ(init("Single"), Int32(3) + S8("A") + U8("Alpha") + OneByte(0) + S8("B") + U8("Beta") +
                                OneByte(1) + S8("C") + U8("Gamma") + OneByte(1));
  EXPECT_EQ(init("Multiple"), Int32(3) + S8("X") + U8("Ex") + OneByte(1) + S8("Y") + U8("Why") +
                                  OneByte(0) + S8("Z") + U8("Zed") + OneByte(2));
  EXPECT_EQ(init("Boxes"), Int32(2) + S8("NAME") + U8("Name") + U8(QStringLiteral("Zoë")) +
                               S8("NOTE") + U8("Note") + U8(""));
  EXPECT_EQ(init("Table"), Int32(2) + S8("MODE") + U8("Mode") + S8("80+") +
                               Int32(gcfPickListFromDefault) + S8("TEXT") + U8("Text") + S8("") +
                               Int32(0) + Int32(6) + Int32(0) + Int32(0) +
                               U8(",auto,auto,passive") + Int32(1) + Int32(0) + U8(" a ") +
                               Int32(0) + Int32(1) + U8(" ") + Int32(1) + Int32(1) + U8("  ") +
                               Int32(0) + Int32(2) + U8("x") + Int32(1) + Int32(2) + U8("y"));
  EXPECT_EQ(init("Settings"), U8(TestBuiltinDefaultFile) + Int32(pffIni));
  EXPECT_EQ(init("Extra"), QByteArray());
}

TEST_F(CallbackTest, DefaultsNameOnlyDeclaredPropertiesAndFilesThatMayBeMissing) {
  TPluginStoredLibInfo& lib = LoadTestBuiltin();
  SetPluginExeCurLib(&lib);
  lib.SetExeHandlersAssigned(true);

  EXPECT_EQ(MessageOf([] { ExeSetPropTextBoxValueCount("boxes", 1); }),
            QStringLiteral("Exception:Property: \"boxes\" does not seem to exist in plugin: "
                           "\"%1\". \r\nCould not \"ExeSetPropTextBoxValueCount\"")
                .arg(lib.PluginPathName()));

  lib.Properties().GetPluginInitData("Settings")->Clear();
  ExeSetPropDefaultFileValue("Settings", "missing.ini", 3);
  EXPECT_EQ(Bytes(*lib.Properties().GetPluginInitData("Settings")), U8("") + Int32(3));

  lib.SetExeHandlersAssigned(false);
  SetPluginExeCurLib(nullptr);
}

// A null property name, a negative count or index: through the table the call has no effect and
// its error fails the entry point that made it.
TEST_F(CallbackTest, DefaultsWithANegativeCountOrIndexOrNoNameWriteNothing) {
  TPluginStoredLibInfo& lib = LoadTestBuiltin();
  SetPluginExeCurLib(&lib);
  lib.SetExeHandlersAssigned(true);
  const TPluginExeCallBacksDefaults& table = PluginExeCallBacks.Defaults;
  const QString tail = QStringLiteral(" \r\nCould not \"%1\"");
  const struct {
    const char* Property;
    std::function<void()> Call;
    QString Error;
  } cases[] = {
      {"Single", [&] { table.ExeSetPropChoiceValueCount("Single", -1); },
       "The count -1 is negative." + tail.arg("ExeSetPropChoiceValueCount")},
      {"Boxes", [&] { table.ExeSetPropTextBoxValueCount("Boxes", -2); },
       "The count -2 is negative." + tail.arg("ExeSetPropTextBoxValueCount")},
      {"Table", [&] { table.ExeSetPropGridColumnCount("Table", INT32_MIN); },
       "The count -2147483648 is negative." + tail.arg("ExeSetPropGridColumnCount")},
      {"Table", [&] { table.ExeSetPropDefaultGridValueCount("Table", -1); },
       "The count -1 is negative." + tail.arg("ExeSetPropDefaultGridValueCount")},
      {"Table", [&] { table.ExeAddPropDefaultGridValue("Table", -1, 0, u"x"); },
       "The column index -1 is negative." + tail.arg("ExeAddPropDefaultGridValue")},
      {"Table", [&] { table.ExeAddPropDefaultGridValue("Table", 0, -1, u"x"); },
       "The row index -1 is negative." + tail.arg("ExeAddPropDefaultGridValue")},
      {"Table", [&] { table.ExeAddPropGridColumn(nullptr, "COL", u"Col", "", 0); },
       QStringLiteral("Property: \"\" does not seem to exist in plugin: \"%1\".")
               .arg(lib.PluginPathName()) +
           tail.arg("ExeAddPropGridColumn")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Error.toStdString());
    const QByteArray before = Bytes(*lib.Properties().GetPluginInitData(c.Property));
    EXPECT_EQ(
        MessageOf([&] { GuardPluginExport(c.Call); }),
        QStringLiteral("%1:%2").arg(
            c.Error.startsWith(u'P') ? "Exception" : "EkqParamOutOfValidRangeError", c.Error));
    EXPECT_EQ(Bytes(*lib.Properties().GetPluginInitData(c.Property)), before);
  }
  lib.SetExeHandlersAssigned(false);
  SetPluginExeCurLib(nullptr);
}

TEST_F(CallbackTest, APropertyWithoutANameFailsTheDiscovery) {
  class TPluginInternal_Nameless : public TPluginInternal_TestBuiltin {
   public:
    void PluginSetupInit() override {
      ExeMakePropName(QString(), "Nameless", vptCustom, 0, "",
                      "");  // a null name through the table
    }
  };
  auto record = BuiltIn<TPluginInternal_Nameless>("Nameless");
  EXPECT_FALSE(record->SP_SetupInit());
  EXPECT_TRUE(record->Properties().empty());
  EXPECT_TRUE(ProgramLogLines().join(u'\n').contains(
      QStringLiteral("Exception Message: A property has no name: \"%1\". \nCould not "
                     "\"ExeMakePropName\"")
          .arg(record->PluginPathName())));
}

// ---- Batch callbacks ----

class BatchCallbackTest : public CallbackTest {
 protected:
  void SetUp() override {
    CallbackTest::SetUp();
    Root = Dir.filePath("batch") + u'/';
    ASSERT_TRUE(QDir().mkpath(Root));
    Run = std::make_unique<TBatchRun>(TkqSealedFolder::Hold(Root, TkqFolderIdentity()));
    SetExeBatchHandlersAssigned(true);
  }
  void TearDown() override {
    Run.reset();
    CallbackTest::TearDown();
  }

  // Registers the calling thread as a worker on APath, as the workers do.
  void Register(TPluginStoredLibInfo& ALib, const QString& APath) {
    Registration.emplace(*Run, ALib, APath);
  }
  void Unregister() { Registration.reset(); }

  QString Root;  // the run's batch root
  std::unique_ptr<TBatchRun> Run;
  std::optional<TBatchWorkerRegistration> Registration;
};

// A report keeps every character, whichever way it comes: from a plug-in object, as wide text
// through the table, or as 8-bit text that is UTF-8 or else in the code page. A report without
// advice has no advice line. The table's calls come from inside a call into a shared object, as
// a plug-in makes them.
TEST_F(BatchCallbackTest, AWorkersReportGoesToTheBatchLogWithEveryCharacter) {
  const TPluginExeCallBacksBatch& table = PluginExeCallBacks.Defaults.Batch;
  const struct {
    const char* Way;
    std::function<void()> Report;
    QString Shown;
  } cases[] = {
      {"object", [] { ExeHandleWorkPathErrorMsg(QStringLiteral("中文.png ☃"), "中("); },
       QStringLiteral("\"中文.png ☃\".\r\n    * Advice message: \"中(\".")},
      {"wide", [&] { table.ExeHandleWorkPathErrorMsgW(u"Ünïcode 中文 fails", u"Advice"); },
       QStringLiteral("\"Ünïcode 中文 fails\".\r\n    * Advice message: \"Advice\".")},
      {"UTF-8", [&] { table.ExeHandleWorkPathErrorMsg("\xE4\xB8\xAD(", "caf\xC3\xA9"); },
       QStringLiteral("\"中(\".\r\n    * Advice message: \"café\".")},
      {"code page, no advice", [&] { table.ExeHandleWorkPathErrorMsg("caf\xE9 \x80", ""); },
       QStringLiteral("\"café €\".")},
  };
  TPluginStoredLibInfo& lib = LoadTestBuiltin();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Way);
    BatchLog.clear();
    Register(lib, QStringLiteral("/batch/中文.png"));
    RunPluginExport(c.Report);
    Unregister();
    ASSERT_EQ(BatchLog.size(), 1);
    EXPECT_EQ(BatchLog[0], QStringLiteral("  Plugin path: \"%1\".\r\n"
                                          "  Work path: \"/batch/中文.png\".\r\n"
                                          "  Reported following:\r\n"
                                          "    * Error message: ")
                                   .arg(lib.PluginPathName()) +
                               c.Shown);
  }
}

// A save finished in the background reports for the path it was made for: the origin taken in
// the worker's call gives the entry a report from that call gives, written from another thread
// after the call has ended.
TEST_F(BatchCallbackTest, AReportForAPathCanComeAfterItsCallFromAnotherThread) {
  TPluginStoredLibInfo& lib = LoadTestBuiltin();
  Register(lib, QStringLiteral("/batch/page.html"));
  ExeHandleWorkPathErrorMsg(QStringLiteral("disk full"), QString());
  const TWorkPathOrigin origin = CurrentWorkPathOrigin();
  Unregister();
  std::thread([&] { LogWorkPathErrorOf(origin, QStringLiteral("disk full"), QString()); }).join();
  ASSERT_EQ(BatchLog.size(), 2);
  EXPECT_EQ(BatchLog[1], BatchLog[0]);
  EXPECT_EQ(MessageOf([] { CurrentWorkPathOrigin(); }), NotItsThread(NoWorkPathHere));
}

TEST(WorkPathReportTextTest, WritesControlCharactersOutAndCutsLongTexts) {
  const QString mark = QString::fromLatin1(kqWorkPathReportCutMark);
  const QString x4095(4095, u'x');
  const struct {
    QString Text;
    QString Expected;
  } cases[] = {
      {"plain", "plain"},
      {"a\r\n  Work path: \"b\".\x1b[2J\x7f", "a\\r\\n  Work path: \"b\".\\x1B[2J\\x7F"},
      {x4095 + u'y', x4095 + u'y'},
      {x4095 + "yz", x4095 + u'y' + mark},
      {x4095 + QStringLiteral("😀"), x4095 + mark},  // a pair is not split
      {x4095 + "\n\n", x4095 + "\\n" + mark},  // cut before the control characters are written out
  };
  for (const auto& c : cases) EXPECT_EQ(WorkPathReportText(c.Text), c.Expected);
}

// A shared object's report is read only as far as a report keeps: a long UTF-8 text is cut
// between its characters, never read in the code page because the cut split one.
TEST_F(BatchCallbackTest, ALongReportIsReadOnlyAsFarAsItIsKept) {
  const QString mark = QString::fromLatin1(kqWorkPathReportCutMark);
  const QByteArray wide(1 << 20, 'x');
  const QString han = QStringLiteral("中");
  const QByteArray longUtf8 = han.toUtf8().repeated(1 << 18);
  const std::u16string longWide((1 << 20) + 1, u'w');
  TPluginStoredLibInfo& lib = LoadTestBuiltin();
  Register(lib, QStringLiteral("/batch/a.txt"));
  RunPluginExport([&] {
    PluginExeCallBacks.Defaults.Batch.ExeHandleWorkPathErrorMsg(longUtf8.constData(),
                                                                wide.constData());
    PluginExeCallBacks.Defaults.Batch.ExeHandleWorkPathErrorMsgW(longWide.c_str(), u"");
  });
  Unregister();
  ASSERT_EQ(BatchLog.size(), 2);
  EXPECT_TRUE(BatchLog[0].endsWith("    * Error message: \"" + han.repeated(4096) + mark +
                                   "\".\r\n    * Advice message: \"" + QString(4096, u'x') + mark +
                                   "\"."));
  EXPECT_TRUE(BatchLog[1].contains("    * Error message: \"" + QString(4096, u'w') + mark + "\"."));
}

// One plug-in call writes at most kqWorkPathReportsMax reports, then one line for the rest;
// the refused requests count too. A scope inside another counts its own. A scope whose reports
// the bound took whole says nothing more.
TEST_F(BatchCallbackTest, ACallsReportsAreBoundedInNumber) {
  TPluginStoredLibInfo& lib = LoadTestBuiltin();
  Register(lib, Root + "a.txt");
  {
    const TPluginReportScope outer(QStringLiteral("/plugins/p.so"), QString());
    for (int i = 0; i < kqWorkPathReportsMax - 1; ++i) ExeHandleWorkPathErrorMsg("e", "");
    {
      const TPluginReportScope inner(QStringLiteral("/plugins/p.so"), "/batch/a\r.txt");
      for (int i = 0; i < kqWorkPathReportsMax; ++i) ExeHandleWorkPathErrorMsg("f", "");
      ExeRequestAddPathToBatch(QStringLiteral("/outside/x.txt"));
      ExeHandleWorkPathErrorMsg("f", "");
    }
    ExeHandleWorkPathErrorMsg("e", "");
    ExeRequestAddPathToBatch(QStringLiteral("/outside/y.txt"));
  }
  {
    const TPluginReportScope whole(QStringLiteral("/plugins/p.so"), QString());
    for (int i = 0; i < kqWorkPathReportsMax; ++i) ExeHandleWorkPathErrorMsg("g", "");
  }
  Unregister();
  ASSERT_EQ(BatchLog.size(), 3 * kqWorkPathReportsMax + 2);
  EXPECT_EQ(BatchLog.filter("Error message: \"f\"").size(), kqWorkPathReportsMax);
  EXPECT_EQ(BatchLog.filter("Error message: \"e\"").size(), kqWorkPathReportsMax);
  EXPECT_EQ(BatchLog.filter("Error message: \"g\"").size(), kqWorkPathReportsMax);
  EXPECT_EQ(
      BatchLog[2 * kqWorkPathReportsMax - 1],
      QStringLiteral("  Plugin path: \"/plugins/p.so\".\r\n  Work path: \"/batch/a\\r.txt\".\r\n"
                     "  2 more report(s) were left out: a call of a plugin writes at most "
                     "100.\r\n"));
  EXPECT_EQ(BatchLog[2 * kqWorkPathReportsMax + 1],
            QStringLiteral("  Plugin path: \"/plugins/p.so\".\r\n  1 more report(s) were left "
                           "out: a call of a plugin writes at most 100.\r\n"));
}

// A report outside a worker's call (from the engine's thread in a work start, say) is refused:
// while the batch callbacks are open, because no path is worked on there; once they are closed,
// as a closed callback is, by name. Either writes nothing.
TEST_F(BatchCallbackTest, AReportOutsideAWorkerOrWhileClosedIsRefusedWithItsReason) {
  EXPECT_EQ(MessageOf([] { ExeHandleWorkPathErrorMsg("unregistered", ""); }),
            NotItsThread(NoWorkPathHere));
  SetExeBatchHandlersAssigned(false);
  EXPECT_EQ(
      MessageOf([] { ExeHandleWorkPathErrorMsgW("closed", ""); }),
      Unassigned(QStringLiteral("Plugin (external)"), QStringLiteral("ExeHandleWorkPathErrorMsg")));
  EXPECT_TRUE(BatchLog.isEmpty());
}

// ---- Requests from a plug-in's own threads ----

// The probe's export that asks for a path from its own code on the calling thread.
using TProbeAskForPath = void(const TPluginExeCallBacksBatch*, const char16_t*);

TProbeAskForPath* ProbeAskForPath(const TPluginStoredLibInfo& AProbe) {
  return reinterpret_cast<TProbeAskForPath*>(
      LibGetProc(AProbe.ActiveLoadedPluginHandle(), QStringLiteral("ProbeAskForPath")));
}

const char16_t* Wide(const QString& AText) {
  return reinterpret_cast<const char16_t*>(AText.utf16());
}

// A thread the plug-in starts in its work on a path, and waits for, asks for that path. Started
// on the plug-in's own code, it is the plug-in's: the request is queued as the work's own would
// be, and from then on the plug-in stays in memory, as that thread might still run. Started right
// on the callback, the code that calls is the C library's: a thread of no plug-in, whose request
// has no effect and leaves a line naming no library.
TEST_F(BatchCallbackTest, ASharedObjectsOwnThreadAsksForPathsWhileItsWorkRuns) {
  const QString path = Root + "a.txt";
  const struct {
    const char* Mode;
    QStringList Queued;
    QStringList Logged;
  } cases[] = {
      {"thread-request", {path}, {}},
      {"callback-thread",
       {},
       {"  Called \"ExeRequestAddPathToBatch\" from a thread of no plugin (the calling code lies "
        "in no plugin's file); the call had no effect.\r\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    ScopedEnv mode("BRINDLE_PROBE_MODE", c.Mode);
    StartPluginStrayCallCount();
    BatchLog.clear();
    auto probe = External(ProbeThreadsPath);
    probe->LoadPlugin();
    probe->SP_SetupWorkStart();
    std::thread([&] {
      Register(*probe, path);
      TSafePathLengthArr buffer = {};
      const TPluginPassedReadInProps readIn = {Wide(path)};
      TPluginPassedWriteOutProps writeOut = {&buffer, 0, 0, 0};
      probe->NP_WorkPath(&readIn, &writeOut);
      Unregister();
    }).join();
    EXPECT_EQ(Run->TakeRequestedPaths(), c.Queued);
    EXPECT_EQ(BatchLog, c.Logged);
    probe->SP_SetupWorkEnd();
    probe->UnloadPlugin();
    ASSERT_FALSE(probe->IsPluginLoaded());
  }
  void* kept = dlopen(QFile::encodeName(ProbeThreadsPath).constData(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(kept, nullptr);
  if (kept) dlclose(kept);
}

// While the probe's batch call runs, a request from its own code on another thread that falls
// outside the batch root is refused naming the probe, as the engine's own request in that call
// is; the refusals of its threads count against a bound per plug-in and batch, whose rest the
// batch's end says.
TEST_F(BatchCallbackTest, AnOwnThreadsRefusedRequestsNameThePluginAndAreBoundedPerBatch) {
  auto probe = External(ProbeThreadsPath);
  probe->LoadPlugin();
  TProbeAskForPath* ask = ProbeAskForPath(*probe);
  ASSERT_NE(ask, nullptr);
  const auto refused = [&](const QString& APath) {
    return QStringLiteral(
               "  Requested path was not added to the batch.\r\n"
               "  Plugin path: \"%1\".\r\n"
               "    * Error message: \"The requested path \"%2\" does not lie inside "
               "the batch root \"%3\".\".\r\n")
        .arg(ProbeThreadsPath, APath, Root);
  };
  BatchLog.clear();
  {
    const TPluginBatchCall call(*probe);
    RunPluginExport(
        [] { PluginExeCallBacks.Defaults.Batch.ExeRequestAddPathToBatch(u"/outside/engine.txt"); });
    for (int i = 0; i < kqWorkPathReportsMax + 3; ++i)
      ask(&PluginExeCallBacks.Defaults.Batch, u"/outside/x.txt");
  }
  SetExeBatchHandlersAssigned(false);  // the batch's end
  ASSERT_EQ(BatchLog.size(), kqWorkPathReportsMax + 2);
  EXPECT_EQ(BatchLog.first(), refused("/outside/engine.txt"));
  EXPECT_EQ(BatchLog.count(refused("/outside/x.txt")), kqWorkPathReportsMax);
  EXPECT_EQ(BatchLog.last(),
            QStringLiteral("  Plugin path: \"%1\".\r\n  3 more report(s) for requests from threads "
                           "of the plugin's own were left out: at most 100 are written per plugin "
                           "and batch.\r\n")
                .arg(ProbeThreadsPath));
  EXPECT_EQ(Run->PathsFailed(), 2u);
  EXPECT_TRUE(Run->TakeRequestedPaths().isEmpty());
  probe->UnloadPlugin();
}

TEST_F(BatchCallbackTest, ASharedObjectReportsFromItsWorkerThread) {
  auto noop = External(ExampleNoopPath);
  ASSERT_TRUE(noop->SP_SetupInit());
  noop->LoadPlugin();
  noop->SP_SetupWorkStart();

  const auto work = [&](const QString& APath) {
    TSafePathLengthArr buffer = {};
    const TPluginPassedReadInProps readIn = {reinterpret_cast<const char16_t*>(APath.utf16())};
    TPluginPassedWriteOutProps writeOut = {&buffer, 0, 0, 0};
    noop->NP_WorkPath(&readIn, &writeOut);
  };
  std::thread worker([&] {
    Register(*noop, QStringLiteral("/batch/sub/error.txt"));
    work(QStringLiteral("/batch/sub/error.txt"));
    Unregister();
  });
  worker.join();
  ASSERT_EQ(BatchLog.size(), 1);
  EXPECT_TRUE(BatchLog[0].contains(
      QStringLiteral("  Work path: \"/batch/sub/error.txt\".\r\n  Reported following:\r\n"
                     "    * Error message: \"The example plug-in reports every error.txt.\".")));

  // Unregistered, the report fails the entry point once it has returned.
  EXPECT_EQ(MessageOf([&] { work(QStringLiteral("/batch/error.txt")); }),
            NotItsThread(NoWorkPathHere));
  EXPECT_EQ(BatchLog.size(), 1);
  noop->SP_SetupWorkEnd();
  noop->UnloadPlugin();
}

}  // namespace
