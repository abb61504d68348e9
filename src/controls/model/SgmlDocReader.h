#pragma once

// TkqSgmlDocReader, a forward-only pull tokenizer for HTML and other SGML-like text, with the
// records it fills. Class methods without state: any thread may tokenize its own document. The
// caller owns the text and the result record; positions point into the caller's text.

#include <QList>
#include <QString>

#include "foundation/StringPrimitives.h"

// Every position is a byte offset from the start of a NUL-terminated UTF-16 buffer (two bytes per
// code unit); -1 means "not found". Each part keeps the first unit of the part (PosStart), the
// last unit examined inside it (PosEnd), the first unit after it (PosAfter), whether it was found
// (Result) and where its scanner stopped (CharPtr).
using TkqSgmlCharPtr = const char16_t*;

enum TkqElementExOpenDataKind : quint8 {
  odkTagStart,
  odkTagEnd,
  odkDocType,
  odkDocChar,
  odkText,
  odkComment,
  odkNull
};
enum TkqElementExCloseDataKind : quint8 { cdkTagNormal, cdkTagEnd, cdkText };

struct TkqElementExOpenData {
  int OpePosStart = -1;
  int OpePosEnd = -1;
  int OpePosAfter = -1;
  bool OpeResult = false;
  TkqSgmlCharPtr OpeCharPtr = nullptr;
  TkqElementExOpenDataKind OpeKind = odkNull;
  int OpeNewLineStartedCount = 0;  // the line and line start at which the element begins
  TkqSgmlCharPtr OpeNewLineStartedPtr = nullptr;
};

struct TkqElementExCloseData {
  int CloPosStart = -1;
  int CloPosEnd = -1;
  int CloPosAfter = -1;
  bool CloResult = false;
  TkqSgmlCharPtr CloCharPtr = nullptr;
  TkqElementExCloseDataKind CloKind = cdkTagNormal;
};

struct TkqElementExNameData {
  int NamPosStart = -1;
  int NamPosEnd = -1;
  int NamPosAfter = -1;
  bool NamResult = false;
  TkqSgmlCharPtr NamCharPtr = nullptr;
};

struct TkqElementExTextData {
  int TexPosStart = -1;
  int TexPosEnd = -1;
  int TexPosAfter = -1;
  bool TexResult = false;
  TkqSgmlCharPtr TexCharPtr = nullptr;
};

struct TkqElementExCommentData {
  int ComPosStart = -1;
  int ComPosEnd = -1;
  int ComPosAfter = -1;
  bool ComResult = false;
  TkqSgmlCharPtr ComCharPtr = nullptr;
};

struct TkqElementExDocTypeData {
  int DtPosStart = -1;
  int DtPosEnd = -1;
  int DtPosAfter = -1;
  bool DtResult = false;
  TkqSgmlCharPtr DtCharPtr = nullptr;
};

struct TkqElementExDocCharData {
  int DcPosStart = -1;
  int DcPosEnd = -1;
  int DcPosAfter = -1;
  bool DcResult = false;
  TkqSgmlCharPtr DcCharPtr = nullptr;
};

// One attribute: its key, its "=" sign and its value (without quotes).
struct TkqElementExAttrDataItem {
  int AttKeyPosStart = -1;
  int AttKeyPosEnd = -1;
  int AttKeyPosAfter = -1;
  int AttSigPosStart = -1;
  int AttSigPosEnd = -1;
  int AttSigPosAfter = -1;
  int AttValPosStart = -1;
  int AttValPosEnd = -1;
  int AttValPosAfter = -1;
  bool AttResult = false;
  TkqSgmlCharPtr AttCharPtr = nullptr;
};
using TkqElementExAttrDataItemArray = QList<TkqElementExAttrDataItem>;

struct TkqElementExAttrData {
  TkqElementExAttrDataItem ResultItemCur;         // the item being scanned
  TkqElementExAttrDataItemArray ResultItemArray;  // the current element's attributes, in order
};

