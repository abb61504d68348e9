#pragma once

// TBatchRun: what one batch run shares between the engine, its workers and the plug-ins'
// callbacks: which plug-in and path each worker thread is on, the paths plug-ins ask to add, the
// paths that failed and the property files the run wrote. The engine makes it and frees it; while
// it lives it is CurrentBatchRun, the one way the callbacks reach it.
//
// Locks: the requested paths and the failed paths each have a lock of their own, always taken
// alone and only for the length of one member call; the batch log's lock is never taken under one
// of them. The worker registry takes no lock: each thread keeps its own registration. The
// property files belong to the engine's thread.

#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <optional>

class TPluginStoredLibInfo;

// The plug-in and the input path of a worker's call.
struct TWorkPathOrigin {
  QString PluginPathName;
  QString WorkPath;
};

class TBatchRun {
 public:
  // Becomes CurrentBatchRun; raises EkqValueOutOfValidRangeError while another run exists.
  TBatchRun();
  ~TBatchRun();
  TBatchRun(const TBatchRun&) = delete;
  TBatchRun& operator=(const TBatchRun&) = delete;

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

  // The property files the run wrote, deleted at its clean-up. The engine's thread only.
  QStringList& TempPropFiles() { return FTempPropFiles; }

 private:
  std::mutex FRequestedLock;
  QStringList FRequested;

  mutable std::mutex FFailedLock;
  QSet<QString> FFailed;

  QStringList FTempPropFiles;
};

// The live run; set by its constructor and cleared by its destructor.
extern std::atomic<TBatchRun*> CurrentBatchRun;

// Notes APath as failed in CurrentBatchRun, when there is one. Any thread.
void NoteBatchPathFailed(const QString& APath);

// Registers the calling thread in ARun as a worker of ALib on APath for the life of the object,
// which lives on that thread's stack: the thread's own slot points to it, so registering takes no
// lock and allocates nothing. Registrations nest, the innermost counts. ALib outlives the object.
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
};
