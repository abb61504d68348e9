#pragma once

// File helpers: loading and saving text and bytes with encoding detection, replacing saves,
// copies, backups, file facts and unique names. Plain functions, safe from any thread; none
// raises for a missing file or an I/O error.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "rtl/DateUtils.h"
#include "rtl/RegularFiles.h"
#include "rtl/Streams.h"

class QDateTime;

// ---- Loading files --------------------------------------------------------------------------
// Loaders give "" for a file that is missing, cannot be opened or is empty, and never raise. They
// read only regular files (a symbolic link to one is followed) of at most kqTextFileMaxBytes:
// nothing from a pipe, socket or device, and "" for a larger file.

// The file opened with AMode when it exists and can be opened, else null.
std::unique_ptr<TFileStream> FileStreamOpen(const QString& APath, TFileStreamMode AMode);
// All bytes of the regular file into ABytes (ReadRegularFile); False, with errno set, when it
// could not be opened or read, is no regular file (a folder, a pipe, a device) or holds more
// than AMaxBytes.
bool FileReadAll(const QString& APath, QByteArray& ABytes, qint64 AMaxBytes = kqNoSizeBound);
// All bytes of the file.
QByteArray FileLoadStrARaw(const QString& APath, TFileStreamMode AMode = fmOpenRead);
// The bytes decoded in the system code page.
QString FileLoadStrAnsi(const QString& APath, TFileStreamMode AMode = fmOpenRead);
// The bytes taken as UTF-16 little-endian units (an odd last byte dropped, no signature
// handling). FileLoadWideRaw and FileLoadStrWide are the same.
QString FileLoadStrW(const QString& APath, TFileStreamMode AMode = fmOpenRead);
inline QString FileLoadWideRaw(const QString& APath, TFileStreamMode AMode = fmOpenRead) {
  return FileLoadStrW(APath, AMode);
}
inline QString FileLoadStrWide(const QString& APath, TFileStreamMode AMode = fmOpenRead) {
  return FileLoadStrW(APath, AMode);
}
// All bytes with a leading UTF-8 signature removed.
QByteArray FileLoadStrUtf8(const QString& APath, TFileStreamMode AMode = fmOpenRead);
// FileLoadStrUtf8 decoded as strict UTF-8, else in the system code page.
QString FileLoadStrUtf8Text(const QString& APath, TFileStreamMode AMode = fmOpenRead);

// Fills AResult with the text of APath when FileLoadText recognised no encoding.
using TkqFileLoadTextFallback =
    std::function<void(QString& AResult, const QString& APath, TFileStreamMode AMode)>;

// The text of a file in the encoding its content shows, the first that fits of: a UTF-8
// signature, a UTF-16 signature (signatures dropped, big-endian content converted), UTF-16
// little-endian without signature, strict UTF-8, strict system code page; otherwise AFallback
// when given, else FileLoadStrUtf8Text. Without a signature the bytes are UTF-16 only when, read
// so, they are text (an even length, paired surrogates, no unit below U+0020 but tab, line feed,
// vertical tab, form feed, carriage return, 0x1A and escape) and they show it by
// - a tab, line feed, carriage return, space or ideographic space unit; or
// - a unit below U+0100 (Latin), with more than half of the units below U+2000 (alphabets) or
//   none CJK: Latin text, other alphabets with Latin punctuation, Latin with symbols or emoji; or
// - a NUL or another byte below 0x20 that text does not hold, with every unit in the same 256
//   code points of U+0300..U+1BFF (one word of an alphabet: Greek, Cyrillic, Hebrew, ...), or
//   with every unit CJK (U+2E80..U+9FFF, U+AC00..U+D7AF, U+F900..U+FAFF, U+FE30..U+FE4F,
//   U+FF00..U+FFEF), a symbol (U+2000..U+2BFF) or half of an emoji and bytes that are no UTF-8.
// A NUL byte alone decides nothing. So every text with a blank or line break that FileSaveStrW
// writes reads back as written, but for one whose bytes begin as a signature does (U+FEFF,
// U+FFFE, or U+BBEF before a unit ending in BF: EF BB BF); and 8-bit text with a stray NUL or
// padded with NULs stays 8-bit ("alice\0ok"; a NUL unit is no text, so UTF-16 text padded with
// NULs reads as 8-bit too) but for the cases below. Ambiguous bytes stay:
// - UTF-16 text without a blank or line break reads as 8-bit when it is CJK, kana or symbols
//   whose bytes hold no control byte ("日本語") or are UTF-8 as well ("丁字" is 01 4E 57 5B, a
//   control and "NW["); when CJK stands beside Latin characters that are not the most of it
//   ("第1章"; kana names with a comma, "すし,ねこ"); or when it mixes an alphabet with symbols
//   and no Latin ("Ω≈∞").
// - 8-bit text reads as UTF-16 when, read so, it is text and it holds a NUL right after a tab,
//   line feed, carriage return or space, or right before a "0", at an even offset ("ab\n\0" as
//   "扡\n"); a NUL at an odd offset, with control bytes at more than half of the odd offsets or
//   no byte pair that is CJK (short data: "a\0"); or a NUL or another such control byte, no UTF-8
//   bytes and every pair CJK or a symbol (code-page text: "ni\xF1o\0x" as "楮濱砀").
// ASCII or UTF-8 with control separators and no NUL stays 8-bit.
QString FileLoadText(const QString& APath, const TkqFileLoadTextFallback& AFallback = nullptr,
                     TFileStreamMode AMode = fmOpenRead);

