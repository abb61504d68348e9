#pragma once

// Printing helpers: the program's one printer, the mapping between screen and printer pixels,
// and a text list printed page by page. Main thread only; the printer lives until the program
// ends.

#include <QPoint>
#include <QStringList>

class QFont;
class QPaintDevice;
class QPainter;
class QPagedPaintDevice;
class QPrinter;

// The printer every print command uses (the system's default printer at first).
QPrinter& DefaultPrinter();

// Scales APainter so that drawing in the pixels of AScreen gives the same physical size on
// APrinter.
void PrinterMapToScreenDpi(QPainter& APainter, const QPaintDevice& AScreen,
                           const QPaintDevice& APrinter);
// AValue * AMul / ADiv, truncated.
int PrinterScaleValue(int AValue, int AMul, int ADiv);
// The printer's pixels per inch, horizontally and vertically.
QPoint PrinterPixelsPerInch(const QPaintDevice& APrinter);

// The height of one printed line in AFont on ADevice: the height of the letters and digits
// plus a quarter of the font's pixel size.
int PrintLineHeight(const QFont& AFont, QPaintDevice& ADevice);
// Prints the lines from the top left of each page, without margins or wrapping, starting a
// new page when the next line would not fit. False when the printer cannot start.
bool PrintStringList(const QStringList& ALines, const QFont& AFont, QPagedPaintDevice& APrinter);
