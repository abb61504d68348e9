// String helpers on texts and string arrays, built on the Xpal primitives. No state.

#include "foundation/StringHelpers.h"

#include <algorithm>

#include "foundation/Errors.h"
#include "foundation/IntMath.h"
#include "foundation/TextBasics.h"
#include "rtl/StringList.h"

namespace {

// Single CR used as a search pattern and as a returned style, next to kLF and kCRLF, by
// StrReplaceLineBreaks and StrLineBreakStyle.
const QString kCR = QStringLiteral("\r");

// True when AIndex is a valid index of ACount items; a debug assertion otherwise.
bool IndexValid(int AIndex, qsizetype ACount) {
  // The check is also returned because Q_ASSERT_X is compiled out in release builds. Callers use
  // the result to skip the out-of-range step instead of crashing.
  const bool valid = AIndex >= 0 && AIndex < ACount;
  Q_ASSERT_X(valid, "StringHelpers", "array index out of range");
  return valid;
}

// True when ASub occurs at APos of AText (an empty ASub occurs at 1 .. Length + 1).
bool StrHasAt(const QString& AText, int APos, const QString& ASub) {
  // Rejects a substring that would run past the end before any search. For example, text "abc"
  // with APos 3 and ASub "cd" gives 3 + 2 - 1 = 4 > 3, so false. For an empty ASub this reduces to
  // APos <= Len + 1.
  if (APos < 1 || APos + Len(ASub) - 1 > Len(AText)) return false;
  if (ASub.isEmpty()) return true;
  // The search window is exactly APos .. APos + Len(ASub) - 1, so an occurrence elsewhere cannot
  // count. Comparing with APos confirms that the match starts there.
  return XpalPosEx(ASub, AText, APos, APos + Len(ASub) - 1) == APos;
}

int PosLast(const QString& ASub, const QString& AText) {
  // Searching backwards from MaxInt, beyond any text end, covers the whole text, so the result is
  // the start of the last occurrence.
  return XpalPosRev(ASub, AText, MaxInt, 1);
}

bool BelowU21At(const QString& AText, int APos) {
  // A position outside the text counts as a boundary, so a word at the very start or end of the
  // text still counts as whole.
  return APos < 1 || APos > Len(AText) || AText.at(APos - 1).unicode() < 0x21;
}

}  // namespace

// --- String arrays ---------------------------------------------------------------------------

TkqDynStringArray StrArrFromOpenArr(std::initializer_list<QString> AItems) {
  return TkqDynStringArray(AItems);
}

TkqDynStringArray StrArrFromStrings(const TStringList& AList) {
  return AList.ToQStringList();
}

void StrArrToStrings(const TkqDynStringArray& AArr, TStringList& AList) {
  AList.AddStrings(AArr);
}

int StrArrMaxLength(const TkqDynStringArray& AArr) {
  // Starting at -1 keeps an empty array apart from one whose items are all empty, which gives 0.
  int longest = -1;
  for (const QString& item : AArr) longest = std::max(longest, XpalLength(item));
  return longest;
}

void StrArrLowerCaseAll(TkqDynStringArray& AArr) {
  for (QString& item : AArr) item = XpalLowerCase(item);
}

int StrArrIndexOf(const TkqDynStringArray& AArr, const QString& AText) {
  return int(AArr.indexOf(AText));
}

void StrArrAppend(TkqDynStringArray& AArr, const QString& AText) {
  AArr.append(AText);
}

void StrArrDeleteAt(TkqDynStringArray& AArr, int AIndex) {
  // On an empty array -1 stays -1, so IndexValid fails, asserts in debug and nothing is removed.
  const int index = AIndex == -1 ? int(AArr.size()) - 1 : AIndex;
  if (IndexValid(index, AArr.size())) AArr.removeAt(index);
}

QString StrArrGetDef(const TkqDynStringArray& AArr, int AIndex, const QString& ADefault) {
  Q_ASSERT_X(AIndex >= -1, "StrArrGetDef", "index below -1");
  const int index = AIndex == -1 ? int(AArr.size()) - 1 : AIndex;
  // Unlike StrArrDeleteAt, an index past the end quietly yields ADefault rather than tripping an
  // assertion.
  return index >= 0 && index < AArr.size() ? AArr.at(index) : ADefault;
}

