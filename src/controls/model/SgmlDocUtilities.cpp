// TkqSgmlDocUtilities: entities, cleaning and link-scheme tests.

#include "controls/model/SgmlDocUtilities.h"

#include "controls/model/HtmlEntityTables.h"
#include "controls/model/SgmlDocReader.h"
#include "foundation/Regex_PerlRegEx.h"
#include "foundation/SplitIntoWordsPhrases.h"
#include "foundation/StringHelpers.h"
#include "rtl/CodePage.h"

namespace {

// AText with every AFrom[i] replaced by ATo[i] in one left-to-right pass: at each position the
// first entry that matches there wins, and replaced text is never looked at again.
QString ReplaceTableOnePass(const QString& AText, const TkqDynStringArray& AFrom,
                            const TkqDynStringArray& ATo) {
  QString result;
  result.reserve(AText.size());
  qsizetype i = 0;
  while (i < AText.size()) {
    int entry = -1;
    // Entries are tried in table order at each position, so when one entry is a prefix of another,
    // whichever comes first in AFrom wins there.
    for (int k = 0; k < AFrom.size() && entry < 0; ++k) {
      if (QStringView(AText).sliced(i).startsWith(AFrom[k])) entry = k;
    }
    if (entry < 0) {
      // No entry starts here: one character is copied and matching resumes at the next position.
      result += AText[i++];
    } else {
      result += ATo[entry];
      // The whole matched source text is skipped, so a replacement's text is never rescanned; an
      // ATo entry that contains an AFrom entry stays as written.
      i += AFrom[entry].size();
    }
  }
  return result;
}

// The charsets in which DecodeCode decodes codes 32..127: UTF-7, UTF-8, ISO 646 and the enum
// ranges csIso8859..csIso8859_10 and csWindows1250..csWindows1258.
bool IsAsciiCharset(TkqxCharset ACharset) {
  return ACharset == csUtf7 || ACharset == csUtf8 || ACharset == csIso646 ||
         (ACharset >= csIso8859 && ACharset <= csIso8859_10) ||
         (ACharset >= csWindows1250 && ACharset <= csWindows1258);
}

// The ASCII codes of the five core characters: " & ' < >.
bool IsCoreCode(int ACode) {
  return ACode == 34 || ACode == 38 || ACode == 39 || ACode == 60 || ACode == 62;
}

// The character of code ACode, or empty when the reference must stay.
QString DecodeCode(int ACode, TkqxCharset ACharset) {
  // Codes 160..255 decode in every charset, 32..127 only in the charsets above; control codes,
  // 128..159 and codes above 255 give empty. The single byte goes through CodePageToStr, so the
  // resulting character follows that conversion.
  if ((ACode >= 32 && ACode <= 127 && IsAsciiCharset(ACharset)) || (ACode >= 160 && ACode <= 255))
    return CodePageToStr(QByteArray(1, char(ACode)));
  return QString();
}

// The code of a named reference, or -1.
int NamedCode(const QString& AName, bool ACore, bool AExtended) {
  // Core names compare case-insensitively, so "AMP" and "amp" both give 38.
  const QString lower = AName.toLower();
  if (ACore) {
    static const char* const names[] = {"amp", "lt", "gt", "quot", "apos"};
    static const int codes[] = {38, 60, 62, 34, 39};
    for (int i = 0; i < 5; ++i) {
      if (lower == QLatin1String(names[i])) return codes[i];
    }
  }
  if (AExtended) {
    // The spelling as written first, so that "Agrave" and "agrave" keep their own letters.
    int index = kqEntityLatin1Names.indexOf(AName);
    // When the exact spelling is missing, the lower-case table is tried, so "AGRAVE" still finds
    // an entry; entry i of either Latin-1 table stands for code 160 + i.
    if (index < 0) index = kqEntityLatin1NamesLower.indexOf(lower);
    if (index >= 0) return 160 + index;
  }
  return -1;
}

// The reference at AText[AAmp] ("&" ... ";"): its length, and its decimal code or name.
struct TReference {
  int Length = 0;  // 0: no reference of either form
  int Code = -1;   // decimal references
  QString Name;    // named references
};

// Decimal form is "&#", 1 to 3 ASCII digits and ";", so "&#60;" gives Code 60 and Length 5. Named
// form is a letter, at most 6 letters or digits in all, and ";", so "&amp;" gives Name "amp" and
// Length 5. Hexadecimal forms, a missing ";" and longer names leave Length 0.
TReference ReadReference(const QString& AText, qsizetype AAmp) {
  TReference ref;
  qsizetype i = AAmp + 1;
  // Past the end this yields a null QChar, which is neither digit, letter nor ";", so a reference
  // cut off by the end of text is rejected without bounds checks in the loops.
  const auto at = [&](qsizetype k) { return k < AText.size() ? AText[k] : QChar(); };
  if (at(i) == u'#') {
    const qsizetype digits = ++i;
    while (CharIsDigitAscii(at(i))) ++i;
    // Both the digit count and the closing ";" decide: "&#1234;" has four digits and stays text,
    // while "&#038;" reads as 38.
    if (i - digits >= 1 && i - digits <= 3 && at(i) == u';') {
      ref.Code = AText.sliced(digits, i - digits).toInt();
      ref.Length = int(i + 1 - AAmp);
    }
  } else if (CharIsLetterAscii(at(i))) {
    const qsizetype name = i;
    while (CharIsAlnumAscii(at(i))) ++i;
    // The length counts from the first letter, so "&thetasym;" (8 characters) stays text.
    if (i - name <= 6 && at(i) == u';') {
      ref.Name = AText.sliced(name, i - name);
      ref.Length = int(i + 1 - AAmp);
    }
  }
  return ref;
}

// After leading ASCII white space: one of ASchemes (any case), optional white space and ":".
// The position after the colon and any white space behind it, or -1.
qsizetype SchemeEnd(const QString& ALink, std::initializer_list<const char*> ASchemes) {
  // For " MailTo : a@b" with {"mailto"} the result is the index of "a", because white space before
  // the scheme, around the colon and after it is skipped.
  qsizetype i = 0;
  while (i < ALink.size() && CharIsSpaceAscii(ALink[i])) ++i;
  for (const char* scheme : ASchemes) {
    const QLatin1String name(scheme);
    // The prefix test ignores case; a prefix not followed (after white space) by ":" moves on to
    // the next scheme, so "mailtox:" is no mailto link.
    if (!QStringView(ALink).sliced(i).startsWith(name, Qt::CaseInsensitive)) continue;
    qsizetype k = i + name.size();
    while (k < ALink.size() && CharIsSpaceAscii(ALink[k])) ++k;
    if (k < ALink.size() && ALink[k] == u':') {
      ++k;
      while (k < ALink.size() && CharIsSpaceAscii(ALink[k])) ++k;
      return k;
    }
  }
  return -1;
}

}  // namespace

