#pragma once

// TkqSharedStringsOptmizer_Core: interns path segments so that many paths share their storage.
// Safe from several threads (two reader/writer locks); the store owns every segment.

#include <QString>
#include <QStringView>
#include <memory>

#include "foundation/CommonTypes.h"
#include "foundation/ListVirtual.h"

class TkqMultiReadExclusiveWrite_CounterLock;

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