void StrArrTrimAll(TkqDynStringArray& AArr) {
  for (QString& item : AArr) item = Trim(item);
}

QString StrArrJoin(const TkqDynStringArray& AArr, const QString& ASep, bool AKeepEmpty) {
  QString joined;
  // last is the array's final index, not the last kept item. So a skipped empty last item leaves a
  // trailing separator: (a, b, "") gives "a," + "b," = "a,b,".
  const int last = int(AArr.size()) - 1;
  for (int i = 0; i <= last; ++i) {
    if (AArr.at(i).isEmpty() && !AKeepEmpty) continue;
    joined += AArr.at(i);
    if (i < last) joined += ASep;
  }
  return joined;
}

TkqDynStringArray StrSplitToArr(const QString& AText, const QString& ASep, bool AKeepLastEmpty) {
  TkqDynStringArray parts;
  // Tested before ASep, so an empty text gives no item even with an empty separator.
  if (AText.isEmpty()) return parts;
  if (ASep.isEmpty()) return {AText};

  // Non-overlapping occurrences + 1 is the largest number of parts the loop can append.
  parts.reserve(StrCountOccurrences(AText, ASep) + 1);
  int partStart = 1;
  // Each search starts just past the previous separator, so matches never overlap. For example,
  // "a,,b" with ",": p=2 gives "a" and start 3; p=3 gives "" (range 3..2) and start 4; no more
  // matches leaves rest "b".
  for (int p = XpalPosEx(ASep, AText, 1, 0); p > 0; p = XpalPosEx(ASep, AText, partStart, 0)) {
    parts.append(XpalCopyRange(AText, partStart, p - 1));
    partStart = p + Len(ASep);
  }
  const QString rest = XpalCopyFrom(AText, partStart);
  // rest is empty only when AText ends with ASep. "a," gives ("a"), or ("a", "") with
  // AKeepLastEmpty.
  if (!rest.isEmpty() || AKeepLastEmpty) parts.append(rest);
  return parts;
}

TkqDynStringArray StrArrFilterContaining(const TkqDynStringArray& AArr,
                                         const TkqDynStringArray& ANeedles, bool AInvert) {
  TkqDynStringArray selected;
  // Without this exit an inverted filter would select every item, because any_of over no needles
  // is false.
  if (ANeedles.isEmpty()) return selected;
  // Reverse iterators are why the result lists AArr from its last item to its first.
  for (auto item = AArr.crbegin(); item != AArr.crend(); ++item) {
    const bool contains = std::any_of(ANeedles.cbegin(), ANeedles.cend(),
                                      [&](const QString& n) { return XpalPos(n, *item) > 0; });
    // Selects containing items normally and non-containing ones when AInvert is set.
    if (contains != AInvert) selected.append(*item);
  }
  return selected;
}

int StrArrIndexOfAffix(const QString& AText, const TkqDynStringArray& AAffixes, int AMode) {
  if (AMode != 0 && AMode != 1) return -1;
  for (int i = 0; i < AAffixes.size(); ++i) {
    const QString& affix = AAffixes.at(i);
    // In suffix mode this is where the affix would have to start. "report.txt" (10) with ".txt"
    // (4) gives 10 - 4 + 1 = 7. A longer affix gives a position below 1, which StrHasAt rejects.
    // An empty affix gives Len + 1, which it accepts.
    const int at = AMode == 0 ? 1 : Len(AText) - Len(affix) + 1;
    if (StrHasAt(AText, at, affix)) return i;
  }
  return -1;
}

