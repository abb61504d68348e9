// The calling thread's kept callback error, and the guard of the calls into a plug-in's entry
// points.

#include "batch/PluginBoundary.h"

#include <cxxabi.h>

#include <QStringBuilder>

#include "batch/BatchLogSink.h"
#include "batch/PluginHostCallbacks.h"
#include "foundation/AppGlobals.h"
#include "foundation/Logging.h"
#include "rtl/Exception.h"

namespace {

thread_local std::exception_ptr KeptCallbackError;
// The calls into entry points running on this thread.
thread_local int ExportCalls = 0;

// A callback's error on a thread that runs no entry point (one the plug-in made itself): no call
// is left to fail, so the program log and the open batch log say it.
void LogStrayCallbackError(const std::exception_ptr& AError) {
  QString message;
  try {
    std::rethrow_exception(AError);
  } catch (const Exception& E) {
    message = E.Message().isEmpty() ? E.ClassName() : E.Message();
  } catch (const std::exception& E) {
    message = QString::fromUtf8(E.what());
  }
  const QString text = QStringLiteral(
                           "A plugin called the program back from a thread that the program did "
                           "not call it in; the call had no effect: ") +
                       message;
  if (kqLoggingProgram)
    kqLoggingProgram->Log(nullptr, nullptr, QStringLiteral("StrayCallback"), text);
  TryWriteBatchLog(QStringLiteral("  ") + WorkPathReportText(text) + QStringLiteral("\r\n"));
}

}  // namespace

void KeepPluginCallbackError(std::exception_ptr AError) {
  if (ExportCalls == 0)
    LogStrayCallbackError(AError);
  else if (!KeptCallbackError)
    KeptCallbackError = std::move(AError);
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
    throw Exception(QString::fromUtf8(E.what()));
  } catch (...) {
    throw Exception(QStringLiteral("The plug-in raised an unknown error"));
  }
}

// Joined, not formatted: the engine makes a note for every path it hands to a plug-in.
QString FatalSignalNoteText(const QString& AWhile) {
  return QStringView(kqFatalSignalNoteHead) % AWhile % u'.';
}
