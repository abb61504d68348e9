#pragma once

// TProgramOptions: the program's own options. Not locked: main thread only. The program's module
// owns the one instance; ProjectsList works on the reopen list inside it.

#include <QString>

#include "framework/SharedProgramOptions.h"
#include "rtl/StringList.h"

// The program's own options, kept in "options.ini" after the framework's shared ones.
class TProgramOptions : public TkqSharedProgramOptions {
 public:
  // The shared defaults, then: no last project at start-up, 8 reopen entries, human safe
  // mode on, 40 batch logs kept, the open project's data dated now by this version.
  TProgramOptions();
  QString ClassName() const override { return QStringLiteral("TProgramOptions"); }

  // Writes the program's keys into an options document; "ReopenList" holds exactly one key
  // per entry.
  void SaveProgramToIni(TMemIniFile& AIni) const;
  // Reads them back, each defaulting to its current value. "CurrentProject" is taken only
  // when "LoadLastProject" is True (else the current project is cleared); the reopen list is
  // replaced only when the file has its first entry.
  void LoadProgramFromIni(const TMemIniFile& AIni);

  bool ProjectAlwaysLoadLast() const { return FProjectAlwaysLoadLast; }
  void SetProjectAlwaysLoadLast(bool AValue) { FProjectAlwaysLoadLast = AValue; }
  int ProjectReopenListSize() const { return FProjectReopenListSize; }
  void SetProjectReopenListSize(int AValue) { FProjectReopenListSize = AValue; }
  // Recently used project paths, most recent first.
  TStringList& ProjectReopenList() { return FProjectReopenList; }
  const TStringList& ProjectReopenList() const { return FProjectReopenList; }
  void SetProjectReopenList(const TStringList& AValue) { FProjectReopenList.Assign(&AValue); }
  // The template of new projects.
  const QString& ProjectUserDefaultPath() const { return FProjectUserDefaultPath; }
  void SetProjectUserDefaultPath(const QString& AValue) { FProjectUserDefaultPath = AValue; }
  // The open project's path, and its folder: the path without its extension, with "/"
  // (empty for an empty path).
  const QString& ProjectCurrentFilePath() const { return FProjectCurrentFilePath; }
  void SetProjectCurrentFilePath(const QString& AValue);
  const QString& ProjectCurrentDirPath() const { return FProjectCurrentDirPath; }
  const QString& ProjectData_SavedVersion() const { return FProjectData_SavedVersion; }
  void SetProjectData_SavedVersion(const QString& AValue) { FProjectData_SavedVersion = AValue; }
  TDateTime ProjectData_CreatedDT() const { return FProjectData_CreatedDT; }
  void SetProjectData_CreatedDT(TDateTime AValue) { FProjectData_CreatedDT = AValue; }
  TDateTime ProjectData_ModifiedDT() const { return FProjectData_ModifiedDT; }
  void SetProjectData_ModifiedDT(TDateTime AValue) { FProjectData_ModifiedDT = AValue; }
  // The folder checks of a batch keep the folders inside safe places.
  bool HumanSafeMode() const { return FHumanSafeMode; }
  void SetHumanSafeMode(bool AValue) { FHumanSafeMode = AValue; }
  // How many batch logs are kept.
  int BatchLogCount() const { return FBatchLogCount; }
  void SetBatchLogCount(int AValue) { FBatchLogCount = AValue; }

 protected:
  bool FProjectAlwaysLoadLast = false;
  int FProjectReopenListSize = 8;
  TStringList FProjectReopenList;
  QString FProjectUserDefaultPath;
  QString FProjectCurrentFilePath;
  QString FProjectCurrentDirPath;
  QString FProjectData_SavedVersion;
  TDateTime FProjectData_CreatedDT = 0;
  TDateTime FProjectData_ModifiedDT = 0;
  bool FHumanSafeMode = true;
  int FBatchLogCount = 40;
};
