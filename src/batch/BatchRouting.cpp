// Which paths of a batch reach which plug-in (see BatchRouting.h for why there are two rules).

#include "batch/BatchRouting.h"

#include <brindle/plugin.h>

#include "foundation/CommonTypes.h"
#include "foundation/Paths.h"
#include "rtl/Masks.h"
#include "rtl/StringList.h"

namespace {

// Whether a mask of APatterns matches APath's last name; folder names and folder masks begin
// with "/".
bool AnyMaskMatchesLastName(const QString& APath, const TStringList& APatterns) {
  const QString name = PathLastName(APath, QStringLiteral("/"), true, false, true);
  const bool nameIsFolder = name.startsWith(kqPathDelim);
  const qsizetype skip = nameIsFolder ? 1 : 0;
  for (int i = 0; i < APatterns.Count(); ++i) {
    const QString& pattern = APatterns[i];
    if (pattern.isEmpty() || pattern.startsWith(kqPathDelim) != nameIsFolder) continue;
    if (MatchesMask(QStringView(name).sliced(skip), QStringView(pattern).sliced(skip))) return true;
  }
  return false;
}

}  // namespace

bool FiltersMayTakePath(const QString& APath, const TStringList& APatterns, const QString& ARoot) {
  const bool isRoot = APath == ARoot;
  const auto holds = [&](const QString& APattern) { return APatterns.IndexOf(APattern) >= 0; };
  // The kind's pattern only where no general pattern decides.
  const auto holdsKind = [&] {
    return holds(isRoot ? kqPatternRootDirectory : PathToFilterPattern(APath));
  };
  // The walk names a folder, or a link to one, with a trailing "/".
  if (isRoot || APath.endsWith(kqPathDelim)) {
    if ((!isRoot && holds(kqPatternAllDirectories)) || holdsKind()) return true;
  } else if (holds(kqPatternAllFiles) || holdsKind()) {
    return true;
  }
  return !isRoot && AnyMaskMatchesLastName(APath, APatterns);
}

bool PluginKindsTakePath(quint32 APluginKinds, const QString& ARoot, const QString& APath) {
  if (APath == ARoot) return APluginKinds & cwcRootFolder;
  return APluginKinds & (APath.endsWith(kqPathDelim) ? cwcFolders : cwcFiles);
}

bool CombinationTakesPath(const QString& APattern, quint32 APluginKinds, const QString& ARoot,
                          const QString& APath, const TkqFolderAnchor& ARootAnchor) {
  return PathMatchesFilter(false, ARoot, APath, APattern, ARootAnchor) &&
         PluginKindsTakePath(APluginKinds, ARoot, APath);
}

bool CombinationTakesPath(const QString& APattern, quint32 APluginKinds, const QString& ARoot,
                          const QString& APath, TkqPathKind AKind) {
  return PathOfKindMatchesFilter(AKind, false, ARoot, APath, APattern) &&
         PluginKindsTakePath(APluginKinds, ARoot, APath);
}
