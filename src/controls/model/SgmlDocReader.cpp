// TkqSgmlDocReader: the element search, its part scanners, extraction and the word scanner.
// No state; safe from any thread.

#include "controls/model/SgmlDocReader.h"

#include "controls/model/SgmlDocUtilities.h"

namespace {

using P = TkqSgmlCharPtr;

// The unit difference times two gives the byte offsets the header uses, so the fourth unit of the
// text is at offset 6.
int Ofs(P AStrPtr, P ACharPtr) {
  return int((ACharPtr - AStrPtr) * 2);
}

// Only U+0001..U+0020 count, so the NUL terminator is never white space and every skipping loop
// stops on it.
bool IsSpace(char16_t c) {
  return c >= 0x0001 && c <= 0x0020;
}
bool IsLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
// ASCII letters and digits plus '.', '-' and '_' make an element name; any other unit, a non-ASCII
// letter included, ends it.
bool IsNameChar(char16_t c) {
  return IsLetter(c) || IsDigit(c) || c == u'.' || c == u'-' || c == u'_';
}
// An attribute key may start with a letter, digit or '-'; ':' is allowed only after that first
// unit, so "xml:lang" is one key.
bool IsKeyStart(char16_t c) {
  return IsLetter(c) || IsDigit(c) || c == u'-';
}
bool IsKeyChar(char16_t c) {
  return IsKeyStart(c) || c == u':';
}

// Line counting of one scan: the record's counters.
struct TLines {
  // These are references into the record, so the skip helpers update its line counters in place.
  quint32& Count;
  P& Start;
};
TLines Lines(TkqElementExCore& AResult) {
  return {AResult.CurNewLineStartedCount, AResult.CurNewLineStartedPtr};
}

bool SkipOnce(P& c, TLines l) {
  return TkqSgmlDocReader::SkipOnce_InAnyStr_WhiteSpace_Any(c, l.Count, l.Start);
}
void SkipAll(P& c, TLines l) {
  TkqSgmlDocReader::SkipAll_InAnyStr_WhiteSpace_Any(c, l.Count, l.Start);
}
// Passes one unit; white space through SkipOnce so that line breaks are counted.
void PassUnit(P& c, TLines l) {
  if (!SkipOnce(c, l)) ++c;
}

// The units [AStart, AAfter) of offsets, or empty.
QString UnitsBetween(P AStrPtr, int AStart, int AAfter) {
  // Offsets are bytes, so both are halved: start 4 and after 10 give the three units at indices 2,
  // 3 and 4.
  if (AStart < 0 || AAfter <= AStart) return QString();
  return QString::fromUtf16(AStrPtr + AStart / 2, (AAfter - AStart) / 2);
}

// The docchar and doctype scanners: one body up to ">" or the NUL.
struct TBody {
  // Start is set even for an empty body; End, After and CharPtr then stay unset and Result stays
  // false.
  int Start = -1, End = -1, After = -1;
  bool Result = false;
  P CharPtr = nullptr;
};
TBody ScanDeclarationBody(P AStrPtr, P c, TLines l) {
  TBody body;
  body.Start = Ofs(AStrPtr, c);
  // last follows the last unit passed; a run of white space before '>' counts as one step, so End
  // lands on the run's first unit.
  P last = nullptr;
  while (*c != u'>' && *c != 0) {
    last = c;
    SkipAll(c, l);
    if (*c != u'>' && *c != 0) {
      last = c;
      ++c;
    }
  }
  // With '>' or the NUL right at the start, last stays null and nothing is found; otherwise
  // CharPtr rests on the '>' unpassed, for the Close scanner.
  if (last) {
    body.End = Ofs(AStrPtr, last);
    body.After = Ofs(AStrPtr, c);
    body.Result = true;
    body.CharPtr = c;
  }
  return body;
}

// Scans an attribute value from c (at the unit after "=" and white space).
void ScanAttrValue(P AStrPtr, P& c, TLines l, TkqElementExAttrDataItem& item) {
  // The opening quote is passed so the value excludes it; the closing quote is passed below
  // without moving AttValPosAfter, so it is excluded too.
  char16_t quote = 0;
  if (*c == u'\'' || *c == u'"') quote = *c++;
  // All three start at the first value unit, so an empty value (x="" or x= before '>') is found
  // and extracts as empty.
  item.AttValPosStart = item.AttValPosEnd = item.AttValPosAfter = Ofs(AStrPtr, c);
  bool passedLess = false;
  while (*c != 0) {
    if (quote) {
      if (*c == quote) {
        ++c;
        break;
      }
      // Inside quotes a '>' ends the value unless a '<' came earlier in it: "a<b>c" keeps its '>',
      // while an unclosed quote stops at the tag's '>'.
      if (*c == u'>' && !passedLess) break;
    } else if (*c == u'>' || *c == u'<') {
      break;
    } else if (IsSpace(*c)) {
      // An unquoted value ends at white space, which is passed as one unit (a line break is
      // counted) but left outside the value.
      SkipOnce(c, l);
      break;
    }
    if (*c == u'<') passedLess = true;
    PassUnit(c, l);
    item.AttValPosEnd = Ofs(AStrPtr, c - 1);
    item.AttValPosAfter = Ofs(AStrPtr, c);
  }
}

// Runs the element search from ACharPtr until AAccept takes an element.
template <typename Accept>
TkqElementExCore SearchFor(P AStrPtr, P ACharPtr, Accept AAccept) {
  TkqElementExCore result;
  TkqSgmlDocReader::InitOnceInDocStr(AStrPtr, result);
  P c = ACharPtr;
  for (;;) {
    TkqSgmlDocReader::SearchInDocStr_ForElementEx_Any(AStrPtr, c, result);
    // A negative start or end comes only when no element is left, which ends the loop.
    if (result.TagPosStart < 0 || result.TagPosAfter < 0) break;
    if (AAccept(result)) return result;
    // Continue after the rejected element; each search passes at least the element's first unit.
    c = result.TagCharPtr;
  }
  // All three are cleared together so the caller may test any of them for "not found".
  result.TagPosStart = result.TagPosEnd = result.TagPosAfter = -1;
  return result;
}

// Moves the element's position from c to AStop, counting the line breaks passed.
void MoveTo(P& c, P AStop, TkqElementExCore& AResult) {
  // Counts breaks as SkipOnce does: at "\r\nb" the CR and LF are one break, and the line start
  // ends on 'b'.
  for (; c < AStop; ++c) {
    const bool cr = *c == u'\r';
    if (cr && c + 1 < AStop && c[1] == u'\n') ++c;
    if (cr || *c == u'\n') {
      ++AResult.CurNewLineStartedCount;
      AResult.CurNewLineStartedPtr = c + 1;
    }
  }
}

// ALowerName must already be lower-case; only the element's name is lower-cased here.
bool NameIs(P AStrPtr, const TkqElementExCore& AElement, const QString& ALowerName) {
  return TkqSgmlDocReader::ExtractStrInTag_Name(AStrPtr, AElement).toLower() == ALowerName;
}

}  // namespace