// The encodings FileLoadText tells apart, for files that are rewritten in the encoding they
// were read in.
enum TkqTextEncoding { teUtf8, teUtf8Bom, teUtf16Le, teUtf16LeBom, teUtf16BeBom, teCodePage };
// The encoding FileLoadText reads ABytes in: the one rule for every reader of a text file whose
// encoding its content shows. False when none fits (FileLoadText's fallback case); empty bytes
// are teUtf8. Behind a UTF-8 signature the bytes may be no UTF-8 (they are then decoded in the
// code page).
bool TextEncodingOfBytes(QByteArrayView ABytes, TkqTextEncoding& AEncoding);
// FileLoadText without fallback that also gives the encoding it chose (an empty or missing
// file is teUtf8; content that fits nothing is decoded as FileLoadStrUtf8Text, teCodePage).
QString FileLoadTextAndEncoding(const QString& APath, TkqTextEncoding& AEncoding);
// The text of a file's bytes, decoded as FileLoadTextAndEncoding does.
QString TextFromBytes(const QByteArray& ABytes, TkqTextEncoding& AEncoding);
// A text file as read: its bytes, the encoding they were decoded in and their text.
struct TkqFileText {
  QByteArray Bytes;
  TkqTextEncoding Encoding = teUtf8;
  QString Text;
  // Whether Text in Encoding gives back Bytes, so that a changed text written in it changes
  // nothing else (not so when part of the bytes was no text in that encoding).
  bool RoundTrips() const;
};
// The file read and decoded as FileLoadTextAndEncoding does; False, with errno set, when it
// could not be opened or read.
bool FileLoadFileText(const QString& APath, TkqFileText& AFile);

// ---- Saving files ---------------------------------------------------------------------------
// Savers return False when anything failed (the file may then be incomplete) and never raise.

// The UTF-16 little-endian units of AText, without signature.
bool FileSaveStrW(const QString& APath, const QString& AText, TFileStreamMode AMode = fmCreate);
// The bytes; with AAddBom EF BB BF goes first unless the bytes begin with it.
bool FileSaveStrA(const QString& APath, const QByteArray& ABytes, TFileStreamMode AMode = fmCreate,
                  bool AAddBom = false);
// AText as UTF-8, then FileSaveStrA.
bool FileSaveStrUtf8(const QString& APath, const QString& AText, TFileStreamMode AMode = fmCreate,
                     bool AAddBom = false);
// The bytes of AText in AEncoding, signature included. The code page writes "?" for a character
// it cannot hold.
QByteArray TextInEncoding(const QString& AText, TkqTextEncoding AEncoding);
// TextInEncoding written with FileSaveReplacing, so a failed write leaves the old file.
bool FileSaveTextInEncoding(const QString& APath, const QString& AText, TkqTextEncoding AEncoding);
// Writes ABytes into a new file beside APath and renames it into place, so that a failed write
// (a full disk included) leaves the old file as it was and no new file behind. A symbolic link
// is followed: its target is replaced (the program's own files use ReplaceRegularFile, which
// replaces the link instead). A file that existed keeps its permissions and, where allowed, its
// owner; a new one gets ANewMode (-1: a new file's). With ADurable the bytes reach the disk before
// the rename, so that a power failure leaves the old file or the new one; without, the save costs
// a fraction.
bool FileSaveReplacing(const QString& APath, const QByteArray& ABytes, bool ADurable = true,
                       int ANewMode = -1);
