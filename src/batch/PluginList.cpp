// The plug-in lists, the end of discovery and the orders of plug-in path names.

#include "batch/PluginList.h"

#include <algorithm>

#include "batch/PluginHostCallbacks.h"
#include "batch/PluginProperties.h"
#include "batch/PluginStoredLibInfo.h"
#include "foundation/AppGlobals.h"
#include "foundation/StringPrimitives.h"
#include "rtl/Exception.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

TPluginStoredLibInfoList* AllPluginLibs = nullptr;
TStringList* AllPluginLibsShownNames = nullptr;
TStringList* AllPluginLibsPropIDs = nullptr;

void PluginList_Initialize() {
  AllPluginLibs = new TPluginStoredLibInfoList;
  AllPluginLibsShownNames = new TStringList;
  AllPluginLibsPropIDs = new TStringList;
}

void PluginList_Finalize() {
  FreeAllPlugins();
  delete AllPluginLibsPropIDs;
  delete AllPluginLibsShownNames;
  delete AllPluginLibs;
  AllPluginLibsPropIDs = nullptr;
  AllPluginLibsShownNames = nullptr;
  AllPluginLibs = nullptr;
}

namespace {

QString PropertyIDString(const TPluginStoredLibInfo& ALib, const QString& APropName) {
  try {
    return ALib.Properties().GetPropertyIDString(APropName);
  } catch (const Exception&) {
    throw Exception(QStringLiteral("inpAllPluginLibInited"));
  }
}

// A path's folder part without its final "/".
QString FolderOf(const QString& APath) {
  return ExcludeTrailingPathDelimiter(ExtractFilePath(APath));
}

// Lets ALib write its defaults; one that fails is said and gives False.
bool WriteDefaults(TPluginStoredLibInfo& ALib) {
  try {
    ALib.SP_SetupPreEdit();
    return true;
  } catch (const Exception& E) {
    LogPluginLeftOut(ALib, E, QStringLiteral("writing its defaults"));
    return false;
  }
}

}  // namespace

void inpAllPluginLibInited() {
  ClearPluginExeInfoPaths();
  std::stable_sort(AllPluginLibs->begin(), AllPluginLibs->end(),
                   [](const auto& A, const auto& B) { return ComparePluginPathNames(*A, *B) < 0; });
  std::erase_if(*AllPluginLibs, [](const auto& ALib) { return !WriteDefaults(*ALib); });
  for (const auto& lib : *AllPluginLibs)
    for (const auto& property : lib->Properties())
      AllPluginLibsPropIDs->Add(PropertyIDString(*lib, property->PropName()));
  AllPluginLibsShownNames->Clear();
  for (const auto& lib : *AllPluginLibs)
    AllPluginLibsShownNames->AddObject(
        FixPluginPN(lib->PluginPathName(), false, false, true, false), lib.get());
  AllPluginLibsShownNames->CustomSort(ComparePluginDisplayNames);
}

TPluginStoredLibInfo* FindPluginByStrID(const QString& AStrID) {
  for (const auto& lib : *AllPluginLibs)
    if (lib->PluginInfoCopy().StrID == AStrID) return lib.get();
  return nullptr;
}

void FreeAllPlugins() {
  AllPluginLibsShownNames->Clear();
  AllPluginLibsPropIDs->Clear();
  AllPluginLibs->clear();
}

int ComparePluginPathNames(const TPluginStoredLibInfo& A, const TPluginStoredLibInfo& B) {
  return XpalCompare(A.PluginPathName(), B.PluginPathName());
}

int ComparePluginDisplayNames(TStringList* List, int I, int J) {
  const QString& shown1 = (*List)[I];
  const QString& shown2 = (*List)[J];
  QString name1 = XpalLowerCase(ExtractFileName(shown1));
  QString name2 = XpalLowerCase(ExtractFileName(shown2));
  const QString path1 =
      XpalLowerCase(FixPluginPN(QStringLiteral("modules/") + shown1, true, false, false, false));
  const QString path2 =
      XpalLowerCase(FixPluginPN(QStringLiteral("modules/") + shown2, true, false, false, false));
  if (name1.isEmpty() && name2.isEmpty()) {
    name1 = ExtractFileName(path1);
    name2 = ExtractFileName(path2);
  }
  if (ExtractFilePath(path1) == ExtractFilePath(path2)) return XpalCompare(name1, name2);
  return XpalCompare(path1 + u'/', path2 + u'/');
}

QString FixPluginPN(const QString& PathName, bool /*CutPlugName*/, bool CutPlugDir,
                    bool CutAppPluginsRootPath, bool /*MakeSlashUrlLike*/) {
  QString result = PathName;
  if (CutPlugDir) result = FolderOf(result);
  if (CutAppPluginsRootPath) result.remove(0, kqAppDirModules.size());
  return result;
}
