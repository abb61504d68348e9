// TProjectSettings: the defaults, the clamped worker count and the batch settings part.

#include "app/ProjectSettings.h"

#include <algorithm>

#include "app/ProgramFolders.h"
#include "batch/BatchSettings.h"

// Builds a new project's settings with the temp input and work folders, and clamps the stored
// worker count into the allowed range. It copies the folders, switches and clamped count into a
// batch's settings, so a batch gets a count within kqMaxWorkerThreadsMin .. kqMaxWorkerThreadsMax.
TProjectSettings TProjectSettings::Defaults() {
  TProjectSettings settings;
  settings.InputDir = kqAppDirTempInput;
  settings.WorkDir = kqAppDirTempWork;
  return settings;
}

int TProjectSettings::MaxWorkerThreadsClamped() const {
  // std::clamp requires kqMaxWorkerThreadsMin not to exceed kqMaxWorkerThreadsMax; if the range
  // were 1 .. 16, a typed 0 would give 1 and 40 would give 16.
  return std::clamp(MaxWorkerThreads, kqMaxWorkerThreadsMin, kqMaxWorkerThreadsMax);
}

void TProjectSettings::ToBatchSettings(TBatchSettings& ASettings) const {
  ASettings.InputDir = InputDir;
  ASettings.WorkDir = WorkDir;
  ASettings.InputDirIsWorkDir = InputDirIsWorkDir;
  ASettings.IncludeSubDirs = IncludeSubDirs;
  ASettings.DeleteWorkDirFiles = DeleteWorkDirFiles;
  ASettings.OnlyCopyHandledPaths = OnlyCopyHandledPaths;
  ASettings.MaxWorkerThreads = MaxWorkerThreadsClamped();
}
