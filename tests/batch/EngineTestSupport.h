#pragma once

// What the engine's tests share: a scripted built-in plug-in, told per path what to do, that
// records every call the host makes; an engine that reports its steps; and a fixture with a
// batch root, a trash of its own and a batch log that records its entries.

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>

#include "BatchTestSupport.h"
#include "batch/BatchEngine.h"
#include "batch/PluginStoredLibInfoInternal.h"
#include "foundation/Errors.h"
#include "testutil/Env.h"
#include "testutil/TestPlugin.h"

// How long a test waits for something that must happen before it counts as a failure.
inline constexpr std::chrono::seconds kTestPatience{10};

// A flag that one thread raises and others wait for.
class TGate {
 public:
  void Open() {
    {
      std::lock_guard guard(FLock);
      FOpen = true;
    }
    FChanged.notify_all();
  }
  // False when the gate stayed shut for kTestPatience.
  bool Wait() {
    std::unique_lock guard(FLock);
    return FChanged.wait_for(guard, kTestPatience, [this] { return FOpen; });
  }

 private:
  std::mutex FLock;
  std::condition_variable FChanged;
  bool FOpen = false;
};

// A count that threads raise and a test waits on.
class TCounter {
 public:
  void Add() {
    {
      std::lock_guard guard(FLock);
      ++FValue;
    }
    FChanged.notify_all();
  }
  // Raises the count to AValue unless it is higher.
  void Raise(int AValue) {
    {
      std::lock_guard guard(FLock);
      FValue = std::max(FValue, AValue);
    }
    FChanged.notify_all();
  }
  int Value() {
    std::lock_guard guard(FLock);
    return FValue;
  }
  // Waits for a count above 0 and takes 1 off it; False when none came within kTestPatience.
  bool Take() {
    std::unique_lock guard(FLock);
    if (!FChanged.wait_for(guard, kTestPatience, [&] { return FValue > 0; })) return false;
    --FValue;
    return true;
  }
  // False when the count stayed below AValue for kTestPatience.
  bool WaitFor(int AValue) {
    std::unique_lock guard(FLock);
    return FChanged.wait_for(guard, kTestPatience, [&] { return FValue >= AValue; });
  }

 private:
  std::mutex FLock;
  std::condition_variable FChanged;
  int FValue = 0;
};

// What the scripted plug-in does with one path; APath is the full path handed in.
using TScriptAction = std::function<void(const QString& APath, TPluginPassedWriteOutProps& AOut)>;

// The script and the record of the scripted plug-in (one plug-in object state for all tests).
class TScript {
 public:
  static TScript& Get() {
    static TScript script;
    return script;
  }

  void Reset() {
    std::lock_guard guard(FLock);
    FActions.clear();
    FCalls.clear();
    FInFlight = 0;
    FMaxInFlight = 0;
    FEntries.clear();
    FailAt.clear();
    FailWithoutMessage = false;
  }

  // The action for the path ARelPath (relative to the batch root; the root itself is "").
  void On(const QString& ARelPath, TScriptAction AAction) {
    std::lock_guard guard(FLock);
    FActions[ARelPath] = std::move(AAction);
  }

  void Record(const QString& ACall) {
    std::lock_guard guard(FLock);
    FCalls << ACall;
  }
  QStringList Calls() {
    std::lock_guard guard(FLock);
    return FCalls;
  }
  // The calls "Work <relative path>" in call order.
  QStringList Worked() {
    QStringList worked;
    for (const QString& call : Calls())
      if (call.startsWith(QStringLiteral("Work "))) worked << call.mid(5);
    return worked;
  }

  // Workers inside the plug-in, and the most there were at once.
  int InFlight() {
    std::lock_guard guard(FLock);
    return FInFlight;
  }
  int MaxInFlight() {
    std::lock_guard guard(FLock);
    return FMaxInFlight;
  }
  // For each entry into the work: how many other workers were inside, whether one of them
  // worked on a folder, and the calling thread.
  struct TEntry {
    QString Path;
    int Others;
    bool FolderInside;
    quint32 Thread;
  };
  std::vector<TEntry> Entries() {
    std::lock_guard guard(FLock);
    return FEntries;
  }

