#pragma once

// ScopedEnv: sets an environment variable for the life of the object, then puts the old value
// back. The environment is the process's: use it while no other thread reads or changes it.
// ProgramsCannotStart: whether the tests run where no program can be started.

#include <QByteArray>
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
// release refuses the clone with which posix_spawn starts a program.
inline bool ProgramsCannotStart() {
  return !qEnvironmentVariableIsEmpty("BRINDLE_TEST_EMULATOR");
}
