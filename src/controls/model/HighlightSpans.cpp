// The highlight modes as span lists.

#include "controls/model/HighlightSpans.h"

#include <algorithm>

#include "controls/model/SgmlDocReader.h"

namespace {

using F = TkqHighlightFormat;

// Calls AOnLine(line, start) for every line of AText; start is the line's 0-based offset.
template <typename OnLine>
void ForEachLine(const QString& AText, OnLine AOnLine) {
  // Turns a text into highlight spans and maps each format to a style. In the INI and label modes
  // the text is split at CR LF, CR or LF. Each line is coloured by HighlightLineIni or
  // HighlightLineLabels, and its spans are shifted by the line's offset. The HTML mode instead
  // walks the SGML tokenizer's elements over the whole text and turns its byte positions into
  // character positions. HighlightFormatStyle gives each format its bold flag and colour.
  qsizetype start = 0;
  const qsizetype size = AText.size();
  // The <= gives a text that ends in a line break a final empty line, and gives an empty text one
  // empty line.
  while (start <= size) {
    qsizetype end = start;
    while (end < size && AText[end] != u'\r' && AText[end] != u'\n') ++end;
    AOnLine(QStringView(AText).sliced(start, end - start), int(start));
    if (end == size) return;
    // CR LF is skipped as one break, and a lone CR or LF as one: "a\r\nb" gives lines at 0 and 3.
    end += AText[end] == u'\r' && end + 1 < size && AText[end + 1] == u'\n' ? 2 : 1;
    start = end;
  }
}

TkqHighlightSpans LineSpans(TkqHighlightMode AMode, QStringView ALine) {
  // HighlightSpans sends Html elsewhere, so only Labels reaches the second branch.
  return AMode == TkqHighlightMode::Ini ? HighlightLineIni(ALine) : HighlightLineLabels(ALine);
}

// The HTML mode: the parts of each element the tokenizer finds. Positions are its byte offsets
// halved; a part with a negative end or an empty range gets no span.
TkqHighlightSpans HtmlSpans(const QString& AText, bool AKeepFormat) {
  TkqHighlightSpans spans;
  if (AText.isEmpty()) return spans;
  // It is added first, so the stable sort keeps it ahead of any other span that starts at 0.
  if (!AKeepFormat) spans.append({0, int(AText.size()), F::Reset});
  const auto add = [&spans](int AStartByte, int AAfterByte, F AFormat) {
    if (AStartByte < 0 || AAfterByte <= AStartByte) return;
    // Bytes 10 to 16 become start 5 and length 3.
    spans.append({AStartByte / 2, AAfterByte / 2 - AStartByte / 2, AFormat});
  };
  const TkqSgmlCharPtr text = SgmlStrPtr(AText);
  TkqElementExCore e;
  TkqSgmlDocReader::InitOnceInDocStr(text, e);
  for (TkqSgmlCharPtr c = text;;) {
    TkqSgmlDocReader::SearchInDocStr_ForElementEx_Any(text, c, e);
    // The loop stops when the tokenizer finds no further tag or does not move past the last one.
    if (e.TagPosStart < 0 || e.TagPosAfter < 0 || e.TagCharPtr == c) break;
    c = e.TagCharPtr;
    const TkqElementExOpenDataKind kind = e.TagResult_Kind;
    const bool tag = kind == odkTagStart || kind == odkTagEnd || kind == odkDocType;
    if (tag || kind == odkDocChar || kind == odkComment)
      add(e.Open.OpePosStart, e.Open.OpePosAfter, F::Delimiter);
    if (e.Comment.ComPosStart >= 0) add(e.Comment.ComPosStart, e.Comment.ComPosAfter, F::Comment);
    if (tag && e.Name.NamPosStart >= 0 && e.Name.NamPosAfter >= 0) {
      add(e.Name.NamPosStart, e.Name.NamPosAfter, F::TagName);
      if (kind == odkDocType) add(e.DocType.DtPosStart, e.DocType.DtPosAfter, F::Comment);
      for (const TkqElementExAttrDataItem& attr : e.Attr.ResultItemArray) {
        // Attributes are coloured only in start tags.
        if (kind != odkTagStart) break;
        add(attr.AttKeyPosStart, attr.AttKeyPosAfter, F::AttributeKey);
        add(attr.AttValPosStart, attr.AttValPosAfter, F::AttributeValue);
      }
    }
    // A close of the text kind gets no delimiter span.
    if (e.Close.CloPosStart >= 0 && e.Close.CloKind != cdkText)
      add(e.Close.CloPosStart, e.Close.CloPosAfter, F::Delimiter);
  }
  // Spans are added element by element in a fixed order of parts, not by position, so this sort
  // puts them in order.
  std::stable_sort(
      spans.begin(), spans.end(),
      [](const TkqHighlightSpan& A, const TkqHighlightSpan& B) { return A.Start < B.Start; });
  return spans;
}

}  // namespace

TkqHighlightStyle HighlightFormatStyle(TkqHighlightFormat AFormat) {
  switch (AFormat) {
    case F::Section:
      return {true, QColor(0, 0, 128)};
    case F::Comment:
      return {false, QColor(0, 128, 0)};
    case F::Value:
    case F::TagName:
      return {false, QColor(0, 0, 255)};
    case F::Label:
      return {true, QColor(0, 0, 255)};
    case F::Delimiter:
      return {true, QColor(128, 128, 128)};
    case F::AttributeKey:
      return {false, QColor(0, 0, 128)};
    case F::AttributeValue:
      return {false, QColor(128, 0, 0)};
    case F::Plain:
    case F::Reset:
      break;
  }
  return {false, QColor()};
}

TkqHighlightSpans HighlightLineIni(QStringView ALine) {
  const int length = int(ALine.size());
  if (length == 0) return {};
  // This is checked before ';', so "[;]" is a section.
  if (ALine.startsWith(u'[') && ALine.endsWith(u']')) return {{0, length, F::Section}};
  if (ALine.startsWith(u';')) return {{0, length, F::Comment}};
  const int equals = int(ALine.indexOf(u'='));
  if (equals < 0) return {{0, length, F::Plain}};
  // "key=val" gives plain from 0 with length 4 ("key=") and a value from 4 with length 3.
  TkqHighlightSpans spans{{0, equals + 1, F::Plain}};
  // A line that ends in "=" gets no value span.
  if (equals + 1 < length) spans.append({equals + 1, length - equals - 1, F::Value});
  return spans;
}

TkqHighlightSpans HighlightLineLabels(QStringView ALine) {
  if (!ALine.endsWith(u':')) return {};
  return {{0, int(ALine.size()), F::Label}};
}

TkqHighlightSpans HighlightSpans(const QString& AText, TkqHighlightMode AMode, bool AKeepFormat) {
  if (AMode == TkqHighlightMode::Html) return HtmlSpans(AText, AKeepFormat);
  TkqHighlightSpans spans;
  ForEachLine(AText, [&](QStringView ALine, int AStart) {
    for (TkqHighlightSpan span : LineSpans(AMode, ALine)) {
      span.Start += AStart;
      spans.append(span);
    }
  });
  return spans;
}
