// Small memory helpers. No state.

#include "foundation/MemHelpers.h"

#include <cstring>

#include "rtl/SysUtils.h"

void MemZero(void* APtr, int ACount) {
  // Debug builds stop on a negative count, or on a null pointer with bytes to fill; release builds
  // fall through to the guard below, which then writes nothing.
  Q_ASSERT(ACount >= 0 && (APtr != nullptr || ACount == 0));
  if (APtr != nullptr && ACount > 0) std::memset(APtr, 0, static_cast<size_t>(ACount));
}

QString MemStrOfChar(int ACount, QChar AChar) {
  return StringOfChar(AChar, ACount);
}

TkqDynPointerArray PtrArrCollect(std::initializer_list<void*> APtrs) {
  TkqDynPointerArray result;
  for (void* p : APtrs) {
    // A null entry is dropped, so {a, nullptr, b} gives an array of two entries, a then b.
    if (p != nullptr) result.append(p);
  }
  return result;
}

TkqDynPointerArray PtrArrConcat(const TkqDynPointerArray& A, const TkqDynPointerArray& B) {
  return A + B;
}
