#pragma once

// What the built-ins' tests put where a file should be, and what the sealed batch root answers:
// a link to a file outside the root, a named pipe, and the refusals the built-ins report.

#include <QFile>
#include <QString>

#include "testutil/SpecialFiles.h"

// ALink made a symbolic link to ATarget (a file outside the root), and APipe a named pipe; false
// when either could not be made.
inline bool MakeLinkAndPipe(const QString& ATarget, const QString& ALink, const QString& APipe) {
  return QFile::link(ATarget, ALink) && MakePipe(APipe);
}

// The refusal of a path that is or passes a symbolic link.
inline QString LinkRefused(const QString& APath) {
  return "Cannot open \"" + APath +
         "\": it is or passes a symbolic link, which is never followed there.";
}

// The refusal of a named pipe, socket or device.
inline QString NotRegularRefused(const QString& APath) {
  return "Cannot open \"" + APath +
         "\": it is not a regular file (a folder, named pipe, socket or device).";
}
