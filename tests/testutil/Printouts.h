#pragma once

// What a printout put on paper, read back from its PDF file: texts in the order printed, each in
// letters of its size; every cell of a string grid in letters of the window's font size, inside
// the cell the grid drew for it. Main thread only.

#include <gtest/gtest.h>

#include <QPrinter>
#include <utility>

#include "controls/StringGridView.h"
#include "testutil/PdfText.h"

// How far a letter's size on paper may be from the size asked for, in points: a printer rounds a
// font to its own pixels.
inline constexpr double kLetterSizeAllowance = 0.3;

// Checks that the PDF file APdf holds the texts of ATexts, in their order (white space aside),
// each in letters of the size in points beside it.
inline void ExpectTextsOnPaper(const QString& APdf,
                               const QList<std::pair<QString, double>>& ATexts) {
  const QList<TPdfLetter> letters = PdfLetters(APdf);
  qsizetype from = 0;
  for (const auto& [text, size] : ATexts) {
    const QList<TPdfLetter> printed = PdfFindText(letters, text, from);
    ASSERT_FALSE(printed.isEmpty()) << "not printed: " << text.toStdString();
    for (const TPdfLetter& letter : printed)
      EXPECT_NEAR(letter.Size, size, kLetterSizeAllowance) << text.toStdString();
  }
}

// Checks the PDF file APdf that AView printed through APrinter: each letter APoints high (the
// window's font size), each cell's text inside its cell (a small allowance for rounding). The
// letters reach from their baseline up by their cap height and down by their descent.
inline void ExpectGridOnPaper(const QString& APdf, const TkqStringGridView& AView,
                              const QPrinter& APrinter, double APoints) {
  const QList<TPdfLetter> letters = PdfLetters(APdf);
  ASSERT_FALSE(letters.isEmpty()) << "no text in " << APdf.toStdString();
  for (const TPdfLetter& letter : letters)
    ASSERT_NEAR(letter.Size, APoints, kLetterSizeAllowance) << letter.Char.toStdString();
  const QPointF origin = APrinter.pageRect(QPrinter::Point).topLeft();
  const double scale = 72.0 / AView.logicalDpiX();
  const double allowance = 1;
  qsizetype from = 0;
  const QList<TkqGridPrintPageCells> pages = AView.PrintGridPages(APrinter);
  for (int p = 0; p < pages.size(); ++p)
    for (const TkqGridPrintCell& cell : pages[p]) {
      if (cell.Text.trimmed().isEmpty()) continue;
      SCOPED_TRACE(cell.Text.toStdString());
      const QRectF box(origin + QPointF(cell.Rect.x(), cell.Rect.y()) * scale,
                       QSizeF(cell.Rect.size()) * scale);
      const QList<TPdfLetter> text = PdfFindText(letters, cell.Text, from);
      ASSERT_FALSE(text.isEmpty()) << "not printed";
      for (const TPdfLetter& letter : text) {
        SCOPED_TRACE(letter.Char.toStdString());
        EXPECT_EQ(letter.Page, p);
        EXPECT_GE(letter.Left, box.left() - allowance);
        EXPECT_LE(letter.Right, box.right() + allowance);
        EXPECT_GE(letter.Baseline - 0.7 * letter.Size, box.top() - allowance);
        EXPECT_LE(letter.Baseline + 0.2 * letter.Size, box.bottom() + allowance);
      }
    }
}
