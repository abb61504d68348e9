// Tests of normal and resolved paths: "." and "..", links on the way, missing ends, and the
// inside test that a plug-in's paths go through. Fixture: a folder with a link out of it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/ResolvedPaths.h"

namespace {

TEST(ResolvedPaths, NormalisedDropsDotSegmentsAsText) {
  const std::pair<const char*, const char*> cases[] = {
      {"/a/./b//c/", "/a/b/c/"},
      {"/a/b/../../../x", "/x"},
      {"/a/..", "/"},
      {"a/../../b", "../b"},
      {"", ""},
      {"/", "/"},
      {"//", "/"},
      {".", ""},
      {"a/.", "a"},
      {"/a/..b/c./", "/a/..b/c./"},
      {"a/b", "a/b"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(PathNormalised(path), expected) << path;
}

class ResolvedPathsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = QDir(dir_.path()).canonicalPath() + "/root/";
    outside_ = QDir(dir_.path()).canonicalPath() + "/outside/";
    ASSERT_TRUE(QDir().mkpath(root_ + "sub") && QDir().mkpath(outside_));
    ASSERT_TRUE(QFile::link(outside_, root_ + "out"));
    ASSERT_TRUE(QFile::link(root_ + "sub", root_ + "in"));
  }

  QTemporaryDir dir_;
  QString root_, outside_;
};

TEST_F(ResolvedPathsTest, LinksAreFollowedAndMissingEndsAddedAsText) {
  EXPECT_EQ(PathResolved(root_ + "out/new/file.txt"), outside_ + "new/file.txt");
  EXPECT_EQ(PathResolved(root_ + "in/../x/"), root_ + "x/");
  EXPECT_EQ(PathResolved(root_ + "out/../root/sub"), root_ + "sub");
  EXPECT_EQ(PathResolved("relative/path"), "");
}

TEST_F(ResolvedPathsTest, InsideMeansInsideOnceResolved) {
  const struct {
    QString Path;
    bool Inside;
  } cases[] = {
      {root_, true},
      {root_ + "sub/a.txt", true},
      {root_ + "in/a.txt", true},  // a link that stays inside
      {root_ + "missing/deeper/", true},
      {root_ + "../outside/secret.txt", false},
      {root_ + "sub/../../outside/", false},
      {root_ + "out/secret.txt", false},
      {outside_, false},
      {root_.chopped(1) + "2/x", false},  // a sibling whose name begins like the root
      {"/etc/passwd", false},
      {"root/sub/", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PathIsWithinFolder(c.Path, root_), c.Inside) << c.Path.toStdString();
}

TEST_F(ResolvedPathsTest, LinksAreFoundFromTheBaseOn) {
  EXPECT_TRUE(PathHasLinkFrom(root_ + "out/x/", root_));
  EXPECT_TRUE(PathHasLinkFrom(root_ + "in/", root_));
  EXPECT_TRUE(PathHasLinkFrom(root_ + "in/", root_ + "in/"));  // the base itself
  EXPECT_FALSE(PathHasLinkFrom(root_ + "sub/missing/", root_));
  EXPECT_TRUE(PathHasLinkFrom(root_ + "out/../root/sub/", root_));  // passed on the way
  EXPECT_FALSE(PathHasLinkFrom(root_ + "sub/../sub/", root_));
  EXPECT_FALSE(PathHasLinkFrom(outside_, root_));
}

}  // namespace
