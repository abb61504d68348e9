// The process-wide record and ProcessMessages. Main thread only.

#include "framework/GenericShared.h"

#include <QCoreApplication>
#include <QEvent>

TkqGenericShared kqGenericShared;

TkqDataModuleGenericStruct* GenericDataModule() {
  return kqGenericShared.DataModule;
}

void ProcessMessages() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
