/*
 * Growable lists, a collection with lookup by name, integer arrays with a free tail, and a store
 * that interns text segments. TkqListVirtual keeps fixed-size records in one byte block and
 * TkqList keeps pointers. Both append, or, when sorted, bisect for the insert position, and both
 * use the growth, bisection and quick sort helpers here. The interning store splits text at
 * delimiters and keeps each distinct segment's UTF-16 bytes once in a details list. A sorted
 * lookup list of indices into that list answers whether a segment is already stored. Two
 * readers-writer locks guard the store; when both are held, the lookup lock is taken before the
 * details lock.
 */
#include "foundation/UkqContainers.h"

#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include "foundation/Errors.h"
#include "foundation/StringPrimitives.h"
#include "foundation/Thread.h"
#include "rtl/SysUtils.h"

namespace {

// Small lists grow by 4, middle ones by 16 and large ones by a quarter. For example, capacity 0
// grows to 4, 8 to 12, 12 to 28, and 76 to 95.
int GrowDelta(int ACapacity) {
  if (ACapacity > 64) return ACapacity / 4;
  return ACapacity < 9 ? 4 : 16;
}

int CompareAddresses(const void* A, const void* B) {
  // std::less gives a total order even for pointers into unrelated objects, which the built-in <
  // does not promise.
  if (std::less<const void*>()(A, B)) return -1;
  return std::less<const void*>()(B, A) ? 1 : 0;
}

// Bisection over Count items; ACompareAt(i) compares item i with the key.
template <class CompareAt>
bool Bisect(int ACount, const CompareAt& ACompareAt, int& AIndex) {
  // A negative compare means item mid sorts before the key, so the search moves right. On a miss,
  // lo ends at the insert position that keeps the order. For example, for items 10, 20, 30 and key
  // 25, lo goes 0→2, hi goes 2→1, and AIndex is 2.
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
        // With lo set to mid and hi to mid-1, the loop ends at the first equal item probed. With
        // duplicates, that need not be the first of the equal items.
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
  // A sorted list uses bisection and maps a miss to -1, so the insert position Find leaves is not
  // passed on.
  if (!ASorted) return AIndexOf();
  int index = 0;
  return AFind(index) ? index : -1;
}

// Whether a sorted Add inserts, given whether bisection found an equal item.
bool SortedAddInserts(bool AFound, TDuplicates ADuplicates) {
  // With any other setting, an equal item is kept once. Add then returns the index of the item
  // already stored.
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
    // The pivot is copied out because exchanges move the middle item. Both scans stop at an item
    // equal to the pivot value, which lies in L..R.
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
    // The left part recurses and the right part loops, which keeps one level of recursion out of
    // every split.
    if (L < j) QuickSortRange(L, j, ATakePivot, AComparePivot, AExchange);
    L = i;
  } while (L < R);
}

}  // namespace

// ---- TkqListVirtual ----

TkqListVirtual::TkqListVirtual(int AItemSize) : FItemSize(AItemSize) {
  // The item size sets every byte offset, so a zero or negative size cannot be used.
  if (AItemSize < 1)
    throw EkqParamOutOfValidRangeError(
        QStringLiteral("Record size %1 is not positive").arg(AItemSize));
}

TkqListVirtual::~TkqListVirtual() = default;

void TkqListVirtual::SetSorted(bool AValue) {
  // Turning sorting on sorts the items at once. Turning it off keeps their current order.
  FSorted = AValue;
  if (AValue) Sort();
}

void TkqListVirtual::SetCapacity(int AValue) {
  AValue = qMax(0, AValue);
  if (AValue == FCapacity) return;
  // Value-initialised bytes are zero, so new capacity holds zeroed items. Shrinking cuts off the
  // items past the new capacity and lowers Count with it.
  std::vector<std::byte> block(size_t(AValue) * size_t(FItemSize));
  std::copy_n(FMemory.begin(), qMin(block.size(), FMemory.size()), block.begin());
  FMemory.swap(block);
  FCapacity = AValue;
  FCount = qMin(FCount, FCapacity);
}

