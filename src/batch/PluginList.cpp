// The plug-in lists, the end of discovery and the orders of plug-in path names.

#include "batch/PluginList.h"

#include <QHash>
#include <algorithm>

#include "batch/PluginBatchDataConversion.h"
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

// XpalCompare of two paths with the folders they start with in common left out: the same
// result, as case folding and comparing go character by character, for less work.
int ComparePathsPastCommonFolder(const QString& A, const QString& B) {
  qsizetype folder = 0;  // just past the last "/" of the common start
  const qsizetype common = std::min(A.size(), B.size());
  for (qsizetype i = 0; i < common && A[i] == B[i]; ++i)
    if (A[i] == u'/') folder = i + 1;
  return XpalCompare(A.sliced(folder), B.sliced(folder));
}

// Lets ALib write its defaults and makes sure that a batch can be given them; one that fails is
// said and gives False.
bool WriteDefaults(TPluginStoredLibInfo& ALib) {
  try {
    ALib.SP_SetupPreEdit();
    CheckPluginDefaults(ALib);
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
  SortPluginDisplayNames(*AllPluginLibsShownNames);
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
  return ComparePathsPastCommonFolder(A.PluginPathName(), B.PluginPathName());
}

namespace {

// What the display order compares of a shown name, worked out once per name.
struct TDisplayKey {
  QString Name;        // the lower-cased file name; empty for a built-in
  QString Path;        // the lower-cased path from the modules folder, with a final "/"
  QString PathName;    // the path's last name
  QString PathFolder;  // the path's folder part
};

TDisplayKey DisplayKeyOf(const QString& AShown) {
  TDisplayKey key;
  key.Name = XpalLowerCase(ExtractFileName(AShown));
  key.Path =
      XpalLowerCase(FixPluginPN(QStringLiteral("modules/") + AShown, true, false, false, false));
  key.PathName = ExtractFileName(key.Path);
  key.PathFolder = ExtractFilePath(key.Path);
  key.Path += u'/';
  return key;
}

int CompareDisplayKeys(const TDisplayKey& A, const TDisplayKey& B) {
  const bool byPath = A.Name.isEmpty() && B.Name.isEmpty();
  if (A.PathFolder == B.PathFolder)
    return byPath ? XpalCompare(A.PathName, B.PathName) : XpalCompare(A.Name, B.Name);
  return ComparePathsPastCommonFolder(A.Path, B.Path);
}

}  // namespace

void SortPluginDisplayNames(TStringList& AList) {
  QHash<QString, TDisplayKey> keys;
  keys.reserve(AList.Count());
  for (int i = 0; i < AList.Count(); ++i) keys.insert(AList[i], DisplayKeyOf(AList[i]));
  AList.CustomSort([&keys](TStringList* AList, int I, int J) {
    return CompareDisplayKeys(keys[(*AList)[I]], keys[(*AList)[J]]);
  });
}

QString FixPluginPN(const QString& PathName, bool /*CutPlugName*/, bool CutPlugDir,
                    bool CutAppPluginsRootPath, bool /*MakeSlashUrlLike*/) {
  QString result = PathName;
  if (CutPlugDir) result = FolderOf(result);
  if (CutAppPluginsRootPath) result.remove(0, kqAppDirModules.size());
  return result;
}
