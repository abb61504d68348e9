#include "batch/PluginBoundary.h"

#include "rtl/Exception.h"

namespace {

thread_local std::exception_ptr KeptCallbackError;

}  // namespace

void KeepPluginCallbackError(std::exception_ptr AError) {
  if (!KeptCallbackError) KeptCallbackError = std::move(AError);
}

void DropPluginCallbackError() {
  KeptCallbackError = nullptr;
}

void RaisePluginExportErrors(std::exception_ptr AEscaped) {
  if (std::exception_ptr kept = std::exchange(KeptCallbackError, nullptr))
    std::rethrow_exception(kept);
  if (!AEscaped) return;
  try {
    std::rethrow_exception(AEscaped);
  } catch (const std::exception& E) {
    throw Exception(QString::fromUtf8(E.what()));
  } catch (...) {
    throw Exception(QStringLiteral("The plug-in raised an unknown error"));
  }
}