void TkqListVirtual::SetCount(int AValue) {
  AValue = qMax(0, AValue);
  if (AValue > FCapacity) SetCapacity(AValue);
  if (AValue > FCount) {
    // New items are zero-filled, which matters when growing Count within the existing capacity,
    // since those bytes may hold old data.
    std::memset(Get(FCount), 0, size_t(AValue - FCount) * size_t(FItemSize));
    FCount = AValue;
  }
  while (FCount > AValue) Delete(FCount - 1);
}

void TkqListVirtual::Clear() {
  // The count drops first, then the block is released.
  SetCount(0);
  SetCapacity(0);
}

void* TkqListVirtual::Get(int AIndex) {
  // There is no bounds check. Get(Count) is used as the place just past the last item.
  return FMemory.data() + size_t(AIndex) * size_t(FItemSize);
}

const void* TkqListVirtual::Get(int AIndex) const {
  return FMemory.data() + size_t(AIndex) * size_t(FItemSize);
}

int TkqListVirtual::GetIdxByValPtr(const void* AItemPtr) const {
  // Works by byte offset from the block's start divided by the item size. For example, with 8-byte
  // items, a pointer 24 bytes in gives index 3. The pointer must lie inside the block.
  const auto offset = qintptr(AItemPtr) - qintptr(FMemory.data());
  return int(offset / FItemSize);
}

void TkqListVirtual::Delete(int AIndex) {
  // AIndex must be in 0..Count-1. The items after it move down one slot.
  std::memmove(Get(AIndex), Get(AIndex + 1), size_t(FCount - AIndex - 1) * size_t(FItemSize));
  --FCount;
}

void TkqListVirtual::Insert(int AIndex, const void* AValuePtr) {
  // The value may lie inside the block, which growing and moving change.
  QVarLengthArray<std::byte, 64> value(FItemSize);
  // Holds up to 64 bytes without a heap allocation.
  std::memcpy(value.data(), AValuePtr, size_t(FItemSize));
  if (FCount == FCapacity) Grow();
  std::memmove(Get(AIndex + 1), Get(AIndex), size_t(FCount - AIndex) * size_t(FItemSize));
  std::memcpy(Get(AIndex), value.data(), size_t(FItemSize));
  ++FCount;
}

int TkqListVirtual::Add(const void* AValuePtr) {
  // Unsorted lists append. In sorted ones, Find_Item overwrites index with the insert position or
  // with the equal item's index.
  int index = FCount;
  if (!FSorted || SortedAddInserts(Find_Item(AValuePtr, index), FDuplicates))
    Insert(index, AValuePtr);
  return index;
}

void TkqListVirtual::Sort() {
  if (!FMemory.empty() && FCount > 0) QuickSort_Internal(0, FCount - 1);
}

int TkqListVirtual::IndexOf_Item(const void* ASearchPtr) const {
  // Compare_Item receives the item's address in the block, not a copy of it.
  return LinearIndex(FCount, [&](int i) { return Compare_Item(Get(i), ASearchPtr) == 0; });
}

bool TkqListVirtual::Find_Item(const void* ASearchPtr, int& AIndex) const {
  return Bisect(
      FCount, [&](int i) { return Compare_Item(Get(i), ASearchPtr); }, AIndex);
}

int TkqListVirtual::SmartSearch_Item(const void* ASearchPtr) const {
  return SmartSearch(
      FSorted, [&](int& index) { return Find_Item(ASearchPtr, index); },
      [&] { return IndexOf_Item(ASearchPtr); });
}

void TkqListVirtual::Grow() {
  SetCapacity(FCapacity + GrowDelta(FCapacity));
}

int TkqListVirtual::Compare_Item(const void* AItem, const void* ACompare) const {
  // Compares the two addresses, so without a different comparison, order and equality follow item
  // position in memory.
  return CompareAddresses(AItem, ACompare);
}

void TkqListVirtual::QuickSort_Internal(int L, int R) {
  const size_t size = size_t(FItemSize);
  // The pivot gets its own buffer because swapping items rewrites the bytes at its old place.
  std::vector<std::byte> pivot(size);
  QuickSortRange(
      L, R, [&](int i) { std::memcpy(pivot.data(), Get(i), size); },
      [&](int i) { return Compare_Item(Get(i), pivot.data()); },
      [&](int i, int j) {
        auto* a = static_cast<std::byte*>(Get(i));
        std::swap_ranges(a, a + size, static_cast<std::byte*>(Get(j)));
      });
}

