// The signal handlers and what they may touch: fixed slots of prepared bytes and of child groups,
// two published sets of note frames, atomics and a pipe. Inside a handler only atomics, gettid,
// open, write, lseek, close, kill, sigaction, raise and _exit are used; in a child before it runs
// its program, atomics, sigaction, setpgid, getpid, raise and _exit.

#include "foundation/ProcessSignals.h"

#include <fcntl.h>
#include <sys/mman.h>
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
#include <new>

#include "foundation/Thread.h"

namespace {

// Every table here is zeros until used: constinit keeps it in .bss, so that none of its pages is
// touched before a note needs it.
struct TNotePart {
  const char16_t* Text = nullptr;
  qsizetype Size = 0;
};
// A note's copied bytes (Size of them), then its parts (PartCount of them), each published by its
// count.
struct TNoteSlot {
  std::atomic<bool> Taken{false};
  std::atomic<int> Size{0};
  std::atomic<int> PartCount{0};
  std::atomic<pid_t> Thread{0};
  TNotePart Parts[kqSignalNoteParts]{};
  char Bytes[kqSignalNoteBytes]{};
};

constinit TNoteSlot NoteSlots[kqSignalNoteSlots];
constinit TNoteSlot StopNote;
// The slot the calling thread took last, where it looks first.
thread_local int SlotHint = 0;
// Set once a fatal signal's handler writes the notes: from then on no note's parts may go away.
std::atomic<bool> WritingNotes{false};
std::atomic<int> NotesFile{-1};
// The child groups' slots, in memory that a child shares with this process until it runs its
// program: 0 free, -1 taken for a child that has not joined, -1 - S taken with signal S pending
// for it, above 0 the group of a child that has joined. Null until the first child group.
std::atomic<std::atomic<pid_t>*> ChildGroups{nullptr};
static_assert(std::atomic<pid_t>::is_always_lock_free, "shared with a child, so free of locks");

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

// Signal-safe: writes a note's text to a file through a small buffer, at most
// kqSignalNoteBytes of it, cut before a character that does not fit.
class TNoteTextWriter {
 public:
  explicit TNoteTextWriter(int AFd) : FFd(AFd) {}
  ~TNoteTextWriter() { WriteAll(FFd, FBuffer, size_t(FUsed)); }
  TNoteTextWriter(const TNoteTextWriter&) = delete;
  TNoteTextWriter& operator=(const TNoteTextWriter&) = delete;

  void Bytes(const char* AData, int ASize) {
    ASize = std::min(ASize, kqSignalNoteBytes - FTotal);
    for (int i = 0; i < ASize; ++i) Put(AData[i]);
  }

  // UTF-16 text as UTF-8 (a lone surrogate as "?"), control characters written out.
  void Escaped(const char16_t* AText, qsizetype ASize) {
    for (qsizetype i = 0; i < ASize; ++i) {
      const char32_t c = AText[i];
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < ASize && AText[i + 1] >= 0xDC00 &&
          AText[i + 1] < 0xE000)
        Character(0x10000 + ((c - 0xD800) << 10) + (AText[++i] - 0xDC00));
      else if (c >= 0xD800 && c < 0xE000)
        Character(u'?');
      else
        Character(c);
    }
  }