TkqDynStringArray StrTableSelectWhere(const QString& AKey, int AKeyCol, int AValueCol, int AStride,
                                      const TkqDynStringArray& ACells) {
  TkqDynStringArray values;
  Q_ASSERT_X(ACells.isEmpty() || (AStride > 0 && ACells.size() % AStride == 0),
             "StrTableSelectWhere", "cells do not make whole rows");
  // AStride <= 0 makes every column invalid, so the loop below is never reached with a zero step.
  if (!IndexValid(AKeyCol, AStride) || !IndexValid(AValueCol, AStride)) return values;
  // row is the index of a row's first cell. The condition skips a trailing partial row in release
  // builds.
  for (qsizetype row = 0; row + AStride <= ACells.size(); row += AStride) {
    if (ACells.at(row + AKeyCol) == AKey) values.append(ACells.at(row + AValueCol));
  }
  return values;
}

TkqDynStringArray StrArrSelectByIndexList(int AIndex, const TkqDynStringArray& AValues,
                                          const TkqDynStringArray& AIndexLists,
                                          const QString& ASep) {
  TkqDynStringArray values;
  if (!IndexValid(AIndex, AIndexLists.size())) return values;
  // A trailing separator adds no part, so "1,2," yields two numbers. Numbers outside AValues are
  // skipped after the assertion.
  for (const QString& part : StrSplitToArr(AIndexLists.at(AIndex), ASep, false)) {
    const int number = StrToInt(part);
    if (IndexValid(number, AValues.size())) values.append(AValues.at(number));
  }
  return values;
}

TkqDynStringArray StrArrOfPaddedNumbers(int AStart, int ACount) {
  // The sum is done in qint64 so it cannot overflow int. AStart = MaxInt with ACount 2 gives
  // MaxInt + 1 and throws. ACount 0 passes and yields an empty array.
  if (AStart < 0 || ACount < 0 || qint64(AStart) + ACount - 1 > MaxInt) {
    throw EkqParamOutOfValidRangeError();
  }
  // Width comes from ACount, not from the largest number. Start 5 with count 12 gives width 2,
  // "05" .. "16". Start 95 with count 10 reaches "104", which is wider than 2.
  const int width = Len(IntToStr(ACount));
  TkqDynStringArray numbers;
  numbers.reserve(ACount);
  for (int i = 0; i < ACount; ++i) numbers.append(IntToStrZeroPad(AStart + i, width));
  return numbers;
}

// --- Small text helpers ----------------------------------------------------------------------

QString IntToStrZeroPad(int AValue, int AWidth) {
  // For example, value 7 with width 3 gives "007".
  return StrPadLeft(IntToStr(AValue), AWidth, QLatin1Char('0'));
}

QString StrOfChar(int ACount, QChar AChar) {
  return ACount > 0 ? QString(ACount, AChar) : QString();
}

QString StrPadLeft(const QString& AText, int AWidth, QChar AChar) {
  // A negative shortfall yields no padding, because StrOfChar returns empty for counts <= 0. A
  // longer text is never cut.
  return StrOfChar(AWidth - XpalLength(AText), AChar) + AText;
}

QString StrPairName(const QString& AText) {
  return StrBefore(QStringLiteral("="), AText, false);
}

QString StrPairValue(const QString& AText) {
  const int p = XpalPos(QStringLiteral("="), AText);
  // p + 1 skips the one-unit "=".
  return p > 0 ? XpalCopyFrom(AText, p + 1) : QString();
}

QString StrBefore(const QString& ASep, const QString& AText, bool AWholeWhenAbsent) {
  const int p = XpalPos(ASep, AText);
  if (p == 0) return AWholeWhenAbsent ? AText : QString();
  // A separator at position 1 gives the empty range 1..0, so the result is empty.
  return XpalCopyRange(AText, 1, p - 1);
}

QString StrCutToken(const QString& ASep, QString& AText) {
  const int p = XpalPos(ASep, AText);
  if (p == 0) return QString();
  QString token = XpalCopyRange(AText, 1, p - 1);
  // AText keeps only what follows the separator, so repeated calls walk through the fields.
  AText = XpalCopyFrom(AText, p + Len(ASep));
  return token;
}