// ---- TkqList ----

void TkqList::SetSorted(bool AValue) {
  FSorted = AValue;
  if (AValue) Sort();
}

void TkqList::SetCapacity(int AValue) {
  AValue = qMax(0, AValue);
  if (AValue == FCapacity) return;
  // Items past the new capacity are dropped from the count before the copy, so only kept pointers
  // move. New slots are null.
  FCount = qMin(FCount, AValue);
  std::vector<void*> items(size_t(AValue), nullptr);
  std::copy_n(FItems.begin(), FCount, items.begin());
  FItems.swap(items);
  FCapacity = AValue;
}

int TkqList::Add(void* AItem) {
  int index = FCount;
  if (!FSorted || SortedAddInserts(Find_Item(AItem, index), FDuplicates)) Insert(index, AItem);
  return index;
}

void TkqList::Insert(int AIndex, void* AItem) {
  if (FCount == FCapacity) Grow();
  // Shifts items AIndex..Count-1 up by one, from the top down, so no pointer is overwritten before
  // it is moved.
  std::copy_backward(FItems.begin() + AIndex, FItems.begin() + FCount, FItems.begin() + FCount + 1);
  FItems[AIndex] = AItem;
  ++FCount;
}

void TkqList::Delete(int AIndex) {
  std::copy(FItems.begin() + AIndex + 1, FItems.begin() + FCount, FItems.begin() + AIndex);
  --FCount;
}

void TkqList::Clear() {
  // Only the pointers are dropped. The items they point to are not freed here.
  FCount = 0;
  SetCapacity(0);
}

void TkqList::Sort() {
  if (!FItems.empty() && FCount > 0) QuickSort_Internal(0, FCount - 1);
}

int TkqList::IndexOf_Item(const void* AItem) const {
  return LinearIndex(FCount, [&](int i) { return Compare_Item(FItems[i], AItem) == 0; });
}

bool TkqList::Find_Item(const void* AItem, int& AIndex) const {
  return Bisect(
      FCount, [&](int i) { return Compare_Item(FItems[i], AItem); }, AIndex);
}

int TkqList::SmartSearch_Item(const void* AItem) const {
  return SmartSearch(
      FSorted, [&](int& index) { return Find_Item(AItem, index); },
      [&] { return IndexOf_Item(AItem); });
}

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
  // Returns an empty string.
  return QString();
}

void TkqList::Grow() {
  SetCapacity(FCapacity + GrowDelta(FCapacity));
}

int TkqList::Compare_Item(const void* AItem, const void* ACompare) const {
  return CompareAddresses(AItem, ACompare);
}

int TkqList::Compare_PChar(const void*, const QChar*) const {
  // Here every item compares equal, so IndexOf_Str, IndexOf_Car and the PChar compare find item 0
  // in any non-empty list.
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
  QuickSortRange(
      L, R, [&](int i) { pivot = FItems[i]; },
      [&](int i) { return Compare_Item(FItems[i], pivot); },
      [&](int i, int j) { std::swap(FItems[i], FItems[j]); });
}

void TkqList::InsertionSort_Internal(int L, int R) {
  // Selects the smallest item first and puts it at L as a sentinel.
  if (R <= L) return;
  int smallest = L;
  for (int i = L + 1; i <= R; ++i)
    if (Compare_Item(FItems[i], FItems[smallest]) < 0) smallest = i;
  std::swap(FItems[L], FItems[smallest]);
  // The smallest item at L stops every scan.
  for (int i = L + 2; i <= R; ++i) {
    void* item = FItems[i];
    int j = i;
    for (; Compare_Item(FItems[j - 1], item) > 0; --j) FItems[j] = FItems[j - 1];
    FItems[j] = item;
  }
}

// ---- Collections ----

void TkqCollectionItemEx::Assign(const TPersistent* ASource) {
  // Copies the data and name from any TkqCollectionItemEx, including subclasses. Other sources go
  // to the base class.
  if (const auto* source = dynamic_cast<const TkqCollectionItemEx*>(ASource)) {
    FData = source->FData;
    FNameID = source->FNameID;
    return;
  }
  TCollectionItem::Assign(ASource);
}

