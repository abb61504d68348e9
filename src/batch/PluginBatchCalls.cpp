// The batch calls running and the requests of the plug-in's own threads being served: two
// counts in sequentially consistent order, so that a request either sees a call running and is
// waited for by the last call's end, or sees none and is not served.

#include "batch/PluginBatchCalls.h"

#include <atomic>

#include "batch/PluginStoredLibInfo.h"

namespace {

std::atomic<int> CallsRunning{0};
std::atomic<int> RequestsServed{0};
// The plug-in of the calls running; written by each call before it counts itself.
std::atomic<const TPluginStoredLibInfo*> CallsPlugin{nullptr};
// The plug-in a request of its own thread is served for, on that thread: it stays sure while the
// last call ends meanwhile.
thread_local const TPluginStoredLibInfo* ServedPlugin = nullptr;

}  // namespace

TPluginBatchCall::TPluginBatchCall(const TPluginStoredLibInfo& ALib) {
  CallsPlugin.store(&ALib);
  CallsRunning.fetch_add(1);
}

// Once another call runs, that call's end waits in its place: the engine moves on only when
// the last one has ended.
TPluginBatchCall::~TPluginBatchCall() {
  if (CallsRunning.fetch_sub(1) != 1) return;
  for (int served = RequestsServed.load(); served != 0 && CallsRunning.load() == 0;
       served = RequestsServed.load())
    RequestsServed.wait(served);
}

const TPluginStoredLibInfo* PluginOfBatchCall() {
  if (const TPluginStoredLibInfo* served = ServedPlugin) return served;
  return CallsRunning.load() > 0 ? CallsPlugin.load() : nullptr;
}

bool ServePluginOwnThreadCall(const void* ACaller,
                              const std::function<void(const TPluginStoredLibInfo&)>& AServe) {
  RequestsServed.fetch_add(1);
  struct TServed {
    const TPluginStoredLibInfo* const Outer = ServedPlugin;
    ~TServed() {
      ServedPlugin = Outer;
      RequestsServed.fetch_sub(1);
      RequestsServed.notify_all();
    }
  } served;
  if (CallsRunning.load() == 0) return false;
  const TPluginStoredLibInfo* lib = CallsPlugin.load();
  if (!lib || !lib->HoldsCode(ACaller)) return false;
  ServedPlugin = lib;
  AServe(*lib);
  return true;
}
