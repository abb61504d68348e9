#pragma once

// The colouring of a text in one of three modes (INI text, HTML, lines ending in ":") as spans
// of (start, length, format); a syntax highlighter applies them, so colouring never touches the
// text, its undo history or its selection. Pure functions, safe from any thread.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringView>

enum class TkqHighlightFormat : quint8 {
  Section,
  Comment,
  Plain,
  Value,
  Label,
  Delimiter,
  TagName,
  AttributeKey,
  AttributeValue,
  Reset  // also not underlined
};

// Every format sets bold on or off, italic off, and a colour; Plain and Reset have none of
// their own (an invalid colour): they take the text colour of the desktop's palette.
struct TkqHighlightStyle {
  bool Bold = false;
  QColor Color;
};
TkqHighlightStyle HighlightFormatStyle(TkqHighlightFormat AFormat);

// A run of characters in one format; Start is 0-based.
struct TkqHighlightSpan {
  int Start = 0;
  int Length = 0;
  TkqHighlightFormat Format = TkqHighlightFormat::Plain;

  bool operator==(const TkqHighlightSpan&) const = default;
};
using TkqHighlightSpans = QList<TkqHighlightSpan>;

enum class TkqHighlightMode : quint8 { Ini = 0, Html = 1, Labels = 2 };

// One line (without its line break) of INI text: "[...]" a section, ";..." a comment, else
// plain up to and including the first "=" and a value after it, else plain. Lines are not
// trimmed; an empty line gets no span.
TkqHighlightSpans HighlightLineIni(QStringView ALine);
// One line of the label mode: a line ending in ":" is a label; other lines get no span.
TkqHighlightSpans HighlightLineLabels(QStringView ALine);

// The spans of a whole text, sorted by start. Line breaks (CR LF, CR, LF) count as the
// characters they are. HTML spans follow the elements of the SGML tokenizer; unless
// AKeepFormat, a first span gives the whole text the reset format.
TkqHighlightSpans HighlightSpans(const QString& AText, TkqHighlightMode AMode,
                                 bool AKeepFormat = false);
