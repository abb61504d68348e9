#pragma once

// Running a check in a child process, also as another user, and the check that a writer which
// replaces a file hands the set-id bits on only with the owner and group. Test thread only; the
// user switch needs root.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "testutil/Files.h"

// Runs ARun in a child process; whether it returned true there.
inline bool RunsInChild(const std::function<bool()>& ARun) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(ARun() ? 0 : 1);
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// Runs ARun in a child process as the user and group AId, in no other group; whether it returned
// true there.
inline bool RunsAs(uid_t AId, const std::function<bool()>& ARun) {
  return RunsInChild([&] {
    return ::setgroups(0, nullptr) == 0 && ::setresgid(AId, AId, AId) == 0 &&
           ::setresuid(AId, AId, AId) == 0 && ARun();
  });
}

// AReplace puts "new" under a path in a subfolder of AFolder, which it makes, over a file with
// every mode bit of a program's file set (set-id and sticky). The set-user-id and set-group-id
// bits go along only where the new file gets the old owner and group: not for a user who cannot
// give the new file the old one's owner (another user's file in a folder anyone may write) or
// group (one the user is not in). A new file made with another group (its folder's) is given the
// old one's where it may. The permission and sticky bits always go along. Needs root.
inline void ExpectSetIdBitsGoAlongOnlyWithTheOwnerAndGroup(
    const QString& AFolder, const std::function<bool(const QString&)>& AReplace) {
  constexpr uid_t kOwner = 4242, kUser = 4343;
  const struct {
    const char* Name;
    uid_t ReplacedBy;  // 0: root, who may give the new file any owner
    uid_t OldOwner, OldGroup;
    bool FolderGroup;  // new files in the folder take its group, kOwner
    uid_t NewOwner, NewGroup;
    mode_t NewMode;
  } cases[] = {
      {"the owner given back", 0, kOwner, kOwner, false, kOwner, kOwner, 07755},
      {"another user's file", kUser, kOwner, kOwner, false, kUser, kUser, 01755},
      {"a group the user is not in", kUser, kUser, kOwner, false, kUser, kUser, 01755},
      {"a folder that gives its group", kUser, kUser, kUser, true, kUser, kUser, 07755},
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
    ASSERT_EQ(::chmod(name.constData(), 07755), 0);
    const auto replace = [&] { return AReplace(path); };
    EXPECT_TRUE(c.ReplacedBy == 0 ? replace() : RunsAs(c.ReplacedBy, replace));
    struct stat info {};
    ASSERT_EQ(::stat(name.constData(), &info), 0);
    EXPECT_EQ(info.st_uid, c.NewOwner);
    EXPECT_EQ(info.st_gid, c.NewGroup);
    EXPECT_EQ(info.st_mode & 07777, c.NewMode);
    EXPECT_EQ(ReadBytes(path), "new");
  }
}
