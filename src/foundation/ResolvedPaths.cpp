// Normal and resolved paths: segment by segment with lstat and realpath, so that a path whose
// end does not exist yet is resolved as far as it exists.

#include "foundation/ResolvedPaths.h"

#include <sys/stat.h>

#include <QFile>
#include <QStringList>
#include <climits>
#include <cstdlib>

namespace {

const QChar kDelim = u'/';

bool IsLink(const QString& APath) {
  struct stat info {};
  return ::lstat(QFile::encodeName(APath).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

enum class TEntry { Missing, Link, Other };

TEntry EntryKind(const QString& APath) {
  struct stat info {};
  if (::lstat(QFile::encodeName(APath).constData(), &info) != 0) return TEntry::Missing;
  return S_ISLNK(info.st_mode) ? TEntry::Link : TEntry::Other;
}

// The real path of an existing APath; empty when it cannot be had (a dangling or looping link).
QString RealPath(const QString& APath) {
  char buffer[PATH_MAX];
  if (!::realpath(QFile::encodeName(APath).constData(), buffer)) return QString();
  return QFile::decodeName(buffer);
}

QString WithDelim(const QString& APath) {
  return APath.endsWith(kDelim) ? APath : APath + kDelim;
}

}  // namespace

// One pass over the characters: the engine asks this of every path a plug-in hands back.
bool PathIsNormalised(QStringView APath) {
  const qsizetype size = APath.size();
  qsizetype start = APath.startsWith(kDelim) ? 1 : 0;
  for (qsizetype i = start; i <= size; ++i) {
    if (i < size && APath[i] != kDelim) continue;
    if (i == size && i == start) break;  // the path ends with its delimiter
    const qsizetype length = i - start;
    if (length == 0 ||
        (APath[start] == u'.' && (length == 1 || (length == 2 && APath[start + 1] == u'.'))))
      return false;
    start = i + 1;
  }
  return true;
}

QString PathNormalised(const QString& APath) {
  if (PathIsNormalised(APath)) return APath;  // the common case, without splitting
  const bool absolute = APath.startsWith(kDelim);
  QStringList segments;
  for (const QString& segment : APath.split(kDelim, Qt::SkipEmptyParts)) {
    if (segment == u".") continue;
    if (segment == u".." && !segments.isEmpty() && segments.last() != u"..")
      segments.removeLast();
    else if (segment != u".." || !absolute)
      segments.append(segment);  // a relative path may climb above its start
  }
  QString path = (absolute ? QString(kDelim) : QString()) + segments.join(kDelim);
  if (APath.endsWith(kDelim) && !path.endsWith(kDelim) && !path.isEmpty()) path += kDelim;
  return path;
}

QString PathResolved(const QString& APath) {
  if (!APath.startsWith(kDelim)) return QString();
  QString resolved = QStringLiteral("/");
  const QStringList segments = APath.split(kDelim, Qt::SkipEmptyParts);
  qsizetype i = 0;
  for (; i < segments.size(); ++i) {
    const QString& segment = segments[i];
    if (segment == u".") continue;
    if (segment == u"..") {
      resolved = PathNormalised(WithDelim(resolved) + segment);
      continue;
    }
    const QString next = WithDelim(resolved) + segment;
    const TEntry entry = EntryKind(next);
    if (entry == TEntry::Missing) break;
    if (entry == TEntry::Other) {  // below a resolved folder, an entry that is no link is real
      resolved = next;
      continue;
    }
    const QString real = RealPath(next);
    if (real.isEmpty()) break;  // a dangling link ends what can be resolved
    resolved = real;
  }
  QStringList rest = segments.mid(i);
  QString path = resolved;
  if (!rest.isEmpty()) path = PathNormalised(WithDelim(resolved) + rest.join(kDelim));
  if (APath.endsWith(kDelim)) path = WithDelim(path);
  return path;
}

bool PathIsWithinFolder(const QString& APath, const QString& AFolder) {
  const QString path = PathResolved(APath);
  const QString folder = PathResolved(AFolder);
  if (path.isEmpty() || folder.isEmpty()) return false;
  return WithDelim(path).startsWith(WithDelim(folder));
}

bool PathHasLinkFrom(const QString& APath, const QString& ABase) {
  const QString base = WithDelim(PathNormalised(ABase));
  QString current;
  for (const QString& segment : APath.split(kDelim, Qt::SkipEmptyParts)) {
    if (segment == u".") continue;
    current = segment == u".." ? PathNormalised(current + QStringLiteral("/.."))
                               : current + kDelim + segment;
    if (WithDelim(current).startsWith(base) && IsLink(current)) return true;
  }
  return false;
}
