#pragma once

// String helpers on texts and string arrays: arrays, small text helpers, search and
// replacement. Plain functions, safe from any thread once start-up has set the string mode.

#include <QString>
#include <initializer_list>

#include "foundation/CommonTypes.h"
#include "foundation/Csv.h"
#include "foundation/StringBuilder.h"
#include "foundation/StringPrimitives.h"
#include "rtl/SysUtils.h"

class TStringList;

// Positions are 1-based code-unit positions (0: not found), indices 0-based (-1: not found). Every
// search, position, length and case mapping goes through the character-mode primitives (Xpal...),
// so a surrogate pair is never split and searches are case-sensitive unless told otherwise.
// Routines return new values unless a parameter is a non-const reference. An index that breaks a
// routine's contract trips a debug assertion; release builds then leave the out-of-range part
// alone.

// --- String arrays ---------------------------------------------------------------------------

TkqDynStringArray StrArrFromOpenArr(std::initializer_list<QString> AItems);
TkqDynStringArray StrArrFromStrings(const TStringList& AList);
// Adds every item at the end of AList; items already in it stay.
void StrArrToStrings(const TkqDynStringArray& AArr, TStringList& AList);
// Length (XpalLength) of the longest item; -1 for an empty array.
int StrArrMaxLength(const TkqDynStringArray& AArr);
void StrArrLowerCaseAll(TkqDynStringArray& AArr);
// Index of the first item equal to AText (case-sensitive); -1 when none.
int StrArrIndexOf(const TkqDynStringArray& AArr, const QString& AText);
void StrArrAppend(TkqDynStringArray& AArr, const QString& AText);
// AIndex -1 is the last item; otherwise it must be a valid index.
void StrArrDeleteAt(TkqDynStringArray& AArr, int AIndex);
// AIndex -1 is the last item; an index past the last item (or -1 on an empty array) gives
// ADefault. AIndex must be -1 or above.
QString StrArrGetDef(const TkqDynStringArray& AArr, int AIndex, const QString& ADefault);
// Every item Trim-med (characters up to U+0020 at both ends).
void StrArrTrimAll(TkqDynStringArray& AArr);
// Items joined, each but the last followed by ASep. Without AKeepEmpty an empty item is
// skipped together with its own separator: (a, "", b) gives "a,b", (a, b, "") gives "a,b,".
QString StrArrJoin(const TkqDynStringArray& AArr, const QString& ASep, bool AKeepEmpty);
// Parts of AText between non-overlapping ASep; empty parts are kept except an empty last
// part, which needs AKeepLastEmpty. An empty AText gives no item, an empty ASep one item.
TkqDynStringArray StrSplitToArr(const QString& AText, const QString& ASep, bool AKeepLastEmpty);
// Items containing at least one needle (AInvert: none), listed from AArr's last item to
// its first. An empty needle list selects nothing, inverted or not.
TkqDynStringArray StrArrFilterContaining(const TkqDynStringArray& AArr,
                                         const TkqDynStringArray& ANeedles, bool AInvert);
// Index of the first affix AText starts with (AMode 0) or ends with (AMode 1); an empty
// affix always matches; -1 when none (and for any other AMode).
int StrArrIndexOfAffix(const QString& AText, const TkqDynStringArray& AAffixes, int AMode);
// ACells read as rows of AStride cells: cell AValueCol of every row whose cell AKeyCol
// equals AKey, in row order. ACells must hold whole rows; both columns below AStride.
TkqDynStringArray StrTableSelectWhere(const QString& AKey, int AKeyCol, int AValueCol, int AStride,
                                      const TkqDynStringArray& ACells);
// AIndexLists[AIndex] split at ASep into numbers (StrToInt; EConvertError for a part that is
// no number); AValues[number] for each, in order. Every number must index AValues.
TkqDynStringArray StrArrSelectByIndexList(int AIndex, const TkqDynStringArray& AValues,
                                          const TkqDynStringArray& AIndexLists,
                                          const QString& ASep);
// ACount numbers from AStart, zero-padded to the digit count of ACount. A negative argument
// (or a last number beyond MaxInt) raises EkqParamOutOfValidRangeError.
TkqDynStringArray StrArrOfPaddedNumbers(int AStart, int ACount);

// --- Small text helpers ----------------------------------------------------------------------

// IntToStr(AValue) preceded by "0"s up to AWidth units (a minus sign is not special).
QString IntToStrZeroPad(int AValue, int AWidth);
QString StrOfChar(int ACount, QChar AChar);  // empty for ACount <= 0
QString StrPadLeft(const QString& AText, int AWidth, QChar AChar);
QString StrPairName(const QString& AText);   // before the first "="; empty without one
QString StrPairValue(const QString& AText);  // after the first "="; empty without one
// Text before the first ASep; without ASep, AText itself if AWholeWhenAbsent, else empty.
QString StrBefore(const QString& ASep, const QString& AText, bool AWholeWhenAbsent);
// Text before the first ASep; AText loses it and the separator. Without ASep: empty, and
// AText unchanged.
QString StrCutToken(const QString& ASep, QString& AText);
// The part before (ASide 0) or after (ASide 1) the first (AOccurrence 0) or last
// (AOccurrence 1) ASep; AWithSep keeps the separator on the part's inner edge. Empty when
// ASep does not occur.
QString StrPartAtSep(const QString& ASep, const QString& AText, int AOccurrence, int ASide,
                     bool AWithSep);
