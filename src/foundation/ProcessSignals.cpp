// The signal handlers and what they may touch: fixed slots of prepared bytes and of child groups,
// two published sets of note frames, atomics and a pipe. Inside a handler only atomics, gettid,
// open, write, lseek, close, kill, sigaction, raise and _exit are used.

#include "foundation/ProcessSignals.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <limits>
#include <mutex>

#include "foundation/Thread.h"

namespace {

// Every table here is zeros until used: constinit keeps it in .bss, so that none of its pages is
// touched before a note needs it.
struct TNoteSlot {
  std::atomic<bool> Taken{false};
  std::atomic<int> Size{0};
  std::atomic<pid_t> Thread{0};
  char Bytes[kqSignalNoteBytes]{};
};

constinit TNoteSlot NoteSlots[kqSignalNoteSlots];
constinit TNoteSlot StopNote;
std::atomic<int> NotesFile{-1};
std::atomic<pid_t> ChildGroups[kqChildGroupSlots];

// The program log's path, NUL-terminated.
char ProgramLogPath[4096];
std::atomic<bool> ProgramLogSet{false};

// The frames of the notes, published in one of two sets so that a handler never reads the set
// being written. Each part is cut to kFramePartBytes.
constexpr int kFramePartBytes = 4096;
enum TFramePart { fpStdErrHead, fpStdErrTail, fpNotesHead, fpNotesTail, fpLogHead, fpLogTail };
struct TFramePartBytes {
  int Size = 0;
  char Bytes[kFramePartBytes]{};
};
struct TFrameSet {
  TFramePartBytes Parts[6];
};
constinit TFrameSet FrameSets[2];
std::atomic<int> PublishedFrames{-1};
std::atomic<qint64> FramesSecond{std::numeric_limits<qint64>::min()};
std::mutex FramesLock;  // the maker and the publishing of a new set
TkqSignalNoteFrameMaker FrameMaker;

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction FormerFatalActions[std::size(kFatalSignals)];

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
std::atomic<int> StopSignals{0};
std::atomic<int> FirstStopSignal{0};
int StopPipe[2] = {-1, -1};
std::function<void(int)> StopHandler;

void Fill(TNoteSlot& ASlot, const QByteArray& AText) {
  const int size = int(std::min<qsizetype>(AText.size(), kqSignalNoteBytes));
  ASlot.Size.store(0, std::memory_order_relaxed);
  std::memcpy(ASlot.Bytes, AText.constData(), size_t(size));
  ASlot.Size.store(size, std::memory_order_release);
}

void FillPart(TFramePartBytes& APart, const QByteArray& ABytes) {
  APart.Size = int(std::min<qsizetype>(ABytes.size(), kFramePartBytes));
  std::memcpy(APart.Bytes, ABytes.constData(), size_t(APart.Size));
}

// Makes and publishes the frames of this second, unless that is done.
void RefreshFrames() {
  const qint64 second = QDateTime::currentSecsSinceEpoch();
  if (FramesSecond.load() == second) return;
  const std::lock_guard guard(FramesLock);
  if (!FrameMaker || FramesSecond.load() == second) return;
  const TkqSignalNoteFrames frames = FrameMaker(QDateTime::fromSecsSinceEpoch(second));
  TFrameSet& set = FrameSets[PublishedFrames.load() == 0 ? 1 : 0];
  const QByteArray* parts[] = {&frames.StdErrHead, &frames.StdErrTail, &frames.NotesHead,
                               &frames.NotesTail,  &frames.LogHead,    &frames.LogTail};
  for (int i = 0; i < 6; ++i) FillPart(set.Parts[i], *parts[i]);
  PublishedFrames.store(int(&set - FrameSets), std::memory_order_release);
  FramesSecond.store(second);
}

// Signal-safe.
void WriteAll(int AFd, const char* AData, size_t ASize) {
  while (ASize > 0) {
    const ssize_t written = ::write(AFd, AData, ASize);
    if (written <= 0) return;
    AData += written;
    ASize -= size_t(written);
  }
}

// Signal-safe: appends a slot's bytes to the notes file.
void WriteSlot(const TNoteSlot& ASlot) {
  const int fd = NotesFile.load();
  const int size = ASlot.Size.load(std::memory_order_acquire);
  if (fd < 0 || size <= 0) return;
  ::lseek(fd, 0, SEEK_END);
  WriteAll(fd, ASlot.Bytes, size_t(size));
}

// Signal-safe: AText between the frame's parts AHead and AHead + 1.
void WriteFramed(int AFd, const TFrameSet& AFrames, TFramePart AHead, const char* AText,
                 int ASize) {
  const TFramePartBytes& head = AFrames.Parts[AHead];
  const TFramePartBytes& tail = AFrames.Parts[AHead + 1];
  WriteAll(AFd, head.Bytes, size_t(head.Size));
  WriteAll(AFd, AText, size_t(ASize));
  WriteAll(AFd, tail.Bytes, size_t(tail.Size));
}

// Signal-safe: one note on standard error, in the notes file and in the program log (ALog, -1
// for none).
void WriteNote(const TNoteSlot& ASlot, int ALog) {
  const int size = ASlot.Size.load(std::memory_order_acquire);
  if (size <= 0) return;
  const int published = PublishedFrames.load(std::memory_order_acquire);
  if (published < 0) {
    static const char head[] = "brindle: ";
    WriteAll(STDERR_FILENO, head, sizeof head - 1);
    WriteAll(STDERR_FILENO, ASlot.Bytes, size_t(size));
    WriteAll(STDERR_FILENO, "\n", 1);
    return;
  }
  const TFrameSet& frames = FrameSets[published];
  WriteFramed(STDERR_FILENO, frames, fpStdErrHead, ASlot.Bytes, size);
  if (const int notes = NotesFile.load(); notes >= 0) {
    ::lseek(notes, 0, SEEK_END);
    WriteFramed(notes, frames, fpNotesHead, ASlot.Bytes, size);
  }
  if (ALog >= 0) WriteFramed(ALog, frames, fpLogHead, ASlot.Bytes, size);
}

// Signal-safe: the notes of the thread that got the signal, or every note when it has none.
void WriteNotes() {
  const pid_t self = ::gettid();
  bool own = false;
  for (const TNoteSlot& slot : NoteSlots)
    own = own || (slot.Taken.load() && slot.Thread.load() == self);
  const int log =
      ProgramLogSet.load()
          ? ::open(ProgramLogPath, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666)
          : -1;
  for (const TNoteSlot& slot : NoteSlots)
    if (slot.Taken.load() && (!own || slot.Thread.load() == self)) WriteNote(slot, log);
  if (log >= 0) ::close(log);
}

// Signal-safe.
const char* StaticSignalName(int ASignal) {
  switch (ASignal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGABRT:
      return "SIGABRT";
    default:
      return nullptr;
  }
}

// Signal-safe: sends ASignal to every registered child group.
void SignalChildGroups(int ASignal) {
  for (const std::atomic<pid_t>& group : ChildGroups)
    if (const pid_t id = group.load(); id > 0) ::kill(-id, ASignal);
}

void OnFatalSignal(int ASignal) {
  WriteNotes();
  SignalChildGroups(SIGKILL);
  const size_t index =
      size_t(std::find(std::begin(kFatalSignals), std::end(kFatalSignals), ASignal) -
             std::begin(kFatalSignals));
  ::sigaction(ASignal, &FormerFatalActions[index], nullptr);
  ::raise(ASignal);  // delivered once this handler returns, or the fault comes again
}

void OnStopSignal(int ASignal) {
  if (StopSignals.fetch_add(1) == 0) {
    FirstStopSignal.store(ASignal);
    SignalChildGroups(ASignal);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(StopPipe[1], &byte, 1);
    return;
  }
  SignalChildGroups(SIGKILL);
  WriteSlot(StopNote);
  const char* name = StaticSignalName(ASignal);
  static const char head[] = "brindle: a second stop signal (";
  static const char tail[] = ") ends the program at once\n";
  WriteAll(STDERR_FILENO, head, sizeof head - 1);
  if (name) WriteAll(STDERR_FILENO, name, std::strlen(name));
  WriteAll(STDERR_FILENO, tail, sizeof tail - 1);
  ::_exit(128 + ASignal);
}

void InstallHandler(int ASignal, void (*AHandler)(int), struct sigaction* AFormer) {
  struct sigaction action {};
  action.sa_handler = AHandler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(ASignal, &action, AFormer);
}

// Main thread: takes what the handler put into the pipe and calls the stop handler.
void DrainStopPipe() {
  char bytes[16];
  bool any = false;
  while (::read(StopPipe[0], bytes, sizeof bytes) > 0) any = true;
  if (any && StopHandler) StopHandler(FirstStopSignal.load());
}

}  // namespace