void TkqSgmlDocReader::InitOnceInDocStr(P AStrPtr, TkqElementExCore& AResult) {
  AResult.CurNewLineStartedCount = 1;
  AResult.CurNewLineStartedPtr = AStrPtr;
}

// "\r\nx" moves two units, adds one line and leaves the line start on 'x'; white space other than
// CR and LF passes without counting.
bool TkqSgmlDocReader::SkipOnce_InAnyStr_WhiteSpace_Any(P& ACharPtr, quint32& ANewLineStartedCount,
                                                        P& ANewLineStartedPtr) {
  if (!IsSpace(*ACharPtr)) return false;
  const char16_t unit = *ACharPtr++;
  if (unit == u'\r' || unit == u'\n') {
    if (unit == u'\r' && *ACharPtr == u'\n') ++ACharPtr;
    ++ANewLineStartedCount;
    ANewLineStartedPtr = ACharPtr;
  }
  return true;
}

void TkqSgmlDocReader::SkipAll_InAnyStr_WhiteSpace_Any(P& ACharPtr, quint32& ANewLineStartedCount,
                                                       P& ANewLineStartedPtr) {
  while (SkipOnce_InAnyStr_WhiteSpace_Any(ACharPtr, ANewLineStartedCount, ANewLineStartedPtr)) {
  }
}

