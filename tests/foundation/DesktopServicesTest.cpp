// Tests of moving paths to the trash by mask or whole. Fixture: a home folder of its own, so the
// trash lies in the test's folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "foundation/DesktopServices.h"
#include "testutil/Env.h"
#include "testutil/Files.h"

namespace {

// A home folder of its own, so that the trash is inside the test's folder.
class ShellDeleteTest : public testing::Test {
 protected:
  // The work tree is built only once the temporary home exists.
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    MakeWork();
  }

  // Each file holds its own relative name as its bytes, so a file in the trash can still be told
  // by what it holds.
  void MakeWork() {
    QDir(home_.path()).mkpath(QStringLiteral("work/sub"));
    for (const char* name : {"work/a.txt", "work/B.LOG", "work/c.log", "work/README",
                             "work/.hidden", "work/sub/inner.txt"})
      WriteBytes(home_.filePath(QString::fromLatin1(name)), name);
  }

  QString Work(const QString& name = QString()) const {
    return home_.filePath(QStringLiteral("work/") + name);
  }

  // The names left in the work folder and the names that reached the trash, sorted.
  QStringList Left() const { return Names(Work()); }
  // The trash lies under XDG_DATA_HOME, which data_env_ points into the test's folder.
  QStringList Trashed() const { return Names(home_.filePath(QStringLiteral("data/Trash/files"))); }

  static QStringList Names(const QString& folder) {
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
  }

  // home_ is declared before both ScopedEnv members, so its path exists when they are built.
  // Members are destroyed in reverse order, so the variables are restored before the folder goes.
  QTemporaryDir home_;
  ScopedEnv home_env_{"HOME", home_.path().toLocal8Bit()};
  ScopedEnv data_env_{"XDG_DATA_HOME", home_.filePath(QStringLiteral("data")).toLocal8Bit()};
};

}  // namespace

TEST_F(ShellDeleteTest, MasksChooseWhatGoesToTheTrash) {
  struct Case {
    const char* mask;
    bool folders_too;
    QStringList left;
  };
  // The expected cases: "*.*" takes every file, README and .hidden included, and takes sub too
  // when folders count. "*.log" leaves B.LOG, while "re*.*" takes README. "s*" matches only the
  // folder sub, so nothing moves.
  for (const Case& c : {
           Case{"*.*", false, {"sub"}},
           Case{"*.*", true, {}},
           Case{"*.log", false, {".hidden", "README", "a.txt", "sub"}},
           Case{"re*.*", false, {".hidden", "B.LOG", "a.txt", "c.log", "sub"}},
           Case{"?.txt", false, {".hidden", "B.LOG", "README", "c.log", "sub"}},
           Case{"s*", false, {".hidden", "B.LOG", "README", "a.txt", "c.log", "sub"}},
       }) {
    MakeWork();
    // The work folder has six top-level entries, so fewer than six left means the mask matched and
    // the call must report true.
    const bool matched = c.left.size() < 6;
    EXPECT_EQ(ShellDeletePath(Work(QString::fromLatin1(c.mask)), c.folders_too, true), matched)
        << c.mask;
    EXPECT_EQ(Left(), c.left) << c.mask;
    // Both the work folder and the trash are removed so that the next case starts from a fresh
    // tree with an empty trash.
    QDir(Work()).removeRecursively();
    QDir(home_.filePath(QStringLiteral("data"))).removeRecursively();
  }
}

TEST_F(ShellDeleteTest, SinglePathsGoToTheTrashWhole) {
  EXPECT_TRUE(ShellDeletePath(Work(QStringLiteral("a.txt")), false, true));
  // With the trailing slash the folder goes to the trash whole, even though folders_too is false.
  EXPECT_TRUE(ShellDeletePath(Work(QStringLiteral("sub/")), false, true));
  EXPECT_EQ(Left(), (QStringList{".hidden", "B.LOG", "README", "c.log"}));
  EXPECT_EQ(Trashed(), (QStringList{"a.txt", "sub"}));
  EXPECT_EQ(ReadBytes(home_.filePath(QStringLiteral("data/Trash/files/sub/inner.txt"))),
            "work/sub/inner.txt");
}

TEST_F(ShellDeleteTest, MissingPathsAreFailures) {
  EXPECT_FALSE(ShellDeletePath(Work(QStringLiteral("missing.txt")), false, true));
  EXPECT_FALSE(ShellDeletePath(Work(QStringLiteral("*.none")), true, true));
  EXPECT_FALSE(ShellDeletePath(home_.filePath(QStringLiteral("nowhere/*.*")), true, true));
  // None of the failed calls moved anything, so all six entries remain.
  EXPECT_EQ(Left().size(), 6);
}
