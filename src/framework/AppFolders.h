#pragma once

// Start-up's choice of the program's folders. Main thread, at start-up, before anything reads the
// folder globals. Nothing here raises: a folder or file that cannot be made or copied is left as
// far as it got.

#include <QString>

#include "foundation/CommonTypes.h"

// Where the data root lies: "DataAccess" of the program folder's settings file.
enum TkqDataAccessMode { damAuto, damOS, damApp };

// The settings file in the program folder, and its section.
inline const QString kqAppSettingsFileName = QStringLiteral("vuq.ini");
inline const QString kqAppSettingsSection = QStringLiteral("Misc");

// The documents root: kqAppDocumentsCompany + "/" + kqAppDocumentsProduct + "/".
inline const QString kqAppDocumentsCompany = QStringLiteral("Kestrune");
inline const QString kqAppDocumentsProduct = QStringLiteral("Tarvex 3");

// What start-up reads from the settings file.
struct TkqAppSettings {
  TkqDataAccessMode DataAccess = damAuto;
  QString DataUserPath;              // as written
  TkqDynStringArray FontsPreferred;  // "FontOverride" split at "," with each name trimmed
};

// "os" and "app" in any letter case, with blanks around; anything else is damAuto.
TkqDataAccessMode DataAccessModeFromText(const QString& AText);

// When AAppPath holds no settings file: carries an older file's choice of the user's folder
// ("qzd.ini", else the program folder's "options.ini": "DataAccess" = "user") into a new
// settings file as "os", then deletes the older file.
void AppSettingsMigrate(const QString& AAppPath);

// The settings file of AAppPath; a missing file gives the defaults.
TkqAppSettings AppSettingsRead(const QString& AAppPath);

// The documents root: "Kestrune/Tarvex 3/" in the user's documents folder, each level made
// when missing (the documents folder too). Empty when there is no documents folder or a
// level cannot be made.
QString DocumentsDataRoot();

// ADataUserPath with a trailing "/" when it may be the data root: an absolute path of an
// existing folder that is not the program folder (compared after resolving links and dots)
// and whose "projects/" exists or can be made; empty otherwise.
QString DataUserPathAccepted(const QString& AAppPath, const QString& ADataUserPath);

// Chooses the data root for the settings and prepares it (returns it, ending with "/"):
//   damAuto: damOS where the system keeps per-user data folders, else damApp.
//   damOS: the documents root; damApp when it cannot be made.
//   damApp: an accepted DataUserPath, given the data folders and the program folder's
//     projects/, logs/, config/, reuse/ files it lacks; else the program folder, unless its
//     projects/ cannot be made, which gives damOS when the documents root can be made.
// A documents root gets the data folders and the program folder's files it lacks, and its
// demos/ gets the newer ones too.
QString DataRootPrepare(const QString& AAppPath, const TkqAppSettings& ASettings);

// Sets every folder global (and kqAppFontsPreferred) for the executable AExePathName:
// migrates and reads the settings file, prepares the data root, and makes the program
// folder's modules/, trans/ and tips/ (dropping a stale tips/english.txt).
void AppFoldersInit(const QString& AExePathName);
// The translation folder of the program at AExePathName: "trans/" in its folder.
QString AppDirTransOf(const QString& AExePathName);
