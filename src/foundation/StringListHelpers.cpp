// TStringList helpers and TkqMultiStringLists. No state.

#include "foundation/StringListHelpers.h"

#include <QSet>
#include <limits>

#include "foundation/StringPrimitives.h"
#include "rtl/SysUtils.h"

namespace {

// The smallest int is the sentinel for "no bound given" in StrListDeleteRange: as AFrom it becomes
// 0, as ATo it becomes the last index.
constexpr int kWholeRange = std::numeric_limits<int>::min();

// -1 keeps ACurrent; other negative values count as 0.
int ResolveSize(int ARequested, int ACurrent) {
  // Example: ResolveSize(-1, 5) keeps 5, ResolveSize(-3, 5) gives 0, ResolveSize(2, 5) gives 2.
  if (ARequested == -1) return ACurrent;
  return std::max(ARequested, 0);
}

}  // namespace

int StrListIndexOfFast(const TStringList& AList, const QString& AText) {
  if (AList.Count() == 0) return -1;
  // Only a sorted list can use Find's bisection; an unsorted one falls back to IndexOf.
  if (!AList.Sorted()) return AList.IndexOf(AText);
  int index = -1;
  return AList.Find(AText, index) ? index : -1;
}

void StrListInsertItem(TStringList& AList, int AIndex, const QString& AText, TObject* AObject) {
  Q_ASSERT(AIndex >= 0 && AIndex <= AList.Count());
  AList.InsertItem(AIndex, AText, AObject);
}

void StrListRemoveDupsCI(TStringList& AList) {
  QSet<QString> seen;
  // The index advances only when an item is kept, because Delete shifts the next item into slot i.
  for (int i = 0; i < AList.Count();) {
    const QString key = XpalLowerCase(AList[i]);
    if (seen.contains(key)) {
      AList.Delete(i);
    } else {
      seen.insert(key);
      ++i;
    }
  }
}

void StrListRemoveEmpty(TStringList& AList, bool ATrimTest) {
  // Walking from the end means a Delete only shifts items that have already been checked.
  for (int i = AList.Count() - 1; i >= 0; --i) {
    if (AList[i].isEmpty() || (ATrimTest && Trim(AList[i]).isEmpty())) AList.Delete(i);
  }
}

int StrListDeleteRange(TStringList& AList, bool AFreeObjects, int AFrom, int ATo) {
  const int from = AFrom == kWholeRange ? 0 : AFrom;
  const int to = ATo == kWholeRange ? AList.Count() - 1 : ATo;
  // from > to is allowed and deletes nothing; an empty list with both bounds defaulted gives from
  // 0 and to -1 and returns 0.
  Q_ASSERT(from > to || (from >= 0 && to < AList.Count()));
  int deleted = 0;
  // Deleting from the top down keeps the lower indices still to be visited valid; for three items
  // with both bounds defaulted it deletes indexes 2, 1, 0 and returns 3.
  for (int i = to; i >= from; --i, ++deleted) {
    if (AFreeObjects) {
      delete AList.Objects(i);
      // The slot is cleared so the entry no longer points at the freed object when Delete runs.
      AList.PutObject(i, nullptr);
    }
    AList.Delete(i);
  }
  return deleted;
}

int StrListDeleteRange(std::unique_ptr<TStringList>& AList, bool AFreeObjects, bool AFreeList,
                       int AFrom, int ATo) {
  if (!AList) return 0;
  const int deleted = StrListDeleteRange(*AList, AFreeObjects, AFrom, ATo);
  if (AFreeList) AList.reset();
  return deleted;
}

TkqMultiStringLists::TkqMultiStringLists() : FMerged(std::make_unique<TStringList>()) {}

TkqMultiStringLists::~TkqMultiStringLists() = default;

void TkqMultiStringLists::SetSizes(int AListCnt, int AStrCnt) {
  const int listCnt = ResolveSize(AListCnt, FListCnt);
  const int strCnt = ResolveSize(AStrCnt, FStrCnt);
  while (static_cast<int>(FLists.size()) > listCnt) FLists.pop_back();
  // Example: after SetSizes(2, 5), SetSizes(3, -1) keeps both lists and adds one holding five
  // empty strings.
  while (static_cast<int>(FLists.size()) < listCnt) {
    auto list = std::make_unique<TStringList>();
    for (int i = 0; i < strCnt; ++i) list->Add(QString());
    FLists.push_back(std::move(list));
  }
  FListCnt = listCnt;
  FStrCnt = strCnt;
}

void TkqMultiStringLists::MergeLists() {
  FMerged->Clear();
  for (const auto& list : FLists) {
    // Only the strings are appended; the lists' objects are not carried into Merged.
    for (int i = 0; i < list->Count(); ++i) FMerged->Add((*list)[i]);
  }
}

TkqDynCStringsArray TkqMultiStringLists::Lists() const {
  TkqDynCStringsArray result;
  // Raw pointers: they stay valid until SetSizes drops their list or this object is destroyed.
  for (const auto& list : FLists) result.append(list.get());
  return result;
}
