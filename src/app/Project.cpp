// TProject: saving (a backup first, both files readable by their owner only), loading from a file
// or a template, and closing the open project. Main thread only.

#include "app/Project.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "app/FrontMainTexts.h"
#include "app/ProgramOptions.h"
#include "app/ProjectsList.h"
#include "foundation/AppGlobals.h"
#include "foundation/DateTimeText.h"
#include "foundation/Files.h"
#include "foundation/IniHelpers.h"
#include "foundation/PathMacros.h"
#include "foundation/Paths.h"
#include "foundation/StringHelpers.h"
#include "framework/GenericShared.h"
#include "localization/MessageDialogs.h"
#include "rtl/Exception.h"
#include "rtl/IniFile.h"
#include "rtl/RegularFiles.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace {

// Key names of the project section; if one is renamed, older files read that value as its default.
const QString kKeySavedWithVersion = QStringLiteral("SavedWithVersion");
const QString kKeyProjectCreated = QStringLiteral("ProjectCreated");
const QString kKeyProjectModified = QStringLiteral("ProjectModified");
const QString kKeyInputDirPath = QStringLiteral("InputDirPath");
const QString kKeyWorkDirPath = QStringLiteral("WorkDirPath");
const QString kKeyOnlyCopyHandledPaths = QStringLiteral("OnlyCopyHandledPaths");
const QString kKeyDeleteWorkDirFiles = QStringLiteral("DeleteWorkDirFiles");
const QString kKeyInputDirIsWorkDir = QStringLiteral("InputDirIsWorkDir");
const QString kKeyIncludeSubDirs = QStringLiteral("IncludeSubDirs");
const QString kKeyIncludeSubDirsSwitch = QStringLiteral("IncludeSubDirsSwitch");
const QString kKeyModulesConf = QStringLiteral("ModulesConf");

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The backup copy of APath, when it exists, then APath replaced by ABytes in one step; both
// files readable by their owner only. False, with APath as it was, when either step fails.
bool ProjectFileWrite(const QString& APath, const QByteArray& ABytes) {
  // The existing file is made owner-only first; if that fails nothing is backed up or written. &&
  // stops at the first failure, so a failed backup leaves the file unwritten. 0600 is the same
  // owner read and write as kOwnerOnly.
  if (QFileInfo::exists(APath) && !QFile::setPermissions(APath, kOwnerOnly)) return false;
  return FileBackupMake(APath, false) && FileSaveReplacing(APath, ABytes, true, 0600);
}

// Paths are folded on write and expanded by ExpandPath on read, so the two must stay paired.
QString FoldPath(QString APath) {
  FoldTextConsts(kqAppTextConsts, APath);
  return APath;
}

QString ExpandPath(QString APath) {
  ExpandTextConsts(kqAppTextConsts, APath);
  return APath;
}

TDateTime ReadDateTime(const TMemIniFile& AIni, const QString& AKey) {
  // A missing date reads as the current time's ISO text, so a file without dates gets the load
  // time.
  return StrToDateTimeISO(AIni.ReadString(kqProjectSection, AKey, DateTimeToStrISO(Now(), 0)), 0);
}

}  // namespace

// FPatterns is declared before FCombinations, so it is constructed first and FCombinations can
// take it; reordering those members would hand over an unconstructed list.
TProject::TProject(TProgramOptions& AOptions, TkqlgLanguageController& ALanguage)
    : FOptions(AOptions),
      FLanguage(ALanguage),
      FCombinations(FPatterns),
      FSettings(TProjectSettings::Defaults()) {
  FPatterns.AddAppPatterns();
}

// ---- Saving ---------------------------------------------------------------------------------

QString TProject::ProjectSaveTarget(const QString& ACurrentPath, const QString& APath) {
  // The folder comes from ACurrentPath and the name from APath, its extension replaced by "tvx".
  // SaveProjectAsAction passes one path twice, so "/d/x.ini" gives "/d/x.tvx".
  return ExtractFilePath(ACurrentPath) + FileNameNoExt(ExtractFileName(APath)) + u'.' +
         kqProjectFileExt;
}