// The character's index in the core character table selects the name at the same index, so the two
// tables must stay parallel.
QString TkqSgmlDocUtilities::PatchInText_Entity_FromCharToName(QChar AChar) {
  const int index = kqEntityCoreChars.indexOf(QString(AChar));
  return index >= 0 ? kqEntityCoreNames[index] : QString();
}

QString TkqSgmlDocUtilities::PatchInText_Entities_FromCharsToNames(const QString& AInput) {
  return ReplaceTableOnePass(AInput, kqEntityCoreChars, kqEntityCoreNames);
}

QString TkqSgmlDocUtilities::PatchInText_Entities_FromCharsToNames_Verify(const QString& AInput) {
  return PatchInText_Entities_FromCharsToNames(PatchInText_Entities_FromNamesToChars(AInput));
}

QString TkqSgmlDocUtilities::PatchInText_Entities_FromNamesToChars(const QString& AInput) {
  return ReplaceTableOnePass(AInput, kqEntityCoreNames, kqEntityCoreChars);
}

QString TkqSgmlDocUtilities::PatchInText_Entities_FromCodesToChars(const QString& AInput) {
  // Only the exact spellings in kqEntityCoreCodes match; FromCodesToNames instead parses any 1 to
  // 3 digit form such as "&#038;".
  return ReplaceTableOnePass(AInput, kqEntityCoreCodes, kqEntityCoreChars);
}

