#pragma once

// The desktop trash (freedesktop.org) for the entries of a sealed folder, reached through the
// folder's descriptor, and the deletion for good of an entry's tree. Any thread; a trash object
// belongs to its caller and keeps the trash's folders open while it lives.

#include <QByteArray>
#include <QString>

#include "foundation/SealedFolder.h"

// The user's home trash folder ($XDG_DATA_HOME/Trash), made private to the user with its "files"
// and "info" folders when missing; empty when it cannot be had.
QString HomeTrashFolder();

class TkqFolderTrash {
 public:
  // The trash that takes AFolder's entries: the home trash when AFolder lies on its file system,
  // else the one at the top folder of AFolder's file system (".Trash/<uid>" where an
  // administrator made ".Trash" with the sticky bit, else ".Trash-<uid>"), made as needed.
  // AFolder must outlive the object.
  explicit TkqFolderTrash(const TkqSealedFolder& AFolder);

  // That trash would lie inside AFolder (AFolder is the top folder of its own file system, say):
  // what is moved there would stay in the folder, so nothing is.
  bool LiesInside() const { return FLiesInside; }
  // Moves the entry ANative of the folder (a folder with all it holds) to the trash, under a
  // name that is free there, with the trash information naming it by the folder's path. False,
  // with errno set, when it could not: the entry stays.
  bool Move(const QByteArray& ANative) const;

 private:
  // Opens the "files" and "info" folders of the trash folder ATrash, made as needed.
  void OpenTrash(int ATrash);

  const TkqSealedFolder& FFolder;
  TkqFileHandle FFiles;
  TkqFileHandle FInfo;
  bool FLiesInside = false;
};

// Deletes the entry ANative of the open folder AFolder for good: a folder with everything below
// it, each subfolder opened from its parent, never through a symbolic link (a link itself is
// deleted). False, with errno set, when anything stayed.
bool RemoveEntryTree(int AFolder, const QByteArray& ANative);