QString StrPartAtSep(const QString& ASep, const QString& AText, int AOccurrence, int ASide,
                     bool AWithSep) {
  // Any AOccurrence other than 0 means the last occurrence, and any ASide other than 0 means the
  // part after it.
  const int p = AOccurrence == 0 ? XpalPos(ASep, AText) : PosLast(ASep, AText);
  if (p == 0) return QString();
  // For example, "a/b/c" with "/", first occurrence, p=2: ASide 0 with separator copies 1..2 =
  // "a/". ASide 1 without separator copies from 3 = "b/c".
  if (ASide == 0) return XpalCopyRange(AText, 1, AWithSep ? p + Len(ASep) - 1 : p - 1);
  return XpalCopyFrom(AText, AWithSep ? p : p + Len(ASep));
}

QString StrTokenTakeEx(int ADirection, QString& AText, bool AWithSep, bool ARemoveToken,
                       bool AKeepEdgeSep, const QString& ASep) {
  // Every ADirection other than 1 takes from the front.
  const bool fromBack = ADirection == 1;
  const int sepLen = Len(ASep);

  const bool edgeSep =
      !AText.isEmpty() && StrHasAt(AText, fromBack ? Len(AText) - sepLen + 1 : 1, ASep);
  if (edgeSep) {
    AText =
        fromBack ? XpalCopyRange(AText, 1, Len(AText) - sepLen) : XpalCopyFrom(AText, sepLen + 1);
  }

  // Searches only after the edge separator is dropped, so that separator cannot produce an empty
  // token.
  const int p = fromBack ? PosLast(ASep, AText) : XpalPos(ASep, AText);
  QString token = AText;
  if (p > 0) token = fromBack ? XpalCopyFrom(AText, p + sepLen) : XpalCopyRange(AText, 1, p - 1);

  QString result;
  // For example, front, "/a/b", "/": the edge is dropped, leaving "a/b"; p=2, token "a".
  // ARemoveToken leaves "b", and AKeepEdgeSep makes it "/b". An empty token, as from "//a",
  // returns empty and keeps the text.
  if (!token.isEmpty()) {
    result = !AWithSep ? token : fromBack ? ASep + token : token + ASep;
    if (ARemoveToken) {
      if (p == 0) {
        AText.clear();
      } else {
        AText = fromBack ? XpalCopyRange(AText, 1, p - 1) : XpalCopyFrom(AText, p + sepLen);
      }
    }
  }
  // Restored only after removal, so the separator stays at the text's edge.
  if (edgeSep && AKeepEdgeSep) AText = fromBack ? AText + ASep : ASep + AText;
  return result;
}

QString StrReplaceField(const QString& AText, int AIndex, const QString& ASep,
                        const QString& AValue) {
  int fieldStart = 1;
  // Advances fieldStart past AIndex separators, stopping early when fewer exist, which selects the
  // last field. For "a;b;c", index 1, ";": p=2, fieldStart 3.
  for (int i = 0; i < AIndex; ++i) {
    const int p = XpalPosEx(ASep, AText, fieldStart, 0);
    if (p == 0) break;
    fieldStart = p + Len(ASep);
  }
  const int fieldEnd = XpalPosEx(ASep, AText, fieldStart, 0);
  // rest starts at the separator itself, so it is kept. For "a;b;c", index 1, "X", the result is
  // "a;" + "X" + ";c".
  const QString rest = fieldEnd > 0 ? XpalCopyFrom(AText, fieldEnd) : QString();
  return XpalCopyRange(AText, 1, fieldStart - 1) + AValue + rest;
}

bool StrHasControlChars(QStringView AText) {
  return std::any_of(AText.begin(), AText.end(),
                     [](QChar AChar) { return AChar.unicode() < 0x20 || AChar.unicode() == 0x7F; });
}

QString StrEscapeControlChars(const QString& AText) {
  // Returns the input untouched when there is nothing to escape.
  if (!StrHasControlChars(AText)) return AText;
  QString escaped;
  escaped.reserve(AText.size() + 8);
  for (const QChar c : AText) {
    if (c == u'\r')
      escaped += QStringLiteral("\\r");
    else if (c == u'\n')
      escaped += QStringLiteral("\\n");
    else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
      escaped += QStringLiteral("\\x") +
                 QString::number(c.unicode(), 16).rightJustified(2, u'0').toUpper();
    else
      escaped += c;
  }
  return escaped;
}

