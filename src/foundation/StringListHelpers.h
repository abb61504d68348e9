#pragma once

// Helpers on TStringList (fast search, insertion, removal of duplicates, empty items and
// ranges) and TkqMultiStringLists, which owns its lists. Not locked: one thread at a time per
// list.

#include <QString>
#include <memory>
#include <vector>

#include "foundation/CommonTypes.h"
#include "rtl/StringList.h"

// -1 for an empty list; a sorted list's bisection (-1 when not found); otherwise the
// list's own linear search (case-insensitive unless the list is case-sensitive).
int StrListIndexOfFast(const TStringList& AList, const QString& AText);

// Inserts AText with AObject at AIndex (0..Count) through the list's own insertion step,
// also into a sorted list: the caller keeps the order.
void StrListInsertItem(TStringList& AList, int AIndex, const QString& AText, TObject* AObject);

// Removes every later item equal to an earlier one after lower-casing (XpalLowerCase);
// first occurrences stay where they were.
void StrListRemoveDupsCI(TStringList& AList);

// Removes, from the last item to the first, every empty item; with ATrimTest also items
// that are empty after trimming (kept items are not trimmed).
void StrListRemoveEmpty(TStringList& AList, bool ATrimTest);

// Deletes the items ATo down to AFrom (the smallest int as AFrom means 0, as ATo the last
// index); with AFreeObjects each item's object is freed first. Returns the number deleted.
int StrListDeleteRange(TStringList& AList, bool AFreeObjects, int AFrom, int ATo);
// The same; with AFreeList the list itself is freed afterwards. A null list deletes nothing.
int StrListDeleteRange(std::unique_ptr<TStringList>& AList, bool AFreeObjects, bool AFreeList,
                       int AFrom, int ATo);

// A set of string lists of the same initial size, and their concatenation.
class TkqMultiStringLists : public TObject {
 public:
  TkqMultiStringLists();  // no lists, empty Merged
  ~TkqMultiStringLists() override;

  // -1 keeps the current value of either count, other negative values count as 0. Lists
  // beyond the new list count are freed; each new list holds AStrCnt empty strings; lists
  // that already existed keep their contents.
  void SetSizes(int AListCnt, int AStrCnt);
  // Clears Merged, then appends every string of every list, lists in order.
  void MergeLists();

  int ListCnt() const { return FListCnt; }
  int StrCnt() const { return FStrCnt; }
  // The lists, owned by this object.
  TkqDynCStringsArray Lists() const;
  TStringList& Merged() const { return *FMerged; }

 private:
  int FListCnt = 0;
  int FStrCnt = 0;
  std::vector<std::unique_ptr<TStringList>> FLists;
  std::unique_ptr<TStringList> FMerged;
};
