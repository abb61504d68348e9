/*
 * Defines the program-wide folder, version and log globals; the strings start empty and the log
 * pointer starts null until start-up sets them.
 */
#include "foundation/UkqAppGlobals.h"

QString kqAppPath;
QString kqAppDirData;
QString kqAppDirModules;
QString kqAppDirTrans;
QString kqAppDirTips;
QString kqAppDirProjects;
QString kqAppDirTemp;
QString kqAppDirLogs;
QString kqAppDirConfig;
QString kqAppDirReuse;
QString kqAppFormsIniPath;
QString kqAppVersion;

TkqLogging* kqLoggingProgram = nullptr;
