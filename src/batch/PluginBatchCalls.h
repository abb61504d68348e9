#pragma once

// The host's calls into the plug-in of a batch's combination, counted while they run, so that a
// thread the plug-in started itself may ask for paths meanwhile. Any thread: the engine and the
// workers make the calls, the plug-in's own threads the requests. Two atomic counts, no lock.

#include <functional>

class TPluginStoredLibInfo;

// One call of the host into ALib in a batch (its work start, a property value, its work start
// done, a path's work or its work end), on the calling thread's stack for the length of the
// call. The calls that run at the same time are all of one plug-in: the engine calls the next
// combination's plug-in only once every call of the last one has ended. The end of the last call
// running waits until no request of ALib's own threads is being served, so such a request is
// queued before the engine moves on. ALib outlives the object.
class TPluginBatchCall {
 public:
  explicit TPluginBatchCall(const TPluginStoredLibInfo& ALib);
  ~TPluginBatchCall();
  TPluginBatchCall(const TPluginBatchCall&) = delete;
  TPluginBatchCall& operator=(const TPluginBatchCall&) = delete;
};

// The plug-in whose batch calls run; nullptr when none runs. Sure only on a thread that runs
// such a call, or that ServePluginOwnThreadCall serves: there it is the plug-in served, also once
// the last call has begun to end.
const TPluginStoredLibInfo* PluginOfBatchCall();

// Runs AServe, with the plug-in, for a callback that the code at ACaller made on a thread that
// runs no call of the host, when that code belongs to the plug-in whose batch calls run; the
// last of those calls ends only after AServe has returned. False, and AServe does not run, when
// none of that plug-in's calls runs. AServe takes only the locks a callback takes (the run's and
// the batch log's), which no thread holds while it makes a plug-in call.
bool ServePluginOwnThreadCall(const void* ACaller,
                              const std::function<void(const TPluginStoredLibInfo&)>& AServe);
