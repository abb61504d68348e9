#pragma once

// TFolderValidation: the folder checks of the project settings before a batch. Main thread only:
// each problem is said in a message box.

#include <QString>

struct TProjectSettings;
class TkqlgLanguageController;

// The folder checks a batch needs before it starts, on the project settings. Each problem is
// said in a message box; in hide mode the box is logged and takes its default button (so a
// missing folder is created).
//
//   - Both fields are trimmed and get a trailing "/"; an empty field fails.
//   - A missing folder may be created (the work folder is not checked when the input folder is
//     the work folder).
//   - In human safe mode the input folder has to lie in ASafeInputDir and the work folder in
//     ASafeWorkDir; a field that does not is set to that folder. Folders are compared as
//     canonical paths, ".." and symbolic links resolved.
//   - Otherwise neither folder may lie in the other.
class TFolderValidation {
 public:
  TFolderValidation(TkqlgLanguageController& ALanguage, const QString& ASafeInputDir,
                    const QString& ASafeWorkDir)
      : FLanguage(ALanguage), FSafeInputDir(ASafeInputDir), FSafeWorkDir(ASafeWorkDir) {}

  // True when the folders may be used; the fields may have been repaired either way.
  bool Validate(TProjectSettings& ASettings, bool AHumanSafeMode);

  // The canonical form of an existing folder, ending with "/"; empty when it does not exist.
  static QString CanonicalFolder(const QString& AFolder);
  // Whether the existing folder AFolder is AParent or lies below it (canonical paths).
  static bool FolderIsWithin(const QString& AFolder, const QString& AParent);

 private:
  bool CheckFieldGiven(const QString& AField, const QString& ALabel);
  bool CheckFolderExists(const QString& AFolder, const QString& ALabel);
  bool CheckSafeFolder(QString& AField, const QString& ASafeFolder, const QString& ALabel);
  bool CheckFoldersApart(const QString& AInputDir, const QString& AWorkDir);
  void ShowError(const QString& AText);

  TkqlgLanguageController& FLanguage;
  QString FSafeInputDir;
  QString FSafeWorkDir;
};
