// Integer arrays with free slots and packed-block sizes. No state.

#include "foundation/IntArrays.h"

#include "foundation/ListSearch.h"

namespace {

// Index of the first entry of the free tail.
int FreeTailStart(const TkqDynIntegerArray& AArr) {
  int end = int(AArr.size());
  while (end > 0 && AArr[end - 1] < 0) --end;
  return end;
}

}  // namespace

void IntArrAddInFreeSlot(TkqDynIntegerArray& AArr, int AValue) {
  if (AValue < 0) return;
  const int slot = FreeTailStart(AArr);
  if (slot == AArr.size()) AArr.resize(AArr.size() + ListSearch::GrowDelta(int(AArr.size())), -1);
  AArr[slot] = AValue;
}

void IntArrTrimFree(TkqDynIntegerArray& AArr) {
  AArr.resize(FreeTailStart(AArr));
}

int PackedArrSize(const void* ABlock) {
  const auto* bytes = static_cast<const quint8*>(ABlock);
  return bytes[0] * bytes[1] + 2;
}
