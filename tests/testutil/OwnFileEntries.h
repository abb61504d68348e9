#pragma once

// Entries put where the program writes or reads one of its own files, to show that a writer never
// writes through them and a reader never reads from them. Everything is made in a folder of the
// test's own; the one device used is /dev/null, only ever opened to read. Where a writer meets a
// link to a device, a link to a pipe stands in for it: what a writer must not do to either (open
// it, write into it, rename over what it points to) shows on the pipe. Test thread only; a pipe
// that a writer waits to open has that writer in a thread of its own until the entry goes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <atomic>
#include <thread>

#include "rtl/RegularFiles.h"
#include "testutil/Files.h"
#include "testutil/SpecialFiles.h"

enum class TOwnFileEntry { LinkToFile, LinkToDevice, Pipe, PipeAWriterWaitsAt, Device, Oversized };

inline const char* OwnFileEntryName(TOwnFileEntry AKind) {
  switch (AKind) {
    case TOwnFileEntry::LinkToFile:
      return "a link to a file";
    case TOwnFileEntry::LinkToDevice:
      return "a link to a device";
    case TOwnFileEntry::Pipe:
      return "a pipe";
    case TOwnFileEntry::PipeAWriterWaitsAt:
      return "a pipe a writer waits to open";
    case TOwnFileEntry::Device:
      return "a device";
    case TOwnFileEntry::Oversized:
      return "an oversized file";
  }
  return "";
}

// The kinds a writer meets, those a reader meets, and those a reader of a file of a fixed name
// meets (a device stands there only through a link).
inline constexpr TOwnFileEntry kWriterMeets[] = {TOwnFileEntry::LinkToFile,
                                                 TOwnFileEntry::LinkToDevice, TOwnFileEntry::Pipe};
inline constexpr TOwnFileEntry kReaderMeets[] = {TOwnFileEntry::LinkToDevice, TOwnFileEntry::Pipe,
                                                 TOwnFileEntry::PipeAWriterWaitsAt,
                                                 TOwnFileEntry::Device, TOwnFileEntry::Oversized};
inline constexpr TOwnFileEntry kReaderMeetsAtItsName[] = {
    TOwnFileEntry::LinkToDevice, TOwnFileEntry::Pipe, TOwnFileEntry::PipeAWriterWaitsAt,
    TOwnFileEntry::Oversized};

// An entry of a kind at a path. A pipe, and the pipe a link to a device stands for, are kept open
// for reading without waiting, so that a writer that opened one would not block and whatever it
// wrote shows; a device is /dev/null, which Path() then names instead. A pipe a writer waits to
// open has no reader: its writer stays in its open until a reader opens the pipe, which the entry
// does when it goes.
class TOwnFileEntryAt {
 public:
  // AOutside: a folder of the test's for what links point to. An oversized file begins with
  // AHead, so that a reader that took it would show.
  TOwnFileEntryAt(TOwnFileEntry AKind, const QString& APath, const QString& AOutside,
                  const QByteArray& AHead = {})
      : FKind(AKind), FPath(APath), FVictim(AOutside + "victim.txt"), FPipe(AOutside + "pipe") {
    QDir().mkpath(QFileInfo(APath).path());
    QDir().mkpath(AOutside);
    switch (AKind) {
      case TOwnFileEntry::LinkToFile:
        WriteBytes(FVictim, "kept");
        FMade = QFile::link(FVictim, APath);
        break;
      case TOwnFileEntry::LinkToDevice:
        FMade = MakePipe(FPipe) && OpenPipe(FPipe) && QFile::link(FPipe, APath);
        break;
      case TOwnFileEntry::Pipe:
        FMade = MakePipe(APath) && OpenPipe(APath);
        break;
      case TOwnFileEntry::PipeAWriterWaitsAt:
        FMade = MakePipe(APath) && StartWaitingWriter(APath);
        break;
      case TOwnFileEntry::Device:
        FPath = QStringLiteral("/dev/null");
        FMade = true;
        break;
      case TOwnFileEntry::Oversized:
        WriteBytes(APath, AHead);  // made sparse: the rest takes no disk
        FMade = ::truncate(QFile::encodeName(APath).constData(), kqTextFileMaxBytes + 1) == 0;
        break;
    }
  }
  ~TOwnFileEntryAt() {
    if (FPipeEnd >= 0) ::close(FPipeEnd);
    if (FWriter.joinable()) ReleaseWriter();
  }
  TOwnFileEntryAt(const TOwnFileEntryAt&) = delete;
  TOwnFileEntryAt& operator=(const TOwnFileEntryAt&) = delete;