void TProject::WriteProjectIni(TMemIniFile& AIni) const {
  const QString& s = kqProjectSection;
  AIni.WriteString(s, kKeySavedWithVersion, FOptions.ProjectData_SavedVersion());
  AIni.WriteString(s, kKeyProjectCreated, DateTimeToStrISO(FOptions.ProjectData_CreatedDT(), 0));
  AIni.WriteString(s, kKeyProjectModified, DateTimeToStrISO(FOptions.ProjectData_ModifiedDT(), 0));
  AIni.WriteString(s, kKeyInputDirPath, FoldPath(FSettings.InputDir));
  AIni.WriteString(s, kKeyWorkDirPath, FoldPath(FSettings.WorkDir));
  AIni.WriteBool(s, kKeyOnlyCopyHandledPaths, FSettings.OnlyCopyHandledPaths);
  AIni.WriteBool(s, kKeyDeleteWorkDirFiles, FSettings.DeleteWorkDirFiles);
  AIni.WriteBool(s, kKeyInputDirIsWorkDir, FSettings.InputDirIsWorkDir);
  // The include-subfolders switch goes first and is overwritten by the worker count, so older
  // copies read the file as they always did; the switch keeps a key of its own.
  AIni.WriteBool(s, kKeyIncludeSubDirs, FSettings.IncludeSubDirs);
  AIni.WriteInteger(s, kKeyIncludeSubDirs, FSettings.MaxWorkerThreads);
  // ReadProjectFile reads this key first and falls back to the worker count only when it is
  // absent.
  AIni.WriteBool(s, kKeyIncludeSubDirsSwitch, FSettings.IncludeSubDirs);
  AIni.WriteString(s, kKeyModulesConf, FCombinations.SaveToHexStr());
}

bool TProject::SaveProject(const QString& APath) {
  // Runs before the section is written, so the editor's data reaches the file.
  if (OnBeforeSave) OnBeforeSave();
  const QString target = ProjectSaveTarget(FOptions.ProjectCurrentFilePath(), APath);
  // The old modified date and version are kept so a failed write can restore them; the file
  // carries the new ones.
  const TDateTime modified = FOptions.ProjectData_ModifiedDT();
  const QString version = FOptions.ProjectData_SavedVersion();
  FOptions.SetProjectData_ModifiedDT(Now());
  FOptions.SetProjectData_SavedVersion(kqAppVersionText);
  TMemIniFile ini;
  WriteProjectIni(ini);
  IniTidy(ini);
  if (!ProjectFileWrite(target, IniToText(ini).toUtf8())) {
    FOptions.SetProjectData_ModifiedDT(modified);
    FOptions.SetProjectData_SavedVersion(version);
    return false;
  }
  // Only a written file clears the changed flag and marks the project as on disc.
  FHasProjectChanged = false;
  FHasActiveDiscProject = true;
  return true;
}

bool TProject::SaveProjectAction() {
  const QString path = FOptions.ProjectCurrentFilePath();
  if (!path.isEmpty()) return SaveProjectAsAction(path);
  const QString chosen = OnAskProjectPath ? OnAskProjectPath() : QString();
  // An empty answer, or no handler, saves nothing and returns false.
  return !chosen.isEmpty() && SaveProjectAsAction(chosen);
}

// The file written ends in ".tvx" whatever the name asked for, and the current path and the
// reopen list name that file, so that the title and File > Reopen lead to it.
bool TProject::SaveProjectAsAction(const QString& APath) {
  const QString target = ProjectSaveTarget(APath, APath);
  const QString previous = FOptions.ProjectCurrentFilePath();
  // The path is set before saving because SaveProject takes the target's folder from the current
  // path; with both equal to target, it writes target itself. On failure the previous path is
  // restored.
  FOptions.SetProjectCurrentFilePath(target);
  if (SaveProject(target)) {
    ProjectsListAdd(target);
    return true;
  }
  FOptions.SetProjectCurrentFilePath(previous);
  ShowPathMessage(FrontMainText::ProjectSaveFailed, target);
  return false;
}

