// The single-instance lock files, the private runtime folder and the folder locks of batches.
// The owned install descriptors live in one list under a mutex; closing them at shut-down
// releases the locks.

#include "foundation/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/Errors.h"
#include "foundation/Paths.h"
#include "foundation/ResolvedPaths.h"

namespace {

// Owns a file descriptor.
class UniqueFd {
 public:
  explicit UniqueFd(int AFd = -1) : fd_(AFd) {}
  UniqueFd(UniqueFd&& AOther) noexcept : fd_(std::exchange(AOther.fd_, -1)) {}
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

std::mutex OwnedLocksMutex;
std::vector<UniqueFd> OwnedLocks;
// The folders whose install lock this process owns, by file identity and name.
struct TOwnedFolder {
  dev_t Device;
  ino_t Inode;
  QString Name;
  bool operator==(const TOwnedFolder&) const = default;
};
std::vector<TOwnedFolder> OwnedFolders;

bool IsValidName(const QString& AName) {
  if (AName.isEmpty() || AName.size() > 200 || AName.startsWith(u'.')) return false;
  return std::all_of(AName.begin(), AName.end(), [](QChar c) {
    return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.');
  });
}

// APath opened as a folder (not through a symbolic link) that belongs to this user and
// that no one else may enter.
UniqueFd OpenPrivateFolder(const QByteArray& APath) {
  UniqueFd folder(::open(APath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (!folder.Valid() || ::fstat(folder.Get(), &info) != 0) return UniqueFd();
  const bool isPrivate = S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
                         (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
  return isPrivate ? std::move(folder) : UniqueFd();
}

QByteArray FallbackFolder() {
  return QFile::encodeName(QDir::tempPath()) + "/brindle-" + QByteArray::number(::geteuid());
}

}  // namespace

QString PrivateRuntimeFolder() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && OpenPrivateFolder(runtime).Valid()) return QFile::decodeName(runtime);
  const QByteArray fallback = FallbackFolder();
  if (::mkdir(fallback.constData(), 0700) != 0 && errno != EEXIST) return QString();
  return OpenPrivateFolder(fallback).Valid() ? QFile::decodeName(fallback) : QString();
}

namespace {

void RequireValidName(const QString& AName) {
  if (!IsValidName(AName))
    throw EkqParamOutOfValidRangeError(QStringLiteral("Invalid mutex name: %1").arg(AName));
}

enum class TLockTaken { Owned, HeldElsewhere, Unavailable };

// Takes the exclusive flock on "<AName>.lock" in AFolder and keeps it until shut-down.
TLockTaken TakeInstallLock(int AFolder, const QString& AName) {
  const QByteArray fileName = AName.toLatin1() + ".lock";
  UniqueFd lock(
      ::openat(AFolder, fileName.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!lock.Valid()) return TLockTaken::Unavailable;
  if (::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0)
    return errno == EWOULDBLOCK ? TLockTaken::HeldElsewhere : TLockTaken::Unavailable;
  const std::lock_guard guard(OwnedLocksMutex);
  OwnedLocks.push_back(std::move(lock));
  return TLockTaken::Owned;
}

}  // namespace

bool CreateInstallMutex(const QString& AName) {
  RequireValidName(AName);
  const QString folderPath = PrivateRuntimeFolder();
  if (folderPath.isEmpty()) return false;
  const UniqueFd folder = OpenPrivateFolder(QFile::encodeName(folderPath));
  return folder.Valid() && TakeInstallLock(folder.Get(), AName) == TLockTaken::Owned;
}

bool CreateFolderInstallMutex(const QString& AFolder, const QString& AName) {
  RequireValidName(AName);
  const UniqueFd folder(
      ::open(QFile::encodeName(AFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat info {};
  if (!folder.Valid() || ::fstat(folder.Get(), &info) != 0) return true;
  const TOwnedFolder key{info.st_dev, info.st_ino, AName};
  {
    const std::lock_guard guard(OwnedLocksMutex);
    if (std::find(OwnedFolders.begin(), OwnedFolders.end(), key) != OwnedFolders.end()) return true;
  }
  const TLockTaken taken = TakeInstallLock(folder.Get(), AName);
  if (taken == TLockTaken::Owned) {
    const std::lock_guard guard(OwnedLocksMutex);
    OwnedFolders.push_back(key);
  }
  return taken != TLockTaken::HeldElsewhere;
}

void UKkqWinAppInstallMutex_Finalize() {
  const std::lock_guard guard(OwnedLocksMutex);
  OwnedLocks.clear();  // closing the last descriptor releases the lock
  OwnedFolders.clear();
}

// ---- Folder locks -----------------------------------------------------------------------------

TkqFolderLock::TkqFolderLock(const QString& AFolder) {
  const QString resolved = PathResolved(PathAddDelim(AFolder));
  if (resolved.isEmpty()) return;
  // The folders from the root down to AFolder: shared locks above it, then the exclusive one.
  QStringList folders{QStringLiteral("/")};
  for (const QString& name : resolved.split(u'/', Qt::SkipEmptyParts))
    folders.append(folders.last() + name + u'/');
  for (qsizetype i = 0; i < folders.size(); ++i) {
    // A folder that this user cannot open, or that takes no lock, gets none of its own.
    const int fd =
        ::open(QFile::encodeName(folders[i]).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    FHandles.push_back(fd);
    const bool own = i == folders.size() - 1;
    if (::flock(fd, (own ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK) continue;
      FInUse = true;
      return;
    }
    struct stat info {};
    if (own && ::fstat(fd, &info) == 0)
      FLocked = {quint64(info.st_dev), quint64(info.st_ino), true};
  }
}

TkqFolderLock::~TkqFolderLock() {
  for (const int fd : FHandles) ::close(fd);  // closing releases each lock
}
