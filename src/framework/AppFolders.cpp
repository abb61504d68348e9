// Start-up's choice and preparation of the data root, and the folder globals. Main thread, at
// start-up; nothing here raises.

#include "framework/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "foundation/AppGlobals.h"
#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/StringHelpers.h"
#include "foundation/SystemInfo.h"
#include "rtl/Exception.h"
#include "rtl/IniFile.h"
#include "rtl/SysUtils.h"

namespace {

const QString kKeyDataAccess = QStringLiteral("DataAccess");

// The folders every data root has.
const QStringList kDataFolders = {
    QStringLiteral("projects/"),  QStringLiteral("temp/"),   QStringLiteral("logs/"),
    QStringLiteral("logs/misc/"), QStringLiteral("config/"), QStringLiteral("reuse/"),
};
// The trees a data root other than the program folder takes the missing files of.
const QStringList kDataTreesCopied = {
    QStringLiteral("projects/"), QStringLiteral("logs/"),  QStringLiteral("logs/misc/"),
    QStringLiteral("config/"),   QStringLiteral("reuse/"),
};
// What a documents root takes the missing and the newer files of: a tree for an entry ending
// in "/", else one file.
const QStringList kDataEntriesRefreshed = {QStringLiteral("demos/")};

// An existing folder, or one made one level below an existing one.
bool FolderMakeOneLevel(const QString& APath) {
  // Creates only one level, so it fails when the parent is missing; that keeps a vanished
  // documents folder from being rebuilt.
  return QFileInfo(APath).isDir() || QDir().mkdir(APath);
}

void DataFoldersMake(const QString& ARoot) {
  for (const QString& folder : kDataFolders) FolderMakePath(ARoot + folder);
}

void DataTreesCopy(const QString& AAppPath, const QString& ARoot) {
  for (const QString& tree : kDataTreesCopied)
    FolderCopyTree(AAppPath + tree, ARoot + tree, fcmMissingOnly);
}

void DataEntriesRefresh(const QString& AAppPath, const QString& ARoot) {
  for (const QString& entry : kDataEntriesRefreshed) {
    if (entry.endsWith(kqPathDelim))
      FolderCopyTree(AAppPath + entry, ARoot + entry, fcmMissingOrNewer);
    else
      FileCopyStream(AAppPath + entry, ARoot + entry);
  }
}

QString DocumentsRootPrepare(const QString& AAppPath, const QString& ARoot) {
  DataTreesCopy(AAppPath, ARoot);
  // temp/ is not among the copied trees, so a documents root gets it here.
  FolderMakePath(ARoot + QStringLiteral("temp/"));
  DataEntriesRefresh(AAppPath, ARoot);
  return ARoot;
}

void MigrateSettingsFile(const QString& AOldFile, const QString& ASettingsFile) {
  const TMemIniFile old(AOldFile);
  const QString access =
      LowerCase(Trim(old.ReadString(kqAppSettingsSection, kKeyDataAccess, QStringLiteral("all"))));
  if (access == QStringLiteral("user")) {
    try {
      TMemIniFile settings(ASettingsFile);
      settings.WriteString(QStringLiteral("misc"), kKeyDataAccess, QStringLiteral("os"));
      settings.UpdateFile();
    } catch (const Exception&) {
      // The older file is deleted all the same: its choice is then "auto", which is "os" too.
    }
  }
  // The older file is removed in every case, so the next start finds nothing to migrate.
  QFile::remove(AOldFile);
}

}  // namespace

TkqDataAccessMode DataAccessModeFromText(const QString& AText) {
  // Case and surrounding spaces are ignored: " OS " gives damOS. Any other text, including "all"
  // and "user", gives damAuto.
  const QString mode = LowerCase(Trim(AText));
  if (mode == QStringLiteral("os")) return damOS;
  if (mode == QStringLiteral("app")) return damApp;
  return damAuto;
}

void AppSettingsMigrate(const QString& AAppPath) {
  const QString settingsFile = AAppPath + kqAppSettingsFileName;
  // Migration is skipped once the settings file exists.
  if (QFileInfo::exists(settingsFile)) return;
  // "qzd.ini" is tried before "options.ini". Only the first one found is migrated and removed; the
  // other stays in place.
  for (const QString& name : {QStringLiteral("qzd.ini"), QStringLiteral("options.ini")}) {
    if (QFileInfo(AAppPath + name).isFile()) {
      MigrateSettingsFile(AAppPath + name, settingsFile);
      return;
    }
  }
}

TkqAppSettings AppSettingsRead(const QString& AAppPath) {
  const TMemIniFile ini(AAppPath + kqAppSettingsFileName);
  TkqAppSettings settings;
  const QString fonts =
      Trim(ini.ReadString(kqAppSettingsSection, QStringLiteral("FontOverride"), {}));
  // FontOverride is a comma-separated list kept in order, each name trimmed: "Arial, Noto Sans"
  // gives "Arial" and "Noto Sans".
  for (const QString& font : StrSplitToArr(fonts, QStringLiteral(","), false))
    settings.FontsPreferred.append(Trim(font));
  settings.DataAccess = DataAccessModeFromText(
      ini.ReadString(kqAppSettingsSection, kKeyDataAccess, QStringLiteral("auto")));
  settings.DataUserPath = ini.ReadString(kqAppSettingsSection, QStringLiteral("DataUserPath"), {});
  return settings;
}

