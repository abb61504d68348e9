#pragma once

#include <cxxabi.h>

#include <exception>
#include <type_traits>

// No C++ exception crosses the plug-in boundary. A host callback that a plug-in calls catches
// whatever its work raises and keeps the first error of the calling thread; the host raises it
// once the plug-in's entry point has returned. A call into an entry point is guarded the same
// way, so an exception that escapes a plug-in written in C++ is raised by the host as well.

// Keeps AError for the calling thread unless an earlier one is kept.
void KeepPluginCallbackError(std::exception_ptr AError);

// Calls ACall, a call of a plug-in's entry point, and returns its result. Raises, in this order
// of precedence, the error a host callback kept on this thread during the call, or what escaped
// the entry point (as an Exception when it was not one).
template <typename Call>
auto GuardPluginExport(Call&& ACall) -> decltype(ACall());

// ---- Implementation ----

void DropPluginCallbackError();
void RaisePluginExportErrors(std::exception_ptr AEscaped);

template <typename Call>
auto GuardPluginExport(Call&& ACall) -> decltype(ACall()) {
  using Result = decltype(ACall());
  DropPluginCallbackError();
  std::exception_ptr escaped;
  if constexpr (std::is_void_v<Result>) {
    try {
      ACall();
    } catch (abi::__forced_unwind&) {
      throw;  // thread cancellation must go on
    } catch (...) {
      escaped = std::current_exception();
    }
    RaisePluginExportErrors(escaped);
  } else {
    Result result{};
    try {
      result = ACall();
    } catch (abi::__forced_unwind&) {
      throw;  // thread cancellation must go on
    } catch (...) {
      escaped = std::current_exception();
    }
    RaisePluginExportErrors(escaped);
    return result;
  }
}