// A pointer three units after ALinePtr is column 3.
int TkqSgmlDocReader::CalcInAnyStr_ColInLine(P ALinePtr, P ACharPtr) {
  return int(ACharPtr - ALinePtr);
}

void TkqSgmlDocReader::SearchInDocStr_ForElementEx_Any(P AStrPtr, P ACharPtr,
                                                       TkqElementExCore& AResult) {
  // Only whole-element fields and the attribute list are reset here; each part scanner resets its
  // own part, so parts the current kind does not scan keep values from earlier elements.
  AResult.Attr.ResultItemArray.clear();
  AResult.TagLenBefore = 0;
  AResult.TagPosStart = AResult.TagPosEnd = AResult.TagPosAfter = -1;
  AResult.TagResult_Open = AResult.TagResult_Close = false;
  AResult.TagResult_Kind = odkNull;
  AResult.TagCharPtr = nullptr;
  // A null pointer or the NUL leaves every whole-element position at -1, which ends the caller's
  // loop.
  if (!ACharPtr || *ACharPtr == 0) return;

  // The open scanner counts its leading white space straight into the record, since the element's
  // position moves over it.
  SearchInTagStr_ForElementEx_Open(AStrPtr, ACharPtr, AResult);
  P c = AResult.Open.OpeCharPtr;
  // A part scanner may look ahead over line breaks without the element moving there: the
  // lines are counted once, as the element's position moves.
  auto scanOnly = [&](auto AScanner) {
    // The counters are saved and restored around the scanner, dropping its own counting, so that
    // MoveTo counts only up to where c really moves, e.g. not past a comment's closing dashes.
    const quint32 count = AResult.CurNewLineStartedCount;
    const P lineStart = AResult.CurNewLineStartedPtr;
    AScanner(AStrPtr, c, AResult);
    AResult.CurNewLineStartedCount = count;
    AResult.CurNewLineStartedPtr = lineStart;
  };
  auto moveIfFound = [&](bool AFound, P AStop) {
    if (AFound) MoveTo(c, AStop, AResult);
  };
  // AFound and AStop name the part's fields; they are read once the scanner has filled them.
  auto scan = [&](auto AScanner, const bool& AFound, const P& AStop) {
    scanOnly(AScanner);
    moveIfFound(AFound, AStop);
  };
  const TkqElementExOpenDataKind kind = AResult.Open.OpeKind;
  // Text and comments have one body part; every other kind has a name first, then doctypes a body,
  // start tags and "<?" elements their attributes.
  if (AResult.Open.OpeResult) {
    if (kind == odkText) {
      scan(SearchInTagStr_ForElementEx_Text, AResult.Text.TexResult, AResult.Text.TexCharPtr);
    } else if (kind == odkComment) {
      scan(SearchInTagStr_ForElementEx_Comment, AResult.Comment.ComResult,
           AResult.Comment.ComCharPtr);
    } else {
      scan(SearchInTagStr_ForElementEx_Name, AResult.Name.NamResult, AResult.Name.NamCharPtr);
      if (kind == odkDocType) {
        scan(SearchInTagStr_ForElementEx_DocType, AResult.DocType.DtResult,
             AResult.DocType.DtCharPtr);
      }
      // A "<?" body is scanned from the name's end before the attributes move c, so it covers them
      // and the closing '?'; c moves to its end only after them.
      if (kind == odkDocChar) scanOnly(SearchInTagStr_ForElementEx_DocChar);
      if (kind == odkTagStart || kind == odkDocChar) {
        TkqElementExAttrDataItem& item = AResult.Attr.ResultItemCur;
        // Each found attribute is copied out of ResultItemCur; the final scan that finds none
        // moves nothing, so stray units it stepped over (the '/' of "<br/>") are left for the
        // Close scanner.
        for (;;) {
          scan(SearchInTagStr_ForElementEx_Attr, item.AttResult, item.AttCharPtr);
          if (!item.AttResult) break;
          AResult.Attr.ResultItemArray.append(item);
        }
      }
      if (kind == odkDocChar) moveIfFound(AResult.DocChar.DcResult, AResult.DocChar.DcCharPtr);
    }
    if (kind == odkText) {
      // Text has no closing mark: Close is filled so the element ends where the text scanner
      // stopped, before the '<' or the NUL.
      TkqElementExCloseData& close = AResult.Close;
      close.CloKind = cdkText;
      close.CloPosStart = -1;
      close.CloPosAfter = Ofs(AStrPtr, c);
      close.CloPosEnd = close.CloPosAfter - 1;
      close.CloResult = close.CloPosEnd >= 0;
      close.CloCharPtr = c;
    } else {
      scan(SearchInTagStr_ForElementEx_Close, AResult.Close.CloResult, AResult.Close.CloCharPtr);
    }
  }

  AResult.TagPosStart = AResult.Open.OpePosStart;
  // The end is the later of the close mark's start and end, the '>' for both "<a>" and "<br/>";
  // with neither found it falls back to where scanning stopped.
  const int closeEnd = std::max(AResult.Close.CloPosStart, AResult.Close.CloPosEnd);
  AResult.TagPosEnd = closeEnd >= 0 ? closeEnd : Ofs(AStrPtr, c);
  AResult.TagPosAfter = Ofs(AStrPtr, c);
  AResult.TagResult_Open = AResult.Open.OpeResult;
  AResult.TagResult_Close = AResult.Close.CloResult;
  AResult.TagResult_Kind = AResult.Open.OpeKind;
  // The next search starts here, after the '>' when one was passed.
  AResult.TagCharPtr = c;
}

