// TkqList: pointer storage, growth, the three search families and the sorts. Not locked: one
// thread at a time.

#include "foundation/PointerList.h"

#include <algorithm>
#include <utility>

#include "foundation/Errors.h"
#include "foundation/ListSearch.h"

using namespace ListSearch;

void TkqList::SetSorted(bool AValue) {
  FSorted = AValue;
  if (AValue) Sort();
}

// Negative values clamp to 0. Example: count 5 and capacity 8, then SetCapacity(3), keeps items 0
// to 2 and sets count to 3. The new vector has exactly AValue slots, and those past FCount are
// null.
void TkqList::SetCapacity(int AValue) {
  AValue = qMax(0, AValue);
  if (AValue == FCapacity) return;
  FCount = qMin(FCount, AValue);
  std::vector<void*> items(size_t(AValue), nullptr);
  std::copy_n(FItems.begin(), FCount, items.begin());
  FItems.swap(items);
  FCapacity = AValue;
}

int TkqList::Add(void* AItem) {
  int index = FCount;
  // When unsorted, the item is appended at FCount. When sorted, Find_Item sets index to the match
  // or insertion point, and SortedAddInserts decides from the result and FDuplicates whether to
  // insert. The index is returned either way.
  if (!FSorted || SortedAddInserts(Find_Item(AItem, index), FDuplicates)) Insert(index, AItem);
  return index;
}

void TkqList::Insert(int AIndex, void* AItem) {
  if (FCount == FCapacity) Grow();
  // The shift runs from the back because the ranges overlap. Example: count 3 and AIndex 1 moves
  // items 1 and 2 to slots 2 and 3. AIndex must lie in 0..FCount.
  std::copy_backward(FItems.begin() + AIndex, FItems.begin() + FCount, FItems.begin() + FCount + 1);
  FItems[AIndex] = AItem;
  ++FCount;
}

void TkqList::Delete(int AIndex) {
  // Moves later items down one slot and keeps the capacity.
  std::copy(FItems.begin() + AIndex + 1, FItems.begin() + FCount, FItems.begin() + AIndex);
  --FCount;
}

// Setting capacity 0 also releases the storage.
void TkqList::Clear() {
  FCount = 0;
  SetCapacity(0);
}

void TkqList::Sort() {
  if (!FItems.empty() && FCount > 0) QuickSort_Internal(0, FCount - 1);
}

int TkqList::IndexOf_Item(const void* AItem) const {
  return LinearIndex(FCount, [&](int i) { return Compare_Item(FItems[i], AItem) == 0; });
}

// Bisection is only meaningful when the items are ordered by Compare_Item.
bool TkqList::Find_Item(const void* AItem, int& AIndex) const {
  return Bisect(
      FCount, [&](int i) { return Compare_Item(FItems[i], AItem); }, AIndex);
}

int TkqList::SmartSearch_Item(const void* AItem) const {
  return SmartSearch(
      FSorted, [&](int& index) { return Find_Item(AItem, index); },
      [&] { return IndexOf_Item(AItem); });
}

// With the base Compare_Str every item compares equal, so the string family needs a subclass
// comparer.
int TkqList::IndexOf_Str(const QString& AStr) const {
  return LinearIndex(FCount, [&](int i) { return Compare_Str(FItems[i], AStr) == 0; });
}

bool TkqList::Find_Str(const QString& AStr, int& AIndex) const {
  return Bisect(
      FCount, [&](int i) { return Compare_Str(FItems[i], AStr); }, AIndex);
}

int TkqList::SmartSearch_Str(const QString& AStr) const {
  return SmartSearch(
      FSorted, [&](int& index) { return Find_Str(AStr, index); },
      [&] { return IndexOf_Str(AStr); });
}

int TkqList::IndexOf_Car(quint32 ACar) const {
  return LinearIndex(FCount, [&](int i) { return Compare_Car(FItems[i], ACar) == 0; });
}

bool TkqList::Find_Car(quint32 ACar, int& AIndex) const {
  return Bisect(
      FCount, [&](int i) { return Compare_Car(FItems[i], ACar); }, AIndex);
}

int TkqList::SmartSearch_Car(quint32 ACar) const {
  return SmartSearch(
      FSorted, [&](int& index) { return Find_Car(ACar, index); },
      [&] { return IndexOf_Car(ACar); });
}

QString TkqList::ExportContentToStr() const {
  return QString();
}

void TkqList::Grow() {
  SetCapacity(FCapacity + GrowDelta(FCapacity));
}

// The base order is address order, which Sort and the sorted Add use.
int TkqList::Compare_Item(const void* AItem, const void* ACompare) const {
  return CompareAddresses(AItem, ACompare);
}

int TkqList::Compare_PChar(const void*, const QChar*) const {
  return 0;
}

int TkqList::Compare_Str(const void*, const QString&) const {
  return 0;
}

int TkqList::Compare_Car(const void*, quint32) const {
  return 0;
}

void TkqList::QuickSort_Internal(int L, int R) {
  const void* pivot = nullptr;
  // The pivot is stored as a value, not an index, because swaps move items while the range is
  // partitioned.
  QuickSortRange(
      L, R, [&](int i) { pivot = FItems[i]; },
      [&](int i) { return Compare_Item(FItems[i], pivot); },
      [&](int i, int j) { std::swap(FItems[i], FItems[j]); });
}

void TkqList::InsertionSort_Internal(int L, int R) {
  if (R <= L) return;
  int smallest = L;
  for (int i = L + 1; i <= R; ++i)
    if (Compare_Item(FItems[i], FItems[smallest]) < 0) smallest = i;
  std::swap(FItems[L], FItems[smallest]);
  // The smallest item at L stops every scan.
  for (int i = L + 2; i <= R; ++i) {
    void* item = FItems[i];
    int j = i;
    // No bound check on j is needed, because the comparison with the item at L is never greater
    // than 0.
    for (; Compare_Item(FItems[j - 1], item) > 0; --j) FItems[j] = FItems[j - 1];
    FItems[j] = item;
  }
}
