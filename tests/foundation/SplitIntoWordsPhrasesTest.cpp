// Tests of the phrase statistics: words and phrases of a text, weights, merging, sorting,
// limits, scores and texts.

#include <gtest/gtest.h>

#include "foundation/SplitIntoWordsPhrases.h"
#include "testutil/QtPrint.h"

namespace {

QStringList PhrasesOf(const TkqSplitIntoWordsPhrases_All& AAll, int AWords) {
  // TypeOf's result is dereferenced unchecked, so AWords must be within the range given to
  // InitTypes; the lists come back in the type's own order, which the cases expect to be
  // case-sensitive ordinal order, capitals first.
  return AAll.TypeOf(AWords)->Phrases.ToQStringList();
}

void Count(TkqSplitIntoWordsPhrases_All& AAll, const QString& AText, int AMin, int AMax,
           const TkqDynStringArray& AStop = {}) {
  // InitTypes comes first because it sets up the phrase types, AMin to AMax words long, that the
  // tokenizer then fills.
  AAll.InitTypes(AMin, AMax);
  StrTokenizePhrases(AText, AStop, AAll);
}

}  // namespace

TEST(SplitIntoWordsPhrases, WordsAndPhrases) {
  struct Case {
    const char* name;
    QString text;
    QStringList singles;
    QStringList pairs;
  };
  // In "one, two three" the comma ends a phrase, so "one two" is never a pair while "two three"
  // is; in the quotes case only "a b" is a pair, and the dash in the non-ASCII case does not keep
  // "café naïve" from being one.
  const Case cases[] = {
      {"numbers stay whole",
       "The price is 3.5 euro.",
       {"3.5", "The", "euro", "is", "price"},
       {"3.5 euro", "The price", "is 3.5", "price is"}},
      {"punctuation ends phrases", "one, two three", {"one", "three", "two"}, {"two three"}},
      {"joined numbers",
       "at 10:30 on 1/2 of 1,000",
       {"1,000", "1/2", "10:30", "at", "of", "on"},
       {"1/2 of", "10:30 on", "at 10:30", "of 1,000", "on 1/2"}},
      {"symbols and quotes", "a (b) \"c\" d_e", {"a", "b", "c", "d", "e"}, {"a b"}},
      {"non-ASCII belongs to words",
       "caf\u00E9 \u2013 na\u00EFve",
       {"caf\u00E9", "na\u00EFve"},
       {"caf\u00E9 na\u00EFve"}},
      {"empty", "  ", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh collector for each case, so counts from one text do not carry into the next.
    TkqSplitIntoWordsPhrases_All all;
    Count(all, c.text, 1, 2);
    EXPECT_EQ(PhrasesOf(all, 1), c.singles);
    EXPECT_EQ(PhrasesOf(all, 2), c.pairs);
  }
}

TEST(SplitIntoWordsPhrases, StopWordsAndTotals) {
  TkqSplitIntoWordsPhrases_All all;
  Count(all, "This Is it. IS is.", 1, 2, {"is"});
  // Stop words match regardless of case: "Is", "IS" and "is" are all gone, and "This" and "it"
  // remain.
  EXPECT_EQ(PhrasesOf(all, 1), (QStringList{"This", "it"}));
  // Each neighbouring pair either holds a stop word ("This Is", "Is it", "IS is") or crosses the
  // period ("it. IS"), so no pair is kept.
  EXPECT_TRUE(PhrasesOf(all, 2).isEmpty());
  EXPECT_EQ(all.WordCountTotal, 3);  // "is." carries the end mark and so counts
  // At the default weight the weighted total equals the plain count.
  EXPECT_DOUBLE_EQ(all.WordCountTotalWeighted, 3);
}

TEST(SplitIntoWordsPhrases, WeightsMergeAndPercentages) {
  TkqSplitIntoWordsPhrases_All all;
  all.InitTypes(1, 1);
  StrTokenizePhrases("a b", {}, all);
  all.PhraseWeight = 2.0;
  // The same text counted again at weight 2: "a" now has count 2 and a weighted count of 1 + 2 =
  // 3.
  StrTokenizePhrases("a b", {}, all);
  const TkqSplitIntoWordsPhrases* a = all.TypeOf(1)->Find("a");
  EXPECT_EQ(a->Count, 2);
  EXPECT_DOUBLE_EQ(a->CountWeighted, 3.0);

  TkqSplitIntoWordsPhrases_All wider;
  Count(wider, "a c d", 2, 2);
  // Merging widens wider's range from 2..2 to 1..2, puts the one-word type first, and takes the
  // phrases out of all, which is left empty.
  wider.MergeData(all);
  EXPECT_EQ(wider.MinWordCount, 1);
  EXPECT_EQ(wider.MaxWordCount, 2);
  ASSERT_EQ(wider.PhraseTypes.size(), 2u);
  EXPECT_EQ(wider.PhraseTypes[0]->PhraseWordCount, 1);
  EXPECT_TRUE(all.TypeOf(1)->Phrases.IsEmpty());
  EXPECT_EQ(wider.WordCountTotal, 3 + 2);

  // The totals come first because the percentages divide by them: "a" has a count of 2 out of 4 =
  // 50, and "b" has a weight of 3 out of 6 = 50.
  wider.CalcStats_SumCounts();
  wider.CalcStats_GetPercentages();
  const TkqSplitIntoWordsPhrases_Type& singles = *wider.TypeOf(1);
  EXPECT_EQ(singles.PhraseCountTotal, 4);
  EXPECT_DOUBLE_EQ(singles.PhraseCountTotalWeighted, 6);
  EXPECT_EQ(singles.PhraseCountUnique, 2);
  EXPECT_DOUBLE_EQ(singles.Find("a")->Percentage, 50);
  EXPECT_DOUBLE_EQ(singles.Find("b")->PercentageWeighted, 50);
}

TEST(SplitIntoWordsPhrases, SortingLimitsAndKeywords) {
  TkqSplitIntoWordsPhrases_All all;
  Count(all, "c B b a B", 1, 2);
  TkqSplitIntoWordsPhrases_Type& singles = *all.TypeOf(1);
  TStringList sorted(true);
  // "B" was seen twice and comes before the once-seen words, which follow in name order; the
  // second call gives exactly the reverse.
  singles.GetPhrasesCountSorted(true, false, sorted);
  EXPECT_EQ(sorted.ToQStringList(), (QStringList{"B", "a", "b", "c"}));
  // The list was built owning its objects, but after the call it no longer does.
  EXPECT_FALSE(sorted.OwnsObjects());
  singles.GetPhrasesCountSorted(false, true, sorted);
  EXPECT_EQ(sorted.ToQStringList(), (QStringList{"c", "b", "a", "B"}));

  // The pairs' words are folded regardless of case, so "b" and "B" show up once, as "B", in
  // case-insensitive order; with 1 the array holds only "a" and "B".
  EXPECT_EQ(all.TypeOf(2)->GetUniqueKeywordsAsStr(",", -1), "a,B,c");
  EXPECT_EQ(all.TypeOf(2)->GetUniqueKeywordsAsArr(1), (QStringList{"a", "B"}));

  // The limit keeps the first two phrases of the type's own list, which is in ordinal order, not
  // the order of the sorted copy.
  singles.LimitResultsMax(2);
  EXPECT_EQ(singles.Phrases.ToQStringList(), (QStringList{"B", "a"}));
}

TEST(SplitIntoWordsPhrases, ScoresAndTexts) {
  TkqSplitIntoWordsPhrases_All all;
  Count(all, "red fox. red fox", 1, 2);
  all.CalcStats_SumCounts();
  // "red fox. red fox" gives "red" 2, "fox" 2 and the pair 2, since the period splits only the
  // middle; the surrounding spaces are ignored and the three weights add up to 6.
  const TkqCalcScoreForPhrase score = all.CalcScoreForPhrase(" red fox ", {});
  EXPECT_DOUBLE_EQ(score.MergedWeight, 2 + 2 + 2);
  EXPECT_DOUBLE_EQ(score.MergedPercentage, 100);
  const TkqCalcScoreForPhrase none = all.CalcScoreForPhrase("blue", {});
  EXPECT_EQ(none.MergedWeight, 0);
  EXPECT_EQ(none.MergedPercentage, 0);

  // Phrases within a type are joined by the first separator and the types by the second; the
  // extended form adds each weight in the given number format.
  EXPECT_EQ(all.GetPhrasesRawAsStr(", ", " | "), "fox, red | red fox");
  EXPECT_EQ(all.GetPhrasesExtAsStr("w", ", ", " | ", "0.0"),
            "fox [w=2.0], red [w=2.0] | red fox [w=2.0]");
  TkqSplitIntoWordsPhrases_All empty;
  Count(empty, "", 1, 2);
  EXPECT_EQ(empty.GetPhrasesRawAsStr(",", "|"), "");
}

TEST(SplitIntoWordsPhrases, InitTypesBounds) {
  TkqSplitIntoWordsPhrases_All all;
  // A minimum below 1 becomes 1 and a maximum below the minimum is raised to it; with 3 and 2 that
  // leaves a single three-word type.
  all.InitTypes(0, -3);
  EXPECT_EQ(all.MinWordCount, 1);
  EXPECT_EQ(all.MaxWordCount, 1);
  all.InitTypes(3, 2);
  EXPECT_EQ(all.MaxWordCount, 3);
  EXPECT_EQ(all.PhraseTypes.size(), 1u);
}
