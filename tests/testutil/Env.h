#pragma once

// ScopedEnv: sets an environment variable for the life of the object, then puts the old value
// back. The environment is the process's: use it while no other thread reads or changes it.
// ProgramsCannotStart: whether the tests run where no program can be started, and why.
// FilePermissionsHold: whether a read-only folder refuses this process, as it refuses a user.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <optional>

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QByteArray& value) : name_(name) {
    if (qEnvironmentVariableIsSet(name)) old_ = qgetenv(name);
    qputenv(name, value);
  }
  ~ScopedEnv() {
    if (old_)
      qputenv(name_, *old_);
    else
      qunsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<QByteArray> old_;
};

// CTest names the emulator where the 32-bit tests run in qemu's user mode, whose Debian 12
// release refuses the clone with which posix_spawn and QProcess start a program.
inline bool ProgramsCannotStart() {
  return !qEnvironmentVariableIsEmpty("BRINDLE_TEST_EMULATOR");
}
inline constexpr const char* kProgramsCannotStart =
    "the 32-bit tests run in qemu's user-mode emulator, where no program can be started";

// Root passes over permissions unless scripts/test-launcher took that power away.
inline bool FilePermissionsHold() {
  static const bool hold = [] {
    QTemporaryDir folder;
    const QByteArray file = QFile::encodeName(folder.path()) + "/probe";
    ::chmod(QFile::encodeName(folder.path()).constData(), 0500);
    const int handle = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (handle >= 0) {
      ::close(handle);
      ::unlink(file.constData());
    }
    ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
    return handle < 0;
  }();
  return hold;
}
inline constexpr const char* kFilePermissionsDoNotHold =
    "file permissions do not hold for root; CTest runs this test through scripts/test-launcher";
