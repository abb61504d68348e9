// The sealed walk: each folder read from its own descriptor, each subfolder opened from its
// parent's with O_NOFOLLOW before it is handed on and walked through that descriptor. A folder
// holds one descriptor for each level above it while its content is walked.

#include "foundation/SealedWalk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "foundation/SealedFolder.h"

namespace {

class TSealedWalker {
 public:
  TSealedWalker(bool ARecursive, const std::function<bool()>& ACanGoOn,
                const TkqSealedWalkVisit& AVisit)
      : FRecursive(ARecursive), FCanGoOn(ACanGoOn), FVisit(AVisit) {}

  void Walk(int AFolder, const QString& APath);

 private:
  void VisitEntry(int AFolder, const TkqFolderEntry& AEntry, const QString& APath);
  void VisitFolder(int AFolder, const TkqFolderEntry& AEntry, const QString& APath);
  void LeaveOut(int AFolder, const QByteArray& ANative, const QString& APath, TkqWalkEntry AWhy);

  const bool FRecursive;
  const std::function<bool()>& FCanGoOn;
  const TkqSealedWalkVisit& FVisit;
};

void TSealedWalker::Walk(int AFolder, const QString& APath) {
  std::vector<TkqFolderEntry> entries;
  if (!ReadFolderEntries(AFolder, entries))
    return LeaveOut(-1, QByteArray(), APath, TkqWalkEntry::UnreadableFolder);
  for (const TkqFolderEntry& entry : entries) {
    if (FCanGoOn && !FCanGoOn()) return;
    VisitEntry(AFolder, entry, APath + entry.Name);
  }
}

void TSealedWalker::VisitEntry(int AFolder, const TkqFolderEntry& AEntry, const QString& APath) {
  if (const std::optional<TkqWalkEntry> oddity = FolderEntryOddity(AEntry))
    return LeaveOut(AFolder, AEntry.Native, AEntry.Folder ? APath + u'/' : APath, *oddity);
  if (AEntry.Folder) return VisitFolder(AFolder, AEntry, APath + u'/');
  TkqSealedWalkEntry file;
  file.Path = APath;
  file.Folder = AFolder;
  file.Native = AEntry.Native;
  FVisit(file);
}

// The folder is opened before it is handed on: what was listed as a folder and is something else
// by now is handed on as what it is now.
void TSealedWalker::VisitFolder(int AFolder, const TkqFolderEntry& AEntry, const QString& APath) {
  const TkqFileHandle opened(::openat(AFolder, AEntry.Native.constData(),
                                      O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!opened.Valid() && (errno == ELOOP || errno == ENOTDIR)) {
    TkqFolderEntry now;
    if (!ReadFolderEntry(AFolder, AEntry.Native, now)) return;  // gone
    if (FolderEntryOddity(now) || !now.Folder)
      VisitEntry(AFolder, now, APath.chopped(1));
    else  // a folder again, but a link when it was opened
      LeaveOut(AFolder, AEntry.Native, APath, TkqWalkEntry::LinkToFolder);
    return;
  }
  if (!opened.Valid() && errno == ENOENT) return;  // gone since it was listed
  TkqSealedWalkEntry folder;
  folder.Path = APath;
  folder.Folder = AFolder;
  folder.Native = AEntry.Native;
  folder.IsFolder = true;
  folder.Opened = opened.Handle();
  FVisit(folder);
  if (!opened.Valid())
    LeaveOut(AFolder, AEntry.Native, APath, TkqWalkEntry::UnreadableFolder);
  else if (FRecursive)
    Walk(opened.Handle(), APath);
}

void TSealedWalker::LeaveOut(int AFolder, const QByteArray& ANative, const QString& APath,
                             TkqWalkEntry AWhy) {
  TkqSealedWalkEntry entry;
  entry.Path = APath;
  entry.Folder = AFolder;
  entry.Native = ANative;
  entry.LeftOut = AWhy;
  FVisit(entry);
}

}  // namespace

void SealedFolderWalk(const TkqSealedFolder& AFolder, bool ARecursive,
                      const std::function<bool()>& ACanGoOn, const TkqSealedWalkVisit& AVisit) {
  TSealedWalker(ARecursive, ACanGoOn, AVisit).Walk(AFolder.Handle(), AFolder.Path());
}
