// Tests of TCombinationList: stored combinations read and written, entries dropped, damaged
// streams, edits and patterns that fit plug-ins. Fixture: AppTest with the program's patterns.

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/CombinationList.h"
#include "batch/PluginStoredLibInfo.h"
#include "rtl/Exception.h"

namespace {

// Before each test the program's own patterns are added; List refers to Patterns, which is
// declared first so that it is built before List.
class CombinationListTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Patterns.AddAppPatterns();
  }

  // This is used only with ids the tests expect to be installed, "ab" and "test_Lister".
  TPluginStoredLibInfo& Plugin(const char* AStrID) { return *FindPluginByStrID(AStrID); }
  QString PatternOf(int AIndex) { return List.Item(AIndex).PatternMetaRef->PatType; }

  // One stored combination of the lister with the given property entries.
  static QByteArray ListerCombination(const QString& APattern, const QByteArray& AProps,
                                      int APropCount) {
    // The layout is the pattern string, byte 1 (a plug-in follows, where 0 means none), the
    // plug-in id, the property count, then the property bytes. The count is written as given, so
    // damaged cases can make it disagree with AProps.
    return U8(APattern) + '\x01' + U8("test_Lister") + Int32(APropCount) + AProps;
  }

  TPatternMetaList Patterns;
  TCombinationList List{Patterns};
};

TEST_F(CombinationListTest, TheStoredExampleRoundTrips) {
  const QString hex = QStringLiteral("000000006261BFBBEF00000005012A2E2ABFBBEF0000000600000001");
  // Loading and then saving must give back the same hex text, one "*.*" combination with "ab" and
  // no properties.
  List.LoadFromHexStr(hex);
  ASSERT_EQ(List.Count(), 1);
  EXPECT_EQ(PatternOf(0), "*.*");
  EXPECT_EQ(List.Item(0).PluginLibRef, &Plugin("ab"));
  EXPECT_TRUE(List.Item(0).PropDataPerstList.empty());
  EXPECT_EQ(List.SaveToHexStr(), hex);
}

// The others are noted as left out, as they cannot run.
TEST_F(CombinationListTest, KeepsOnlyCombinationsOfInstalledPluginsThatFitTheirPattern) {
  const QByteArray options = Int32(1) + S8("SORTED");
  // The five combinations are "*.txt" with no plug-in, "/img" with "ab", "*.log" with a missing
  // plug-in, "/docs" with the lister, and "*.TXT" with "ab". Only the last two are kept.
  const QByteArray stream =
      Int32(5) + U8("*.txt") +
      '\x00' +  // no plug-in: not kept, the next one starts after this byte
      U8("/img") + '\x01' + U8("ab") + Int32(0) +  // files only: a folder pattern is dropped
      U8("*.log") + '\x01' + U8("missing") + Int32(1) + U8("X") + Int32(2) + "zz" +
      ListerCombination(
          "/docs", U8("Options") + Int32(options.size()) + options + U8("Edit") + Int32(0), 2) +
      U8("*.TXT") + '\x01' + U8("ab") + Int32(0);
  TMemoryStream memory(stream);
  List.LoadFromStream(memory);

  ASSERT_EQ(List.Count(), 2);
  EXPECT_EQ(PatternOf(0), "/docs");
  EXPECT_EQ(List.Item(0).PatternMetaRef->CanWorkCategory, kqPatCategoryFolders);
  EXPECT_EQ(List.Item(0).FindPropData("Options")->Bytes(), options);
  EXPECT_EQ(List.Item(0).FindPropData("Options")->Position(), 0);
  EXPECT_TRUE(List.Item(0).FindPropData("Edit")->Bytes().isEmpty());
  // "*.TXT" is the pattern registered by the first combination, with its spelling.
  EXPECT_EQ(PatternOf(1), "*.txt");
  // The whole stream is read, so the property bytes of the missing plug-in's combination ("X", two
  // bytes "zz") were skipped rather than stopping the read.
  EXPECT_EQ(memory.Position(), memory.Size());

  // The two that name a plug-in which cannot run them are noted, and logged; not the empty one.
  QStringList leftOut;
  for (const TLeftOutCombination& combination : List.LeftOut())
    leftOut << combination.Description();
  EXPECT_EQ(leftOut, (QStringList{"The combination of the filter \"/img\" with the plugin \"ab\" "
                                  "was left out: the plugin does not work on the paths the filter "
                                  "matches.",
                                  "The combination of the filter \"*.log\" with the plugin "
                                  "\"missing\" was left out: no such plugin is installed, or it "
                                  "was left out when the program started."}));
  for (const QString& description : leftOut) EXPECT_TRUE(ProgramLogText().contains(description));
  // Clear also empties the list of left-out combinations.
  List.Clear();
  EXPECT_TRUE(List.LeftOut().isEmpty());
}

