// The PathNameFixer built-in: its rules as module state, its property and defaults, and the
// renaming of one path, whose running number is taken under the module's lock.

#include "plugins/PathNameFixer/PathNameFixer.h"

#include <QFileInfo>
#include <memory>
#include <mutex>

#include "foundation/Conversions.h"
#include "foundation/Errors.h"
#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/SealedFolder.h"
#include "foundation/StringPrimitives.h"
#include "plugins/common/BuiltinPluginFrame.h"
#include "rtl/SysUtils.h"

namespace {

constexpr TPluginInfo kPathNameFixerInfo = BuiltinPluginInfo({
    .StrID = u"kestrune_PathNameFixer",
    .PluginName = u"PathNameFixer",
    .PluginDesc = u"Alter directory and file path names in various ways.",
    .PluginVersion = u"1.03",
    .PluginCategory = pcFileProcessing,
    .CanWorkCategory = cwcFiles | cwcFolders,
});

const QString kNameAlterations = QStringLiteral("NameAlterations");

// Cell indexes in the order of the column ids given to Rules and of the columns added in
// PluginSetupPreEdit. RuleAt reads cells by these indexes, so all three lists must keep one order.
enum TRuleColumn {
  rcCaseSensitive,
  rcIncludeExtension,
  rcAddIncrement,
  rcChangeCase,
  rcMatch,
  rcReplace
};

// The rules of the run, and the running number with its lock.
TGridSettings Rules(kNameAlterations, {"CASE_SENSITIVE", "INCLUDE_EXTENSION", "ADD_INCREMENT",
                                       "CHANGE_CASE", "MATCH", "REPLACE"});
// The next running number. PluginSetupWorkStart sets it to 1, and NumberName reads and moves it
// only while it holds CounterLock.
int Counter = 1;
// Made by PluginSetupWorkStart and freed by PluginSetupWorkEnd. NumberName locks through it, so
// numbering needs a run that has started and not yet ended.
std::unique_ptr<std::mutex> CounterLock;

// One row of the grid.
struct TRenameRule {
  bool CaseSensitive;
  bool IncludeExtension;
  int Increment;  // kqUniquePlaceNone, kqUniquePlacePrefix or kqUniquePlaceSuffix
  QString ChangeCase;
  QString Match;  // lower-cased unless CaseSensitive
  QString Replace;
};

// Reads one row afresh on each call: the flags leniently, Add Increment and Change Case trimmed
// and lower-cased, and Match and Replace as typed. Any increment word other than "prepend" or
// "append" leaves kqUniquePlaceNone.
TRenameRule RuleAt(int ARow) {
  const auto word = [ARow](int AColumn) { return LowerCase(Trim(Rules.Value(ARow, AColumn))); };
  const auto flag = [ARow](int AColumn) {
    return StrToBoolLenient(Trim(Rules.Value(ARow, AColumn)));
  };
  TRenameRule rule{flag(rcCaseSensitive), flag(rcIncludeExtension),   kqUniquePlaceNone,
                   word(rcChangeCase),    Rules.Value(ARow, rcMatch), Rules.Value(ARow, rcReplace)};
  const QString increment = word(rcAddIncrement);
  if (increment == u"prepend")
    rule.Increment = kqUniquePlacePrefix;
  else if (increment == u"append")
    rule.Increment = kqUniquePlaceSuffix;
  if (!rule.CaseSensitive) rule.Match = XpalLowerCase(rule.Match);
  return rule;
}

// A path as folder part + name + tail: the tail of a file is its extension, of a folder "/".
struct TPathParts {
  QString Folder;
  QString Name;
  QString Tail;
  bool IsFolder;

