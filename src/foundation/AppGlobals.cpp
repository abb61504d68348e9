// The storage of the program-wide globals of AppGlobals.h; written only at start-up and
// shut-down.

#include "foundation/AppGlobals.h"

QString kqAppExePathName;
QString kqAppPath;
QString kqAppDirData;
QString kqAppDirModules;
QString kqAppDirTrans;
QString kqAppDirTips;
QString kqAppDirHelp;
QString kqAppDirProjects;
QString kqAppDirTemp;
QString kqAppDirLogs;
QString kqAppDirConfig;
QString kqAppDirReuse;
QString kqAppFormsIniPath;
QString kqAppVersion;
double kqAppVersionNum = 0;
bool kqAppHidden = false;

TkqDynStringArray kqAppFontsPreferred;

TkqLogging* kqLoggingProgram = nullptr;
