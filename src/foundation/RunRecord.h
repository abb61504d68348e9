#pragma once

// The record of one run that makes temporary files: a regular file, locked with flock while its
// run lives, that lists the files made for the run which may still exist. Not thread-safe: the
// run in progress uses its record under its own lock; an ended run's record belongs to the run
// that read it.

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <vector>

#include "foundation/SealedFolder.h"

struct stat;

// A file made for a run: the count and kind in its name, its folder (device and inode) and its
// own inode. A slot is listed once its file exists, so a name that was never made is no one's.
struct TkqRunSlot {
  quint64 Count = 0;  // from 1; 0 in a blank line
  QByteArray Kind;    // lower-case letters
  quint64 Device = 0;
  quint64 Folder = 0;
  quint64 File = 0;
  bool operator==(const TkqRunSlot&) const = default;
};

// ASlot for the file AFile describes, named with ACount and AKind in the folder open as AFolder.
// False when the folder cannot be looked at, or AFile is no regular file of that folder's file
// system.
bool RunSlotOf(int AFolder, const struct stat& AFile, QByteArrayView AKind, quint64 ACount,
               TkqRunSlot& ASlot);

// The file holds lines of 64 bytes, so none crosses a page and each is written whole: the process
// that made it, then one line per file made and not gone. A file gone blanks its line, which the
// next file takes, so a change is one write and the file never holds more lines than files were
// out at once. A record without a file (Valid false) keeps its list in memory only.
class TkqRunRecord {
 public:
  // The most files a record lists; further names are not listed.
  static constexpr size_t kMaxSlots = 1023;

  TkqRunRecord() = default;
  // Makes ANative in AFolder (only where nothing stands, mode 0600, no link followed), locked,
  // its first line written. Invalid when it could not be had; nothing is left then.
  static TkqRunRecord Make(int AFolder, const QByteArray& ANative);
  // ANative of AFolder when it is a regular file of this user's whose lock can be taken, as an
  // ended run leaves its record: open and locked, not read yet. Invalid otherwise.
  static TkqRunRecord LockEnded(int AFolder, const QByteArray& ANative);

  bool Valid() const { return FFile.Valid(); }
  // Reads the list of a record got by LockEnded. False when the file is no record: not whole
  // lines, a line that is none of a record's, or larger than a record can be.
  bool Read();

  // Whether the record lists no file.
  bool ListsNone() const { return FListed == 0; }
  bool Lists(const TkqRunSlot& ASlot) const;
  // The files listed, in the folder ADevice and AFolder tell.
  std::vector<TkqRunSlot> ListedIn(quint64 ADevice, quint64 AFolder) const;
  // Lists ASlot, on the disk as well when the record has a file; a slot too long for a line is
  // not listed.
  void Add(const TkqRunSlot& ASlot);
  // Takes the file with the count ACount off the list; false when it was not listed.
  bool Remove(quint64 ACount);

 private:
  explicit TkqRunRecord(TkqFileHandle AFile) : FFile(std::move(AFile)) {}
  bool WriteLine(size_t AIndex, const QByteArray& AText) const;
  // After a failed write: the file lists nothing from now on (what it named is then no longer
  // known as the program's), and the list is empty.
  void Forget();

  TkqFileHandle FFile;
  std::vector<TkqRunSlot> FLines;  // after the first line; a blank one has the count 0
  size_t FListed = 0;
};
