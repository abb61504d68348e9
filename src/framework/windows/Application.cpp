// TkqApplication: exceptions from event handlers go to the error handler; a paste into a text
// edit from a clipboard that offers nothing is dropped.

#include "framework/windows/Application.h"

#include "controls/EmptyPasteGuard.h"
#include "framework/CoreApplication.h"

TkqApplication::TkqApplication(int& argc, char** argv) : QApplication(argc, argv) {
  installEventFilter(new TkqEmptyPasteGuard(this));
}

bool TkqApplication::notify(QObject* AReceiver, QEvent* AEvent) {
  return NotifyReportingExceptions(AReceiver,
                                   [&] { return QApplication::notify(AReceiver, AEvent); });
}
