// TkqlgNativeTextsDeferred: kept native writes, their digest and the stamp file of native files
// that already hold them.

#include "localization/NativeTextsDeferred.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QFile>

#include "foundation/IniHelpers.h"
#include "rtl/IniFile.h"
#include "rtl/RegularFiles.h"

namespace {

// The read limit given to ReadRegularFile for the stamp file. When that read fails, Stamps starts
// with no entries, and loads do the full work.
constexpr qint64 kMaxStampFileBytes = qint64{64} * 1024;

// Joins seconds and nanoseconds into one count: 2 s and 5 ns give 2000000005. A signed 64-bit
// count holds about 292 years of nanoseconds.
qint64 Nanoseconds(const struct timespec& ATime) {
  return qint64(ATime.tv_sec) * 1000000000 + ATime.tv_nsec;
}

// Feeds the UTF-16 code units, two bytes each, followed by two zero bytes. The end of each text
// thus enters the digest, so "ab" plus "c" and "a" plus "bc" differ.
void AddText(QCryptographicHash& AHash, const QString& AText) {
  AHash.addData(QByteArrayView(reinterpret_cast<const char*>(AText.utf16()), AText.size() * 2));
  AHash.addData(QByteArrayView("\0\0", 2));
}

// "<digest> <device> <inode> <size> <modified> <changed> <path>", the path last and as it is.
QByteArray StampLine(const QString& AFile, const QByteArray& ADigest,
                     const TkqlgFileState& AState) {
  // The hex digest, then the five numbers, each after a space, then the path after the sixth
  // space. Stamps finds the path by counting six spaces, so a path that contains spaces reads back
  // whole.
  QByteArray line = ADigest.toHex();
  for (qint64 number :
       {AState.Device, AState.Inode, AState.Size, AState.ModifiedNs, AState.ChangedNs})
    line += ' ' + QByteArray::number(number);
  return line + ' ' + AFile.toUtf8() + '\n';
}

}  // namespace

// An empty path, a failed stat or a file that is not regular each give the default state of all
// -1, which IsValid rejects.
TkqlgFileState TkqlgFileState::Of(const QString& APath) {
  struct stat status {};
  if (APath.isEmpty() || ::stat(QFile::encodeName(APath).constData(), &status) != 0 ||
      !S_ISREG(status.st_mode))
    return {};
  // Modification and status-change times both carry nanoseconds. Two writes within one second can
  // then still give different states.
  return {qint64(status.st_dev), qint64(status.st_ino), qint64(status.st_size),
          Nanoseconds(status.st_mtim), Nanoseconds(status.st_ctim)};
}

TkqlgNativeTextsDeferred::TkqlgNativeTextsDeferred(QString AStampPath)
    : FStampPath(std::move(AStampPath)) {}

const TkqlgNativeTextsDeferred::Waiting* TkqlgNativeTextsDeferred::Find(
    const QString& AFileID) const {
  // An id mostly comes spelled as kept: the exact look first is the cheap one.
  for (const Waiting& waiting : FWaiting)
    if (waiting.FileID == AFileID) return &waiting;
  // The second pass ignores case, so "utf8_program.ini" finds writes kept under
  // "UTF8_program.ini".
  for (const Waiting& waiting : FWaiting)
    if (waiting.FileID.compare(AFileID, Qt::CaseInsensitive) == 0) return &waiting;
  return nullptr;
}

void TkqlgNativeTextsDeferred::Add(const QString& AFileID, const QString& ASection,
                                   const QString& AKey, const QString& AValue,
                                   TkqlgNativeWriteMode AMode) {
  // Writes for one file id, in any spelling, join a single entry in arrival order. The entry keeps
  // the spelling of its first Add.
  auto* waiting = const_cast<Waiting*>(Find(AFileID));
  if (!waiting) waiting = &FWaiting.emplace_back(Waiting{AFileID, {}});
  waiting->Writes.push_back({ASection, AKey, AValue, AMode});
}

QStringList TkqlgNativeTextsDeferred::FileIDs() const {
  QStringList ids;
  for (const Waiting& waiting : FWaiting) ids.append(waiting.FileID);
  return ids;
}

// MD5 over the section, key, value and mode byte of each non-metadata write, in order. Metadata
// holds the start time and would change the digest every run. The same texts in another order give
// another digest, and so the full work.
QByteArray TkqlgNativeTextsDeferred::Digest(const std::vector<Write>& AWrites) {
  QCryptographicHash hash(QCryptographicHash::Md5);
  for (const Write& write : AWrites) {
    if (write.Mode == TkqlgNativeWriteMode::MetaData) continue;
    AddText(hash, write.Section);
    AddText(hash, write.Key);
    AddText(hash, write.Value);
    const char mode = char(write.Mode);
    hash.addData(QByteArrayView(&mode, 1));
  }
  return hash.result();
}

