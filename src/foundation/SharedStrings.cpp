// TkqSharedStringsOptmizer_Core: splitting texts into segments, interning them and joining
// them back. Safe from several threads (lookup lock before details lock); the store frees every
// segment it holds.

#include "foundation/SharedStrings.h"

#include <cstring>
#include <utility>

#include "foundation/Errors.h"
#include "foundation/IntArrays.h"
#include "foundation/ListSearch.h"
#include "foundation/Thread.h"

namespace {

using TItemDetails = TkqSharedStringsOptmizer_ItemDetails;

// Byte by byte over the shorter length, then the shorter first; a missing buffer first.
int CompareSegments(const TItemDetails& A, const TItemDetails& B) {
  // A missing buffer sorts first: with A's missing and B's present this gives 0 - 1 = -1, and two
  // missing compare equal.
  if (!A.BytesPtr || !B.BytesPtr) return int(A.BytesPtr != nullptr) - int(B.BytesPtr != nullptr);
  const int c = std::memcmp(A.BytesPtr, B.BytesPtr, size_t(qMin(A.BytesLen, B.BytesLen)));
  if (c != 0) return c;
  return A.BytesLen < B.BytesLen ? -1 : A.BytesLen > B.BytesLen ? 1 : 0;
}

// A segment ends after any of these characters; the run of characters in ContinuesSegmentEnd that
// follows joins the same segment.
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
    // i already points past the ending character here, so the following loop takes only the
    // characters after it.
    if (!EndsSegment(AStr[i++])) continue;
    while (i < AStr.size() && ContinuesSegmentEnd(AStr[i])) ++i;
    segments << AStr.sliced(start, i - start);
    start = i;
  }
  if (start < AStr.size()) segments << AStr.sliced(start);
  return segments;
}

// Holds the read lock for its scope. The locks are taken lookup first, details second, as Intern,
// Clear and AssignMoveDataStorage take them.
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

// Each item is an int, an index into the details list, and the list is kept in the order of the
// segments those indices point at.
TkqSharedStringsOptmizer_ListLookup::TkqSharedStringsOptmizer_ListLookup(
    const TkqSharedStringsOptmizer_ListDetails* ADetails)
    : TkqListVirtual(sizeof(int)), FDetails(ADetails) {
  SetSorted(true);
}

// Intern inserts at AIndex after a miss, so the lookup list stays sorted by CompareSegments.
bool TkqSharedStringsOptmizer_ListLookup::FindSegment(const TItemDetails& AKey, int& AIndex) const {
  return ListSearch::Bisect(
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
  ClearUnlocked(true);
}

void TkqSharedStringsOptmizer_Core::GetAsIndices(const QString& AStr,
                                                 TkqDynIntegerArray& AIndices) {
  // Each entry left from an earlier text becomes -1 before the new text's indices go in, so the
  // array's room is used again.
  AIndices.fill(-1);
  for (QStringView segment : SplitSegments(AStr)) IntArrAddInFreeSlot(AIndices, Intern(segment));
  IntArrTrimFree(AIndices);
}

int TkqSharedStringsOptmizer_Core::Intern(QStringView ASegment) {
  // The key points into ASegment itself, without a copy; the length is in bytes, two per UTF-16
  // unit.
  const TItemDetails key{int(ASegment.size() * 2), const_cast<char16_t*>(ASegment.utf16())};
  int at = 0;
  {
    ReadLocked lookup(*FLockLookup);
    if (FListLookup->FindSegment(key, at)) return FListLookup->DetailsIdx(at);
  }
  // Another thread may have added the segment between the read and the write lock, so it is looked
  // for again.
  WriteLocked lookup(*FLockLookup);
  if (FListLookup->FindSegment(key, at)) return FListLookup->DetailsIdx(at);
  // The store keeps its own copy. The unique_ptr frees it if Add raises.
  auto bytes = std::make_unique<std::byte[]>(size_t(key.BytesLen));
  std::memcpy(bytes.get(), key.BytesPtr, size_t(key.BytesLen));
  const TItemDetails stored{key.BytesLen, bytes.get()};
  int index = 0;
  {
    // The details lock is taken inside the lookup's write lock, keeping the lock order, so a
    // lookup reader never sees the details list change.
    WriteLocked details(*FLockDetails);
    index = FListDetails->Add(&stored);
  }
  bytes.release();  // the details list holds it now
  // at is still the insertion place found under this same write lock. The index returned is the
  // segment's place in the details list.
  FListLookup->Insert(at, &index);
  return index;
}

QString TkqSharedStringsOptmizer_Core::GetAsStrFromIdxToIdx(const TkqDynIntegerArray& AIndices,
                                                            int AFromIdx, int AToIdx) const {
  // The range is clamped to the array: with 3 indices, -2 to 9 joins 0 to 2; a range with from
  // above to gives an empty text.
  const int from = qMax(0, AFromIdx);
  const int to = qMin(int(AIndices.size()) - 1, AToIdx);
  ReadLocked details(*FLockDetails);
  QString text;
  for (int i = from; i <= to; ++i) {
    const int index = AIndices[i];
    // An index that is not in the store raises an error instead of reading outside the details
    // list.
    if (index < 0 || index >= FListDetails->Count())
      throw EkqParamOutOfValidRangeError(
          QStringLiteral("Segment index %1 is not in the store").arg(index));
    const TItemDetails& segment = FListDetails->Details(index);
    // BytesLen / 2 turns the byte length back into UTF-16 units.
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
  WriteLocked details(*FLockDetails);
  ClearUnlocked(AResetCapacity);
}

// All four write locks are held, so no reader of either object sees the lists half moved.
void TkqSharedStringsOptmizer_Core::AssignMoveDataStorage(TkqSharedStringsOptmizer_Core& ADest) {
  if (&ADest == this) return;
  WriteLocked lookup(*FLockLookup);
  WriteLocked details(*FLockDetails);
  WriteLocked destLookup(*ADest.FLockLookup);
  WriteLocked destDetails(*ADest.FLockDetails);
  // ADest's own segments are freed before it takes over this object's lists.
  ADest.ClearUnlocked(true);
  ADest.FListDetails =
      std::exchange(FListDetails, std::make_unique<TkqSharedStringsOptmizer_ListDetails>());
  // The first exchange has already put a new details list into FListDetails, so the new lookup is
  // bound to that one, and the lookup moved to ADest keeps pointing at the details list that went
  // with it.
  ADest.FListLookup = std::exchange(
      FListLookup, std::make_unique<TkqSharedStringsOptmizer_ListLookup>(FListDetails.get()));
}

// Each buffer was made by new[] in Intern, so it is freed with delete[] while Details(i) can still
// reach it, before the counts drop to zero.
void TkqSharedStringsOptmizer_Core::ClearUnlocked(bool AResetCapacity) {
  for (int i = 0; i < FListDetails->Count(); ++i)
    delete[] static_cast<std::byte*>(FListDetails->Details(i).BytesPtr);
  FListDetails->SetCount(0);
  FListLookup->SetCount(0);
  if (AResetCapacity) {
    FListDetails->Clear();
    FListLookup->Clear();
  }
}