TkqCollectionItemEx* TkqCollection::GetItemByNameID(const QString& ANameID) const {
  // Compares trimmed, XpalLowerCase-converted names on both sides and returns the first match.
  // Items that are not TkqCollectionItemEx are skipped.
  const QString wanted = XpalLowerCase(Trim(ANameID));
  for (int i = 0; i < Count(); ++i) {
    auto* item = dynamic_cast<TkqCollectionItemEx*>(Items(i));
    if (item && XpalLowerCase(Trim(item->NameID())) == wanted) return item;
  }
  return nullptr;
}

void TkqCollection::SwapItemsIdx(int AIdx1, int AIdx2) {
  // Equal or out-of-range indices do nothing.
  if (AIdx1 == AIdx2 || AIdx1 < 0 || AIdx2 < 0 || AIdx1 >= Count() || AIdx2 >= Count()) return;
  const int lo = qMin(AIdx1, AIdx2);
  const int hi = qMax(AIdx1, AIdx2);
  // The low item is fetched before the high item is given index lo, since Items(lo) would then no
  // longer return it.
  TCollectionItem* low = Items(lo);
  Items(hi)->SetIndex(lo);
  low->SetIndex(hi);
}

void TkqCollection::Update(TCollectionItem* AItem) {
  TCollection::Update(AItem);
  if (FOnUpdate) FOnUpdate(AItem);
}

void TkqCollection::Notify(TCollectionItem* AItem, TCollectionNotification AAction) {
  TCollection::Notify(AItem, AAction);
  // Passes the collection itself, not the item, to FOnUpdate.
  if (FOnUpdate) FOnUpdate(this);
}

// ---- Integer arrays with free slots ----

namespace {

// Index of the first entry of the free tail.
int FreeTailStart(const TkqDynIntegerArray& AArr) {
  int end = int(AArr.size());
  while (end > 0 && AArr[end - 1] < 0) --end;
  return end;
}

}  // namespace

void IntArrAddInFreeSlot(TkqDynIntegerArray& AArr, int AValue) {
  // A negative value would read as a free slot, so it is not stored.
  if (AValue < 0) return;
  const int slot = FreeTailStart(AArr);
  // With no free tail, the array grows by GrowDelta of its size, and new slots are set to -1. An
  // empty array grows to 4 entries and gets the value in slot 0.
  if (slot == AArr.size()) AArr.resize(AArr.size() + GrowDelta(int(AArr.size())), -1);
  AArr[slot] = AValue;
}

void IntArrTrimFree(TkqDynIntegerArray& AArr) {
  AArr.resize(FreeTailStart(AArr));
}

int PackedArrSize(const void* ABlock) {
  const auto* bytes = static_cast<const quint8*>(ABlock);
  // The size is the product of the first two bytes plus 2. For example, bytes 3 and 4 give 14.
  return bytes[0] * bytes[1] + 2;
}

// ---- Interning store ----

namespace {

using TItemDetails = TkqSharedStringsOptmizer_ItemDetails;

// Byte by byte over the shorter length, then the shorter first; a missing buffer first.
int CompareSegments(const TItemDetails& A, const TItemDetails& B) {
  // If both buffers are missing, the result is 0.
  if (!A.BytesPtr || !B.BytesPtr) return int(A.BytesPtr != nullptr) - int(B.BytesPtr != nullptr);
  // The order is by raw bytes, not by characters. Bisection only needs it to be consistent.
  const int c = std::memcmp(A.BytesPtr, B.BytesPtr, size_t(qMin(A.BytesLen, B.BytesLen)));
  if (c != 0) return c;
  return A.BytesLen < B.BytesLen ? -1 : A.BytesLen > B.BytesLen ? 1 : 0;
}

bool EndsSegment(QChar AChar) {
  return QStringView(u"#&/:?\\").contains(AChar);
}

bool ContinuesSegmentEnd(QChar AChar) {
  return QStringView(u"/\\:").contains(AChar);
}

QList<QStringView> SplitSegments(QStringView AStr) {
  QList<QStringView> segments;
  qsizetype start = 0;
  qsizetype i = 0;
  while (i < AStr.size()) {
    if (!EndsSegment(AStr[i++])) continue;
    while (i < AStr.size() && ContinuesSegmentEnd(AStr[i])) ++i;
    segments << AStr.sliced(start, i - start);
    start = i;
  }
  if (start < AStr.size()) segments << AStr.sliced(start);
  return segments;
}

// The matching End call runs in the destructor, so the lock is released when a call in its scope
// throws.
class ReadLocked {
 public:
  explicit ReadLocked(TkqMultiReadExclusiveWrite_CounterLock& ALock) : FLock(ALock) {
    FLock.BeginRead();
  }
  ~ReadLocked() { FLock.EndRead(); }
  ReadLocked(const ReadLocked&) = delete;
  ReadLocked& operator=(const ReadLocked&) = delete;