 private:
  void Character(char32_t C) {
    static const char hex[] = "0123456789ABCDEF";
    char bytes[4];
    int size = 0;
    if (C == u'\r' || C == u'\n') {
      bytes[size++] = '\\';
      bytes[size++] = C == u'\r' ? 'r' : 'n';
    } else if (C < 0x20 || C == 0x7F) {
      bytes[size++] = '\\';
      bytes[size++] = 'x';
      bytes[size++] = hex[C >> 4];
      bytes[size++] = hex[C & 0xF];
    } else if (C < 0x80) {
      bytes[size++] = char(C);
    } else if (C < 0x800) {
      bytes[size++] = char(0xC0 | (C >> 6));
      bytes[size++] = char(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
      bytes[size++] = char(0xE0 | (C >> 12));
      bytes[size++] = char(0x80 | ((C >> 6) & 0x3F));
      bytes[size++] = char(0x80 | (C & 0x3F));
    } else {
      bytes[size++] = char(0xF0 | (C >> 18));
      bytes[size++] = char(0x80 | ((C >> 12) & 0x3F));
      bytes[size++] = char(0x80 | ((C >> 6) & 0x3F));
      bytes[size++] = char(0x80 | (C & 0x3F));
    }
    Unit(bytes, size);
  }

  // Bytes that are written whole or not at all.
  void Unit(const char* AData, int ASize) {
    if (FTotal + ASize > kqSignalNoteBytes) FTotal = kqSignalNoteBytes;
    if (FTotal == kqSignalNoteBytes) return;
    for (int i = 0; i < ASize; ++i) Put(AData[i]);
  }

  void Put(char AByte) {
    if (FUsed == int(sizeof FBuffer)) {
      WriteAll(FFd, FBuffer, size_t(FUsed));
      FUsed = 0;
    }
    FBuffer[FUsed++] = AByte;
    ++FTotal;
  }

  const int FFd;
  char FBuffer[512];
  int FUsed = 0;
  int FTotal = 0;
};

// Signal-safe: whether the slot holds a note.
bool HoldsNote(const TNoteSlot& ASlot) {
  return ASlot.Size.load(std::memory_order_acquire) > 0 ||
         ASlot.PartCount.load(std::memory_order_acquire) > 0;
}

// Signal-safe: the note's text, its copied bytes and then its parts.
void WriteNoteText(int AFd, const TNoteSlot& ASlot) {
  TNoteTextWriter writer(AFd);
  writer.Bytes(ASlot.Bytes, ASlot.Size.load(std::memory_order_acquire));
  const int parts = ASlot.PartCount.load(std::memory_order_acquire);
  for (int i = 0; i < parts; ++i) writer.Escaped(ASlot.Parts[i].Text, ASlot.Parts[i].Size);
}

// Signal-safe: the note between the frame's parts AHead and AHead + 1.
void WriteFramed(int AFd, const TFrameSet& AFrames, TFramePart AHead, const TNoteSlot& ASlot) {
  const TFramePartBytes& head = AFrames.Parts[AHead];
  const TFramePartBytes& tail = AFrames.Parts[AHead + 1];
  WriteAll(AFd, head.Bytes, size_t(head.Size));
  WriteNoteText(AFd, ASlot);
  WriteAll(AFd, tail.Bytes, size_t(tail.Size));
}

// Signal-safe: one note on standard error, in the notes file and in the program log (ALog, -1
// for none).
void WriteNote(const TNoteSlot& ASlot, int ALog) {
  if (!HoldsNote(ASlot)) return;
  const int published = PublishedFrames.load(std::memory_order_acquire);
  if (published < 0) {
    static const char head[] = "brindle: ";
    WriteAll(STDERR_FILENO, head, sizeof head - 1);
    WriteNoteText(STDERR_FILENO, ASlot);
    WriteAll(STDERR_FILENO, "\n", 1);
    return;
  }
  const TFrameSet& frames = FrameSets[published];
  WriteFramed(STDERR_FILENO, frames, fpStdErrHead, ASlot);
  if (const int notes = NotesFile.load(); notes >= 0) {
    ::lseek(notes, 0, SEEK_END);
    WriteFramed(notes, frames, fpNotesHead, ASlot);
  }
  if (ALog >= 0) WriteFramed(ALog, frames, fpLogHead, ASlot);
}

// Signal-safe: the notes of the thread that got the signal, or every note when it has none.
void WriteNotes() {
  WritingNotes.store(true);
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

// Signal-safe: sends ASignal to every child group, and leaves it pending for the children that
// have not joined theirs.
void SignalChildGroups(int ASignal) {
  std::atomic<pid_t>* const groups = ChildGroups.load();
  if (!groups) return;
  for (int i = 0; i < kqChildGroupSlots; ++i) {
    pid_t id = groups[i].load();
    while (id < 0 && !groups[i].compare_exchange_weak(id, -1 - ASignal)) {
    }
    if (id > 0) ::kill(-id, ASignal);
  }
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

namespace {

// A free slot taken for the calling thread, -1 when every slot is taken.
int TakeNoteSlot() {
  for (int n = 0; n < kqSignalNoteSlots; ++n) {
    const int i = (SlotHint + n) % kqSignalNoteSlots;
    if (NoteSlots[i].Taken.exchange(true)) continue;
    NoteSlots[i].Thread.store(pid_t(ThreadCurrentId()));
    SlotHint = i;
    return i;
  }
  return -1;
}

}  // namespace

TkqSignalNote::TkqSignalNote(const QString& AText) {
  RefreshFrames();
  FSlot = TakeNoteSlot();
  if (FSlot >= 0) Fill(NoteSlots[FSlot], AText.toUtf8());
}

TkqSignalNote::TkqSignalNote(std::initializer_list<QStringView> AParts) {
  RefreshFrames();
  FSlot = TakeNoteSlot();
  if (FSlot < 0) return;
  TNoteSlot& slot = NoteSlots[FSlot];
  int count = 0;
  for (const QStringView part : AParts) {
    if (count == kqSignalNoteParts) break;
    slot.Parts[count++] = {part.utf16(), part.size()};
  }
  slot.PartCount.store(count, std::memory_order_release);
}

TkqSignalNote::~TkqSignalNote() {
  if (FSlot < 0) return;
  TNoteSlot& slot = NoteSlots[FSlot];
  slot.Size.store(0);
  slot.PartCount.store(0);
  // A handler that may have seen the parts still reads them: they stay until the process ends.
  if (WritingNotes.load())
    for (;;) ::pause();
  slot.Thread.store(0);
  slot.Taken.store(false);
}

namespace {

// The child groups' slots, shared with the children to come; null when they cannot be mapped.
std::atomic<pid_t>* MapChildGroups() {
  static std::atomic<pid_t>* const groups = []() -> std::atomic<pid_t>* {
    void* memory = ::mmap(nullptr, sizeof(std::atomic<pid_t>) * kqChildGroupSlots,
                          PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return nullptr;
    auto* mapped = static_cast<std::atomic<pid_t>*>(memory);
    for (int i = 0; i < kqChildGroupSlots; ++i) new (&mapped[i]) std::atomic<pid_t>(0);
    ChildGroups.store(mapped);
    return mapped;
  }();
  return groups;
}

}  // namespace

TkqChildGroup::TkqChildGroup() {
  std::atomic<pid_t>* const groups = MapChildGroups();
  if (!groups) return;
  for (int i = 0; i < kqChildGroupSlots; ++i) {
    pid_t free = 0;
    if (!groups[i].compare_exchange_strong(free, -1)) continue;
    FSlot = i;
    return;
  }
}

TkqChildGroup::~TkqChildGroup() {
  if (FSlot >= 0) ChildGroups.load()[FSlot].store(0);
}

void TkqChildGroup::EnterInChild() const {
  for (int signal : kStopSignals) InstallHandler(signal, SIG_DFL, nullptr);
  ::setpgid(0, 0);
  if (FSlot < 0) return;
  pid_t taken = -1;
  if (ChildGroups.load()[FSlot].compare_exchange_strong(taken, ::getpid())) return;
  const int signal = -1 - taken;  // the signal that came before the child joined
  ::raise(signal);
  ::_exit(128 + signal);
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
