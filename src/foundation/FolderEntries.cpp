// Reading a folder's entries in walk order: one readdir pass, a stat only where the file system
// gives no entry type or the entry is a link, then one sort on case-folded names.

#include "foundation/FolderEntries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <string_view>

namespace {

// The kind of the entry AName of the open folder AFolder: from its type AType where the file
// system gives it, else from a stat of the entry (its target for a link). False when the entry
// is gone.
bool ReadEntryKind(int AFolder, const char* AName, unsigned char AType, TkqFolderEntry& AKind) {
  AKind.Link = AType == DT_LNK;
  AKind.Dangling = false;
  if (AType == DT_DIR || AType == DT_REG) {
    AKind.Folder = AType == DT_DIR;
    AKind.Special = false;
    return true;
  }
  struct stat info;
  if (AType == DT_UNKNOWN) {
    if (::fstatat(AFolder, AName, &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
    AKind.Link = S_ISLNK(info.st_mode);
  }
  const bool exists = ::fstatat(AFolder, AName, &info, 0) == 0;
  AKind.Dangling = !exists && errno == ENOENT;
  AKind.Folder = exists && S_ISDIR(info.st_mode);
  AKind.Special = !AKind.Folder && !(exists && S_ISREG(info.st_mode));
  return true;
}

// File names are UTF-8 here (QFile::decodeName's encoding); a valid name is decoded directly.
void SetName(const char* AName, qsizetype ASize, TkqFolderEntry& AEntry) {
  AEntry.Native = QByteArray(AName, ASize);
  AEntry.NameUtf8 = QUtf8StringView(AName, ASize).isValidUtf8();
  AEntry.Name =
      AEntry.NameUtf8 ? QString::fromUtf8(AEntry.Native) : QFile::decodeName(AEntry.Native);
}

// Case-folded once per name: the same order as comparing without regard to case.
void SortEntries(std::vector<TkqFolderEntry>& AEntries) {
  std::vector<std::pair<QString, TkqFolderEntry*>> keys;
  keys.reserve(AEntries.size());
  for (TkqFolderEntry& entry : AEntries) keys.emplace_back(entry.Name.toCaseFolded(), &entry);
  std::sort(keys.begin(), keys.end(), [](const auto& A, const auto& B) {
    const int order = A.first.compare(B.first);
    return order != 0 ? order < 0 : A.second->Name < B.second->Name;
  });
  std::vector<TkqFolderEntry> sorted;
  sorted.reserve(AEntries.size());
  for (const auto& key : keys) sorted.push_back(std::move(*key.second));
  AEntries = std::move(sorted);
}

// Reads the folder open as AOwned, which the stream takes over.
bool ReadOwnedFolder(int AOwned, std::vector<TkqFolderEntry>& AEntries) {
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(AOwned), ::closedir);
  if (!dir) {
    const int error = errno;
    ::close(AOwned);
    errno = error;
    return false;
  }
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (!entry) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    TkqFolderEntry& added = AEntries.emplace_back();
    SetName(name.data(), qsizetype(name.size()), added);
    if (!ReadEntryKind(dirfd(dir.get()), entry->d_name, entry->d_type, added))
      AEntries.pop_back();  // gone since it was listed
  }
  if (errno != 0) return false;
  SortEntries(AEntries);
  return true;
}

}  // namespace

bool ReadFolderEntries(int AFolder, std::vector<TkqFolderEntry>& AEntries) {
  AEntries.clear();
  const int folder = ::openat(AFolder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return folder >= 0 && ReadOwnedFolder(folder, AEntries);
}

bool ReadFolderEntries(const QString& APath, std::vector<TkqFolderEntry>& AEntries) {
  AEntries.clear();
  const int folder =
      ::open(QFile::encodeName(APath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return errno == ENOENT || errno == ENOTDIR;
  return ReadOwnedFolder(folder, AEntries);
}

bool ReadFolderEntry(int AFolder, const QByteArray& ANative, TkqFolderEntry& AEntry) {
  SetName(ANative.constData(), ANative.size(), AEntry);
  return ReadEntryKind(AFolder, ANative.constData(), DT_UNKNOWN, AEntry);
}

std::optional<TkqWalkEntry> FolderEntryOddity(const TkqFolderEntry& AEntry) {
  if (!AEntry.NameUtf8) return TkqWalkEntry::NameNotUtf8;
  if (AEntry.Dangling) return TkqWalkEntry::DanglingLink;
  if (AEntry.Special) return TkqWalkEntry::Special;
  if (AEntry.Link) return AEntry.Folder ? TkqWalkEntry::LinkToFolder : TkqWalkEntry::LinkToFile;
  return std::nullopt;
}
