// The sealed walk: each folder read from its own descriptor, each subfolder opened from its
// parent's with O_NOFOLLOW before it is handed on and walked through that descriptor. While a
// subfolder is walked its parent is closed and then opened again from the subfolder's "..", which
// has to be the same folder, so a tree of any depth holds two descriptors at a time.

#include "foundation/SealedWalk.h"

#include <fcntl.h>
#include <sys/stat.h>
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

  // Walks the folder open as AFolder, named APath. AFolder is closed while a subfolder is walked
  // and open again afterwards; invalid when the walk cannot go on (it has been said).
  void Walk(TkqFileHandle& AFolder, const QString& APath);

 private:
  void WalkEntries(TkqFileHandle& AFolder, const std::vector<TkqFolderEntry>& AEntries,
                   const QString& APath);
  void VisitEntry(TkqFileHandle& AFolder, const TkqFolderEntry& AEntry, const QString& APath);
  void VisitFolder(TkqFileHandle& AFolder, const TkqFolderEntry& AEntry, const QString& APath);
  void Descend(TkqFileHandle& AFolder, const QByteArray& ANative, TkqFileHandle& ASub,
               const QString& APath);
  void LeaveOut(int AFolder, const QByteArray& ANative, const QString& APath, TkqWalkEntry AWhy);

  const bool FRecursive;
  const std::function<bool()>& FCanGoOn;
  const TkqSealedWalkVisit& FVisit;
};

void TSealedWalker::Walk(TkqFileHandle& AFolder, const QString& APath) {
  std::vector<TkqFolderEntry> entries;
  if (!ReadFolderEntries(AFolder.Handle(), entries))
    return LeaveOut(-1, QByteArray(), APath, TkqWalkEntry::UnreadableFolder);
  WalkEntries(AFolder, entries, APath);
}

void TSealedWalker::WalkEntries(TkqFileHandle& AFolder, const std::vector<TkqFolderEntry>& AEntries,
                                const QString& APath) {
  for (const TkqFolderEntry& entry : AEntries) {
    if ((FCanGoOn && !FCanGoOn()) || !AFolder.Valid()) return;
    VisitEntry(AFolder, entry, APath + entry.Name);
  }
}

void TSealedWalker::VisitEntry(TkqFileHandle& AFolder, const TkqFolderEntry& AEntry,
                               const QString& APath) {
  if (const std::optional<TkqWalkEntry> oddity = FolderEntryOddity(AEntry))
    return LeaveOut(AFolder.Handle(), AEntry.Native, AEntry.Folder ? APath + u'/' : APath, *oddity);
  if (AEntry.Folder) return VisitFolder(AFolder, AEntry, APath + u'/');
  TkqSealedWalkEntry file;
  file.Path = APath;
  file.Folder = AFolder.Handle();
  file.Native = AEntry.Native;
  FVisit(file);
}

// The folder is opened before it is handed on: what was listed as a folder and is something else
// by now is handed on as what it is now.
void TSealedWalker::VisitFolder(TkqFileHandle& AFolder, const TkqFolderEntry& AEntry,
                                const QString& APath) {
  TkqFileHandle opened(::openat(AFolder.Handle(), AEntry.Native.constData(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!opened.Valid() && (errno == ELOOP || errno == ENOTDIR)) {
    TkqFolderEntry now;
    if (!ReadFolderEntry(AFolder.Handle(), AEntry.Native, now)) return;  // gone
    if (FolderEntryOddity(now) || !now.Folder)
      VisitEntry(AFolder, now, APath.chopped(1));
    else  // a folder again, but a link when it was opened
      LeaveOut(AFolder.Handle(), AEntry.Native, APath, TkqWalkEntry::LinkToFolder);
    return;
  }
  if (!opened.Valid() && errno == ENOENT) return;  // gone since it was listed
  TkqSealedWalkEntry folder;
  folder.Path = APath;
  folder.Folder = AFolder.Handle();
  folder.Native = AEntry.Native;
  folder.IsFolder = true;
  folder.Opened = opened.Handle();
  FVisit(folder);
  if (!opened.Valid())
    LeaveOut(AFolder.Handle(), AEntry.Native, APath, TkqWalkEntry::UnreadableFolder);
  else if (FRecursive)
    Descend(AFolder, AEntry.Native, opened, APath);
}

// Walks ASub, the subfolder ANative (named APath) of AFolder, with AFolder closed meanwhile. Its
// entries are read first: one that cannot be read or searched (no way back through its "..")
// leaves AFolder open. A subfolder moved elsewhere during its walk leads back to another folder:
// the walk of AFolder ends there, with a line.
void TSealedWalker::Descend(TkqFileHandle& AFolder, const QByteArray& ANative, TkqFileHandle& ASub,
                            const QString& APath) {
  std::vector<TkqFolderEntry> entries;
  if (!ReadFolderEntries(ASub.Handle(), entries))
    return LeaveOut(AFolder.Handle(), ANative, APath, TkqWalkEntry::UnreadableFolder);
  struct stat before {
  }, after{};
  ::fstat(AFolder.Handle(), &before);
  AFolder = TkqFileHandle();
  WalkEntries(ASub, entries, APath);
  if (!ASub.Valid()) return;  // said below
  AFolder = TkqFileHandle(::openat(ASub.Handle(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (AFolder.Valid() && ::fstat(AFolder.Handle(), &after) == 0 && after.st_dev == before.st_dev &&
      after.st_ino == before.st_ino)
    return;
  AFolder = TkqFileHandle();
  LeaveOut(-1, QByteArray(), APath.first(APath.lastIndexOf(u'/', -2) + 1),
           TkqWalkEntry::MovedFolder);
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
  TkqFileHandle top(::fcntl(AFolder.Handle(), F_DUPFD_CLOEXEC, 0));
  TSealedWalker(ARecursive, ACanGoOn, AVisit).Walk(top, AFolder.Path());
}
