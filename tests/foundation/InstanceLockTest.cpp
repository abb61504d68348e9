// Tests of the install mutexes: a forked second process owns nothing, and unsafe lock folders and
// names are refused. Fixture: XDG_RUNTIME_DIR and TMPDIR pointed at folders of the test's own.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/Errors.h"
#include "foundation/InstanceLock.h"

namespace {

const QString kName = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

bool LockFileExists(const QString& AFolder) {
  return QFileInfo::exists(AFolder + QStringLiteral("/") + kName + QStringLiteral(".lock"));
}

// Whether a freshly forked process gets the mutex: 1 owns it, 0 owns nothing, -1 failed.
int OtherProcessCreates(const QString& AName) {
  const pid_t child = fork();
  if (child == 0) _exit(CreateInstallMutex(AName) ? 1 : 0);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Points XDG_RUNTIME_DIR and TMPDIR at folders of the test's own.
class InstallMutexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime_.isValid() && temp_.isValid());
    saved_runtime_ = qgetenv("XDG_RUNTIME_DIR");
    saved_temp_ = qgetenv("TMPDIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    qputenv("TMPDIR", QFile::encodeName(temp_.path()));
  }
  void TearDown() override {
    UKkqWinAppInstallMutex_Finalize();
    Restore("XDG_RUNTIME_DIR", saved_runtime_);
    Restore("TMPDIR", saved_temp_);
  }
  static void Restore(const char* AVar, const QByteArray& AValue) {
    if (AValue.isNull()) {
      qunsetenv(AVar);
    } else {
      qputenv(AVar, AValue);
    }
  }
  QString FallbackPath() const {
    return temp_.path() + QStringLiteral("/brindle-") + QString::number(geteuid());
  }

  QTemporaryDir runtime_;
  QTemporaryDir temp_;
  QByteArray saved_runtime_;
  QByteArray saved_temp_;
};

TEST_F(InstallMutexTest, SecondProcessOwnsNothingAndLeavesTheFirstAlone) {
  EXPECT_EQ(OtherProcessCreates(kName), 1);  // released when that process ended
  ASSERT_TRUE(CreateInstallMutex(kName));
  EXPECT_TRUE(LockFileExists(runtime_.path()));
  EXPECT_EQ(OtherProcessCreates(kName), 0);
  EXPECT_EQ(OtherProcessCreates(kName), 0);  // the first owner still holds it
  EXPECT_FALSE(CreateInstallMutex(kName));   // a second call in the owner owns nothing more
  EXPECT_EQ(OtherProcessCreates(QStringLiteral("other-name")), 1);
  UKkqWinAppInstallMutex_Finalize();
  EXPECT_EQ(OtherProcessCreates(kName), 1);
}

TEST_F(InstallMutexTest, FallsBackToAPrivateFolderBelowTemp) {
  qunsetenv("XDG_RUNTIME_DIR");
  ASSERT_TRUE(CreateInstallMutex(kName));
  EXPECT_EQ(PrivateRuntimeFolder(), FallbackPath());
  struct stat info {};
  ASSERT_EQ(stat(QFile::encodeName(FallbackPath()).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(LockFileExists(FallbackPath()));
  EXPECT_EQ(OtherProcessCreates(kName), 0);
}

TEST_F(InstallMutexTest, RuntimeFolderOthersCanEnterIsNotUsed) {
  ASSERT_EQ(chmod(QFile::encodeName(runtime_.path()).constData(), 0777), 0);
  EXPECT_EQ(PrivateRuntimeFolder(), FallbackPath());
  ASSERT_TRUE(CreateInstallMutex(kName));
  EXPECT_FALSE(LockFileExists(runtime_.path()));
}

TEST_F(InstallMutexTest, SharedFallbackFolderIsRefused) {
  qunsetenv("XDG_RUNTIME_DIR");
  const QByteArray fallback = QFile::encodeName(FallbackPath());
  ASSERT_EQ(mkdir(fallback.constData(), 0700), 0);
  ASSERT_EQ(chmod(fallback.constData(), 01777), 0);
  EXPECT_TRUE(PrivateRuntimeFolder().isEmpty());
  EXPECT_FALSE(CreateInstallMutex(kName));
  EXPECT_TRUE(QDir(FallbackPath()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(InstallMutexTest, SymlinkedFallbackFolderIsRefused) {
  qunsetenv("XDG_RUNTIME_DIR");
  QTemporaryDir elsewhere;
  ASSERT_TRUE(QFile::link(elsewhere.path(), FallbackPath()));
  EXPECT_FALSE(CreateInstallMutex(kName));
  EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

TEST_F(InstallMutexTest, ForeignFallbackFolderIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
  qunsetenv("XDG_RUNTIME_DIR");
  const QByteArray fallback = QFile::encodeName(FallbackPath());
  ASSERT_EQ(mkdir(fallback.constData(), 0700), 0);
  ASSERT_EQ(chown(fallback.constData(), 4242, 4242), 0);
  EXPECT_FALSE(CreateInstallMutex(kName));
}

TEST_F(InstallMutexTest, NamesThatCouldLeaveTheFolderRaise) {
  for (const char* name : {"", "../x", "a/b", ".hidden", "a b", "\xC3\xA9"}) {
    EXPECT_THROW(CreateInstallMutex(QString::fromUtf8(name)), EkqParamOutOfValidRangeError) << name;
  }
}

// The data folder's mark: a second process is refused while the first holds it; the owner may
// ask again, and a folder without room for the file refuses nobody.
TEST_F(InstallMutexTest, AFolderMarkRefusesOnlyAnotherProcess) {
  QTemporaryDir data;
  const auto otherProcessIsRefused = [&] {
    const pid_t child = fork();
    if (child == 0) {
      UKkqWinAppInstallMutex_Finalize();  // what it inherited is the parent's
      _exit(CreateFolderInstallMutex(data.path(), kName) ? 0 : 1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 1;
  };
  EXPECT_FALSE(otherProcessIsRefused());
  ASSERT_TRUE(CreateFolderInstallMutex(data.path(), kName));
  EXPECT_TRUE(LockFileExists(data.path()));
  EXPECT_TRUE(CreateFolderInstallMutex(data.path(), kName));
  EXPECT_TRUE(otherProcessIsRefused());
  UKkqWinAppInstallMutex_Finalize();
  EXPECT_FALSE(otherProcessIsRefused());
  EXPECT_TRUE(CreateFolderInstallMutex(data.path() + "/missing", kName));
}

}  // namespace
