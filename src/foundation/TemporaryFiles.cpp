// The program's temporary file names and the records of the runs that made them: a record is
// locked with flock for as long as its run lives, so a record whose lock can be taken belongs to a
// run that has ended.

#include "foundation/TemporaryFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <mutex>

#include "foundation/FolderEntries.h"

namespace {

constexpr qsizetype kTokenLength = 32;  // hex digits
constexpr QByteArrayView kNamePrefix = ".tvx-";
constexpr QByteArrayView kRecordSuffix = ".run";

QByteArray RecordName(const QByteArray& AToken) {
  return AToken + kRecordSuffix.data();
}

// The run in progress, for Name and Gone.
struct TCurrentRun {
  std::mutex Lock;
  QByteArray Token;  // the run's, or outside a run one that no record holds (made on first use)
  bool Recorded = false;
  int Outstanding = 0;  // files named for a recorded run and not yet gone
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

bool IsLowerHex(char AChar) {
  return (AChar >= '0' && AChar <= '9') || (AChar >= 'a' && AChar <= 'f');
}

// The token of ANative when it has the form Name makes; empty otherwise.
QByteArrayView TokenOf(QByteArrayView ANative) {
  if (!ANative.startsWith(kNamePrefix)) return {};
  const qsizetype kindEnd = ANative.indexOf('-', kNamePrefix.size());
  if (kindEnd <= kNamePrefix.size()) return {};
  for (char c : ANative.sliced(kNamePrefix.size(), kindEnd - kNamePrefix.size()))
    if (c < 'a' || c > 'z') return {};
  const qsizetype countStart = kindEnd + 1 + kTokenLength + 1;
  if (ANative.size() <= countStart || ANative[countStart - 1] != '-') return {};
  for (char c : ANative.sliced(countStart))
    if (c < '0' || c > '9') return {};
  return ANative.sliced(kindEnd + 1, kTokenLength);
}

// The token of a record's name "<token>.run"; empty for any other name.
QByteArrayView RecordToken(QByteArrayView ANative) {
  if (ANative.size() != kTokenLength + kRecordSuffix.size() || !ANative.endsWith(kRecordSuffix))
    return {};
  const QByteArrayView token = ANative.first(kTokenLength);
  return std::all_of(token.begin(), token.end(), IsLowerHex) ? token : QByteArrayView();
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

// A record of AFolder whose run has ended: the record open and locked; invalid otherwise.
TkqFileHandle LockEndedRecord(int AFolder, const QByteArray& ANative) {
  TkqFileHandle record(
      ::openat(AFolder, ANative.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!record.Valid() || ::fstat(record.Handle(), &info) != 0 || !S_ISREG(info.st_mode) ||
      ::flock(record.Handle(), LOCK_EX | LOCK_NB) != 0)
    return TkqFileHandle();
  return record;
}

// Makes the record ANative in AFolder and locks it. Invalid when it could not be had.
TkqFileHandle MakeRecord(int AFolder, const QByteArray& ANative) {
  TkqFileHandle record(::openat(AFolder, ANative.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!record.Valid()) return record;
  const QByteArray text = "process " + QByteArray::number(::getpid()) + '\n';
  if (::flock(record.Handle(), LOCK_EX | LOCK_NB) != 0 ||
      ::write(record.Handle(), text.constData(), size_t(text.size())) != text.size()) {
    ::unlinkat(AFolder, ANative.constData(), 0);
    return TkqFileHandle();
  }
  return record;
}

}  // namespace

TkqTemporaryFiles::TkqTemporaryFiles(const QString& ATempFolder)
    : FToken(RandomToken()), FRecords(OpenRecordsFolder(ATempFolder)) {
  if (FRecords.Valid()) {
    ReadEndedRuns();
    FRecord = MakeRecord(FRecords.Handle(), RecordName(FToken));
    if (!FRecord.Valid()) FRecords = TkqFileHandle();
  }
  TCurrentRun& run = CurrentRun();
  std::lock_guard guard(run.Lock);
  run.Token = FToken;
  run.Recorded = Recorded();
  run.Outstanding = 0;
}

TkqTemporaryFiles::~TkqTemporaryFiles() {
  TCurrentRun& run = CurrentRun();
  int outstanding = 0;
  {
    std::lock_guard guard(run.Lock);
    outstanding = run.Outstanding;
    run.Token.clear();
    run.Recorded = false;
  }
  if (Recorded() && outstanding == 0)
    ::unlinkat(FRecords.Handle(), RecordName(FToken).constData(), 0);
}

// The newest kqEndedRunRecordsKept records of ended runs are kept (by their time, then name);
// each older one is removed while its lock is held.
void TkqTemporaryFiles::ReadEndedRuns() {
  struct TEnded {
    TkqFileHandle Record;
    QByteArray Native;
    timespec Time;
  };
  std::vector<TkqFolderEntry> entries;
  if (!ReadFolderEntries(FRecords.Handle(), entries)) return;
  std::vector<TEnded> ended;
  for (const TkqFolderEntry& entry : entries) {
    if (RecordToken(entry.Native).isEmpty()) continue;
    TkqFileHandle record = LockEndedRecord(FRecords.Handle(), entry.Native);
    struct stat info {};
    if (record.Valid() && ::fstat(record.Handle(), &info) == 0)
      ended.push_back({std::move(record), entry.Native, info.st_mtim});
  }
  std::sort(ended.begin(), ended.end(), [](const TEnded& A, const TEnded& B) {
    if (A.Time.tv_sec != B.Time.tv_sec) return A.Time.tv_sec > B.Time.tv_sec;
    if (A.Time.tv_nsec != B.Time.tv_nsec) return A.Time.tv_nsec > B.Time.tv_nsec;
    return A.Native > B.Native;
  });
  for (size_t i = 0; i < ended.size(); ++i) {
    if (i < size_t(kqEndedRunRecordsKept))
      FEndedTokens.push_back(RecordToken(ended[i].Native).toByteArray());
    else
      ::unlinkat(FRecords.Handle(), ended[i].Native.constData(), 0);
  }
}

bool TkqTemporaryFiles::IsLeftBehind(QByteArrayView ANative) const {
  const QByteArrayView token = TokenOf(ANative);
  if (token.isEmpty()) return false;
  return token == FToken ||
         std::find(FEndedTokens.begin(), FEndedTokens.end(), token) != FEndedTokens.end();
}

QByteArray TkqTemporaryFiles::Name(const char* AKind) {
  TCurrentRun& run = CurrentRun();
  std::lock_guard guard(run.Lock);
  if (run.Token.isEmpty()) run.Token = RandomToken();
  if (run.Recorded) ++run.Outstanding;
  return kNamePrefix.toByteArray() + AKind + '-' + run.Token + '-' +
         QByteArray::number(++run.Count);
}

void TkqTemporaryFiles::Gone(QByteArrayView ANative) {
  TCurrentRun& run = CurrentRun();
  std::lock_guard guard(run.Lock);
  if (run.Recorded && ANative.contains(run.Token)) --run.Outstanding;
}
