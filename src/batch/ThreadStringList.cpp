// TkqThreadStringList: set-up of the list's mode, and the adds and removals under the lock.

#include "batch/ThreadStringList.h"

#include <mutex>

// The list is empty here, so setting duplicates and sorting only fixes how later adds behave.
TkqThreadStringList::TkqThreadStringList(bool AUseAsUniqueSortedList)
    : FStrings(std::make_unique<TStringList>()) {
  if (AUseAsUniqueSortedList) {
    FStrings->SetDuplicates(dupError);
    FStrings->SetSorted(true);
  }
}

TkqThreadStringList::~TkqThreadStringList() = default;

bool TkqThreadStringList::LockedAdd(const QString& AStr, TObject* AObject) {
  std::lock_guard guard(F_CS_Access);
  // In unique sorted mode a string already held raises inside AddObject and the guard still
  // releases the lock, so the True below is reached only when the pair went in.
  FStrings->AddObject(AStr, AObject);
  return true;
}

bool TkqThreadStringList::LockedRemove(const QString& AStr, bool AFreeObject) {
  std::lock_guard guard(F_CS_Access);
  // NormalRetrieve takes no lock of its own; the guard above keeps the index valid for Objects and
  // Delete.
  const int index = NormalRetrieve(AStr);
  if (index < 0) return false;
  // The object is freed while the index still reaches it, and only then is the entry removed.
  if (AFreeObject) delete FStrings->Objects(index);
  FStrings->Delete(index);
  return true;
}