bool TkqlgNativeTextsDeferred::WriteInto(TMemIniFile& ADocument, const QString& ASection,
                                         const QString& AKey, const QString& AValue,
                                         TkqlgNativeWriteMode AMode) {
  // Text goes through IniWriteEscaped and metadata is written as it is. The result is whatever
  // these calls report about a change.
  return AMode == TkqlgNativeWriteMode::Text ? IniWriteEscaped(ADocument, ASection, AKey, AValue)
                                             : ADocument.WriteString(ASection, AKey, AValue);
}

// Metadata writes are made but never count as a change. A run whose only difference is the new
// start time therefore counts as unchanged and can be stamped.
bool TkqlgNativeTextsDeferred::Apply(const std::vector<Write>& AWrites, TMemIniFile& ADocument,
                                     bool AOnlyMetaData) {
  bool changed = false;
  for (const Write& write : AWrites) {
    const bool metaData = write.Mode == TkqlgNativeWriteMode::MetaData;
    if (!metaData && AOnlyMetaData) continue;
    if (WriteInto(ADocument, write.Section, write.Key, write.Value, write.Mode) && !metaData)
      changed = true;
  }
  return changed;
}

void TkqlgNativeTextsDeferred::PutInto(const QString& AFileID, TMemIniFile& ADocument,
                                       const QString& AFile, const TkqlgFileState& ABefore) {
  const Waiting* found = Find(AFileID);
  if (!found) return;
  // The writes are moved out and the entry erased before any is applied, so each is put in at most
  // once. Holds is false for this id afterwards.
  const std::vector<Write> writes = std::move(const_cast<Waiting*>(found)->Writes);
  FWaiting.erase(FWaiting.begin() + (found - FWaiting.data()));

  // The file read must be the one stamped, before the read and after it.
  const bool stampable =
      !FStampPath.isEmpty() && ABefore.IsValid() && TkqlgFileState::Of(AFile) == ABefore;
  // The digest is computed only for a stampable file. Otherwise it stays empty and is neither
  // compared nor recorded.
  const QByteArray digest = stampable ? Digest(writes) : QByteArray();
  if (stampable) {
    const auto stamp = Stamps().constFind(AFile);
    // The stamp must match the state before the read and the digest of these very writes. For
    // example, a second run with the same texts over an untouched file reaches here and puts in
    // only the metadata.
    if (stamp != Stamps().cend() && stamp->State == ABefore && stamp->Digest == digest) {
      Apply(writes, ADocument, true);
      return;
    }
  }
  // A stamp is recorded only when the full apply changed no text. Any text change leaves the file
  // to be written, after which its state differs anyway.
  if (!Apply(writes, ADocument, false) && stampable) RecordStamp(AFile, {digest, ABefore});
}

QHash<QString, TkqlgNativeTextsDeferred::Stamp>& TkqlgNativeTextsDeferred::Stamps() {
  // The file is read once per object. After the first call, a failed read is not retried and
  // FStamps answers every later call.
  if (FStampsRead) return FStamps;
  FStampsRead = true;
  QByteArray bytes;
  if (!ReadRegularFile(FStampPath, bytes, kMaxStampFileBytes)) return FStamps;
  for (const QByteArray& line : bytes.split('\n')) {
    const QList<QByteArray> fields = line.split(' ');
    // Lines with fewer than seven fields are skipped, including the empty piece after the last
    // newline. So are lines whose five numbers do not all parse.
    if (fields.size() < 7) continue;
    qint64 numbers[5];
    bool valid = true;
    for (int i = 0; i < 5 && valid; ++i) numbers[i] = fields[i + 1].toLongLong(&valid);
    if (!valid) continue;
    qsizetype pathAt = 0;
    // Steps past six spaces, so the path is the rest of the line: "ab 1 2 3 4 5 /x y.ini" gives
    // "/x y.ini".
    for (int i = 0; i < 6; ++i) pathAt = line.indexOf(' ', pathAt) + 1;
    const QByteArray path = line.sliced(pathAt);
    FStamps.insert(QString::fromUtf8(path),
                   {QByteArray::fromHex(fields[0]),
                    {numbers[0], numbers[1], numbers[2], numbers[3], numbers[4]}});
  }
  return FStamps;
}

// When the table already holds kMaxStamps entries it is emptied before the new one goes in. The
// whole table is then written out again, in hash order.
void TkqlgNativeTextsDeferred::RecordStamp(const QString& AFile, const Stamp& AStamp) {
  QHash<QString, Stamp>& stamps = Stamps();
  if (stamps.size() >= kMaxStamps) stamps.clear();
  stamps.insert(AFile, AStamp);
  QByteArray bytes;
  for (auto it = stamps.cbegin(); it != stamps.cend(); ++it)
    bytes += StampLine(it.key(), it->Digest, it->State);
  // A stamp that cannot be written only costs the next run the full work.
  ReplaceRegularFile(FStampPath, bytes, false);
}
