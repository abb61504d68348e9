// The sealed folder: openat2() with beneath-resolution where the kernel has it, else a walk of
// one O_NOFOLLOW open per path segment; regular files checked on their descriptor.

#include "foundation/SealedFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <utility>

#include "foundation/DeferredCloses.h"
#include "foundation/Files.h"
#include "foundation/ResolvedPaths.h"
#include "foundation/StringHelpers.h"
#include "foundation/TemporaryFiles.h"
#include "rtl/RegularFiles.h"

namespace {

std::atomic<bool> KernelResolution{true};  // false once the kernel answers ENOSYS

QString Shown(const QString& APath) {
  return StrEscapeControlChars(APath);
}

[[noreturn]] void Refuse(const QString& APath, TkqSealedRefusal AReason, int AError = 0) {
  QString why;
  switch (AReason) {
    case TkqSealedRefusal::OutsideFolder:
      why = QStringLiteral("it lies outside the folder the batch works in");
      break;
    case TkqSealedRefusal::Link:
      why = QStringLiteral("it is or passes a symbolic link, which is never followed there");
      break;
    case TkqSealedRefusal::NotRegular:
      why = QStringLiteral("it is not a regular file (a folder, named pipe, socket or device)");
      break;
    case TkqSealedRefusal::Missing:
      why = QStringLiteral("it does not exist");
      break;
    case TkqSealedRefusal::System:
      why = qt_error_string(AError);
      break;
  }
  throw EkqSealedPathError(QStringLiteral("Cannot open \"%1\": %2.").arg(Shown(APath), why),
                           AReason);
}

TkqSealedRefusal RefusalOfErrno(int AError) {
  switch (AError) {
    case ELOOP:
      return TkqSealedRefusal::Link;
    case EXDEV:
      return TkqSealedRefusal::OutsideFolder;
    case ENOENT:
      return TkqSealedRefusal::Missing;
    case ENXIO:   // a socket, or a pipe without reader opened for writing
    case EISDIR:  // a folder opened for writing
      return TkqSealedRefusal::NotRegular;
    default:
      return TkqSealedRefusal::System;
  }
}

int OpenByKernel(int AFolder, const char* ARelative, int AFlags, mode_t AMode) {
  open_how how{};
  how.flags = quint64(AFlags | O_CLOEXEC);
  how.mode = (AFlags & O_CREAT) ? AMode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  return int(::syscall(SYS_openat2, AFolder, ARelative, &how, sizeof how));
}

// After an open of ASegment below AFolder that failed with ENOTDIR: ELOOP where the segment is
// a link, as the kernel's resolution says.
void LinkAsLoop(int AFolder, const char* ASegment) {
  struct stat info {};
  if (errno == ENOTDIR && ::fstatat(AFolder, ASegment, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(info.st_mode))
    errno = ELOOP;
}

// One openat per segment, none following a link: the stand-in for OpenByKernel. A link on the
// way or at the end gives ELOOP as the kernel's resolution does, also where O_PATH would open
// the link itself.
int OpenByWalk(int AFolder, const QByteArray& ARelative, int AFlags, mode_t AMode) {
  const QList<QByteArray> segments = ARelative.split('/');
  TkqFileHandle current;
  int at = AFolder;
  for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
    TkqFileHandle next(
        ::openat(at, segments[i].constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next.Valid()) {
      LinkAsLoop(at, segments[i].constData());
      return -1;
    }
    current = std::move(next);
    at = current.Handle();
  }
  const char* last = segments.last().constData();
  const int opened = ::openat(at, last, AFlags | O_NOFOLLOW | O_CLOEXEC, AMode);
  struct stat info {};
  if (opened < 0) {
    LinkAsLoop(at, last);
  } else if ((AFlags & O_PATH) && ::fstat(opened, &info) == 0 && S_ISLNK(info.st_mode)) {
    ::close(opened);
    errno = ELOOP;
    return -1;
  }
  return opened;
}

// ARelative (segments joined by "/", "." for the folder itself) opened below AFolder; -1 with
// errno set when refused or failed.
int OpenBeneath(int AFolder, const QByteArray& ARelative, int AFlags, mode_t AMode = 0) {
  if (KernelResolution.load(std::memory_order_relaxed)) {
    const int handle = OpenByKernel(AFolder, ARelative.constData(), AFlags, AMode);
    if (handle >= 0 || errno != ENOSYS) return handle;
    KernelResolution = false;
  }
  return OpenByWalk(AFolder, ARelative, AFlags, AMode);
}

// Raises NotRegular unless AFile, opened with AFlags, is a regular file; then takes O_NONBLOCK
// off it (F_SETFL keeps the other flags it can change as they were opened). Its facts in AInfo.
void RequireRegular(const TkqFileHandle& AFile, int AFlags, const QString& APath,
                    struct stat& AInfo) {
  if (::fstat(AFile.Handle(), &AInfo) != 0) Refuse(APath, TkqSealedRefusal::System, errno);
  if (!S_ISREG(AInfo.st_mode)) Refuse(APath, TkqSealedRefusal::NotRegular);
  if (::fcntl(AFile.Handle(), F_SETFL, AFlags & ~O_NONBLOCK) != 0)
    Refuse(APath, TkqSealedRefusal::System, errno);
}

TkqSealedEntry EntryOf(const struct stat& AInfo) {
  TkqSealedEntry entry;
  if (S_ISREG(AInfo.st_mode))
    entry.Kind = TkqSealedEntry::File;
  else if (S_ISDIR(AInfo.st_mode))
    entry.Kind = TkqSealedEntry::Folder;
  else if (S_ISLNK(AInfo.st_mode))
    entry.Kind = TkqSealedEntry::Link;
  entry.Size = qint64(AInfo.st_size);
  entry.ModifiedUtc =
      DosTimeToDateTime(QDateTime::fromSecsSinceEpoch(AInfo.st_mtim.tv_sec, Qt::UTC));
  return entry;
}

void WriteAllOrRaise(int AFile, const QByteArray& ABytes, const QString& APath) {
  const char* data = ABytes.constData();
  qsizetype left = ABytes.size();
  while (left > 0) {
    const ssize_t written = ::write(AFile, data, size_t(left));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0)
      throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2")
                            .arg(Shown(APath), qt_error_string(written < 0 ? errno : ENOSPC)));
    data += written;
    left -= written;
  }
}

}  // namespace