void TkqSgmlDocReader::SearchInTagStr_ForElementEx_Open(P AStrPtr, P ACharPtr,
                                                        TkqElementExCore& AResult) {
  TkqElementExOpenData& open = AResult.Open;
  open = TkqElementExOpenData();
  P c = ACharPtr;
  SkipAll(c, Lines(AResult));
  // The element's first line is taken after the leading white space, so it is the line of its
  // first unit.
  open.OpeNewLineStartedCount = int(AResult.CurNewLineStartedCount);
  open.OpeNewLineStartedPtr = AResult.CurNewLineStartedPtr;
  // The unit after '<' picks the kind; OpePosEnd marks the opening mark's last unit, or the '<'
  // itself for plain tags and doctypes.
  if (*c == u'<') {
    open.OpePosStart = Ofs(AStrPtr, c);
    ++c;
    if (*c == u'/') {
      open.OpeKind = odkTagEnd;
      open.OpePosEnd = Ofs(AStrPtr, c++);
    } else if (*c == u'!') {
      open.OpePosEnd = Ofs(AStrPtr, c++);
      // Every dash is passed, so "<!-" and "<!--" both open a comment whose body starts after the
      // last dash.
      if (*c == u'-') {
        open.OpeKind = odkComment;
        while (*c == u'-') open.OpePosEnd = Ofs(AStrPtr, c++);
      } else {
        // Any other "<!" is a doctype; c stays after the '!', where its name starts.
        open.OpeKind = odkDocType;
        open.OpePosEnd = open.OpePosStart;
      }
    } else if (*c == u'?') {
      open.OpeKind = odkDocChar;
      open.OpePosEnd = Ofs(AStrPtr, c++);
    } else {
      open.OpeKind = odkTagStart;
      open.OpePosEnd = open.OpePosStart;
    }
  } else if (*c == 0) {
    // Only the NUL, after any white space, gives odkNull and a false OpeResult.
    open.OpeKind = odkNull;
  } else {
    // Any other unit starts text, whose start excludes the white space skipped before it.
    open.OpeKind = odkText;
    open.OpePosStart = open.OpePosEnd = Ofs(AStrPtr, c);
  }
  open.OpePosAfter = Ofs(AStrPtr, c);
  open.OpeResult = open.OpePosAfter >= 0 && open.OpeKind != odkNull;
  open.OpeCharPtr = c;
}