// The charset parameter is not read.
QString TkqSgmlDocUtilities::PatchInText_Entities_FromCodesToNames(const QString& AInput,
                                                                   TkqxCharset) {
  QString result;
  result.reserve(AInput.size());
  for (qsizetype i = 0; i < AInput.size();) {
    const TReference ref = AInput[i] == u'&' ? ReadReference(AInput, i) : TReference();
    // Only the five core codes are rewritten: "&#060;" becomes the name of "<", while "&#65;" and
    // named references are copied unchanged.
    if (ref.Length > 0 && IsCoreCode(ref.Code)) {
      // ref.Code is one of 34..62 here, so QChar(ref.Code) is the core character itself.
      result += PatchInText_Entity_FromCharToName(QChar(ref.Code));
      i += ref.Length;
    } else {
      result += AInput[i++];
    }
  }
  return result;
}

QString TkqSgmlDocUtilities::PatchInText_HTML_Convert_ToChars(
    const QString& AInput, TkqxCharset ACharSetOrg, bool AIncludeNamesCore,
    bool AIncludeNamesExtended, bool AIncludeCodesAscii, bool AIncludeCodesCore,
    bool AIncludeCodesExtended) {
  // Without "&" there can be no reference, so the input is returned without the copy loop.
  if (!AInput.contains(u'&')) return AInput;
  QString result;
  result.reserve(AInput.size());
  for (qsizetype i = 0; i < AInput.size();) {
    const TReference ref = AInput[i] == u'&' ? ReadReference(AInput, i) : TReference();
    int code = -1;
    // The core codes lie inside 32..127, so AIncludeCodesCore only changes the outcome when
    // AIncludeCodesAscii is off.
    if (ref.Code >= 0) {
      const bool wanted = (ref.Code >= 32 && ref.Code <= 127 && AIncludeCodesAscii) ||
                          (ref.Code >= 160 && ref.Code <= 255 && AIncludeCodesExtended) ||
                          (IsCoreCode(ref.Code) && AIncludeCodesCore);
      if (wanted) code = ref.Code;
    } else if (ref.Length > 0) {
      // NamedCode applies the two name options; an unknown name gives -1 and the reference stays.
      code = NamedCode(ref.Name, AIncludeNamesCore, AIncludeNamesExtended);
    }
    // A wanted code still stays as text when DecodeCode refuses it, for example "&#65;" in a
    // charset outside IsAsciiCharset.
    const QString decoded = code >= 0 ? DecodeCode(code, ACharSetOrg) : QString();
    if (decoded.isEmpty()) {
      // Without a decode only the "&" is copied; the rest of the reference then follows as plain
      // text, one character per round.
      result += AInput[i++];
    } else {
      result += decoded;
      i += ref.Length;
    }
  }
  return result;
}

bool TkqSgmlDocUtilities::TestTextContains_HTML(const QString& AInput) {
  // Each search starting at c fills element, and c then moves to element.TagCharPtr, so the text
  // is walked element by element.
  const TkqSgmlCharPtr text = SgmlStrPtr(AInput);
  TkqElementExCore element;
  TkqSgmlDocReader::InitOnceInDocStr(text, element);
  TkqSgmlCharPtr c = text;
  for (;;) {
    TkqSgmlDocReader::SearchInDocStr_ForElementEx_Any(text, c, element);
    // A negative start or after position means no further element: the input held only text.
    if (element.TagPosStart < 0 || element.TagPosAfter < 0) return false;
    // Text and null elements are passed over; the first element of any other kind answers true.
    if (element.TagResult_Kind != odkText && element.TagResult_Kind != odkNull) return true;
    c = element.TagCharPtr;
  }
}

