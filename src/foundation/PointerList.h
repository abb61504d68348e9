#pragma once

// TkqList: a growable, optionally sorted array of pointers it does not own. Not locked.

#include <QString>
#include <vector>

#include "rtl/Classes.h"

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