void TkqSgmlDocReader::SearchInTagStr_ForElementEx_Name(P AStrPtr, P ACharPtr,
                                                        TkqElementExCore& AResult) {
  TkqElementExNameData& name = AResult.Name;
  name = TkqElementExNameData();
  P c = ACharPtr;
  // White space after the mark is passed, so "< a>" is named "a".
  SkipAll(c, Lines(AResult));
  name.NamPosStart = Ofs(AStrPtr, c);
  while (IsNameChar(*c)) name.NamPosEnd = Ofs(AStrPtr, c++);
  name.NamPosAfter = Ofs(AStrPtr, c);
  // Found even when empty: "<>" gets NamPosEnd -1 and an empty name.
  name.NamResult = true;
  name.NamCharPtr = c;
}

void TkqSgmlDocReader::SearchInTagStr_ForElementEx_Text(P AStrPtr, P ACharPtr,
                                                        TkqElementExCore& AResult) {
  TkqElementExTextData& text = AResult.Text;
  text = TkqElementExTextData();
  P c = ACharPtr;
  // Text runs up to the next '<' or the NUL and keeps trailing white space; PassUnit counts the
  // breaks inside it.
  text.TexPosStart = Ofs(AStrPtr, c);
  while (*c != u'<' && *c != 0) {
    PassUnit(c, Lines(AResult));
    text.TexPosEnd = Ofs(AStrPtr, c - 1);
  }
  text.TexPosAfter = Ofs(AStrPtr, c);
  text.TexResult = true;
  text.TexCharPtr = c;
}

void TkqSgmlDocReader::SearchInTagStr_ForElementEx_Comment(P AStrPtr, P ACharPtr,
                                                           TkqElementExCore& AResult) {
  TkqElementExCommentData& comment = AResult.Comment;
  comment = TkqElementExCommentData();
  const TLines lines = Lines(AResult);
  P c = ACharPtr;
  comment.ComPosStart = Ofs(AStrPtr, c);
  SkipAll(c, lines);
  P stop = c;
  // An immediate '>', as in "<!---->", gives a found, empty body.
  if (*c == u'>') {
    comment.ComPosAfter = Ofs(AStrPtr, c);
  } else {
    for (;;) {
      while (*c != u'-' && *c != 0) {
        PassUnit(c, lines);
        comment.ComPosEnd = Ofs(AStrPtr, c - 1);
      }
      comment.ComPosAfter = Ofs(AStrPtr, c);
      // stop marks the first dash of the latest dash run; when '>' follows (after an optional
      // '!'), that run is the close and stays out of the body.
      stop = c;
      if (*c == 0) break;
      while (*c == u'-') ++c;
      SkipAll(c, lines);
      if (*c == u'!') ++c;
      SkipAll(c, lines);
      // Dashes not followed by '>' belong to the text, as in "<!-- a-b -->", and the scan goes on.
      if (*c == u'>' || *c == 0) break;
    }
  }
  comment.ComResult = comment.ComPosAfter >= 0;
  // The element search moves to stop, not to c, so the Close scanner reads the closing dashes
  // itself.
  comment.ComCharPtr = stop;
}

void TkqSgmlDocReader::SearchInTagStr_ForElementEx_DocType(P AStrPtr, P ACharPtr,
                                                           TkqElementExCore& AResult) {
  const TBody body = ScanDeclarationBody(AStrPtr, ACharPtr, Lines(AResult));
  // The body's fields are copied in the part's field order; the '>' is left for the Close scanner.
  AResult.DocType = {body.Start, body.End, body.After, body.Result, body.CharPtr};
}

