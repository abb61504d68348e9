// Runs a batch with the no-op plug-in on "*.*" over N small files and prints how long each phase
// took: the copy of the input folder, the listing and count of the paths, and the combination
// loop with its CPU time per path; then the same copy made by "cp -a".
//
//   bench_batch_engine [files (20000)] [workers (8)]

#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <condition_variable>
#include <mutex>

#include "BenchSupport.h"
#include "batch/BatchEngine.h"
#include "batch/PluginDiscovery.h"
#include "batch/PluginHostCallbacks.h"
#include "batch/PluginInternal.h"
#include "batch/PluginList.h"
#include "batch/PluginStoredLibInfo.h"
#include "foundation/AppGlobals.h"
#include "plugins/InternalPlugins.h"

namespace {

// An engine that notes the clocks at each step of its run.
class TTimedEngine : public TBatchEngine {
 public:
  using TBatchEngine::TBatchEngine;
  ~TTimedEngine() override {
    Terminate();
    WaitFor();
  }

  TClock Started{};
  TClock Steps[besCombinationsDone + 1]{};

 protected:
  void StepReached(TBatchEngineStep AStep) override {
    if (AStep != besSlotWait) Steps[AStep] = Now();
  }
};

// The wall and CPU seconds of "cp -a ASource ATarget".
TClock TimeCopyCommand(const QString& ASource, const QString& ATarget) {
  const TClock before = Now(RUSAGE_CHILDREN);
  const pid_t child = fork();
  if (child == 0) {
    execlp("cp", "cp", "-a", QFile::encodeName(ASource).constData(),
           QFile::encodeName(ATarget).constData(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return Between(before, Now(RUSAGE_CHILDREN));
}

}  // namespace

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int workers = argc > 2 ? std::atoi(argv[2]) : 8;

  QTemporaryDir dir;
  const QString base = dir.path() + u'/';
  kqAppDirModules = base + QStringLiteral("modules/");
  kqAppDirTemp = base + QStringLiteral("temp/");
  QDir().mkpath(kqAppDirTemp);
  MakeInput(base + QStringLiteral("input/"), files);

  LUkqSLC_pluginInternal_Initialize();
  RegisterInternalPlugins();
  PluginList_Initialize();
  SetPluginExeInfoHost(QStringLiteral("3.2.3"));
  AddInternalPlugins();

  TBatchSettings settings;
  settings.InputDir = base + QStringLiteral("input/");
  settings.WorkDir = base + QStringLiteral("work/");
  settings.MaxWorkerThreads = workers;
  settings.Combinations.append({QStringLiteral("*.*"), FindPluginByStrID("kestrune_NoOp"), {}});
  QDir().mkpath(settings.WorkDir);

  std::mutex lock;
  std::condition_variable ended;
  bool done = false;
  TBatchProgress last;
  {
    TTimedEngine engine(settings);
    engine.SetOnTerminate([&](TkqThread*) {
      std::lock_guard guard(lock);
      done = true;
      ended.notify_all();
    });
    engine.Started = Now();
    engine.Resume();
    {
      std::unique_lock guard(lock);
      ended.wait(guard, [&] { return done; });
    }
    engine.WaitFor();
    last = engine.TakeProgress();

    std::printf("%d files, %d workers: %u counted, %u done\n", files, workers, last.Max,
                last.Position);
    Print("copy", Between(engine.Steps[besSetupDone], engine.Steps[besCopyDone]));
    Print("count", Between(engine.Steps[besCopyDone], engine.Steps[besCountDone]));
    const TClock run = Between(engine.Steps[besCountDone], engine.Steps[besCombinationsDone]);
    Print("run", run);
    std::printf("run cpu per path: %.1f us\n", run.Cpu() * 1e6 / std::max(1u, last.Position));
  }
  Print("cp -a", TimeCopyCommand(base + QStringLiteral("input"), base + QStringLiteral("cp")));

  FreeAllPlugins();
  PluginList_Finalize();
  FinalizeInternalPlugins();
  LUkqSLC_pluginInternal_Finalize();
  return last.Position == quint32(files) ? 0 : 1;
}
