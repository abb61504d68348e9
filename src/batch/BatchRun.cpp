// TBatchRun: the state one batch run shares with its workers and the plug-ins' callbacks.

#include "batch/BatchRun.h"

#include "batch/PluginStoredLibInfo.h"
#include "foundation/Errors.h"
#include "foundation/SealedFolder.h"
#include "foundation/StringHelpers.h"

std::atomic<TBatchRun*> CurrentBatchRun{nullptr};

namespace {

// The calling thread's innermost worker registration.
thread_local const TBatchWorkerRegistration* CurrentRegistration = nullptr;

}  // namespace

// Members are set up in declaration order, so ARoot's path is read before FRootFolder takes ARoot
// over. FRootPathText points into the const FRootPath's UTF-16 text, which is never changed
// afterwards, so the address that RootPathAddress gives stays valid.
TBatchRun::TBatchRun(std::shared_ptr<const TkqSealedFolder> ARoot)
    : FRootPath(ARoot ? ARoot->Path() : QStringLiteral("")),
      FRootPathText(reinterpret_cast<const char16_t*>(FRootPath.utf16())),
      FRootFolder(std::move(ARoot)) {
  TBatchRun* none = nullptr;
  // The exchange succeeds only while no run is current. When it fails, the constructor throws, so
  // no destructor runs and the other run stays current.
  if (!CurrentBatchRun.compare_exchange_strong(none, this)) throw EkqValueOutOfValidRangeError();
}

TBatchRun::~TBatchRun() {
  // This is cleared without a check, because only this object's constructor can have set the
  // pointer to this.
  CurrentBatchRun = nullptr;
}

std::shared_ptr<const TkqSealedFolder> TBatchRun::RootFolder() const {
  std::lock_guard guard(FRootLock);
  // FRootFolder is null when the run was made without a root, or after ReleaseRoot.
  if (!FRootFolder)
    throw EFOpenError(QStringLiteral("The batch root \"%1\" is not held by a running batch.")
                          .arg(StrEscapeControlChars(FRootPath)));
  // The caller gets its own reference, so the folder stays alive even if ReleaseRoot runs
  // meanwhile.
  return FRootFolder;
}

void TBatchRun::ReleaseRoot() {
  std::lock_guard guard(FRootLock);
  FRootFolder.reset();
}

std::optional<TWorkPathOrigin> TBatchRun::Worker() const {
  const TBatchWorkerRegistration* registration = CurrentRegistration;
  // Only the innermost registration is checked. A registration for another run counts as none,
  // even if an outer one belongs to this run.
  if (!registration || &registration->FRun != this) return std::nullopt;
  return TWorkPathOrigin{registration->FLib.PluginPathName(), registration->FPath};
}

void TBatchRun::AddRequestedPath(const QString& APath) {
  std::lock_guard guard(FRequestedLock);
  FRequested.append(APath);
}

QStringList TBatchRun::TakeRequestedPaths() {
  std::lock_guard guard(FRequestedLock);
  // The list is moved out and left empty under the lock, so each request lands in exactly one
  // take.
  return std::exchange(FRequested, {});
}

void TBatchRun::NotePathFailed(const QString& APath) {
  std::lock_guard guard(FFailedLock);
  // The set ignores duplicates, so PathsFailed counts distinct paths.
  FFailed.insert(APath);
}

quint32 TBatchRun::PathsFailed() const {
  std::lock_guard guard(FFailedLock);
  return quint32(FFailed.size());
}

void NoteBatchPathFailed(const QString& APath) {
  // The pointer is read once; when no run is current, the failure is dropped.
  if (TBatchRun* run = CurrentBatchRun) run->NotePathFailed(APath);
}

TBatchWorkerRegistration::TBatchWorkerRegistration(const TBatchRun& ARun,
                                                   const TPluginStoredLibInfo& ALib,
                                                   const QString& APath)
    : FRun(ARun), FLib(ALib), FPath(APath), FOuter(CurrentRegistration), FCall(ALib) {
  // Registrations form a stack per thread, so the destructors must run in reverse order on the
  // same thread.
  CurrentRegistration = this;
}

TBatchWorkerRegistration::~TBatchWorkerRegistration() {
  CurrentRegistration = FOuter;
}