void TkqSgmlDocReader::SearchInTagStr_ForElementEx_DocChar(P AStrPtr, P ACharPtr,
                                                           TkqElementExCore& AResult) {
  const TBody body = ScanDeclarationBody(AStrPtr, ACharPtr, Lines(AResult));
  AResult.DocChar = {body.Start, body.End, body.After, body.Result, body.CharPtr};
}

void TkqSgmlDocReader::SearchInTagStr_ForElementEx_Attr(P AStrPtr, P ACharPtr,
                                                        TkqElementExCore& AResult) {
  TkqElementExAttrDataItem& item = AResult.Attr.ResultItemCur;
  const TLines lines = Lines(AResult);
  P c = ACharPtr;
  for (;;) {
    // Each pass resets the item, so a scan that finds no key leaves only AttCharPtr set.
    item = TkqElementExAttrDataItem();
    SkipAll(c, lines);
    if (IsKeyStart(*c)) break;
    // NUL, '>' or '<' end the attributes with AttResult false.
    if (*c == 0 || *c == u'>' || *c == u'<') {
      item.AttCharPtr = c;
      return;
    }
    // A unit that cannot start a key (a quote, '/', '?', '=') is stepped over; white space never
    // reaches here, SkipAll has just passed it.
    ++c;
  }
  item.AttKeyPosStart = item.AttKeyPosEnd = Ofs(AStrPtr, c++);
  while (IsKeyChar(*c)) item.AttKeyPosEnd = Ofs(AStrPtr, c++);
  item.AttKeyPosAfter = Ofs(AStrPtr, c);
  SkipAll(c, lines);
  // A key without '=' ("disabled") is found with sign and value positions at -1, so its value
  // extracts as empty.
  if (*c != u'=') {
    item.AttResult = true;
    item.AttCharPtr = c;
    return;
  }
  item.AttSigPosStart = item.AttSigPosEnd = Ofs(AStrPtr, c++);
  item.AttSigPosAfter = Ofs(AStrPtr, c);
  // White space may surround '=': "a = 'b'" gives key a and value b.
  SkipAll(c, lines);
  ScanAttrValue(AStrPtr, c, lines, item);
  item.AttResult = item.AttValPosAfter >= 0;
  item.AttCharPtr = c;
}

void TkqSgmlDocReader::SearchInTagStr_ForElementEx_Close(P AStrPtr, P ACharPtr,
                                                         TkqElementExCore& AResult) {
  TkqElementExCloseData& close = AResult.Close;
  close = TkqElementExCloseData();
  const TLines lines = Lines(AResult);
  P c = ACharPtr;
  SkipAll(c, lines);
  // A '<' before any '>' ends an unclosed element without passing that '<', so the next search
  // starts at the new tag.
  if (*c == u'<') {
    close.CloPosStart = close.CloPosEnd = Ofs(AStrPtr, c) - 1;
  } else {
    // '/' marks a "/>" close (cdkTagEnd); dashes and an optional '!' mark a comment's close.
    if (*c == u'/') {
      close.CloKind = cdkTagEnd;
      close.CloPosStart = Ofs(AStrPtr, c++);
    } else if (*c == u'-') {
      close.CloPosStart = Ofs(AStrPtr, c);
      while (*c == u'-') ++c;
      SkipAll(c, lines);
      if (*c == u'!') ++c;
    }
    SkipAll(c, lines);
    // Only a '>' is passed; CloPosStart falls back to it, so "<a>" starts and ends its close mark
    // at the '>'.
    if (*c == u'>') {
      close.CloPosEnd = Ofs(AStrPtr, c);
      if (close.CloPosStart < 0) close.CloPosStart = close.CloPosEnd;
      ++c;
    }
  }
  // Without '>' or '<' (at the NUL, say) CloResult is false and c stays where the skipping
  // stopped.
  close.CloResult = close.CloPosEnd >= 0;
  close.CloPosAfter = Ofs(AStrPtr, c);
  close.CloCharPtr = c;
}

