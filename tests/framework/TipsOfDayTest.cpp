// Tests of the tips: choosing the file by language, dropping empty lines, moving between tips,
// the placeholders and the tip page. Fixture: a temporary tips folder.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "framework/TipsOfDay.h"
#include "testutil/Files.h"

namespace {

// Each test gets its own empty temporary folder, which is removed when the fixture is destroyed.
class TipsOfDayTest : public testing::Test {
 protected:
  QString Dir() const { return dir_.path() + u'/'; }
  QTemporaryDir dir_;
};

TEST_F(TipsOfDayTest, TheLanguageFileElseEnglishElseNone) {
  // With no files the result is an empty path. Then the English file serves as a fallback, and
  // once the requested language's file exists, it wins.
  EXPECT_EQ(TkqTipsOfDay::TipsFile(Dir(), "de-de"), "");
  WriteBytes(Dir() + "en-us.txt", "tip");
  EXPECT_EQ(TkqTipsOfDay::TipsFile(Dir(), "de-de"), Dir() + "en-us.txt");
  WriteBytes(Dir() + "de-de.txt", "Tipp");
  EXPECT_EQ(TkqTipsOfDay::TipsFile(Dir(), "de-de"), Dir() + "de-de.txt");

  TkqTipsOfDay none;
  // Loading an empty path gives an empty list: index -1 and no movement either way.
  none.Load(QString());
  EXPECT_EQ(none.Index(), -1);
  EXPECT_FALSE(none.HasCurrent());
  EXPECT_FALSE(none.CanPrior());
  EXPECT_FALSE(none.CanNext());
}

TEST_F(TipsOfDayTest, BlankLinesGoKeptLinesStayAsTheyAreAndTheIndexMoves) {
  // Lines end in CRLF or LF, and some are blank or only whitespace. Only those are dropped. Kept
  // lines keep their leading spaces and markup, and the leading bytes of the file do not reach the
  // first tip.
  WriteBytes(Dir() + "en-us.txt",
             "\xEF\xBB\xBF  First <b>tip</b>\r\n\r\n   \r\nSecond \xE2\x82\xAC\n\t\nThird\n");
  TkqTipsOfDay tips;
  tips.Load(Dir() + "en-us.txt");
  EXPECT_EQ(tips.Tips(),
            QStringList({"  First <b>tip</b>", QString::fromUtf8("Second \xE2\x82\xAC"), "Third"}));
  EXPECT_EQ(tips.Current(), "  First <b>tip</b>");
  EXPECT_FALSE(tips.CanPrior());
  EXPECT_TRUE(tips.CanNext());
  // The first Next lands on the middle tip, where both directions are open. The second lands on
  // the last tip, where only Prior remains.
  tips.Next();
  EXPECT_TRUE(tips.CanPrior() && tips.CanNext());
  tips.Next();
  EXPECT_EQ(tips.Current(), "Third");
  EXPECT_TRUE(tips.CanPrior());
  EXPECT_FALSE(tips.CanNext());
}

TEST_F(TipsOfDayTest, PlaceholdersAreReplacedEverywhereAndOnlyInLowerCase) {
  const TkqTipPlaceholders values{"https://www.kestrune.example/", "https://forums.test/",
                                  "/opt/tarvex/tips/"};
  // Matching is case-sensitive and replaces every occurrence. %appacro% has a fixed value, and
  // %webprodfull% is built from the web root plus a product path.
  EXPECT_EQ(TkqTipsOfDay::ReplacePlaceholders(
                "%appacro% and %appacro%, not %APPACRO%; %webroot%|%webprodfull%|"
                "%webprodforums%|%apptipsdir%",
                values),
            "TVX and TVX, not %APPACRO%; https://www.kestrune.example/|"
            "https://www.kestrune.example/products/tarvex/|https://forums.test/|"
            "/opt/tarvex/tips/");
  // The tip text is inserted as is into a fixed HTML page with title and styles.
  EXPECT_EQ(TkqTipsOfDay::TipPage("Hi"),
            "<html><head><title>Tip of the Day</title></head><body style=\"font-family: Verdana, "
            "Tahoma, Helvetica, Arial;\"><div style=\"font-size: 0.825em; line-height: "
            "130%;\">Hi</div></body></html>");
}

}  // namespace
