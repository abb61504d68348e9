// TFolderValidation: the checks of the input and work folders, with the repairs they make to the
// fields; folders are made only after every check passed. Main thread only.

#include "app/FolderValidation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "app/FrontMainTexts.h"
#include "app/ProjectSettings.h"
#include "foundation/AppGlobals.h"
#include "foundation/Paths.h"
#include "foundation/ResolvedPaths.h"
#include "foundation/StringHelpers.h"
#include "localization/MessageDialogs.h"
#include "rtl/SysUtils.h"

namespace {

const QString kCaption = QStringLiteral("dynCaption");
const QString kPathName = QStringLiteral("dynDirFilePathName");
const QString kSafePathName = QStringLiteral("dynSafeDirPath");
const QString kBlockingPathName = QStringLiteral("dynBlockingPath");
const QString kReason = QStringLiteral("dynReason");

// A folder field as the checks use it: trimmed, with a trailing "/" unless empty.
QString FolderField(const QString& AField) {
  const QString text = Trim(AField);
  return text.isEmpty() ? text : PathAddDelim(text);
}

// The longest common leading folder of two folder paths ending with "/".
QString CommonFolder(const QString& A, const QString& B) {
  qsizetype end = 0;
  for (qsizetype i = 0; i < qMin(A.size(), B.size()) && A[i] == B[i]; ++i)
    if (A[i] == kqPathDelim) end = i + 1;
  return A.first(end);
}

// The folders a batch must never empty, in one place. AFolder is an absolute path in its
// normalised or resolved form; each of the rules below refuses it.

// The system's own folders: every folder at any depth below them is the system's ("lib" also
// stands for every "lib…" folder).
const QStringList kSystemFolders = {"bin", "boot", "dev", "etc", "lib", "proc",
                                    "run", "sbin", "sys", "usr", "var"};

bool IsSystemFolderName(const QString& AName) {
  return kSystemFolders.contains(AName) || AName.startsWith(QStringLiteral("lib"));
}

// Where people keep their own files below the system's folders: below "/usr/local/<name>/",
// "/var/tmp/" and "/var/www/" (those folders themselves are still the system's).
bool IsOwnFolderInSystem(const QStringList& ASegments) {
  const QString& top = ASegments[0];
  if (top == QStringLiteral("usr"))
    return ASegments.size() >= 4 && ASegments[1] == QStringLiteral("local");
  if (top == QStringLiteral("var"))
    return ASegments.size() >= 3 &&
           (ASegments[1] == QStringLiteral("tmp") || ASegments[1] == QStringLiteral("www"));
  return false;
}

// The root, a top-level folder, or a folder of the system.
bool IsSystemPlace(const QString& AFolder) {
  const QStringList segments = AFolder.split(kqPathDelim, Qt::SkipEmptyParts);
  if (segments.size() <= 1) return true;
  return IsSystemFolderName(segments[0]) && !IsOwnFolderInSystem(segments);
}

// The first part of AFolder's path, from the root on, that is there but is no folder (a file, a
// pipe, a link to no folder); empty when every part that is there is a folder.
QString FileInTheWay(const QString& AFolder) {
  QString path;
  for (const QString& segment : AFolder.split(kqPathDelim, Qt::SkipEmptyParts)) {
    path += kqPathDelim + segment;
    const QFileInfo info(path);
    if (info.isDir()) continue;
    return info.exists() || info.isSymLink() ? path : QString();
  }
  return QString();
}

// Makes AFolder with its missing parents; the system's reason in AWhy when that fails.
bool MakeFolders(const QString& AFolder, QString& AWhy) {
  std::error_code error;
  std::filesystem::create_directories(QFile::encodeName(AFolder).toStdString(), error);
  if (!error) return true;
  AWhy = QString::fromLocal8Bit(error.message());
  return false;
}

// AFolder is AHeld or one of its parents (AHeld empty: never).
bool Holds(const QString& AFolder, const QString& AHeld) {
  return !AHeld.isEmpty() && PathAddDelim(AHeld).startsWith(PathAddDelim(AFolder));
}

}  // namespace

