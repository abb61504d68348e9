// The calling thread's kept callback error, and the guard of the calls into a plug-in's entry
// points.

#include "batch/PluginBoundary.h"

#include <cxxabi.h>

#include <QStringBuilder>

#include "rtl/Exception.h"

namespace {

thread_local std::exception_ptr KeptCallbackError;

}  // namespace

void KeepPluginCallbackError(std::exception_ptr AError) {
  if (!KeptCallbackError) KeptCallbackError = std::move(AError);
}

void RunPluginExport(const std::function<void()>& ACall) {
  KeptCallbackError = nullptr;  // one kept outside any entry point has no caller left
  std::exception_ptr escaped;
  try {
    ACall();
  } catch (abi::__forced_unwind&) {
    throw;  // thread cancellation must go on
  } catch (...) {
    escaped = std::current_exception();
  }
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
  return QStringLiteral("The program ended on a fatal signal while ") % AWhile % u'.';
}
