#pragma once

// Running a check in a child process, also as another user, and the checks of a writer that
// replaces a file: it hands the set-id bits on only with the owner and group, another user never
// opens the new file of a private one, and a mode that cannot be given. Test thread only; the
// user switch needs root.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

#include "rtl/RegularFiles.h"
#include "testutil/Files.h"

// Runs ARun in a child process; whether it returned true there.
inline bool RunsInChild(const std::function<bool()>& ARun) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(ARun() ? 0 : 1);
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// Makes the calling process the user and group AId, also in the groups AGroups and no other.
inline bool BecomeUser(uid_t AId, const std::vector<gid_t>& AGroups = {}) {
  return ::setgroups(AGroups.size(), AGroups.data()) == 0 && ::setresgid(AId, AId, AId) == 0 &&
         ::setresuid(AId, AId, AId) == 0;
}

// Runs ARun in a child process as the user and group AId, also in the groups AGroups and no
// other; whether it returned true there.
inline bool RunsAs(uid_t AId, const std::function<bool()>& ARun,
                   const std::vector<gid_t>& AGroups = {}) {
  return RunsInChild([&] { return BecomeUser(AId, AGroups) && ARun(); });
}

// Runs AWork while a process of the user AId watches AFolder and opens for reading each entry
// made or moved there the moment it hears of it, as another user racing a writer would; how
// many it opened, -1 when the watch could not be set up. The watch is set up before the process
// becomes that user, so that the folders above need not be open to it. Needs root.
inline int OpenedByAnotherUserWhile(uid_t AId, const QString& AFolder,
                                    const std::function<void()>& AWork) {
  const QByteArray path = QFile::encodeName(AFolder);
  int ready[2], stop[2];
  if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(stop, O_CLOEXEC) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {  // system calls alone from here
    ::close(ready[0]);
    ::close(stop[1]);
    const int folder = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (folder < 0 || watch < 0 ||
        ::inotify_add_watch(watch, path.constData(), IN_CREATE | IN_MOVED_TO) < 0 ||
        !BecomeUser(AId) || ::write(ready[1], "r", 1) != 1)
      ::_exit(255);
    int opened = 0;
    alignas(inotify_event) char events[64 * 1024];
    pollfd waits[2] = {{watch, POLLIN, 0}, {stop[0], POLLIN, 0}};
    // Events first: the stop ends the watch once every event before it is read.
    while (::poll(waits, 2, -1) >= 0 && waits[0].revents != 0) {
      const ssize_t size = ::read(watch, events, sizeof events);
      for (ssize_t at = 0; at < size;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        const int file = ::openat(folder, event->name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW);
        if (file >= 0) ++opened, ::close(file);
        at += ssize_t(sizeof(inotify_event) + event->len);
      }
    }
    ::_exit(std::min(opened, 254));
  }
  ::close(ready[1]);
  ::close(stop[0]);
  char byte = 0;
  const bool watching = child > 0 && ::read(ready[0], &byte, 1) == 1;
  if (watching) AWork();
  ::close(stop[1]);
  ::close(ready[0]);
  int status = 0;
  if (child <= 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return watching && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -1;
}

// While it lives, each file that CreateOwnerOnlyFileAt makes is looked at the moment it is made,
// before its maker has it: how many were made, and how many of them another user could have
// opened then (another owner, or a permission bit for the group or others).
class TOwnerOnlyFilesSeen {
 public:
  TOwnerOnlyFilesSeen() {
    FMade = 0;
    FOpenToOthers = 0;
    ObserveOwnerOnlyFiles(&Seen);
  }
  ~TOwnerOnlyFilesSeen() { ObserveOwnerOnlyFiles(nullptr); }
  TOwnerOnlyFilesSeen(const TOwnerOnlyFilesSeen&) = delete;
  TOwnerOnlyFilesSeen& operator=(const TOwnerOnlyFilesSeen&) = delete;
  int Made() const { return FMade; }
  int OpenToOthers() const { return FOpenToOthers; }

 private:
  static void Seen(int AFd) {
    struct stat info {};
    ++FMade;
    if (::fstat(AFd, &info) != 0 || info.st_uid != ::geteuid() || (info.st_mode & 07077) != 0)
      ++FOpenToOthers;
  }
  static inline std::atomic<int> FMade{0}, FOpenToOthers{0};
};

// While it lives, a mode given to a file that CreateOwnerOnlyFileAt makes is refused (EPERM), as
// a file system that refuses modes would: each such file is given to another user the moment it
// is made, and the calling thread, with the threads it starts meanwhile, loses the power to change
// the mode of another's file (CAP_FOWNER). Needs root; Active tells whether it could be set up.
class TModeChangesRefused {
 public:
  TModeChangesRefused() : FActive(::geteuid() == 0 && SetOwnerPower(false)) {
    if (FActive) ObserveOwnerOnlyFiles(&GiveAway);
  }
  ~TModeChangesRefused() {
    if (!FActive) return;
    ObserveOwnerOnlyFiles(nullptr);
    SetOwnerPower(true);
  }
  TModeChangesRefused(const TModeChangesRefused&) = delete;
  TModeChangesRefused& operator=(const TModeChangesRefused&) = delete;
  bool Active() const { return FActive; }

 private:
  static void GiveAway(int AFd) { (void)::fchown(AFd, 4242, gid_t(-1)); }
  // Capabilities belong to a thread: only the calling one's change.
  static bool SetOwnerPower(bool AOn) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    if (AOn)
      data[0].effective |= 1U << CAP_FOWNER;
    else
      data[0].effective &= ~(1U << CAP_FOWNER);
    return ::syscall(SYS_capset, &header, data) == 0;
  }
  const bool FActive;
};

