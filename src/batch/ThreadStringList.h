#pragma once

// TkqThreadStringList: a string list behind one lock, for lists that several threads share.
// LockedAdd and LockedRemove are safe from any thread; use Strings() and NormalRetrieve only under
// the lock. The object owns its list, not the entries' objects.

#include <QString>
#include <memory>

#include "foundation/Thread.h"
#include "rtl/Classes.h"
#include "rtl/StringList.h"

// A string list with objects behind one lock. In unique sorted mode the list is sorted without
// regard to case and adding a string it holds raises EStringListError; otherwise it is a plain
// unsorted list. The entries' objects are not owned, except that LockedRemove can free one.
class TkqThreadStringList : public TObject {
 public:
  explicit TkqThreadStringList(bool AUseAsUniqueSortedList);
  ~TkqThreadStringList() override;
  QString ClassName() const override { return QStringLiteral("TkqThreadStringList"); }

  // The list itself; read it only between Lock and Unlock.
  TStringList* Strings() const { return FStrings.get(); }

  void Lock() { F_CS_Access.Acquire(); }
  void Unlock() { F_CS_Access.Release(); }
  // For std::lock_guard.
  void lock() { Lock(); }
  void unlock() { Unlock(); }

  // Adds the pair under the lock; True when added.
  bool LockedAdd(const QString& AStr, TObject* AObject);
  // Under the lock: deletes the entry of AStr, freeing its object first when AFreeObject is set.
  // False when AStr is absent.
  bool LockedRemove(const QString& AStr, bool AFreeObject);
  // The index of AStr (bisection when sorted), -1 when absent. Takes no lock: call it between Lock
  // and Unlock and use the entry found before Unlock.
  int NormalRetrieve(const QString& AStr) const { return FStrings->IndexOf(AStr); }

 private:
  TkqCriticalSection F_CS_Access;
  std::unique_ptr<TStringList> FStrings;
};