// Rewrites the file as APrefix + its FileLoadStrW content + ASuffix with FileSaveStrW.
bool FileSurroundText(const QString& APath, const QString& APrefix, const QString& ASuffix);

// ---- Copies, backups, facts -----------------------------------------------------------------

// Copies the bytes of ASource over ADest (created or truncated). True on success and when
// ASource does not exist (nothing is copied); False when it is no regular file (a pipe or a
// device, never opened). A link, pipe or device at ADest is replaced by a new regular file,
// never written through. A new ADest gets a copy's permissions (CopyFileMode); one that exists
// keeps its own.
bool FileCopyStream(const QString& ASource, const QString& ADest);
// One leading "." removed.
QString ExtNoLeadingDot(const QString& AExt);
// The backup name in the same folder: name without extension + ".~" + extension without dot
// (options.ini: options.~ini, README: README.~).
QString FileBackupName(const QString& APath);
// When APath is a file: replaces its backup by a copy of it (a new regular file, never written
// through a link there, with a copy's permissions: CopyFileMode) and, with ADeleteOriginal,
// deletes it, but only once the copy exists. False when the file exists and that failed (it is
// larger than kqTextFileMaxBytes, say); the original is then untouched. A backup that already
// holds the file's bytes, with a new file's owner and a copy's permissions, is left as it is (no
// rewrite, no flush).
bool FileBackupMake(const QString& APath, bool ADeleteOriginal);
// When the backup exists: copies it back to APath (the backup stays). False when there is no
// backup or the copy failed.
bool FileRestoreBackup(const QString& APath);

// Makes the folder APath with its missing parents; True when APath is a folder then. One that is
// there already costs one look, not an attempt to make it.
bool FolderMakePath(const QString& APath);
enum TkqFolderCopyMode { fcmMissingOnly = 0, fcmMissingOrNewer = 1, fcmOverwriteAll = 2 };
// Copies the folder tree ASource into ADest: every folder is created, files are copied when
// missing in ADest, also when the source is newer (fcmMissingOrNewer) or always
// (fcmOverwriteAll). A file that cannot be copied is skipped.
void FolderCopyTree(const QString& ASource, const QString& ADest, TkqFolderCopyMode AMode);

// ATime (local or UTC, as given) as a day count in two-second steps; 0 when it is invalid or
// lies outside the years 1980 to 2107.
TDateTime DosTimeToDateTime(const QDateTime& ATime);
// The modification time of a file or folder in local time (in UTC with AUtc), in two-second
// steps; 0 when it cannot be read or lies outside the years 1980 to 2107.
TDateTime FileTimeGet(const QString& APath, bool AUtc);
// The size in bytes; 0 when the file cannot be read.
qint64 FileSizeGet(const QString& APath);
// Moves (renames) a file or folder; False when ANew exists or the move failed.
bool FileMove(const QString& AOld, const QString& ANew);

inline constexpr int kqUniqueKindFile = 0;
inline constexpr int kqUniqueKindFolder = 1;
inline constexpr int kqUniquePlaceNone = 0;
inline constexpr int kqUniquePlacePrefix = 1;
inline constexpr int kqUniquePlaceSuffix = 2;
// A name in AFolder (ending in "/") that no entry holds yet: counter + stem + tail (prefix),
// stem + counter + tail (suffix), counting up from *ACounter (1 when null), or AName itself
// (none, without looking). The tail is the extension of a file, the trailing "/" of a folder.
// Returns AFolder + name when AWithFolder; stores the counter used back. Raises
// EkqParamOutOfValidRangeError for an unknown AKind.
QString FileUniqueName(const QString& AFolder, const QString& AName, int* ACounter,
                       bool AWithFolder, int AKind, int APlacement);
// The first name counter + AStem + ATail (prefix) or AStem + counter + ATail (suffix) that no
// entry of AFolder (ending in "/") holds, counting up from ACounter, which receives the number
// taken. A trailing "/" of ATail is not part of the name looked for.
QString FileUniqueNumberedName(const QString& AFolder, const QString& AStem, const QString& ATail,
                               int& ACounter, int APlacement);
