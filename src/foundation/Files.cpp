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
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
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

// BomDetect results.
constexpr int kBomUtf8 = 1, kBomUtf16Be = 2, kBomUtf16Le = 3, kBomUtf32Le = 5;

// A file, folder or symbolic link (dangling ones included) of that name.
bool EntryExists(const QString& path) {
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

// ABackup is what making it anew from ABytes would give, times apart: a regular file of this
// user and group with the permissions AMode, holding ABytes.
bool BackupIsAlready(const QString& ABackup, const QByteArray& ABytes, int AMode) {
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
  if (::stat(name.constData(), &info) != 0) {
    if (AAny) *AAny = ::lstat(name.constData(), &info) == 0;
    return 0;
  }
  if (AAny) *AAny = true;
  const QDateTime time = QDateTime::fromMSecsSinceEpoch(qint64(info.st_mtim.tv_sec) * 1000 +
                                                        info.st_mtim.tv_nsec / 1000000);
  return DosTimeToDateTime(AUtc ? time.toUTC() : time);
}

// ---- Decoding -------------------------------------------------------------------------------

// Qt's array conversions hand null to memcpy for empty input, hence the early returns.
QString Utf16ToStr(QByteArrayView bytes, bool bigEndian) {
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

// Strict system code page: none of the five bytes that Windows-1252 leaves undefined.
bool FitsCodePage(QByteArrayView bytes) {
  constexpr QByteArrayView undefined("\x81\x8D\x8F\x90\x9D");
  return std::none_of(bytes.begin(), bytes.end(),
                      [undefined](char c) { return undefined.contains(c); });
}

// Control characters that text files hold: tab, line feed, vertical tab, form feed, carriage
// return, the end-of-file mark and escape.
bool IsTextControl(char16_t AChar) {
  return (AChar >= 0x09 && AChar <= 0x0D) || AChar == 0x1A || AChar == 0x1B;
}

// NUL and the other control characters: no 8-bit text holds them.
bool IsNonTextControl(char16_t AChar) {
  return AChar < 0x20 && !IsTextControl(AChar);
}

// Whether a byte of ABytes is a NUL or another control that text does not hold; sixteen bytes
// at a time where SSE2 is there.
bool HoldsNonTextControl(QByteArrayView ABytes) {
  const auto* at = reinterpret_cast<const uchar*>(ABytes.data());
  const uchar* const end = at + ABytes.size();
#ifdef __SSE2__
  // Below 0x20, and neither 0x09..0x0D nor 0x1A..0x1B (unsigned: x - low <= span).
  const auto within = [](__m128i AFromLow, char ASpan) {
    return _mm_cmpeq_epi8(_mm_min_epu8(AFromLow, _mm_set1_epi8(ASpan)), AFromLow);
  };
  for (; end - at >= 16; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i text = _mm_or_si128(within(_mm_sub_epi8(bytes, _mm_set1_epi8(0x09)), 4),
                                      within(_mm_sub_epi8(bytes, _mm_set1_epi8(0x1A)), 1));
    if (_mm_movemask_epi8(_mm_andnot_si128(text, within(bytes, 0x1F))) != 0) return true;
  }
#endif
  return std::any_of(at, end, IsNonTextControl);
}

// Ideographs, kana, Hangul, their punctuation, compatibility ideographs and full-width forms.
bool IsCjkUnit(char16_t AUnit) {
  return (AUnit >= 0x2E80 && AUnit <= 0x9FFF) || (AUnit >= 0xAC00 && AUnit <= 0xD7AF) ||
         (AUnit >= 0xF900 && AUnit <= 0xFAFF) || (AUnit >= 0xFE30 && AUnit <= 0xFE4F) ||
         (AUnit >= 0xFF00 && AUnit <= 0xFFEF);
}

// General punctuation, currency signs, letter-like symbols, arrows, mathematical and technical
// signs, box drawing, shapes, dingbats.
bool IsSymbolUnit(char16_t AUnit) {
  return AUnit >= 0x2000 && AUnit <= 0x2BFF;
}

// Blanks and line breaks as whole UTF-16 units: tab, line feed, carriage return, space and the
// ideographic space.
bool IsBlankOrBreakUnit(char16_t AUnit) {
  return AUnit == 0x09 || AUnit == 0x0A || AUnit == 0x0D || AUnit == 0x20 || AUnit == 0x3000;
}

// UTF-16 little-endian without signature, the rule FileLoadText states. The bytes must read as
// UTF-16 text, and a NUL alone shows nothing: 8-bit text may hold a stray one. What shows it is a
// blank or line-break unit, Latin or alphabet units (one below U+0100, and most below U+2000 or
// no CJK beside them), one word of one alphabet (its control byte in every high byte), or CJK
// and symbol units alone whose bytes are no UTF-8. Each of these needs a NUL or another control
// byte that 8-bit text does not hold, so one is looked for first.
bool LooksLikeUtf16Le(QByteArrayView bytes) {
  if (bytes.isEmpty() || bytes.size() % 2 != 0 || !HoldsNonTextControl(bytes)) return false;
  const auto* data = reinterpret_cast<const uchar*>(bytes.data());
  const qsizetype count = bytes.size() / 2;
  const uchar firstPage = data[1];
  qsizetype latin = 0, alphabetic = 0, cjk = 0, wide = 0;
  bool blank = false, onePage = true, expectLow = false;
  for (qsizetype i = 0; i < count; ++i) {
    const char16_t unit = char16_t(data[2 * i] | data[2 * i + 1] << 8);
    if (IsNonTextControl(unit) || expectLow != QChar::isLowSurrogate(unit)) return false;
    expectLow = QChar::isHighSurrogate(unit);
    blank = blank || IsBlankOrBreakUnit(unit);
    latin += unit < 0x100;
    alphabetic += unit < 0x2000;
    cjk += IsCjkUnit(unit);
    wide += IsCjkUnit(unit) || IsSymbolUnit(unit) || QChar::isSurrogate(unit);
    onePage = onePage && data[2 * i + 1] == firstPage;
  }
  if (expectLow) return false;
  if (blank || (latin > 0 && (2 * alphabetic > count || cjk == 0))) return true;
  if (onePage && firstPage >= 0x03 && firstPage <= 0x1B) return true;
  return wide == count && !BytesAreUtf8(bytes);
}

// The text of bytes in AEncoding, as TextEncodingOfBytes found it.
QString DecodeIn(const QByteArray& bytes, TkqTextEncoding encoding) {
  switch (encoding) {
    case teUtf8:
      return QString::fromUtf8(QByteArrayView(bytes));
    case teUtf8Bom:
      return Utf8OrAnsiToStr(bytes.sliced(3));
    case teUtf16Le:
      return Utf16ToStr(bytes, false);
    case teUtf16LeBom:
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
      return QIODevice::ReadOnly;  // writing then fails
    case fmOpenWrite:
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
  std::error_code error;
  return std::filesystem::equivalent(QFile::encodeName(a).toStdString(),
                                     QFile::encodeName(b).toStdString(), error);
}

// The final target of the symbolic link APath.
QString LinkTarget(const QString& APath) {
  const QFileInfo info(APath);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.symLinkTarget() : canonical;  // empty: a dangling link
}

}  // namespace

TDateTime DosTimeToDateTime(const QDateTime& time) {
  const QDate date = time.date();
  const QTime clock = time.time();
  if (!time.isValid() || date.year() < 1980 || date.year() > 2107) return 0;
  return EncodeDate(date.year(), date.month(), date.day()) +
         EncodeTime(clock.hour(), clock.minute(), clock.second() / 2 * 2, 0);
}

// ---- Loading --------------------------------------------------------------------------------

std::unique_ptr<TFileStream> FileStreamOpen(const QString& APath, TFileStreamMode AMode) {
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
  QByteArray bytes;
  FileReadAll(APath, bytes, kqTextFileMaxBytes);
  return bytes;
}

QString FileLoadStrAnsi(const QString& APath, TFileStreamMode AMode) {
  return CodePageToStr(FileLoadStrARaw(APath, AMode));
}

QString FileLoadStrW(const QString& APath, TFileStreamMode AMode) {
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
  if (TextEncodingOfBytes(bytes, encoding)) return DecodeIn(bytes, encoding);
  if (!AFallback) return Utf8OrAnsiToStr(bytes);
  QString text;
  AFallback(text, APath, AMode);
  return text;
}

bool TextEncodingOfBytes(QByteArrayView ABytes, TkqTextEncoding& AEncoding) {
  AEncoding = teUtf8;
  if (ABytes.isEmpty()) return true;
  const int bom = BomDetect(ABytes.data(), int(std::min<qsizetype>(ABytes.size(), 4)));
  if (bom == kBomUtf8)
    AEncoding = teUtf8Bom;
  else if (bom == kBomUtf16Le || (bom == kBomUtf32Le && ABytes.size() == 2))
    AEncoding = teUtf16LeBom;
  else if (bom == kBomUtf16Be)
    AEncoding = teUtf16BeBom;
  else if (LooksLikeUtf16Le(ABytes))
    AEncoding = teUtf16Le;
  else if (!BytesAreUtf8(ABytes)) {
    if (!FitsCodePage(ABytes)) return false;
    AEncoding = teCodePage;
  }
  return true;
}

QString FileLoadTextAndEncoding(const QString& APath, TkqTextEncoding& AEncoding) {
  return TextFromBytes(FileLoadStrARaw(APath, fmOpenRead), AEncoding);
}

QString TextFromBytes(const QByteArray& ABytes, TkqTextEncoding& AEncoding) {
  if (TextEncodingOfBytes(ABytes, AEncoding)) return DecodeIn(ABytes, AEncoding);
  AEncoding = teCodePage;
  return Utf8OrAnsiToStr(ABytes);
}

bool TkqFileText::RoundTrips() const {
  return TextInEncoding(Text, Encoding) == Bytes;
}

bool FileLoadFileText(const QString& APath, TkqFileText& AFile) {
  AFile = TkqFileText();
  if (!FileReadAll(APath, AFile.Bytes)) return false;
  AFile.Text = TextFromBytes(AFile.Bytes, AFile.Encoding);
  return true;
}

// ---- Saving ---------------------------------------------------------------------------------

bool FileSaveStrW(const QString& APath, const QString& AText, TFileStreamMode AMode) {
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
      return "\xFF\xFE" + StrToUtf16(AText, false);
    case teUtf16BeBom:
      return "\xFE\xFF" + StrToUtf16(AText, true);
    case teCodePage:
      return StrToCodePage(AText);
  }
  return QByteArray();
}

bool FileSaveTextInEncoding(const QString& APath, const QString& AText, TkqTextEncoding AEncoding) {
  return FileSaveReplacing(APath, TextInEncoding(AText, AEncoding));
}

bool FileSaveReplacing(const QString& APath, const QByteArray& ABytes, bool ADurable,
                       int ANewMode) {
  const bool link = QFileInfo(APath).isSymLink();
  return ReplaceRegularFile(link ? LinkTarget(APath) : APath, ABytes, ADurable, ANewMode);
}

bool FileSurroundText(const QString& APath, const QString& APrefix, const QString& ASuffix) {
  return FileSaveStrW(APath, APrefix + FileLoadStrW(APath) + ASuffix, fmCreate);
}

// ---- Copies and backups ---------------------------------------------------------------------

bool FileCopyStream(const QString& ASource, const QString& ADest) {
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
  QByteArray buffer(ok ? 1 << 18 : 0, Qt::Uninitialized);
  for (ssize_t count = 1; ok && count != 0;) {
    count = ::read(source, buffer.data(), size_t(buffer.size()));
    if (count < 0)
      ok = errno == EINTR;
    else
      ok = WriteAllBytes(dest, QByteArrayView(buffer.constData(), count));
  }
  ::close(source);
  if (dest >= 0) ok = ::close(dest) == 0 && ok;
  return ok;
}

QString ExtNoLeadingDot(const QString& AExt) {
  return AExt.startsWith(u'.') ? AExt.sliced(1) : AExt;
}

QString FileBackupName(const QString& APath) {
  const QString folder = ExtractFilePath(APath);
  const QString name = ExtractFileName(APath);
  return folder + FileNameNoExt(name) + QStringLiteral(".~") +
         ExtNoLeadingDot(ExtractFileExt(name));
}

bool FileBackupMake(const QString& APath, bool ADeleteOriginal) {
  if (!QFileInfo(APath).isFile()) return true;
  const QString backup = FileBackupName(APath);
  QByteArray bytes;
  struct stat original {};
  if (::stat(QFile::encodeName(APath).constData(), &original) != 0 ||
      !FileReadAll(APath, bytes, kqTextFileMaxBytes))
    return false;
  // A copy's permissions: open to no one the file keeps out.
  const int mode = CopyFileMode(original.st_mode, ProcessUmask());
  if (!BackupIsAlready(backup, bytes, mode)) {
    if (EntryExists(backup)) QFile::remove(backup);  // made anew, with those permissions
    if (!ReplaceRegularFile(backup, bytes, true, mode)) return false;
  }
  return !ADeleteOriginal || QFile::remove(APath);
}

bool FileRestoreBackup(const QString& APath) {
  const QString backup = FileBackupName(APath);
  if (!QFileInfo(backup).isFile()) return false;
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
    const QString target = dest + path.sliced(source.size());
    if (path.endsWith(kqPathDelim)) {
      FolderMakePath(target);
    } else if (PathIsFileValid(path, true, false) && PathIsFileValid(target, false, true)) {
      bool there = false;
      const TDateTime targetTime = FileTimeOf(target, false, &there);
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
  return file.open(QIODevice::ReadOnly) ? file.size() : 0;
}

bool FileMove(const QString& AOld, const QString& ANew) {
  if (!EntryExists(AOld) || EntryExists(ANew)) return false;
  return QFileInfo(AOld).isDir() ? QDir().rename(AOld, ANew) : QFile::rename(AOld, ANew);
}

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
  int counter = ACounter ? *ACounter : 1;
  QString candidate = stem + tail;
  if (APlacement == kqUniquePlacePrefix || APlacement == kqUniquePlaceSuffix)
    candidate = FileUniqueNumberedName(AFolder, stem, tail, counter, APlacement);
  if (ACounter) *ACounter = counter;
  return AWithFolder ? AFolder + candidate : candidate;
}

QString FileUniqueNumberedName(const QString& AFolder, const QString& AStem, const QString& ATail,
                               int& ACounter, int APlacement) {
  for (;; ++ACounter) {
    const QString number = QString::number(ACounter);
    QString candidate =
        APlacement == kqUniquePlacePrefix ? number + AStem + ATail : AStem + number + ATail;
    if (!EntryExists(PathRemoveDelim(AFolder + candidate))) return candidate;
  }
}
