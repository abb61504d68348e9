#pragma once

// The process's signals: stop signals (SIGTERM, SIGINT, SIGHUP) handed to the main thread's event
// loop through a pipe, and notes prepared in advance that a fatal signal writes to standard error,
// the program log and the notes file before the process dies. The handlers only read prepared
// bytes and call write; notes may be made from any thread, the stop handler is set in the main
// thread.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <functional>
#include <initializer_list>

// Where notes are written when a signal ends the process: an open file descriptor (the batch
// log while a batch runs), -1 for none. The caller keeps it open while it is set. Any thread.
void SetSignalNotesFile(int AFd);
// The program log file that a fatal signal appends its notes to; empty for none. Any thread.
void SetSignalProgramLog(const QString& APath);

// What a fatal signal writes before and after a note's text in each place: on standard error,
// in the notes file and in the program log.
struct TkqSignalNoteFrames {
  QByteArray StdErrHead, StdErrTail;
  QByteArray NotesHead, NotesTail;
  QByteArray LogHead, LogTail;
};
// Makes the frames of the notes written at ANow (the entries carry its date and time). Set once
// at start-up, before any note; until then a note goes to standard error alone, as
// "brindle: " + its text.
using TkqSignalNoteFrameMaker = std::function<TkqSignalNoteFrames(const QDateTime& ANow)>;
void SetSignalNoteFrameMaker(TkqSignalNoteFrameMaker AMaker);

// A prepared text (one line) that a fatal signal writes, framed, while the object lives. A note
// is either a text whose UTF-8 bytes are copied (cut to kqSignalNoteBytes), or parts that the
// caller keeps unchanged while the note lives and that are only read when a signal writes them:
// as UTF-8, control characters written out as StrEscapeControlChars does, the whole cut to
// kqSignalNoteBytes. A note takes one of kqSignalNoteSlots fixed slots; when every slot is taken
// it is dropped. A signal that comes in a thread with notes of its own writes those, else every
// note. The frames' date and time are those of the second in which the newest note was made. Any
// thread.
class TkqSignalNote {
 public:
  explicit TkqSignalNote(const QString& AText);
  // At most kqSignalNoteParts parts; more are left out.
  explicit TkqSignalNote(std::initializer_list<QStringView> AParts);
  ~TkqSignalNote();
  TkqSignalNote(const TkqSignalNote&) = delete;
  TkqSignalNote& operator=(const TkqSignalNote&) = delete;

 private:
  int FSlot = -1;
};

inline constexpr int kqSignalNoteSlots = 128;
inline constexpr int kqSignalNoteBytes = 8192;
inline constexpr int kqSignalNoteParts = 8;

// Installs the handler of SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT: it writes the notes
// that exist and kills the child groups, then lets the signal take its course (the handler
// found before is put back and the signal raised again). Once, at start-up.
void InstallFatalSignalNotes();

// The process group of a program this one starts and waits for, while the object lives: the
// first stop signal is passed on to the group, and a second stop signal or a fatal signal kills
// it (SIGKILL) as the program ends. Made before the child is started; the child joins it before
// it runs the program, so that no signal misses it. When every one of kqChildGroupSlots slots is
// taken the group is not registered. Any thread.
class TkqChildGroup {
 public:
  TkqChildGroup();
  ~TkqChildGroup();
  TkqChildGroup(const TkqChildGroup&) = delete;
  TkqChildGroup& operator=(const TkqChildGroup&) = delete;

  // In the child, before it runs its program; signal-safe. The stop signals' default actions,
  // a process group of its own, registered; a signal passed on to the group before that ends the
  // child at once.
  void EnterInChild() const;

 private:
  int FSlot = -1;
};

inline constexpr int kqChildGroupSlots = 128;

// Installs the handler of SIGTERM, SIGINT and SIGHUP, and ignores SIGPIPE and SIGXFSZ (a write
// then fails with its error instead of ending the process). The first stop signal is handed to
// the stop handler in the main thread's event loop and passed on to the child groups; a second
// one writes the stop note to the notes file and a line to standard error, kills the child
// groups and ends the process at once with status 128 + the signal. Once, in the main thread,
// after the application object exists.
void InstallStopSignals();
// The main thread's stop handler (empty: the signal is only remembered). Main thread.
void SetStopSignalHandler(std::function<void(int ASignal)> AHandler);
// The first stop signal received, 0 for none. Any thread.
int StopSignalReceived();
// The text a second stop signal writes to the notes file (empty: nothing). Any thread.
void SetStopSignalNote(const QByteArray& AText);

// The name of a signal, as "SIGTERM"; "signal N" for others.
QByteArray SignalName(int ASignal);