QString DocumentsDataRoot() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Empty when the system gives no documents location or it cannot be made; callers then fall back
  // to another root.
  if (documents.isEmpty() || !FolderMakePath(documents)) return {};
  const QString company = PathAddDelim(documents) + kqAppDocumentsCompany + kqPathDelim;
  const QString root = company + kqAppDocumentsProduct + kqPathDelim;
  // The root is documents/company/product/, each level made on its own; a failure at either level
  // gives empty.
  return FolderMakeOneLevel(company) && FolderMakeOneLevel(root) ? root : QString();
}

QString DataUserPathAccepted(const QString& AAppPath, const QString& ADataUserPath) {
  // Only an absolute path is considered.
  if (ADataUserPath.isEmpty() || !QDir::isAbsolutePath(ADataUserPath)) return {};
  const QString path = PathAddDelim(ADataUserPath);
  const QFileInfo folder(path);
  // The folder must already exist and must not be the program folder. Canonical paths are
  // compared, so a link or ".." leading to the program folder is rejected too.
  if (!folder.isDir() || folder.canonicalFilePath() == QFileInfo(AAppPath).canonicalFilePath())
    return {};
  // Accepted only when its projects/ folder exists or can be made.
  return FolderMakeOneLevel(path + QStringLiteral("projects/")) ? path : QString();
}

QString DataRootPrepare(const QString& AAppPath, const TkqAppSettings& ASettings) {
  TkqDataAccessMode mode = ASettings.DataAccess;
  // Auto becomes OS when the system flag is set, else App.
  if (mode == damAuto)
    mode = GetOSVersion().Version_Set.test(vosWin_UserDataPathsSupport) ? damOS : damApp;
  if (mode == damOS) {
    const QString documents = DocumentsDataRoot();
    // When the documents root cannot be made, the OS choice falls through to the user path and
    // then the program folder.
    if (!documents.isEmpty()) return DocumentsRootPrepare(AAppPath, documents);
  }
  QString userPath = DataUserPathAccepted(AAppPath, ASettings.DataUserPath);
  if (!userPath.isEmpty()) {
    // A user path gets every data folder made, then the missing files of the copied trees.
    DataFoldersMake(userPath);
    DataTreesCopy(AAppPath, userPath);
    return userPath;
  }
  // A program folder that cannot hold projects/ sends even App mode to the documents root. A
  // read-only program folder with no usable user path ends there.
  if (!FolderMakeOneLevel(AAppPath + QStringLiteral("projects/"))) {
    const QString documents = DocumentsDataRoot();
    if (!documents.isEmpty()) return DocumentsRootPrepare(AAppPath, documents);
  }
  // The last resort: the program folder is used even when making its data folders fails.
  DataFoldersMake(AAppPath);
  return AAppPath;
}

QString AppDirTransOf(const QString& AExePathName) {
  return ExtractFilePath(AExePathName) + QStringLiteral("trans/");
}

void AppFoldersInit(const QString& AExePathName) {
  kqAppExePathName = AExePathName;
  kqAppPath = ExtractFilePath(AExePathName);
  // Holds the program folder until DataRootPrepare returns the chosen root.
  kqAppDirData = kqAppPath;

  // Migration runs before reading, so a value carried over from an older file is seen at this
  // start.
  AppSettingsMigrate(kqAppPath);
  const TkqAppSettings settings = AppSettingsRead(kqAppPath);
  kqAppFontsPreferred = settings.FontsPreferred;
  // The data root decides every data folder set below, so it must be chosen first.
  kqAppDirData = DataRootPrepare(kqAppPath, settings);

  kqAppDirModules = kqAppPath + QStringLiteral("modules/");
  kqAppDirTrans = AppDirTransOf(AExePathName);
  kqAppDirTips = kqAppPath + QStringLiteral("tips/");
  kqAppDirHelp = kqAppPath + QStringLiteral("help/");
  // help/ is not made here, unlike the other three program folders.
  for (const QString& folder : {kqAppDirModules, kqAppDirTrans, kqAppDirTips})
    FolderMakePath(folder);
  // english.txt is deleted from tips/ at each start.
  QFile::remove(kqAppDirTips + QStringLiteral("english.txt"));

  kqAppDirProjects = kqAppDirData + QStringLiteral("projects/");
  kqAppDirTemp = kqAppDirData + QStringLiteral("temp/");
  kqAppDirLogs = kqAppDirData + QStringLiteral("logs/");
  kqAppDirConfig = kqAppDirData + QStringLiteral("config/");
  kqAppDirReuse = kqAppDirData + QStringLiteral("reuse/");
  // The forms' options.ini lives in the data root's config folder, not in the program folder.
  kqAppFormsIniPath = kqAppDirConfig + QStringLiteral("options.ini");
}
