// Phrase statistics: the phrase types, their whole and the phrase tokenizer.

#include "foundation/SplitIntoWordsPhrases.h"

#include <algorithm>
#include <cmath>

#include "foundation/StringHelpers.h"
#include "rtl/SysUtils.h"

// --- One word count ----------------------------------------------------------------------------

TkqSplitIntoWordsPhrases_Type::TkqSplitIntoWordsPhrases_Type() : Phrases(true) {
  // Sorted order lets Find locate a phrase by bisection; case sensitivity keeps "Car" and "car" as
  // separate phrases with separate counters; with dupIgnore, adding a phrase that is already
  // present changes nothing.
  Phrases.SetSorted(true);
  Phrases.SetCaseSensitive(true);
  Phrases.SetDuplicates(dupIgnore);
  Init();
}

TkqSplitIntoWordsPhrases_Type::~TkqSplitIntoWordsPhrases_Type() {
  Clear();
}

void TkqSplitIntoWordsPhrases_Type::Init() {
  Parent = nullptr;
  PhraseWordCount = PhraseCountTotal = PhraseCountUnique = 0;
  PhraseCountTotalWeighted = 0;
}

void TkqSplitIntoWordsPhrases_Type::Clear() {
  Phrases.Clear();
}

TkqSplitIntoWordsPhrases* TkqSplitIntoWordsPhrases_Type::Find(const QString& APhrase) const {
  int index = 0;
  // A phrase that is not in the list gives null, not an index.
  if (!Phrases.Find(APhrase, index)) return nullptr;
  return static_cast<TkqSplitIntoWordsPhrases*>(Phrases.Objects(index));
}

TkqSplitIntoWordsPhrases& TkqSplitIntoWordsPhrases_Type::CounterOf(const QString& APhrase) {
  // The phrase is looked up first, so each phrase keeps one counter; a new counter starts with all
  // counts at zero and belongs to Phrases from then on.
  if (TkqSplitIntoWordsPhrases* counter = Find(APhrase)) return *counter;
  auto* counter = new TkqSplitIntoWordsPhrases;
  Phrases.AddObject(APhrase, counter);
  return *counter;
}

void TkqSplitIntoWordsPhrases_Type::MergeData(TkqSplitIntoWordsPhrases_Type& AInput) {
  for (int i = 0; i < AInput.Phrases.Count(); ++i) {
    auto* counter = static_cast<TkqSplitIntoWordsPhrases*>(AInput.Phrases.Objects(i));
    // For a phrase both objects hold, only Count and CountWeighted are summed; percentages keep
    // their old values until CalcStats_GetPercentages runs again.
    if (TkqSplitIntoWordsPhrases* own = Find(AInput.Phrases[i])) {
      own->Count += counter->Count;
      own->CountWeighted += counter->CountWeighted;
    } else {
      // A phrase only the input holds moves its counter here; the input's slot is set to null
      // first, so the Clear below does not free a counter this list now holds.
      AInput.Phrases.PutObject(i, nullptr);
      Phrases.AddObject(AInput.Phrases[i], counter);
    }
  }
  AInput.Clear();
}

void TkqSplitIntoWordsPhrases_Type::CalcStats_SumCounts() {
  // The sums are recomputed from zero on each call, so a second call does not double them.
  // Example: counters with Count 2 and 3 and weights 1.5 and 3 give 5, 4.5 and PhraseCountUnique
  // 2.
  PhraseCountTotal = 0;
  PhraseCountTotalWeighted = 0;
  for (int i = 0; i < Phrases.Count(); ++i) {
    const auto* counter = static_cast<TkqSplitIntoWordsPhrases*>(Phrases.Objects(i));
    PhraseCountTotal += counter->Count;
    PhraseCountTotalWeighted += counter->CountWeighted;
  }
  PhraseCountUnique = Phrases.Count();
}

void TkqSplitIntoWordsPhrases_Type::CalcStats_GetPercentages() {
  for (int i = 0; i < Phrases.Count(); ++i) {
    auto* counter = static_cast<TkqSplitIntoWordsPhrases*>(Phrases.Objects(i));
    // Reads the totals of the last CalcStats_SumCounts, so that must run first; a zero total gives
    // 0 instead of a division by zero. Example: Count 3 of a total of 12 gives 25.
    counter->Percentage = PhraseCountTotal < 1 ? 0 : counter->Count * 100.0 / PhraseCountTotal;
    counter->PercentageWeighted = PhraseCountTotalWeighted <= 0
                                      ? 0
                                      : counter->CountWeighted * 100.0 / PhraseCountTotalWeighted;
  }
}

