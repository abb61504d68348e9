#pragma once

// The permission bits a copy of a file takes, as cp gives them: the original's and the owner's
// read and write, less the umask, without the set-id bits; a new file made from the file alone
// takes them without execute bits. A table of cases for every writer that copies or makes a file
// from one file, and the umask set for a scope. Test thread only: the umask is the process's.

#include <sys/stat.h>

#include <QFile>
#include <QString>
#include <string>

struct TCopyModeCase {
  const char* Name;
  mode_t Original;
  mode_t Under022, Under077;  // the copy's mode under each umask
  mode_t Under(mode_t AUmask) const { return AUmask == 022 ? Under022 : Under077; }
  // The mode of a new file made from the original alone (a resized copy, an archive of it).
  mode_t MadeFromUnder(mode_t AUmask) const { return Under(AUmask) & 0666; }
};

inline constexpr TCopyModeCase kCopyModes[] = {
    {"private.txt", 0600, 0600, 0600},  {"group.txt", 0640, 0640, 0600},
    {"others.txt", 0604, 0604, 0600},   {"public.txt", 0644, 0644, 0600},
    {"readonly.txt", 0444, 0644, 0600}, {"script.txt", 0755, 0755, 0700},
    {"own.txt", 0700, 0700, 0700},      {"team.txt", 0750, 0750, 0700},
    {"setuid.txt", 04755, 0755, 0700},  {"setgid.txt", 02755, 0755, 0700},
};

inline constexpr mode_t kCopyUmasks[] = {022, 077};

// The umask AMask while it lives, as "umask 022" in a trace.
class TScopedUmask {
 public:
  explicit TScopedUmask(mode_t AMask) : FOld(::umask(AMask)), FMask(AMask) {}
  ~TScopedUmask() { ::umask(FOld); }
  TScopedUmask(const TScopedUmask&) = delete;
  TScopedUmask& operator=(const TScopedUmask&) = delete;
  std::string Shown() const { return "umask 0" + QString::number(FMask, 8).toStdString(); }

 private:
  mode_t FOld, FMask;
};

// The permission, set-id and sticky bits of what APath names; -1 when it cannot be looked at.
inline int ModeOf(const QString& APath) {
  struct stat info {};
  return ::stat(QFile::encodeName(APath).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}