// ---- Loading --------------------------------------------------------------------------------

void TProject::ReadProjectFile(const QString& ASource) {
  const QString& s = kqProjectSection;
  // A missing file reads as the defaults; a file that is there has to be a project, in a
  // regular file of a bounded size.
  QByteArray bytes;
  // errno is checked right after the read: only ENOENT, a missing file, falls through to the
  // defaults; any other failure raises. An empty ASource skips the read and leaves bytes empty, so
  // every value below is its default.
  const bool read = !ASource.isEmpty() && FileReadAll(ASource, bytes, kqTextFileMaxBytes);
  if (!ASource.isEmpty() && !read && errno != ENOENT)
    throw EkqProjectLoadError(RegularFileReadError(errno));
  TMemIniFile ini;
  IniFromText(ini, DecodeTextBytes(bytes));
  TStringList keys;
  ini.ReadSection(s, keys);
  // A file that was read but holds no keys in the section is not accepted as a project.
  if (read && keys.IsEmpty())
    throw EkqProjectLoadError(QStringLiteral("It holds no \"%1\" section with values.").arg(s));
  const QString version =
      ini.ReadString(s, kKeySavedWithVersion, FOptions.ProjectData_SavedVersion());
  const TDateTime created = ReadDateTime(ini, kKeyProjectCreated);
  const TDateTime modified = ReadDateTime(ini, kKeyProjectModified);
  // Everything is parsed into locals first and nothing is assigned until every read, the
  // combinations' included, has returned, so a throw leaves the options and the project as they
  // were.
  const TProjectSettings defaults = TProjectSettings::Defaults();
  TProjectSettings settings;
  settings.InputDir = ExpandPath(ini.ReadString(s, kKeyInputDirPath, defaults.InputDir));
  settings.WorkDir = ExpandPath(ini.ReadString(s, kKeyWorkDirPath, defaults.WorkDir));
  settings.OnlyCopyHandledPaths = ini.ReadBool(s, kKeyOnlyCopyHandledPaths, true);
  settings.DeleteWorkDirFiles = ini.ReadBool(s, kKeyDeleteWorkDirFiles, true);
  settings.InputDirIsWorkDir = ini.ReadBool(s, kKeyInputDirIsWorkDir, false);
  // Files without the switch's own key take it from the worker count, as they always did.
  settings.IncludeSubDirs =
      ini.ReadBool(s, kKeyIncludeSubDirsSwitch, ini.ReadBool(s, kKeyIncludeSubDirs, true));
  settings.MaxWorkerThreads = ini.ReadInteger(s, kKeyIncludeSubDirs, 1);
  TCombinationList combinations(FPatterns);
  combinations.LoadFromHexStr(ini.ReadString(s, kKeyModulesConf, QString()));

  FOptions.SetProjectData_SavedVersion(version);
  FOptions.SetProjectData_CreatedDT(created);
  FOptions.SetProjectData_ModifiedDT(modified);
  FSettings = settings;
  FCombinations.Swap(combinations);
}

void TProject::ResetToNewProject() {
  FOptions.SetProjectCurrentFilePath(QString());
  FOptions.SetProjectData_SavedVersion(kqAppVersionText);
  FOptions.SetProjectData_CreatedDT(Now());
  FOptions.SetProjectData_ModifiedDT(FOptions.ProjectData_CreatedDT());
  FSettings = TProjectSettings::Defaults();
  FCombinations.Clear();
  FHasProjectChanged = false;
  FHasActiveDiscProject = false;
}