int StrCountOccurrences(const QString& AText, const QString& ASubStr) {
  // With an empty substring the cursor step below would be zero, so the loop would never advance.
  if (ASubStr.isEmpty()) return 0;
  TkqStrSearch search;
  search.Init(ASubStr, AText, 1);
  int count = 0;
  while (search.FindNext()) {
    ++count;
    // Stepping past the whole match keeps counts non-overlapping: "aaaa" with "aa" counts 2.
    search.CurCharPos += Len(ASubStr);
  }
  return count;
}

bool StrIsWholeWordAt(const QString& AText, int APos, int ALen) {
  // APos - 1 is the unit before the word and APos + ALen the unit after it.
  return BelowU21At(AText, APos - 1) && BelowU21At(AText, APos + ALen);
}

void StrRemoveChars(QString& AText, const QString& AChars) {
  AText.removeIf([&](QChar c) { return AChars.contains(c); });
}

QString StrKeepChars(const QString& AText, const QString& AAllowed) {
  QString kept;
  kept.reserve(AText.size());
  for (QChar c : AText) {
    if (AAllowed.contains(c)) kept.append(c);
  }
  return kept;
}

QString StrCollapseSpaces(const QString& AText, TkqxCharset ACharset) {
  const bool westernCharset = ACharset == csIso8859_1 || ACharset == csWindows1252;
  const bool unicodeOrUnknown = ACharset == cs_Unknown || ACharset == csUtf8 || ACharset == csUtf16;
  QString text = AText;
  // Elsewhere U+00A0 is kept and never collapsed, since only plain spaces are merged.
  if (westernCharset || (unicodeOrUnknown && (SysCodePageIsLatin1() || SysCodePageIsWestern()))) {
    text.replace(QChar(0x00A0), QLatin1Char(' '));
  }
  // Repeats until stable, because one pass may leave pairs. With a left-to-right replace-all, 5
  // spaces become 3, then 2, then 1.
  return StrReplaceUntilStable(text, QStringLiteral("  "), QStringLiteral(" "), rfReplaceAll);
}

int StrHash(const QString& AText, int AModulo) {
  // The length is doubled to count bytes of the 16-bit buffer.
  return HashBufWordXor(AText.utf16(), 2 * Len(AText), AModulo);
}

// --- Search ----------------------------------------------------------------------------------

void TkqStrSearch::Init(const QString& ASearchStr, const QString& ASourceStr, int ACurCharPos) {
  SearchStr = ASearchStr;
  SourceStr = ASourceStr;
  CurCharPos = ACurCharPos;
}

bool TkqStrSearch::FindNext() {
  const int p = XpalPosEx(SearchStr, SourceStr, CurCharPos, 0);
  // On a miss the cursor keeps its old value. On a hit, calling again without moving it finds the
  // same match.
  if (p > 0) CurCharPos = p;
  return p > 0;
}

bool TkqStrSearch::FindPrev() {
  const int p = XpalPosRev(SearchStr, SourceStr, CurCharPos, 1);
  if (p > 0) CurCharPos = p;
  return p > 0;
}

TkqSearchResEx StrSearchFirstOf(const QString& ASource, int AStartPos,
                                std::initializer_list<QString> ANeedles, int AStep,
                                bool AIgnoreCase) {
  return StrSearchFirstOfArr(ASource, AStartPos, StrArrFromOpenArr(ANeedles), AStep, AIgnoreCase);
}

