#pragma once

// Program-wide folders, version and program log: set once at start-up by the framework, then
// only read, from any thread. Folder values end with "/". The framework's data module owns the
// program log.

#include <QString>

#include "foundation/CommonTypes.h"

class TkqLogging;

extern QString kqAppExePathName;   // the executable's full path
extern QString kqAppPath;          // the program folder
extern QString kqAppDirData;       // the data root
extern QString kqAppDirModules;    // kqAppPath + "modules/"
extern QString kqAppDirTrans;      // kqAppPath + "trans/"
extern QString kqAppDirTips;       // kqAppPath + "tips/"
extern QString kqAppDirHelp;       // kqAppPath + "help/"
extern QString kqAppDirProjects;   // kqAppDirData + "projects/"
extern QString kqAppDirTemp;       // kqAppDirData + "temp/"
extern QString kqAppDirLogs;       // kqAppDirData + "logs/"
extern QString kqAppDirConfig;     // kqAppDirData + "config/"
extern QString kqAppDirReuse;      // kqAppDirData + "reuse/"
extern QString kqAppFormsIniPath;  // kqAppDirConfig + "options.ini"
extern QString kqAppVersion;       // the program's version text
extern double kqAppVersionNum;     // the version as a number (3.23 for "3.2.3")

// The program runs with every window hidden ("-hide"): nobody is there to answer a window.
extern bool kqAppHidden;

// Preferred font names, from "FontOverride" of the program folder's settings file.
extern TkqDynStringArray kqAppFontsPreferred;

// The program log; null until the framework creates it.
extern TkqLogging* kqLoggingProgram;
