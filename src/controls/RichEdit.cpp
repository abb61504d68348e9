// The rich edit's gutter and the syntax highlighter that applies the highlight spans.

#include "controls/RichEdit.h"

#include <QPainter>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <algorithm>

namespace {

// The bounding height of this sample serves as one line's height, both for the auto-size height
// and for the rows of the gutter.
const QString kSampleText =
    QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-,.!:/");
constexpr int kGutterGap = 3;
constexpr int kGutterInset = 5;

// AColor as it reads on APalette's base: on a dark base (a dark desktop scheme) its lightness
// is turned towards white.
QColor ReadableOn(const QPalette& APalette, const QColor& AColor) {
  // A base at least as light as the text counts as a light scheme, and the colour is kept.
  // Otherwise, for example, a lightness of 100 becomes 255 - 100 / 2 = 205.
  if (APalette.base().color().lightness() >= APalette.text().color().lightness()) return AColor;
  const QColor hsl = AColor.toHsl();
  return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), 255 - hsl.lightness() / 2);
}

// A format's look; Plain and Reset keep the palette's text colour.
QTextCharFormat CharFormat(TkqHighlightFormat AFormat, const QPalette& APalette) {
  const TkqHighlightStyle style = HighlightFormatStyle(AFormat);
  QTextCharFormat format;
  // Weight and italic are always set, so a span overrides any bold or italic the text carries
  // itself. Reset also removes underlining.
  format.setFontWeight(style.Bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(false);
  if (style.Color.isValid()) format.setForeground(ReadableOn(APalette, style.Color));
  if (AFormat == TkqHighlightFormat::Reset) format.setFontUnderline(false);
  return format;
}

// Applies one mode's spans. Line modes colour each block alone; HTML colours from the spans of
// the whole text, computed once per document revision, and a block's state is the hash of its
// spans, so a change that recolours later blocks (an opened comment) carries on to them.
class THighlighter : public QSyntaxHighlighter {
 public:
  THighlighter(QTextDocument* ADocument, TkqHighlightMode AMode, bool AKeepFormat,
               const QPalette& APalette)
      : QSyntaxHighlighter(ADocument), FMode(AMode), FKeepFormat(AKeepFormat), FPalette(APalette) {
    // HighlightRichEdit finds this highlighter by its name and deletes it before installing a new
    // one.
    setObjectName(QStringLiteral("RichEditHighlighter"));
  }

 protected:
  void highlightBlock(const QString& AText) override {
    if (FMode != TkqHighlightMode::Html) {
      // In the line modes, span positions are relative to the block.
      const TkqHighlightSpans spans =
          FMode == TkqHighlightMode::Ini ? HighlightLineIni(AText) : HighlightLineLabels(AText);
      for (const TkqHighlightSpan& span : spans) Apply(span, 0);
      return;
    }
    // In HTML mode, span positions count from the start of the document, so the block's range is
    // computed in those terms.
    const int start = currentBlock().position();
    const int end = start + int(AText.size());
    WholeTextSpans();
    size_t hash = 0;
    // The first span that may reach into the block: ends are kept as a running maximum.
    auto it = std::upper_bound(FMaxEnds.begin(), FMaxEnds.end(), start);
    for (auto i = size_t(it - FMaxEnds.begin()); i < size_t(FSpans.size()); ++i) {
      const TkqHighlightSpan& span = FSpans[qsizetype(i)];
      // The loop stops at the first span that begins at or after the block's end, which relies on
      // the spans being ordered by Start.
      if (span.Start >= end) break;
      if (span.Start + span.Length <= start) continue;
      Apply(span, start);
      // The hash uses block-relative starts, so a block that only moved keeps its state.
      // QSyntaxHighlighter then stops rehighlighting the following blocks once their states stop
      // changing.
      hash = qHashMulti(hash, span.Start - start, span.Length, int(span.Format));
    }
    // The mask keeps the state a non-negative int.
    setCurrentBlockState(int(hash & 0x3fffffff));
  }

 private:
  void Apply(const TkqHighlightSpan& ASpan, int ABlockStart) {
    // A span that began in an earlier block is clipped to the block's start. Example: Start 8,
    // Length 10 in a block at 12 gives from 0 and length 6.
    const int from = std::max(ASpan.Start - ABlockStart, 0);
    setFormat(from, ASpan.Start - ABlockStart + ASpan.Length - from,
              CharFormat(ASpan.Format, FPalette));
  }

  void WholeTextSpans() {
    // An empty FMaxEnds counts as not yet computed, so a text without spans is analysed again on
    // every call.
    if (FRevision == document()->revision() && !FMaxEnds.empty()) return;
    FRevision = document()->revision();
    // The whole text is analysed at once, so a construct that spans several lines colours every
    // block it covers.
    FSpans = HighlightSpans(document()->toPlainText(), FMode, FKeepFormat);
    FMaxEnds.clear();
    int maxEnd = 0;
    for (const TkqHighlightSpan& span : FSpans) {
      maxEnd = std::max(maxEnd, span.Start + span.Length);
      FMaxEnds.push_back(maxEnd);
    }
  }

  const TkqHighlightMode FMode;
  const bool FKeepFormat;
  // Later palette changes recolour nothing until HighlightRichEdit runs again.
  const QPalette FPalette;  // the edit's, when it was highlighted
  int FRevision = -1;
  TkqHighlightSpans FSpans;
  std::vector<int> FMaxEnds;
};

class TGutter : public QWidget {
 public:
  explicit TGutter(TkqRichEdit& AEdit) : QWidget(&AEdit), FEdit(AEdit) {
    setObjectName(QStringLiteral("Gutter"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Passing the width minus the gap keeps the raised edge kGutterGap pixels away from the text.
    FEdit.PaintGutter(painter, width() - kGutterGap);
  }

 private:
  TkqRichEdit& FEdit;
};

}  // namespace

TkqRichEdit::TkqRichEdit(QWidget* AParent) : QPlainTextEdit(AParent), FGutter(new TGutter(*this)) {
  // A new block count can change the width of the largest line number.
  connect(this, &QPlainTextEdit::blockCountChanged, this, &TkqRichEdit::UpdateGutter);
  // A nonzero ADy means the text scrolled, and the gutter scrolls by the same amount. Otherwise
  // only the repainted band of the gutter is updated.
  connect(this, &QPlainTextEdit::updateRequest, FGutter, [this](const QRect& ARect, int ADy) {
    if (ADy)
      FGutter->scroll(0, ADy);
    else
      FGutter->update(0, ARect.y(), FGutter->width(), ARect.height());
  });
  UpdateGutter();
}

void TkqRichEdit::SetDrawGutterLineNumbers(bool AValue) {
  FDrawGutterLineNumbers = AValue;
  UpdateGutter();
}

void TkqRichEdit::SetDrawGutterSectionRanges(bool AValue) {
  FDrawGutterSectionRanges = AValue;
  UpdateGutter();
}

int TkqRichEdit::GetAutoSizeHeight() const {
  // lineCount counts laid-out lines, so each wrapped line adds one line height.
  return fontMetrics().boundingRect(kSampleText).height() * document()->lineCount();
}

int TkqRichEdit::GutterWidth() const {
  if (!FDrawGutterLineNumbers && !FDrawGutterSectionRanges) return 0;
  const int numbers =
      FDrawGutterLineNumbers ? fontMetrics().horizontalAdvance(QString::number(blockCount())) : 0;
  // Example: with 1234 blocks, the width is the advance of "1234" plus 20 pixels for the gap, the
  // insets and the bars.
  return numbers + 20;
}

void TkqRichEdit::UpdateGutter() {
  const int width = GutterWidth();
  // The viewport margin reserves a strip to the left of the text. The gutter is placed over that
  // strip inside contentsRect, so the frame stays outside it.
  setViewportMargins(width, 0, 0, 0);
  const QRect content = contentsRect();
  FGutter->setGeometry(content.left(), content.top(), width, content.height());
  FGutter->setVisible(width > 0);
  FGutter->update();
}

void TkqRichEdit::resizeEvent(QResizeEvent* AEvent) {
  QPlainTextEdit::resizeEvent(AEvent);
  UpdateGutter();
}

void TkqRichEdit::PaintGutter(QPainter& APainter, int AWidth) const {
  const QRect rect(0, 0, AWidth, FGutter->height());
  APainter.fillRect(rect, palette().color(QPalette::Button));
  // A raised edge on the right side.
  APainter.setPen(palette().color(QPalette::Light));
  // A light line one pixel inside a dark outer line draws the raised edge.
  APainter.drawLine(rect.right() - 1, 0, rect.right() - 1, rect.bottom());
  APainter.setPen(palette().color(QPalette::Dark));
  APainter.drawLine(rect.right(), 0, rect.right(), rect.bottom());

  const int lineHeight = fontMetrics().boundingRect(kSampleText).height();
  const QPointF offset = contentOffset();
  QRect area = rect.adjusted(kGutterInset, 0, -kGutterInset, 0);
  if (FDrawGutterSectionRanges) {
    // A bar from the top of a run's first line to the bottom of its last visible line.
    int runTop = -1;
    int lastTop = 0;
    const auto endRun = [&] {
      if (runTop >= 0)
        APainter.fillRect(QRect(area.left(), runTop, area.width(), lastTop + lineHeight - runTop),
                          palette().color(QPalette::Highlight));
      runTop = -1;
    };
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
      const int top = int(blockBoundingGeometry(block).translated(offset).top());
      if (top > rect.bottom()) break;
      // An empty line ends the current bar, and the next non-empty line starts a new one.
      if (block.text().isEmpty())
        endRun();
      else if (runTop < 0)
        runTop = top;
      lastTop = top;
    }
    endRun();
    // When bars are drawn, the numbers are inset once more, so they sit inside the bars.
    area.adjust(kGutterInset, 0, -kGutterInset, 0);
  }
  if (FDrawGutterLineNumbers) {
    APainter.setFont(font());
    APainter.setPen(palette().color(QPalette::ButtonText));
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
      const int top = int(blockBoundingGeometry(block).translated(offset).top());
      if (top > rect.bottom()) break;
      APainter.drawText(QRect(area.left(), top, area.width(), lineHeight),
                        Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                        QString::number(block.blockNumber()));
    }
  }
}

void HighlightRichEdit(QPlainTextEdit& AEdit, TkqHighlightMode AMode, bool AKeepFormat) {
  QTextDocument* document = AEdit.document();
  // Only a direct child with this name is removed, so exactly one highlighter of this kind colours
  // the document. The new one is a child of the document.
  delete document->findChild<QSyntaxHighlighter*>(QStringLiteral("RichEditHighlighter"),
                                                  Qt::FindDirectChildrenOnly);
  new THighlighter(document, AMode, AKeepFormat, AEdit.palette());
}
