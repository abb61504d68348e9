/*
 * Opens paths through the shell and moves files to the trash with Qt. ShellDeletePath first makes
 * sure the home trash folders exist. It then trashes the single path, or, when the path's last
 * name holds "*" or "?", every entry of its folder that the case-insensitive glob accepts. The
 * silent and owner-window arguments are not used.
 */
#include "foundation/UkqWinSysAPI.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "foundation/UkqCallExternal.h"

namespace {

bool SameLetter(QChar a, QChar b) {
  return a.toCaseFolded() == b.toCaseFolded();
}

// "*" is any run of characters, "?" any one character; case is ignored.
bool GlobMatches(QStringView mask, QStringView name) {
  // m and n walk the mask and the name; star keeps the mask position of the last "*", and star_n
  // the name position it was tried at.
  qsizetype m = 0, n = 0, star = -1, star_n = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == u'?' || (mask[m] != u'*' && SameLetter(mask[m], name[n])))) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == u'*') {
      star = m++;
      star_n = n;
    } else if (star >= 0) {
      m = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == u'*') ++m;
  return m == mask.size();
}

bool MaskMatches(const QString& mask, const QString& name) {
  // A mask ending in ".*" also accepts a name with no dot when the part before ".*" matches, so
  // "*.*" matches "README".
  if (mask.endsWith(QLatin1String(".*")) && !name.contains(u'.') &&
      GlobMatches(QStringView(mask).chopped(2), name))
    return true;
  return GlobMatches(mask, name);
}

// Qt's trash, when it cannot set up the home trash, moves the entry into the current folder
// instead; so the home trash is made ready first, and nothing is trashed without it.
bool HomeTrashReady() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  // The data location, then Trash, Trash/files and Trash/info are made when missing; the last
  // three get owner-only permissions.
  if (data.isEmpty() || !QDir().mkpath(data)) return false;
  const QString trash = data + QStringLiteral("/Trash");
  for (const QString& dir :
       {trash, trash + QStringLiteral("/files"), trash + QStringLiteral("/info")}) {
    if (!QFileInfo(dir).isDir() &&
        !QDir().mkdir(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
      return false;
  }
  return true;
}

bool IsMask(const QString& name) {
  return name.contains(u'*') || name.contains(u'?');
}

bool TrashMatches(const QDir& folder, const QString& mask, bool foldersToo) {
  const QFileInfoList entries = folder.entryInfoList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  // Gives true only when at least one entry matched and every matched entry went to the trash.
  bool matched = false, all_trashed = true;
  for (const QFileInfo& entry : entries) {
    if (!MaskMatches(mask, entry.fileName())) continue;
    // Folders are skipped unless foldersToo is set; a symlink to a folder is trashed like a file.
    if (entry.isDir() && !entry.isSymLink() && !foldersToo) continue;
    matched = true;
    // The move comes first in the expression, so a failure does not stop the entries after it.
    all_trashed = QFile::moveToTrash(entry.filePath()) && all_trashed;
  }
  return matched && all_trashed;
}

}  // namespace

bool OpenWithShell(const QString& APath) {
  return OpenWithShellExec(APath);
}

bool ShellDeletePath(const QString& APath, bool AFoldersToo, bool /*ASilent*/,
                     quintptr /*AOwnerWindow*/) {
  // Without a ready home trash nothing is moved and the result is false.
  if (!HomeTrashReady()) return false;
  QString path = APath;
  // The trailing "/" is dropped so that fileName is the last folder name and not empty; "/" alone
  // is kept.
  if (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  const QFileInfo info(path);
  if (IsMask(info.fileName())) return TrashMatches(info.dir(), info.fileName(), AFoldersToo);
  // A dangling symlink is still trashed, because exists follows the link.
  if (!info.exists() && !info.isSymLink()) return false;
  return QFile::moveToTrash(path);
}
