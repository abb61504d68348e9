// Which paths a run copies, and which a combination takes: one table over both rules, each row
// made on disk in a temporary root of its own.

#include <brindle/plugin.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>

#include "batch/BatchRouting.h"
#include "foundation/FolderAnchor.h"
#include "rtl/StringList.h"
#include "testutil/CaseName.h"
#include "testutil/Files.h"

namespace {

using CaseNames::PrintTo;

using enum TkqPathKind;  // what lies at a row's path

constexpr quint32 Files = cwcFiles;
constexpr quint32 Folders = cwcFolders;
constexpr quint32 RootFolder = cwcRootFolder;

struct RouteCase {
  const char* Name;
  const char* Filters;  // space-separated
  const char* Path;     // relative to the root; "" is the root
  TkqPathKind Disk;     // what lies at the path now
  quint32 PluginKinds;
  bool Copied;  // by a copy of only handled paths
  bool Taken;   // counted, and handed to the plug-in
};

class RoutingTest : public testing::TestWithParam<RouteCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    RootPath = Dir.path() + u'/';
    const RouteCase& c = GetParam();
    const QString path = RootPath + c.Path;
    if (c.Disk == Folder) {
      ASSERT_TRUE(QDir().mkpath(path));
    } else if (c.Disk == File) {
      ASSERT_TRUE(QDir().mkpath(path.left(path.lastIndexOf(u'/'))));
      WriteBytes(path, "x");
    }
  }
  QTemporaryDir Dir;
  QString RootPath;
};

TEST_P(RoutingTest, SaysWhetherThePathIsCopiedAndWhetherTheCombinationTakesIt) {
  const RouteCase& c = GetParam();
  const QStringList filters = QString::fromUtf8(c.Filters).split(u' ');
  TStringList patterns;
  patterns.AddStrings(filters);
  const QString path = RootPath + c.Path;
  const TkqFolderAnchor anchor(RootPath);

  EXPECT_EQ(FiltersMayTakePath(path, patterns, RootPath), c.Copied);
  EXPECT_EQ(std::any_of(filters.begin(), filters.end(),
                        [&](const QString& AFilter) {
                          return CombinationTakesPath(AFilter, c.PluginKinds, RootPath, path,
                                                      anchor);
                        }),
            c.Taken);
  // The count gives the kind its walk read; it must decide as the hand-out that asks the disk.
  EXPECT_EQ(std::any_of(filters.begin(), filters.end(),
                        [&](const QString& AFilter) {
                          return CombinationTakesPath(AFilter, c.PluginKinds, RootPath, path,
                                                      c.Disk);
                        }),
            c.Taken);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, RoutingTest,
    testing::Values(
        // The root goes by ":" alone, to a plug-in that works on the root.
        RouteCase{"RootByColon", ":", "", Folder, RootFolder, true, true},
        RouteCase{"RootNotByFolderOrFileFilters", "/ *.*", "", Folder, RootFolder, false, false},
        RouteCase{"RootNotToAPluginOfOtherKinds", ":", "", Folder, Files | Folders, true, false},
        // Files by extension, "*.*", "*." and masks.
        RouteCase{"FileByExtensionIgnoringCase", "*.html", "Page.HTML", File, Files, true, true},
        RouteCase{"FileByAllFiles", "*.*", "Page.HTML", File, Files, true, true},
        RouteCase{"FileByMask", "p*.h*", "Page.HTML", File, Files, true, true},
        RouteCase{"FileWithExtensionNotByNoExtension", "*.", "Page.HTML", File, Files, false,
                  false},
        RouteCase{"FileNotByFolderMask", "/p*", "Page.HTML", File, Files, false, false},
        RouteCase{"FileWithoutExtensionByNoExtension", "*.", "README", File, Files, true, true},
        RouteCase{"FileWithoutExtensionByFolderMask", "/READ*", "README", File, Files, true, true},
        RouteCase{"FileWithoutExtensionNotByMask", "READ*", "README", File, Files, false, false},
        RouteCase{"FileInSubfolderByExtension", "*.TXT", "sub/a.txt", File, Files, true, true},
        RouteCase{"FileNotToAFolderPlugin", "*.*", "Page.HTML", File, Folders, true, false},
        // Folders by "/" and folder masks; a mask meets a folder whose name holds a ".", and
        // the plug-in's kinds decide.
        RouteCase{"FolderBySlash", "/", "img/", Folder, Folders, true, true},
        RouteCase{"FolderByFolderMask", "/i*", "img/", Folder, Folders, true, true},
        RouteCase{"FolderNotByMask", "i*", "img/", Folder, Folders, false, false},
        RouteCase{"FolderNotToAFilePlugin", "/", "img/", Folder, Files, true, false},
        RouteCase{"FolderWithDotByMask", "ver*", "ver.2/", Folder, Folders, true, true},
        RouteCase{"FolderWithDotByAllFiles", "*.*", "ver.2/", Folder, Folders, true, true},
        RouteCase{"FolderWithDotNotToAFilePlugin", "*.*", "ver.2/", Folder, Files, true, false},
        RouteCase{"FolderWithDotNotByFolderMask", "/ver*", "ver.2/", Folder, Folders, false, false},
        // The copy judges by the walk's naming; a combination asks the disk: a path gone since,
        // or a file an earlier plug-in put a folder in place of.
        RouteCase{"VanishedFileByExtension", "*.txt", "gone.txt", Missing, Files, true, true},
        RouteCase{"VanishedFileByAllFiles", "*.*", "gone", Missing, Files, true, false},
        RouteCase{"VanishedFileNotBySlash", "/", "gone", Missing, Files | Folders, false, false},
        RouteCase{"VanishedFolderBySlash", "/", "gone/", Missing, Folders, true, false},
        RouteCase{"VanishedFolderNotByAllFiles", "*.*", "gone/", Missing, Folders, false, false},
        RouteCase{"FileNowAFolderNotByNoExtension", "*.", "data", Folder, Files, true, false}),
    TCaseName());

}  // namespace
