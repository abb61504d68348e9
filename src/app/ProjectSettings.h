#pragma once

// TProjectSettings: the open project's folders, switches and worker count. A plain value, not
// locked; the project owns the one in use.

#include <QString>

#include "batch/BatchSettings.h"

// The settings of the open project that the project settings page shows: its folders, the
// copy and clean-up switches and the worker count. A new project has the default folders
// (temp/input/ and temp/work/ of the data folder), 6 workers and every switch as below.
struct TProjectSettings {
  static constexpr int kqMaxWorkerThreadsDefault = 6;

  QString InputDir;
  QString WorkDir;
  bool OnlyCopyHandledPaths = true;
  bool DeleteWorkDirFiles = true;
  bool InputDirIsWorkDir = false;
  bool IncludeSubDirs = true;
  // As the worker-count field holds it; a batch takes it clamped to the range above.
  int MaxWorkerThreads = kqMaxWorkerThreadsDefault;

  // A new project's settings, with the default folders.
  static TProjectSettings Defaults();
  // The worker count clamped to kqMaxWorkerThreadsMin .. kqMaxWorkerThreadsMax.
  int MaxWorkerThreadsClamped() const;
  // The settings part of a batch run's snapshot (no combinations).
  void ToBatchSettings(TBatchSettings& ASettings) const;
};