TkqSearchResEx StrSearchFirstOfArr(const QString& ASource, int AStartPos,
                                   const TkqDynStringArray& ANeedles, int AStep, bool AIgnoreCase) {
  Q_ASSERT_X(AStep >= 1, "StrSearchFirstOfArr", "step below 1");
  // Clamping keeps release builds working: a step of 0 would never advance i.
  const int start = std::max(AStartPos, 1);
  const int step = std::max(AStep, 1);
  // Searching a copy that starts at start makes p relative to it. Lower-casing happens once for
  // the source and once per needle.
  const QString searched =
      AIgnoreCase ? XpalLowerCase(XpalCopyFrom(ASource, start)) : XpalCopyFrom(ASource, start);

  int bestPos = 0;
  int bestIndex = -1;
  QString bestNeedle;
  for (int i = 0; i < ANeedles.size(); i += step) {
    const QString needle = AIgnoreCase ? XpalLowerCase(ANeedles.at(i)) : ANeedles.at(i);
    const int p = XpalPos(needle, searched);
    // Strict < lets the lower index win ties.
    if (p > 0 && (bestPos == 0 || p < bestPos)) {
      bestPos = p;
      bestIndex = i;
      bestNeedle = needle;
    }
  }

  TkqSearchResEx res;
  // On failure CurrentPos is the caller's AStartPos, not the clamped start.
  res.CurrentPos = AStartPos;
  if (bestPos == 0) return res;
  // Maps back to the whole source: start 5 and bestPos 3 give 7.
  res.FoundStartPos = start + bestPos - 1;
  const int after = res.FoundStartPos + Len(bestNeedle);
  // A source of length 10 with a 3-unit match at 8 gives 11, so -1.
  res.FoundAfterPos = after > Len(ASource) ? -1 : after;
  res.CurrentPos = res.FoundStartPos;
  // Copied from position 1, not from AStartPos.
  res.ExtractedSubPart = XpalCopyRange(ASource, 1, res.FoundStartPos - 1);
  res.ExtraResult = bestIndex;
  res.ExtraResultStr = bestNeedle;
  res.SuccessValue = res.FoundStartPos;
  res.WasSuccess = true;
  return res;
}

// --- Replacement -----------------------------------------------------------------------------

QString StrReplaceAll(const QString& AText, const QString& AFrom, const QString& ATo,
                      bool AIgnoreCase) {
  TReplaceFlags flags = rfReplaceAll;
  if (AIgnoreCase) flags |= rfIgnoreCase;
  return XpalReplace(AText, AFrom, ATo, flags);
}

QString StrReplaceMulti(const QString& AText, const TkqDynStringArray& AFrom,
                        const TkqDynStringArray& ATo, TReplaceFlags AFlags) {
  const bool oneTarget = ATo.size() == 1;
  // With several targets, extra items in the longer array are ignored.
  const qsizetype count = oneTarget ? AFrom.size() : std::min(AFrom.size(), ATo.size());
  QString text = AText;
  for (qsizetype i = 0; i < count; ++i) {
    // Replacements run in order on the changed text, so from (a, b) to (b, c) turns "a" into "c".
    text = XpalReplace(text, AFrom.at(i), oneTarget ? ATo.at(0) : ATo.at(i), AFlags);
  }
  return text;
}

QString StrReplaceUntilStable(const QString& AText, const QString& AFrom, const QString& ATo,
                              TReplaceFlags AFlags) {
  const bool ignoreCase = AFlags.testFlag(rfIgnoreCase);
  // Case-folded when ignoring case. If ATo holds AFrom, each pass could create new matches, so
  // only one pass is made.
  const bool toHoldsFrom =
      !AFrom.isEmpty() &&
      (ignoreCase ? XpalPos(XpalLowerCase(AFrom), XpalLowerCase(ATo)) : XpalPos(AFrom, ATo)) > 0;
  Q_ASSERT_X(!toHoldsFrom, "StrReplaceUntilStable", "replacement contains the pattern");
  QString text = AText;
  for (;;) {
    QString replaced = XpalReplace(text, AFrom, ATo, AFlags);
    if (replaced == text) return text;
    if (toHoldsFrom) return replaced;  // would never become stable
    text = replaced;
  }
}

void StrReplaceAt(QString& AText, const QString& AValue, int AIndex, int ACount) {
  if (AIndex >= 1 && AIndex <= Len(AText) && ACount > 0) AText.remove(AIndex - 1, ACount);
  // The clamp sends an index below 1 to the front and one past the end to the back.
  AText.insert(std::clamp(AIndex - 1, 0, Len(AText)), AValue);
}

