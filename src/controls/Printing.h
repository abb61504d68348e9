#pragma once

// Printing helpers: the program's one printer, its dialogs behind one small interface so tests
// can answer them, the mapping between screen and printer pixels, fonts at their screen size on
// paper, and a text list or a text document printed page by page. Main thread only; the printer
// lives until the program ends, registered dialogs are not owned.

#include <QPoint>
#include <QStringList>

class QFont;
class QPaintDevice;
class QPainter;
class QPagedPaintDevice;
class QPrinter;
class QTextDocument;
class QWidget;

// The printer every print command uses (the system's default printer at first).
QPrinter& DefaultPrinter();

// The dialogs a print command asks before it prints. Each runs its own event loop, so whatever
// the caller holds may go meanwhile (a cell's editor ends as the dialog takes the focus): the
// caller looks at it again afterwards. A print dialog whose parent goes while it is open ends as
// cancelled; Qt's page set-up dialog does not survive that, so its parent is a window that
// outlives it.
class TkqPrintDialogs {
 public:
  virtual ~TkqPrintDialogs() = default;

  // The print dialog over APrinter; True when the user chose to print.
  virtual bool Print(QWidget* AParent, QPrinter& APrinter) = 0;
  // The page set-up dialog over APrinter, AParent a window that outlives it; True when the user
  // confirmed it.
  virtual bool PageSetup(QWidget* AParent, QPrinter& APrinter) = 0;
};

// The dialogs in use: the registered ones, else Qt's print dialogs.
TkqPrintDialogs& PrintDialogs();
// Registers the dialogs to use (not owned); nullptr returns to Qt's dialogs.
void PrintDialogs_Register(TkqPrintDialogs* ADialogs);

// Scales APainter so that drawing in the pixels of AScreen gives the same physical size on
// APrinter.
void PrinterMapToScreenDpi(QPainter& APainter, const QPaintDevice& AScreen,
                           const QPaintDevice& APrinter);
// A printer painter resolves a font for the printer before it maps anything, so a font in points
// must stand for the pixels the painter draws in. These take AFont as a window on AScreen shows
// it: PrinterFont for a painter that draws in the printer's pixels (a font sized in screen pixels
// becomes the points those pixels make on the screen), MappedPrinterFont for one that
// PrinterMapToScreenDpi maps from AScreen's pixels. Either gives the letters on paper the size
// they have on the screen.
QFont PrinterFont(const QFont& AFont, const QPaintDevice& AScreen);
QFont MappedPrinterFont(const QFont& AFont, const QPaintDevice& AScreen,
                        const QPaintDevice& APrinter);
// AValue * AMul / ADiv, truncated.
int PrinterScaleValue(int AValue, int AMul, int ADiv);
// The printer's pixels per inch, horizontally and vertically.
QPoint PrinterPixelsPerInch(const QPaintDevice& APrinter);

// Begins APainter on APrinter, False when the printer cannot start. Qt's PDF engine keeps the
// transform of the printer's last job until a painter changes its own: the job starts with its
// own, so that a printer used for a grid prints the next text at its size.
bool BeginPrinting(QPainter& APainter, QPagedPaintDevice& APrinter);
// The height of one printed line in AFont on ADevice: the height of the letters and digits
// plus a quarter of the font's pixel size.
int PrintLineHeight(const QFont& AFont, QPaintDevice& ADevice);
// Prints the lines in AFont, as a window on AScreen shows it, from the top left of each page,
// without margins or wrapping, starting a new page when the next line would not fit. False when
// the printer cannot start.
bool PrintStringList(const QStringList& ALines, const QFont& AFont, const QPaintDevice& AScreen,
                     QPagedPaintDevice& APrinter);
// Prints ADocument, as a window on AScreen shows it, as Qt prints a text document; its sizes in
// screen pixels print at their size on the screen.
void PrintTextDocument(const QTextDocument& ADocument, const QPaintDevice& AScreen,
                       QPagedPaintDevice& APrinter);
