// The step rules of the linked number edit and track bar.

#include "controls/model/EdtLinked.h"

#include <algorithm>

#include "rtl/SysUtils.h"

namespace {

int DigitCount(int AValue) {
  return IntToStr(AValue).size();
}

// One run of the change event; returns the text it writes back.
QString EditChangeOnce(const QString& AText, TkqEdtLinkedRange ARange, int& APosition) {
  const int digits = DigitCount(ARange.Max);
  QString text = Trim(AText);
  APosition = std::clamp(StrToIntDef(text, 0), ARange.Min, std::max(ARange.Min, ARange.Max));
  if (text.size() <= digits) return text;
  return text.mid(text.size() - digits - 1, digits);
}

}  // namespace

TkqEdtLinkedState EdtLinkedEditChange(const QString& AText, TkqEdtLinkedRange ARange) {
  TkqEdtLinkedState state{AText, ARange.Min};
  // Each write shortens the text or leaves it as it is, so this ends.
  for (;;) {
    const QString written = EditChangeOnce(state.Text, ARange, state.Position);
    if (written == state.Text) return state;
    state.Text = written;
  }
}

QString EdtLinkedTrackBarChange(int APosition) {
  return IntToStr(APosition);
}

QString EdtLinkedEditExit(const QString& AText, TkqEdtLinkedRange ARange, int APosition,
                          bool AClampMax) {
  const int value = StrToIntDef(AText, -1);
  if (value < ARange.Min) return IntToStr(ARange.Min);
  if (value > ARange.Max) return AClampMax ? IntToStr(ARange.Max) : AText;
  if (value != APosition) return IntToStr(APosition);
  return AText;
}

TkqEdtLinkedState EdtLinkedLoadValue(int AValue, TkqEdtLinkedRange ARange) {
  const int position = std::clamp(AValue, ARange.Min, std::max(ARange.Min, ARange.Max));
  return {IntToStr(position), position};
}
