// The trash of a sealed folder's entries: the trash folder is chosen by the file system the
// folder is on, its "files" and "info" folders held open; an entry gets its information file
// first (made exclusively, which takes the name) and is then renamed into "files" from the
// folder's descriptor, never replacing anything there.

#include "foundation/FolderTrash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <vector>

#include "foundation/FolderEntries.h"

namespace {

struct stat StatOf(int AHandle) {
  struct stat info {};
  ::fstat(AHandle, &info);
  return info;
}

bool SameFolder(const struct stat& A, const struct stat& B) {
  return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}

TkqFileHandle OpenFolderAt(int AAt, const char* AName) {
  return TkqFileHandle(::openat(AAt, AName, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// The top folder of the file system that holds AFolder: the last folder on the way up from it
// before the file system changes (or "/").
TkqFileHandle TopOfFileSystem(int AFolder) {
  TkqFileHandle current = OpenFolderAt(AFolder, ".");
  struct stat info = StatOf(current.Handle());
  for (;;) {
    TkqFileHandle parent = OpenFolderAt(current.Handle(), "..");
    if (!parent.Valid()) return current;
    const struct stat above = StatOf(parent.Handle());
    if (above.st_dev != info.st_dev || SameFolder(above, info)) return current;
    current = std::move(parent);
    info = above;
  }
}

// Whether AFolder is AOuter or lies below it.
bool LiesIn(int AFolder, const struct stat& AOuter) {
  TkqFileHandle current = OpenFolderAt(AFolder, ".");
  struct stat info = StatOf(current.Handle());
  for (;;) {
    if (SameFolder(info, AOuter)) return true;
    TkqFileHandle parent = OpenFolderAt(current.Handle(), "..");
    if (!parent.Valid()) return false;
    const struct stat above = StatOf(parent.Handle());
    if (SameFolder(above, info)) return false;  // "/"
    current = std::move(parent);
    info = above;
  }
}

// The folder AName of AAt, made private to the user when missing; refused when it is a link or
// not the user's.
TkqFileHandle OpenPrivateFolderAt(int AAt, const char* AName) {
  if (::mkdirat(AAt, AName, 0700) != 0 && errno != EEXIST) return TkqFileHandle();
  TkqFileHandle folder = OpenFolderAt(AAt, AName);
  if (!folder.Valid()) return folder;
  if (StatOf(folder.Handle()).st_uid != ::getuid()) {
    errno = EACCES;
    return TkqFileHandle();
  }
  return folder;
}

// The trash of the file system whose top folder is ATop: ".Trash/<uid>" when ".Trash" is a real
// folder with the sticky bit, else ".Trash-<uid>". Invalid when neither can be had.
TkqFileHandle TrashAtTop(int ATop) {
  const QByteArray uid = QByteArray::number(::getuid());
  struct stat shared {};
  if (::fstatat(ATop, ".Trash", &shared, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(shared.st_mode) &&
      (shared.st_mode & S_ISVTX)) {
    const TkqFileHandle admin = OpenFolderAt(ATop, ".Trash");
    if (admin.Valid()) {
      TkqFileHandle own = OpenPrivateFolderAt(admin.Handle(), uid.constData());
      if (own.Valid()) return own;
    }
  }
  return OpenPrivateFolderAt(ATop, (".Trash-" + uid).constData());
}

QByteArray TrashInfo(const QByteArray& APath) {
  return "[Trash Info]\nPath=" + APath.toPercentEncoding("/") +
         "\nDeletionDate=" + QDateTime::currentDateTime().toString(Qt::ISODate).toLatin1() + '\n';
}

bool TryWriteAll(int AFile, const QByteArray& ABytes) {
  qsizetype done = 0;
  while (done < ABytes.size()) {
    const ssize_t written = ::write(AFile, ABytes.constData() + done, size_t(ABytes.size() - done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += written;
  }
  return true;
}

}  // namespace

namespace {

QString HomeTrashPath() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return data.isEmpty() ? QString() : data + QStringLiteral("/Trash");
}

// The nearest folder of APath and those above it that exists, open; invalid for an empty path.
TkqFileHandle NearestFolder(QString APath) {
  while (!APath.isEmpty()) {
    TkqFileHandle folder(
        ::open(QFile::encodeName(APath).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.Valid() || APath == u"/") return folder;
    APath = QFileInfo(APath).path();
  }
  return TkqFileHandle();
}

}  // namespace

QString HomeTrashFolder() {
  QString trash = HomeTrashPath();
  if (trash.isEmpty() || !QDir().mkpath(QFileInfo(trash).path())) return QString();
  for (const QString& dir :
       {trash, trash + QStringLiteral("/files"), trash + QStringLiteral("/info")}) {
    if (!QFileInfo(dir).isDir() &&
        !QDir().mkdir(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
      return QString();
  }
  return trash;
}

// Nothing is made before it is known where the trash goes: the home trash, where it does not
// exist yet, would be made inside a folder that holds it.
TkqFolderTrash::TkqFolderTrash(const TkqSealedFolder& AFolder) : FFolder(AFolder) {
  const struct stat folder = StatOf(AFolder.Handle());
  const TkqFileHandle home = NearestFolder(HomeTrashPath());
  if (home.Valid() && StatOf(home.Handle()).st_dev == folder.st_dev) {
    FLiesInside = LiesIn(home.Handle(), folder);
    const QString trash = FLiesInside ? QString() : HomeTrashFolder();
    if (!trash.isEmpty()) {
      const TkqFileHandle opened(
          ::open(QFile::encodeName(trash).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (opened.Valid()) OpenTrash(opened.Handle());
    }
    return;
  }
  // The top folder's trash lies inside the folder exactly when the folder is that top folder.
  const TkqFileHandle top = TopOfFileSystem(AFolder.Handle());
  FLiesInside = SameFolder(StatOf(top.Handle()), folder);
  if (FLiesInside) return;
  const TkqFileHandle trash = TrashAtTop(top.Handle());
  if (trash.Valid()) OpenTrash(trash.Handle());
}

void TkqFolderTrash::OpenTrash(int ATrash) {
  FFiles = OpenPrivateFolderAt(ATrash, "files");
  FInfo = OpenPrivateFolderAt(ATrash, "info");
}

bool TkqFolderTrash::Move(const QByteArray& ANative) const {
  if (FLiesInside || !FFiles.Valid() || !FInfo.Valid()) {
    errno = EXDEV;
    return false;
  }
  const QByteArray path = QFile::encodeName(FFolder.Path()) + ANative;
  for (int n = 1;; ++n) {
    const QByteArray name = n == 1 ? ANative : ANative + '.' + QByteArray::number(n);
    const QByteArray infoName = name + ".trashinfo";
    const TkqFileHandle info(::openat(FInfo.Handle(), infoName.constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!info.Valid() && errno == EEXIST) continue;
    if (!info.Valid()) return false;
    if (TryWriteAll(info.Handle(), TrashInfo(path)) &&
        RenameAtNoReplace(FFolder.Handle(), ANative.constData(), FFiles.Handle(), name.constData()))
      return true;
    const int error = errno;
    ::unlinkat(FInfo.Handle(), infoName.constData(), 0);
    if (error != EEXIST) {
      errno = error;
      return false;
    }
  }
}

bool RemoveEntryTree(int AFolder, const QByteArray& ANative) {
  const TkqFileHandle folder(
      ::openat(AFolder, ANative.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder.Valid()) {
    if (errno != ENOTDIR && errno != ELOOP) return errno == ENOENT;
    return ::unlinkat(AFolder, ANative.constData(), 0) == 0 || errno == ENOENT;
  }
  std::vector<TkqFolderEntry> entries;
  if (!ReadFolderEntries(folder.Handle(), entries)) return false;
  bool all = true;
  for (const TkqFolderEntry& entry : entries)
    all = RemoveEntryTree(folder.Handle(), entry.Native) && all;
  return ::unlinkat(AFolder, ANative.constData(), AT_REMOVEDIR) == 0 && all;
}