// ---- TkqFileHandle ---------------------------------------------------------------------------

TkqFileHandle::TkqFileHandle(TkqFileHandle&& AOther) noexcept
    : FHandle(std::exchange(AOther.FHandle, -1)) {}

TkqFileHandle& TkqFileHandle::operator=(TkqFileHandle&& AOther) noexcept {
  std::swap(FHandle, AOther.FHandle);
  return *this;
}

TkqFileHandle::~TkqFileHandle() {
  if (FHandle >= 0) ::close(FHandle);
}

// ---- TkqSealedFolder ---------------------------------------------------------------------------

namespace {

// The part of APath below AFolder (ending with "/") as the kernel takes it: "." for the folder
// itself, segments joined by "/" otherwise. Raises OutsideFolder for a path not below AFolder as
// written or with a "." or ".." segment.
QByteArray RelativePath(const QString& AFolder, const QString& APath) {
  const bool folderItself = APath.size() + 1 == AFolder.size() && AFolder.startsWith(APath);
  if (folderItself) return QByteArrayLiteral(".");
  if (!APath.startsWith(AFolder)) Refuse(APath, TkqSealedRefusal::OutsideFolder);
  QStringView rest = QStringView(APath).sliced(AFolder.size());
  if (rest.endsWith(u'/')) rest.chop(1);
  if (rest.isEmpty()) return QByteArrayLiteral(".");
  for (QStringView segment : rest.split(u'/'))
    if (segment.isEmpty() || segment == u"." || segment == u"..")
      Refuse(APath, TkqSealedRefusal::OutsideFolder);
  return QFile::encodeName(rest.toString());
}

// The folder that holds APath's last segment, open for *at calls, and that segment's name.
std::pair<TkqFileHandle, QByteArray> OpenParent(int AFolder, const QString& AFolderPath,
                                                const QString& APath) {
  const QByteArray relative = RelativePath(AFolderPath, APath);
  if (relative == ".") Refuse(APath, TkqSealedRefusal::NotRegular);
  const qsizetype slash = relative.lastIndexOf('/');
  const QByteArray parent = slash < 0 ? QByteArrayLiteral(".") : relative.first(slash);
  TkqFileHandle folder(OpenBeneath(AFolder, parent, O_PATH | O_DIRECTORY));
  if (!folder.Valid()) Refuse(APath, RefusalOfErrno(errno), errno);
  return {std::move(folder), relative.sliced(slash + 1)};
}

}  // namespace

