#pragma once

// Files read whole and written only as regular files: a read takes nothing from a pipe, device or
// socket and stops at a size bound; a write puts a new regular file under the name, never writing
// through a symbolic link or into a pipe or device; a new file of the program's own is made only
// where nothing stands, and removed only while its name still holds it. The program's own files
// (options, logs, translations, temporary files) and the settings it reads go through these.
// Plain functions, any thread.

#include <sys/types.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct stat;

// The most bytes a text or settings file may have when it is read whole.
inline constexpr qint64 kqTextFileMaxBytes = qint64(64) << 20;
// No bound on what ReadRegularFile reads.
inline constexpr qint64 kqNoSizeBound = -1;

// The regular file APath (a symbolic link to one is followed) open for reading, without waiting
// for a writer; what is no regular file is not even opened (EINVAL, EISDIR for a folder). The
// caller owns the descriptor; -1, with errno set, when it fails.
int OpenRegularFileForReading(const QString& APath);

// All bytes of the regular file APath (a symbolic link to one is followed) into ABytes. False,
// with errno set, when it is missing or cannot be read, is no regular file (EINVAL), or holds
// more than AMaxBytes (EFBIG; kqNoSizeBound: no bound). It is opened without waiting for a
// writer, so a pipe never holds the reader up, and nothing is read from what is no regular file.
bool ReadRegularFile(const QString& APath, QByteArray& ABytes, qint64 AMaxBytes);

// Puts a new regular file holding ABytes under the name APath: written beside it and renamed over
// it, so that a failure (a full disk included) leaves what was there and no new file behind.
// Whatever stood under the name (a file, a symbolic link, a pipe, a device node) is replaced,
// never written through or opened; a regular file passes its permissions on, and its owner and
// group where that is allowed (TakeOverOwnerAndMode), anything else leaves a new file's. The new
// file is its owner's alone until it has that mode. With ADurable the bytes reach the disk
// before the rename. ANewMode (-1: a new file's, NewFileMode) is the mode the file gets where no
// regular file stood. False, with errno set, when it failed.
bool ReplaceRegularFile(const QString& APath, const QByteArray& ABytes, bool ADurable,
                        int ANewMode = -1);

// The regular file APath opened for writing, made when missing (with the permission bits
// ANewMode less the umask), emptied unless AAppend. What else stands under the name (a symbolic
// link, a pipe, a device node) is removed first and a new file made, so nothing is ever written
// through it. The caller owns the descriptor; -1, with errno set, when it fails.
int OpenRegularFileForWriting(const QString& APath, bool AAppend, int ANewMode = 0666);
// The same for the entry AName of the folder open as AFolder (AT_FDCWD: AName as a path).
int OpenRegularFileForWritingAt(int AFolder, const QByteArray& AName, bool AAppend,
                                int ANewMode = 0666);

// The process's umask as it is now, read without changing it (umask() would change it for a
// moment for every thread); -1 when it cannot be told.
int ProcessUmask();
// The permission bits a new file gets: 0666 less the process's umask as it was when first asked;
// -1 when it cannot be told.
int NewFileMode();
// The permission bits of a copy of a file of mode ASource made under the umask AUmask: the
// original's permission bits and the owner's read and write, less the umask, without the set-id
// and sticky bits, so that a copy keeps its execute bits and is open to no one its original
// keeps out. AUmask -1 (not known): the owner's bits alone.
int CopyFileMode(mode_t ASource, int AUmask);

// The new file AName of the folder open as AFolder (AT_FDCWD: AName as a path), made only where
// nothing stands (O_EXCL, no link followed), open for writing and for its owner alone (0600): the
// file that is to take another's place, which its maker gives its mode by the descriptor before
// the rename (GiveModeOfReplacement), so that no other user opens it while it is written. The
// caller owns the descriptor; -1, with errno set, when it could not be made.
int CreateOwnerOnlyFileAt(int AFolder, const char* AName);
// Tests: AObserver hears of each file CreateOwnerOnlyFileAt makes, with its descriptor, before
// the caller has it; nullptr: none. Any thread; the observer must be too.
void ObserveOwnerOnlyFiles(void (*AObserver)(int AFd));

// Gives the new file AFd, made to stand in for the regular file AOld, AOld's owner and group
// where it has others and that is allowed, and AOld's mode: its permission and sticky bits
// always, its set-user-id and set-group-id bits only when the new file has both the old owner
// and the old group. Where the owner cannot be given (another user's file), the group still is
// when the user is in it; where neither can, the new file keeps the user's ids and takes the
// permission bits alone. A file that has them already is left as it is. False, with errno set,
// when the mode could not be set, also where the system took bits off without an error (EPERM).
[[nodiscard]] bool TakeOverOwnerAndMode(int AFd, const struct stat& AOld);
// The mode of the new file AFd before it takes the place of AReplaced: TakeOverOwnerAndMode
// where AReplaced is a regular file, else (nullptr, or anything else) ANewMode (-1: a new file's
// permissions, NewFileMode; left owner-only where that cannot be told). False, with errno set,
// when it could not be given.
[[nodiscard]] bool GiveModeOfReplacement(int AFd, const struct stat* AReplaced, int ANewMode = -1);

// Writes all of ABytes to the descriptor AFd; False, with errno set, when that failed.
bool WriteAllBytes(int AFd, QByteArrayView ABytes);

// A file the program made: its name, and what it is whatever its name (device and inode).
struct TkqMadeFile {
  QString Path;
  quint64 Device = 0;
  quint64 Inode = 0;
};

// Makes a new regular file holding ABytes under the first name AStem + n + ATail, n counting up
// from 1, that no entry holds. The file is made only where nothing stands and for its owner alone
// (CreateOwnerOnlyFileAt), so a name taken, even just now, is passed over, nothing under it is
// followed, opened or replaced, and no other user opens what it holds.
// AFile receives the name and the file. False, with errno set, when it failed: what was made is
// removed again, and AFile.Path is the name it failed at.
bool WriteNewNumberedFile(const QString& AStem, const QString& ATail, QByteArrayView ABytes,
                          TkqMadeFile& AFile);

// Removes AFile's name when it still holds that very file; a symbolic link there is not followed
// and not removed. False, with errno set, when nothing was removed: ENOENT when the name is free,
// EEXIST when another entry holds it.
bool RemoveMadeFile(const TkqMadeFile& AFile);

// What a failure of ReadRegularFile with the bound kqTextFileMaxBytes, with AError as errno, tells
// a user: that it is no regular file, that it is larger than the bound, or the system's text.
QString RegularFileReadError(int AError);
