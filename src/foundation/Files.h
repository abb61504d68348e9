#pragma once

// File helpers: loading and saving text and bytes with encoding detection, replacing saves,
// copies, backups, file facts and unique names. Plain functions, safe from any thread; none
// raises for a missing file or an I/O error.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "foundation/TextEncoding.h"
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
// when given, else FileLoadStrUtf8Text (TextEncodingOfBytes decides).
// Without a signature the bytes are UTF-16 when, read so, they are text (an even length, paired
// surrogates, no unit below U+0020 but tab to carriage return, 0x1A and escape), they hold a NUL
// or a control byte but tab, line feed and carriage return, which plain 8-bit text does not, and
// what their units show weighs more for UTF-16 than for 8-bit text: the weights add up above 0.
// Text bytes are those 8-bit text is made of: printable ASCII, tab, line feed, carriage return
// and the separators 0x1C..0x1F.
//   +6  a zero-extended tab, line feed, carriage return or space; kana, CJK punctuation
//       (U+3000..U+301F), a full-width form; on top of its own weight, zero-extended ASCII
//       punctuation between two East Asian units (assigned Han ideographs, kana, CJK punctuation,
//       full-width forms, Hangul syllables), whatever bytes those are made of ("東京,上海":
//       "qg" and "wm" are ideographs)
//   +1  another zero-extended unit; a high byte below 0x20 that is no text byte (an alphabet:
//       Greek, Cyrillic, Hebrew, ...); a unit with a byte of 0x7F or more and no lower-case
//       ASCII letter (a Windows-1252 letter in a word: "ño" is U+6FF1), where the bytes other
//       than the NULs are not strict UTF-8; where they are, -1 for each unit with a byte of 0x7F
//       or more, however many it has
//   -2  two lower-case ASCII letters
//   -4  any other two text bytes or a NUL below a text byte, but for those of an assigned Han
//       ideograph (U+4E00..U+9FFF), symbol (U+2000..U+2BFF) or Devanagari character
//       (U+0900..U+097F) that is no format character and whose low byte is no space (8-bit
//       text's word break), which weigh 0; U+E000..U+FDFF (private use, compatibility
//       ideographs, presentation forms: where a Windows-1252 letter lands as the high byte)
//    0  anything else: a NUL below a byte of 0x80 or more, a control as the low byte
// One alphabet outweighs all that: every unit but zero-extended ones on one page of U+0300..U+1BFF
// and assigned, two at least and more than twice the zero-extended ones (Devanagari, Gurmukhi
// and Malayalam, whose high bytes are a tab or a line break). Where no 8-bit reading fits (not
// strict UTF-8 nor the strict code page), bytes that are UTF-16 text are UTF-16 unless they
// weigh below 0.
// UTF-16 text thus shows itself by its line breaks and blanks, kana, CJK punctuation, alphabets,
// punctuation joining East Asian words and bytes that are no text; 8-bit text by its pairs of
// letters, by digits, blanks and punctuation that land on rare blocks (CJK extension A,
// enclosed CJK, Latin extended-C, Tifinagh, ...), format characters or none at all, by its
// Windows-1252 letters and by its UTF-8. ASCII and UTF-8 text without a NUL or such a control
// byte stays 8-bit, as do data with ASCII separators ("bob\037alice\036"), and UTF-16 padded with
// NULs (a NUL unit is no text). Ambiguous bytes stay:
// - UTF-16 text reads as 8-bit when its bytes hold no NUL or control byte ("日本語"); when it is
//   short CJK beside ASCII punctuation or a letter that joins nothing and its units are mostly
//   pairs of letters ("上海;", "上海,a"); when it is "丁字" (01 4E 57 5B: a control and "NW[");
//   when it mixes alphabets whose units are mostly pairs of text bytes (Gurmukhi beside
//   Malayalam) or is polytonic Greek (U+1Fxx: a separator as the high byte); and when it is
//   short CJK whose units are mostly pairs of text bytes beside a control ("天气上海图书馆").
// - 8-bit text reads as UTF-16 when it is short and its NULs make line breaks, blanks or an
//   ideographic space beside one or two pairs of letters ("ab\n\0" as "扡\n"), punctuation
//   between pairs of letters ("ab,\0cd" as "扡,摣") or a letter beside one pair ("Bob\0" as
//   "潂b"); and when its fields of one character are joined by tabs ("a\tb\tc\t\0\t" is
//   Devanagari).
QString FileLoadText(const QString& APath, const TkqFileLoadTextFallback& AFallback = nullptr,
                     TFileStreamMode AMode = fmOpenRead);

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
