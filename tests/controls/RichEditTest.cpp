// Tests of the rich edit: the gutter drawn into an image (numbers from 0, bars beside runs of
// non-empty lines, its width), and highlighting that leaves text, undo and selection alone.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextBlock>

#include "controls/RichEdit.h"
#include "testutil/QtPrint.h"
#include "testutil/TextFormats.h"

namespace {

// The gutter of AEdit painted into an image.
QImage Gutter(const TkqRichEdit& AEdit) {
  // The image is 3 pixels narrower than the gutter. The number check below drops the same 3
  // columns from its own drawing, so both images cover the same area.
  QImage image(AEdit.GutterWidth() - 3, AEdit.viewport()->height(), QImage::Format_RGB32);
  QPainter painter(&image);
  AEdit.PaintGutter(painter, image.width());
  return image;
}

// Whether any pixel of ARect has AColor.
bool HasColor(const QImage& AImage, QRect ARect, const QColor& AColor) {
  // Clipping to the image keeps reads in range when a rectangle reaches past the image's edge.
  // Right and bottom are inclusive.
  ARect &= AImage.rect();
  for (int y = ARect.top(); y <= ARect.bottom(); ++y)
    for (int x = ARect.left(); x <= ARect.right(); ++x)
      if (AImage.pixelColor(x, y) == AColor) return true;
  return false;
}

// The colours follow the edit's palette: plain text keeps the palette's text colour, and on a
// dark scheme a section's dark blue turns light enough to read.
TEST(RichEdit, HighlightingReadsOnTheDesktopsScheme) {
  for (const bool dark : {false, true}) {
    TkqRichEdit edit;
    QPalette palette = edit.palette();
    palette.setColor(QPalette::Base, dark ? Qt::black : Qt::white);
    palette.setColor(QPalette::Text, dark ? Qt::white : Qt::black);
    edit.setPalette(palette);
    edit.setPlainText("[Section]\nkey=value");
    HighlightRichEdit(edit, TkqHighlightMode::Ini);
    // Lets any queued highlighting run before the formats are read.
    QCoreApplication::processEvents();
    const QTextCharFormat section = FormatAt(edit, 0);
    ASSERT_TRUE(section.hasProperty(QTextFormat::ForegroundBrush)) << dark;
    // On the dark palette the section colour's lightness must be above 128; on the light one it
    // must not be.
    EXPECT_EQ(section.foreground().color().lightness() > 128, dark)
        << section.foreground().color().name().toStdString();
    // "[Section]\n" is 10 characters, so position 10 is the "k" of "key". It carries no foreground
    // of its own and so keeps the palette's text colour.
    EXPECT_FALSE(FormatAt(edit, 10).hasProperty(QTextFormat::ForegroundBrush)) << dark;  // "key"
  }
}

TEST(RichEdit, GutterWidthFollowsTheLineCount) {
  TkqRichEdit edit;
  EXPECT_EQ(edit.GutterWidth(), 0);
  edit.SetDrawGutterSectionRanges(true);
  EXPECT_EQ(edit.GutterWidth(), 20);
  edit.SetDrawGutterLineNumbers(true);
  QStringList lines;
  for (int i = 0; i < 120; ++i) lines << QString::number(i);
  edit.setPlainText(lines.join('\n'));
  // The width measured is that of "120", the line count, not of the last number shown, 119.
  EXPECT_EQ(edit.GutterWidth(), edit.fontMetrics().horizontalAdvance("120") + 20);
  // The viewport is pushed right by exactly the gutter's width.
  EXPECT_EQ(edit.viewport()->geometry().left() - edit.contentsRect().left(), edit.GutterWidth());
}

// Reaches the line geometry the gutter uses.
class ProbeEdit : public TkqRichEdit {
 public:
  // Gives the top of line ALine in viewport coordinates, the same coordinates the gutter paints
  // in.
  int LineTop(int ALine) const {
    const QTextBlock block = document()->findBlockByNumber(ALine);
    return int(blockBoundingGeometry(block).translated(contentOffset()).top());
  }
};

TEST(RichEdit, GutterDrawsNumbersFromZeroAndBarsBesideNonEmptyRuns) {
  ProbeEdit edit;
  edit.resize(300, 200);
  edit.setPlainText("[a]\nk=v\n\n[b]");
  edit.SetDrawGutterSectionRanges(true);
  edit.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
  const QColor highlight = edit.palette().color(QPalette::Highlight);
  // One text row's height, taken from the bounding box of letters, digits and punctuation. The
  // same measure is used for the auto-size height below.
  const int h =
      edit.fontMetrics()
          .boundingRect("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-,.!:/")
          .height();
  const auto top = [&](int ALine) { return edit.LineTop(ALine); };
  const QImage bars = Gutter(edit);
  EXPECT_TRUE(HasColor(bars, QRect(5, top(0), 1, top(1) + h - top(0)), highlight));
  // The empty line 2 has no bar; line 3 starts a new one.
  EXPECT_FALSE(HasColor(bars, QRect(5, top(1) + h, 1, top(3) - top(1) - h), highlight));
  EXPECT_TRUE(HasColor(bars, QRect(5, top(3), 1, h), highlight));
  // Nothing left of column 5 is drawn in the highlight colour.
  EXPECT_FALSE(HasColor(bars, QRect(0, 0, 5, bars.height()), highlight));

  edit.SetDrawGutterSectionRanges(false);
  edit.SetDrawGutterLineNumbers(true);
  const QImage numbers = Gutter(edit);
  // Each line's number as drawn alone in its row, right-aligned 5 pixels from the gutter's edge.
  const auto drawn = [&](const QString& ANumber) {
    QImage alone(numbers.width(), h, QImage::Format_RGB32);
    alone.fill(edit.palette().color(QPalette::Button));
    QPainter painter(&alone);
    painter.setFont(edit.font());
    painter.setPen(edit.palette().color(QPalette::ButtonText));
    painter.drawText(QRect(5, 0, alone.width() - 10, h), Qt::AlignRight | Qt::AlignVCenter,
                     ANumber);
    return alone.copy(0, 0, alone.width() - 3, h);
  };
  for (int line = 0; line < 4; ++line)
    EXPECT_EQ(numbers.copy(0, top(line), numbers.width() - 3, h), drawn(QString::number(line)))
        << line;
  // Checks that the comparison can tell different numbers apart.
  EXPECT_NE(drawn("0"), drawn("1"));
}

TEST(RichEdit, IniHighlightingKeepsTextUndoSelectionAndModifiedFlag) {
  QPlainTextEdit edit;
  // Each CRLF counts as one position: "[s]" is 0 to 2, "a=1" is 4 to 6, "; c" is 9 to 11 and "b"
  // is 13. The selection 5 to 7 covers "=1".
  edit.setPlainText("[s]\r\na=1\r\n\r\n; c\r\nb");
  QTextCursor cursor = edit.textCursor();
  cursor.setPosition(5);
  cursor.setPosition(7, QTextCursor::KeepAnchor);
  edit.setTextCursor(cursor);
  edit.document()->setModified(false);
  const bool undo = edit.document()->isUndoAvailable();
  HighlightRichEdit(edit, TkqHighlightMode::Ini);
  QCoreApplication::processEvents();

  const struct {
    int pos;
    QColor color;
    bool bold;
  } cases[] = {{0, QColor(0, 0, 128), true},
               {4, Qt::black, false},
               {6, QColor(0, 0, 255), false},
               {9, QColor(0, 128, 0), false},
               {13, Qt::black, false}};
  for (const auto& c : cases) {
    const QTextCharFormat format = FormatAt(edit, c.pos);
    EXPECT_EQ(format.foreground().color(), c.color) << c.pos;
    EXPECT_EQ(format.fontWeight() == QFont::Bold, c.bold) << c.pos;
  }
  // Highlighting must not mark the document modified, change whether undo is available, or move
  // the selection.
  EXPECT_FALSE(edit.document()->isModified());
  EXPECT_EQ(edit.document()->isUndoAvailable(), undo);
  EXPECT_EQ(edit.textCursor().selectionStart(), 5);
  EXPECT_EQ(edit.textCursor().selectionEnd(), 7);

  // Typing recolours the line; switching to labels replaces the colouring.
  QTextCursor typing(edit.document());
  typing.setPosition(7);
  typing.insertText("2");
  EXPECT_EQ(FormatAt(edit, 7).foreground().color(), QColor(0, 0, 255));
  HighlightRichEdit(edit, TkqHighlightMode::Labels);
  edit.setPlainText("Name:\nName");
  QCoreApplication::processEvents();
  EXPECT_EQ(FormatAt(edit, 0).foreground().color(), QColor(0, 0, 255));
  EXPECT_TRUE(FormatAt(edit, 0).fontWeight() == QFont::Bold);
  // Position 6 is on the second line, whose "Name" has no colon, so it stays uncoloured.
  EXPECT_FALSE(FormatAt(edit, 6).hasProperty(QTextFormat::ForegroundBrush));
}

TEST(RichEdit, HtmlHighlightingFollowsEditsIntoLaterLines) {
  QPlainTextEdit edit;
  edit.setPlainText("<p>\n<b>\ntext\n-->");
  HighlightRichEdit(edit, TkqHighlightMode::Html);
  QCoreApplication::processEvents();
  const QColor blue(0, 0, 255);
  const QColor green(0, 128, 0);
  // Position 5 is the "b" of "<b>" and position 8 the "t" of "text".
  EXPECT_EQ(FormatAt(edit, 5).foreground().color(), blue);  // "b" on line 1
  EXPECT_EQ(FormatAt(edit, 8).foreground().color(), QColor(Qt::black));
  // Opening a comment on the first line recolours the lines below it.
  QTextCursor cursor(edit.document());
  // The four inserted characters move everything by 4: position 9 is now the "b" of "<b>" and
  // position 12 the "t" of "text". Both now lie inside the comment closed by "-->".
  cursor.insertText("<!--");
  EXPECT_EQ(FormatAt(edit, 9).foreground().color(), green);
  EXPECT_EQ(FormatAt(edit, 12).foreground().color(), green);
  cursor.setPosition(0);
  cursor.setPosition(4, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  // Removing the four characters puts "<b>" back at 4 to 6 and its blue back at position 5.
  EXPECT_EQ(FormatAt(edit, 5).foreground().color(), blue);
}

TEST(RichEdit, AutoSizeHeightShowsEveryLine) {
  TkqRichEdit edit;
  edit.setPlainText("a\nb\nc");
  const int line =
      edit.fontMetrics()
          .boundingRect("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-,.!:/")
          .height();
  // Three lines make the height exactly three text rows.
  EXPECT_EQ(edit.GetAutoSizeHeight(), 3 * line);
}

}  // namespace
