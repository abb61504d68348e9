// Printing helpers and Qt's print dialogs.

#include "controls/Printing.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <cstdlib>

#include "controls/ModalDialog.h"
#include "controls/model/PrintLayout.h"

namespace {

class TkqPrintDialogsQt : public TkqPrintDialogs {
 public:
  bool Print(QWidget* AParent, QPrinter& APrinter) override {
    return TkqModalDialog(new QPrintDialog(&APrinter, AParent)).Accepted();
  }
  bool PageSetup(QWidget* AParent, QPrinter& APrinter) override {
    return TkqModalDialog(new QPageSetupDialog(&APrinter, AParent)).Accepted();
  }
};

TkqPrintDialogsQt QtPrintDialogs;
TkqPrintDialogs* RegisteredPrintDialogs = nullptr;

}  // namespace

QPrinter& DefaultPrinter() {
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

TkqPrintDialogs& PrintDialogs() {
  return RegisteredPrintDialogs ? *RegisteredPrintDialogs : QtPrintDialogs;
}

void PrintDialogs_Register(TkqPrintDialogs* ADialogs) {
  RegisteredPrintDialogs = ADialogs;
}

void PrinterMapToScreenDpi(QPainter& APainter, const QPaintDevice& AScreen,
                           const QPaintDevice& APrinter) {
  APainter.scale(double(APrinter.logicalDpiX()) / AScreen.logicalDpiX(),
                 double(APrinter.logicalDpiY()) / AScreen.logicalDpiY());
}

int PrinterScaleValue(int AValue, int AMul, int ADiv) {
  return int(qint64(AValue) * AMul / ADiv);
}

QPoint PrinterPixelsPerInch(const QPaintDevice& APrinter) {
  return {APrinter.logicalDpiX(), APrinter.logicalDpiY()};
}

int PrintLineHeight(const QFont& AFont, QPaintDevice& ADevice) {
  const QFont font(AFont, &ADevice);
  const QFontMetrics metrics(font, &ADevice);
  const QString sample =
      QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  return metrics.boundingRect(sample).height() + std::abs(QFontInfo(font).pixelSize()) / 4;
}

bool PrintStringList(const QStringList& ALines, const QFont& AFont, QPagedPaintDevice& APrinter) {
  QPainter painter;
  if (!painter.begin(&APrinter)) return false;
  painter.setFont(QFont(AFont, &APrinter));
  const int ascent = painter.fontMetrics().ascent();
  const QList<TkqPrintLinePos> positions =
      PrintLinePositions(int(ALines.size()), PrintLineHeight(AFont, APrinter), APrinter.height());
  for (int i = 0; i < ALines.size(); ++i) {
    if (i > 0 && positions[i].Page != positions[i - 1].Page) APrinter.newPage();
    painter.drawText(0, positions[i].Y + ascent, ALines[i]);
  }
  return painter.end();
}