QString TkqSgmlDocUtilities::Sgml_RemoveInText_Ignorable_WhiteSpaces(const QString& AText) {
  // All line breaks become CRLF first, so the single "\r\n" replacement catches every break style.
  QString text = StrReplaceLineBreaks(AText, QStringLiteral("\r\n"));
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\t', u' ');
  // Repeats until no double space remains, so five spaces become one; only then are "< " and " >"
  // reduced, with at most one space left to remove.
  text = StrReplaceUntilStable(text, QStringLiteral("  "), QStringLiteral(" "), rfReplaceAll);
  return text.replace(QStringLiteral("< "), QStringLiteral("<"))
      .replace(QStringLiteral(" >"), QStringLiteral(">"));
}

QString TkqSgmlDocUtilities::Sgml_RemoveInText_Duplicate_WhiteSpaces(const QString& AText) {
  // Breaks are unified to "\n" so the "\n " and "\n\n" patterns match whatever style the source
  // used; the final step turns them back into CRLF.
  QString text = StrReplaceLineBreaks(AText, QStringLiteral("\n"));
  text.replace(u'\t', u' ')
      .replace(QStringLiteral("  "), QStringLiteral(" "))
      .replace(QStringLiteral("\n "), QStringLiteral("\n"))
      .replace(QStringLiteral("\n\n"), QStringLiteral("\n"))
      .replace(QStringLiteral("< "), QStringLiteral("<"))
      .replace(QStringLiteral(" >"), QStringLiteral(">"));
  return StrReplaceLineBreaks(text, QStringLiteral("\r\n"));
}

QString TkqSgmlDocUtilities::Sgml_RemoveInText_Tags(const QString& AText) {
  QString text = AText;
  for (;;) {
    // Both searches find the first occurrence in the current text. The loop stops once the first
    // ">" precedes the first "<" or either is missing, so "a > b <i>c</i>" is returned whole.
    const qsizetype close = text.indexOf(u'>');
    const qsizetype open = text.indexOf(u'<');
    if (close < 0 || open < 0 || open > close) return text;
    // Deletes from "<" through ">" inclusive: "x<b>y</b>" becomes "xy" after two rounds.
    text.remove(open, close - open + 1);
  }
}

QString TkqSgmlDocUtilities::CleanAttributeValue(const QString& AAttrVal) {
  return Trim(AAttrVal);
}

QString TkqSgmlDocUtilities::CheckIsMailtoEmailAndExtract(const QString& ALink, bool& AIsMailto) {
  const qsizetype start = SchemeEnd(ALink, {"mailto"});
  // start is the index after the colon and any white space that follows it.
  AIsMailto = start >= 0;
  return AIsMailto ? TrimRight(ALink.sliced(start)) : QString();
}

bool TkqSgmlDocUtilities::CheckIsMailtoEmail(const QString& ALink) {
  return SchemeEnd(ALink, {"mailto"}) >= 0;
}

bool TkqSgmlDocUtilities::CheckIsUsenet(const QString& ALink) {
  return SchemeEnd(ALink, {"news"}) >= 0;
}

bool TkqSgmlDocUtilities::CheckIsFTP(const QString& ALink) {
  return SchemeEnd(ALink, {"ftps", "ftp"}) >= 0;
}

bool TkqSgmlDocUtilities::CheckIsTelnet(const QString& ALink) {
  return SchemeEnd(ALink, {"telnet"}) >= 0;
}

// --- Keyword density -----------------------------------------------------------------------------

namespace {

// The kind of a text picks its weight in TKeywordCounter::Weight.
enum TTextKind {
  tkNormal,
  tkAnchor,
  tkHeading,
  tkImgAlt,
  tkAttrTitle,
  tkMetaKeywords,
  tkMetaDescription,
  tkTitle
};

// Counts the texts of one page into a result, each with the weight of where it stands.
class TKeywordCounter {
 public:
  // AStopWords and AResult are held by reference, so the counter must not outlive them; FWork is
  // set up for phrases of AMinWords..AMaxWords words.
  TKeywordCounter(TkqxCharset ACharset, const TkqDynStringArray& AStopWords,
                  PkqHtml_SearchInDoc_TextValues AValues, float AValue, int AMinWords,
                  int AMaxWords, TkqSplitIntoWordsPhrases_All& AResult)
      : FCharset(ACharset),
        FStopWords(AStopWords),
        FValues(AValues),
        FValue(AValue),
        FResult(AResult) {
    FWork.InitTypes(AMinWords, AMaxWords);
  }

