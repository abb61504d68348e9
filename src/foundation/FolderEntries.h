#pragma once

// The entries of one folder as the folder walks take them: sorted by name, with their kinds and
// their names as the file system holds them. Plain functions, safe from any thread.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

struct TkqFolderEntry {
  QString Name;
  QByteArray Native;  // the name as the file system holds it
  bool Folder;        // a folder or a symbolic link to one
  bool Link;
  bool Special;   // neither file nor folder: a pipe, socket or device, or a dangling link
  bool Dangling;  // a symbolic link whose target does not exist
  bool NameUtf8;  // the name is valid UTF-8
};

// Why a walk does not take an entry as a plain file or folder.
enum class TkqWalkEntry : quint8 {
  LinkToFile,        // a symbolic link to a file
  LinkToFolder,      // a symbolic link to a folder (never entered)
  DanglingLink,      // a symbolic link whose target does not exist
  Special,           // a named pipe, socket or device, also behind a link
  NameNotUtf8,       // a name that is not valid UTF-8 (no QString can name it)
  UnreadableFolder,  // a folder whose entries cannot be read
  MovedFolder        // a folder whose subfolder was moved elsewhere while the walk was in it
};
// What AEntry is when it is no plain file or folder; nothing for a plain one.
std::optional<TkqWalkEntry> FolderEntryOddity(const TkqFolderEntry& AEntry);

// The entries of the folder open as AFolder (any descriptor of it, O_PATH included), "." and ".."
// left out, sorted by name without regard to case, ties by case. Links are described by their
// targets as well. False, with errno set, when the folder cannot be read.
bool ReadFolderEntries(int AFolder, std::vector<TkqFolderEntry>& AEntries);
// The same for the folder APath, links on the way followed. A missing path has no entries.
bool ReadFolderEntries(const QString& APath, std::vector<TkqFolderEntry>& AEntries);
// The entry ANative of the open folder AFolder as it is now. False when it is gone.
bool ReadFolderEntry(int AFolder, const QByteArray& ANative, TkqFolderEntry& AEntry);
