// Plug-in discovery: the registered built-ins, then the scan of the external modules folder. Main
// thread, while no batch runs.

#include "batch/PluginDiscovery.h"

#include <QFileInfo>

#include "batch/PluginInternal.h"
#include "batch/PluginList.h"
#include "batch/PluginStoredLibInfo.h"
#include "batch/PluginStoredLibInfoExternal.h"
#include "batch/PluginStoredLibInfoInternal.h"
#include "batch/PluginStrayCalls.h"
#include "foundation/AppGlobals.h"
#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

void LoadPluginList() {
  // Built-ins are added before the external scan, so they come first in AllPluginLibs.
  // inpAllPluginLibInited runs only once both kinds are listed.
  AddInternalPlugins();
  ScanExternalPluginDir(kqAppDirModules + QStringLiteral("External/"));
  inpAllPluginLibInited();
  // The calls of discovery that a bound left out are said now.
  StartPluginStrayCallCount();
}

void AddInternalPlugins() {
  // Records follow the registry's index order, and each path name ends with "/".
  for (int i = 0; i < InternalPluginTypes->Count(); ++i) {
    const QString name = InternalPluginTypes->GetItem(i)->NameID();
    AddPluginEntry(std::make_unique<TPluginStoredLibInfoInternal>(), name,
                   kqAppDirModules + QStringLiteral("Internal/") + name + u'/');
  }
}

namespace {

void AddExternalPlugin(const QString& AFileName, const QString& APathName) {
  // The shown name is the file name without its extension, so "foo.so" is shown as "foo".
  AddPluginEntry(std::make_unique<TPluginStoredLibInfoExternal>(),
                 ChangeFileExt(AFileName, QString()), APathName);
}

void ScanExternalPluginFolder(const QString& AFolder) {
  // The trailing delimiter is removed first so that QFileInfo checks the folder entry itself. A
  // folder that holds a match adds only that first entry, and its subfolders are not scanned.
  if (QFileInfo(ExcludeTrailingPathDelimiter(AFolder)).isSymLink()) return;
  QString sharedObject;
  if (FolderFindFirst(AFolder, QStringLiteral("*.so"), sharedObject))
    AddExternalPlugin(sharedObject, AFolder + sharedObject);
  else
    ScanExternalPluginDir(AFolder);
}

}  // namespace

void ScanExternalPluginDir(const QString& AFolder) {
  TStringList entries;  // names, folders ending with "/", in name order
  int fileCount = 0;
  int folderCount = 0;
  int deletedCount = 0;
  FolderWalk(AFolder, false, QString(), &entries, &entries, true, true, false, false, false,
             fileCount, folderCount, deletedCount, true);
  // Folder entries end with "/" and are scanned in turn. A file here is added only when
  // ExtractFileExt returns exactly ".so".
  for (int i = 0; i < entries.Count(); ++i) {
    const QString& name = entries[i];
    if (name.endsWith(u'/'))
      ScanExternalPluginFolder(AFolder + name);
    else if (ExtractFileExt(name) == QStringLiteral(".so"))
      AddExternalPlugin(name, AFolder + name);
  }
}

void AddPluginEntry(std::unique_ptr<TPluginStoredLibInfo> ARecord, const QString& AShownName,
                    const QString& APathName) {
  ARecord->SetPluginPathName(APathName);
  ARecord->SetPluginShownName(AShownName);
  // The record joins the list before its set-up runs. If the set-up fails, pop_back removes and
  // frees the last entry, which is this record as long as the set-up itself appends none.
  AllPluginLibs->push_back(std::move(ARecord));
  if (!AllPluginLibs->back()->SP_SetupInit()) AllPluginLibs->pop_back();
}
