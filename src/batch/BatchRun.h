#pragma once

// TBatchRun: what one batch run shares between the engine, its workers and the plug-ins'
// callbacks: the batch root, which plug-in and path each worker thread is on, the paths plug-ins
// ask to add, the paths that failed and the property files the run wrote. The engine makes it and
// frees it; while it lives it is CurrentBatchRun, the one way the callbacks reach it.
//
// Locks: the root folder, the requested paths and the failed paths each have a lock of their
// own, always taken alone and only for the length of one member call; the batch log's lock is
// never taken under one of them. The worker registry takes no lock: each thread keeps its own
// registration. The root's path is fixed when the run is made. The property files belong to
// the engine's thread.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "batch/PluginBatchCalls.h"
#include "rtl/RegularFiles.h"

class TPluginStoredLibInfo;
class TkqSealedFolder;

// The plug-in and the input path of a worker's call.
struct TWorkPathOrigin {
  QString PluginPathName;
  QString WorkPath;
};

class TBatchRun {
 public:
  // ARoot: the batch root the run holds, or none for a run that hands no path to a plug-in.
  // Becomes CurrentBatchRun; raises EkqValueOutOfValidRangeError while another run exists.
  explicit TBatchRun(std::shared_ptr<const TkqSealedFolder> ARoot = nullptr);
  ~TBatchRun();
  TBatchRun(const TBatchRun&) = delete;
  TBatchRun& operator=(const TBatchRun&) = delete;

  // The batch root's path, ending with "/"; empty without a root. Any thread.
  const QString& RootPath() const { return FRootPath; }
  // Where the root path's UTF-16 text is: shared objects get this address in their work start.
  // The address and the text stay valid and unchanged while the run lives.
  const char16_t* const* RootPathAddress() const { return &FRootPathText; }
  // The root as the sealed folder the run holds, the one way below it. Any thread. Raises
  // EFOpenError without a root or once the run has let go of it.
  std::shared_ptr<const TkqSealedFolder> RootFolder() const;
  // Lets go of the root folder: the run's clean-up. Its path stays.
  void ReleaseRoot();

  // The plug-in and path of the calling thread's registration in this run (see
  // TBatchWorkerRegistration), so the callbacks made in a worker find them; none outside a
  // registered call. Any thread.
  std::optional<TWorkPathOrigin> Worker() const;

  // The paths plug-ins asked to add, in request order; taking them empties the list. Any thread.
  void AddRequestedPath(const QString& APath);
  QStringList TakeRequestedPaths();

  // Paths that failed; a path counts once, however often it failed. Any thread.
  void NotePathFailed(const QString& APath);
  quint32 PathsFailed() const;

  // The property files the run made, deleted at its clean-up where their names still hold them.
  // The engine's thread only.
  QList<TkqMadeFile>& TempPropFiles() { return FTempPropFiles; }

 private:
  const QString FRootPath;
  const char16_t* const FRootPathText;
  mutable std::mutex FRootLock;
  std::shared_ptr<const TkqSealedFolder> FRootFolder;

  std::mutex FRequestedLock;
  QStringList FRequested;

  mutable std::mutex FFailedLock;
  QSet<QString> FFailed;

  QList<TkqMadeFile> FTempPropFiles;
};

// The live run; set by its constructor and cleared by its destructor.
extern std::atomic<TBatchRun*> CurrentBatchRun;

// Notes APath as failed in CurrentBatchRun, when there is one. Any thread.
void NoteBatchPathFailed(const QString& APath);

// Registers the calling thread in ARun as a worker of ALib on APath for the life of the object,
// which lives on that thread's stack: the thread's own slot points to it, so registering takes no
// lock and allocates nothing. Registrations nest, the innermost counts. It is a batch call of ALib
// meanwhile (PluginBatchCalls.h), so its end may wait for a request of ALib's own threads. ALib
// outlives the object.
class TBatchWorkerRegistration {
 public:
  TBatchWorkerRegistration(const TBatchRun& ARun, const TPluginStoredLibInfo& ALib,
                           const QString& APath);
  ~TBatchWorkerRegistration();
  TBatchWorkerRegistration(const TBatchWorkerRegistration&) = delete;
  TBatchWorkerRegistration& operator=(const TBatchWorkerRegistration&) = delete;

 private:
  friend class TBatchRun;

  const TBatchRun& FRun;
  const TPluginStoredLibInfo& FLib;
  const QString FPath;
  const TBatchWorkerRegistration* const FOuter;
  const TPluginBatchCall FCall;
};
