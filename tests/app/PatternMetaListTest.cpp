// Tests of TPatternMetaList: patterns registered once without regard to case, the plug-ins'
// suggested patterns and pattern descriptions. Fixture: AppTest with the program's patterns.

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/PatternMetaList.h"

namespace {

// Each test starts from the program's own patterns, such as ":" and "*.*".
class PatternMetaListTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Patterns.AddAppPatterns();
  }

  TPatternMetaList Patterns;
};

TEST_F(PatternMetaListTest, PatternsAreRegisteredOnceWithoutRegardToCase) {
  TPatternMeta* first = Patterns.AddPatternMeta("*.Dat", patUser, kqPatCategoryFiles, -1);
  // The second add differs only in case, so it returns the first record, and that record keeps
  // patUser.
  EXPECT_EQ(Patterns.AddPatternMeta("*.DAT", patPlugin, kqPatCategoryFolders, 3), first);
  EXPECT_EQ(first->PatAddType, patUser);
  EXPECT_EQ(Patterns.Find(":")->CanWorkCategory, kqPatCategoryRoot);
  EXPECT_EQ(Patterns.Find("*.*")->PatDescription(), "All Files");

  Patterns.AddPluginSuggestedPatterns();
  ASSERT_NE(Patterns.Find("*.tst"), nullptr);
  EXPECT_EQ(Patterns.Find("*.tst")->PatAddType, patPlugin);
  EXPECT_EQ(Patterns.Find("*.tst")->PatDescription(), "*.TST file");

  // For patterns not registered, the description is the upper-cased text plus " directory" after a
  // leading "/", otherwise " file"; ":" gets an empty one.
  EXPECT_EQ(TPatternMetaList::PatternDescription("/myB*"), "/MYB* directory");
  EXPECT_EQ(TPatternMetaList::PatternDescription("my*.~*"), "MY*.~* file");
  EXPECT_EQ(TPatternMetaList::PatternDescription(":"), "");
  EXPECT_FALSE(TPatternMetaList::PatternDescription("*.txt").isEmpty());
}

}  // namespace