  // AHeading: the heading level 1..6 of tkHeading.
  void Count(const QString& AText, TTextKind AKind, int AHeading = 0) {
    // Spaces are collapsed, the text trimmed and lowered before tokenizing, so "Foo  Bar" and "foo
    // bar" count as the same phrase.
    const QString text = XpalLowerCase(Trim(StrCollapseSpaces(AText, FCharset)));
    if (text.isEmpty()) return;
    const double weight = Weight(AKind, AHeading);
    // A kind whose weight is (near) zero is not counted at all.
    if (weight < 0.000001) return;
    FWork.PhraseWeight = weight;
    // FWork is reused for every text: its per-text totals are reset before tokenizing, then merged
    // into the shared result.
    FWork.WordCountTotal = 0;
    FWork.WordCountTotalWeighted = 0;
    StrTokenizePhrases(text, FStopWords, FWork);
    FResult.MergeData(FWork);
  }

 private:
  double Weight(TTextKind AKind, int AHeading) const {
    // Without a weight table every kind gets AValue alike.
    if (!FValues) return FValue;
    const TkqHtml_SearchInDoc_TextValues& v = *FValues;
    switch (AKind) {
      case tkNormal:
        return v.Val_TextNormal;
      case tkAnchor:
        return v.Val_TextAnchors;
      case tkImgAlt:
        return v.Val_ImgAlt;
      case tkAttrTitle:
        return v.Val_ComAttrTitle;
      case tkMetaKeywords:
        return v.Val_MetaKeywords;
      case tkMetaDescription:
        return v.Val_MetaDescription;
      case tkTitle:
        return v.Val_Title;
      case tkHeading:
        if (v.Val_TextHeaders < 0.000001) return 0;
        // Interpolates by level: with Val_TextNormal 1 and Val_TextHeaders 4, h1 gives 1 + 3*6/6 =
        // 4 and h6 gives 1 + 3*1/6 = 1.5. A zero heading weight switches heading text off instead
        // of falling back to normal.
        return v.Val_TextNormal + double(v.Val_TextHeaders - v.Val_TextNormal) * (7 - AHeading) / 6;
    }
    return 0;
  }

  TkqxCharset FCharset;
  const TkqDynStringArray& FStopWords;
  PkqHtml_SearchInDoc_TextValues FValues;
  float FValue;
  TkqSplitIntoWordsPhrases_All& FResult;
  TkqSplitIntoWordsPhrases_All FWork;
};

// The heading level of a tag name h1..h6, else 0.
int HeadingLevel(const QString& AName) {
  // Expects a lower-cased name; "H1" or "h7" give 0.
  if (AName.size() != 2 || AName[0] != u'h' || AName[1] < u'1' || AName[1] > u'6') return 0;
  return AName[1].unicode() - u'0';
}

}  // namespace