 private:
  TkqMultiReadExclusiveWrite_CounterLock& FLock;
};

class WriteLocked {
 public:
  explicit WriteLocked(TkqMultiReadExclusiveWrite_CounterLock& ALock) : FLock(ALock) {
    FLock.BeginWrite();
  }
  ~WriteLocked() { FLock.EndWrite(); }
  WriteLocked(const WriteLocked&) = delete;
  WriteLocked& operator=(const WriteLocked&) = delete;

 private:
  TkqMultiReadExclusiveWrite_CounterLock& FLock;
};

}  // namespace

TkqSharedStringsOptmizer_ListLookup::TkqSharedStringsOptmizer_ListLookup(
    const TkqSharedStringsOptmizer_ListDetails* ADetails)
    : TkqListVirtual(sizeof(int)), FDetails(ADetails) {
  // Items are int indices into the details list, kept in segment order so that Find and Insert can
  // bisect.
  SetSorted(true);
}

// The key is compared by content, so it needs no entry in the details list.
bool TkqSharedStringsOptmizer_ListLookup::FindSegment(const TItemDetails& AKey, int& AIndex) const {
  return Bisect(
      Count(), [&](int i) { return CompareSegments(FDetails->Details(DetailsIdx(i)), AKey); },
      AIndex);
}

int TkqSharedStringsOptmizer_ListLookup::Compare_Item(const void* AItem,
                                                      const void* ACompare) const {
  return CompareSegments(FDetails->Details(*static_cast<const int*>(AItem)),
                         FDetails->Details(*static_cast<const int*>(ACompare)));
}

// Lock order: lookup before details. The details list changes only under both write locks
// (adding a segment holds the lookup's too), so a lookup reader may read the details.
TkqSharedStringsOptmizer_Core::TkqSharedStringsOptmizer_Core()
    : FListDetails(std::make_unique<TkqSharedStringsOptmizer_ListDetails>()),
      FListLookup(std::make_unique<TkqSharedStringsOptmizer_ListLookup>(FListDetails.get())),
      FLockLookup(std::make_unique<TkqMultiReadExclusiveWrite_CounterLock>(mrewWriter)),
      FLockDetails(std::make_unique<TkqMultiReadExclusiveWrite_CounterLock>(mrewWriter)) {}

TkqSharedStringsOptmizer_Core::~TkqSharedStringsOptmizer_Core() {
  // Frees every stored segment buffer without locking, since no other thread may use the store
  // while it is being destroyed.
  ClearUnlocked(true);
}

void TkqSharedStringsOptmizer_Core::GetAsIndices(const QString& AStr,
                                                 TkqDynIntegerArray& AIndices) {
  // Marks every existing slot free so that it is reused. The free tail is trimmed afterwards,
  // leaving one index per segment, in order.
  AIndices.fill(-1);
  for (QStringView segment : SplitSegments(AStr)) IntArrAddInFreeSlot(AIndices, Intern(segment));
  IntArrTrimFree(AIndices);
}