TFolderValidation::TFolderValidation(TkqlgLanguageController& ALanguage,
                                     const QString& ASafeInputDir, const QString& ASafeWorkDir)
    : FLanguage(ALanguage),
      FSafeInputDir(ASafeInputDir),
      FSafeWorkDir(ASafeWorkDir),
      FSafeBase(CommonFolder(PathAddDelim(PathNormalised(ASafeInputDir)),
                             PathAddDelim(PathNormalised(ASafeWorkDir)))) {}

bool TFolderValidation::IsRefusedWorkFolder(const QString& AFolder, const QString& AProgramDir,
                                            const QString& ADataDir) {
  const QStringList held = {PathResolved(QDir::homePath()), PathResolved(AProgramDir),
                            PathResolved(ADataDir)};
  for (const QString& folder : {PathNormalised(AFolder), PathResolved(AFolder)}) {
    if (!folder.startsWith(kqPathDelim) || IsSystemPlace(folder)) return true;
    for (const QString& place : held)
      if (Holds(folder, place)) return true;
  }
  return false;
}

bool TFolderValidation::Validate(TProjectSettings& ASettings, bool AHumanSafeMode) {
  const QString inputLabel = FrontMainMessageText(FLanguage, FrontMainText::CheckSettingsInputDir);
  const QString workLabel = FrontMainMessageText(FLanguage, FrontMainText::CheckSettingsWorkDir);
  const bool checkWork = !ASettings.InputDirIsWorkDir;
  ASettings.InputDir = FolderField(ASettings.InputDir);
  ASettings.WorkDir = FolderField(ASettings.WorkDir);

  if (!CheckFieldUsable(ASettings.InputDir, inputLabel)) return false;
  if (checkWork && !CheckFieldUsable(ASettings.WorkDir, workLabel)) return false;
  if (AHumanSafeMode) {
    bool result = CheckSafeFolder(ASettings.InputDir, FSafeInputDir, inputLabel, true);
    if (checkWork)
      result = CheckSafeFolder(ASettings.WorkDir, FSafeWorkDir, workLabel, true) && result;
    if (!result) return false;
  }
  // The batch root is the work folder, or the input folder when that is the work folder.
  if (!(checkWork ? CheckWorkFolderAllowed(ASettings.WorkDir, workLabel)
                  : CheckWorkFolderAllowed(ASettings.InputDir, inputLabel)))
    return false;
  if (checkWork && !CheckFoldersApart(ASettings.InputDir, ASettings.WorkDir)) return false;
  if (!CheckNoFileInTheWay(ASettings.InputDir, inputLabel) ||
      (checkWork && !CheckNoFileInTheWay(ASettings.WorkDir, workLabel)))
    return false;
  if (!CheckFolderExists(ASettings.InputDir, inputLabel) ||
      (checkWork && !CheckFolderExists(ASettings.WorkDir, workLabel)))
    return false;
  FCheckedInput = FolderIdentityOf(ASettings.InputDir);
  FCheckedWork = checkWork ? FolderIdentityOf(ASettings.WorkDir) : TkqFolderIdentity();
  return true;
}

bool TFolderValidation::CheckPickedFolder(bool AInput, const QString& AFolder,
                                          bool AHumanSafeMode) {
  const QString label =
      FrontMainMessageText(FLanguage, AInput ? FrontMainText::CheckSettingsInputDir
                                             : FrontMainText::CheckSettingsWorkDir);
  QString folder = FolderField(AFolder);
  if (AHumanSafeMode &&
      !CheckSafeFolder(folder, AInput ? FSafeInputDir : FSafeWorkDir, label, false))
    return false;
  return AInput || CheckWorkFolderAllowed(folder, label);
}

bool TFolderValidation::CheckFieldUsable(const QString& AField, const QString& ALabel) {
  if (AField.isEmpty()) {
    ShowError(FrontMainText::CheckSettingsDirEmpty, ALabel, AField);
    return false;
  }
  if (AField.startsWith(kqPathDelim)) return true;
  ShowError(FrontMainText::CheckSettingsDirNotAbsolute, ALabel, AField);
  return false;
}

