// TkqListVirtual: the record block, growth, insertion, bisection and the quicksort over raw
// records. Not locked: one thread at a time.

#include "foundation/ListVirtual.h"

#include <QVarLengthArray>
#include <cstring>

#include "foundation/Errors.h"
#include "foundation/ListSearch.h"

using namespace ListSearch;

TkqListVirtual::TkqListVirtual(int AItemSize) : FItemSize(AItemSize) {
  if (AItemSize < 1)
    throw EkqParamOutOfValidRangeError(
        QStringLiteral("Record size %1 is not positive").arg(AItemSize));
}

TkqListVirtual::~TkqListVirtual() = default;

void TkqListVirtual::SetSorted(bool AValue) {
  FSorted = AValue;
  // Turning sorting on sorts at once, so later bisection sees ordered records; turning it off
  // keeps the current order.
  if (AValue) Sort();
}

void TkqListVirtual::SetCapacity(int AValue) {
  AValue = qMax(0, AValue);
  if (AValue == FCapacity) return;
  // A fresh zeroed block takes the old bytes up to the smaller size: shrinking capacity 10 holding
  // 8 records to 5 keeps records 0 to 4, and the count becomes 5.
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
    // New records are zeroed. Shrinking removes records from the end, where Delete moves nothing.
    std::memset(Get(FCount), 0, size_t(AValue - FCount) * size_t(FItemSize));
    FCount = AValue;
  }
  while (FCount > AValue) Delete(FCount - 1);
}

void TkqListVirtual::Clear() {
  SetCount(0);
  SetCapacity(0);
}

void* TkqListVirtual::Get(int AIndex) {
  // There is no bounds check, and the pointer holds only until the capacity changes, because the
  // block is then replaced.
  return FMemory.data() + size_t(AIndex) * size_t(FItemSize);
}

const void* TkqListVirtual::Get(int AIndex) const {
  return FMemory.data() + size_t(AIndex) * size_t(FItemSize);
}

int TkqListVirtual::GetIdxByValPtr(const void* AItemPtr) const {
  const auto offset = qintptr(AItemPtr) - qintptr(FMemory.data());
  // A pointer into the middle of a record gives that record's index.
  return int(offset / FItemSize);
}

void TkqListVirtual::Delete(int AIndex) {
  // Later records move down one place, and the former last slot keeps its old bytes.
  std::memmove(Get(AIndex), Get(AIndex + 1), size_t(FCount - AIndex - 1) * size_t(FItemSize));
  --FCount;
}

void TkqListVirtual::Insert(int AIndex, const void* AValuePtr) {
  // The value may lie inside the block, which growing and moving change.
  QVarLengthArray<std::byte, 64> value(FItemSize);
  std::memcpy(value.data(), AValuePtr, size_t(FItemSize));
  if (FCount == FCapacity) Grow();
  std::memmove(Get(AIndex + 1), Get(AIndex), size_t(FCount - AIndex) * size_t(FItemSize));
  std::memcpy(Get(AIndex), value.data(), size_t(FItemSize));
  ++FCount;
}

int TkqListVirtual::Add(const void* AValuePtr) {
  int index = FCount;
  // Unsorted adds append at FCount. Sorted ones insert where bisection points, and when an equal
  // record keeps the new one out, the returned index is that record's.
  if (!FSorted || SortedAddInserts(Find_Item(AValuePtr, index), FDuplicates))
    Insert(index, AValuePtr);
  return index;
}

void TkqListVirtual::Sort() {
  if (!FMemory.empty() && FCount > 0) QuickSort_Internal(0, FCount - 1);
}

int TkqListVirtual::IndexOf_Item(const void* ASearchPtr) const {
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
  // GrowDelta: a capacity of 0 grows to 4, 20 to 36, and 100 to 125.
  SetCapacity(FCapacity + GrowDelta(FCapacity));
}

int TkqListVirtual::Compare_Item(const void* AItem, const void* ACompare) const {
  // It compares the two pointers as addresses, not the bytes of the records they point at.
  return CompareAddresses(AItem, ACompare);
}

void TkqListVirtual::QuickSort_Internal(int L, int R) {
  const size_t size = size_t(FItemSize);
  // The pivot is copied into its own buffer because exchanges move records within the block, so a
  // pointer into the block would see the pivot change during the partition.
  std::vector<std::byte> pivot(size);
  QuickSortRange(
      L, R, [&](int i) { std::memcpy(pivot.data(), Get(i), size); },
      [&](int i) { return Compare_Item(Get(i), pivot.data()); },
      [&](int i, int j) {
        // The two records trade all FItemSize bytes in place, with no third record buffer.
        auto* a = static_cast<std::byte*>(Get(i));
        std::swap_ranges(a, a + size, static_cast<std::byte*>(Get(j)));
      });
}
