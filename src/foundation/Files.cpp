// File operations and text files.
#include "foundation/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "foundation/Errors.h"
#include "foundation/Paths.h"
#include "foundation/StringPrimitives.h"
#include "rtl/CodePage.h"
#include "rtl/RegularFiles.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace {

// A file, folder or symbolic link (dangling ones included) of that name.
bool EntryExists(const QString& path) {
  // exists() follows links, so a link to nothing reports false; isSymLink() catches that case.
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

// ABackup is what making it anew from ABytes would give, times apart: a regular file of this
// user and group with the permissions AMode, holding ABytes.
bool BackupIsAlready(const QString& ABackup, const QByteArray& ABytes, int AMode) {
  // lstat keeps a link at the backup name from being followed. The size, owner, group and mode
  // checks come before the read, so a backup that differs is usually rejected without reading it.
  // The mode is masked with 07777, so setuid, setgid and sticky bits must match too.
  struct stat info {};
  QByteArray current;
  return ::lstat(QFile::encodeName(ABackup).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
         info.st_size == ABytes.size() && info.st_uid == ::geteuid() &&
         info.st_gid == ::getegid() && int(info.st_mode & 07777) == AMode &&
         ReadRegularFile(ABackup, current, ABytes.size()) && current == ABytes;
}

// The modification time of what APath names, links followed, as local or (AUtc) universal time;
// 0 when nothing is there. AAny (may be null): whether anything is there at all, a link to
// nothing included. One stat where something is there.
TDateTime FileTimeOf(const QString& APath, bool AUtc, bool* AAny) {
  const QByteArray name = QFile::encodeName(APath);
  struct stat info {};
  // stat follows links. When it fails, lstat tells a dangling link, which still makes *AAny true,
  // from nothing at all.
  if (::stat(name.constData(), &info) != 0) {
    if (AAny) *AAny = ::lstat(name.constData(), &info) == 0;
    return 0;
  }
  if (AAny) *AAny = true;
  // Milliseconds from seconds and nanoseconds. For example, tv_sec 10 and tv_nsec 999999999 give
  // 10999 ms; the nanoseconds are truncated, not rounded.
  const QDateTime time = QDateTime::fromMSecsSinceEpoch(qint64(info.st_mtim.tv_sec) * 1000 +
                                                        info.st_mtim.tv_nsec / 1000000);
  return DosTimeToDateTime(AUtc ? time.toUTC() : time);
}

// ---- Decoding -------------------------------------------------------------------------------

// Qt's array conversions hand null to memcpy for empty input, hence the early returns.
QString Utf16ToStr(QByteArrayView bytes, bool bigEndian) {
  // Two bytes make one character, and an odd last byte is dropped: 5 bytes give 2 characters.
  if (bytes.size() < 2) return QString();
  QString text(bytes.size() / 2, Qt::Uninitialized);
  if (bigEndian)
    qFromBigEndian<quint16>(bytes.data(), text.size(), text.data());
  else
    qFromLittleEndian<quint16>(bytes.data(), text.size(), text.data());
  return text;
}

QByteArray StrToUtf16(QStringView text, bool bigEndian) {
  if (text.isEmpty()) return QByteArray();
  QByteArray bytes(2 * text.size(), Qt::Uninitialized);
  if (bigEndian)
    qToBigEndian<quint16>(text.utf16(), text.size(), bytes.data());
  else
    qToLittleEndian<quint16>(text.utf16(), text.size(), bytes.data());
  return bytes;
}

// The text of bytes in AEncoding, as TextEncodingOfBytes found it.
QString DecodeIn(const QByteArray& bytes, TkqTextEncoding encoding) {
  switch (encoding) {
    case teUtf8:
      return QString::fromUtf8(QByteArrayView(bytes));
    case teUtf8Bom:
      // The three BOM bytes are dropped, and the rest goes through Utf8OrAnsiToStr, unlike teUtf8,
      // which is always decoded as UTF-8.
      return Utf8OrAnsiToStr(bytes.sliced(3));
    case teUtf16Le:
      return Utf16ToStr(bytes, false);
    case teUtf16LeBom:
      // Drops the two-byte BOM, so the text does not start with U+FEFF.
      return Utf16ToStr(QByteArrayView(bytes).sliced(2), false);
    case teUtf16BeBom:
      return Utf16ToStr(QByteArrayView(bytes).sliced(2), true);
    case teCodePage:
      return CodePageToStr(bytes);
  }
  return QString();
}

// ---- Writing --------------------------------------------------------------------------------

QIODevice::OpenMode WriteFlags(TFileStreamMode mode) {
  switch (mode) {
    case fmCreate:
      return QIODevice::WriteOnly | QIODevice::Truncate;
    case fmOpenRead:
      // A file opened read-only cannot be written, so WriteFileBytes returns false for fmOpenRead.
      return QIODevice::ReadOnly;  // writing then fails
    case fmOpenWrite:
      // ExistingOnly makes the open fail when the file is missing, so fmOpenWrite and
      // fmOpenReadWrite never create one.
      return QIODevice::WriteOnly | QIODevice::ExistingOnly;
    case fmOpenReadWrite:
      return QIODevice::ReadWrite | QIODevice::ExistingOnly;
  }
  return QIODevice::NotOpen;
}

// Unbuffered, so that a failed write shows in the result.
bool WriteFileBytes(const QString& path, TFileStreamMode mode, const QByteArray& bytes) {
  QFile file(path);
  return file.open(WriteFlags(mode) | QIODevice::Unbuffered) && file.write(bytes) == bytes.size();
}

bool SameFile(const QString& a, const QString& b) {
  // The error_code overload does not throw. It returns false when either path cannot be resolved,
  // a missing one for instance.
  std::error_code error;
  return std::filesystem::equivalent(QFile::encodeName(a).toStdString(),
                                     QFile::encodeName(b).toStdString(), error);
}

// The final target of the symbolic link APath.
QString LinkTarget(const QString& APath) {
  const QFileInfo info(APath);
  // canonicalFilePath resolves every link in the chain and is empty when the end is missing.
  // symLinkTarget then gives the link's own target, so the caller writes a file where the link
  // points.
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.symLinkTarget() : canonical;  // empty: a dangling link
}

}  // namespace

TDateTime DosTimeToDateTime(const QDateTime& time) {
  const QDate date = time.date();
  const QTime clock = time.time();
  // Only years 1980 to 2107 are kept; anything else, or an invalid time, gives 0. Seconds are
  // rounded down to even: 13:45:37 becomes 13:45:36.
  if (!time.isValid() || date.year() < 1980 || date.year() > 2107) return 0;
  return EncodeDate(date.year(), date.month(), date.day()) +
         EncodeTime(clock.hour(), clock.minute(), clock.second() / 2 * 2, 0);
}

// ---- Loading --------------------------------------------------------------------------------

std::unique_ptr<TFileStream> FileStreamOpen(const QString& APath, TFileStreamMode AMode) {
  // A missing file, or a constructor that raises Exception, gives null instead of an exception.
  // The caller owns the stream it gets.
  if (!QFileInfo::exists(APath)) return nullptr;
  try {
    return std::make_unique<TFileStream>(APath, AMode);
  } catch (const Exception&) {
    return nullptr;
  }
}

bool FileReadAll(const QString& APath, QByteArray& ABytes, qint64 AMaxBytes) {
  return ReadRegularFile(APath, ABytes, AMaxBytes);
}

// Loading only reads, whatever the mode asks.
QByteArray FileLoadStrARaw(const QString& APath, TFileStreamMode) {
  // Reading is capped at kqTextFileMaxBytes, whatever the file's size.
  QByteArray bytes;
  FileReadAll(APath, bytes, kqTextFileMaxBytes);
  return bytes;
}

QString FileLoadStrAnsi(const QString& APath, TFileStreamMode AMode) {
  return CodePageToStr(FileLoadStrARaw(APath, AMode));
}

QString FileLoadStrW(const QString& APath, TFileStreamMode AMode) {
  // Decodes as little-endian UTF-16 with no BOM check, so a leading FF FE stays in the text as
  // U+FEFF.
  return Utf16ToStr(FileLoadStrARaw(APath, AMode), false);
}

QByteArray FileLoadStrUtf8(const QString& APath, TFileStreamMode AMode) {
  return StrStripUtf8Bom(FileLoadStrARaw(APath, AMode));
}

QString FileLoadStrUtf8Text(const QString& APath, TFileStreamMode AMode) {
  return Utf8OrAnsiToStr(FileLoadStrUtf8(APath, AMode));
}

QString FileLoadText(const QString& APath, const TkqFileLoadTextFallback& AFallback,
                     TFileStreamMode AMode) {
  const QByteArray bytes = FileLoadStrARaw(APath, AMode);
  TkqTextEncoding encoding;
  // A recognised encoding decodes the bytes directly. Otherwise the fallback, given the path and
  // mode, produces the whole text itself, and the bytes already read are not passed to it.
  if (TextEncodingOfBytes(bytes, encoding)) return DecodeIn(bytes, encoding);
  if (!AFallback) return Utf8OrAnsiToStr(bytes);
  QString text;
  AFallback(text, APath, AMode);
  return text;
}

QString FileLoadTextAndEncoding(const QString& APath, TkqTextEncoding& AEncoding) {
  return TextFromBytes(FileLoadStrARaw(APath, fmOpenRead), AEncoding);
}

QString TextFromBytes(const QByteArray& ABytes, TkqTextEncoding& AEncoding) {
  if (TextEncodingOfBytes(ABytes, AEncoding)) return DecodeIn(ABytes, AEncoding);
  // Bytes with no recognised encoding are reported as teCodePage but decoded as UTF-8 when they
  // are valid UTF-8. TextInEncoding would then write them back through StrToCodePage.
  AEncoding = teCodePage;
  return Utf8OrAnsiToStr(ABytes);
}

bool TkqFileText::RoundTrips() const {
  // True when encoding Text again in Encoding gives exactly the bytes that were read, so saving
  // the unchanged text would leave the file as it was.
  return TextInEncoding(Text, Encoding) == Bytes;
}

bool FileLoadFileText(const QString& APath, TkqFileText& AFile) {
  // Reset first, so a failed read leaves an empty TkqFileText rather than one from an earlier
  // call.
  AFile = TkqFileText();
  if (!FileReadAll(APath, AFile.Bytes)) return false;
  AFile.Text = TextFromBytes(AFile.Bytes, AFile.Encoding);
  return true;
}

// ---- Saving ---------------------------------------------------------------------------------

bool FileSaveStrW(const QString& APath, const QString& AText, TFileStreamMode AMode) {
  // Writes little-endian UTF-16 with no BOM, matching what FileLoadStrW reads.
  return WriteFileBytes(APath, AMode, StrToUtf16(AText, false));
}

bool FileSaveStrA(const QString& APath, const QByteArray& ABytes, TFileStreamMode AMode,
                  bool AAddBom) {
  return WriteFileBytes(APath, AMode, AAddBom ? StrAddUtf8Bom(ABytes) : ABytes);
}

bool FileSaveStrUtf8(const QString& APath, const QString& AText, TFileStreamMode AMode,
                     bool AAddBom) {
  return FileSaveStrA(APath, StrToUtf8(AText), AMode, AAddBom);
}

QByteArray TextInEncoding(const QString& AText, TkqTextEncoding AEncoding) {
  switch (AEncoding) {
    case teUtf8:
      return StrToUtf8(AText);
    case teUtf8Bom:
      return "\xEF\xBB\xBF" + StrToUtf8(AText);  // a text that starts with U+FEFF keeps it
    case teUtf16Le:
      return StrToUtf16(AText, false);
    case teUtf16LeBom:
      // A little-endian BOM before the little-endian text; teUtf16BeBom below pairs the big-endian
      // BOM with big-endian text.
      return "\xFF\xFE" + StrToUtf16(AText, false);
    case teUtf16BeBom:
      return "\xFE\xFF" + StrToUtf16(AText, true);
    case teCodePage:
      return StrToCodePage(AText);
  }
  return QByteArray();
}

bool FileSaveTextInEncoding(const QString& APath, const QString& AText, TkqTextEncoding AEncoding) {
  // Goes through FileSaveReplacing, so the new content replaces the file rather than being written
  // over it in place.
  return FileSaveReplacing(APath, TextInEncoding(AText, AEncoding));
}

bool FileSaveReplacing(const QString& APath, const QByteArray& ABytes, bool ADurable,
                       int ANewMode) {
  // A link keeps its place, and the file it points to gets the new content.
  const bool link = QFileInfo(APath).isSymLink();
  return ReplaceRegularFile(link ? LinkTarget(APath) : APath, ABytes, ADurable, ANewMode);
}

bool FileSurroundText(const QString& APath, const QString& APrefix, const QString& ASuffix) {
  // The file is read as UTF-16 LE and rewritten from scratch. Any other encoding would be misread.
  return FileSaveStrW(APath, APrefix + FileLoadStrW(APath) + ASuffix, fmCreate);
}

// ---- Copies and backups ---------------------------------------------------------------------

bool FileCopyStream(const QString& ASource, const QString& ADest) {
  // A missing source counts as done. So does a source that is the destination itself, which
  // opening for writing could otherwise damage.
  if (!QFile::exists(ASource)) return true;
  if (SameFile(ASource, ADest)) return true;
  const int source = OpenRegularFileForReading(ASource);
  struct stat original {};
  if (source < 0 || ::fstat(source, &original) != 0) {
    if (source >= 0) ::close(source);
    return false;
  }
  // A new destination gets a copy's permissions; one that exists keeps its own.
  const int dest =
      OpenRegularFileForWriting(ADest, false, CopyFileMode(original.st_mode, ProcessUmask()));
  bool ok = dest >= 0;
  // A 262144-byte (1 << 18) buffer; it has no size when the destination could not be opened.
  QByteArray buffer(ok ? 1 << 18 : 0, Qt::Uninitialized);
  // count starts at 1 only to enter the loop, which ends at end of file (a read of 0). An EINTR
  // read is retried; any other read error ends the loop with false.
  for (ssize_t count = 1; ok && count != 0;) {
    count = ::read(source, buffer.data(), size_t(buffer.size()));
    if (count < 0)
      ok = errno == EINTR;
    else
      ok = WriteAllBytes(dest, QByteArrayView(buffer.constData(), count));
  }
  ::close(source);
  // The result of close counts, because close can report a write that failed.
  if (dest >= 0) ok = ::close(dest) == 0 && ok;
  return ok;
}

QString ExtNoLeadingDot(const QString& AExt) {
  return AExt.startsWith(u'.') ? AExt.sliced(1) : AExt;
}

// "/a/notes.txt" gives "/a/notes.~txt", and "/a/README", with no extension, gives "/a/README.~".
QString FileBackupName(const QString& APath) {
  const QString folder = ExtractFilePath(APath);
  const QString name = ExtractFileName(APath);
  return folder + FileNameNoExt(name) + QStringLiteral(".~") +
         ExtNoLeadingDot(ExtractFileExt(name));
}

bool FileBackupMake(const QString& APath, bool ADeleteOriginal) {
  // With no regular file at APath there is nothing to back up, which counts as success.
  if (!QFileInfo(APath).isFile()) return true;
  const QString backup = FileBackupName(APath);
  QByteArray bytes;
  struct stat original {};
  if (::stat(QFile::encodeName(APath).constData(), &original) != 0 ||
      !FileReadAll(APath, bytes, kqTextFileMaxBytes))
    return false;
  // A copy's permissions: open to no one the file keeps out.
  const int mode = CopyFileMode(original.st_mode, ProcessUmask());
  // An identical backup is left as it is. Anything else at the backup name is removed first, so
  // the new backup is created with exactly this mode.
  if (!BackupIsAlready(backup, bytes, mode)) {
    if (EntryExists(backup)) QFile::remove(backup);  // made anew, with those permissions
    if (!ReplaceRegularFile(backup, bytes, true, mode)) return false;
  }
  return !ADeleteOriginal || QFile::remove(APath);
}

bool FileRestoreBackup(const QString& APath) {
  const QString backup = FileBackupName(APath);
  if (!QFileInfo(backup).isFile()) return false;
  // The first copy writes into APath as it stands. If that fails, APath is removed and copied
  // again as a new file.
  if (FileCopyStream(backup, APath)) return true;
  return QFile::remove(APath) && FileCopyStream(backup, APath);
}

bool FolderMakePath(const QString& APath) {
  return QFileInfo(APath).isDir() || QDir().mkpath(APath);
}

void FolderCopyTree(const QString& ASource, const QString& ADest, TkqFolderCopyMode AMode) {
  if (ASource.isEmpty() || ADest.isEmpty()) return;  // "" would stand for the file-system root
  const QString source = PathAddDelim(ASource), dest = PathAddDelim(ADest);
  TStringList paths;
  int files = 0, folders = 0, deleted = 0;
  if (QFileInfo(source).isDir())
    FolderWalk(source, true, kqMaskAllFiles, &paths, &paths, false, false, false, false, false,
               files, folders, deleted, true);
  if (!FolderMakePath(dest)) return;
  for (int i = 0; i < paths.Count(); ++i) {
    const QString& path = paths[i];
    // Replaces the source prefix with the destination: source "/s/", path "/s/a/b.txt" and dest
    // "/d/" give "/d/a/b.txt". Paths ending in the delimiter are folders.
    const QString target = dest + path.sliced(source.size());
    if (path.endsWith(kqPathDelim)) {
      FolderMakePath(target);
    } else if (PathIsFileValid(path, true, false) && PathIsFileValid(target, false, true)) {
      bool there = false;
      const TDateTime targetTime = FileTimeOf(target, false, &there);
      // Copies when the target is missing or overwriting is asked for. With fcmMissingOrNewer it
      // also copies when the source is newer; a target with no time reads as 0.
      const bool copy = !there || AMode == fcmOverwriteAll ||
                        (AMode == fcmMissingOrNewer && FileTimeGet(path, false) > targetTime);
      if (copy) FileCopyStream(path, target);
    }
  }
}

// ---- Facts ----------------------------------------------------------------------------------

TDateTime FileTimeGet(const QString& APath, bool AUtc) {
  return FileTimeOf(APath, AUtc, nullptr);
}

qint64 FileSizeGet(const QString& APath) {
  QFile file(APath);
  // 0 also when the file cannot be opened, so a missing file and an empty one look the same.
  return file.open(QIODevice::ReadOnly) ? file.size() : 0;
}

bool FileMove(const QString& AOld, const QString& ANew) {
  // Never overwrites. A dangling link counts as present under either name.
  if (!EntryExists(AOld) || EntryExists(ANew)) return false;
  return QFileInfo(AOld).isDir() ? QDir().rename(AOld, ANew) : QFile::rename(AOld, ANew);
}

// The extension, or a trailing delimiter for a folder, is split off so the number goes before it.
// Placements other than prefix and suffix return the name unchanged without checking it. Any other
// AKind raises EkqParamOutOfValidRangeError.
QString FileUniqueName(const QString& AFolder, const QString& AName, int* ACounter,
                       bool AWithFolder, int AKind, int APlacement) {
  QString stem = AName, tail;
  if (AKind == kqUniqueKindFile) {
    tail = ExtractFileExt(AName);
    stem.chop(tail.size());
  } else if (AKind == kqUniqueKindFolder) {
    if (AName.endsWith(kqPathDelim)) {
      tail = kqPathDelim;
      stem.chop(1);
    }
  } else {
    throw EkqParamOutOfValidRangeError(QString());
  }
  // Starts at *ACounter or 1, and writes the number it used back, so a caller can go on from
  // there.
  int counter = ACounter ? *ACounter : 1;
  QString candidate = stem + tail;
  if (APlacement == kqUniquePlacePrefix || APlacement == kqUniquePlaceSuffix)
    candidate = FileUniqueNumberedName(AFolder, stem, tail, counter, APlacement);
  if (ACounter) *ACounter = counter;
  return AWithFolder ? AFolder + candidate : candidate;
}

QString FileUniqueNumberedName(const QString& AFolder, const QString& AStem, const QString& ATail,
                               int& ACounter, int APlacement) {
  // Counts up until a name is free, for example "report1.txt", then "report2.txt". ACounter ends
  // as the number that was free.
  for (;; ++ACounter) {
    const QString number = QString::number(ACounter);
    QString candidate =
        APlacement == kqUniquePlacePrefix ? number + AStem + ATail : AStem + number + ATail;
    // PathRemoveDelim makes a folder candidate such as "x1/" be checked as "x1".
    if (!EntryExists(PathRemoveDelim(AFolder + candidate))) return candidate;
  }
}
