// Tests of TBatchPathList: paths below the root and outside it read back as added, rewritten
// entries replace them, and the prefix test agrees with the built path at every cut.

#include <gtest/gtest.h>

#include "batch/BatchPathList.h"

namespace {

const QString Root = QStringLiteral("/data/root/");

TBatchPathList Listed(const QStringList& APaths) {
  TBatchPathList list(Root);
  for (const QString& path : APaths) list.Add(path);
  return list;
}

TEST(BatchPathListTest, ReadsBackEveryPathInOrder) {
  const QStringList paths = {Root,
                             Root + QStringLiteral("a/"),
                             Root + QStringLiteral("a/b.txt"),
                             QStringLiteral("/elsewhere/c.txt"),
                             QString(),
                             Root + QStringLiteral("\u00e9t\u00e9.txt")};
  const TBatchPathList list = Listed(paths);
  ASSERT_EQ(list.Count(), paths.size());
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.At(i), paths[i]) << i;
}

TEST(BatchPathListTest, PutReplacesOnlyItsEntry) {
  TBatchPathList list = Listed({Root + QStringLiteral("a.txt"), Root + QStringLiteral("b.txt")});
  list.Put(0, QStringLiteral("/moved/a.txt"));
  list.Put(1, QString());
  EXPECT_EQ(list.At(0), QStringLiteral("/moved/a.txt"));
  EXPECT_EQ(list.At(1), QString());
  list.Add(Root + QStringLiteral("c.txt"));
  EXPECT_EQ(list.At(2), Root + QStringLiteral("c.txt"));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

// Every prefix of every path, the path itself, and near misses, inside the root, across its end and
// beyond it.
TEST(BatchPathListTest, PrefixAndEqualityAgreeWithTheBuiltPath) {
  TBatchPathList list = Listed({Root + QStringLiteral("sub/file.txt"), QStringLiteral("/data/r"),
                                Root + QStringLiteral("other.txt")});
  list.Put(2, Root + QStringLiteral("renamed/other.txt"));
  const QStringList probes = {QStringLiteral("/data/rooT/"), Root + QStringLiteral("sub/x"),
                              QStringLiteral("/x"), Root + QStringLiteral("sub/file.txt!")};
  for (int i = 0; i < list.Count(); ++i) {
    const QString path = list.At(i);
    for (qsizetype cut = 0; cut <= path.size(); ++cut)
      EXPECT_TRUE(list.StartsWith(i, QStringView(path).first(cut))) << i << " " << cut;
    for (const QString& probe : probes)
      EXPECT_EQ(list.StartsWith(i, probe), path.startsWith(probe))
          << i << " " << probe.toStdString();
    EXPECT_TRUE(list.Holds(i, path)) << i;
    EXPECT_FALSE(list.Holds(i, path.chopped(1))) << i;
    EXPECT_FALSE(list.Holds(i, path + u'x')) << i;
  }
}

}  // namespace