  void WorkPath(const QString& APath, TPluginPassedWriteOutProps& AOut) {
    const QString rel = APath.mid(GetPluginExeRootBatchPath().size());
    TScriptAction action;
    {
      std::lock_guard guard(FLock);
      FCalls << QStringLiteral("Work ") + rel;
      FEntries.push_back({rel, FInFlight, FFoldersInside > 0, ThreadCurrentId()});
      FMaxInFlight = std::max(FMaxInFlight, ++FInFlight);
      if (APath.endsWith(u'/')) ++FFoldersInside;
      if (auto found = FActions.find(rel); found != FActions.end()) action = found->second;
    }
    struct TLeave {
      TScript& Script;
      bool Folder;
      ~TLeave() {
        std::lock_guard guard(Script.FLock);
        --Script.FInFlight;
        if (Folder) --Script.FFoldersInside;
      }
    } leave{*this, APath.endsWith(u'/')};
    if (action) action(APath, AOut);
  }

  // A phase that raises EkqValueOutOfValidRangeError: "WorkStart", "WorkStartDone", "WorkEnd" or a
  // property name; with FailWithoutMessage set, without a message.
  QString FailAt;
  bool FailWithoutMessage = false;

 private:
  std::mutex FLock;
  std::map<QString, TScriptAction> FActions;
  QStringList FCalls;
  int FInFlight = 0;
  int FMaxInFlight = 0;
  int FFoldersInside = 0;
  std::vector<TEntry> FEntries;
};

// Declares a single choice, text boxes, a file and a custom property, and records every call.
class TPluginInternal_Script : public TPluginInternal {
 public:
  const TPluginInfo* PluginReturnInfo() override {
    static const TPluginInfo info =
        TestPluginInfo(u"test_Script", u"Script", cwcFiles | cwcFolders | cwcRootFolder, u"",
                       u"Does what the test tells it.");
    return &info;
  }
  void PluginSetupInit() override {
    ExeMakePropName("Choice", "Choice", vtpChoiceSingle, 0, "", "");
    ExeMakePropName("Boxes", "Boxes", vptTextBoxes, 0, "", "");
    ExeMakePropName("Notes", "Notes", vptFile, 0, "", "");
    ExeMakePropName("Extra", "Extra", vptCustom, 0, "", "");
  }
  void PluginSetupPreEdit() override {
    ExeSetPropChoiceValueCount("Choice", 2);
    ExeAddPropChoiceValue("Choice", "A", "Alpha", 1);
    ExeAddPropChoiceValue("Choice", "B", "Beta", 0);
    ExeSetPropTextBoxValueCount("Boxes", 1);
    ExeSetPropTextBoxValue("Boxes", "NAME", "Name", "x");
    ExeSetPropDefaultFileValue("Notes", "notes.ini", pffIni);
  }
  void PluginSetupWorkStart() override { Phase("WorkStart"); }
  void PluginSetupWorkStartDone() override { Phase("WorkStartDone"); }
  void PluginSetupWorkEnd() override { Phase("WorkEnd"); }
  void PluginSetPropChoiceValue(const QString& PropName, const QString& ChoiceID) override {
    Phase(QStringLiteral("Choice %1 [%2]").arg(PropName, ChoiceID), PropName);
  }
  void PluginSetPropTextBoxValue(const QString& PropName, const QString& TextBoxID,
                                 const QString& PropValue) override {
    Phase(QStringLiteral("TextBox %1 %2 [%3]").arg(PropName, TextBoxID, PropValue), PropName);
  }
  void PluginSetPropFileValue(const QString& PropName, const QString& FullFilePathName) override {
    Phase(QStringLiteral("File %1 [%2]")
              .arg(PropName, QString::fromUtf8(ReadBytes(FullFilePathName))),
          PropName);
  }
  void PluginWorkPath(const TPluginPassedReadInProps* ReadIn,
                      TPluginPassedWriteOutProps* WriteOut) override {
    TScript::Get().WorkPath(QString::fromUtf16(ReadIn->WorkPathNameIn), *WriteOut);
  }