// The result of one element search. One record serves a whole document: the line counters carry
// over from call to call.
struct TkqElementExCore {
  TkqElementExOpenData Open;
  TkqElementExCloseData Close;
  TkqElementExNameData Name;
  TkqElementExTextData Text;
  TkqElementExCommentData Comment;
  TkqElementExDocTypeData DocType;
  TkqElementExDocCharData DocChar;
  TkqElementExAttrData Attr;
  int TagLenBefore = 0;
  int TagPosStart = -1;  // the whole element
  int TagPosEnd = -1;
  int TagPosAfter = -1;
  bool TagResult_Open = false;
  bool TagResult_Close = false;
  TkqElementExOpenDataKind TagResult_Kind = odkNull;
  TkqSgmlCharPtr TagCharPtr = nullptr;  // where the next search starts
  quint32 CurNewLineStartedCount = 1;   // current line number, from 1
  TkqSgmlCharPtr CurNewLineStartedPtr = nullptr;
};

// The result of the word scanner: the word lies in [WrdPosStartPtr, WrdPosAfterPtr).
struct TkqTextExCore {
  TkqSgmlCharPtr WrdPosStartPtr = nullptr;
  TkqSgmlCharPtr WrdPosAfterPtr = nullptr;
  quint32 CurNewLineStartedCount = 1;
  TkqSgmlCharPtr CurNewLineStartedPtr = nullptr;
};

// The NUL-terminated UTF-16 buffer of AText (it lives as long as AText is not changed).
inline TkqSgmlCharPtr SgmlStrPtr(const QString& AText) {
  return reinterpret_cast<TkqSgmlCharPtr>(AText.utf16());
}

// White space is any unit U+0001..U+0020; a LF, a CR or a CR LF is one line break. Nothing here
// raises: malformed markup still yields elements, and every call moves forward.
class TkqSgmlDocReader {
 public:
  TkqSgmlDocReader() = delete;

  // Line 1 starting at AStrPtr; once per document.
  static void InitOnceInDocStr(TkqSgmlCharPtr AStrPtr, TkqElementExCore& AResult);
  // The next element at or after ACharPtr. Loop from AStrPtr, continuing from TagCharPtr, until
  // TagPosStart or TagPosAfter is negative.
  static void SearchInDocStr_ForElementEx_Any(TkqSgmlCharPtr AStrPtr, TkqSgmlCharPtr ACharPtr,
                                              TkqElementExCore& AResult);
  // The next start tag (end tag) whose lower-cased name equals AName lower-cased; negative
  // positions when there is none.
  static TkqElementExCore SearchInDocStr_ForElementEx_TagStart(TkqSgmlCharPtr AStrPtr,
                                                               TkqSgmlCharPtr ACharPtr,
                                                               const QString& AName);
  static TkqElementExCore SearchInDocStr_ForElementEx_PairTagEnd(TkqSgmlCharPtr AStrPtr,
                                                                 TkqSgmlCharPtr ACharPtr,
                                                                 const QString& AName);

  // The part scanners the element search is made of; each fills its own part of AResult.
  static void SearchInTagStr_ForElementEx_Open(TkqSgmlCharPtr AStrPtr, TkqSgmlCharPtr ACharPtr,
                                               TkqElementExCore& AResult);
  static void SearchInTagStr_ForElementEx_Close(TkqSgmlCharPtr AStrPtr, TkqSgmlCharPtr ACharPtr,
                                                TkqElementExCore& AResult);
  static void SearchInTagStr_ForElementEx_Name(TkqSgmlCharPtr AStrPtr, TkqSgmlCharPtr ACharPtr,
                                               TkqElementExCore& AResult);
  static void SearchInTagStr_ForElementEx_Text(TkqSgmlCharPtr AStrPtr, TkqSgmlCharPtr ACharPtr,
                                               TkqElementExCore& AResult);
  static void SearchInTagStr_ForElementEx_Comment(TkqSgmlCharPtr AStrPtr, TkqSgmlCharPtr ACharPtr,
                                                  TkqElementExCore& AResult);
  static void SearchInTagStr_ForElementEx_DocType(TkqSgmlCharPtr AStrPtr, TkqSgmlCharPtr ACharPtr,
                                                  TkqElementExCore& AResult);
  static void SearchInTagStr_ForElementEx_DocChar(TkqSgmlCharPtr AStrPtr, TkqSgmlCharPtr ACharPtr,
                                                  TkqElementExCore& AResult);
  static void SearchInTagStr_ForElementEx_Attr(TkqSgmlCharPtr AStrPtr, TkqSgmlCharPtr ACharPtr,
                                               TkqElementExCore& AResult);

