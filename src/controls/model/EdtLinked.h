#pragma once

// The step rules of a number edit linked to a track bar: what typing, moving the bar, leaving
// either control and loading a stored value make of the text and the bar's position. Pure
// functions, safe from any thread.

#include <QString>

// The range of the track bar.
struct TkqEdtLinkedRange {
  int Min = 0;
  int Max = 0;
};

// The pair's state after a step: the edit's text and the track bar's position.
struct TkqEdtLinkedState {
  QString Text;
  int Position = 0;

  bool operator==(const TkqEdtLinkedState&) const = default;
};

// The edit's change event, run again on its own writes until the text stays: the text trimmed;
// the position the text's number (0 when it is none) within the range; a text longer than the
// digits of the maximum cut to that many characters from position (length - digits).
TkqEdtLinkedState EdtLinkedEditChange(const QString& AText, TkqEdtLinkedRange ARange);

// The track bar's change event: the position in decimal.
QString EdtLinkedTrackBarChange(int APosition);

// Leaving the edit or the bar: a text below the minimum (or no number) becomes the minimum, one
// above the maximum the maximum (with AClampMax), one whose number differs from the position
// the position; otherwise the text stays as typed ("007" stays at position 7).
QString EdtLinkedEditExit(const QString& AText, TkqEdtLinkedRange ARange, int APosition,
                          bool AClampMax);

// A stored value shown in the pair: clamped to the range, never cut as typing cuts.
TkqEdtLinkedState EdtLinkedLoadValue(int AValue, TkqEdtLinkedRange ARange);
