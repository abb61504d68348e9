#pragma once

// Paths in their normal and their resolved form, and whether one lies inside a folder once
// symbolic links are followed. Plain functions, safe from any thread; they ask the file system.

#include <QString>

// APath without "." and ".." segments and repeated "/" (each ".." drops the segment before
// it, as text); a trailing "/" stays. A relative path stays relative.
QString PathNormalised(const QString& APath);
// No segment of APath is empty, "." or ".." (a leading and a trailing "/" aside): PathNormalised
// gives it back unchanged.
bool PathIsNormalised(QStringView APath);

// The absolute path APath stands for, its symbolic links followed segment by segment: the
// longest part that exists is resolved, the rest is added as text (normalised). A trailing "/"
// stays. Empty for a relative or empty path.
QString PathResolved(const QString& APath);

// Whether APath is AFolder or lies below it once both are resolved. AFolder stands for a
// folder whether or not it ends with "/".
bool PathIsWithinFolder(const QString& APath, const QString& AFolder);

// Whether APath passes a symbolic link at or below the folder ABase (ABase itself included),
// walking its segments as written, so that a link followed by ".." is seen too. Segments that
// do not exist are no link.
bool PathHasLinkFrom(const QString& APath, const QString& ABase);