void SetSignalNotesFile(int AFd) {
  NotesFile.store(AFd);
}

void SetSignalProgramLog(const QString& APath) {
  ProgramLogSet.store(false);
  const QByteArray path = QFile::encodeName(APath);
  if (path.isEmpty() || path.size() >= qsizetype(sizeof ProgramLogPath)) return;
  std::memcpy(ProgramLogPath, path.constData(), size_t(path.size()) + 1);
  ProgramLogSet.store(true);
}

void SetSignalNoteFrameMaker(TkqSignalNoteFrameMaker AMaker) {
  const std::lock_guard guard(FramesLock);
  FrameMaker = std::move(AMaker);
  FramesSecond.store(std::numeric_limits<qint64>::min());
}

TkqSignalNote::TkqSignalNote(const QString& AText) {
  RefreshFrames();
  const QByteArray text = AText.toUtf8();
  for (int i = 0; i < kqSignalNoteSlots; ++i) {
    if (NoteSlots[i].Taken.exchange(true)) continue;
    NoteSlots[i].Thread.store(pid_t(ThreadCurrentId()));
    Fill(NoteSlots[i], text);
    FSlot = i;
    return;
  }
}

TkqSignalNote::~TkqSignalNote() {
  if (FSlot < 0) return;
  NoteSlots[FSlot].Size.store(0);
  NoteSlots[FSlot].Thread.store(0);
  NoteSlots[FSlot].Taken.store(false);
}

