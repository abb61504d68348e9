// Tests of the plug-in list: display order, shortened plug-in paths, and lookup and reload by
// identifier (on HostTest with the recording built-in).

#include "BatchTestSupport.h"
#include "batch/PluginDiscovery.h"
#include "batch/PluginList.h"
#include "rtl/StringList.h"

namespace {

// Sorts a copy of the shown names with SortPluginDisplayNames and returns them in the resulting
// order.
QStringList DisplayOrder(const QStringList& AShownNames) {
  TStringList list;
  list.AddStrings(AShownNames);
  SortPluginDisplayNames(list);
  return list.ToQStringList();
}

TEST(PluginDisplayOrderTest, SharedObjectsComeFirstAndBuiltInsByName) {
  // The one External shared object sorts ahead of every Internal built-in, and the built-ins
  // follow alphabetically.
  EXPECT_EQ(DisplayOrder({"Internal/ZipCompress/", "Internal/DeleteFiles/", "Internal/NoOp/",
                          "Internal/TextReplacer/", "External/Foo/foo.so", "Internal/FtpUploader/",
                          "Internal/ImageEffects/", "Internal/ListDirInHtml/",
                          "Internal/ListPaths/", "Internal/PathNameFixer/", "Internal/RunOther/",
                          "Internal/SendEmail/", "Internal/WebPageOptimizer/"}),
            (QStringList{"External/Foo/foo.so", "Internal/DeleteFiles/", "Internal/FtpUploader/",
                         "Internal/ImageEffects/", "Internal/ListDirInHtml/", "Internal/ListPaths/",
                         "Internal/NoOp/", "Internal/PathNameFixer/", "Internal/RunOther/",
                         "Internal/SendEmail/", "Internal/TextReplacer/",
                         "Internal/WebPageOptimizer/", "Internal/ZipCompress/"}));
}

TEST(PluginDisplayOrderTest, SharedObjectsGoByTheirPathsWithoutRegardToCase) {
  // Compared case-insensitively, "a/deeper/c.so" precedes "a/Y.so" since 'd' < 'y', and "loose.so"
  // follows "B/b.so" since 'l' > 'b'.
  EXPECT_EQ(DisplayOrder({"External/B/b.so", "External/loose.so", "External/a/z.so",
                          "External/a/deeper/c.so", "External/a/Y.so"}),
            (QStringList{"External/a/deeper/c.so", "External/a/Y.so", "External/a/z.so",
                         "External/B/b.so", "External/loose.so"}));
}

TEST(FixPluginPNTest, CutsTheFolderAndTheModulesRoot) {
  // kqAppDirModules is a global, so it is cleared again at the end of this test.
  kqAppDirModules = QStringLiteral("/opt/t/modules/");
  const QString so = QStringLiteral("/opt/t/modules/External/Foo/foo.so");
  // In these calls the third argument strips the modules root, giving the path relative to it.
  EXPECT_EQ(FixPluginPN(so, false, false, true, true), QStringLiteral("External/Foo/foo.so"));
  EXPECT_EQ(FixPluginPN(so, true, false, true, true), QStringLiteral("External/Foo/foo.so"));
  // With the second argument set and the third clear, the result is the containing folder with the
  // root kept.
  EXPECT_EQ(FixPluginPN(so, false, true, false, false),
            QStringLiteral("/opt/t/modules/External/Foo"));
  // A built-in path ends in a slash, so cutting to the folder drops only that slash before the
  // root is removed.
  EXPECT_EQ(FixPluginPN("/opt/t/modules/Internal/NoOp/", false, true, true, false),
            QStringLiteral("Internal/NoOp"));
  kqAppDirModules.clear();
}

using PluginListTest = HostTest;

TEST_F(PluginListTest, FindsByExactIdentifierAndReloadsWithoutDoubles) {
  RegisterTestBuiltin();
  LoadPluginList();
  ASSERT_NE(FindPluginByStrID("test_TestBuiltin"), nullptr);
  // The identifier lookup is case-sensitive.
  EXPECT_EQ(FindPluginByStrID("TEST_TestBuiltin"), nullptr);
  EXPECT_EQ(AllPluginLibsPropIDs->Count(), 6);

  // FreeAllPlugins empties the libraries and shown names, so the second LoadPluginList starts from
  // nothing and yields 6 identifiers again, not 12.
  FreeAllPlugins();
  EXPECT_TRUE(AllPluginLibs->empty());
  EXPECT_EQ(AllPluginLibsShownNames->Count(), 0);
  LoadPluginList();
  EXPECT_EQ(AllPluginLibsPropIDs->Count(), 6);
  EXPECT_EQ(AllPluginLibsPropIDs->IndexOf("test_TestBuiltin_Grid_Table"), 3);
}

}  // namespace
