#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <memory>
#include <vector>

#include "foundation/CommonTypes.h"
#include "rtl/Classes.h"
#include "rtl/Collection.h"

class TkqMultiReadExclusiveWrite_CounterLock;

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

// A growable array of pointers; it owns none of the things they point to. Searches come in
// three families by key kind (pointer, string, cardinal), each with its own comparer; the base
// compares pointers by address and leaves the string and cardinal comparers to subclasses.
class TkqList : public TObject {
 public:
  TkqList() = default;
  ~TkqList() override = default;

  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates AValue) { FDuplicates = AValue; }
  bool Sorted() const { return FSorted; }
  // Setting True sorts at once.
  void SetSorted(bool AValue);
  int Capacity() const { return FCapacity; }
  // Items beyond a smaller capacity are dropped.
  void SetCapacity(int AValue);
  int Count() const { return FCount; }
  void* Items(int AIndex) const { return FItems[AIndex]; }

  int Add(void* AItem);
  // Stores AItem at AIndex, whatever the sorted mode.
  void Insert(int AIndex, void* AItem);
  void Delete(int AIndex);
  void Replace(int AIndex, void* AItem) { FItems[AIndex] = AItem; }
  void Clear();
  void Sort();

  int IndexOf_Item(const void* AItem) const;
  bool Find_Item(const void* AItem, int& AIndex) const;
  int SmartSearch_Item(const void* AItem) const;
  int IndexOf_Str(const QString& AStr) const;
  virtual bool Find_Str(const QString& AStr, int& AIndex) const;
  int SmartSearch_Str(const QString& AStr) const;
  int IndexOf_Car(quint32 ACar) const;
  bool Find_Car(quint32 ACar, int& AIndex) const;
  int SmartSearch_Car(quint32 ACar) const;

  // The base gives the empty string.
  virtual QString ExportContentToStr() const;

 protected:
  virtual void Grow();
  // Each comparer gives a negative number, 0 or a positive number for the item below, equal to
  // or above the key. The base Compare_Item compares addresses; the others give 0.
  virtual int Compare_Item(const void* AItem, const void* ACompare) const;
  virtual int Compare_PChar(const void* AItem, const QChar* ACompare) const;
  virtual int Compare_Str(const void* AItem, const QString& ACompare) const;
  virtual int Compare_Car(const void* AItem, quint32 ACompare) const;
  void QuickSort_Internal(int L, int R);
  void InsertionSort_Internal(int L, int R);

 private:
  std::vector<void*> FItems;
  TDuplicates FDuplicates = dupIgnore;
  bool FSorted = false;
  int FCapacity = 0;
  int FCount = 0;
};

// An item with a name identifier and a free data pointer (not owned).
class TkqCollectionItemEx : public TCollectionItem {
 public:
  explicit TkqCollectionItemEx(TCollection* ACollection) : TCollectionItem(ACollection) {}

  void* Data() const { return FData; }
  void SetData(void* AValue) { FData = AValue; }
  const QString& NameID() const { return FNameID; }
  void SetNameID(const QString& AValue) { FNameID = AValue; }
  // Copies Data and NameID from another TkqCollectionItemEx; other sources raise.
  void Assign(const TPersistent* ASource) override;

 private:
  void* FData = nullptr;
  QString FNameID;
};

// A collection that reports its owner and calls OnUpdate after every change: with the
// changed item as sender (nil when the whole collection changed), and with the collection
// itself after an item was added or before one is removed.
class TkqCollection : public TCollection {
 public:
  explicit TkqCollection(ItemFactory AFactory) : TCollection(std::move(AFactory)) {}

  TPersistent* GetOwner() const override { return FOwner; }
  void SetOwner(TPersistent* AOwner) { FOwner = AOwner; }
  const TNotifyEvent& OnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(TNotifyEvent AValue) { FOnUpdate = std::move(AValue); }

  // The first item whose trimmed, lower-cased NameID equals ANameID trimmed and lower-cased.
  TkqCollectionItemEx* GetItemByNameID(const QString& ANameID) const;
  // Exchanges two items; nothing happens for equal indices or one out of range.
  void SwapItemsIdx(int AIdx1, int AIdx2);

