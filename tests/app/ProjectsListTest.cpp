// Tests of the recent-projects list: start-up trimming, adding, removing and reading entries.
// Fixture: a bound TStringList and project files in a temporary folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "app/ProjectsList.h"
#include "foundation/Errors.h"
#include "rtl/StringList.h"
#include "testutil/Files.h"
#include "testutil/QtPrint.h"

namespace {

// Each test binds List through ProjectsListInit, and TearDown releases that binding before List, a
// member, is destroyed.
class ProjectsListTest : public testing::Test {
 protected:
  void TearDown() override { ProjectsList_Finalize(); }

  // Existing files a.tvx .. e.tvx, in order.
  QStringList MakeFiles() {
    QStringList paths;
    for (const char* name : {"a.tvx", "b.tvx", "c.tvx", "d.tvx", "e.tvx"}) {
      paths << Dir.filePath(name);
      // Empty files are enough, since the tests only need the paths to exist.
      WriteBytes(paths.last(), "");
    }
    return paths;
  }

  QTemporaryDir Dir;
  TStringList List;
};

TEST_F(ProjectsListTest, InitDropsMissingFilesThenTrims) {
  QStringList paths = MakeFiles();
  List.AddStrings(paths);
  ProjectsListInit(3, false, &List);
  EXPECT_EQ(List.ToQStringList(), paths.mid(0, 3));

  List.Clear();
  List.AddStrings(paths);
  // The missing path sits at index 1. It is dropped before the limit of 3 is applied, so three
  // existing paths remain rather than two.
  List.Insert(1, Dir.filePath("missing.tvx"));
  ProjectsListInit(3, false, nullptr);  // keeps the bound list
  EXPECT_EQ(List.ToQStringList(), paths.mid(0, 3));

  // A limit of 0 empties the list.
  ProjectsListInit(0, false, nullptr);
  EXPECT_EQ(List.Count(), 0);
}

TEST_F(ProjectsListTest, InitWithoutAnyListRaises) {
  EXPECT_THROW(ProjectsListInit(3, false, nullptr), EkqParamOutOfValidRangeError);
}

TEST_F(ProjectsListTest, AddMovesEqualEntriesFirstAndKeepsTheirSpelling) {
  ProjectsListInit(3, false, &List);
  ProjectsListAdd("/p/One.tvx");
  ProjectsListAdd("/p/two.tvx");
  // Matching ignores case: the earlier entry moves to the front with its own spelling, and no
  // duplicate is added.
  ProjectsListAdd("/p/ONE.TVX");
  EXPECT_EQ(List.ToQStringList(), QStringList({"/p/One.tvx", "/p/two.tvx"}));
  // An empty path is ignored. The two adds that follow push the list past 3, which drops the
  // oldest entry, /p/two.tvx.
  ProjectsListAdd("");
  ProjectsListAdd("/p/3.tvx");
  ProjectsListAdd("/p/4.tvx");
  EXPECT_EQ(List.ToQStringList(), QStringList({"/p/4.tvx", "/p/3.tvx", "/p/One.tvx"}));

  // Removal ignores case as well.
  ProjectsListRemove("/P/3.TVX");
  EXPECT_EQ(List.ToQStringList(), QStringList({"/p/4.tvx", "/p/One.tvx"}));
  EXPECT_EQ(ProjectsListGet(1), "/p/One.tvx");
  // Indexes out of range, above or below, give an empty string.
  EXPECT_EQ(ProjectsListGet(2), "");
  EXPECT_EQ(ProjectsListGet(-1), "");
  EXPECT_EQ(ProjectsListStrings(), &List);
}

}  // namespace