TkqSealedFolder::TkqSealedFolder(const QString& AFolder)
    : FPath(AFolder.endsWith(u'/') ? AFolder : AFolder + u'/') {
  if (!AFolder.startsWith(u'/'))
    throw EFOpenError(
        QStringLiteral("Cannot open folder \"%1\": not a full path.").arg(Shown(AFolder)));
  FFolder =
      TkqFileHandle(::open(QFile::encodeName(FPath).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!FFolder.Valid())
    throw EFOpenError(
        QStringLiteral("Cannot open folder \"%1\". %2").arg(Shown(FPath), qt_error_string(errno)));
}

TkqSealedFolder::TkqSealedFolder(QString APath, TkqFileHandle AFolder)
    : FPath(std::move(APath)), FFolder(std::move(AFolder)) {}

namespace {

TkqFolderIdentity IdentityOfStat(const struct stat& AInfo) {
  return {quint64(AInfo.st_dev), quint64(AInfo.st_ino), true};
}

}  // namespace

TkqFolderIdentity FolderIdentityOf(const QString& APath) {
  struct stat info {};
  if (::stat(QFile::encodeName(APath).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) return {};
  return IdentityOfStat(info);
}

// The folder AName of the open folder AParent, the name itself no link. Raises as Hold does.
TkqFileHandle TkqSealedFolder::OpenHeld(int AParent, const QByteArray& AName,
                                        const QString& AShown) {
  TkqFileHandle folder(
      ::openat(AParent, AName.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (folder.Valid()) return folder;
  const int error = errno;
  struct stat info {};
  if (::fstatat(AParent, AName.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(info.st_mode))
    Refuse(AShown, TkqSealedRefusal::Link);
  throw EkqFolderChangedError(
      QStringLiteral("Cannot open folder \"%1\". %2").arg(Shown(AShown), qt_error_string(error)));
}

// The folders above are found by PathResolved, links followed as they are now; opening them
// again refuses any link met, so a link put in the way after the resolution fails the hold
// rather than being followed.
std::shared_ptr<const TkqSealedFolder> TkqSealedFolder::Hold(const QString& AFolder,
                                                             const TkqFolderIdentity& AChecked) {
  const QString path = PathNormalised(AFolder.endsWith(u'/') ? AFolder : AFolder + u'/');
  if (!path.startsWith(u'/'))
    throw EFOpenError(
        QStringLiteral("Cannot open folder \"%1\": not a full path.").arg(Shown(AFolder)));
  const qsizetype nameStart = path.size() == 1 ? 1 : path.lastIndexOf(u'/', -2) + 1;
  const QString parent = PathResolved(path.first(nameStart));
  const TkqFileHandle top(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  QStringView below = QStringView(parent).sliced(1);
  if (below.endsWith(u'/')) below.chop(1);
  const TkqFileHandle above(OpenBeneath(
      top.Handle(), below.isEmpty() ? QByteArrayLiteral(".") : QFile::encodeName(below.toString()),
      O_PATH | O_DIRECTORY));
  if (!above.Valid())
    throw EkqFolderChangedError(
        QStringLiteral("Cannot open folder \"%1\". %2").arg(Shown(parent), qt_error_string(errno)));
  const QByteArray name = path.size() == 1 ? QByteArrayLiteral(".")
                                           : QFile::encodeName(path.sliced(nameStart).chopped(1));
  auto held = std::shared_ptr<const TkqSealedFolder>(
      new TkqSealedFolder(path, OpenHeld(above.Handle(), name, path)));
  if (AChecked.Known && held->Identity() != AChecked)
    throw EkqFolderChangedError(
        QStringLiteral("The folder \"%1\" was moved or replaced after it was checked.")
            .arg(Shown(path)));
  return held;
}

TkqFolderIdentity TkqSealedFolder::Identity() const {
  struct stat info {};
  return ::fstat(FFolder.Handle(), &info) == 0 ? IdentityOfStat(info) : TkqFolderIdentity();
}

TkqSealedEntry TkqSealedFolder::Find(const QString& APath) const {
  const TkqFileHandle found(OpenBeneath(FFolder.Handle(), RelativePath(FPath, APath), O_PATH));
  if (!found.Valid()) Refuse(APath, RefusalOfErrno(errno), errno);
  return Describe(found);
}

bool TkqSealedFolder::Holds(const QString& APath) const {
  try {
    RelativePath(FPath, APath);
    return true;
  } catch (const EkqSealedPathError&) {
    return false;
  }
}

TkqFileHandle TkqSealedFolder::OpenRead(const QString& APath) const {
  struct stat info {};
  return OpenRegular(APath, O_RDONLY | O_NONBLOCK, 0, info);
}

QByteArray TkqSealedFolder::ReadAll(const QString& APath) const {
  QByteArray bytes;
  ReadInto(APath, bytes);
  return bytes;
}

// Read straight into the buffer, sized from the open file; a file that grows meanwhile is read
// to its end all the same.
void TkqSealedFolder::ReadInto(const QString& APath, QByteArray& ABytes) const {
  struct stat info {};
  const TkqFileHandle file = OpenRegular(APath, O_RDONLY | O_NONBLOCK, 0, info);
  ABytes.resize(qMax<qsizetype>(qsizetype(info.st_size), 0) + 1);
  qsizetype size = 0;
  for (;;) {
    if (size == ABytes.size()) ABytes.resize(2 * size);
    const ssize_t got = ::read(file.Handle(), ABytes.data() + size, size_t(ABytes.size() - size));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0)
      throw EReadError(
          QStringLiteral("Cannot read file \"%1\". %2").arg(Shown(APath), qt_error_string(errno)));
    if (got == 0) break;
    size += got;
  }
  ABytes.truncate(size);
}

TkqFileHandle TkqSealedFolder::OpenFolder(const QString& APath) const {
  TkqFileHandle folder(OpenBeneath(FFolder.Handle(), RelativePath(FPath, APath),
                                   O_RDONLY | O_DIRECTORY | O_NONBLOCK));
  if (!folder.Valid())
    Refuse(APath, errno == ENOTDIR ? TkqSealedRefusal::NotRegular : RefusalOfErrno(errno), errno);
  return folder;
}

QList<TkqSealedEntry> TkqSealedFolder::ListFolder(const QString& APath) const {
  const TkqFileHandle folder = OpenFolder(APath);
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(
      ::fdopendir(::fcntl(folder.Handle(), F_DUPFD_CLOEXEC, 0)), ::closedir);
  if (!dir) Refuse(APath, TkqSealedRefusal::System, errno);
  QList<TkqSealedEntry> entries;
  while (const dirent* found = ::readdir(dir.get())) {
    const QByteArray name(found->d_name);
    struct stat info {};
    if (name == "." || name == ".." ||
        ::fstatat(dirfd(dir.get()), found->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
      continue;  // gone since it was listed
    TkqSealedEntry& entry = entries.emplace_back(EntryOf(info));
    entry.Name = QFile::decodeName(name);
    if (!QUtf8StringView(name).isValidUtf8()) entry.Kind = TkqSealedEntry::Other;
  }
  std::sort(entries.begin(), entries.end(), [](const TkqSealedEntry& A, const TkqSealedEntry& B) {
    const int order = A.Name.compare(B.Name, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : A.Name < B.Name;
  });
  return entries;
}

TkqSealedEntry TkqSealedFolder::Describe(const TkqFileHandle& AFile) {
  struct stat info {};
  return ::fstat(AFile.Handle(), &info) == 0 ? EntryOf(info) : TkqSealedEntry();
}

void TkqSealedFolder::WriteReplacing(const QString& APath, const QByteArray& ABytes, bool ADurable,
                                     TkqDeferredCloses* ACloses, int ANewMode) const {
  WriteReplacement(APath, ABytes, ANewMode).Commit(ADurable, ACloses);
}

TkqSealedFolder::TReplacement TkqSealedFolder::WriteReplacement(const QString& APath,
                                                                const QByteArray& ABytes,
                                                                int ANewMode) const {
  TReplacement replacement = CreateReplacement(APath, ANewMode);
  WriteAllOrRaise(replacement.Handle(), ABytes, APath);
  return replacement;
}

void TkqSealedFolder::Append(const QString& APath, const QByteArray& ABytes) const {
  WriteAllOrRaise(OpenAppend(APath).Handle(), ABytes, APath);
}

TkqFileHandle TkqSealedFolder::OpenAppend(const QString& APath) const {
  struct stat info {};
  return OpenRegular(APath, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK, 0666, info);
}

TkqFileHandle TkqSealedFolder::OpenRegular(const QString& APath, int AFlags, mode_t AMode,
                                           struct stat& AInfo) const {
  TkqFileHandle file(OpenBeneath(FFolder.Handle(), RelativePath(FPath, APath), AFlags, AMode));
  if (!file.Valid()) Refuse(APath, RefusalOfErrno(errno), errno);
  RequireRegular(file, AFlags, APath, AInfo);
  return file;
}

void TkqSealedFolder::MakeFolder(const QString& APath) const {
  const auto [parent, name] = OpenParent(FFolder.Handle(), FPath, APath);
  if (::mkdirat(parent.Handle(), name.constData(), 0777) == 0) return;
  const int error = errno;
  throw EFCreateError(
      QStringLiteral("Cannot create folder \"%1\". %2").arg(Shown(APath), qt_error_string(error)));
}

bool RenameAtNoReplace(int AFromFolder, const char* AFrom, int AToFolder, const char* ATo) {
  if (::renameat2(AFromFolder, AFrom, AToFolder, ATo, RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat entry {};
  if (::fstatat(AFromFolder, AFrom, &entry, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (S_ISDIR(entry.st_mode)) {
    if (::mkdirat(AToFolder, ATo, 0700) != 0) return false;
    if (::renameat(AFromFolder, AFrom, AToFolder, ATo) == 0) return true;
    const int error = errno;
    ::unlinkat(AToFolder, ATo, AT_REMOVEDIR);
    errno = error;
    return false;
  }
  if (::linkat(AFromFolder, AFrom, AToFolder, ATo, 0) != 0) return false;
  if (::unlinkat(AFromFolder, AFrom, 0) == 0) return true;
  const int error = errno;
  ::unlinkat(AToFolder, ATo, 0);
  errno = error;
  return false;
}

void TkqSealedFolder::RenameNoReplace(const QString& AOld, const QString& ANew) const {
  const auto [fromFolder, fromName] = OpenParent(FFolder.Handle(), FPath, AOld);
  const auto [toFolder, toName] = OpenParent(FFolder.Handle(), FPath, ANew);
  if (!RenameAtNoReplace(fromFolder.Handle(), fromName.constData(), toFolder.Handle(),
                         toName.constData()))
    throw EFCreateError(QStringLiteral("Cannot rename \"%1\" to \"%2\". %3")
                            .arg(Shown(AOld), Shown(ANew), qt_error_string(errno)));
}

void TkqSealedFolder::RemoveFile(const QString& APath) const {
  const auto [folder, name] = OpenParent(FFolder.Handle(), FPath, APath);
  if (::unlinkat(folder.Handle(), name.constData(), 0) != 0)
    throw EFCreateError(
        QStringLiteral("Cannot delete \"%1\". %2").arg(Shown(APath), qt_error_string(errno)));
}

TkqSealedFolder::TReplacement TkqSealedFolder::CreateReplacement(const QString& APath,
                                                                 int ANewMode) const {
  auto [folder, name] = OpenParent(FFolder.Handle(), FPath, APath);
  // The entry that will be replaced, held until the rename is done (see Commit).
  TkqFileHandle replaced(
      ::openat(folder.Handle(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat old {};
  const bool existed = replaced.Valid() && ::fstat(replaced.Handle(), &old) == 0;
  if (existed && S_ISDIR(old.st_mode)) Refuse(APath, TkqSealedRefusal::NotRegular);
  QByteArray temporary;
  TkqFileHandle file = TkqTemporaryFiles::Make("save", folder.Handle(), temporary);
  if (!file.Valid())
    throw EFCreateError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(Shown(APath), qt_error_string(errno)));
  const bool regular = existed && S_ISREG(old.st_mode);
  TReplacement replacement(std::move(folder), std::move(file), std::move(replaced), temporary, name,
                           APath);
  replacement.FSetIds = regular && (old.st_mode & (S_ISUID | S_ISGID)) != 0;
  // Made for its owner alone, then given the old file's mode (ANewMode where none was) before it
  // is written: never more open than the old file. A write takes the set-id bits off, and Rename
  // gives them again.
  if (!GiveModeOfReplacement(replacement.Handle(), existed ? &old : nullptr, ANewMode))
    replacement.FailMode(errno);
  return replacement;
}

int TkqSealedFolder::ModeMadeFrom(const QString& ASource) const {
  const TkqFileHandle source(OpenBeneath(FFolder.Handle(), RelativePath(FPath, ASource), O_PATH));
  struct stat info {};
  if (!source.Valid() || ::fstat(source.Handle(), &info) != 0 || !S_ISREG(info.st_mode))
    return S_IRUSR | S_IWUSR;
  return CopyFileMode(info.st_mode, ProcessUmask()) & 0666;
}

void TkqSealedFolder::UseKernelResolution(bool AUse) {
  KernelResolution = AUse;
}

// ---- TReplacement ------------------------------------------------------------------------------

TkqSealedFolder::TReplacement::TReplacement(TkqFileHandle AFolder, TkqFileHandle AFile,
                                            TkqFileHandle AReplaced, QByteArray ATemporary,
                                            QByteArray AName, QString AShown)
    : FFolder(std::move(AFolder)),
      FFile(std::move(AFile)),
      FReplaced(std::move(AReplaced)),
      FTemporary(std::move(ATemporary)),
      FName(std::move(AName)),
      FShown(std::move(AShown)) {}

TkqSealedFolder::TReplacement::TReplacement(TReplacement&& AOther) noexcept
    : FFolder(std::move(AOther.FFolder)),
      FFile(std::move(AOther.FFile)),
      FReplaced(std::move(AOther.FReplaced)),
      FTemporary(std::exchange(AOther.FTemporary, QByteArray())),
      FName(std::move(AOther.FName)),
      FShown(std::move(AOther.FShown)),
      FSetIds(AOther.FSetIds) {}

TkqSealedFolder::TReplacement::~TReplacement() {
  if (!FTemporary.isEmpty() && ::unlinkat(FFolder.Handle(), FTemporary.constData(), 0) == 0)
    TkqTemporaryFiles::Gone(FTemporary);
}

void TkqSealedFolder::TReplacement::Commit(bool ADurable, TkqDeferredCloses* ACloses) {
  if (ADurable && ::fdatasync(FFile.Handle()) != 0) FailWrite(errno);
  // ext4 starts writing the new bytes when a rename replaces a file, while it holds the folder's
  // lock; started here, that work no longer keeps other writers of the folder waiting.
  if (!ADurable) ::sync_file_range(FFile.Handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
  Rename(ACloses);
}

void TkqSealedFolder::TReplacement::CommitAfterFlush(int AFlushError, TkqDeferredCloses* ACloses) {
  if (AFlushError != 0) FailWrite(AFlushError);
  Rename(ACloses);
}

void TkqSealedFolder::TReplacement::TakeOverFromReplaced() const {
  struct stat old {};
  if (FReplaced.Valid() && ::fstat(FReplaced.Handle(), &old) == 0 && S_ISREG(old.st_mode) &&
      !TakeOverOwnerAndMode(FFile.Handle(), old))
    FailMode(errno);
}

void TkqSealedFolder::TReplacement::FailWrite(int AError) const {
  throw EWriteError(
      QStringLiteral("Cannot write file \"%1\". %2").arg(Shown(FShown), qt_error_string(AError)));
}

void TkqSealedFolder::TReplacement::FailMode(int AError) const {
  throw EFCreateError(QStringLiteral("Cannot set the permissions of file \"%1\". %2")
                          .arg(Shown(FShown), qt_error_string(AError)));
}

void TkqSealedFolder::TReplacement::Rename(TkqDeferredCloses* ACloses) {
  if (FSetIds) TakeOverFromReplaced();
  if (::renameat(FFolder.Handle(), FTemporary.constData(), FFolder.Handle(), FName.constData()) !=
      0)
    throw EFCreateError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(Shown(FShown), qt_error_string(errno)));
  TkqTemporaryFiles::Gone(std::exchange(FTemporary, QByteArray()));
  // The replaced file is freed when its last handle closes. Had the rename dropped the last one,
  // it would free it (and wait for the disk to discard its blocks, where the file system is
  // mounted so) while holding the folder's lock.
  if (ACloses)
    ACloses->Close(std::move(FReplaced));
  else
    FReplaced = TkqFileHandle();
}