  QString Path() const { return Folder + Name + Tail; }
};

// Only a path that ends in "/" and is an existing folder counts as a folder. Any other path is
// split as a file, with its extension kept apart as the Tail.
TPathParts SplitPath(const QString& APath) {
  if (APath.endsWith(u'/') && QFileInfo(APath).isDir()) {
    // The delimiter goes first, or ExtractFileName would find no name after the final "/".
    const QString folder = PathRemoveDelim(APath);
    return {ExtractFilePath(folder), ExtractFileName(folder), QStringLiteral("/"), true};
  }
  const QString name = ExtractFileName(APath);
  const QString extension = ExtractFileExt(name);
  return {ExtractFilePath(APath), name.chopped(extension.size()), extension, false};
}

// Numbers the name with the first free running number, which the next path counts on from. A
// number is free when no entry holds the whole new name, extension included.
void NumberName(TPathParts& AParts, int APlacement) {
  // For a file the extension is split off again, since an Include Extension rule may have moved it
  // into Name. Name "a.txt" with Tail "" gives stem "a" and extension ".txt"; Name "a" with Tail
  // ".txt" still puts ".txt" after the number.
  QString stem = AParts.Name;
  QString extension;
  if (!AParts.IsFolder) {
    extension = ExtractFileExt(stem);
    stem.chop(extension.size());
  }
  // The lock is held over both the search and the update, so two workers never take the same
  // number.
  std::lock_guard guard(*CounterLock);
  int number = Counter;
  const QString numbered =
      FileUniqueNumberedName(AParts.Folder, stem, extension + AParts.Tail, number, APlacement);
  // The result ends in extension + Tail. Only the Tail is cut off, so an extension that was in
  // Name stays there.
  AParts.Name = numbered.chopped(AParts.Tail.size());
  Counter = number + 1;
}

// Applies the rules in row order; at most one number per path.
void ApplyRules(TPathParts& AParts) {
  // Only the first matching rule with an increment numbers the name; later ones still replace and
  // change case.
  bool numbered = false;
  for (int row = 0; row < Rules.RowCount(rcMatch); ++row) {
    const TRenameRule rule = RuleAt(row);
    // Once moved, the extension stays part of Name for all later rows, including those without
    // Include Extension.
    if (rule.IncludeExtension && !AParts.IsFolder) {
      AParts.Name += AParts.Tail;
      AParts.Tail.clear();
    }
    const QString name = rule.CaseSensitive ? AParts.Name : XpalLowerCase(AParts.Name);
    // An empty Match counts as matching every name, but it replaces nothing.
    const bool found = !rule.Match.isEmpty() && XpalPos(rule.Match, name) > 0;
    // A rule whose Match is not found does nothing: no replacement, no number and no case change.
    if (!rule.Match.isEmpty() && !found) continue;
    if (found)
      AParts.Name = XpalReplace(AParts.Name, rule.Match, rule.Replace,
                                rule.CaseSensitive ? rfReplaceAll : rfReplaceAll | rfIgnoreCase);
    // Numbering comes after the replacement and before the case change, so the number is found for
    // the replaced name.
    if (rule.Increment != kqUniquePlaceNone && !numbered) {
      NumberName(AParts, rule.Increment);
      numbered = true;
    }
    if (rule.ChangeCase == u"lower")
      AParts.Name = XpalLowerCase(AParts.Name);
    else if (rule.ChangeCase == u"upper")
      AParts.Name = AParts.Name.toUpper();
  }
}

// A name that stays an entry of its folder: not empty, "." or "..", without "/" or NUL.
bool IsNameInFolder(const QString& AName) {
  return !AName.isEmpty() && AName != u"." && AName != u".." && !AName.contains(u'/') &&
         !AName.contains(QChar(u'\0'));
}

}  // namespace

const TPluginInfo* TPluginInternal_PathNameFixer::PluginReturnInfo() {
  return &kPathNameFixerInfo;
}

void TPluginInternal_PathNameFixer::PluginSetupInit() {
  ExeMakePropName(
      kNameAlterations, QStringLiteral("Rename"), vptGrid, 0, QString(),
      QStringLiteral("A \"path name\" is either a \"file\" or last \"directory\" name in path. \r\n"
                     "With files, the name matched can optionally \"Include Extension\". \r\n\r\n"
                     "\"Add Increment\" and \"Change Case\" will only happen if \"Match\" is empty "
                     "or if \"Match\" is found in \"path name\"."));
  ExeSetPropMetasGrid(kNameAlterations, pgirlAllRowCellsEmptyWhenTrimmed);
}