TkqChildGroup::TkqChildGroup(qint64 AGroup) {
  if (AGroup <= 0) return;
  for (int i = 0; i < kqChildGroupSlots; ++i) {
    pid_t free = 0;
    if (!ChildGroups[i].compare_exchange_strong(free, pid_t(AGroup))) continue;
    FSlot = i;
    return;
  }
}

TkqChildGroup::~TkqChildGroup() {
  if (FSlot >= 0) ChildGroups[FSlot].store(0);
}

void InstallFatalSignalNotes() {
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    InstallHandler(kFatalSignals[i], OnFatalSignal, &FormerFatalActions[i]);
}

void InstallStopSignals() {
  if (StopPipe[0] >= 0) return;
  if (::pipe2(StopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier =
      new QSocketNotifier(StopPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { DrainStopPipe(); });
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  for (int signal : kStopSignals) InstallHandler(signal, OnStopSignal, nullptr);
}

void SetStopSignalHandler(std::function<void(int ASignal)> AHandler) {
  StopHandler = std::move(AHandler);
}

int StopSignalReceived() {
  return FirstStopSignal.load();
}

void SetStopSignalNote(const QByteArray& AText) {
  Fill(StopNote, AText);
}

QByteArray SignalName(int ASignal) {
  const char* name = StaticSignalName(ASignal);
  return name ? QByteArray(name) : "signal " + QByteArray::number(ASignal);
}
