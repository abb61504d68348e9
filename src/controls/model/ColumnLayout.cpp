// Equal-width columns across a panel.

#include "controls/model/ColumnLayout.h"

QList<TkqColumnSpan> LayoutColumns(int APanelWidth, int ALeftMargin, int ARightMargin, int AGap,
                                   int AColumnCount) {
  QList<TkqColumnSpan> columns;
  if (AColumnCount <= 0) return columns;
  // E.g. panel 100, margins 5 and 5, gap 4, 3 columns: (100 - 10 - 8) / 3 = 27, starting at 6, 37
  // and 68; the remainder stays right.
  const int width =
      (APanelWidth - ALeftMargin - ARightMargin - AGap * (AColumnCount - 1)) / AColumnCount;
  int left = ALeftMargin + 1;
  for (int i = 0; i < AColumnCount; ++i) {
    columns.append({left, width});
    left += width + AGap;
  }
  return columns;
}
