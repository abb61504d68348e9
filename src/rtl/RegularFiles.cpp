// Regular files only: reads that look at what a name is before opening it and again once it is
// open, writes that put a new file under the name, and files of the program's own made where
// nothing stands and removed only while they are still there.

#include "rtl/RegularFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <limits>

namespace {

// The failure of a descriptor's file kind: a folder, or anything else that is no regular file.
int NotRegularError(const struct stat& AInfo) {
  return S_ISDIR(AInfo.st_mode) ? EISDIR : EINVAL;
}

// Reads the open file AFd into ABytes, at most AMaxBytes of it (EFBIG beyond), its size AExpected
// as it was opened: one byte more is asked for, so that the end shows in the first read.
bool ReadOpenFile(int AFd, qint64 AExpected, qint64 AMaxBytes, QByteArray& ABytes) {
  ABytes.resize(qsizetype(AExpected) + 1);
  qsizetype size = 0;
  for (;;) {
    if (size == ABytes.size()) ABytes.resize(2 * size);
    const ssize_t count = ::read(AFd, ABytes.data() + size, size_t(ABytes.size() - size));
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    size += count;
    if (AMaxBytes >= 0 && size > AMaxBytes) {
      errno = EFBIG;
      return false;
    }
  }
  ABytes.resize(size);
  return true;
}

// A new file in the folder of ATarget, named ATarget + "." + random letters, opened for writing
// and for its owner alone; -1 when it could not be made.
int CreateFileBeside(const QByteArray& ATarget, QByteArray& ATemp) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    ATemp = ATarget + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    const int fd = CreateOwnerOnlyFileAt(AT_FDCWD, ATemp.constData());
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

std::atomic<void (*)(int)> OwnerOnlyObserver{nullptr};

// Gives AFd the mode AMode, with the set-id bits it asks for: the system drops set-group-id
// without an error where the file's group is not one of the user's, so they are looked at again.
// False, with errno set (EPERM for bits dropped), when that failed.
bool SetModeWithSetIds(int AFd, mode_t AMode) {
  if (::fchmod(AFd, AMode) != 0) return false;
  const mode_t setIds = AMode & (S_ISUID | S_ISGID);
  struct stat given {};
  if (setIds == 0) return true;
  if (::fstat(AFd, &given) != 0) return false;
  if ((given.st_mode & setIds) == setIds) return true;
  errno = EPERM;
  return false;
}

}  // namespace