// AReplace rewrites a file of mode 0600 in a folder of mode 0755 (AFolder, which it makes) again
// and again, with the process's umask at 022, while another user opens every entry that appears
// there: each new file is its owner's alone when it is made, that user opens none, and the file
// keeps its mode. Needs root.
inline void ExpectARewrittenPrivateFileIsNeverOpenToOthers(
    const QString& AFolder, const std::function<bool(const QString&)>& AReplace) {
  constexpr uid_t kOther = 4343;
  constexpr int kRewrites = 300;
  const QString path = AFolder + "private.txt";
  const QByteArray name = QFile::encodeName(path);
  ASSERT_TRUE(QDir().mkpath(AFolder));
  ASSERT_EQ(::chmod(QFile::encodeName(AFolder).constData(), 0755), 0);
  WriteBytes(path, "secret 0");
  ASSERT_EQ(::chmod(name.constData(), 0600), 0);
  const mode_t mask = ::umask(022);
  int replaced = 0;
  const TOwnerOnlyFilesSeen seen;
  const int opened = OpenedByAnotherUserWhile(kOther, AFolder, [&] {
    for (int i = 1; i <= kRewrites; ++i) replaced += AReplace(path) ? 1 : 0;
  });
  ::umask(mask);
  EXPECT_EQ(replaced, kRewrites);
  EXPECT_EQ(seen.Made(), kRewrites);
  EXPECT_EQ(seen.OpenToOthers(), 0);
  EXPECT_EQ(opened, 0);
  struct stat info {};
  ASSERT_EQ(::stat(name.constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// AReplace puts "new" under a path in a subfolder of AFolder, which it makes, over a file with
// set-id bits (and mostly the sticky bit too). The set-user-id and set-group-id bits go along only
// where the new file gets the old owner and group: not for a user who cannot give the new file
// the old one's owner (another user's file in a folder anyone may write) or group (one the user is
// not in). Another user's file keeps its group where the user is in it. A new file made with
// another group (its folder's) is given the old one's where it may. The permission and sticky bits
// always go along. Where the new file has the old owner and group and the bits still do not take
// (a group the user is not in, which the folder hands on: the system drops set-group-id without
// an error), the replacing fails and leaves the old file as it was. Needs root.
inline void ExpectSetIdBitsGoAlongOnlyWithTheOwnerAndGroup(
    const QString& AFolder, const std::function<bool(const QString&)>& AReplace) {
  constexpr uid_t kOwner = 4242, kUser = 4343;
  constexpr gid_t kShared = 4444;
  const struct {
    const char* Name;
    uid_t ReplacedBy;           // 0: root, who may give the new file any owner
    std::vector<gid_t> Groups;  // the user's other groups
    uid_t OldOwner, OldGroup;
    mode_t OldMode;
    bool FolderGroup;  // new files in the folder take its group, kOwner
    uid_t NewOwner, NewGroup;
    mode_t NewMode;
    bool Refused = false;  // the replacing fails: the old file stays, owner, group and mode
  } cases[] = {
      {"the owner given back", 0, {}, kOwner, kOwner, 07755, false, kOwner, kOwner, 07755},
      {"another user's file", kUser, {}, kOwner, kOwner, 07755, false, kUser, kUser, 01755},
      {"in its group", kUser, {kShared}, kOwner, kShared, 07755, false, kUser, kShared, 01755},
      {"a group the user is not in", kUser, {}, kUser, kOwner, 07755, false, kUser, kUser, 01755},
      {"a folder that gives its group", kUser, {}, kUser, kUser, 07755, true, kUser, kUser, 07755},
      {"set-group-id alone", kUser, {}, kUser, kUser, 02755, false, kUser, kUser, 02755},
      {"not the user's group", kUser, {}, kUser, kOwner, 02755, true, kUser, kOwner, 02755, true},
  };
  ASSERT_EQ(::chmod(QFile::encodeName(AFolder).constData(), 0755), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString folder = AFolder + c.Name + u'/', path = folder + "setid.ini";
    const QByteArray name = QFile::encodeName(path);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, kOwner), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.FolderGroup ? 02777 : 0777), 0);
    WriteBytes(path, "old");
    ASSERT_EQ(::chown(name.constData(), c.OldOwner, c.OldGroup), 0);
    ASSERT_EQ(::chmod(name.constData(), c.OldMode), 0);
    const auto replace = [&] { return AReplace(path); };
    EXPECT_EQ(c.ReplacedBy == 0 ? replace() : RunsAs(c.ReplacedBy, replace, c.Groups), !c.Refused);
    struct stat info {};
    ASSERT_EQ(::stat(name.constData(), &info), 0);
    EXPECT_EQ(info.st_uid, c.NewOwner);
    EXPECT_EQ(info.st_gid, c.NewGroup);
    EXPECT_EQ(info.st_mode & 07777, c.NewMode);
    EXPECT_EQ(ReadBytes(path), c.Refused ? "old" : "new");
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"setid.ini"});
  }
}
