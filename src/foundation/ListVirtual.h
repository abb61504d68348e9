#pragma once

// TkqListVirtual: a growable list of fixed-size records in one block of memory. Not locked;
// the list owns its block.

#include <cstddef>
#include <vector>

#include "rtl/Classes.h"

// Growable containers with an optional sorted mode. Capacities grow by the capacity / 4 above
// 64, by 4 below 9 and by 16 otherwise (0, 4, 8, 12, 28, 44, 60, 76, 95, 118, ...). Indices are
// not checked. A sorted Add bisects: an equal item is kept once (dupIgnore, returning its
// index), raises EkqParamOutOfValidRangeError (dupError) or is inserted before the one found
// (dupAccept). Bisection stops at the first probe that compares equal; when nothing is equal
// the index is the insertion point. No list locks anything.

// Records of a fixed size in one block of memory. The list owns the block, never what a
// record refers to.
class TkqListVirtual : public TObject {
 public:
  explicit TkqListVirtual(int AItemSize);
  // Frees the block without calling Delete: a subclass whose Delete releases what a record
  // refers to calls Clear in its own destructor.
  ~TkqListVirtual() override;

  int ItemSize() const { return FItemSize; }
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates AValue) { FDuplicates = AValue; }
  bool Sorted() const { return FSorted; }
  // Setting True sorts at once.
  void SetSorted(bool AValue);
  int Capacity() const { return FCapacity; }
  // Records beyond a smaller capacity are dropped without Delete.
  void SetCapacity(int AValue);
  int Count() const { return FCount; }
  // New records are zero-filled; a smaller count calls Delete from the last record down.
  void SetCount(int AValue);

  // Count 0 (through Delete), then capacity 0.
  void Clear();
  void* Get(int AIndex);
  const void* Get(int AIndex) const;
  int GetIdxByValPtr(const void* AItemPtr) const;
  // Moves the later records down by one.
  virtual void Delete(int AIndex);
  // Copies ItemSize bytes from AValuePtr into place AIndex, whatever the sorted mode.
  void Insert(int AIndex, const void* AValuePtr);
  int Add(const void* AValuePtr);
  void Sort();
  int IndexOf_Item(const void* ASearchPtr) const;
  bool Find_Item(const void* ASearchPtr, int& AIndex) const;
  // Find_Item's index when sorted, IndexOf_Item otherwise; -1 when not found.
  int SmartSearch_Item(const void* ASearchPtr) const;

 protected:
  virtual void Grow();
  // Compares the record at AItem with the record at ACompare (negative, 0, positive). The base
  // compares the two addresses; lists that sort or search override it.
  virtual int Compare_Item(const void* AItem, const void* ACompare) const;
  void QuickSort_Internal(int L, int R);

 private:
  int FItemSize;
  std::vector<std::byte> FMemory;
  TDuplicates FDuplicates = dupIgnore;
  bool FSorted = false;
  int FCapacity = 0;
  int FCount = 0;
};
