#pragma once

// The walk of a sealed folder's tree through descriptors: every folder is opened from the one that
// holds it and never through a symbolic link, so a folder renamed or swapped for a link during
// the walk never takes it elsewhere. Any thread; the visitor runs in the walking thread.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "foundation/FolderEntries.h"

class TkqSealedFolder;

// An entry as the walk hands it to its visitor. The descriptors are valid during the visit only.
struct TkqSealedWalkEntry {
  QString Path;       // the sealed folder's path and the names below it; a folder's ends with "/"
  int Folder = -1;    // the open folder that holds the entry, for *at calls
  QByteArray Native;  // the entry's name there, as the file system holds it
  bool IsFolder = false;
  int Opened = -1;  // a folder: the folder itself, open for reading; -1 when it cannot be read
  // Why the walk does not take the entry as a plain file or folder; it is left out then, and
  // neither descended into nor to be opened. A folder that cannot be read comes first as a
  // folder, then again as UnreadableFolder.
  std::optional<TkqWalkEntry> LeftOut;
};

using TkqSealedWalkVisit = std::function<void(const TkqSealedWalkEntry& AEntry)>;

// Walks the tree of AFolder, depth first, a folder's entry before its content, each folder's
// entries sorted by name without regard to case, ties by case; hidden entries included, and
// below the top level only with ARecursive. AVisit hears of every entry, also of those left out
// (links of every kind, pipes, sockets and devices, names that are not UTF-8, folders that cannot
// be read). A folder whose subfolder is moved elsewhere while the walk is in it is not walked
// further (MovedFolder), nor are the folders that hold it. ACanGoOn is asked before every entry;
// False ends the walk.
void SealedFolderWalk(const TkqSealedFolder& AFolder, bool ARecursive,
                      const std::function<bool()>& ACanGoOn, const TkqSealedWalkVisit& AVisit);
