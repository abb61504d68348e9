// Tests of TBatchRun: one run at a time, each worker thread finding its own registration, and
// requested paths handed over once, in request order.

#include <gtest/gtest.h>

#include <QStringList>
#include <barrier>
#include <thread>
#include <vector>

#include "BatchTestSupport.h"
#include "batch/BatchRun.h"
#include "foundation/Errors.h"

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
