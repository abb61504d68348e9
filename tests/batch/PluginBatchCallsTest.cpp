// The batch calls of a plug-in and the requests of its own threads: which are served, and the end
// of the last call waiting for one being served, also against a racing thread. Fixture: the probe
// plug-in loaded, and the address of its own code.

#include <QtGlobal>
#include <atomic>
#include <optional>
#include <thread>

#include "EngineTestSupport.h"
#include "batch/PluginBatchCalls.h"
#include "batch/PluginStoredLibInfoExternal.h"
#include "batch/SharedLibrary.h"
#include "batch/TestPluginPaths.h"

namespace {

class PluginBatchCallsTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    Probe.SetPluginPathName(ProbePath);
    Probe.LoadPlugin();
    ProbeCode = LibGetProc(Probe.ActiveLoadedPluginHandle(), QStringLiteral("ProbeAskForPath"));
    ASSERT_NE(ProbeCode, nullptr);
  }
  void TearDown() override {
    Probe.UnloadPlugin();
    HostTest::TearDown();
  }

  // Serves a call from ACaller on a thread of its own; the plug-in it was served for, if any.
  static const TPluginStoredLibInfo* ServedFor(const void* ACaller) {
    const TPluginStoredLibInfo* lib = nullptr;
    std::thread([&] {
      const bool served =
          ServePluginOwnThreadCall(ACaller, [&](const TPluginStoredLibInfo& ALib) { lib = &ALib; });
      EXPECT_EQ(served, lib != nullptr);
    }).join();
    return lib;
  }

  TPluginStoredLibInfoExternal Probe;
  const void* ProbeCode = nullptr;
};

TEST_F(PluginBatchCallsTest, OnlyThePluginWhoseBatchCallRunsIsServed) {
  const TPluginStoredLibInfo& builtin = LoadTestBuiltin();
  const void* qtCode = reinterpret_cast<const void*>(&qVersion);
  const struct {
    const char* Name;
    const TPluginStoredLibInfo* Running;
    const void* Caller;
    bool Served;
  } cases[] = {
      {"the plug-in's code while its call runs", &Probe, ProbeCode, true},
      {"no call runs", nullptr, ProbeCode, false},
      {"another plug-in's call runs", &builtin, ProbeCode, false},
      {"another object's code", &Probe, qtCode, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::optional<TPluginBatchCall> call;
    if (c.Running) call.emplace(*c.Running);
    EXPECT_EQ(PluginOfBatchCall(), c.Running);
    EXPECT_EQ(ServedFor(c.Caller), c.Served ? &Probe : nullptr);
  }
  EXPECT_EQ(PluginOfBatchCall(), nullptr);
}

// A request served while the call runs holds the call's end until it has been served, and goes
// on naming its plug-in once that end has begun, when no call runs any more for other threads.
TEST_F(PluginBatchCallsTest, TheLastCallsEndWaitsForARequestBeingServed) {
  std::optional<TPluginBatchCall> call(std::in_place, Probe);
  TGate inService;
  TGate release;
  const TPluginStoredLibInfo* named = nullptr;
  std::thread helper([&] {
    ServePluginOwnThreadCall(ProbeCode, [&](const TPluginStoredLibInfo&) {
      inService.Open();
      EXPECT_TRUE(release.Wait());
      named = PluginOfBatchCall();
    });
  });
  ASSERT_TRUE(inService.Wait());
  std::atomic<bool> ended{false};
  std::thread ender([&] {
    call.reset();
    ended = true;
  });
  const auto patience = std::chrono::steady_clock::now() + kTestPatience;
  while (PluginOfBatchCall() != nullptr && std::chrono::steady_clock::now() < patience)
    std::this_thread::yield();
  EXPECT_EQ(PluginOfBatchCall(), nullptr);
  std::this_thread::sleep_for(
      std::chrono::milliseconds(100));  // time for an end that does not wait
  EXPECT_FALSE(ended);
  release.Open();
  ender.join();
  helper.join();
  EXPECT_TRUE(ended);
  EXPECT_EQ(named, &Probe);
}

// A thread asks again and again while calls begin and end: whatever is served has been served
// when the last call's end returns; nothing is served between calls.
TEST_F(PluginBatchCallsTest, NothingIsServedAfterTheLastCallsEnd) {
  std::atomic<bool> stop{false};
  std::atomic<int> asked{0};
  std::atomic<int> served{0};
  std::thread helper([&] {
    while (!stop) {
      ServePluginOwnThreadCall(ProbeCode, [&](const TPluginStoredLibInfo&) {
        std::this_thread::yield();
        ++served;
      });
      ++asked;
    }
  });
  const auto waitForAsks = [&](int ACount) {
    for (const int seen = asked; asked < seen + ACount;) std::this_thread::yield();
  };
  int late = 0;
  for (int round = 0; round < 200; ++round) {
    {
      const TPluginBatchCall call(Probe);
      waitForAsks(1);
    }
    const int atEnd = served;
    waitForAsks(2);  // a request under way at the end has ended
    late += served - atEnd;
  }
  stop = true;
  helper.join();
  EXPECT_EQ(late, 0);
  EXPECT_GT(served, 0);
}

}  // namespace