int TkqSharedStringsOptmizer_Core::Intern(QStringView ASegment) {
  // The length is in bytes, two per UTF-16 unit. The const_cast only fits the struct; the key's
  // bytes are only read.
  const TItemDetails key{int(ASegment.size() * 2), const_cast<char16_t*>(ASegment.utf16())};
  int at = 0;
  {
    ReadLocked lookup(*FLockLookup);
    if (FListLookup->FindSegment(key, at)) return FListLookup->DetailsIdx(at);
  }
  WriteLocked lookup(*FLockLookup);
  // Searches again under the write lock, because another thread may have added the segment between
  // the two locks. A miss also sets at to the insert position.
  if (FListLookup->FindSegment(key, at)) return FListLookup->DetailsIdx(at);
  // The copy is owned by the unique_ptr until the details list has taken it, so it is freed if Add
  // throws.
  auto bytes = std::make_unique<std::byte[]>(size_t(key.BytesLen));
  std::memcpy(bytes.get(), key.BytesPtr, size_t(key.BytesLen));
  const TItemDetails stored{key.BytesLen, bytes.get()};
  int index = 0;
  {
    WriteLocked details(*FLockDetails);
    index = FListDetails->Add(&stored);
  }
  bytes.release();  // the details list holds it now
  // Inserting at the bisected position keeps the lookup sorted without a new sort.
  FListLookup->Insert(at, &index);
  return index;
}

QString TkqSharedStringsOptmizer_Core::GetAsStrFromIdxToIdx(const TkqDynIntegerArray& AIndices,
                                                            int AFromIdx, int AToIdx) const {
  const int from = qMax(0, AFromIdx);
  // The range is clamped to the array. When from exceeds to, the result is an empty string.
  const int to = qMin(int(AIndices.size()) - 1, AToIdx);
  ReadLocked details(*FLockDetails);
  QString text;
  for (int i = from; i <= to; ++i) {
    const int index = AIndices[i];
    // A free slot (-1) or an index past the store throws, with nothing returned.
    if (index < 0 || index >= FListDetails->Count())
      throw EkqParamOutOfValidRangeError(
          QStringLiteral("Segment index %1 is not in the store").arg(index));
    const TItemDetails& segment = FListDetails->Details(index);
    text.append(QStringView(static_cast<const char16_t*>(segment.BytesPtr), segment.BytesLen / 2));
  }
  return text;
}

QString TkqSharedStringsOptmizer_Core::GetAsStr(const TkqDynIntegerArray& AIndices) const {
  return GetAsStrFromIdxToIdx(AIndices, 0, int(AIndices.size()) - 1);
}

QString TkqSharedStringsOptmizer_Core::GetAsStrFromIdx(const TkqDynIntegerArray& AIndices,
                                                       int AFromIdx) const {
  return GetAsStrFromIdxToIdx(AIndices, AFromIdx, int(AIndices.size()) - 1);
}

QString TkqSharedStringsOptmizer_Core::GetAsStrToIdx(const TkqDynIntegerArray& AIndices,
                                                     int AToIdx) const {
  return GetAsStrFromIdxToIdx(AIndices, 0, AToIdx);
}

void TkqSharedStringsOptmizer_Core::Clear(bool AResetCapacity) {
  WriteLocked lookup(*FLockLookup);
  // Locks in the same order as Intern: lookup, then details.
  WriteLocked details(*FLockDetails);
  ClearUnlocked(AResetCapacity);
}

void TkqSharedStringsOptmizer_Core::AssignMoveDataStorage(TkqSharedStringsOptmizer_Core& ADest) {
  if (&ADest == this) return;
  WriteLocked lookup(*FLockLookup);
  WriteLocked details(*FLockDetails);
  WriteLocked destLookup(*ADest.FLockLookup);
  WriteLocked destDetails(*ADest.FLockDetails);
  ADest.ClearUnlocked(true);
  // Details are replaced first, so that the new lookup built in the next step points at this
  // store's new details list. The moved lookup keeps pointing at the moved details list, which now
  // belongs to ADest.
  ADest.FListDetails =
      std::exchange(FListDetails, std::make_unique<TkqSharedStringsOptmizer_ListDetails>());
  ADest.FListLookup = std::exchange(
      FListLookup, std::make_unique<TkqSharedStringsOptmizer_ListLookup>(FListDetails.get()));
}

// The caller holds both write locks, or the store is being destroyed.
void TkqSharedStringsOptmizer_Core::ClearUnlocked(bool AResetCapacity) {
  for (int i = 0; i < FListDetails->Count(); ++i)
    delete[] static_cast<std::byte*>(FListDetails->Details(i).BytesPtr);
  FListDetails->SetCount(0);
  FListLookup->SetCount(0);
  // Without AResetCapacity, both lists keep their blocks for reuse.
  if (AResetCapacity) {
    FListDetails->Clear();
    FListLookup->Clear();
  }
}
