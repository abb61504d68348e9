#pragma once

#include <QString>

class TkqLogging;

// Program-wide folders, version and program log, set once at start-up by the framework data
// module and read everywhere else. Folder values end with "/".
extern QString kqAppPath;          // the program folder
extern QString kqAppDirData;       // the data root
extern QString kqAppDirModules;    // kqAppPath + "modules/"
extern QString kqAppDirTrans;      // kqAppPath + "trans/"
extern QString kqAppDirTips;       // kqAppPath + "tips/"
extern QString kqAppDirProjects;   // kqAppDirData + "projects/"
extern QString kqAppDirTemp;       // kqAppDirData + "temp/"
extern QString kqAppDirLogs;       // kqAppDirData + "logs/"
extern QString kqAppDirConfig;     // kqAppDirData + "config/"
extern QString kqAppDirReuse;      // kqAppDirData + "reuse/"
extern QString kqAppFormsIniPath;  // kqAppDirConfig + "options.ini"
extern QString kqAppVersion;       // the program's version text

// The program log; null until the framework creates it.
extern TkqLogging* kqLoggingProgram;
