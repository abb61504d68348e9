// Runs a batch with the no-op plug-in on "*.*" over N small files and prints how long each phase
// took: the copy of the input folder, the listing and count of the paths, and the combination
// loop with its CPU time per path; then the same copy made by "cp -a".
//
//   bench_batch_engine [files (20000)] [workers (8)]

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "BenchSupport.h"
#include "batch/PluginStoredLibInfo.h"

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int workers = argc > 2 ? std::atoi(argv[2]) : 8;

  QTemporaryDir dir;
  const QString base = dir.path() + u'/';
  HostInitialize(base);
  MakeSmallFiles(base + QStringLiteral("input/"), files);

  TBatchSettings settings;
  settings.InputDir = base + QStringLiteral("input/");
  settings.WorkDir = base + QStringLiteral("work/");
  settings.MaxWorkerThreads = workers;
  settings.Combinations.append({QStringLiteral("*.*"), FindPluginByStrID("kestrune_NoOp"), {}});
  QDir().mkpath(settings.WorkDir);

  TBatchProgress last;
  RunTimedBatch(settings, [&](const TTimedEngine& AEngine, const TBatchProgress& AProgress) {
    last = AProgress;
    std::printf("%d files, %d workers: %u counted, %u done\n", files, workers, last.Max,
                last.Position);
    Print("copy", Between(AEngine.Steps[besSetupDone], AEngine.Steps[besCopyDone]));
    Print("count", Between(AEngine.Steps[besCopyDone], AEngine.Steps[besCountDone]));
    const TClock run = Between(AEngine.Steps[besCountDone], AEngine.Steps[besCombinationsDone]);
    Print("run", run);
    std::printf("run cpu per path: %.1f us\n", run.Cpu() * 1e6 / std::max(1u, last.Position));
  });
  Print("cp -a", TimeCommand({QStringLiteral("cp"), QStringLiteral("-a"),
                              base + QStringLiteral("input"), base + QStringLiteral("cp")}));

  HostFinalize();
  return last.Position == quint32(files) ? 0 : 1;
}
