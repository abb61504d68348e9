// Printing helpers and Qt's print dialogs.

#include "controls/Printing.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTransform>
#include <cstdlib>
#include <memory>

#include "controls/ModalDialog.h"
#include "controls/model/PrintLayout.h"

namespace {

// Each call hands a new Qt dialog to TkqModalDialog and returns whether the user accepted it. The
// dialog edits APrinter directly, so the choices made there stay on the printer.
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
// While this is null, PrintDialogs() falls back to QtPrintDialogs. Nothing here deletes the
// registered object.
TkqPrintDialogs* RegisteredPrintDialogs = nullptr;

// Points for APixels of a screen of ADpi pixels per inch.
double PixelsToPoints(double APixels, int ADpi) {
  // Example: 16 pixels on a 96 dpi screen give 16 * 72 / 96 = 12 points.
  return APixels * 72 / ADpi;
}

// Each text of ADocument sized in screen pixels sized in the points those make on AScreen.
void ScreenPixelsToPoints(QTextDocument& ADocument, const QPaintDevice& AScreen) {
  // Converts AFormat in place and reports whether it had a pixel size, so the caller writes back
  // only the formats it changed. The pixel property is cleared so that it no longer decides the
  // size instead of the new point size.
  const auto toPoints = [&](QTextCharFormat& AFormat) {
    if (!AFormat.hasProperty(QTextFormat::FontPixelSize)) return false;
    AFormat.setFontPointSize(
        PixelsToPoints(AFormat.intProperty(QTextFormat::FontPixelSize), AScreen.logicalDpiY()));
    AFormat.clearProperty(QTextFormat::FontPixelSize);
    return true;
  };
  // The block's own char format is converted as well as the format of each fragment in the block.
  for (QTextBlock block = ADocument.begin(); block.isValid(); block = block.next()) {
    QTextCursor cursor(block);
    QTextCharFormat blockFormat = block.charFormat();
    if (toPoints(blockFormat)) cursor.setBlockCharFormat(blockFormat);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      QTextCharFormat format = fragment.charFormat();
      if (!toPoints(format)) continue;
      // The cursor selects exactly the fragment's range, so setCharFormat replaces the format of
      // that run only.
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      cursor.setCharFormat(format);
    }
  }
}

}  // namespace

QPrinter& DefaultPrinter() {
  // HighResolution makes the painter work in the printer's own resolution. The static lives from
  // the first call to the end of the program, so settings chosen in the dialogs carry over to
  // later print commands.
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
  // Example: a 1200 dpi printer and a 96 dpi screen scale by 12.5, so 96 drawn pixels come out as
  // one inch on paper.
  APainter.scale(double(APrinter.logicalDpiX()) / AScreen.logicalDpiX(),
                 double(APrinter.logicalDpiY()) / AScreen.logicalDpiY());
}

QFont PrinterFont(const QFont& AFont, const QPaintDevice& AScreen) {
  // A font sized in points reports a pixel size of -1 and is returned unchanged; only fonts sized
  // in pixels are converted.
  if (AFont.pixelSize() <= 0) return AFont;
  QFont font(AFont);
  font.setPointSizeF(PixelsToPoints(AFont.pixelSize(), AScreen.logicalDpiY()));
  return font;
}

QFont MappedPrinterFont(const QFont& AFont, const QPaintDevice& AScreen,
                        const QPaintDevice& APrinter) {
  QFont font = PrinterFont(AFont, AScreen);
  // Example: 12 pt from PrinterFont, a 96 dpi screen and a 600 dpi printer give 12 * 96 / 600 =
  // 1.92 pt. The painter's 6.25 scale turns that back into 12 pt on paper.
  font.setPointSizeF(font.pointSizeF() * AScreen.logicalDpiY() / APrinter.logicalDpiY());
  return font;
}

int PrinterScaleValue(int AValue, int AMul, int ADiv) {
  // The multiplication is done in 64 bits so that AValue * AMul cannot overflow int before the
  // division. Example: 100000 * 30000 / 1000 gives 3000000.
  return int(qint64(AValue) * AMul / ADiv);
}

QPoint PrinterPixelsPerInch(const QPaintDevice& APrinter) {
  return {APrinter.logicalDpiX(), APrinter.logicalDpiY()};
}

int PrintLineHeight(const QFont& AFont, QPaintDevice& ADevice) {
  // The font is resolved for ADevice, so the metrics are measured in the printer's pixels.
  const QFont font(AFont, &ADevice);
  const QFontMetrics metrics(font, &ADevice);
  const QString sample =
      QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  // Example: a bounding height of 50 pixels and a pixel size of 42 give 50 + 42 / 4 = 50 + 10 =
  // 60.
  return metrics.boundingRect(sample).height() + std::abs(QFontInfo(font).pixelSize()) / 4;
}

bool BeginPrinting(QPainter& APainter, QPagedPaintDevice& APrinter) {
  if (!APainter.begin(&APrinter)) return false;
  APainter.setWorldTransform(QTransform());
  return true;
}

bool PrintStringList(const QStringList& ALines, const QFont& AFont, const QPaintDevice& AScreen,
                     QPagedPaintDevice& APrinter) {
  QPainter painter;
  if (!BeginPrinting(painter, APrinter)) return false;
  const QFont font = PrinterFont(AFont, AScreen);
  painter.setFont(font);
  // drawText places text on its baseline, so adding the ascent puts the top of each line at its
  // computed Y.
  const int ascent = painter.fontMetrics().ascent();
  const QList<TkqPrintLinePos> positions =
      PrintLinePositions(int(ALines.size()), PrintLineHeight(font, APrinter), APrinter.height());
  for (int i = 0; i < ALines.size(); ++i) {
    // A change of page between one line and the next starts a new page before that line is drawn.
    if (i > 0 && positions[i].Page != positions[i - 1].Page) APrinter.newPage();
    painter.drawText(0, positions[i].Y + ascent, ALines[i]);
  }
  return painter.end();
}

void PrintTextDocument(const QTextDocument& ADocument, const QPaintDevice& AScreen,
                       QPagedPaintDevice& APrinter) {
  // A child of the document, as Qt's own print copy is, so that its pictures still load.
  const std::unique_ptr<QTextDocument> copy(
      ADocument.clone(const_cast<QTextDocument*>(&ADocument)));
  // Text with no size of its own inherits the default font, so the default font is converted here.
  // ScreenPixelsToPoints then handles the explicit pixel sizes.
  copy->setDefaultFont(PrinterFont(ADocument.defaultFont(), AScreen));
  ScreenPixelsToPoints(*copy, AScreen);
  copy->print(&APrinter);
}
