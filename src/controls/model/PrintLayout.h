#pragma once

// Where the lines of a printed text list go: page by page, top to bottom, a new page when the
// next line would not fit. Plain functions, safe from any thread.

#include <QList>

struct TkqPrintLinePos {
  int Page = 0;  // from 0
  int Y = 0;     // the line's top on its page
  bool operator==(const TkqPrintLinePos&) const = default;
};

// The positions of ALineCount lines of ALineHeight on pages APageHeight high. A line that would
// reach below the page starts the next page, unless it is the first line of its page.
QList<TkqPrintLinePos> PrintLinePositions(int ALineCount, int ALineHeight, int APageHeight);
