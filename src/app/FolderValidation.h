#pragma once

// TFolderValidation: the folder checks of the project settings before a batch. Main thread only:
// each problem is said in a message box.

#include <QString>

#include "foundation/SealedFolder.h"

struct TProjectSettings;
struct TkqlgNativeText;
class TkqlgLanguageController;

// The folder checks a batch needs before it starts, on the project settings. Each problem is
// said in one message box that names the folder and the rule; in hide mode the box is logged
// and takes its default button (so a missing folder is created). Every check runs before
// anything is created: a folder is made only when both fields passed.
//
//   - Both fields are trimmed and get a trailing "/"; an empty or relative field fails.
//   - In human safe mode (Tools > Options > Security) the input folder has to lie in
//     ASafeInputDir and the work folder in ASafeWorkDir (as text, ".." taken as written); a
//     field that does not is set to that folder. Neither may pass a symbolic link from the two
//     safe folders' common parent on.
//   - The batch root (the work folder, or the input folder when that is the work folder) may
//     not be a folder IsRefusedWorkFolder names (a batch empties it), in either mode.
//   - Neither folder may lie in the other, nor may they be the same, once links are resolved.
//   - A folder that a file stands in the way of (at its path or a parent's) fails, before
//     anything is created.
//   - A missing folder may be created (the work folder is not checked when the input folder is
//     the work folder); a failure says the system's reason.
// A folder the user picks for a field meets the checks of that field alone at once.
class TFolderValidation {
 public:
  TFolderValidation(TkqlgLanguageController& ALanguage, const QString& ASafeInputDir,
                    const QString& ASafeWorkDir);

  // True when the folders may be used; the fields may have been repaired either way.
  bool Validate(TProjectSettings& ASettings, bool AHumanSafeMode);
  // Whether AFolder, just picked by the user, may become the input folder (AInput) or the work
  // folder: the safe-mode rule of that field and, for the work folder, the refused folders. A
  // refused folder is said; the field is not touched.
  bool CheckPickedFolder(bool AInput, const QString& AFolder, bool AHumanSafeMode);
  // The last problem said; empty when none was.
  const QString& FailureText() const { return FFailureText; }
  // The folders the last Validate that passed checked, as the file system knows them; the work
  // folder's is not Known when the input folder is the work folder.
  const TkqFolderIdentity& CheckedInput() const { return FCheckedInput; }
  const TkqFolderIdentity& CheckedWork() const { return FCheckedWork; }

  // Whether a batch must not use AFolder as its work folder, as written or once resolved: the
  // root and every top-level folder; every folder at any depth below /bin, /boot, /dev, /etc,
  // /lib*, /proc, /run, /sbin, /sys, /usr and /var, except those below /usr/local/<name>/,
  // /var/tmp/ and /var/www/; the home folder, AProgramDir, ADataDir and every folder above
  // them. The one list of the folders a batch refuses.
  static bool IsRefusedWorkFolder(const QString& AFolder, const QString& AProgramDir,
                                  const QString& ADataDir);

 private:
  bool CheckFieldUsable(const QString& AField, const QString& ALabel);
  // ARepair: a field outside ASafeFolder is set to it (and said so); else it is refused.
  bool CheckSafeFolder(QString& AField, const QString& ASafeFolder, const QString& ALabel,
                       bool ARepair);
  bool CheckWorkFolderAllowed(const QString& AWorkDir, const QString& ALabel);
  bool CheckFoldersApart(const QString& AInputDir, const QString& AWorkDir);
  // Refuses AFolder when a file stands where it or one of its parents would be.
  bool CheckNoFileInTheWay(const QString& AFolder, const QString& ALabel);
  bool CheckFolderExists(const QString& AFolder, const QString& ALabel);
  // AText with the field's label, a folder and the safe folder (when the text names one) filled in.
  void ShowError(const TkqlgNativeText& AText, const QString& ALabel, const QString& APath,
                 const QString& ASafeFolder = QString());
  // Says AText in an error box and keeps it as the failure text.
  void ShowFailure(const QString& AText);

  TkqlgLanguageController& FLanguage;
  QString FSafeInputDir;
  QString FSafeWorkDir;
  QString FSafeBase;  // the safe folders' common parent: no link from here on
  QString FFailureText;
  TkqFolderIdentity FCheckedInput;
  TkqFolderIdentity FCheckedWork;
};
