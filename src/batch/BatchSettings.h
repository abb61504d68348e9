#pragma once

// TBatchSettings: the snapshot of the open project that a batch run takes, with its combinations.
// Plain values, not locked; the plug-in records they name belong to the plug-in list.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

#include "foundation/Thread.h"

class TPluginStoredLibInfo;
class TkqSealedFolder;

// The range of the worker limit.
constexpr int kqMaxWorkerThreadsMin = 1;
constexpr int kqMaxWorkerThreadsMax = 81;

// One filter/module combination of a run: the filter pattern, the plug-in, and the project's
// persisted data of each property (name and stream bytes), copied when the run is set up.
struct TBatchCombinationSettings {
  QString Pattern;
  TPluginStoredLibInfo* Plugin = nullptr;  // a record of the plug-in list; not owned
  QList<QPair<QString, QByteArray>> PropData;
};

// What a batch run takes from the open project. The engine copies it when it is created; the
// project may change or close afterwards without touching the run.
struct TBatchSettings {
  QString InputDir;  // ends with "/"
  QString WorkDir;   // ends with "/"
  // The two folders held open since they were checked (TkqSealedFolder::Hold), which the run
  // works in whatever their names come to mean; where one is null, the engine holds InputDir or
  // WorkDir as it finds it. The work folder is not used when the input folder is the work folder.
  std::shared_ptr<const TkqSealedFolder> InputFolder;
  std::shared_ptr<const TkqSealedFolder> WorkFolder;
  bool InputDirIsWorkDir = false;
  bool IncludeSubDirs = true;
  bool DeleteWorkDirFiles = false;
  bool OnlyCopyHandledPaths = false;
  int MaxWorkerThreads = kqMaxWorkerThreadsMin;   // the worker limit
  QList<TBatchCombinationSettings> Combinations;  // in list order
  // The priority of the run's threads: tpLower keeps the windows responsive; a run without
  // windows takes tpNormal, the caller's.
  TThreadPriority ThreadPriority = tpLower;
};
