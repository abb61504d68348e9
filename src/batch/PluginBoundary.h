#pragma once

// No C++ exception crosses the plug-in boundary: a host callback keeps the calling thread's first
// error, which the host raises once the plug-in's entry point has returned, and a call into an
// entry point is guarded too, so what escapes a plug-in written in C++ is raised by the host. Safe
// from any thread: each thread keeps its own error. A callback made on a thread the host did not
// call the plug-in in has no effect and leaves a bounded line (PluginStrayCalls.h).

#include <QString>
#include <exception>
#include <functional>
#include <type_traits>

class Exception;

// Whether the calling thread runs a call of the host into a shared object's entry point (the
// thread's own count: no lock, no system call). A shared object's callback on any other thread
// comes from a thread the plug-in made.
bool PluginExportCallRuns();

// Whether the calling thread is the program's main thread, the one thread of the editing phase's
// verify calls.
bool PluginVerifyThreadRuns();

// Keeps AError for the calling thread unless an earlier one is kept. On a thread that runs no
// entry point (a built-in's verify call) it goes to the program log instead.
void KeepPluginCallbackError(std::exception_ptr AError);

// Notes a verify callback called on a thread the host did not call the plug-in in, by the code at
// ACaller (PluginStrayCalls.h).
void NotePluginStrayVerifyCall(const void* ACaller);

// Runs the body of a verify callback that a plug-in calls back into, on the thread of the verify
// call: what it raises is kept for the host, which raises it once the plug-in's entry point has
// returned. On another thread the body does not run and the call is noted as a stray one;
// ACaller, the callback's return address, names the plug-in.
template <typename Body>
void GuardedVerifyCallback(Body&& ABody, const void* ACaller = __builtin_return_address(0)) {
  if (!PluginVerifyThreadRuns()) {
    NotePluginStrayVerifyCall(ACaller);
    return;
  }
  try {
    ABody();
  } catch (...) {
    KeepPluginCallbackError(std::current_exception());
  }
}

// Runs ACall, a call of a plug-in's entry point. Then raises, in this order of precedence, the
// error a host callback kept on this thread meanwhile, or what escaped the entry point (as an
// Exception when it was not one).
void RunPluginExport(const std::function<void()>& ACall);

// RunPluginExport for an entry point with a result.
template <typename Call>
auto GuardPluginExport(Call&& ACall) -> decltype(ACall()) {
  if constexpr (std::is_void_v<decltype(ACall())>) {
    RunPluginExport(ACall);
  } else {
    decltype(ACall()) result{};
    RunPluginExport([&] { result = ACall(); });
    return result;
  }
}

// The note a fatal signal leaves while a call into a plug-in runs: kqFatalSignalNoteHead + AWhile +
// "." (AWhile names the plug-in and the call, its paths written out).
inline constexpr char16_t kqFatalSignalNoteHead[] = u"The program ended on a fatal signal while ";
QString FatalSignalNoteText(const QString& AWhile);