void TkqSgmlDocUtilities::AnalyzeHTML_KeywordDensity(
    const QString& ADocument, TkqxCharset ACharset, const TkqDynStringArray& AStopWords,
    PkqHtml_SearchInDoc_TextValues AOptions_ValuesPtr, float AOptions_Value, int AMinWords,
    int AMaxWords, TkqSplitIntoWordsPhrases_All& AResult, bool AResultReset) {
  // Every entity class is decoded first, so counted phrases contain characters, not references.
  const QString doc =
      "<>" + PatchInText_HTML_Convert_ToChars(ADocument, ACharset, true, true, true, true, true) +
      "<>";
  // With AResultReset false several pages accumulate into one result.
  if (AResultReset) {
    AResult.ClearTotal();
    AResult.Init();
    AResult.InitTypes(AMinWords, AMaxWords);
  }
  TKeywordCounter counter(ACharset, AStopWords, AOptions_ValuesPtr, AOptions_Value, AMinWords,
                          AMaxWords, AResult);
  const TkqSgmlCharPtr text = SgmlStrPtr(doc);
  TkqElementExCore e;
  TkqSgmlDocReader::InitOnceInDocStr(text, e);
  // Walk state: inside head, inside an anchor, and for each heading level 1..6 whether it is open
  // (index 0 unused).
  bool inHead = false;
  bool inAnchor = false;
  bool inHeading[7] = {};
  // Counts the value of every attribute whose key is "title" in any case.
  const auto attrTitles = [&](const TkqElementExCore& AElement) {
    for (const TkqElementExAttrDataItem& a : AElement.Attr.ResultItemArray) {
      if (TkqSgmlDocReader::ExtractStrInAtt_Key(text, a).toLower() == u"title")
        counter.Count(TkqSgmlDocReader::ExtractStrInAtt_Val(text, a), tkAttrTitle);
    }
  };
  for (TkqSgmlCharPtr c = text;;) {
    TkqSgmlDocReader::SearchInDocStr_ForElementEx_Any(text, c, e);
    // No further element ends the walk; an element without close is skipped, but c still moves
    // past it.
    if (!e.TagResult_Open) break;
    c = e.TagCharPtr;
    if (!e.TagResult_Close) continue;
    if (e.TagResult_Kind == odkText) {
      const QString piece = TkqSgmlDocReader::ExtractStrInDoc_Tag(text, e);
      int level = 0;
      // The lowest open level wins, so text inside both h2 and h4 counts as h2.
      for (int n = 6; n >= 1; --n) {
        if (inHeading[n]) level = n;
      }
      // Anchor text takes precedence over headings.
      if (inAnchor)
        counter.Count(piece, tkAnchor);
      else if (level > 0)
        counter.Count(piece, tkHeading, level);
      else
        counter.Count(piece, tkNormal);
      continue;
    }
    if (e.TagResult_Kind != odkTagStart && e.TagResult_Kind != odkTagEnd) continue;
    const bool start = e.TagResult_Kind == odkTagStart;
    const QString name = TkqSgmlDocReader::ExtractStrInTag_Name(text, e).toLower();
    bool found = false;
    // The contents of script and style are skipped by moving c to the matching end tag; when none
    // is found, scanning continues inside the element.
    if (start && (name == u"script" || name == u"style") && e.Close.CloKind != cdkTagEnd) {
      const TkqElementExCore end =
          TkqSgmlDocReader::SearchInDocStr_ForElementEx_PairTagEnd(text, c, name);
      if (end.TagPosStart >= 0) c = end.TagCharPtr;
    } else if (start && inHead && name == u"meta") {
      // Meta and title are read only while inHead; meta tags whose name is neither description nor
      // keywords are ignored.
      const QString kind = TkqSgmlDocReader::ExtractStrInTag_AttVal(text, e.Attr.ResultItemArray,
                                                                    QStringLiteral("name"), found)
                               .toLower();
      const QString content = Trim(TkqSgmlDocReader::ExtractStrInTag_AttVal(
          text, e.Attr.ResultItemArray, QStringLiteral("content"), found));
      if (kind == u"description") counter.Count(content, tkMetaDescription);
      if (kind == u"keywords") counter.Count(content, tkMetaKeywords);
    } else if (start && inHead && name == u"title") {
      // The title text is taken in one piece between start and end tag, and c jumps past the end
      // tag so its text is not counted again as normal text.
      const TkqElementExCore end =
          TkqSgmlDocReader::SearchInDocStr_ForElementEx_PairTagEnd(text, c, name);
      if (end.TagPosStart >= 0) {
        counter.Count(
            Sgml_RemoveInText_Tags(TkqSgmlDocReader::ExtractStrBetweenTags_Val(text, e, end)),
            tkTitle);
        c = end.TagCharPtr;
      }
    } else if (name == u"body") {
      // A body start tag ends the head even without a </head>.
      if (start) inHead = false;
    } else if (name == u"head") {
      // A head start tag sets inHead and its end tag clears it.
      inHead = start;
    } else if (start && (name == u"img" || name == u"image")) {
      // "image" is treated like "img": alt texts and title attributes are counted.
      for (const TkqElementExAttrDataItem& a : e.Attr.ResultItemArray) {
        if (TkqSgmlDocReader::ExtractStrInAtt_Key(text, a).toLower() == u"alt")
          counter.Count(TkqSgmlDocReader::ExtractStrInAtt_Val(text, a), tkImgAlt);
      }
      attrTitles(e);
    } else if (name == u"a") {
      // One flag, no nesting count: the first </a> ends anchor text.
      inAnchor = start;
      if (start) attrTitles(e);
    } else if (const int level = HeadingLevel(name)) {
      // A flag per level, so nested headings of different levels end independently.
      inHeading[level] = start;
    } else if (start) {
      // Every other start tag contributes its title attributes; other end tags change nothing.
      attrTitles(e);
    }
  }
  // Sums and percentages cover all texts of this call, plus earlier calls when the result was not
  // reset.
  AResult.CalcStats_SumCounts();
  AResult.CalcStats_GetPercentages();
  // The per-length limit applies only for values 1..998; any other value keeps all results.
  if (AOptions_ValuesPtr && AOptions_ValuesPtr->Val_MaxResultsPerKind >= 1 &&
      AOptions_ValuesPtr->Val_MaxResultsPerKind <= 998) {
    for (int n = AMinWords; n <= AMaxWords; ++n) {
      if (TkqSplitIntoWordsPhrases_Type* type = AResult.TypeOf(n))
        type->LimitResultsMax(AOptions_ValuesPtr->Val_MaxResultsPerKind);
    }
  }
}