TEST_F(CombinationListTest, DropsPatternsHoldingControlCharactersWithALogLine) {
  // fromUtf16 with length 6 keeps the three NUL characters inside the first pattern; the second
  // pattern holds 0x01. Only "*.txt" survives, and two log lines are written.
  const QByteArray stream =
      Int32(3) + ListerCombination(QString::fromUtf16(u"*\0\0\0.d", 6), U8("Edit") + Int32(0), 1) +
      ListerCombination(QStringLiteral("*.t\x01t"), QByteArray(), 0) +
      ListerCombination(QStringLiteral("*.txt"), QByteArray(), 0);
  TMemoryStream memory(stream);
  List.LoadFromStream(memory);
  ASSERT_EQ(List.Count(), 1);
  EXPECT_EQ(PatternOf(0), "*.txt");
  EXPECT_EQ(Patterns.Count(), 5);  // the four of the program and "*.txt"
  EXPECT_EQ(ProgramLogText().count(QStringLiteral("holding control characters")), 2);
}

TEST_F(CombinationListTest, WritesEveryDeclaredPropertyInDeclarationOrder) {
  TCombinationList written(Patterns);
  TPatternInstanceData& item =
      written.AddCombinationItem(*Patterns.Find("/"), Plugin("test_Lister"));
  // Only "Edit" gets bytes, yet "Options" is still written, with count 0 and first, as it is
  // declared first.
  item.FindPropData("Edit")->WriteBuffer("abc", 3);
  TMemoryStream stream;
  written.SaveToStream(stream);
  EXPECT_EQ(stream.Bytes(),
            Int32(1) + ListerCombination(
                           "/", U8("Options") + Int32(0) + U8("Edit") + Int32(3) + "abc", 2));
  List.LoadFromHexStr(written.SaveToHexStr());
  EXPECT_EQ(List.SaveToHexStr(), written.SaveToHexStr());
}

TEST_F(CombinationListTest, DamagedStreamsRaiseAndLeaveTheListEmpty) {
  // The valid stream is one "*.*" combination with "ab" and no properties; each case breaks one
  // count or string of it.
  const QByteArray valid = Int32(1) + U8("*.*") + '\x01' + U8("ab") + Int32(0);
  struct Case {
    const char* Name;
    QString Hex;
  } cases[] = {
      {"odd length", Hex(valid).chopped(1)},
      {"not hex", Hex(valid).replace(0, 2, "G0")},
      {"truncated", Hex(valid.chopped(3))},
      {"negative combination count", Hex(Int32(-1) + valid.sliced(4))},
      {"combination count beyond the data", Hex(Int32(0x7FFFFFFF) + valid.sliced(4))},
      {"negative property count",
       Hex(Int32(1) + U8("*.*") + '\x01' + U8("test_Lister") + Int32(-2))},
      {"property count beyond the data",
       Hex(Int32(1) + U8("*.*") + '\x01' + U8("test_Lister") + Int32(1000) + U8("Options"))},
      {"negative data count",
       Hex(Int32(1) + ListerCombination("*.*", U8("Options") + Int32(-5), 1))},
      {"data count beyond the data",
       Hex(Int32(1) + ListerCombination("*.*", U8("Options") + Int32(9) + "abc", 1))},
      {"data count beyond the data of a plug-in that is not installed",
       Hex(Int32(1) + U8("*.*") + '\x01' + U8("missing") + Int32(1) + U8("X") + Int32(9) + "abc")},
      {"negative string count", Hex(Int32(1) + Int32(-4))},
      {"undeclared property", Hex(Int32(1) + ListerCombination("*.*", U8("Nope") + Int32(0), 1))},
  };
  for (const Case& c : cases) {
    // The list is given an item before each load, so a count of 0 shows that a failed load clears
    // what was there.
    List.AddCombinationItem(*Patterns.Find("*.*"), Plugin("ab"));
    EXPECT_THROW(List.LoadFromHexStr(c.Hex), Exception) << c.Name;
    EXPECT_EQ(List.Count(), 0) << c.Name;
  }
}