 private:
  static void Phase(const QString& ACall, const QString& AName = QString()) {
    TScript::Get().Record(ACall);
    if (TScript::Get().FailAt != (AName.isEmpty() ? ACall : AName)) return;
    if (TScript::Get().FailWithoutMessage) throw EkqValueOutOfValidRangeError();
    throw EkqValueOutOfValidRangeError(QStringLiteral("%1 failed").arg(ACall));
  }
};

// AList in code-unit order, for paths that workers running side by side may take in any order.
inline QStringList Sorted(QStringList AList) {
  AList.sort();
  return AList;
}

// ---- Actions ---------------------------------------------------------------------------------

inline void SetOutput(TPluginPassedWriteOutProps& AOut, const QString& APath) {
  std::fill_n(*AOut.WorkPathNameOut, kqSafePathLength, u'\0');
  std::copy_n(reinterpret_cast<const char16_t*>(APath.utf16()), APath.size(),
              *AOut.WorkPathNameOut);
}

// Renames the item to ANewName in its folder and answers the new path.
inline TScriptAction RenameTo(const QString& ANewName) {
  return [ANewName](const QString& APath, TPluginPassedWriteOutProps& AOut) {
    const bool folder = APath.endsWith(u'/');
    const QString old = folder ? APath.chopped(1) : APath;
    const QString renamed = QFileInfo(old).path() + u'/' + ANewName;
    if (!QDir().rename(old, renamed)) throw Exception(QStringLiteral("rename failed"));
    SetOutput(AOut, folder ? renamed + u'/' : renamed);
  };
}

// Deletes the item (a folder with its content) and answers an empty path.
inline TScriptAction DeleteIt() {
  return [](const QString& APath, TPluginPassedWriteOutProps& AOut) {
    const bool removed =
        APath.endsWith(u'/') ? QDir(APath).removeRecursively() : QFile::remove(APath);
    if (!removed) throw Exception(QStringLiteral("delete failed"));
    SetOutput(AOut, QString());
  };
}

// Waits for AGate; raises when it stays shut.
inline TScriptAction WaitFor(TGate& AGate) {
  return [&AGate](const QString&, TPluginPassedWriteOutProps&) {
    if (!AGate.Wait()) throw Exception(QStringLiteral("the gate stayed shut"));
  };
}

// ---- The fixture ------------------------------------------------------------------------------

// An engine that hands its steps to OnStep.
class TTestEngine : public TBatchEngine {
 public:
  using TBatchEngine::TBatchEngine;
  ~TTestEngine() override {
    Terminate();
    if (!Finished()) {
      try {
        WaitFor();
      } catch (const EInvalidOperation&) {
      }
    }
  }
  std::function<void(TBatchEngineStep)> OnStep;

 protected:
  void StepReached(TBatchEngineStep AStep) override {
    if (OnStep) OnStep(AStep);
  }
};