void TkqSplitIntoWordsPhrases_Type::GetPhrasesCountSorted(bool AHighToLowCount,
                                                          bool AHighToLowAlpha,
                                                          TStringList& AIntoStrListRef) const {
  struct TEntry {
    qint64 Weight;  // the weighted count to four decimals
    QString Phrase;
    TObject* Counter;
  };
  std::vector<TEntry> entries;
  for (int i = 0; i < Phrases.Count(); ++i) {
    const auto* counter = static_cast<TkqSplitIntoWordsPhrases*>(Phrases.Objects(i));
    // Rounding to four decimals makes weights that differ only by floating error tie: 0.1 + 0.2
    // and 0.3 both become 3000, so the order falls through to the text.
    entries.push_back(
        {std::llround(counter->CountWeighted * 10000), Phrases[i], Phrases.Objects(i)});
  }
  // The sort is stable, so phrases equal in weight and equal ignoring case, such as "Car" and
  // "car", keep their order in Phrases, which is the case-sensitive sorted order.
  std::stable_sort(entries.begin(), entries.end(), [&](const TEntry& a, const TEntry& b) {
    if (a.Weight != b.Weight) return AHighToLowCount ? a.Weight > b.Weight : a.Weight < b.Weight;
    const int byText = CompareText(a.Phrase, b.Phrase);
    return AHighToLowAlpha ? byText > 0 : byText < 0;
  });
  // The counters stay owned by Phrases, so the target must not own them.
  AIntoStrListRef.SetOwnsObjects(false);
  // An unsorted list keeps the items in the computed order instead of re-sorting them by text.
  AIntoStrListRef.SetSorted(false);
  AIntoStrListRef.Clear();
  for (const TEntry& entry : entries) AIntoStrListRef.AddObject(entry.Phrase, entry.Counter);
}

void TkqSplitIntoWordsPhrases_Type::LimitResultsMax(int AValue) {
  TStringList sorted;
  GetPhrasesCountSorted(true, false, sorted);
  // The kept phrases are the first AValue of the high-to-low order, with ties broken by ascending
  // text; a negative AValue acts as 0 and removes every phrase. Example: five phrases with AValue
  // 2 lose the three with the lowest weights. Each phrase is looked up again with IndexOf because
  // deletions shift the indices in Phrases.
  for (int i = std::max(AValue, 0); i < sorted.Count(); ++i) {
    Phrases.Delete(Phrases.IndexOf(sorted[i]));
  }
}

TkqDynStringArray TkqSplitIntoWordsPhrases_Type::GetUniqueKeywordsAsArr(int AMaxCount) const {
  TStringList sorted;
  GetPhrasesCountSorted(true, false, sorted);
  int count = sorted.Count();
  // A negative AMaxCount means no limit.
  if (AMaxCount >= 0 && AMaxCount < count) count = AMaxCount;
  TkqDynStringArray words;
  for (int i = 0; i < count; ++i) {
    // The tokenizer joins words with single blanks, so splitting on a blank gives the words back.
    // Example: "Red car" and then "red" yield "Red" and "car"; the later "red" matches "Red"
    // ignoring case and is dropped.
    for (const QString& word : sorted[i].split(u' ')) {
      const bool known = std::any_of(words.cbegin(), words.cend(),
                                     [&](const QString& w) { return SameText(w, word); });
      if (!known) words.append(word);
    }
  }
  return words;
}

QString TkqSplitIntoWordsPhrases_Type::GetUniqueKeywordsAsStr(const QString& ASep,
                                                              int AMaxCount) const {
  return StrArrJoin(GetUniqueKeywordsAsArr(AMaxCount), ASep, false);
}

// --- All word counts ---------------------------------------------------------------------------

TkqSplitIntoWordsPhrases_All::TkqSplitIntoWordsPhrases_All() {
  Init();
}

