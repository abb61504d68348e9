// Runs a batch with the no-op plug-in on "*.*" over N small files and prints how long each phase
// took: the copy of the input folder, the listing and count of the paths, and the combination
// loop with its CPU time per path; then the same copy made by "cp -a".
//
//   bench_batch_engine [files (20000)] [workers (8)]

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "batch/LUkqBatchEngine.h"
#include "batch/LUkqSLC_pluginInternal.h"
#include "batch/LUkqSLC_shared.h"
#include "batch/PluginDiscovery.h"
#include "batch/PluginHostCallbacks.h"
#include "batch/PluginList.h"
#include "foundation/UkqAppGlobals.h"
#include "plugins/InternalPlugins.h"

namespace {

constexpr int kFilesPerFolder = 1000;

struct TClock {
  double Wall;  // seconds
  double Cpu;   // seconds, all threads of the process
};

TClock Now() {
  timespec cpu{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  const auto wall = std::chrono::steady_clock::now().time_since_epoch();
  return {std::chrono::duration<double>(wall).count(), double(cpu.tv_sec) + cpu.tv_nsec * 1e-9};
}

// The input tree: AFiles files of 100 bytes, kFilesPerFolder to a folder.
void MakeInput(const QString& AInput, int AFiles) {
  const QByteArray content(100, 'x');
  for (int i = 0; i < AFiles; ++i) {
    const QString folder =
        AInput + QStringLiteral("d%1/").arg(i / kFilesPerFolder, 3, 10, QChar(u'0'));
    if (i % kFilesPerFolder == 0) QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("f%1.txt").arg(i, 6, 10, QChar(u'0')));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
      std::exit(1);
    }
  }
}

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
  const TClock before = Now();
  rusage childrenBefore{};
  getrusage(RUSAGE_CHILDREN, &childrenBefore);
  const pid_t child = fork();
  if (child == 0) {
    execlp("cp", "cp", "-a", QFile::encodeName(ASource).constData(),
           QFile::encodeName(ATarget).constData(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  const double wall = Now().Wall - before.Wall;
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  const auto seconds = [](const timeval& A) { return double(A.tv_sec) + A.tv_usec * 1e-6; };
  const double cpu = seconds(children.ru_utime) + seconds(children.ru_stime) -
                     seconds(childrenBefore.ru_utime) - seconds(childrenBefore.ru_stime);
  return {wall, cpu};
}

void Print(const char* AName, const TClock& AFrom, const TClock& ATo) {
  std::printf("%-8s wall %8.3f s   cpu %8.3f s\n", AName, ATo.Wall - AFrom.Wall,
              ATo.Cpu - AFrom.Cpu);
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
    Print("copy", engine.Steps[besSetupDone], engine.Steps[besCopyDone]);
    Print("count", engine.Steps[besCopyDone], engine.Steps[besCountDone]);
    Print("run", engine.Steps[besCountDone], engine.Steps[besCombinationsDone]);
    const double runCpu = engine.Steps[besCombinationsDone].Cpu - engine.Steps[besCountDone].Cpu;
    std::printf("run cpu per path: %.1f us\n", runCpu * 1e6 / std::max(1u, last.Position));
  }
  const TClock copy = TimeCopyCommand(base + QStringLiteral("input"), base + QStringLiteral("cp"));
  std::printf("%-8s wall %8.3f s   cpu %8.3f s\n", "cp -a", copy.Wall, copy.Cpu);

  FreeAllPlugins();
  PluginList_Finalize();
  FinalizeInternalPlugins();
  LUkqSLC_pluginInternal_Finalize();
  return last.Position == quint32(files) ? 0 : 1;
}
