// The click cycle and automatic size of the program's buttons.

#include "controls/model/ButtonStates.h"

#include <algorithm>

TCheckBoxState NextCheckState(TCheckBoxState AState, bool AAllowGrayed) {
  switch (AState) {
    case cbUnchecked:
      return AAllowGrayed ? cbGrayed : cbChecked;
    case cbChecked:
      return cbUnchecked;
    case cbGrayed:
      return cbChecked;
  }
  // Reached only for a value outside the three states, which then counts as unchecked.
  return cbUnchecked;
}

QSize ButtonAutoSize(bool AIsPushButton, QSize ATextSize, int AGlyphWidth, int ACurrentHeight) {
  // E.g. a text 50 wide with a 16-pixel glyph: a push button 74 wide, a check box 70.
  const int width = AIsPushButton ? ATextSize.width() + AGlyphWidth + 8 : ATextSize.width() + 20;
  return {width, std::max(ACurrentHeight, ATextSize.height())};
}
