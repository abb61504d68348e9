// The calling thread's kept callback error, and the guard of the calls into a plug-in's entry
// points.

#include "batch/PluginBoundary.h"

#include <cxxabi.h>

#include <QStringBuilder>

#include "batch/PluginStrayCalls.h"
#include "foundation/AppGlobals.h"
#include "foundation/Logging.h"
#include "foundation/Thread.h"
#include "rtl/Exception.h"

namespace {

thread_local std::exception_ptr KeptCallbackError;
// The calls into entry points running on this thread.
thread_local int ExportCalls = 0;

// A callback's error where no entry point is left to fail it (a built-in's verify call): the
// program log says it.
void LogUnkeptCallbackError(const std::exception_ptr& AError) {
  QString message;
  try {
    std::rethrow_exception(AError);
  } catch (const Exception& E) {
    message = ExceptionText(E);
  } catch (const std::exception& E) {
    message = QString::fromUtf8(E.what());
  }
  if (kqLoggingProgram)
    kqLoggingProgram->Log(nullptr, nullptr, QStringLiteral("PluginCallback"),
                          QStringLiteral("A callback of a plugin failed: ") + message);
}

}  // namespace

bool PluginExportCallRuns() {
  return ExportCalls > 0;
}

bool PluginVerifyThreadRuns() {
  return ThreadCurrentId() == MainThreadID();
}

void KeepPluginCallbackError(std::exception_ptr AError) {
  if (ExportCalls == 0)
    LogUnkeptCallbackError(AError);
  else if (!KeptCallbackError)
    KeptCallbackError = std::move(AError);
}

void NotePluginStrayVerifyCall(const void* ACaller) {
  NotePluginStrayCall("a verify callback", ACaller);
}

void RunPluginExport(const std::function<void()>& ACall) {
  KeptCallbackError = nullptr;
  std::exception_ptr escaped;
  ++ExportCalls;
  try {
    ACall();
  } catch (abi::__forced_unwind&) {
    --ExportCalls;
    throw;  // thread cancellation must go on
  } catch (...) {
    escaped = std::current_exception();
  }
  --ExportCalls;
  if (std::exception_ptr kept = std::exchange(KeptCallbackError, nullptr))
    std::rethrow_exception(kept);
  if (!escaped) return;
  try {
    std::rethrow_exception(escaped);
  } catch (const std::exception& E) {
    if (*E.what() == 0)
      throw Exception(QStringLiteral("The plug-in raised an error without a message"));
    throw Exception(QString::fromUtf8(E.what()));
  } catch (...) {
    throw Exception(QStringLiteral("The plug-in raised an unknown error"));
  }
}

// Joined, not formatted: the engine makes a note for every path it hands to a plug-in.
QString FatalSignalNoteText(const QString& AWhile) {
  return QStringView(kqFatalSignalNoteHead) % AWhile % u'.';
}
