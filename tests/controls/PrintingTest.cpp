// Tests of the printing helpers: a text list printed into a PDF breaks its pages where the next
// line would not fit, drawing in screen pixels keeps its physical size on the printer, and a text
// list or a text document reaches the paper in letters of the size the screen shows.

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWidget>
#include <functional>

#include "controls/Printing.h"
#include "testutil/Files.h"
#include "testutil/PdfPages.h"
#include "testutil/Printouts.h"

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
    ASSERT_TRUE(PrintStringList(lines, font, QWidget(), printer));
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

// A font in points and one in screen pixels (13 pixels at the screen's 96 dots per inch are 9.75
// points), printed at a printer's common resolutions as a text list and as a text document,
// whose own texts may be sized either way too, on a printer that printed through the screen
// mapping just before.
TEST(Printing, TextsReachThePaperAtTheSizeTheScreenShows) {
  const QWidget screen;
  ASSERT_EQ(screen.logicalDpiY(), 96);
  QFont pixels(QStringLiteral("DejaVu Sans"));
  pixels.setPixelSize(13);
  const struct {
    const char* Name;
    QFont Font;
    double Points;
  } fonts[] = {{"points", QFont(QStringLiteral("DejaVu Sans"), 10), 10}, {"pixels", pixels, 9.75}};
  const struct {
    const char* Name;
    std::function<void(const QFont&, QPrinter&)> Print;
    QList<std::pair<QString, double>> Texts;  // each in points; 0: the font's size
  } ways[] = {
      {"text list",
       [&](const QFont& AFont, QPrinter& APrinter) {
         ASSERT_TRUE(PrintStringList({"first line", "second line"}, AFont, screen, APrinter));
       },
       {{"first line", 0}, {"second line", 0}}},
      {"text document",
       [&](const QFont& AFont, QPrinter& APrinter) {
         QTextDocument document;
         document.setDefaultFont(AFont);
         document.setHtml(
             "<p>plain</p><p><span style='font-size:20px'>twenty</span> "
             "<span style='font-size:12pt'>twelve</span></p>");
         PrintTextDocument(document, screen, APrinter);
       },
       {{"plain", 0}, {"twenty", 15}, {"twelve", 12}}},
  };
  QTemporaryDir dir;
  for (const int dpi : {300, 1200}) {
    // One printer for every job, as the program has; each job follows one drawn through the
    // screen mapping, as a grid is.
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(dpi);
    printer.setOutputFormat(QPrinter::PdfFormat);
    for (const auto& font : fonts)
      for (const auto& way : ways) {
        SCOPED_TRACE(testing::Message() << way.Name << " in " << font.Name << " at " << dpi);
        printer.setOutputFileName(dir.filePath(QStringLiteral("mapped.pdf")));
        QPainter mapped;
        ASSERT_TRUE(BeginPrinting(mapped, printer));
        PrinterMapToScreenDpi(mapped, screen, printer);
        mapped.drawText(10, 10, QStringLiteral("mapped"));
        mapped.end();
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(dpi));
        printer.setOutputFileName(pdf);
        way.Print(font.Font, printer);
        QList<std::pair<QString, double>> texts = way.Texts;
        for (auto& [text, size] : texts)
          if (size == 0) size = font.Points;
        ExpectTextsOnPaper(pdf, texts);
      }
  }
}

}  // namespace
