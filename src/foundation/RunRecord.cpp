// A run's record on the disk: lines of 64 bytes, the first "process <pid>", then one per file
// made for the run, "<count> <kind> <device> <folder's inode> <file's inode>", the numbers in
// hexadecimal, or blank where that file is gone, each padded with spaces.

#include "foundation/RunRecord.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QList>
#include <algorithm>
#include <cerrno>

namespace {

// Every line, newline included, takes this many bytes, so line n starts at byte 64 × n and
// rewriting one line never moves another.
constexpr qsizetype kLineSize = 64;
constexpr QByteArrayView kFirstLinePrefix = "process ";

// AText padded to a line.
QByteArray RecordLine(const QByteArray& AText) {
  // The text is padded with spaces to 63 bytes and ended with '\n'; longer text is not cut here,
  // so Add refuses slot text of 64 bytes or more before a write.
  return AText.leftJustified(kLineSize - 1, ' ') + '\n';
}

QByteArray SlotText(const TkqRunSlot& ASlot) {
  // Example: count 26, kind "save", device 2049, folder inode 12 and file inode 255 give "1a save
  // 801 c ff".
  return QByteArray::number(ASlot.Count, 16) + ' ' + ASlot.Kind + ' ' +
         QByteArray::number(ASlot.Device, 16) + ' ' + QByteArray::number(ASlot.Folder, 16) + ' ' +
         QByteArray::number(ASlot.File, 16);
}

bool IsKind(QByteArrayView AText) {
  return !AText.isEmpty() &&
         std::all_of(AText.begin(), AText.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool ParseSlot(QByteArrayView ALine, TkqRunSlot& ASlot) {
  // Trimming drops the padding and the newline; a doubled space yields an empty field, so the line
  // no longer has five fields.
  const QList<QByteArray> fields = ALine.trimmed().toByteArray().split(' ');
  if (fields.size() != 5 || !IsKind(fields[1])) return false;
  bool ok[4] = {};
  ASlot = {fields[0].toULongLong(&ok[0], 16), fields[1], fields[2].toULongLong(&ok[1], 16),
           fields[3].toULongLong(&ok[2], 16), fields[4].toULongLong(&ok[3], 16)};
  // A count of 0 marks a blank line, so a written line that carries it is not taken as a slot.
  return ok[0] && ok[1] && ok[2] && ok[3] && ASlot.Count != 0;
}

}  // namespace

bool RunSlotOf(int AFolder, const struct stat& AFile, QByteArrayView AKind, quint64 ACount,
               TkqRunSlot& ASlot) {
  struct stat folder {};
  // The file must be regular and on the folder's device; Device then comes from the folder, which
  // equals the file's.
  if (::fstat(AFolder, &folder) != 0 || !S_ISREG(AFile.st_mode) || AFile.st_dev != folder.st_dev)
    return false;
  ASlot = {ACount, AKind.toByteArray(), quint64(folder.st_dev), quint64(folder.st_ino),
           quint64(AFile.st_ino)};
  return true;
}

TkqRunRecord TkqRunRecord::Make(int AFolder, const QByteArray& ANative) {
  // O_EXCL with O_NOFOLLOW fails wherever any entry, a link included, already has the name, so
  // only a file made here becomes the record.
  TkqFileHandle file(::openat(AFolder, ANative.constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file.Valid()) return {};
  TkqRunRecord record(std::move(file));
  // LOCK_NB fails at once rather than waiting; on failure the new file is unlinked, and its handle
  // closes when record is dropped.
  if (::flock(record.FFile.Handle(), LOCK_EX | LOCK_NB) != 0 ||
      !record.WriteLine(0, kFirstLinePrefix.toByteArray() + QByteArray::number(::getpid()))) {
    ::unlinkat(AFolder, ANative.constData(), 0);
    return {};
  }
  return record;
}

TkqRunRecord TkqRunRecord::LockEnded(int AFolder, const QByteArray& ANative) {
  // O_NONBLOCK keeps the open from hanging on a named pipe; such an entry is then turned away by
  // the S_ISREG check.
  TkqFileHandle file(
      ::openat(AFolder, ANative.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  // A live run holds its lock, so the non-blocking flock succeeds only once that run has let go.
  if (!file.Valid() || ::fstat(file.Handle(), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_uid != ::geteuid() || ::flock(file.Handle(), LOCK_EX | LOCK_NB) != 0)
    return {};
  return TkqRunRecord(std::move(file));
}

// Only whole lines are looked at; a record that ends in a part of one is no record.
bool TkqRunRecord::Read() {
  FLines.clear();
  FListed = 0;
  // 1024 lines make 65536 bytes; the buffer holds one byte more, so a larger file shows up as size
  // > kMaxSize.
  constexpr qsizetype kMaxSize = kLineSize * qsizetype(kMaxSlots + 1);
  QByteArray bytes(kMaxSize + 1, Qt::Uninitialized);
  qsizetype size = 0;
  while (size < bytes.size()) {
    const ssize_t got =
        ::pread(FFile.Handle(), bytes.data() + size, size_t(bytes.size() - size), off_t(size));
    if (got < 0 && errno == EINTR) continue;
    // A read of 0 is the end of the file.
    if (got <= 0) break;
    size += got;
  }
  if (size == 0 || size > kMaxSize || size % kLineSize != 0 || !bytes.startsWith(kFirstLinePrefix))
    return false;
  std::vector<TkqRunSlot> lines;
  for (qsizetype at = 0; at + kLineSize <= size; at += kLineSize) {
    const QByteArrayView line = QByteArrayView(bytes).sliced(at, kLineSize);
    if (!line.endsWith('\n')) return false;
    if (at == 0) continue;
    // A blank line stays in the list as a slot with count 0, keeping each later slot at its line's
    // index.
    TkqRunSlot& slot = lines.emplace_back();
    if (!line.trimmed().isEmpty() && !ParseSlot(line, slot)) return false;
  }
  FLines = std::move(lines);
  FListed = size_t(std::count_if(FLines.begin(), FLines.end(),
                                 [](const TkqRunSlot& ALine) { return ALine.Count != 0; }));
  return true;
}

void TkqRunRecord::Add(const TkqRunSlot& ASlot) {
  const QByteArray text = SlotText(ASlot);
  if (text.size() >= kLineSize) return;
  const auto free = std::find_if(FLines.begin(), FLines.end(),
                                 [](const TkqRunSlot& ALine) { return ALine.Count == 0; });
  // The first blank line is reused; a new line is added only when none is blank and fewer than
  // kMaxSlots are in use.
  if (free == FLines.end() && FLines.size() == kMaxSlots) return;
  const size_t index = free == FLines.end() ? FLines.size() : size_t(free - FLines.begin());
  if (index == FLines.size()) FLines.emplace_back();
  FLines[index] = ASlot;
  ++FListed;
  if (Valid() && !WriteLine(index + 1, text)) Forget();
}

bool TkqRunRecord::Lists(const TkqRunSlot& ASlot) const {
  // Blank slots have count 0, so they never match.
  return ASlot.Count != 0 && std::find(FLines.begin(), FLines.end(), ASlot) != FLines.end();
}

std::vector<TkqRunSlot> TkqRunRecord::ListedIn(quint64 ADevice, quint64 AFolder) const {
  std::vector<TkqRunSlot> listed;
  for (const TkqRunSlot& line : FLines)
    if (line.Count != 0 && line.Device == ADevice && line.Folder == AFolder) listed.push_back(line);
  return listed;
}

bool TkqRunRecord::Remove(quint64 ACount) {
  if (ACount == 0) return false;
  const auto found = std::find_if(FLines.begin(), FLines.end(),
                                  [&](const TkqRunSlot& ALine) { return ALine.Count == ACount; });
  if (found == FLines.end()) return false;
  *found = TkqRunSlot();
  --FListed;
  // Empty text blanks the line to 63 spaces and '\n', so the file keeps its size and every later
  // line its offset.
  if (Valid() && !WriteLine(size_t(found - FLines.begin()) + 1, QByteArray())) Forget();
  return true;
}

bool TkqRunRecord::WriteLine(size_t AIndex, const QByteArray& AText) const {
  const QByteArray line = RecordLine(AText);
  return ::pwrite(FFile.Handle(), line.constData(), size_t(line.size()),
                  off_t(kLineSize) * off_t(AIndex)) == line.size();
}

void TkqRunRecord::Forget() {
  FLines.clear();
  // Cutting the file to 64 bytes keeps only the process line, so a later Read lists no file.
  FListed = 0;
  ::ftruncate(FFile.Handle(), kLineSize);
}
