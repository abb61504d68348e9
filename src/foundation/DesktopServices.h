#pragma once

// Opening paths with the desktop and moving them to the desktop trash. Plain functions, safe
// from any thread.

#include <QString>
#include <QtGlobal>

// Opens an existing file or folder, or a web address, with the desktop (OpenWithShellExec
// under the name the windows use).
bool OpenWithShell(const QString& APath);

// Moves APath to the desktop trash; never deletes for good. APath is a file, a folder (with
// everything in it) or a folder followed by a mask of "*" and "?" that ignores case, where a
// trailing ".*" also matches names without an extension ("*.*" is every entry, hidden ones
// too). A mask takes files only unless AFoldersToo. True when something matched and every
// match reached the trash; a missing path gives False. Nothing here ever asks for confirmation
// or shows progress, so ASilent and AOwnerWindow change nothing.
bool ShellDeletePath(const QString& APath, bool AFoldersToo, bool ASilent,
                     quintptr AOwnerWindow = 0);