TkqSplitIntoWordsPhrases_All::~TkqSplitIntoWordsPhrases_All() {
  ClearTotal();
}

void TkqSplitIntoWordsPhrases_All::ClearTotal() {
  // The vector owns each type, so clearing it destroys the types and their phrase lists.
  PhraseTypes.clear();
}

void TkqSplitIntoWordsPhrases_All::Init() {
  // A range of 0..0 with no types makes StrTokenizePhrases count nothing until InitTypes or
  // MergeData sets a range.
  MinWordCount = MaxWordCount = 0;
  PhraseTypes.clear();
  PhraseWeight = 1.0;
  WordCountTotal = 0;
  WordCountTotalWeighted = 0;
}

namespace {

std::unique_ptr<TkqSplitIntoWordsPhrases_Type> NewType(TkqSplitIntoWordsPhrases_All* AParent,
                                                       int AWordCount) {
  // The new type points back to its owner and knows its word count; its phrase list starts empty.
  auto type = std::make_unique<TkqSplitIntoWordsPhrases_Type>();
  type->Parent = AParent;
  type->PhraseWordCount = AWordCount;
  return type;
}

}  // namespace

void TkqSplitIntoWordsPhrases_All::InitTypes(int AMinWordCount, int AMaxWordCount) {
  // Example: InitTypes(0, -3) gives MinWordCount 1, MaxWordCount 1 and one type; InitTypes(2, 4)
  // gives three types, at indices 0..2, for 2..4 words.
  MinWordCount = std::max(AMinWordCount, 1);
  MaxWordCount = std::max(AMaxWordCount, MinWordCount);
  PhraseTypes.clear();
  for (int n = MinWordCount; n <= MaxWordCount; ++n) PhraseTypes.push_back(NewType(this, n));
}

TkqSplitIntoWordsPhrases_Type* TkqSplitIntoWordsPhrases_All::TypeOf(int AWordCount) const {
  for (const auto& type : PhraseTypes) {
    if (type->PhraseWordCount == AWordCount) return type.get();
  }
  return nullptr;
}

void TkqSplitIntoWordsPhrases_All::MergeData(TkqSplitIntoWordsPhrases_All& AInput) {
  for (const auto& input : AInput.PhraseTypes) {
    const int count = input->PhraseWordCount;
    if (!TypeOf(count)) {
      // A missing word count is inserted before the first type with more words, so PhraseTypes
      // stays ordered by word count; the range below is read from that order.
      const auto at = std::find_if(PhraseTypes.begin(), PhraseTypes.end(),
                                   [&](const auto& t) { return t->PhraseWordCount > count; });
      PhraseTypes.insert(at, NewType(this, count));
    }
    TypeOf(count)->MergeData(*input);
  }
  // Example: own types 2..3 merged with input types 1 and 5 give types 1, 2, 3 and 5, MinWordCount
  // 1 and MaxWordCount 5, and no type for 4. With no types at all, the range keeps its old values.
  if (!PhraseTypes.empty()) {
    MinWordCount = PhraseTypes.front()->PhraseWordCount;
    MaxWordCount = PhraseTypes.back()->PhraseWordCount;
  }
  // Word totals are added here, whereas StrTokenizePhrases overwrites them.
  WordCountTotal += AInput.WordCountTotal;
  WordCountTotalWeighted += AInput.WordCountTotalWeighted;
}

void TkqSplitIntoWordsPhrases_All::CalcStats_SumCounts() {
  for (const auto& type : PhraseTypes) type->CalcStats_SumCounts();
}

void TkqSplitIntoWordsPhrases_All::CalcStats_GetPercentages() {
  for (const auto& type : PhraseTypes) type->CalcStats_GetPercentages();
}

