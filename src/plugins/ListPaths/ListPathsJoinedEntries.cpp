// EntriesJoinIntoAPath: the entries joined run by run, each run looked up among the names of its
// folder, which are listed once.

#include "plugins/ListPaths/ListPathsJoinedEntries.h"

#include <QDir>
#include <QHash>
#include <algorithm>
#include <memory>

#include "batch/PluginHostCallbacks.h"
#include "foundation/SealedFolder.h"

namespace {

// The names in folders on disk, each folder listed on first use.
class TFolderNames {
 public:
  enum TFound {
    None,    // no entry on disk has this path, nor one that begins with it
    Begins,  // the path is the beginning of an entry's name in its folder
    Names,   // the path names an entry
  };

  // What the full path APath is on disk; one ending with "/" names a folder.
  TFound Find(QString APath) {
    const bool folder = APath.endsWith(u'/');
    if (folder) APath.chop(1);
    const qsizetype slash = APath.lastIndexOf(u'/');
    const QString leaf = APath.sliced(slash + 1);
    if (slash < 0 || leaf.isEmpty()) return None;
    const QStringList& names = NamesIn(APath.first(slash + 1));
    const auto at = std::lower_bound(names.begin(), names.end(), leaf);
    if (at == names.end()) return None;
    if (*at == leaf) return Names;
    return !folder && at->startsWith(leaf) ? Begins : None;
  }

 private:
  // The names in AFolder (ending with "/") in code-unit order; none when it cannot be listed.
  const QStringList& NamesIn(const QString& AFolder) {
    const auto known = FNames.constFind(AFolder);
    if (known != FNames.cend()) return *known;
    QStringList names;
    if (FRoot->Holds(AFolder)) {
      try {
        for (const TkqSealedEntry& entry : FRoot->ListFolder(AFolder)) names << entry.Name;
      } catch (const Exception&) {
      }
    } else {
      names = QDir(AFolder).entryList(
          QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    }
    std::sort(names.begin(), names.end());
    return *FNames.insert(AFolder, names);
  }

  std::shared_ptr<const TkqSealedFolder> FRoot = PluginExeRootBatchFolder();
  QHash<QString, QStringList> FNames;
};

}  // namespace

bool EntriesJoinIntoAPath(const QStringList& AEntries, const QString& ASeparator,
                          const QString& ARoot) {
  TFolderNames disk;
  for (qsizetype first = 0; first + 1 < AEntries.size(); ++first) {
    const QString base = AEntries[first].startsWith(u'/') ? QString() : ARoot;
    QString joined = base + AEntries[first];
    for (qsizetype next = first + 1; next < AEntries.size(); ++next) {
      joined += ASeparator + AEntries[next];
      const TFolderNames::TFound found = disk.Find(joined);
      if (found == TFolderNames::Names) return true;
      if (found == TFolderNames::None) break;
    }
  }
  return false;
}