// A batch root "root/" below a temporary folder, with the scripted plug-in in the plug-in list
// and the batch log recorded entry by entry (from any thread).
class EngineTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    Root = Dir.filePath("root") + u'/';
    ASSERT_TRUE(QDir().mkpath(Root));
    SetBatchLogWriter([this](const QString& AEntry) {
      {
        std::lock_guard guard(LogLock);
        BatchLog << AEntry;
      }
      LogChanged.notify_all();
    });
    TScript::Get().Reset();
    InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_Script>,
                                QStringLiteral("Script"));
    auto record = std::make_unique<TPluginStoredLibInfoInternal>();
    record->SetPluginShownName(QStringLiteral("Script"));
    record->SetPluginPathName(kqAppDirModules + "Internal/Script/");
    ASSERT_TRUE(record->SP_SetupInit()) << ProgramLogText().toStdString();
    record->SP_SetupPreEdit();
    Script = record.get();
    AllPluginLibs->push_back(std::move(record));
  }

  // Files (paths ending without "/") and folders below the root.
  void Make(const QStringList& ARelPaths) {
    for (const QString& rel : ARelPaths) {
      if (rel.endsWith(u'/'))
        ASSERT_TRUE(QDir().mkpath(Root + rel));
      else {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Root + rel).path()));
        WriteBytes(Root + rel, rel.toUtf8());
      }
    }
  }

  // Settings whose input folder is the work folder (the root), with one combination of the
  // scripted plug-in per pattern.
  TBatchSettings Settings(const QStringList& APatterns, int AWorkers = 8) {
    TBatchSettings settings;
    settings.InputDir = settings.WorkDir = Root;
    settings.InputDirIsWorkDir = true;
    settings.MaxWorkerThreads = AWorkers;
    for (const QString& pattern : APatterns) settings.Combinations.append({pattern, Script, {}});
    return settings;
  }

  // Starts a batch; the errors its threads raise go to EngineErrors and, as the program's handler
  // writes them, to the program log; its steps go to OnStep, and each progress notification
  // raises Done to the worker ends it reports.
  std::unique_ptr<TTestEngine> Start(const TBatchSettings& ASettings) {
    auto engine = std::make_unique<TTestEngine>(ASettings);
    engine->SetQuickWorkCall(QuickWorkCall);
    engine->SetOnException([this](TkqThread* ASender, const Exception& E) {
      kqLoggingProgram->Log(ASender, &E, QString(), QString());
      std::lock_guard guard(LogLock);
      EngineErrors << E.Message();
    });
    engine->OnStep = [this](TBatchEngineStep AStep) {
      if (AStep == besSetupDone) EngineThread = ThreadCurrentId();
      if (AStep == besSlotWait) SlotWaits.Add();
      if (OnStep) OnStep(AStep);
    };
    engine->SetOnProgress([this](TBatchEngine* ASender) {
      const TBatchProgress progress = ASender->TakeProgress();
      {
        std::lock_guard guard(LogLock);
        Progress.push_back(progress);
      }
      Done.Raise(int(progress.Position));
    });
    engine->Resume();
    return engine;
  }
  // Runs a batch to its end.
  std::unique_ptr<TTestEngine> Run(const TBatchSettings& ASettings) {
    std::unique_ptr<TTestEngine> engine = Start(ASettings);
    engine->WaitFor();
    return engine;
  }

  QStringList Log() {
    std::lock_guard guard(LogLock);
    return BatchLog;
  }
  // Waits until the log holds an entry containing AText.
  bool WaitForLog(const QString& AText) {
    std::unique_lock guard(LogLock);
    return LogChanged.wait_for(guard, kTestPatience, [&] {
      return std::any_of(BatchLog.begin(), BatchLog.end(),
                         [&](const QString& AEntry) { return AEntry.contains(AText); });
    });
  }

  // The entry a worker writes for an event of APath (relative to the root).
  QString PathEvent(const QString& ARelPath, const QString& ALines,
                    const QString& APlugin = QStringLiteral("Script"),
                    const QString& AStrID = QStringLiteral("test_Script")) const {
    return QStringLiteral(
               "  Events(s) occurred. All further batching on this \"path\" has been halted.\r\n"
               "  Input path was \"%1\".\r\n"
               "  Plugin \"%2\" (%3) reported following:\r\n")
               .arg(Root + ARelPath, APlugin, AStrID) +
           ALines;
  }

  QString Root;
  TPluginStoredLibInfo* Script = nullptr;
  // Called in the engine's thread at each step of the run.
  std::function<void(TBatchEngineStep)> OnStep;
  // The longest plug-in call that counts as quick, and the engine's thread once the run is set up.
  std::chrono::nanoseconds QuickWorkCall = kqQuickWorkCall;
  std::atomic<quint32> EngineThread{0};
  TCounter SlotWaits;
  TCounter Done;
  std::vector<TBatchProgress> Progress;
  // The phases the progress named, each once, in the order they came.
  std::vector<TBatchEnginePhase> ProgressPhases() {
    std::lock_guard guard(LogLock);
    std::vector<TBatchEnginePhase> phases;
    for (const TBatchProgress& progress : Progress)
      if (phases.empty() || phases.back() != progress.Phase) phases.push_back(progress.Phase);
    return phases;
  }
  std::mutex LogLock;
  std::condition_variable LogChanged;
  QStringList EngineErrors;
  // Home on the root's file system, whose files go to the home trash (on another file system,
  // to that one's own).
  ScopedEnv Home{"HOME", QFile::encodeName(Dir.path())};
  ScopedEnv DataHome{"XDG_DATA_HOME", QFile::encodeName(Dir.filePath("data"))};
};