TkqCalcScoreForPhrase TkqSplitIntoWordsPhrases_All::CalcScoreForPhrase(
    const QString& APhrase, const TkqDynStringArray& AStopWords) const {
  // The probe has PhraseWeight 1 and this object's range, clamped to at least 1, so APhrase is cut
  // by the same tokenizer rules as the counted texts.
  TkqSplitIntoWordsPhrases_All probe;
  probe.InitTypes(MinWordCount, MaxWordCount);
  StrTokenizePhrases(Trim(APhrase), AStopWords, probe);
  TkqCalcScoreForPhrase score;
  double total = 0;
  for (const auto& probeType : probe.PhraseTypes) {
    const TkqSplitIntoWordsPhrases_Type* own = TypeOf(probeType->PhraseWordCount);
    // A word count this object lacks, or one for which APhrase yields no phrase, adds nothing to
    // the total.
    if (!own || probeType->Phrases.IsEmpty()) continue;
    // The sum comes from CalcStats_SumCounts and is 0 until that has run.
    total += own->PhraseCountTotalWeighted;
    // Each distinct phrase of APhrase counts once, however often it occurs, because the probe
    // keeps one counter per phrase.
    for (int i = 0; i < probeType->Phrases.Count(); ++i) {
      if (const TkqSplitIntoWordsPhrases* counter = own->Find(probeType->Phrases[i]))
        score.MergedWeight += counter->CountWeighted;
    }
  }
  // Example: "red car" with range 1..2, own weighted totals of 10 for one word and 4 for two
  // words, and "red" 2, "car" 3, "red car" 1, gives a weight of 6, a total of 14 and about 42.9
  // percent. A zero weight or total gives all zeros.
  if (score.MergedWeight > 0 && total > 0) {
    score.MergedPercentage = score.MergedWeight / total * 100;
  } else {
    score = TkqCalcScoreForPhrase();
  }
  return score;
}

QString TkqSplitIntoWordsPhrases_All::GetPhrasesRawAsStr(const QString& ASepBetweenPhrase,
                                                         const QString& ASepBetweenGroup) const {
  QString result;
  // Only types with phrases are written, in their list order; a group separator goes before each
  // written group after index 0, and Trim removes blanks at both ends.
  for (std::size_t t = 0; t < PhraseTypes.size(); ++t) {
    const TStringList& phrases = PhraseTypes[t]->Phrases;
    if (phrases.IsEmpty()) continue;
    if (t > 0) result += ASepBetweenGroup;
    result += phrases.ToQStringList().join(ASepBetweenPhrase);
  }
  return Trim(result);
}

QString TkqSplitIntoWordsPhrases_All::GetPhrasesExtAsStr(const QString& AExtDataCapWeight,
                                                         const QString& ASepBetweenPhrase,
                                                         const QString& ASepBetweenGroup,
                                                         const QString& AFormatStr) const {
  QStringList groups;
  // Every type gives a group, even an empty one, with its phrases by weighted count, highest
  // first.
  for (const auto& type : PhraseTypes) {
    TStringList sorted;
    type->GetPhrasesCountSorted(true, false, sorted);
    QStringList phrases;
    for (int i = 0; i < sorted.Count(); ++i) {
      QString phrase = Trim(sorted[i]);
      // With AExtDataCapWeight "w", a phrase gets " [w=", its weighted count formatted by
      // AFormatStr, and "]"; an empty AExtDataCapWeight leaves the phrases bare.
      if (!AExtDataCapWeight.isEmpty()) {
        const auto* counter = static_cast<TkqSplitIntoWordsPhrases*>(sorted.Objects(i));
        phrase +=
            " [" + AExtDataCapWeight + "=" + FormatFloat(AFormatStr, counter->CountWeighted) + "]";
      }
      phrases.append(phrase);
    }
    groups.append(phrases.join(ASepBetweenPhrase));
  }
  return Trim(groups.join(ASepBetweenGroup));
}

// --- The tokenizer -----------------------------------------------------------------------------

