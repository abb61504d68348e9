#pragma once

// Print dialogs that a test answers: Print or Cancel, the printer set to print into a PDF file (in
// a temporary folder of their own unless the test names one) at a resolution the test chooses
// whatever the answer (so that printing after a Cancel shows), after OnOpen, which may act while
// the dialog would be open. Registered while they live; main thread only.

#include <QPrinter>
#include <QString>
#include <QTemporaryDir>
#include <functional>

#include "controls/Printing.h"

class TestPrintDialogs : public TkqPrintDialogs {
  QTemporaryDir FDir;  // before PdfPath, which it names

 public:
  TestPrintDialogs() { PrintDialogs_Register(this); }
  ~TestPrintDialogs() override { PrintDialogs_Register(nullptr); }
  TestPrintDialogs(const TestPrintDialogs&) = delete;
  TestPrintDialogs& operator=(const TestPrintDialogs&) = delete;

  QString PdfPath = FDir.filePath(QStringLiteral("printed.pdf"));
  int Resolution = 1200;
  bool Answer = true;
  int Asked = 0;
  std::function<void()> OnOpen;

  bool Print(QWidget*, QPrinter& APrinter) override {
    APrinter.setOutputFormat(QPrinter::PdfFormat);
    APrinter.setResolution(Resolution);
    APrinter.setOutputFileName(PdfPath);
    return Answered();
  }
  bool PageSetup(QWidget*, QPrinter&) override { return Answered(); }

 private:
  bool Answered() {
    ++Asked;
    if (OnOpen) OnOpen();
    return Answer;
  }
};
