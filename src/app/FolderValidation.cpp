// TFolderValidation: the checks of the input and work folders, with the repairs they make to the
// fields. Main thread only.

#include "app/FolderValidation.h"

#include <QDir>
#include <QFileInfo>

#include "app/FrontMainTexts.h"
#include "app/ProjectSettings.h"
#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "localization/MessageDialogs.h"
#include "rtl/SysUtils.h"

namespace {

const QString kCaption = QStringLiteral("dynCaption");

// A folder field as the checks use it: trimmed, with a trailing "/" unless empty.
QString FolderField(const QString& AField) {
  const QString text = Trim(AField);
  return text.isEmpty() ? text : PathAddDelim(text);
}

}  // namespace

QString TFolderValidation::CanonicalFolder(const QString& AFolder) {
  const QFileInfo info(AFolder);
  if (AFolder.isEmpty() || !info.isDir()) return QString();
  return PathAddDelim(info.canonicalFilePath());
}

bool TFolderValidation::FolderIsWithin(const QString& AFolder, const QString& AParent) {
  const QString folder = CanonicalFolder(AFolder);
  const QString parent = CanonicalFolder(AParent);
  return !folder.isEmpty() && !parent.isEmpty() && folder.startsWith(parent);
}

bool TFolderValidation::Validate(TProjectSettings& ASettings, bool AHumanSafeMode) {
  const QString inputLabel = FrontMainMessageText(FLanguage, FrontMainText::CheckSettingsInputDir);
  const QString workLabel = FrontMainMessageText(FLanguage, FrontMainText::CheckSettingsWorkDir);
  const bool checkWork = !ASettings.InputDirIsWorkDir;
  ASettings.InputDir = FolderField(ASettings.InputDir);
  ASettings.WorkDir = FolderField(ASettings.WorkDir);

  if (!CheckFieldGiven(ASettings.InputDir, inputLabel) ||
      !CheckFolderExists(ASettings.InputDir, inputLabel))
    return false;
  if (checkWork && (!CheckFieldGiven(ASettings.WorkDir, workLabel) ||
                    !CheckFolderExists(ASettings.WorkDir, workLabel)))
    return false;

  if (AHumanSafeMode) {
    bool result = CheckSafeFolder(ASettings.InputDir, FSafeInputDir, inputLabel);
    if (checkWork) result = CheckSafeFolder(ASettings.WorkDir, FSafeWorkDir, workLabel) && result;
    return result;
  }
  return !checkWork || CheckFoldersApart(ASettings.InputDir, ASettings.WorkDir);
}

bool TFolderValidation::CheckFieldGiven(const QString& AField, const QString& ALabel) {
  if (!AField.isEmpty()) return true;
  FrontMainTemplateVar(FLanguage, kCaption, ALabel);
  ShowError(FrontMainMessageText(FLanguage, FrontMainText::CheckSettingsDirEmpty));
  return false;
}

bool TFolderValidation::CheckFolderExists(const QString& AFolder, const QString& ALabel) {
  if (QFileInfo(AFolder).isDir()) return true;
  FrontMainTemplateVar(FLanguage, kCaption, ALabel);
  if (MessageDlgTranslated(
          FrontMainMessageText(FLanguage, FrontMainText::CheckSettingsDirHasToExist),
          mtConfirmation, mbOK | mbCancel, 0) != mrOk)
    return false;
  if (QDir().mkpath(AFolder)) return true;
  ShowError(FrontMainMessageText(FLanguage, FrontMainText::CheckSettingsDirFailedCreate));
  return false;
}

bool TFolderValidation::CheckSafeFolder(QString& AField, const QString& ASafeFolder,
                                        const QString& ALabel) {
  if (FolderIsWithin(AField, ASafeFolder)) return true;
  AField = ASafeFolder;
  FrontMainTemplateVar(FLanguage, kCaption, ALabel);
  FrontMainTemplateVar(FLanguage, QStringLiteral("dynDirFilePathName"), ASafeFolder);
  ShowError(FrontMainMessageText(FLanguage, FrontMainText::CheckSettingsDirHumanSafeMode));
  return false;
}

bool TFolderValidation::CheckFoldersApart(const QString& AInputDir, const QString& AWorkDir) {
  const QString input = CanonicalFolder(AInputDir);
  const QString work = CanonicalFolder(AWorkDir);
  const QString inputLabel = FrontMainMessageText(FLanguage, FrontMainText::CheckSettingsInputDir);
  const QString workLabel = FrontMainMessageText(FLanguage, FrontMainText::CheckSettingsWorkDir);
  if (work.contains(input)) {
    FrontMainTemplateVar(FLanguage, QStringLiteral("dynCaption1"), inputLabel);
    FrontMainTemplateVar(FLanguage, QStringLiteral("dynCaption2"), workLabel);
  } else if (input.contains(work)) {
    FrontMainTemplateVar(FLanguage, QStringLiteral("dynCaption1"), workLabel);
    FrontMainTemplateVar(FLanguage, QStringLiteral("dynCaption2"), inputLabel);
  } else {
    return true;
  }
  ShowError(FrontMainMessageText(FLanguage, FrontMainText::CheckSettingsDirPartWrong));
  return false;
}

void TFolderValidation::ShowError(const QString& AText) {
  MessageDlgTranslated(AText, mtError, mbOK, 0);
}
