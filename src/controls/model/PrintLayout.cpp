// The positions of printed lines.

#include "controls/model/PrintLayout.h"

QList<TkqPrintLinePos> PrintLinePositions(int ALineCount, int ALineHeight, int APageHeight) {
  QList<TkqPrintLinePos> positions;
  TkqPrintLinePos pos;
  for (int i = 0; i < ALineCount; ++i) {
    // Height 10 on pages 25 high: lines sit at Y 0 and 10, and the third (20+10 > 25) starts page
    // 1 at Y 0.
    if (pos.Y > 0 && pos.Y + ALineHeight > APageHeight) pos = {pos.Page + 1, 0};
    positions.append(pos);
    pos.Y += ALineHeight;
  }
  return positions;
}
