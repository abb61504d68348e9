#pragma once

// The check states of the program's buttons, their click cycle and their automatic size. Plain
// functions, safe from any thread.

#include <QSize>

enum TCheckBoxState : quint8 { cbUnchecked, cbChecked, cbGrayed };

// The state after a click: unchecked goes to grayed when AAllowGrayed, else to checked;
// checked to unchecked; grayed to checked.
TCheckBoxState NextCheckState(TCheckBoxState AState, bool AAllowGrayed);

// The automatic size of a button with a caption of ATextSize: a push button is as wide as the
// text and the glyph plus 8, a check or radio button as the text plus 20; the height is the
// current height, or the text's when that is taller.
QSize ButtonAutoSize(bool AIsPushButton, QSize ATextSize, int AGlyphWidth, int ACurrentHeight);
