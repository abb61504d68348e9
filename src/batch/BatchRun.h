#pragma once

// TBatchRun: what one batch run shares between the engine, its workers and the plug-ins'
// callbacks: which plug-in and path each worker thread is on, the paths plug-ins ask to add, the
// paths that failed and the property files the run wrote. The engine makes it and frees it; while
// it lives it is CurrentBatchRun, the one way the callbacks reach it.
//
// Locks: the worker registry, the requested paths and the failed paths each have a lock of their
// own, always taken alone and only for the length of one member call; the batch log's lock is
// never taken under one of them. The property files belong to the engine's thread.

#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <optional>
#include <unordered_map>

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

  // The worker registry, keyed by thread id: registered for the length of a plug-in call, so the
  // callbacks made in that thread find their plug-in and path. Any thread.
  void RegisterWorker(quint32 AThreadId, const TPluginStoredLibInfo& ALib, const QString& APath);
  void UnregisterWorker(quint32 AThreadId);
  std::optional<TWorkPathOrigin> Worker(quint32 AThreadId) const;

  // The paths plug-ins asked to add, in request order; taking them empties the list. Any thread.
  void AddRequestedPath(const QString& APath);
  QStringList TakeRequestedPaths();

  // Paths that failed; a path counts once, however often it failed. Any thread.
  void NotePathFailed(const QString& APath);
  quint32 PathsFailed() const;

  // The property files the run wrote, deleted at its clean-up. The engine's thread only.
  QStringList& TempPropFiles() { return FTempPropFiles; }

 private:
  mutable std::mutex FWorkersLock;
  std::unordered_map<quint32, TWorkPathOrigin> FWorkers;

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

// Registers the calling thread in ARun as a worker on APath for the life of the object.
class TBatchWorkerRegistration {
 public:
  TBatchWorkerRegistration(TBatchRun& ARun, const TPluginStoredLibInfo& ALib, const QString& APath);
  ~TBatchWorkerRegistration();
  TBatchWorkerRegistration(const TBatchWorkerRegistration&) = delete;
  TBatchWorkerRegistration& operator=(const TBatchWorkerRegistration&) = delete;

 private:
  TBatchRun& FRun;
  const quint32 FThreadId;
};
