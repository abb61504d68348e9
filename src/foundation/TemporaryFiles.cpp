// The program's temporary file names and the records of the runs that made them: a record is
// locked with flock for as long as its run lives, so a record whose lock can be taken belongs to a
// run that has ended. The records' folder is scanned one record at a time, newest first.

#include "foundation/TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <ctime>
#include <memory>
#include <mutex>

#include "rtl/RegularFiles.h"

namespace {

constexpr qsizetype kTokenLength = 32;  // hex digits
constexpr QByteArrayView kNamePrefix = ".tvx-";
constexpr QByteArrayView kRecordSuffix = ".run";

constexpr qsizetype kTimeLength = 16;  // hex digits

// The name of a record, "<time>-<token>.run": the time the run began, in nanoseconds, so that the
// names sort as the runs began.
QByteArray RecordName(const QByteArray& AToken) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const quint64 time = quint64(now.tv_sec) * 1000000000U + quint64(now.tv_nsec);
  return QByteArray::number(time, 16).rightJustified(kTimeLength, '0') + '-' + AToken +
         kRecordSuffix.data();
}

// The run in progress, for Make and Gone.
struct TCurrentRun {
  std::mutex Lock;
  QByteArray Token;                // the run's, or outside a run one that no record holds
  TkqRunRecord* Record = nullptr;  // the run's list; none outside a run
  quint64 Count = 0;
};

TCurrentRun& CurrentRun() {
  static TCurrentRun run;
  return run;
}

QByteArray RandomToken() {
  std::array<quint32, kTokenLength / 8> words{};
  QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
  return QByteArray(reinterpret_cast<const char*>(words.data()), qsizetype(sizeof words)).toHex();
}

// The name Make gives the file of AKind with the count ACount for the run of AToken.
QByteArray TemporaryName(QByteArrayView AKind, QByteArrayView AToken, quint64 ACount) {
  return kNamePrefix.toByteArray() + AKind.toByteArray() + '-' + AToken.toByteArray() + '-' +
         QByteArray::number(ACount);
}

