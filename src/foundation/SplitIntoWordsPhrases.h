#pragma once

// Phrase statistics: a text split into words, every run of N consecutive words counted as a
// phrase with a weight, for N in a range; merging, sums, percentages, top lists and texts. An
// object belongs to one thread; each phrase type owns its counters, the whole owns its types.

#include <QString>
#include <memory>
#include <vector>

#include "foundation/CommonTypes.h"
#include "rtl/Classes.h"
#include "rtl/StringList.h"

class TkqSplitIntoWordsPhrases_All;

// The counter of one phrase.
class TkqSplitIntoWordsPhrases : public TObject {
 public:
  int Count = 0;
  double CountWeighted = 0;
  double Percentage = 0;
  double PercentageWeighted = 0;
};

// The phrases of one word count: a sorted, case-sensitive list without duplicates whose objects
// are the counters.
class TkqSplitIntoWordsPhrases_Type : public TObject {
 public:
  TkqSplitIntoWordsPhrases_Type();
  ~TkqSplitIntoWordsPhrases_Type() override;

  void Init();
  void Clear();
  // Adds AInput's counts; AInput's list is emptied (its counters move or are freed).
  void MergeData(TkqSplitIntoWordsPhrases_Type& AInput);
  void CalcStats_SumCounts();
  void CalcStats_GetPercentages();
  // AIntoStrListRef (made unsorted, cleared) gets the phrases with their counters (not owned):
  // by weighted count, then by text ignoring case, each direction as asked.
  void GetPhrasesCountSorted(bool AHighToLowCount, bool AHighToLowAlpha,
                             TStringList& AIntoStrListRef) const;
  // Keeps the AValue phrases of the highest weighted counts.
  void LimitResultsMax(int AValue);
  // The words of the phrases by weighted count (the first AMaxCount phrases when 0 <= AMaxCount
  // < their number), each word once (the first spelling, compared ignoring case).
  TkqDynStringArray GetUniqueKeywordsAsArr(int AMaxCount) const;
  QString GetUniqueKeywordsAsStr(const QString& ASep, int AMaxCount) const;
  // The counter of APhrase, added when it is missing.
  TkqSplitIntoWordsPhrases& CounterOf(const QString& APhrase);
  TkqSplitIntoWordsPhrases* Find(const QString& APhrase) const;

  TkqSplitIntoWordsPhrases_All* Parent = nullptr;
  int PhraseWordCount = 0;
  int PhraseCountTotal = 0;
  double PhraseCountTotalWeighted = 0;
  int PhraseCountUnique = 0;
  TStringList Phrases;
};

struct TkqCalcScoreForPhrase {
  double MergedWeight = 0;
  double MergedPercentage = 0;
};

// The phrase types of MinWordCount..MaxWordCount words (index 0 for MinWordCount).
class TkqSplitIntoWordsPhrases_All : public TObject {
 public:
  TkqSplitIntoWordsPhrases_All();
  ~TkqSplitIntoWordsPhrases_All() override;

  void ClearTotal();
  // Word counts 0, no types, PhraseWeight 1.0, word totals 0.
  void Init();
  // One phrase type per word count from AMinWordCount to AMaxWordCount; a bound below 1 becomes
  // 1 and a maximum below the minimum becomes the minimum.
  void InitTypes(int AMinWordCount, int AMaxWordCount);
  // Widens the word-count range to AInput's, merges its types and adds its word totals.
  void MergeData(TkqSplitIntoWordsPhrases_All& AInput);
  void CalcStats_SumCounts();
  void CalcStats_GetPercentages();
  // How much of this object's weight the phrases of APhrase carry.
  TkqCalcScoreForPhrase CalcScoreForPhrase(const QString& APhrase,
                                           const TkqDynStringArray& AStopWords) const;
  QString GetPhrasesRawAsStr(const QString& ASepBetweenPhrase,
                             const QString& ASepBetweenGroup) const;
  QString GetPhrasesExtAsStr(const QString& AExtDataCapWeight, const QString& ASepBetweenPhrase,
                             const QString& ASepBetweenGroup, const QString& AFormatStr) const;
  // The type of AWordCount words, or null.
  TkqSplitIntoWordsPhrases_Type* TypeOf(int AWordCount) const;

  int MinWordCount = 0;
  int MaxWordCount = 0;
  std::vector<std::unique_ptr<TkqSplitIntoWordsPhrases_Type>> PhraseTypes;
  double PhraseWeight = 1.0;  // added per occurrence from now on
  int WordCountTotal = 0;
  double WordCountTotalWeighted = 0;
};

// Counts the phrases of AText into AAll. Words end at white space, control characters, the
// double quote, punctuation (! , - . : ; ?) and symbols (( ) + / = [ \ ] _ { | } ~ @); a number
// joined by , - . : / * + = ; stays one word; a word that ended at a quote, punctuation or a
// symbol ends every phrase. Phrases with a stop word (AStopWords in lower case) are not counted.
void StrTokenizePhrases(const QString& AText, const TkqDynStringArray& AStopWords,
                        TkqSplitIntoWordsPhrases_All& AAll);
