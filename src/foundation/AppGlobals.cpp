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

TkqDynStringArray kqAppFontsPreferred;

TkqLogging* kqLoggingProgram = nullptr;
