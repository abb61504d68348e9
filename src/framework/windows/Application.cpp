// TkqApplication: exceptions from event handlers go to the error handler.

#include "framework/windows/Application.h"

#include "framework/CoreApplication.h"

TkqApplication::TkqApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TkqApplication::notify(QObject* AReceiver, QEvent* AEvent) {
  return NotifyReportingExceptions(AReceiver,
                                   [&] { return QApplication::notify(AReceiver, AEvent); });
}
