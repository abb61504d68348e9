// Tests of the printing helpers: a text list printed into a PDF breaks its pages where the next
// line would not fit, and drawing in screen pixels keeps its physical size on the printer.

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "controls/Printing.h"
#include "testutil/Files.h"
#include "testutil/PdfPages.h"

namespace {

// The pages of a PDF file that Qt wrote.
TEST(Printing, PrintStringListBreaksPagesWhereTheNextLineWouldNotFit) {
  QTemporaryDir dir;
  const QFont font(QStringLiteral("DejaVu Sans"), 24);
  int perPage = 0;
  for (const int extra : {0, 1}) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A6));
    const QString path = dir.filePath(QStringLiteral("list%1.pdf").arg(extra));
    printer.setOutputFileName(path);
    perPage = printer.height() / PrintLineHeight(font, printer);
    ASSERT_GT(perPage, 2);
    QStringList lines;
    for (int i = 0; i < perPage + extra; ++i) lines << QStringLiteral("Line %1").arg(i + 1);
    ASSERT_TRUE(PrintStringList(lines, font, printer));
    EXPECT_EQ(PdfPageCount(path), 1 + extra) << perPage << " lines a page, " << extra;
  }
}

TEST(Printing, ScreenPixelsKeepTheirSizeOnThePrinter) {
  QImage screen(10, 10, QImage::Format_ARGB32);
  screen.setDotsPerMeterX(3780);  // 96 dpi
  screen.setDotsPerMeterY(3780);
  QImage paper(400, 400, QImage::Format_ARGB32);
  paper.setDotsPerMeterX(11811);  // 300 dpi
  paper.setDotsPerMeterY(11811);
  paper.fill(Qt::white);
  QPainter painter(&paper);
  PrinterMapToScreenDpi(painter, screen, paper);
  painter.fillRect(QRect(0, 0, 96, 48), Qt::black);  // an inch by half an inch on screen
  painter.end();
  EXPECT_EQ(paper.pixelColor(298, 148), Qt::black);
  EXPECT_EQ(paper.pixelColor(302, 148), Qt::white);
  EXPECT_EQ(paper.pixelColor(298, 152), Qt::white);
  EXPECT_EQ(PrinterPixelsPerInch(paper), QPoint(300, 300));
  EXPECT_EQ(PrinterScaleValue(96, 300, 96), 300);
  EXPECT_EQ(PrinterScaleValue(10, 2, 3), 6);  // truncated
}

}  // namespace