 protected:
  void Update(TCollectionItem* AItem) override;
  void Notify(TCollectionItem* AItem, TCollectionNotification AAction) override;

 private:
  TPersistent* FOwner = nullptr;
  TNotifyEvent FOnUpdate;
};

// Integer arrays with free slots: entries below 0 are free, and the free ones form the tail.
// Puts AValue (when not negative) into the first entry after the last used one, growing the
// array by the list step with the new entries free.
void IntArrAddInFreeSlot(TkqDynIntegerArray& AArr, int AValue);
// Drops the free tail.
void IntArrTrimFree(TkqDynIntegerArray& AArr);

// Byte size of a packed block whose first byte is its item count and second its item size.
int PackedArrSize(const void* ABlock);

// One interned segment: its UTF-16 bytes in a block of its own.
struct TkqSharedStringsOptmizer_ItemDetails {
  int BytesLen;
  void* BytesPtr;
};

// The segments, in the order they were first seen.
class TkqSharedStringsOptmizer_ListDetails : public TkqListVirtual {
 public:
  TkqSharedStringsOptmizer_ListDetails()
      : TkqListVirtual(sizeof(TkqSharedStringsOptmizer_ItemDetails)) {}
  const TkqSharedStringsOptmizer_ItemDetails& Details(int AIndex) const {
    return *static_cast<const TkqSharedStringsOptmizer_ItemDetails*>(Get(AIndex));
  }
};

// Indices into a details list, sorted by the content of their segments.
class TkqSharedStringsOptmizer_ListLookup : public TkqListVirtual {
 public:
  explicit TkqSharedStringsOptmizer_ListLookup(
      const TkqSharedStringsOptmizer_ListDetails* ADetails);
  int DetailsIdx(int AIndex) const { return *static_cast<const int*>(Get(AIndex)); }
  // Bisection for a segment's bytes.
  bool FindSegment(const TkqSharedStringsOptmizer_ItemDetails& AKey, int& AIndex) const;

 protected:
  int Compare_Item(const void* AItem, const void* ACompare) const override;

 private:
  const TkqSharedStringsOptmizer_ListDetails* FDetails;
};

// Interns path segments: a text is cut after each of "#", "&", "/", ":", "?", "\" together
// with the run of "/", "\", ":" that follows it, and each distinct segment is stored once.
// Safe to use from several threads.
class TkqSharedStringsOptmizer_Core : public TObject {
 public:
  TkqSharedStringsOptmizer_Core();
  ~TkqSharedStringsOptmizer_Core() override;

  // Sets AIndices to the store indices of AStr's segments (reusing its entries as free slots).
  void GetAsIndices(const QString& AStr, TkqDynIntegerArray& AIndices);
  // The segments of the entries AFromIdx..AToIdx of AIndices (kept within the array), joined;
  // empty for a range that runs backwards. An index the store does not hold raises
  // EkqParamOutOfValidRangeError.
  QString GetAsStrFromIdxToIdx(const TkqDynIntegerArray& AIndices, int AFromIdx, int AToIdx) const;
  QString GetAsStr(const TkqDynIntegerArray& AIndices) const;
  QString GetAsStrFromIdx(const TkqDynIntegerArray& AIndices, int AFromIdx) const;
  QString GetAsStrToIdx(const TkqDynIntegerArray& AIndices, int AToIdx) const;

  // Frees every segment; with AResetCapacity the lists release their memory too.
  void Clear(bool AResetCapacity);
  // Hands the stored segments to ADest (whose own are freed) and starts empty.
  void AssignMoveDataStorage(TkqSharedStringsOptmizer_Core& ADest);

 private:
  int Intern(QStringView ASegment);
  void ClearUnlocked(bool AResetCapacity);

  std::unique_ptr<TkqSharedStringsOptmizer_ListDetails> FListDetails;
  std::unique_ptr<TkqSharedStringsOptmizer_ListLookup> FListLookup;
  std::unique_ptr<TkqMultiReadExclusiveWrite_CounterLock> FLockLookup;
  std::unique_ptr<TkqMultiReadExclusiveWrite_CounterLock> FLockDetails;
};