  // Passes one white-space unit (a CR LF whole), counting line breaks; False without moving at
  // any other unit.
  static bool SkipOnce_InAnyStr_WhiteSpace_Any(TkqSgmlCharPtr& ACharPtr,
                                               quint32& ANewLineStartedCount,
                                               TkqSgmlCharPtr& ANewLineStartedPtr);
  static void SkipAll_InAnyStr_WhiteSpace_Any(TkqSgmlCharPtr& ACharPtr,
                                              quint32& ANewLineStartedCount,
                                              TkqSgmlCharPtr& ANewLineStartedPtr);
  // The 0-based column of ACharPtr in the line starting at ALinePtr, in code units.
  static int CalcInAnyStr_ColInLine(TkqSgmlCharPtr ALinePtr, TkqSgmlCharPtr ACharPtr);

  // The code units between two offsets; empty when the second is not above the first.
  static QString ExtractStrInDoc_Tag(TkqSgmlCharPtr AStrPtr, const TkqElementExCore& AData);
  static QString ExtractStrInTag_Name(TkqSgmlCharPtr AStrPtr, const TkqElementExCore& AData);
  static QString ExtractStrInTag_Text(TkqSgmlCharPtr AStrPtr, const TkqElementExCore& AData);
  static QString ExtractStrInAtt_Key(TkqSgmlCharPtr AStrPtr, const TkqElementExAttrDataItem& AData);
  static QString ExtractStrInAtt_Val(TkqSgmlCharPtr AStrPtr, const TkqElementExAttrDataItem& AData);
  // From AData1's end to AData2's start.
  static QString ExtractStrBetweenTags_Val(TkqSgmlCharPtr AStrPtr, const TkqElementExCore& AData1,
                                           const TkqElementExCore& AData2);
  // From the unit after ATagStart's TagPosEnd to ATagEnd's start.
  static QString ExtractStrInDoc_TagsBetween(TkqSgmlCharPtr AStrPtr,
                                             const TkqElementExCore& ATagStart,
                                             const TkqElementExCore& ATagEnd);
  // The first attribute whose key equals AAttrKey as written or lower-cased; -1 when none.
  static int ExtractStrInTag_AttIdx(TkqSgmlCharPtr AStrPtr,
                                    const TkqElementExAttrDataItemArray& AItems,
                                    const QString& AAttrKey);
  static QString ExtractStrInTag_AttVal(TkqSgmlCharPtr AStrPtr,
                                        const TkqElementExAttrDataItemArray& AItems,
                                        const QString& AAttrKey, bool& AFound);

  // Word scanner over plain text: line 1 at AStrPtr, then one word per call (both pointers
  // null when no word is left). With AHandleSGML an entity reference that decodes is passed
  // whole as a separator.
  static void InitOnceInTextStr(TkqSgmlCharPtr AStrPtr, TkqTextExCore& AResult);
  static void SearchInTextStr_ForElementEx_Word(TkqSgmlCharPtr ACharPtr, TkqTextExCore& AResult,
                                                TkqxCharset ACharSet, bool AHandleSGML);
  static QString ExtractStrInText_Word(TkqSgmlCharPtr AStrPtr, const TkqTextExCore& AData);
};