// --- Regular-expression lookups
// --------------------------------------------------------------------

namespace {

// The 0-based index in AText of the 1-based UTF-8 byte position the facade gives.
qsizetype CharIndex(const QString& AText, int APos) {
  // In "é<a" the "<" is at byte position 3; the first 2 bytes decode to "é", size 1, so the index
  // is 1.
  return QString::fromUtf8(AText.toUtf8().left(APos - 1)).size();
}

// Group 2 is a whole style element, group 4 a whole script element and group 6 a comment up to a
// closing "-->" form; the lazy ".*?" ends each match at the first closing tag.
const QString kqCommentExpression = QStringLiteral(
    "((<[\\s]*style(>|\\s[^>]*>).*?<[\\s]*/style[\\s]*>)|(<[\\s]*script(>|\\s[^>]*>).*?<[\\s]*/"
    "script[\\s]*>)|(<[\\s]*![\\s]*[-]{2}([\\s]*[-]*[\\s]*>|.*?[-]+[\\s]*>)))");
// Group 1 is the attribute name; only a name followed by "=" matches, so a bare tag name is not
// taken.
const QString kqAttributeExpression =
    QStringLiteral("([a-z0-9]+)[\\s]*=[\\s]*('|\")?[\\s]*([^>\\2]*)");

}  // namespace

QString TkqSgmlDocCallbacks::Sgml_RemoveInText_Ignorable_Comments(TkqRegex_Base& ARegex) {
  // A comment leaves groups 2 and 4 empty and is replaced by nothing; a style or script match is
  // replaced by itself.
  QString kept = ARegex.GetMatch(2);
  if (kept.isEmpty()) kept = ARegex.GetMatch(4);
  return kept;
}

QString TkqSgmlDocUtilities::Sgml_RemoveInText_Ignorable_Comments(const QString& AText) {
  TkqRegex_PerlRegEx regex;
  // "i" ignores case and "s" lets "." cross line breaks, so elements spanning lines match.
  regex.SetModifierStr(QStringLiteral("gis"));
  regex.SetExpression(kqCommentExpression);
  return regex.ReplaceEx(AText, &TkqSgmlDocCallbacks::Sgml_RemoveInText_Ignorable_Comments);
}

TkqDynStringArray TkqSgmlDocUtilities::SearchInTag_ForAttributes_ExtractNames(const QString& ATag,
                                                                              bool ACaseSensitive) {
  TkqRegex_PerlRegEx regex;
  // Without "i", upper-case names such as "HREF" no longer match [a-z0-9]+.
  regex.SetModifierStr(ACaseSensitive ? QStringLiteral("gs") : QStringLiteral("gis"));
  regex.SetExpression(kqAttributeExpression);
  TkqDynStringArray names;
  QString rest = ATag;
  // Facade positions are 1-based UTF-8 byte positions, so the end of the name (position + length)
  // goes through CharIndex before slicing rest.
  while (regex.ExecStr(rest)) {
    names.append(regex.GetMatch(1));
    // The next search starts right after the name, so its "=" and value are scanned again.
    rest = rest.sliced(CharIndex(rest, regex.GetMatchPos(1) + regex.GetMatchLen(1)));
  }
  return names;
}