int StrFillRange(QString& AText, QChar AChar, int AFrom, int ATo) {
  Q_ASSERT_X(AFrom >= 1 && ATo <= Len(AText), "StrFillRange", "range outside the text");
  // Bounds are clamped so release builds never write outside AText. The returned count still uses
  // the raw arguments.
  for (int i = std::max(AFrom, 1); i <= std::min(ATo, Len(AText)); ++i) AText[i - 1] = AChar;
  return ATo - AFrom + 1;
}

int StrPosBeforeOddEscapes(int APos, const QString& AText, const TkqDynStringArray& AEscapes) {
  int n = APos - 1;
  int run = 0;
  while (n > 0) {
    // Escapes are tried in array order; the first one ending at n is taken.
    const auto escape = std::find_if(AEscapes.cbegin(), AEscapes.cend(), [&](const QString& e) {
      return !e.isEmpty() && StrHasAt(AText, n - Len(e) + 1, e);
    });
    if (escape == AEscapes.cend()) break;
    ++run;
    n -= Len(*escape);
  }
  // For example, text a\\\n (units 1..5) at APos 5: three escapes at 4, 3 and 2, then 'a' stops
  // the run at n = 1. The run is odd, so the result is 1. An even run means the escapes escape
  // each other.
  return run % 2 == 1 ? n : -1;
}

QString StrReplaceEscaped(const QString& AText, const QString& AReplacement,
                          const QString& AEscapedText, QChar AEscapeChar) {
  const TkqDynStringArray escapes{QString(AEscapeChar)};
  QString text = AText;
  // Scans from the end leftward.
  int c = Len(text);
  while (c > 0) {
    const int before =
        StrHasAt(text, c, AEscapedText) ? StrPosBeforeOddEscapes(c, text, escapes) : -1;
    if (before >= 0) {
      // before, a 1-based position, equals the 0-based index of the run's first escape. For a\\\n
      // with "n", before = 1 and the length is 5 + 1 - 1 - 1 = 4, giving "aX".
      text.replace(before, c + Len(AEscapedText) - 1 - before, AReplacement);
      // Resuming left of the replaced part keeps the replacement from being scanned again.
      c = before;
    } else {
      --c;
    }
  }
  return text;
}

QString StrReplaceLineBreaks(const QString& AText, const QString& AReplacement) {
  int cr = XpalPosEx(kCR, AText, 1, 0);
  int lf = XpalPosEx(kLF, AText, 1, 0);
  if (cr == 0 && lf == 0) return AText;

  TkqStringBuilder builder;
  int segmentStart = 1;
  while (cr > 0 || lf > 0) {
    int breakPos = cr;
    int breakLen = 1;
    // A CR directly followed by LF is one two-unit break.
    if (cr > 0 && lf == cr + 1) {
      breakLen = 2;
    } else if (lf > 0 && (cr == 0 || lf < cr)) {
      breakPos = lf;
    }
    builder.AppendStr(XpalCopyRange(AText, segmentStart, breakPos - 1));
    builder.AppendStr(AReplacement);
    segmentStart = breakPos + breakLen;
    // Searches again only for a break kind that was used up.
    if (cr > 0 && cr < segmentStart) cr = XpalPosEx(kCR, AText, segmentStart, 0);
    if (lf > 0 && lf < segmentStart) lf = XpalPosEx(kLF, AText, segmentStart, 0);
  }
  builder.AppendStr(XpalCopyFrom(AText, segmentStart));
  return builder.GetFullStr(false);
}

QString StrLineBreakStyle(const QString& AText) {
  // Only the first break matters. Its needle tells CR from LF.
  const TkqSearchResEx found = StrSearchFirstOf(AText, 1, {kCR, kLF}, 1, false);
  if (!found.WasSuccess) return QString();
  if (found.ExtraResultStr == kLF) return kLF;
  // A CR followed by LF reports CRLF.
  return StrHasAt(AText, found.FoundStartPos + 1, kLF) ? kCRLF : kCR;
}
