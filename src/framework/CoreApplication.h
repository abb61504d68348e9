#pragma once

// TkqCoreApplication: the program's application object without windows (a hidden run, the build
// without widgets), and the exception guard it shares with the windowed one: an exception that
// escapes an event handler in the main thread reaches the data module's error handler instead of
// ending the program. Main thread only; the program's entry owns the one instance.

#include <QCoreApplication>
#include <functional>

// Runs ANotify, the base class's notify; an exception it raises goes to the error handler for
// AReceiver, and the event counts as not handled.
bool NotifyReportingExceptions(QObject* AReceiver, const std::function<bool()>& ANotify);

class TkqCoreApplication : public QCoreApplication {
 public:
  TkqCoreApplication(int& argc, char** argv);

  bool notify(QObject* AReceiver, QEvent* AEvent) override;
};
