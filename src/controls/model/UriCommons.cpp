// TkqUriCommons: number texts with fixed separators and the click-distance walk.

#include "controls/model/UriCommons.h"

#include <vector>

#include "controls/model/UriInfo.h"
#include "rtl/SysUtils.h"

namespace {

// Lowers the click count of the targets of AList to ACount, queueing those that got lower.
void Reach(const TkqUriInfo_DoneToBy_List* AList, quint8 ACount,
           std::vector<TkqUriInfo*>& AToWalk) {
  // A null list does nothing.
  for (int i = 0; AList && i < AList->Count(); ++i) {
    TkqUriInfo* target = AList->Ref(i);
    // Only a strictly smaller count is stored and requeued, so cycles end once no address can be
    // lowered.
    if (ACount >= target->DataCore.UriClickNavCount) continue;
    target->DataCore.UriClickNavCount = ACount;
    AToWalk.push_back(target);
  }
}

}  // namespace

QString TkqUriCommons::UriInfoFloatToStr_Double(double AValue) {
  // Six fixed decimals are trimmed afterwards: 2.5 gives "2.500000", then "2.5"; 3.0 gives "3".
  QString text = QString::number(AValue, 'f', 6);
  if (text.contains(u'.')) {
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
  }
  // Small negatives round to "-0.000000", trim to "-0" and become "0".
  return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString TkqUriCommons::UriInfoFloatToStr_Single(float AValue) {
  return UriInfoFloatToStr_Double(AValue);
}

double TkqUriCommons::UriInfoStrToFloatDef_Double(const QString& AText, double ADefault) {
  return StrToFloatDef(AText, ADefault);
}

float TkqUriCommons::UriInfoStrToFloatDef_Single(const QString& AText, float ADefault) {
  return float(StrToFloatDef(AText, ADefault));
}

void TkqUriCommons::Generate_ClickNavStats_UriInfo_Root(TkqUriInfo& ARoot) {
  // Only the root is reset, so other addresses must already hold counts at or above their distance
  // for them to be lowered.
  ARoot.DataCore.UriClickNavCount = 0;
  std::vector<TkqUriInfo*> toWalk{&ARoot};
  // Last-in order may walk an address more than once, each time with a lower count.
  while (!toWalk.empty()) {
    TkqUriInfo* from = toWalk.back();
    toWalk.pop_back();
    const TkqUriInfo_DataEx* ex = from->DataExPtr_PN.get();
    if (!ex) continue;
    const quint8 count = from->DataCore.UriClickNavCount;
    // At 255 the count saturates instead of wrapping to 0.
    const quint8 next = count == 255 ? count : quint8(count + 1);
    Reach(ex->UriLinksToInternal_List_CD_PN.get(), next, toWalk);
    Reach(ex->UriLinksToExternal_List_CD_PN.get(), next, toWalk);
    // Resources used by the page take the page's own count, not one more.
    Reach(ex->UriSourcesToInternal_List_CD_PN.get(), count, toWalk);
    Reach(ex->UriSourcesToExternal_List_CD_PN.get(), count, toWalk);
  }
}
