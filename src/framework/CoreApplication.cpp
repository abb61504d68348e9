// TkqCoreApplication: exceptions from event handlers go to the error handler.

#include "framework/CoreApplication.h"

#include "framework/DataModuleGenericStruct.h"
#include "framework/GenericShared.h"
#include "rtl/Exception.h"

namespace {

// Without a data module the exception is dropped, and the event still counts as not handled.
void Report(QObject* AReceiver, const Exception& E) {
  if (TkqDataModuleGenericStruct* module = GenericDataModule())
    module->OwnExceptionHandler(AReceiver, E);
}

}  // namespace

// The framework's Exception is caught first so its own class reaches the handler. A std::exception
// is wrapped, its what() read in the local 8-bit encoding.
bool NotifyReportingExceptions(QObject* AReceiver, const std::function<bool()>& ANotify) {
  try {
    return ANotify();
  } catch (const Exception& E) {
    Report(AReceiver, E);
  } catch (const std::exception& E) {
    Report(AReceiver, Exception(QString::fromLocal8Bit(E.what())));
  }
  return false;
}

TkqCoreApplication::TkqCoreApplication(int& argc, char** argv) : QCoreApplication(argc, argv) {}

// Every event of the application passes through this guard.
bool TkqCoreApplication::notify(QObject* AReceiver, QEvent* AEvent) {
  return NotifyReportingExceptions(AReceiver,
                                   [&] { return QCoreApplication::notify(AReceiver, AEvent); });
}