TkqElementExCore TkqSgmlDocReader::SearchInDocStr_ForElementEx_TagStart(P AStrPtr, P ACharPtr,
                                                                        const QString& AName) {
  // AName is lower-cased once, outside the per-element check.
  const QString name = AName.toLower();
  return SearchFor(AStrPtr, ACharPtr, [&](const TkqElementExCore& e) {
    return e.TagResult_Kind == odkTagStart && NameIs(AStrPtr, e, name);
  });
}

TkqElementExCore TkqSgmlDocReader::SearchInDocStr_ForElementEx_PairTagEnd(P AStrPtr, P ACharPtr,
                                                                          const QString& AName) {
  // AName is compared as given with the lower-cased element name, so it matches only when written
  // in lower case.
  return SearchFor(AStrPtr, ACharPtr, [&](const TkqElementExCore& e) {
    return e.TagResult_Kind == odkTagEnd && NameIs(AStrPtr, e, AName);
  });
}

// From the '<' through the passed '>', or for text the whole text.
QString TkqSgmlDocReader::ExtractStrInDoc_Tag(P AStrPtr, const TkqElementExCore& AData) {
  return UnitsBetween(AStrPtr, AData.TagPosStart, AData.TagPosAfter);
}

QString TkqSgmlDocReader::ExtractStrInTag_Name(P AStrPtr, const TkqElementExCore& AData) {
  return UnitsBetween(AStrPtr, AData.Name.NamPosStart, AData.Name.NamPosAfter);
}

QString TkqSgmlDocReader::ExtractStrInTag_Text(P AStrPtr, const TkqElementExCore& AData) {
  return UnitsBetween(AStrPtr, AData.Text.TexPosStart, AData.Text.TexPosAfter);
}

QString TkqSgmlDocReader::ExtractStrInAtt_Key(P AStrPtr, const TkqElementExAttrDataItem& AData) {
  return UnitsBetween(AStrPtr, AData.AttKeyPosStart, AData.AttKeyPosAfter);
}

QString TkqSgmlDocReader::ExtractStrInAtt_Val(P AStrPtr, const TkqElementExAttrDataItem& AData) {
  return UnitsBetween(AStrPtr, AData.AttValPosStart, AData.AttValPosAfter);
}

QString TkqSgmlDocReader::ExtractStrBetweenTags_Val(P AStrPtr, const TkqElementExCore& AData1,
                                                    const TkqElementExCore& AData2) {
  // For "<b>hi</b>" the first tag's after is 6 and the second's start 10, giving "hi".
  return UnitsBetween(AStrPtr, AData1.TagPosAfter, AData2.TagPosStart);
}

QString TkqSgmlDocReader::ExtractStrInDoc_TagsBetween(P AStrPtr, const TkqElementExCore& ATagStart,
                                                      const TkqElementExCore& ATagEnd) {
  if (ATagStart.TagPosEnd < 0) return QString();
  // TagPosEnd is rounded down to its unit, then one unit is added: a '>' at offset 4 gives a start
  // of 6.
  return UnitsBetween(AStrPtr, (ATagStart.TagPosEnd / 2 + 1) * 2, ATagEnd.TagPosStart);
}

int TkqSgmlDocReader::ExtractStrInTag_AttIdx(P AStrPtr, const TkqElementExAttrDataItemArray& AItems,
                                             const QString& AAttrKey) {
  for (int i = 0; i < AItems.size(); ++i) {
    const QString key = ExtractStrInAtt_Key(AStrPtr, AItems[i]);
    // "href" matches a key written "HREF", but "HREF" matches only "HREF".
    if (key == AAttrKey || key.toLower() == AAttrKey) return i;
  }
  return -1;
}

QString TkqSgmlDocReader::ExtractStrInTag_AttVal(P AStrPtr,
                                                 const TkqElementExAttrDataItemArray& AItems,
                                                 const QString& AAttrKey, bool& AFound) {
  const int index = ExtractStrInTag_AttIdx(AStrPtr, AItems, AAttrKey);
  // AFound tells a missing key from one with an empty or no value; both return an empty string.
  AFound = index >= 0;
  return AFound ? ExtractStrInAtt_Val(AStrPtr, AItems[index]) : QString();
}

