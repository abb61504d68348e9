#pragma once

// TkqApplication: the program's application object with windows. An exception that escapes an
// event handler in the main thread reaches the data module's error handler instead of ending
// the program; a paste from a clipboard that offers nothing is dropped (TkqEmptyPasteGuard).
// Main thread only; the program's entry owns the one instance.

#include <QApplication>

class TkqApplication : public QApplication {
 public:
  TkqApplication(int& argc, char** argv);

  bool notify(QObject* AReceiver, QEvent* AEvent) override;
};