bool TkqSgmlDocUtilities::Sgml_ChangeInText_FindTag_CheckAddTagInside(const QString& ATagFind,
                                                                      const QString& ACheckTag,
                                                                      const QString& AAddTag,
                                                                      QString& AText) {
  TkqRegex_PerlRegEx regex;
  regex.SetModifierStr(QStringLiteral("gis"));
  // ATagFind goes into the pattern as written, so regex characters act as regex, and "a" also
  // matches "<abbr>".
  regex.SetExpression(QStringLiteral("<[\\s]*") + ATagFind + QStringLiteral("[^>]*>"));
  if (!regex.ExecStr(AText)) return false;
  // The 1-based byte position just after the ">" of the found tag.
  const int after = regex.GetMatchPos(0) + regex.GetMatchLen(0);
  regex.SetExpression(QStringLiteral("<[\\s]*") + ACheckTag + QStringLiteral("[^>]*>"));
  // ExecPos searches to the end of the text, so an ACheckTag anywhere later, not only directly
  // after, prevents the insertion.
  if (regex.ExecPos(after)) return false;
  // The insertion goes right after the ">" of the found tag.
  AText.insert(CharIndex(AText, after), AAddTag);
  return true;
}

QString TkqSgmlDocUtilities::Sgml_GetInText_FindTag_FindAttrVal(const QString& ATagFind,
                                                                const QString& AAttrFind,
                                                                QString& AText,
                                                                bool AInsertEmptyAttrIfNone) {
  TkqRegex_PerlRegEx regex;
  regex.SetModifierStr(QStringLiteral("gis"));
  regex.SetExpression(QStringLiteral("<[\\s]*(") + ATagFind + QStringLiteral(")[^>]*>"));
  if (!regex.ExecStr(AText)) return QString();
  // nameEnd lies just after the tag name and tagEnd just after its ">", both as 1-based byte
  // positions.
  const int nameEnd = regex.GetMatchPos(1) + regex.GetMatchLen(1);
  const int tagEnd = regex.GetMatchPos(0) + regex.GetMatchLen(0);
  // An attribute counts only when "=" is followed by a quote, a letter or a digit.
  regex.SetExpression(QStringLiteral("[\\s]*") + AAttrFind +
                      QStringLiteral("[\\s]*=(\"|'|[a-z0-9])"));
  // Only an attribute of this tag counts, not one of a later tag.
  if (!regex.ExecPos(nameEnd) || regex.GetMatchPos(0) >= tagEnd) {
    // " AAttrFind=\"\"" goes after the tag name: "<img>" with "alt" becomes <img alt="">.
    if (AInsertEmptyAttrIfNone)
      AText.insert(CharIndex(AText, nameEnd), u' ' + AAttrFind + QStringLiteral("=\"\""));
    return QString();
  }
  // Group 1 is the opening quote or the first character of an unquoted value.
  const qsizetype first = CharIndex(AText, regex.GetMatchPos(1));
  const QChar opener = AText[first];
  if (opener == u'"' || opener == u'\'') {
    // A quoted value ends at the next matching quote, which is searched past the tag's end too; ""
    // gives empty, and no closing quote gives empty.
    const qsizetype close = AText.indexOf(opener, first + 1);
    return close < 0 ? QString() : AText.sliced(first + 1, close - first - 1);
  }
  // An unquoted value ends at white space or at the end of its tag, whichever comes first.
  qsizetype end = first;
  while (end < AText.size() && AText[end] != u'>' && !AText[end].isSpace()) ++end;
  // An unquoted value that runs to the end of the text without ">" or white space gives empty.
  return end < AText.size() ? AText.sliced(first, end - first) : QString();
}