  bool Made() const { return FMade; }
  // The path to hand the writer or reader.
  const QString& Path() const { return FPath; }

  // After a write: a regular file stands under the name, the file a link pointed to is as it
  // was, and no pipe got a byte or was replaced.
  testing::AssertionResult WrittenAsOwnFile() const {
    struct stat info {};
    if (::lstat(QFile::encodeName(FPath).constData(), &info) != 0 || !S_ISREG(info.st_mode))
      return testing::AssertionFailure() << "no regular file stands at " << FPath.toStdString();
    if (FKind == TOwnFileEntry::LinkToFile && ReadBytes(FVictim) != "kept")
      return testing::AssertionFailure() << "the file the link pointed to was written";
    if (FPipeEnd >= 0) {
      char byte;
      if (::read(FPipeEnd, &byte, 1) > 0)
        return testing::AssertionFailure() << "a byte went into the pipe";
    }
    if (FKind == TOwnFileEntry::LinkToDevice &&
        (::lstat(QFile::encodeName(FPipe).constData(), &info) != 0 || !S_ISFIFO(info.st_mode)))
      return testing::AssertionFailure() << "what the link pointed to was replaced";
    return testing::AssertionSuccess();
  }

  // After a read: the writer waiting to open a pipe still waits, so the reader did not open it.
  testing::AssertionResult NotOpened() const {
    if (FKind != TOwnFileEntry::PipeAWriterWaitsAt || (!FWriterOpened && WriterWaits()))
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the pipe was opened: the writer waiting at it went on";
  }

 private:
  bool OpenPipe(const QString& APipe) {
    FPipeEnd = ::open(QFile::encodeName(APipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return FPipeEnd >= 0;
  }

  // A writer in a thread that opens the pipe APipe and waits there for a reader; true once the
  // kernel says it waits. The pipe itself is held without being opened (O_PATH), for the release.
  bool StartWaitingWriter(const QString& APipe) {
    const QByteArray name = QFile::encodeName(APipe);
    FPipeItself = ::open(name.constData(), O_PATH | O_CLOEXEC);
    if (FPipeItself < 0) return false;
    FWriter = std::thread([this, name] {
      FWriterThread = int(::gettid());
      const int end = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
      FWriterOpened = true;
      if (end >= 0) ::close(end);
    });
    for (int tries = 0; tries < 10000 && !WriterWaits(); ++tries) ::usleep(1000);
    return WriterWaits();
  }
  // Whether the writer thread sleeps in its open of the pipe, waiting for a reader.
  bool WriterWaits() const {
    const int thread = FWriterThread;
    return thread > 0 &&
           ReadBytes(QStringLiteral("/proc/self/task/%1/wchan").arg(thread)) == "wait_for_partner";
  }
  // Opens the pipe for reading, which ends the writer's wait, and joins the writer.
  void ReleaseWriter() {
    const int reader =
        ::open(QByteArray("/proc/self/fd/" + QByteArray::number(FPipeItself)).constData(),
               O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    FWriter.join();
    if (reader >= 0) ::close(reader);
    ::close(FPipeItself);
  }

  TOwnFileEntry FKind;
  QString FPath;
  QString FVictim;
  QString FPipe;
  int FPipeEnd = -1;
  int FPipeItself = -1;
  std::thread FWriter;
  std::atomic<int> FWriterThread = 0;
  std::atomic<bool> FWriterOpened = false;
  bool FMade = false;
};

inline void PrintTo(TOwnFileEntry AKind, std::ostream* AOut) {
  *AOut << OwnFileEntryName(AKind);
}