void TProject::LoadProject(const QString& AFilePathName, bool AMakeNewProject) {
  // Exactly one of a file path and AMakeNewProject must be given.
  if (AMakeNewProject && !AFilePathName.isEmpty())
    throw EkqParamsMisMatchError(QStringLiteral("LoadProject <> \"\""));
  if (!AMakeNewProject && AFilePathName.isEmpty())
    throw EkqParamsMisMatchError(QStringLiteral("LoadProject == \"\" "));

  QString templatePath;
  if (AMakeNewProject) {
    FOptions.SetProjectCurrentFilePath(QString());
    templatePath = FOptions.ProjectUserDefaultPath();
    // A template that is not a regular file is reported and cleared from the options; templatePath
    // keeps it, so the check below drops it as the source and the project takes the defaults.
    if (!templatePath.isEmpty() && !QFileInfo(templatePath).isFile()) {
      ShowPathMessage(FrontMainText::ProjectFileNotExistsDefault, templatePath);
      FOptions.SetProjectUserDefaultPath(QString());
    }
  } else if (QFileInfo(AFilePathName).isFile()) {
    FOptions.SetProjectCurrentFilePath(AFilePathName);
  } else {
    ProjectsListRemove(AFilePathName);
    ShowPathMessage(FrontMainText::ProjectFileNotExistsInsteadNew, AFilePathName);
  }

  // What the messages above called missing (a device or a pipe among them) is not read.
  QString source = templatePath.isEmpty() ? AFilePathName : templatePath;
  // Example: a folder or a missing path fails isFile, the source becomes empty and ReadProjectFile
  // gives the defaults without an error.
  if (!QFileInfo(source).isFile()) source.clear();
  try {
    ReadProjectFile(source);
  } catch (const Exception& E) {
    // On a failed read the project becomes a new one without a path before the error is raised;
    // control characters in the path are escaped for the message.
    ResetToNewProject();
    throw EkqProjectLoadError(QStringLiteral("The project \"%1\" could not be loaded: %2")
                                  .arg(StrEscapeControlChars(source), ExceptionText(E)));
  }
  FHasProjectChanged = false;
  // Set by whether a template path was taken, not by whether a file was read.
  FHasActiveDiscProject = templatePath.isEmpty();
  ProjectsListAdd(FOptions.ProjectCurrentFilePath());
}

// ---- Closing --------------------------------------------------------------------------------

bool TProject::ExitProject(bool ADataOnly) {
  // With ADataOnly the path is cleared before the question, so the message names no file and Yes
  // goes through OnAskProjectPath for a new path.
  if (ADataOnly) {
    FOptions.SetProjectCurrentFilePath(QString());
    FHasActiveDiscProject = false;
  }
  if (FHasProjectChanged) {
    const QString path = FOptions.ProjectCurrentFilePath();
    // Gives "Save project changes?" without a path and "Save project "p" changes?" with one.
    const QString named =
        path.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" \"") + path + QStringLiteral("\" ");
    switch (
        MessageDlgTranslated(QStringLiteral("Save project") + named + QStringLiteral("changes?"),
                             mtConfirmation, mbYes | mbNo | mbCancel, 0)) {
      case mrCancel:
        return false;
      case mrYes:
        // A failed or declined save returns false and keeps the project open and still changed.
        if (!SaveProjectAction()) return false;
        break;
      default:
        FHasProjectChanged = false;
    }
  }
  FOptions.SetProjectCurrentFilePath(QString());
  FHasActiveDiscProject = false;
  return true;
}

void TProject::ShowPathMessage(const TkqlgNativeText& AText, const QString& APath) {
  FrontMainTemplateVar(FLanguage, QStringLiteral("dynDirFilePathName"),
                       StrEscapeControlChars(APath));
  MessageDlgTranslated(FrontMainMessageText(FLanguage, AText), mtError, mbOK, 0);
}
