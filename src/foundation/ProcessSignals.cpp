// The signal handlers and what they may touch: fixed slots of prepared bytes and of child groups,
// atomics and a pipe. Inside a handler only atomics, write, lseek, kill, sigaction, raise and
// _exit are used.

#include "foundation/ProcessSignals.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>

namespace {

struct TNoteSlot {
  std::atomic<bool> Taken{false};
  std::atomic<int> Size{0};
  char Bytes[kqSignalNoteBytes];
};

TNoteSlot NoteSlots[kqSignalNoteSlots];
std::atomic<pid_t> ChildGroups[kqChildGroupSlots];
TNoteSlot StopNote;
std::atomic<int> NotesFile{-1};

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
  for (const TNoteSlot& slot : NoteSlots)
    if (slot.Taken.load()) WriteSlot(slot);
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

TkqSignalNote::TkqSignalNote(const QByteArray& AText) {
  for (int i = 0; i < kqSignalNoteSlots; ++i) {
    if (NoteSlots[i].Taken.exchange(true)) continue;
    Fill(NoteSlots[i], AText);
    FSlot = i;
    return;
  }
}

TkqSignalNote::~TkqSignalNote() {
  if (FSlot < 0) return;
  NoteSlots[FSlot].Size.store(0);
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