// Takes a token from the front (ADirection 0) or the back (ADirection 1) of AText. A
// separator at that edge is dropped first (and put back afterwards when AKeepEdgeSep); the
// token runs to the nearest ASep, or is the whole text. A non-empty token is returned with
// ASep on its inner side when AWithSep, and with ARemoveToken AText loses the token and its
// separator.
QString StrTokenTakeEx(int ADirection, QString& AText, bool AWithSep, bool ARemoveToken,
                       bool AKeepEdgeSep, const QString& ASep);
// AText as fields separated by ASep, with field AIndex (the last field when AIndex is past
// it) replaced by AValue.
QString StrReplaceField(const QString& AText, int AIndex, const QString& ASep,
                        const QString& AValue);
// Non-overlapping occurrences from left to right; 0 for an empty ASubStr.
int StrCountOccurrences(const QString& AText, const QString& ASubStr);
// The units before APos and after the ALen units at APos are absent or below U+0021.
bool StrIsWholeWordAt(const QString& AText, int APos, int ALen);
// Holds a C0 control character (below U+0020) or U+007F.
bool StrHasControlChars(QStringView AText);
// AText with each control character of StrHasControlChars written out: CR as "\r", LF as "\n",
// any other as "\x" and two upper-case hex digits; so a path cannot break a log's lines.
QString StrEscapeControlChars(const QString& AText);
void StrRemoveChars(QString& AText, const QString& AChars);
QString StrKeepChars(const QString& AText, const QString& AAllowed);
// U+00A0 becomes a space for Western charsets (or an unknown/Unicode one on a Western
// system code page); then runs of spaces collapse to one.
QString StrCollapseSpaces(const QString& AText, TkqxCharset ACharset);
// HashBufWordXor over the UTF-16 bytes of AText.
int StrHash(const QString& AText, int AModulo);

// --- Search ----------------------------------------------------------------------------------

// Result of StrSearchFirstOf; positions in the whole source text.
struct TkqSearchResEx {
  int CurrentPos = 0;      // the match's start, or the start position when nothing was found
  int FoundStartPos = -1;  // -1 when nothing was found
  int FoundAfterPos = -1;  // -1 also when the match ends the source
  bool WasSuccess = false;
  QString ExtractedSubPart;  // source from position 1 up to the match
  int SuccessValue = 0;      // FoundStartPos on success
  int ExtraResult = -1;      // index of the matching needle
  QString ExtraResultStr;    // that needle as searched (lower-cased when ignoring case)
};

// A substring cursor. FindNext and FindPrev move CurCharPos onto a match and leave it
// there; the caller steps past the match itself.
struct TkqStrSearch {
  QString SearchStr;
  QString SourceStr;
  int CurCharPos = 1;

  void Init(const QString& ASearchStr, const QString& ASourceStr, int ACurCharPos);
  // The first occurrence at or after CurCharPos.
  bool FindNext();
  // The last occurrence lying wholly inside SourceStr[1..CurCharPos].
  bool FindPrev();
};

// The earliest of the needles at indices 0, AStep, 2 x AStep, ... in ASource from AStartPos
// (below 1: 1); equal positions go to the lower index; empty needles never match.
TkqSearchResEx StrSearchFirstOf(const QString& ASource, int AStartPos,
                                std::initializer_list<QString> ANeedles, int AStep,
                                bool AIgnoreCase);
TkqSearchResEx StrSearchFirstOfArr(const QString& ASource, int AStartPos,
                                   const TkqDynStringArray& ANeedles, int AStep, bool AIgnoreCase);

// --- Replacement -----------------------------------------------------------------------------

QString StrReplaceAll(const QString& AText, const QString& AFrom, const QString& ATo,
                      bool AIgnoreCase);
// AFrom[i] replaced by ATo[i] (or by ATo[0] when ATo holds one item), one after the other.
QString StrReplaceMulti(const QString& AText, const TkqDynStringArray& AFrom,
                        const TkqDynStringArray& ATo, TReplaceFlags AFlags);
// Replaces until the text no longer changes. ATo must not contain AFrom; when it does, one
// pass is made.
QString StrReplaceUntilStable(const QString& AText, const QString& AFrom, const QString& ATo,
                              TReplaceFlags AFlags);
// Deletes ACount units at AIndex, then inserts AValue there (past the end: appended).
void StrReplaceAt(QString& AText, const QString& AValue, int AIndex, int ACount);
// Units AFrom..ATo (inside AText) become AChar; returns ATo - AFrom + 1.
int StrFillRange(QString& AText, QChar AChar, int AFrom, int ATo);
// The position before an odd run of escape strings that ends just before APos (0 when the
// run starts the text); -1 for an even run or none. Empty escape strings are ignored.
int StrPosBeforeOddEscapes(int APos, const QString& AText, const TkqDynStringArray& AEscapes);
// Every AEscapedText preceded by an odd run of AEscapeChar becomes AReplacement (the run
// goes with it), scanning from the end: with "\" a "\\\n" becomes the replacement of "n".
QString StrReplaceEscaped(const QString& AText, const QString& AReplacement,
                          const QString& AEscapedText, QChar AEscapeChar);
// Every line break (CR LF, lone CR, lone LF) replaced by AReplacement.
QString StrReplaceLineBreaks(const QString& AText, const QString& AReplacement);
// The first line break of AText: "\r\n", "\r", "\n", or empty when there is none.
QString StrLineBreakStyle(const QString& AText);