bool TFolderValidation::CheckSafeFolder(QString& AField, const QString& ASafeFolder,
                                        const QString& ALabel, bool ARepair) {
  const QString field = PathNormalised(AField);
  if (!field.startsWith(PathAddDelim(PathNormalised(ASafeFolder)))) {
    ShowError(ARepair ? FrontMainText::CheckSettingsDirHumanSafeModeSet
                      : FrontMainText::CheckSettingsDirHumanSafeModeRefused,
              ALabel, AField, ASafeFolder);
    if (ARepair) AField = ASafeFolder;
    return false;
  }
  if (!PathHasLinkFrom(AField, FSafeBase)) return true;
  ShowError(FrontMainText::CheckSettingsDirHumanSafeModeLink, ALabel, AField);
  return false;
}

bool TFolderValidation::CheckWorkFolderAllowed(const QString& AWorkDir, const QString& ALabel) {
  if (!IsRefusedWorkFolder(AWorkDir, kqAppPath, kqAppDirData)) return true;
  ShowError(FrontMainText::CheckSettingsWorkDirRefused, ALabel, AWorkDir);
  return false;
}

bool TFolderValidation::CheckFoldersApart(const QString& AInputDir, const QString& AWorkDir) {
  const QString inputLabel = FrontMainMessageText(FLanguage, FrontMainText::CheckSettingsInputDir);
  const QString workLabel = FrontMainMessageText(FLanguage, FrontMainText::CheckSettingsWorkDir);
  const bool workInInput = PathIsWithinFolder(AWorkDir, AInputDir);
  const bool inputInWork = PathIsWithinFolder(AInputDir, AWorkDir);
  if (!workInInput && !inputInWork) return true;
  const auto variable = [this](const char* AName, const QString& AValue) {
    FrontMainTemplateVar(FLanguage, QString::fromLatin1(AName), StrEscapeControlChars(AValue));
  };
  // The inner folder first.
  variable("dynCaption1", inputInWork ? inputLabel : workLabel);
  variable("dynDirFilePathName1", inputInWork ? AInputDir : AWorkDir);
  variable("dynCaption2", inputInWork ? workLabel : inputLabel);
  variable("dynDirFilePathName2", inputInWork ? AWorkDir : AInputDir);
  variable("dynDirFilePathName", AInputDir);
  ShowFailure(FrontMainMessageText(FLanguage, workInInput && inputInWork
                                                  ? FrontMainText::CheckSettingsDirsSame
                                                  : FrontMainText::CheckSettingsDirInside));
  return false;
}

bool TFolderValidation::CheckNoFileInTheWay(const QString& AFolder, const QString& ALabel) {
  const QString file = FileInTheWay(AFolder);
  if (file.isEmpty()) return true;
  FrontMainTemplateVar(FLanguage, kBlockingPathName, StrEscapeControlChars(file));
  ShowError(FrontMainText::CheckSettingsDirNotFolder, ALabel, AFolder);
  return false;
}

bool TFolderValidation::CheckFolderExists(const QString& AFolder, const QString& ALabel) {
  if (QFileInfo(AFolder).isDir()) return true;
  FrontMainTemplateVar(FLanguage, kCaption, ALabel);
  FrontMainTemplateVar(FLanguage, kPathName, StrEscapeControlChars(AFolder));
  const QString question = FrontMainMessageText(FLanguage, FrontMainText::CheckSettingsDirMissing);
  if (MessageDlgTranslated(question, mtConfirmation, mbOK | mbCancel, 0) != mrOk) {
    FFailureText = question;
    return false;
  }
  QString why;
  if (MakeFolders(AFolder, why)) return true;
  FrontMainTemplateVar(FLanguage, kReason, why);
  ShowFailure(FrontMainMessageText(FLanguage, FrontMainText::CheckSettingsDirFailedCreate) + u' ' +
              FrontMainMessageText(FLanguage, FrontMainText::CheckSettingsDirFailedCreateWhy));
  return false;
}

void TFolderValidation::ShowError(const TkqlgNativeText& AText, const QString& ALabel,
                                  const QString& APath, const QString& ASafeFolder) {
  FrontMainTemplateVar(FLanguage, kCaption, ALabel);
  FrontMainTemplateVar(FLanguage, kPathName, StrEscapeControlChars(APath));
  FrontMainTemplateVar(FLanguage, kSafePathName, StrEscapeControlChars(ASafeFolder));
  ShowFailure(FrontMainMessageText(FLanguage, AText));
}

void TFolderValidation::ShowFailure(const QString& AText) {
  FFailureText = AText;
  MessageDlgTranslated(FFailureText, mtError, mbOK, 0);
}
