#pragma once

// The program's own folders below the data root. Set once by ProgramFoldersInit in the main thread
// at start-up, only read afterwards, from any thread.

#include <QString>

// The program's own folders below the data root, each ending with "/"; empty until
// ProgramFoldersInit.
extern QString kqAppDirTempInput;    // temp/input/: the default input folder
extern QString kqAppDirTempWork;     // temp/work/: the default work folder
extern QString kqAppDirLogsBatches;  // logs/batches/: the batch logs
extern QString kqAppDirReuseGrid;    // reuse/grid/: grid imports and exports
extern QString kqAppDirReuseFile;    // reuse/file/: file imports and exports

// Sets the five folders from the data folders of the framework (kqAppDirTemp, kqAppDirLogs,
// kqAppDirReuse) and makes each with its missing parents; a folder that cannot be made is
// left.
void ProgramFoldersInit();