namespace {

bool IsSpaceOrControl(QChar c) {
  // Only ASCII blanks and control codes count here; other Unicode spaces are word characters.
  return c.unicode() <= 0x20 || c.unicode() == 0x7F;
}
bool IsPunctuation(QChar c) {
  return QStringView(u"!,-.:;?").contains(c);
}
bool IsSymbol(QChar c) {
  return QStringView(u"()+/=[\\]_{|}~@").contains(c);
}
// Ends a word and, except white space, every phrase through it.
bool IsHardStop(QChar c) {
  // The double quote ends a word, but the single quote does not, so "don't" stays one word.
  return c == u'"' || IsPunctuation(c) || IsSymbol(c);
}
bool IsNumberJoiner(QChar c) {
  // Most of these are hard stops too; this list lets them stay inside a word when a digit follows.
  return QStringView(u",-.:/*+=;").contains(c);
}
bool IsExtraSeparator(QChar c) {
  // These are skipped only in the gap between words; inside a word they stay part of its text.
  return c.unicode() == 0x2013 || c.unicode() == 0x2019 || c.unicode() == 0x2026;
}

struct TWord {
  QString Text;
  bool EndMark = false;  // no phrase continues past this word
};

std::vector<TWord> SplitWords(const QString& AText) {
  std::vector<TWord> words;
  const qsizetype n = AText.size();
  qsizetype i = 0;
  for (;;) {
    // Blanks, hard stops and these separators before a word are all skipped, so runs such as "..."
    // produce no empty words.
    while (i < n &&
           (IsSpaceOrControl(AText[i]) || IsHardStop(AText[i]) || IsExtraSeparator(AText[i])))
      ++i;
    if (i >= n) break;
    const qsizetype start = i;
    for (;;) {
      while (i < n && !IsSpaceOrControl(AText[i]) && !IsHardStop(AText[i])) ++i;
      // A joiner followed by an ASCII digit is taken into the word and the scan goes on. Example:
      // "3.5 kg" gives "3.5" and "kg"; "a-1" also stays one word, since only the next character is
      // checked.
      if (i + 1 < n && IsNumberJoiner(AText[i]) && CharIsDigitAscii(AText[i + 1])) {
        ++i;
        continue;
      }
      break;
    }
    TWord word{AText.sliced(start, i - start)};
    // Only a hard stop right after the word is consumed and marks it; a blank there leaves EndMark
    // false. Example: "end. Next" gives "end" with the mark and "Next" without.
    if (i < n && IsHardStop(AText[i])) {
      word.EndMark = true;
      ++i;
    }
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace

void StrTokenizePhrases(const QString& AText, const TkqDynStringArray& AStopWords,
                        TkqSplitIntoWordsPhrases_All& AAll) {
  const std::vector<TWord> words = SplitWords(AText);
  const auto isStopWord = [&](const TWord& w) {
    // The word is lower-cased before the lookup, so AStopWords must hold lower-case entries.
    return AStopWords.contains(XpalLowerCase(w.Text));
  };
  const int wordCount = int(words.size());
  for (int last = wordCount - 1; last >= 0; --last) {
    // The check n >= 1 stops the loop when MinWordCount is 0 (after Init), so nothing is counted
    // without a range.
    for (int n = AAll.MinWordCount; n <= AAll.MaxWordCount && n >= 1; ++n) {
      const int first = last - n + 1;
      // A longer phrase would start even earlier, so none of the remaining lengths fits.
      if (first < 0) break;
      QStringList parts;
      bool rejected = false;
      for (int k = first; k <= last && !rejected; ++k) {
        // An end mark inside the phrase rejects it, but the last word may carry one. Example with
        // range 1..2 and "big red. car": "car", "red", "big red" and "big" are counted; "red car"
        // is rejected.
        rejected =
            (k < last && words[k].EndMark) || words[k].Text.isEmpty() || isStopWord(words[k]);
        parts.append(words[k].Text);
      }
      if (rejected) continue;
      TkqSplitIntoWordsPhrases_Type* type = AAll.TypeOf(n);
      // After MergeData the range can have gaps, so a length without a type is skipped.
      if (!type) continue;
      TkqSplitIntoWordsPhrases& counter = type->CounterOf(parts.join(u' '));
      ++counter.Count;
      // PhraseWeight is read at each occurrence, so a caller can change it between texts.
      counter.CountWeighted += AAll.PhraseWeight;
    }
  }
  int counted = wordCount;
  if (!AStopWords.isEmpty()) {
    // A word carrying the end mark is stored with it and so never equals a stop word.
    counted = int(std::count_if(words.begin(), words.end(),
                                [&](const TWord& w) { return w.EndMark || !isStopWord(w); }));
  }
  // Totals are replaced only when some word counts; a blank text leaves the old totals. Example:
  // five words, two of them stop words, with PhraseWeight 0.5 give 3 and 1.5.
  if (counted > 0) {
    AAll.WordCountTotal = counted;
    AAll.WordCountTotalWeighted = counted * AAll.PhraseWeight;
  }
}
