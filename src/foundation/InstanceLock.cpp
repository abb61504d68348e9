// The single-instance lock files and the private runtime folder. The owned descriptors live in
// one list under a mutex; closing them at shut-down releases the locks.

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

bool CreateInstallMutex(const QString& AName) {
  if (!IsValidName(AName)) {
    throw EkqParamOutOfValidRangeError(QStringLiteral("Invalid mutex name: %1").arg(AName));
  }
  const QString folderPath = PrivateRuntimeFolder();
  if (folderPath.isEmpty()) return false;
  const UniqueFd folder = OpenPrivateFolder(QFile::encodeName(folderPath));
  if (!folder.Valid()) return false;
  const QByteArray fileName = AName.toLatin1() + ".lock";
  UniqueFd lock(::openat(folder.Get(), fileName.constData(),
                         O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!lock.Valid() || ::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) return false;
  const std::lock_guard guard(OwnedLocksMutex);
  OwnedLocks.push_back(std::move(lock));
  return true;
}

void UKkqWinAppInstallMutex_Finalize() {
  const std::lock_guard guard(OwnedLocksMutex);
  OwnedLocks.clear();  // closing the last descriptor releases the lock
}
