// TModulesSetup: the modules page's work on the combinations. Main thread only.

#include "app/ModulesSetup.h"

#include <algorithm>

#include "app/Project.h"
#include "batch/PluginList.h"
#include "batch/PluginStoredLibInfo.h"
#include "rtl/StringList.h"

// Turns the modules page's input into changes to the open project: typed filter text becomes a
// pattern registered in the project's list and paired with a chosen plug-in, while deletions and
// moves reorder the combination list, each success marking the project changed.
TTypedFilter TypedFilterPattern(const QString& AText) {
  QString text = AText;
  // Example: ".txt" becomes "*.txt"; text left empty by the removals below, such as "[]", yields
  // an empty pattern that the add step turns down with arNothing.
  if (text.startsWith(u'.')) text.prepend(u'*');
  text.remove(u'[').remove(u']').remove(u'?');
  text.replace(u'\\', u'/');
  // Example: "\bin\" becomes "/bin/", starts with "/", loses every "/" and gets one back in front,
  // giving the folder pattern "/bin"; "a/b.txt" becomes the file pattern "ab.txt".
  if (text.startsWith(u'/')) return {u'/' + text.remove(u'/'), kqPatCategoryFolders};
  return {text.remove(u'/'), kqPatCategoryFiles};
}

TModulesSetup::TModulesSetup(TProject& AProject) : FProject(AProject) {}

QList<TPatternMeta*> TModulesSetup::PatternChoices() const {
  QList<TPatternMeta*> result;
  for (TPatternMeta* meta : FProject.Patterns().All())
    if (meta->PatAddType != patUser) result.append(meta);
  // Application patterns sort before plug-in ones; the sort is stable, so application patterns
  // with equal images keep All's case-blind order ("/" before ":", both image 0).
  std::stable_sort(result.begin(), result.end(), [](const TPatternMeta* A, const TPatternMeta* B) {
    if (A->PatAddType != B->PatAddType) return A->PatAddType == patApp;
    if (A->PatAddType == patApp) return A->ImageIndex < B->ImageIndex;
    return A->PatType < B->PatType;
  });
  return result;
}

QList<TPluginChoice> TModulesSetup::PluginChoices() {
  QList<TPluginChoice> result;
  for (int i = 0; AllPluginLibsShownNames && i < AllPluginLibsShownNames->Count(); ++i)
    result.append({FixPluginPN(AllPluginLibsShownNames->Strings(i), true, false, false, true),
                   static_cast<TPluginStoredLibInfo*>(AllPluginLibsShownNames->Objects(i))});
  return result;
}

TModulesSetup::TAddResult TModulesSetup::AddCombinationFromInput(const QString& AFilterText,
                                                                 bool AChosen,
                                                                 TPluginStoredLibInfo* APlugin,
                                                                 int AInsertIndex) {
  const QString text = AFilterText.trimmed();
  if (text.isEmpty()) return arNothing;
  const TTypedFilter typed =
      AChosen ? TTypedFilter{text, kqPatCategoryFiles} : TypedFilterPattern(text);
  if (typed.PatType.isEmpty()) return arNothing;
  // Registered before the plug-in check, so the pattern stays even with no plug-in or a refused
  // pair; an already registered text returns its first record unchanged.
  TPatternMeta* pattern =
      FProject.Patterns().AddPatternMeta(typed.PatType, patUser, typed.CanWorkCategory, -1);
  if (!APlugin) return arNothing;
  if (!TCombinationList::CanCombine(*pattern, *APlugin)) return arRefused;
  FProject.Combinations().AddCombinationItem(*pattern, *APlugin, AInsertIndex);
  FProject.SetHasProjectChanged(true);
  return arAdded;
}

int TModulesSetup::DeleteCombination(int AIndex) {
  TCombinationList& list = FProject.Combinations();
  if (AIndex < 0 || AIndex >= list.Count()) return -1;
  list.Delete(AIndex);
  FProject.SetHasProjectChanged(true);
  // Example: deleting index 2 of three leaves two and selects 1; deleting the only item gives
  // min(0, -1) = -1.
  return std::min(AIndex, list.Count() - 1);
}

bool TModulesSetup::MoveCombination(int AIndex, int ADelta) {
  TCombinationList& list = FProject.Combinations();
  const int other = AIndex + ADelta;
  if (AIndex < 0 || AIndex >= list.Count() || other < 0 || other >= list.Count()) return false;
  list.Exchange(AIndex, other);
  FProject.SetHasProjectChanged(true);
  return true;
}
