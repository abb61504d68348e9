// The program's own folders: set from the data folders and made at start-up (main thread).

#include "app/ProgramFolders.h"

#include "foundation/AppGlobals.h"
#include "foundation/Files.h"

// Five program folders built by appending fixed subfolder names to the framework's temp, logs and
// reuse folders; ProgramFoldersInit must run after those are set, as it concatenates them, and it
// creates each folder on disk.
QString kqAppDirTempInput;
QString kqAppDirTempWork;
QString kqAppDirLogsBatches;
QString kqAppDirReuseGrid;
QString kqAppDirReuseFile;

void ProgramFoldersInit() {
  kqAppDirTempInput = kqAppDirTemp + QStringLiteral("input/");
  kqAppDirTempWork = kqAppDirTemp + QStringLiteral("work/");
  kqAppDirLogsBatches = kqAppDirLogs + QStringLiteral("batches/");
  kqAppDirReuseGrid = kqAppDirReuse + QStringLiteral("grid/");
  kqAppDirReuseFile = kqAppDirReuse + QStringLiteral("file/");
  for (const QString* folder : {&kqAppDirTempInput, &kqAppDirTempWork, &kqAppDirLogsBatches,
                                &kqAppDirReuseGrid, &kqAppDirReuseFile})
    FolderMakePath(*folder);
}