void TPluginInternal_PathNameFixer::PluginSetupPreEdit() {
  ExeSetPropGridColumnCount(kNameAlterations, 6);
  ExeAddPropGridColumn(kNameAlterations, "CASE_SENSITIVE", "Case Sensitive", "60+",
                       gcfPickListBoolean);
  ExeAddPropGridColumn(kNameAlterations, "INCLUDE_EXTENSION", "Include Extension", "60+",
                       gcfPickListBoolean);
  ExeAddPropGridColumn(kNameAlterations, "ADD_INCREMENT", "Add Increment", "60+",
                       gcfPickListFromDefault);
  ExeAddPropGridColumn(kNameAlterations, "CHANGE_CASE", "Change Case", "60+",
                       gcfPickListFromDefault);
  ExeAddPropGridColumn(kNameAlterations, "MATCH", "Match", "50%", 0);
  ExeAddPropGridColumn(kNameAlterations, "REPLACE", "Replace", "50%", 0);
  ExeSetPropDefaultGridValueCount(kNameAlterations, 2);
  ExeAddPropDefaultGridValue(kNameAlterations, rcAddIncrement, 0, ",none,none,prepend,append");
  ExeAddPropDefaultGridValue(kNameAlterations, rcChangeCase, 0, ",none,none,lower,upper");
}

void TPluginInternal_PathNameFixer::PluginSetupWorkStart() {
  Rules.Clear();
  Counter = 1;
  CounterLock = std::make_unique<std::mutex>();
}

void TPluginInternal_PathNameFixer::PluginSetupWorkEnd() {
  CounterLock.reset();
  Rules.Clear();
}

void TPluginInternal_PathNameFixer::PluginSetPropGridValue(const QString& PropName,
                                                           const QString& ColID, int,
                                                           const QString& FieldValue) {
  // The row index is not passed on; Rules gets only the property, the column id and the value.
  Rules.Add(PropName, ColID, FieldValue);
}

void TPluginInternal_PathNameFixer::PluginWorkPath(
    const TPluginPassedReadInProps* PluginPassedReadInProps,
    TPluginPassedWriteOutProps* PluginPassedWriteOutProps) {
  // Any throw inside comes before SetWorkPathOut, so the host's path is left unchanged.
  GuardWorkPath([&] {
    const QString path = WorkPathIn(PluginPassedReadInProps);
    TPathParts parts = SplitPath(path);
    ApplyRules(parts);
    const QString newPath = parts.Path();
    // No rule changed anything, so there is no rename and no new path is answered.
    if (newPath == path) return;
    const QString newName = parts.IsFolder ? parts.Name : parts.Name + parts.Tail;
    // For example, a Replace that empties the name or puts a "/" in it is refused here rather than
    // moving the entry elsewhere.
    if (!IsNameInFolder(newName))
      throw EkqValueOutOfValidRangeError(
          QStringLiteral("\"%1\" is not a name within the folder; \"%2\" was not renamed.")
              .arg(newName, path));
    // A path of kqSafePathLength characters or more is refused as well.
    if (newPath.size() >= kqSafePathLength)
      throw EkqValueOutOfValidRangeError(
          QStringLiteral("The new path \"%1\" is too long; \"%2\" was not renamed.")
              .arg(newPath, path));
    // Both paths lose their trailing delimiter, so a folder is renamed by its plain path. A name
    // that is taken makes this fail instead of replacing the entry.
    PluginExeRootBatchFolder()->RenameNoReplace(PathRemoveDelim(path), PathRemoveDelim(newPath));
    SetWorkPathOut(PluginPassedWriteOutProps, newPath);
  });
}

void PluginCore_PathNameFixer_Initialize() {
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_PathNameFixer>,
                              QString::fromUtf16(kPathNameFixerInfo.PluginName));
}

void PluginCore_PathNameFixer_Finalize() {
  Rules.Clear();
}
