#pragma once

// No C++ exception crosses the plug-in boundary: a host callback keeps the calling thread's first
// error, which the host raises once the plug-in's entry point has returned, and a call into an
// entry point is guarded too, so what escapes a plug-in written in C++ is raised by the host. Safe
// from any thread: each thread keeps its own error; one on a thread that runs no entry point is
// logged.

#include <QString>
#include <exception>
#include <functional>
#include <type_traits>

// Keeps AError for the calling thread unless an earlier one is kept. On a thread that runs no
// entry point (one a plug-in made) it goes to the program log and the open batch log instead.
void KeepPluginCallbackError(std::exception_ptr AError);

// Runs the body of a host callback that a plug-in calls back into (a verify report, say): what
// it raises is kept for the host, which raises it once the plug-in's entry point has returned.
template <typename Body>
void GuardedVerifyCallback(Body&& ABody) {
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
