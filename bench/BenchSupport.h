#pragma once

// What the benchmark programs share: wall and CPU clocks, timing a command in a child process,
// the input tree of small files, the program-wide state of the plug-in host, and a batch run that
// notes the clocks at each step of the engine. Main thread, one benchmark at a time.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "batch/BatchEngine.h"
#include "batch/PluginDiscovery.h"
#include "batch/PluginHostCallbacks.h"
#include "batch/PluginInternal.h"
#include "batch/PluginList.h"
#include "foundation/AppGlobals.h"
#include "plugins/common/InternalPlugins.h"

// Seconds of wall time, and of CPU time (user and system).
struct TClock {
  double Wall = 0;
  double User = 0;
  double System = 0;
  double Cpu() const { return User + System; }
};

inline double Seconds(const timeval& ATime) {
  return double(ATime.tv_sec) + ATime.tv_usec * 1e-6;
}

// The wall clock and the CPU time of all threads of the process (AWho RUSAGE_SELF), or of its
// ended children (RUSAGE_CHILDREN).
inline TClock Now(int AWho = RUSAGE_SELF) {
  rusage usage{};
  getrusage(AWho, &usage);
  const auto wall = std::chrono::steady_clock::now().time_since_epoch();
  return {std::chrono::duration<double>(wall).count(), Seconds(usage.ru_utime),
          Seconds(usage.ru_stime)};
}

inline TClock Between(const TClock& AFrom, const TClock& ATo) {
  return {ATo.Wall - AFrom.Wall, ATo.User - AFrom.User, ATo.System - AFrom.System};
}

inline void Print(const char* AName, const TClock& ATime) {
  std::printf("%-8s wall %7.3f s   cpu %7.3f s (user %6.3f, system %6.3f)\n", AName, ATime.Wall,
              ATime.Cpu(), ATime.User, ATime.System);
}

// Runs the program AArgs[0] (found on PATH) with the other arguments and waits for it; its wall
// time and its CPU time with all its children. False in AOk when it did not end with status 0.
inline TClock TimeCommand(const QStringList& AArgs, bool* AOk = nullptr) {
  std::vector<QByteArray> args;
  for (const QString& arg : AArgs) args.push_back(QFile::encodeName(arg));
  std::vector<char*> argv;
  for (QByteArray& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const TClock before = Now(RUSAGE_CHILDREN);
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (AOk) *AOk = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return Between(before, Now(RUSAGE_CHILDREN));
}

// The input tree: AFiles files of 100 bytes, 1,000 to a folder.
inline void MakeSmallFiles(const QString& AInput, int AFiles) {
  constexpr int kFilesPerFolder = 1000;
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

// The host as the program sets it up: the built-ins registered and in the plug-in list with
// their defaults, the program folders below ABase (ending with "/").
inline void HostInitialize(const QString& ABase) {
  kqAppDirModules = ABase + QStringLiteral("modules/");
  kqAppDirTemp = ABase + QStringLiteral("temp/");
  QDir().mkpath(kqAppDirTemp);
  LUkqSLC_pluginInternal_Initialize();
  RegisterInternalPlugins();
  PluginList_Initialize();
  SetPluginExeInfoHost(QStringLiteral("3.2.3"));
  AddInternalPlugins();
  inpAllPluginLibInited();
}

inline void HostFinalize() {
  FreeAllPlugins();
  PluginList_Finalize();
  FinalizeInternalPlugins();
  LUkqSLC_pluginInternal_Finalize();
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

// Runs a batch to its end; AReport gets the engine before it is freed, with its last progress.
template <typename Report>
void RunTimedBatch(const TBatchSettings& ASettings, Report&& AReport) {
  std::mutex lock;
  std::condition_variable ended;
  bool done = false;
  TTimedEngine engine(ASettings);
  engine.SetOnException([](TkqThread*, const Exception& E) {
    std::fprintf(stderr, "batch failed: %s\n", qPrintable(E.Message()));
  });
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
  AReport(engine, engine.TakeProgress());
}