TEST_F(CombinationListTest, EmptyTextAndZeroCountGiveNoCombination) {
  // Empty text loads as no combinations, and the empty list saves as "00000000", a count of zero.
  List.LoadFromHexStr(QString());
  EXPECT_EQ(List.Count(), 0);
  List.LoadFromHexStr(QStringLiteral("00000000"));
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(List.SaveToHexStr(), "00000000");
}

TEST_F(CombinationListTest, EditsKeepOrderAndCheckIndices) {
  List.AddCombinationItem(*Patterns.Find("*.*"), Plugin("ab"));
  List.AddCombinationItem(*Patterns.Find("/"), Plugin("test_Lister"));
  // The last argument is the position, so the order becomes ":", "*.*", "/".
  List.AddCombinationItem(*Patterns.Find(":"), Plugin("test_Lister"), 0);
  EXPECT_EQ(PatternOf(0), ":");
  // After the exchange the order is "/", "*.*", ":"; Delete(1) then leaves "/" and ":", so index 2
  // is out of range, and so is inserting at 3.
  List.Exchange(0, 2);
  EXPECT_EQ(PatternOf(0), "/");
  EXPECT_EQ(PatternOf(2), ":");
  List.Delete(1);
  EXPECT_EQ(List.Count(), 2);
  EXPECT_THROW(List.Delete(2), EListError);
  EXPECT_THROW(List.Item(-1), EListError);
  EXPECT_THROW(List.AddCombinationItem(*Patterns.Find("*."), Plugin("ab"), 3), EListError);

  // Each batch setting copies an item's pattern, plug-in and property data; "/" with the lister
  // carries both properties, "Options" first.
  const QList<TBatchCombinationSettings> batch = List.BatchCombinations();
  ASSERT_EQ(batch.size(), 2);
  EXPECT_EQ(batch[0].Pattern, "/");
  EXPECT_EQ(batch[0].PropData.size(), 2);
  EXPECT_EQ(batch[0].PropData[0].first, "Options");
  EXPECT_EQ(batch[1].Plugin, List.Item(1).PluginLibRef);
}

TEST_F(CombinationListTest, PatternsFitPluginsByCategory) {
  // "ab" takes files only and "test_Lister" takes files and folders, but neither fits ":".
  TPluginStoredLibInfo& filesOnly = Plugin("ab");
  TPluginStoredLibInfo& filesAndFolders = Plugin("test_Lister");
  EXPECT_TRUE(TCombinationList::CanCombine(*Patterns.Find("*.*"), filesOnly));
  EXPECT_FALSE(TCombinationList::CanCombine(*Patterns.Find("/"), filesOnly));
  EXPECT_FALSE(TCombinationList::CanCombine(*Patterns.Find(":"), filesOnly));
  EXPECT_TRUE(TCombinationList::CanCombine(*Patterns.Find("/"), filesAndFolders));
  EXPECT_FALSE(TCombinationList::CanCombine(*Patterns.Find(":"), filesAndFolders));
}

}  // namespace
