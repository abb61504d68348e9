#pragma once

// The single-instance locks (a flock on a file in the user's private runtime folder, one in the
// data folder) and the lock a batch holds on its folder. Safe from any thread; the module owns
// every install lock it takes until UKkqWinAppInstallMutex_Finalize, a folder lock its object.

#include <QString>
#include <vector>

#include "foundation/SealedFolder.h"

// The mark of a running program: an exclusive flock on "<AName>.lock" in the user's
// private runtime folder, kept until shut-down. Returns true when this process now owns it;
// false when another process (or an earlier call) holds it, or no private folder can be had:
// this call then owns nothing. AName is made of ASCII letters, digits, "-", "_" and "."
// and does not start with "."; anything else raises EkqParamOutOfValidRangeError.
bool CreateInstallMutex(const QString& AName);

// The mark of a running program in AFolder (its data folder): an exclusive flock on
// "<AName>.lock" there (made when missing, never through a symbolic link), kept until
// shut-down. False only when another process holds it; True when this process owns it (also
// since an earlier call), and when the file cannot be made or locked for another reason (then
// owning nothing). AName as above.
bool CreateFolderInstallMutex(const QString& AFolder, const QString& AName);

// Module shut-down: releases and closes every owned lock.
void UKkqWinAppInstallMutex_Finalize();

// The user's private runtime folder: $XDG_RUNTIME_DIR when it is a folder of this user that
// no one else may enter, else the folder "brindle-<uid>" below the temp folder, created with
// mode 0700 and checked the same way. Empty when neither can be had.
QString PrivateRuntimeFolder();

// A batch's hold on its folder while the object lives: an exclusive flock on the folder itself
// (once links are resolved) and a shared one on every folder above it that can be opened, so
// that no other process holds one on the same folder, on a folder above it or below it.
class TkqFolderLock {
 public:
  explicit TkqFolderLock(const QString& AFolder);
  ~TkqFolderLock();
  TkqFolderLock(const TkqFolderLock&) = delete;
  TkqFolderLock& operator=(const TkqFolderLock&) = delete;

  // Whether another process holds a lock in the way: this object then holds nothing that
  // matters and the folder is not to be used.
  bool InUse() const { return FInUse; }
  // The folder locked exclusively; not Known when none was.
  const TkqFolderIdentity& Locked() const { return FLocked; }

 private:
  std::vector<int> FHandles;
  bool FInUse = false;
  TkqFolderIdentity FLocked;
};
