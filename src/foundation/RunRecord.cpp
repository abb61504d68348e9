// A run's record on the disk: lines of 64 bytes, the first "process <pid>", then one per file
// named for the run, "<count> <device> <inode>" in hexadecimal, or blank where that file is gone,
// each padded with spaces.

#include "foundation/RunRecord.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QList>
#include <algorithm>

namespace {

constexpr qsizetype kLineSize = 64;
constexpr QByteArrayView kFirstLinePrefix = "process ";

// AText padded to a line.
QByteArray RecordLine(const QByteArray& AText) {
  return AText.leftJustified(kLineSize - 1, ' ', true) + '\n';
}

QByteArray SlotText(const TkqRunSlot& ASlot) {
  return QByteArray::number(ASlot.Count, 16) + ' ' + QByteArray::number(ASlot.Device, 16) + ' ' +
         QByteArray::number(ASlot.Inode, 16);
}

bool ParseSlot(QByteArrayView ALine, TkqRunSlot& ASlot) {
  const QList<QByteArray> fields = ALine.trimmed().toByteArray().split(' ');
  if (fields.size() != 3) return false;
  bool ok[3] = {};
  ASlot = {fields[0].toULongLong(&ok[0], 16), fields[1].toULongLong(&ok[1], 16),
           fields[2].toULongLong(&ok[2], 16)};
  return ok[0] && ok[1] && ok[2];
}

}  // namespace

TkqRunSlot RunSlotOf(int AFolder, quint64 ACount) {
  struct stat info {};
  if (::fstat(AFolder, &info) != 0) return {ACount, 0, 0};
  return {ACount, quint64(info.st_dev), quint64(info.st_ino)};
}

TkqRunRecord TkqRunRecord::Make(int AFolder, const QByteArray& ANative) {
  TkqFileHandle file(::openat(AFolder, ANative.constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file.Valid()) return {};
  TkqRunRecord record(std::move(file));
  if (::flock(record.FFile.Handle(), LOCK_EX | LOCK_NB) != 0 ||
      !record.WriteLine(0, kFirstLinePrefix.toByteArray() + QByteArray::number(::getpid()))) {
    ::unlinkat(AFolder, ANative.constData(), 0);
    return {};
  }
  return record;
}

TkqRunRecord TkqRunRecord::LockEnded(int AFolder, const QByteArray& ANative) {
  TkqFileHandle file(
      ::openat(AFolder, ANative.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!file.Valid() || ::fstat(file.Handle(), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_uid != ::geteuid() || ::flock(file.Handle(), LOCK_EX | LOCK_NB) != 0)
    return {};
  return TkqRunRecord(std::move(file));
}

bool TkqRunRecord::Read() {
  FLines.clear();
  FListed = 0;
  constexpr qsizetype kMaxSize = kLineSize * qsizetype(kMaxSlots + 1);
  QByteArray bytes(kMaxSize + 1, Qt::Uninitialized);
  qsizetype size = 0;
  while (size < bytes.size()) {
    const ssize_t got =
        ::pread(FFile.Handle(), bytes.data() + size, size_t(bytes.size() - size), off_t(size));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    size += got;
  }
  if (size == 0 || size > kMaxSize || size % kLineSize != 0 || !bytes.startsWith(kFirstLinePrefix))
    return false;
  for (qsizetype at = 0; at < size; at += kLineSize)
    if (bytes[at + kLineSize - 1] != '\n') return false;
  for (qsizetype at = kLineSize; at < size; at += kLineSize) {
    const QByteArrayView line = QByteArrayView(bytes).sliced(at, kLineSize);
    TkqRunSlot& slot = FLines.emplace_back();
    if (!line.trimmed().isEmpty() && (!ParseSlot(line, slot) || slot.Count == 0)) {
      FLines.clear();
      return false;
    }
    FListed += slot.Count != 0 ? 1 : 0;
  }
  return true;
}

void TkqRunRecord::Add(const TkqRunSlot& ASlot) {
  const auto free = std::find_if(FLines.begin(), FLines.end(),
                                 [](const TkqRunSlot& ALine) { return ALine.Count == 0; });
  if (free == FLines.end() && FLines.size() == kMaxSlots) return;
  const size_t index = free == FLines.end() ? FLines.size() : size_t(free - FLines.begin());
  if (index == FLines.size()) FLines.emplace_back();
  FLines[index] = ASlot;
  ++FListed;
  if (Valid() && !WriteLine(index + 1, SlotText(ASlot))) Forget();
}

bool TkqRunRecord::Lists(const TkqRunSlot& ASlot) const {
  return ASlot.Count != 0 && std::find(FLines.begin(), FLines.end(), ASlot) != FLines.end();
}

bool TkqRunRecord::Remove(quint64 ACount) {
  if (ACount == 0) return false;
  const auto found = std::find_if(FLines.begin(), FLines.end(),
                                  [&](const TkqRunSlot& ALine) { return ALine.Count == ACount; });
  if (found == FLines.end()) return false;
  *found = TkqRunSlot();
  --FListed;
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
  FListed = 0;
  ::ftruncate(FFile.Handle(), kLineSize);
}
