// Opening with the desktop, and trashing a path or the matches of a mask. No state.

#include "foundation/DesktopServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/ExternalPrograms.h"
#include "foundation/Paths.h"
#include "rtl/Masks.h"

namespace {

// Only "*" and "?" make the last part of a path a mask, so a name such as "a[1]" is trashed as an
// exact path.
bool IsMask(const QString& name) {
  return name.contains(u'*') || name.contains(u'?');
}

// Lists every entry, hidden and system ones too, in name order. A folder is skipped unless
// foldersToo, but a symbolic link to a folder counts as an entry. The result is true only when at
// least one entry matched and each match reached the trash, so a mask with no matches gives false.
bool TrashMatches(const QDir& folder, const QString& mask, bool foldersToo) {
  const QFileInfoList entries = folder.entryInfoList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  bool matched = false, all_trashed = true;
  for (const QFileInfo& entry : entries) {
    if (!MatchesFindMask(entry.fileName(), mask)) continue;
    if (entry.isDir() && !entry.isSymLink() && !foldersToo) continue;
    matched = true;
    // PathMoveToTrash comes first in the expression, so every match is still tried after an
    // earlier failure.
    all_trashed = PathMoveToTrash(entry.filePath()) && all_trashed;
  }
  return matched && all_trashed;
}

}  // namespace

bool OpenWithShell(const QString& APath) {
  return OpenWithShellExec(APath);
}

bool ShellDeletePath(const QString& APath, bool AFoldersToo, bool /*ASilent*/,
                     quintptr /*AOwnerWindow*/) {
  QString path = APath;
  // Turns "dir/" into "dir", so fileName() gives "dir" and not an empty name. The size check keeps
  // "/" as it is.
  if (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  const QFileInfo info(path);
  if (IsMask(info.fileName())) return TrashMatches(info.dir(), info.fileName(), AFoldersToo);
  // The symlink test lets a dangling link, which exists() reports as missing, still go to the
  // trash.
  if (!info.exists() && !info.isSymLink()) return false;
  return PathMoveToTrash(path);
}
