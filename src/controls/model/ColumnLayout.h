#pragma once

// Equal-width columns across a panel: where each column starts and how wide it is. Plain
// functions, safe from any thread.

#include <QList>

struct TkqColumnSpan {
  int Left = 0;
  int Width = 0;
  bool operator==(const TkqColumnSpan&) const = default;
};

// AColumnCount columns of equal width (integer division) between the margins of a panel
// APanelWidth wide, AGap apart; the first starts at ALeftMargin + 1. Empty for no columns.
QList<TkqColumnSpan> LayoutColumns(int APanelWidth, int ALeftMargin, int ARightMargin, int AGap,
                                   int AColumnCount);