int OpenRegularFileForReading(const QString& APath) {
  const QByteArray name = QFile::encodeName(APath);
  struct stat info {};
  if (::stat(name.constData(), &info) != 0) return -1;
  if (!S_ISREG(info.st_mode)) {  // not even opened: a device may act on an open
    errno = NotRegularError(info);
    return -1;
  }
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {  // swapped since it was looked at
    const int error = S_ISREG(info.st_mode) ? errno : NotRegularError(info);
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

bool ReadRegularFile(const QString& APath, QByteArray& ABytes, qint64 AMaxBytes) {
  ABytes.clear();
  const int fd = OpenRegularFileForReading(APath);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0;
  if (ok && AMaxBytes >= 0 && info.st_size > AMaxBytes) {
    errno = EFBIG;
    ok = false;
  }
  ok = ok && ReadOpenFile(fd, info.st_size, AMaxBytes, ABytes);
  const int error = errno;
  ::close(fd);
  errno = error;
  if (!ok) ABytes.clear();
  return ok;
}

bool ReplaceRegularFile(const QString& APath, const QByteArray& ABytes, bool ADurable,
                        int ANewMode) {
  const QByteArray target = QFile::encodeName(APath);
  struct stat old {};
  const bool regular = ::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode);
  QByteArray temp;
  const int fd = CreateFileBeside(target, temp);
  if (fd < 0) return false;
  bool ok = WriteAllBytes(fd, ABytes) &&
            GiveModeOfReplacement(fd, regular ? &old : nullptr, ANewMode) &&
            (!ADurable || ::fdatasync(fd) == 0);
  int error = errno;
  if (::close(fd) != 0 && ok) {
    error = errno;
    ok = false;
  }
  if (ok && ::rename(temp.constData(), target.constData()) != 0) {
    error = errno;
    ok = false;
  }
  if (!ok) ::unlink(temp.constData());
  errno = error;
  return ok;
}

int OpenRegularFileForWriting(const QString& APath, bool AAppend, int ANewMode) {
  return OpenRegularFileForWritingAt(AT_FDCWD, QFile::encodeName(APath), AAppend, ANewMode);
}

int OpenRegularFileForWritingAt(int AFolder, const QByteArray& AName, bool AAppend, int ANewMode) {
  const char* name = AName.constData();
  struct stat info {};
  if (::fstatat(AFolder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(info.st_mode) &&
      !S_ISDIR(info.st_mode) && ::unlinkat(AFolder, name, 0) != 0)
    return -1;
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                    (AAppend ? O_APPEND : O_TRUNC);
  const int fd = ::openat(AFolder, name, flags, mode_t(ANewMode));
  if (fd < 0) return -1;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {  // swapped since it was looked at
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

int ProcessUmask() {
  char text[4096];
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  const ssize_t size = ::read(fd, text, sizeof text);  // the line is near the start
  ::close(fd);
  const QByteArray status = QByteArray::fromRawData(text, size > 0 ? qsizetype(size) : 0);
  const qsizetype at = status.indexOf("\nUmask:");
  const qsizetype end = status.indexOf('\n', at + 1);
  if (at < 0 || end < 0) return -1;
  bool ok = false;
  const int mask = status.mid(at + 7, end - at - 7).trimmed().toInt(&ok, 8);
  return ok ? mask : -1;
}

int NewFileMode() {
  static const int mode = [] {
    const int mask = ProcessUmask();
    return mask < 0 ? -1 : 0666 & ~mask;
  }();
  return mode;
}

int CopyFileMode(mode_t ASource, int AUmask) {
  const int permissions = int(ASource & 0777) | S_IRUSR | S_IWUSR;
  return AUmask < 0 ? permissions & S_IRWXU : permissions & ~AUmask;
}

int CreateOwnerOnlyFileAt(int AFolder, const char* AName) {
  const int fd = ::openat(AFolder, AName,
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd >= 0)
    if (void (*observer)(int) = OwnerOnlyObserver.load(std::memory_order_acquire)) observer(fd);
  return fd;
}

void ObserveOwnerOnlyFiles(void (*AObserver)(int AFd)) {
  OwnerOnlyObserver.store(AObserver, std::memory_order_release);
}

// A new file made by another user, or in a folder that hands on its group, has other ids: they
// are given back where the user may. Changing the owner or group clears the set-id bits, so the
// mode is set after it.
bool TakeOverOwnerAndMode(int AFd, const struct stat& AOld) {
  struct stat made {};
  if (::fstat(AFd, &made) != 0) return false;
  const bool sameIds = made.st_uid == AOld.st_uid && made.st_gid == AOld.st_gid;
  const bool given = !sameIds && ::fchown(AFd, AOld.st_uid, AOld.st_gid) == 0;
  const bool groupGiven = !sameIds && !given && made.st_gid != AOld.st_gid &&
                          ::fchown(AFd, uid_t(-1), AOld.st_gid) == 0;
  const mode_t goesAlong = sameIds || given ? 07777 : 07777 & ~mode_t(S_ISUID | S_ISGID);
  const mode_t mode = AOld.st_mode & goesAlong;
  return (!given && !groupGiven && (made.st_mode & 07777) == mode) || SetModeWithSetIds(AFd, mode);
}

bool GiveModeOfReplacement(int AFd, const struct stat* AReplaced, int ANewMode) {
  if (AReplaced && S_ISREG(AReplaced->st_mode)) return TakeOverOwnerAndMode(AFd, *AReplaced);
  const int mode = ANewMode < 0 ? NewFileMode() : ANewMode;
  return mode < 0 || mode == 0600 || ::fchmod(AFd, mode_t(mode)) == 0;
}

bool WriteAllBytes(int AFd, QByteArrayView ABytes) {
  while (!ABytes.isEmpty()) {
    const ssize_t written = ::write(AFd, ABytes.data(), size_t(ABytes.size()));
    if (written < 0 && errno != EINTR) return false;
    if (written > 0) ABytes = ABytes.sliced(written);
  }
  return true;
}

bool WriteNewNumberedFile(const QString& AStem, const QString& ATail, QByteArrayView ABytes,
                          TkqMadeFile& AFile) {
  for (int number = 1; number < std::numeric_limits<int>::max(); ++number) {
    AFile.Path = AStem + QString::number(number) + ATail;
    const int fd = CreateOwnerOnlyFileAt(AT_FDCWD, QFile::encodeName(AFile.Path).constData());
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    AFile.Device = quint64(info.st_dev);
    AFile.Inode = quint64(info.st_ino);
    ok = ok && WriteAllBytes(fd, ABytes);
    int error = errno;
    if (::close(fd) != 0 && ok) {
      error = errno;
      ok = false;
    }
    if (!ok) RemoveMadeFile(AFile);
    errno = error;
    return ok;
  }
  errno = EEXIST;
  return false;
}

bool RemoveMadeFile(const TkqMadeFile& AFile) {
  const QByteArray name = QFile::encodeName(AFile.Path);
  struct stat info {};
  if (::fstatat(AT_FDCWD, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (quint64(info.st_dev) != AFile.Device || quint64(info.st_ino) != AFile.Inode) {
    errno = EEXIST;
    return false;
  }
  return ::unlink(name.constData()) == 0;
}

QString RegularFileReadError(int AError) {
  switch (AError) {
    case EINVAL:
      return QStringLiteral("It is no regular file.");
    case EFBIG:
      return QStringLiteral("It is larger than %1 MiB.").arg(kqTextFileMaxBytes >> 20);
    default:
      return qt_error_string(AError);
  }
}