bool IsLowerHex(QByteArrayView AText) {
  return std::all_of(AText.begin(), AText.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A name of the form Make gives: its kind, token and count.
struct TNameParts {
  QByteArrayView Kind;
  QByteArrayView Token;  // empty for any other name
  quint64 Count = 0;
};

TNameParts PartsOf(QByteArrayView ANative) {
  if (!ANative.startsWith(kNamePrefix)) return {};
  const qsizetype kindEnd = ANative.indexOf('-', kNamePrefix.size());
  if (kindEnd <= kNamePrefix.size()) return {};
  const QByteArrayView kind = ANative.sliced(kNamePrefix.size(), kindEnd - kNamePrefix.size());
  if (!std::all_of(kind.begin(), kind.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
    return {};
  const qsizetype countStart = kindEnd + 1 + kTokenLength + 1;
  if (ANative.size() <= countStart || ANative[countStart - 1] != '-') return {};
  const QByteArrayView count = ANative.sliced(countStart);
  if (!std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return {};
  bool ok = false;
  TNameParts parts{kind, ANative.sliced(kindEnd + 1, kTokenLength), count.toULongLong(&ok)};
  return ok ? parts : TNameParts();
}

// A record's name: the time its run began and its token.
struct TRecordName {
  quint64 Time = 0;
  QByteArrayView Token;  // empty for any other name
};

// What a record's name tells; "<token>.run", the name records had before they told the time,
// counts as the oldest.
TRecordName RecordNameOf(QByteArrayView ANative) {
  if (!ANative.endsWith(kRecordSuffix)) return {};
  const QByteArrayView stem = ANative.chopped(kRecordSuffix.size());
  if (stem.size() < kTokenLength || !IsLowerHex(stem.last(kTokenLength))) return {};
  const QByteArrayView time = stem.chopped(kTokenLength);
  if (time.isEmpty()) return {0, stem};
  if (time.size() != kTimeLength + 1 || !time.endsWith('-') || !IsLowerHex(time.chopped(1)))
    return {};
  return {time.chopped(1).toULongLong(nullptr, 16), stem.last(kTokenLength)};
}

// "runs/" of the temp folder ATempFolder, made when missing; neither it nor the temp folder is
// entered through a symbolic link (the folders above are where the user keeps the data folder).
TkqFileHandle OpenRecordsFolder(const QString& ATempFolder) {
  QString temp = ATempFolder;
  while (temp.endsWith(u'/')) temp.chop(1);
  const qsizetype nameStart = temp.lastIndexOf(u'/') + 1;
  if (nameStart == 0 || nameStart == temp.size()) return TkqFileHandle();
  const TkqFileHandle above(::open(QFile::encodeName(temp.first(nameStart)).constData(),
                                   O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!above.Valid()) return TkqFileHandle();
  const TkqFileHandle folder(::openat(above.Handle(),
                                      QFile::encodeName(temp.sliced(nameStart)).constData(),
                                      O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder.Valid() || (::mkdirat(folder.Handle(), "runs", 0700) != 0 && errno != EEXIST))
    return TkqFileHandle();
  return TkqFileHandle(
      ::openat(folder.Handle(), "runs", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// A record found in the records' folder.
struct TFoundRecord {
  quint64 Time;
  QByteArray Native;
};

// The records in AFolder that may be regular files, newest first (by their names). Only the
// names are read: nothing is opened or looked at.
std::vector<TFoundRecord> FindRecords(int AFolder) {
  std::vector<TFoundRecord> found;
  const int listed = ::openat(AFolder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(listed >= 0 ? ::fdopendir(listed) : nullptr,
                                                ::closedir);
  if (!dir) {
    if (listed >= 0) ::close(listed);
    return found;
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
    const TRecordName name = RecordNameOf(entry->d_name);
    if (!name.Token.isEmpty()) found.push_back({name.Time, QByteArray(entry->d_name)});
  }
  std::sort(found.begin(), found.end(), [](const TFoundRecord& A, const TFoundRecord& B) {
    return A.Time != B.Time ? A.Time > B.Time : A.Native > B.Native;
  });
  return found;
}

}  // namespace

TkqTemporaryFiles::TkqTemporaryFiles(const QString& ATempFolder)
    : FToken(RandomToken()),
      FRecordName(RecordName(FToken)),
      FRecords(OpenRecordsFolder(ATempFolder)) {
  if (FRecords.Valid()) {
    ReadEndedRuns();
    FRecord = TkqRunRecord::Make(FRecords.Handle(), FRecordName);
  }
  TCurrentRun& run = CurrentRun();
  std::lock_guard guard(run.Lock);
  run.Token = FToken;
  run.Record = &FRecord;
}

TkqTemporaryFiles::~TkqTemporaryFiles() {
  TCurrentRun& run = CurrentRun();
  bool listsNone = false;
  {
    std::lock_guard guard(run.Lock);
    listsNone = FRecord.ListsNone();
    run.Token.clear();
    run.Record = nullptr;
  }
  if (Recorded() && listsNone) ::unlinkat(FRecords.Handle(), FRecordName.constData(), 0);
}

// Each record is opened, looked at and closed before the next, but for the kept ones; a record is
// removed while its lock is held. What a start spends is bounded: past the records it may remove
// or pass over, the older ones wait for a later start.
void TkqTemporaryFiles::ReadEndedRuns() {
  int removed = 0, passedOver = 0;
  for (const TFoundRecord& found : FindRecords(FRecords.Handle())) {
    if (removed == kqRecordsRemovedPerStart || passedOver == kqRecordsPassedOverPerStart) break;
    TkqRunRecord record = TkqRunRecord::LockEnded(FRecords.Handle(), found.Native);
    if (!record.Valid()) {
      ++passedOver;
      continue;
    }
    if (FEnded.size() < size_t(kqEndedRunRecordsKept) && record.Read() && !record.ListsNone()) {
      FEnded.push_back(
          {RecordNameOf(found.Native).Token.toByteArray(), found.Native, std::move(record)});
      continue;
    }
    ::unlinkat(FRecords.Handle(), found.Native.constData(), 0);
    ++removed;
  }
}

std::vector<TkqTemporaryFiles::TEndedRun>::const_iterator TkqTemporaryFiles::EndedRunOf(
    QByteArrayView AToken) const {
  if (AToken.isEmpty()) return FEnded.end();
  return std::find_if(FEnded.begin(), FEnded.end(),
                      [&](const TEndedRun& ARun) { return ARun.Token == AToken; });
}

// Only a name with a known token costs system calls: the entry and its folder looked at.
bool TkqTemporaryFiles::IsLeftBehind(int AFolder, QByteArrayView ANative) const {
  const TNameParts parts = PartsOf(ANative);
  if (parts.Token.isEmpty()) return false;
  const bool own = parts.Token == FToken;
  const auto ended = EndedRunOf(parts.Token);
  if (!own && ended == FEnded.end()) return false;
  struct stat entry {};
  TkqRunSlot slot;
  if (::fstatat(AFolder, ANative.toByteArray().constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0 ||
      !RunSlotOf(AFolder, entry, parts.Kind, parts.Count, slot))
    return false;
  if (!own) return ended->Record.Lists(slot);
  std::lock_guard guard(CurrentRun().Lock);
  return FRecord.Lists(slot);
}

bool TkqTemporaryFiles::RemoveLeftBehind(int AFolder, const QByteArray& ANative) {
  const bool removed = ::unlinkat(AFolder, ANative.constData(), 0) == 0;
  const int error = errno;
  if (removed || error == ENOENT) {
    const TNameParts parts = PartsOf(ANative);
    const auto ended = EndedRunOf(parts.Token);
    if (parts.Token == FToken) {
      Gone(ANative);
    } else if (ended != FEnded.end()) {
      const auto run = FEnded.begin() + (ended - FEnded.cbegin());
      run->Record.Remove(parts.Count);
      DropIfDone(run);
    }
  }
  errno = error;
  return removed;
}

// A name that cannot be looked at for another reason than that nothing holds it stays listed.
void TkqTemporaryFiles::ForgetGoneIn(int AFolder) {
  struct stat folder {};
  if (FEnded.empty() || ::fstat(AFolder, &folder) != 0) return;
  for (auto run = FEnded.begin(); run != FEnded.end();) {
    for (const TkqRunSlot& slot :
         run->Record.ListedIn(quint64(folder.st_dev), quint64(folder.st_ino))) {
      const QByteArray name = TemporaryName(slot.Kind, run->Token, slot.Count);
      struct stat entry {};
      TkqRunSlot now;
      const bool held = ::fstatat(AFolder, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0
                            ? RunSlotOf(AFolder, entry, slot.Kind, slot.Count, now) && now == slot
                            : errno != ENOENT;
      if (!held) run->Record.Remove(slot.Count);
    }
    run = DropIfDone(run);
  }
}

std::vector<TkqTemporaryFiles::TEndedRun>::iterator TkqTemporaryFiles::DropIfDone(
    std::vector<TEndedRun>::iterator ARun) {
  if (!ARun->Record.ListsNone()) return ARun + 1;
  ::unlinkat(FRecords.Handle(), ARun->Native.constData(), 0);
  return FEnded.erase(ARun);
}

// The file is listed after it is made, so that a record never lists a name that holds no file of
// the program's.
TkqFileHandle TkqTemporaryFiles::Make(const char* AKind, int AFolder, QByteArray& ANative) {
  TCurrentRun& run = CurrentRun();
  QByteArray token;
  quint64 count = 0;
  {
    std::lock_guard guard(run.Lock);
    if (run.Token.isEmpty()) run.Token = RandomToken();
    token = run.Token;
    count = ++run.Count;
  }
  ANative = TemporaryName(AKind, token, count);
  TkqFileHandle file(CreateOwnerOnlyFileAt(AFolder, ANative.constData()));
  struct stat made {};
  TkqRunSlot slot;
  if (!file.Valid() || ::fstat(file.Handle(), &made) != 0 ||
      !RunSlotOf(AFolder, made, AKind, count, slot))
    return file;
  std::lock_guard guard(run.Lock);
  if (run.Record && run.Token == token) run.Record->Add(slot);
  return file;
}

// Callers report the failure that made the file go: errno stays as it was.
void TkqTemporaryFiles::Gone(QByteArrayView ANative) {
  const TNameParts parts = PartsOf(ANative);
  const int error = errno;
  {
    TCurrentRun& run = CurrentRun();
    std::lock_guard guard(run.Lock);
    if (run.Record && !parts.Token.isEmpty() && parts.Token == run.Token)
      run.Record->Remove(parts.Count);
  }
  errno = error;
}
