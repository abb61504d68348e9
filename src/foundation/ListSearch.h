#pragma once

// The growth, search and sort steps that the foundation's lists share. Header-only; no state.

#include <functional>

#include "foundation/Errors.h"
#include "rtl/Classes.h"

namespace ListSearch {

inline int GrowDelta(int ACapacity) {
  if (ACapacity > 64) return ACapacity / 4;
  return ACapacity < 9 ? 4 : 16;
}

inline int CompareAddresses(const void* A, const void* B) {
  if (std::less<const void*>()(A, B)) return -1;
  return std::less<const void*>()(B, A) ? 1 : 0;
}

// Bisection over Count items; ACompareAt(i) compares item i with the key.
template <class CompareAt>
bool Bisect(int ACount, const CompareAt& ACompareAt, int& AIndex) {
  bool found = false;
  int lo = 0;
  int hi = ACount - 1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    const int c = ACompareAt(mid);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        lo = mid;
      }
    }
  }
  AIndex = lo;
  return found;
}

template <class MatchesAt>
int LinearIndex(int ACount, const MatchesAt& AMatchesAt) {
  for (int i = 0; i < ACount; ++i)
    if (AMatchesAt(i)) return i;
  return -1;
}

// Linear search in an unsorted list, bisection in a sorted one; -1 when not found.
template <class Find, class IndexOf>
int SmartSearch(bool ASorted, const Find& AFind, const IndexOf& AIndexOf) {
  if (!ASorted) return AIndexOf();
  int index = 0;
  return AFind(index) ? index : -1;
}

// Whether a sorted Add inserts, given whether bisection found an equal item.
inline bool SortedAddInserts(bool AFound, TDuplicates ADuplicates) {
  if (!AFound || ADuplicates == dupAccept) return true;
  if (ADuplicates == dupError) throw EkqParamOutOfValidRangeError(QString());
  return false;
}

// Quick sort of L..R around the middle item: ATakePivot(i) remembers item i as the pivot,
// AComparePivot(i) compares item i with it, AExchange(i, j) swaps two items. Not stable.
template <class TakePivot, class ComparePivot, class Exchange>
void QuickSortRange(int L, int R, const TakePivot& ATakePivot, const ComparePivot& AComparePivot,
                    const Exchange& AExchange) {
  do {
    int i = L;
    int j = R;
    ATakePivot(L + (R - L) / 2);
    do {
      while (AComparePivot(i) < 0) ++i;
      while (AComparePivot(j) > 0) --j;
      if (i <= j) {
        if (i != j) AExchange(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (L < j) QuickSortRange(L, j, ATakePivot, AComparePivot, AExchange);
    L = i;
  } while (L < R);
}

}  // namespace ListSearch
