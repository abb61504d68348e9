// Tests of TBatchRun: one run at a time, the batch root it holds as plug-ins reach it, each
// worker thread finding its own registration, and requested paths handed over once, in request
// order.

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <barrier>
#include <thread>
#include <vector>

#include "BatchTestSupport.h"
#include "batch/BatchRun.h"
#include "batch/PluginHostCallbacks.h"
#include "foundation/Errors.h"
#include "foundation/SealedFolder.h"

namespace {

TEST(BatchRunTest, OnlyOneRunIsCurrentAtATime) {
  {
    TBatchRun first;
    EXPECT_EQ(CurrentBatchRun.load(), &first);
    EXPECT_THROW(TBatchRun second, EkqValueOutOfValidRangeError);
    EXPECT_EQ(CurrentBatchRun.load(), &first);
  }
  EXPECT_EQ(CurrentBatchRun.load(), nullptr);
  TBatchRun next;
  EXPECT_EQ(CurrentBatchRun.load(), &next);
}

// Plug-ins reach the root of the live run only: its path, the text whose address shared objects
// keep until their work end, and the sealed folder, which is gone once the run lets go of it.
TEST(BatchRunTest, PluginsReachTheRootTheRunHolds) {
  const auto outside = [] {
    EXPECT_EQ(GetPluginExeRootBatchPath(), QString());
    EXPECT_EQ(QString::fromUtf16(*PluginExeRootBatchPathAddress()), QString());
    EXPECT_THROW(PluginExeRootBatchFolder(), EFOpenError);
  };
  outside();
  QTemporaryDir dir;
  const QString root = dir.filePath("root") + u'/';
  ASSERT_TRUE(QDir().mkpath(root));
  {
    TBatchRun run(TkqSealedFolder::Hold(root, TkqFolderIdentity()));
    EXPECT_EQ(GetPluginExeRootBatchPath(), root);
    const char16_t* const* address = PluginExeRootBatchPathAddress();
    EXPECT_EQ(address, run.RootPathAddress());
    EXPECT_EQ(PluginExeRootBatchFolder()->Path(), root);
    run.ReleaseRoot();
    EXPECT_THROW(PluginExeRootBatchFolder(), EFOpenError);
    EXPECT_EQ(QString::fromUtf16(*address), root);  // the text outlives the folder
  }
  outside();
  TBatchRun rootless;
  EXPECT_THROW(rootless.RootFolder(), EFOpenError);
}

// Workers registered side by side each find their own path, an inner registration hides the
// outer one until it ends, and none is left once they end.
TEST(BatchRunTest, EachWorkerThreadFindsItsOwnRegistration) {
  TBatchRun run;
  TPluginStoredLibInfoInternal lib;
  lib.SetPluginPathName(QStringLiteral("/modules/p"));
  const auto found = [&run] {
    const auto origin = run.Worker();
    return origin ? origin->PluginPathName + u'|' + origin->WorkPath : QString();
  };
  constexpr int kWorkers = 8;
  std::barrier allRegistered(kWorkers);
  std::vector<QStringList> seen(kWorkers);
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([&, w] {
      {
        const TBatchWorkerRegistration registration(run, lib,
                                                    QStringLiteral("/batch/%1.txt").arg(w));
        allRegistered.arrive_and_wait();
        seen[w] << found();
        {
          const TBatchWorkerRegistration inner(run, lib, QStringLiteral("/batch/inner"));
          seen[w] << found();
        }
        seen[w] << found();
      }
      seen[w] << found();
    });
  for (std::thread& worker : workers) worker.join();
  for (int w = 0; w < kWorkers; ++w) {
    const QString own = QStringLiteral("/modules/p|/batch/%1.txt").arg(w);
    EXPECT_EQ(seen[w], QStringList({own, "/modules/p|/batch/inner", own, QString()}));
  }
  EXPECT_FALSE(run.Worker().has_value());
}

TEST(BatchRunTest, RequestedPathsAreTakenOnceInRequestOrder) {
  TBatchRun run;
  run.AddRequestedPath(QStringLiteral("/batch/b.txt"));
  run.AddRequestedPath(QStringLiteral("/batch/a/"));
  run.AddRequestedPath(QStringLiteral("/batch/b.txt"));
  EXPECT_EQ(run.TakeRequestedPaths(), QStringList({"/batch/b.txt", "/batch/a/", "/batch/b.txt"}));
  EXPECT_TRUE(run.TakeRequestedPaths().isEmpty());
}

}  // namespace
