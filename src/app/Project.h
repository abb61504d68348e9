#pragma once

// TProject: the open project, its settings and combinations, and its project file. Main thread
// only. The project owns its patterns, combinations and settings; the options and the language
// store it works with belong to the program's module.

#include <QString>
#include <functional>

#include "app/CombinationList.h"
#include "app/ProjectSettings.h"
#include "foundation/Errors.h"

class TMemIniFile;
class TProgramOptions;
class TkqlgLanguageController;
struct TkqlgNativeText;

// A project file that could not be read.
BRINDLE_EXCEPTION(EkqProjectLoadError, EkqException)

inline const QString kqProjectFileExt = QStringLiteral("tvx");
inline const QString kqProjectSection = QStringLiteral("Project Details");

// The open project: its settings and its combinations, whether it has unsaved changes and
// whether it came from or went to a file. Its path and dates are held by the program options
// (ProjectCurrentFilePath, ProjectData_...), the reopen list by ProjectsList.h.
//
// A project file is the INI section "Project Details" with, in order: "SavedWithVersion",
// "ProjectCreated", "ProjectModified" (yyyy-mm-dd hh:mm:ss), "InputDirPath", "WorkDirPath"
// (path macros folded), "OnlyCopyHandledPaths", "DeleteWorkDirFiles", "InputDirIsWorkDir"
// ("1"/"0"), "IncludeSubDirs" (the worker count), "IncludeSubDirsSwitch" (the include-subfolders
// switch, "1"/"0"; without it the switch is on when the worker count is not 0) and "ModulesConf"
// (the combination list as hex text). Files are written as UTF-8 and readable by their owner only:
// the combinations' property data may hold passwords.
//
// Main thread only; message boxes go through MessageDlgTranslated.
class TProject {
 public:
  TProject(TProgramOptions& AOptions, TkqlgLanguageController& ALanguage);

  TProjectSettings& Settings() { return FSettings; }
  const TProjectSettings& Settings() const { return FSettings; }
  TCombinationList& Combinations() { return FCombinations; }
  const TCombinationList& Combinations() const { return FCombinations; }
  TPatternMetaList& Patterns() { return FPatterns; }

  // Unsaved changes, offered for saving when the project closes.
  bool HasProjectChanged() const { return FHasProjectChanged; }
  void SetHasProjectChanged(bool AValue) { FHasProjectChanged = AValue; }
  // The project came from a file (not through a template) or was saved.
  bool HasActiveDiscProject() const { return FHasActiveDiscProject; }

  // Writes the project as the current path's folder + APath's file name with the extension
  // "tvx"; the previous file becomes its backup ("name.~tvx"). Returns False, leaving the
  // previous file and the changed flag as they were, when the backup or the file cannot be
  // written.
  bool SaveProject(const QString& APath);
  // Opens the project file AFilePathName, or with AMakeNewProject a new project (from the
  // template project of the options when one is set). A missing file or template is said in
  // an error box and gives the default values. A file that cannot be read (damaged
  // "ModulesConf", a property the plug-in does not declare) leaves a new project without a
  // path and raises EkqProjectLoadError. Wrong arguments raise EkqParamsMisMatchError.
  void LoadProject(const QString& AFilePathName, bool AMakeNewProject);
  // Offers to save changes (Yes, No, Cancel), then closes the project (its path is cleared;
  // the settings stay until the next load). False when the user cancels or the save fails.
  bool ExitProject(bool ADataOnly);

  // The Save action: saves to the current path, asking OnAskProjectPath for one when there is
  // none (the Save As dialog), as SaveProjectAsAction does. False when nothing was saved.
  bool SaveProjectAction();
  // The Save As action after the dialog: writes APath with the extension "tvx" (the same name
  // with ".tvx" in place of another extension), which becomes the current path and the first
  // reopen entry. A failed save is said in an error box and leaves the current path as it was.
  bool SaveProjectAsAction(const QString& APath);
  // Asks for a path to save the project as; empty when cancelled.
  std::function<QString()> OnAskProjectPath;
  // Runs as a save begins: the window's open editor puts its data into the project then, as it
  // is after the questions and pickers that came before.
  std::function<void()> OnBeforeSave;

  // The file a save to APath writes, given the current path.
  static QString ProjectSaveTarget(const QString& ACurrentPath, const QString& APath);

 private:
  void WriteProjectIni(TMemIniFile& AIni) const;
  // Reads ASource (none or a missing file: the defaults) and applies it; raises as the file
  // demands, leaving the project unchanged.
  void ReadProjectFile(const QString& ASource);
  void ResetToNewProject();
  void ShowPathMessage(const TkqlgNativeText& AText, const QString& APath);

  TProgramOptions& FOptions;
  TkqlgLanguageController& FLanguage;
  TPatternMetaList FPatterns;
  TCombinationList FCombinations;
  TProjectSettings FSettings;
  bool FHasProjectChanged = false;
  bool FHasActiveDiscProject = false;
};
