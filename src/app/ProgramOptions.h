#pragma once

// TProgramOptions: the program's own options. Not locked: main thread only. The program's module
// owns the one instance; ProjectsList works on the reopen list inside it.

#include <QString>
#include <span>

#include "framework/SharedProgramOptions.h"
#include "rtl/StringList.h"

struct TProgramOptionRow;

// The program's own options, kept in "options.ini" after the framework's shared ones. Each
// option is a row of ProgramOptionRows (app/ProgramOptionRow.h), which gives its key, default,
// control and help.
class TProgramOptions : public TkqSharedProgramOptions {
 public:
  // The shared defaults, then the rows' defaults; the open project's data dated now by this
  // version.
  TProgramOptions();
  QString ClassName() const override { return QStringLiteral("TProgramOptions"); }

  // Writes the program's keys into an options document, in the rows' order; a list's section
  // holds exactly one key per entry.
  void SaveProgramToIni(TMemIniFile& AIni) const;
  // Reads them back in the same order, each defaulting to its current value; a list is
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
  // The table names the fields it keeps.
  friend std::span<const TProgramOptionRow> ProgramOptionRows();

  // Defaults of the fields in the table: the table's.
  bool FProjectAlwaysLoadLast{};
  int FProjectReopenListSize{};
  TStringList FProjectReopenList;
  QString FProjectUserDefaultPath;
  QString FProjectCurrentFilePath;
  QString FProjectCurrentDirPath;
  QString FProjectData_SavedVersion;
  TDateTime FProjectData_CreatedDT = 0;
  TDateTime FProjectData_ModifiedDT = 0;
  bool FHumanSafeMode{};
  int FBatchLogCount{};
};
