// Tests of TModulesSetup: typed filters made patterns, adding with the category check, the
// filter choices' order, deleting and moving. Fixture: AppTest with a new project.

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/ModulesSetup.h"
#include "app/ProgramOptions.h"
#include "app/Project.h"
#include "batch/PluginStoredLibInfo.h"

namespace {

// Each test gets a fresh project loaded with an empty path and a TModulesSetup built on that
// project.
class ModulesSetupTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Project = std::make_unique<TProject>(Options, Language);
    Project->LoadProject(QString(), true);
    Setup = std::make_unique<TModulesSetup>(*Project);
  }
  // Setup is released before Project because it was built on *Project.
  void TearDown() override {
    Setup.reset();
    Project.reset();
    AppTest::TearDown();
  }

  static TPluginStoredLibInfo* Plugin(const char* AStrID) { return FindPluginByStrID(AStrID); }
  // The captions of the combinations in list order, used to check where adds, moves and deletes
  // leave them.
  QStringList Captions() const {
    QStringList result;
    for (int i = 0; i < Project->Combinations().Count(); ++i)
      result.append(Project->Combinations().Item(i).PatternMetaRef->PatType);
    return result;
  }

  TProgramOptions Options;
  std::unique_ptr<TProject> Project;
  std::unique_ptr<TModulesSetup> Setup;
};

// The cases show the rules: a leading "." gains "*", backslashes become "/" and a trailing one is
// dropped, "/" after the first character and the characters "[", "]" and "?" are removed, and a
// leading "/" selects folders.
TEST(TypedFilterPattern, MakesFileAndFolderPatterns) {
  const struct {
    const char* Typed;
    const char* Pattern;
    quint32 Category;
  } cases[] = {
      {".txt", "*.txt", kqPatCategoryFiles},     {"\\docs\\", "/docs", kqPatCategoryFolders},
      {"a/b", "ab", kqPatCategoryFiles},         {"[x]?.log", "x.log", kqPatCategoryFiles},
      {"/my/B*", "/myB*", kqPatCategoryFolders}, {"/", "/", kqPatCategoryFolders},
  };
  for (const auto& c : cases) {
    const TTypedFilter filter = TypedFilterPattern(c.Typed);
    EXPECT_EQ(filter.PatType, c.Pattern) << c.Typed;
    EXPECT_EQ(filter.CanWorkCategory, c.Category) << c.Typed;
  }
}

// The second argument is false here, so the text is treated as typed and converted as above; the
// fourth puts the new row at that index.
TEST_F(ModulesSetupTest, AddsTypedAndChosenPatternsWhereThePluginFits) {
  EXPECT_EQ(Setup->AddCombinationFromInput(".txt", false, Plugin("ab")), TModulesSetup::arAdded);
  // A typed text naming a registered pattern takes that record and its caption.
  EXPECT_EQ(Setup->AddCombinationFromInput("*.TXT", false, Plugin("ab")), TModulesSetup::arAdded);
  EXPECT_EQ(Setup->AddCombinationFromInput("\\docs", false, Plugin("test_Lister")),
            TModulesSetup::arAdded);
  // Inserted at the front.
  EXPECT_EQ(Setup->AddCombinationFromInput("*.*", true, Plugin("ab"), 0), TModulesSetup::arAdded);
  // "*.*" went in at index 0, and "*.TXT" took the already registered "*.txt" record and its
  // caption.
  EXPECT_EQ(Captions(), QStringList({"*.*", "*.txt", "*.txt", "/docs"}));
  // Row 3 holds "\docs", converted to "/docs" in the folders category.
  EXPECT_EQ(Project->Combinations().Item(3).PatternMetaRef->CanWorkCategory, kqPatCategoryFolders);
  EXPECT_TRUE(Project->HasProjectChanged());
}

// ":" and "/" are refused for "ab", and ":" for test_Lister too, although test_Lister was accepted
// for "/docs" above.
TEST_F(ModulesSetupTest, RefusesAPluginThatCannotWorkOnWhatThePatternSelects) {
  for (const char* pattern : {":", "/"})
    EXPECT_EQ(Setup->AddCombinationFromInput(pattern, true, Plugin("ab")), TModulesSetup::arRefused)
        << pattern;
  EXPECT_EQ(Setup->AddCombinationFromInput(":", true, Plugin("test_Lister")),
            TModulesSetup::arRefused);
  // The typed pattern stays registered although nothing was added.
  EXPECT_EQ(Setup->AddCombinationFromInput("/img", false, Plugin("ab")), TModulesSetup::arRefused);
  EXPECT_TRUE(Project->Patterns().Find("/img"));
  // Blank text or a null plug-in gives arNothing rather than arRefused.
  EXPECT_EQ(Setup->AddCombinationFromInput("  ", false, Plugin("ab")), TModulesSetup::arNothing);
  EXPECT_EQ(Setup->AddCombinationFromInput("*.log", false, nullptr), TModulesSetup::arNothing);
  // Neither refusals nor registering "/img" add a row or mark the project changed.
  EXPECT_EQ(Project->Combinations().Count(), 0);
  EXPECT_FALSE(Project->HasProjectChanged());
}

// The typed "*.zzz" is registered by the add but is not among the five choices.
TEST_F(ModulesSetupTest, FilterChoicesListTheProgramsPatternsByImageThenThePluginsByText) {
  Project->Patterns().AddPluginSuggestedPatterns();
  Setup->AddCombinationFromInput(".zzz", false, Plugin("ab"));
  QStringList choices;
  for (const TPatternMeta* meta : Setup->PatternChoices()) choices.append(meta->PatType);
  ASSERT_EQ(choices.size(), 5);
  // The first two are compared as a set, so their order between themselves is not fixed by this
  // test.
  EXPECT_EQ(QSet<QString>(choices.begin(), choices.begin() + 2), QSet<QString>({":", "/"}));
  EXPECT_EQ(choices.mid(2), QStringList({"*.*", "*.", "*.tst"}));
}

// Moving out of either end returns false and changes nothing.
TEST_F(ModulesSetupTest, DeletingSelectsTheSameIndexOrTheLastAndMovingStopsAtTheEnds) {
  for (const char* pattern : {"*.a", "*.b", "*.c"})
    Setup->AddCombinationFromInput(pattern, false, Plugin("ab"));
  EXPECT_FALSE(Setup->MoveCombination(0, -1));
  EXPECT_FALSE(Setup->MoveCombination(2, +1));
  EXPECT_TRUE(Setup->MoveCombination(0, +1));
  EXPECT_EQ(Captions(), QStringList({"*.b", "*.a", "*.c"}));
  // Deleting the last of 3 selects the new last row, 1; deleting row 0 of 2 keeps index 0; once
  // the list is empty, and again on the empty list, the result is -1.
  EXPECT_EQ(Setup->DeleteCombination(2), 1);
  EXPECT_EQ(Setup->DeleteCombination(0), 0);
  EXPECT_EQ(Captions(), QStringList({"*.a"}));
  EXPECT_EQ(Setup->DeleteCombination(0), -1);
  EXPECT_EQ(Setup->DeleteCombination(0), -1);
}

}  // namespace
