// TkqApplication: exceptions from event handlers go to the error handler.

#include "framework/windows/Application.h"

#include "framework/DataModuleGenericStruct.h"
#include "framework/GenericShared.h"
#include "rtl/Exception.h"

namespace {

void Report(QObject* AReceiver, const Exception& E) {
  if (TkqDataModuleGenericStruct* module = GenericDataModule())
    module->OwnExceptionHandler(AReceiver, E);
}

}  // namespace

TkqApplication::TkqApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TkqApplication::notify(QObject* AReceiver, QEvent* AEvent) {
  try {
    return QApplication::notify(AReceiver, AEvent);
  } catch (const Exception& E) {
    Report(AReceiver, E);
  } catch (const std::exception& E) {
    Report(AReceiver, Exception(QString::fromLocal8Bit(E.what())));
  }
  return false;
}
