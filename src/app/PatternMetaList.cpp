// TPatternMetaList: registering the program's, the plug-ins' and the user's filter patterns, and
// their descriptions. Main thread only.

#include "app/PatternMetaList.h"

#include "batch/PluginList.h"
#include "batch/PluginStoredLibInfo.h"
#include "foundation/Paths.h"
#include "foundation/StringHelpers.h"
#include "rtl/StringList.h"

// Keeps one record per pattern text, compared without regard to case, in an owning map;
// AddPatternMeta returns an existing record rather than replacing it, so the first registration
// decides category, image and description. The program's fixed patterns and the plug-ins'
// suggested extensions register through it, and a description not given at registration is
// computed on first request.
const QString& TPatternMeta::PatDescription() const {
  // Computed once and cached, an empty result included, since the optional is set either way.
  if (!FDescription) FDescription = TPatternMetaList::PatternDescription(PatType);
  return *FDescription;
}

TPatternMeta* TPatternMetaList::AddPatternMeta(const QString& APatType, TPatAddType APatAddType,
                                               quint32 ACanWorkCategory, int AImageIndex,
                                               const QString& ADescription) {
  // Example: adding "*.TXT" after "*.txt" returns the "*.txt" record and ignores every new
  // argument.
  if (TPatternMeta* found = Find(APatType)) return found;
  auto meta = std::make_unique<TPatternMeta>();
  meta->PatType = APatType;
  meta->PatAddType = APatAddType;
  if (!ADescription.isEmpty()) meta->FDescription = ADescription;
  meta->CanWorkCategory = ACanWorkCategory;
  meta->ImageIndex = AImageIndex;
  TPatternMeta* result = meta.get();
  FItems.emplace(APatType, std::move(meta));
  return result;
}

TPatternMeta* TPatternMetaList::Find(const QString& APatType) const {
  const auto found = FItems.find(APatType);
  return found == FItems.end() ? nullptr : found->second.get();
}

QList<TPatternMeta*> TPatternMetaList::All() const {
  QList<TPatternMeta*> result;
  for (const auto& [text, meta] : FItems) result.append(meta.get());
  return result;
}

void TPatternMetaList::AddAppPatterns() {
  AddPatternMeta(QStringLiteral(":"), patApp, kqPatCategoryRoot, 0,
                 QStringLiteral("Root Directory"));
  AddPatternMeta(QStringLiteral("/"), patApp, kqPatCategoryFolders, 0,
                 QStringLiteral("All Directories"));
  AddPatternMeta(QStringLiteral("*.*"), patApp, kqPatCategoryFiles, 1, QStringLiteral("All Files"));
  AddPatternMeta(QStringLiteral("*."), patApp, kqPatCategoryFiles, 2,
                 QStringLiteral("Untyped File"));
}

void TPatternMetaList::AddPluginSuggestedPatterns() {
  TStringList patterns;
  // Sorted with duplicates ignored, so an extension suggested by several plug-ins is added once;
  // one already registered, say by the application, keeps its existing record.
  patterns.SetSorted(true);
  patterns.SetDuplicates(dupIgnore);
  for (const auto& plugin : *AllPluginLibs)
    for (const QString& ext :
         StrSplitToArr(plugin->PluginInfoCopy().SuggestedExts, QStringLiteral(","), false))
      patterns.Add(u'*' + ext);
  for (int i = 0; i < patterns.Count(); ++i)
    AddPatternMeta(patterns[i], patPlugin, kqPatCategoryFiles, -1);
}

QString TPatternMetaList::PatternDescription(const QString& APatType) {
  const QString mask = FilterPatternToMask(APatType);
  if (mask.isEmpty()) return QString();
  const bool folder = mask.startsWith(u'/');
  const QString ext = folder ? QString() : mask.sliced(1);
  // Only a plain extension without a wildcard is looked up among the system's file types; an
  // unknown one falls through to the mask text.
  if (!ext.isEmpty() && !ext.contains(u'*')) {
    QString type;
    FileTypeName(ext, type);
    if (!type.isEmpty()) return type;
  }
  return mask.toUpper() + (folder ? QStringLiteral(" directory") : QStringLiteral(" file"));
}