// --- Word scanner ----------------------------------------------------------------------------

namespace {

// Units passed before a word; white space is handled apart through SkipOnce.
bool IsWordSeparator(char16_t c) {
  return c == u'"' || c == u'(' || c == u')' || c == u'/' || c == u'\\' || c == u'|' || c == u'&' ||
         c == u'-' || c == u'?' || c == u'!' || c == u',' || c == u':' || c == u';' || c == u'.';
}
// '.' and '-' separate before a word but do not end one, so "e.g" and "well-known" stay whole; '|'
// separates only.
bool EndsWord(char16_t c) {
  return c == 0 || IsSpace(c) || c == u'"' || c == u'(' || c == u')' || c == u'/' || c == u'\\' ||
         c == u'&' || c == u'?' || c == u'!' || c == u',' || c == u':' || c == u';';
}
bool IsDotOrDash(char16_t c) {
  return c == u'.' || c == u'-';
}

// The end of an entity reference at c ("&" and a ";" within 10 units) that decodes, else null.
P DecodableEntityEnd(P c, TkqxCharset ACharSet) {
  P semicolon = c + 1;
  // The ';' may be at most eleven units after the '&'; the NUL stops the search early.
  for (int i = 0; i < 10 && *semicolon != 0 && *semicolon != u';'; ++i) ++semicolon;
  if (*semicolon != u';') return nullptr;
  const QString reference = QString::fromUtf16(c, semicolon - c + 1);
  const QString decoded = TkqSgmlDocUtilities::PatchInText_HTML_Convert_ToChars(
      reference, ACharSet, true, true, true, true, true);
  // A reference the conversion leaves unchanged is not decoded, and its '&' then passes as a plain
  // separator.
  return decoded != reference ? semicolon + 1 : nullptr;
}

}  // namespace

void TkqSgmlDocReader::InitOnceInTextStr(P AStrPtr, TkqTextExCore& AResult) {
  AResult.CurNewLineStartedCount = 1;
  AResult.CurNewLineStartedPtr = AStrPtr;
}

void TkqSgmlDocReader::SearchInTextStr_ForElementEx_Word(P ACharPtr, TkqTextExCore& AResult,
                                                         TkqxCharset ACharSet, bool AHandleSGML) {
  // Both pointers are cleared first, so a null start or the end of the text reports no word.
  AResult.WrdPosStartPtr = AResult.WrdPosAfterPtr = nullptr;
  if (!ACharPtr) return;
  P c = ACharPtr;
  for (;;) {
    if (SkipOnce_InAnyStr_WhiteSpace_Any(c, AResult.CurNewLineStartedCount,
                                         AResult.CurNewLineStartedPtr))
      continue;
    if (AHandleSGML && *c == u'&') {
      if (P end = DecodableEntityEnd(c, ACharSet)) {
        c = end;
        continue;
      }
    }
    if (!IsWordSeparator(*c)) break;
    ++c;
  }
  if (*c == 0) return;
  // The first unit is always taken: it is neither white space nor a separator, so it cannot end
  // the word.
  const P start = c++;
  while (!EndsWord(*c)) {
    // Two dots or dashes in a row end the word: "a--b" yields "a".
    if (IsDotOrDash(*c) && IsDotOrDash(c[1])) break;
    ++c;
  }
  while (c - 1 > start && IsDotOrDash(c[-1])) --c;
  AResult.WrdPosStartPtr = start;
  // To get the next word, pass WrdPosAfterPtr as ACharPtr; the record keeps the line counters.
  AResult.WrdPosAfterPtr = c;
}

QString TkqSgmlDocReader::ExtractStrInText_Word(P, const TkqTextExCore& AData) {
  // The pointers are absolute, so AStrPtr is not needed; an unset or empty range gives an empty
  // string.
  if (!AData.WrdPosStartPtr || AData.WrdPosAfterPtr <= AData.WrdPosStartPtr) return QString();
  return QString::fromUtf16(AData.WrdPosStartPtr, AData.WrdPosAfterPtr - AData.WrdPosStartPtr);
}
