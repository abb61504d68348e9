#pragma once

// TkqSgmlDocUtilities, HTML text services: entity coding, white-space, comment and tag cleaning,
// link-scheme tests, attribute lookups and the keyword-density analysis of a page. Class methods
// without shared state: safe from any thread.

#include <QString>

#include "foundation/CommonTypes.h"
#include "foundation/StringPrimitives.h"

class TkqRegex_Base;
class TkqSplitIntoWordsPhrases_All;

// The replace callback of the comment cleaner: a style or script element is put back, a comment
// is removed.
class TkqSgmlDocCallbacks {
 public:
  static QString Sgml_RemoveInText_Ignorable_Comments(TkqRegex_Base& ARegex);
};

// The weights of the keyword-density analysis by where a text stands. Val_URLKeywords and the
// phrase word counts are carried but not read by the analysis.
struct TkqHtml_SearchInDoc_TextValues {
  float Val_Title = 0;
  float Val_TextNormal = 0;
  float Val_TextHeaders = 0;
  float Val_TextAnchors = 0;
  float Val_MetaDescription = 0;
  float Val_MetaKeywords = 0;
  float Val_ImgAlt = 0;
  float Val_ComAttrTitle = 0;
  float Val_URLKeywords = 0;
  int Val_MaxResultsPerKind = 0;
  int Val_PhrasesMinWords = 0;
  int Val_PhrasesMaxWords = 0;
};
using PkqHtml_SearchInDoc_TextValues = const TkqHtml_SearchInDoc_TextValues*;

class TkqSgmlDocUtilities {
 public:
  TkqSgmlDocUtilities() = delete;

  // --- Entities ------------------------------------------------------------------------------
  // The name of one of the five core characters (& < > " '), else empty.
  static QString PatchInText_Entity_FromCharToName(QChar AChar);
  // Every core character replaced by its name.
  static QString PatchInText_Entities_FromCharsToNames(const QString& AInput);
  // Names decoded first, then encoded again: encoded text is not encoded twice.
  static QString PatchInText_Entities_FromCharsToNames_Verify(const QString& AInput);
  // The five core names (the five core codes) decoded, in one pass: a decoded "&" never starts
  // another reference.
  static QString PatchInText_Entities_FromNamesToChars(const QString& AInput);
  static QString PatchInText_Entities_FromCodesToChars(const QString& AInput);
  // Decimal references of 1 to 3 digits to the core characters become their names.
  static QString PatchInText_Entities_FromCodesToNames(const QString& AInput,
                                                       TkqxCharset ACharSetOrg);
  // The entity decoder: decimal references (ASCII, core, Latin-1 ranges) and names (core,
  // Latin-1) as the options allow; hexadecimal references and anything else stay.
  static QString PatchInText_HTML_Convert_ToChars(const QString& AInput, TkqxCharset ACharSetOrg,
                                                  bool AIncludeNamesCore,
                                                  bool AIncludeNamesExtended,
                                                  bool AIncludeCodesAscii, bool AIncludeCodesCore,
                                                  bool AIncludeCodesExtended);

  // --- Cleaning and tests --------------------------------------------------------------------
  // The tokenizer finds a start tag, end tag, declaration, processing instruction or comment.
  static bool TestTextContains_HTML(const QString& AInput);
  static QString Sgml_RemoveInText_Ignorable_WhiteSpaces(const QString& AText);
  static QString Sgml_RemoveInText_Duplicate_WhiteSpaces(const QString& AText);
  // The first style element, script element or comment: a comment is removed, the others stay.
  static QString Sgml_RemoveInText_Ignorable_Comments(const QString& AText);
  // While a "<" comes before the first ">", the text from it to that ">" is deleted.
  static QString Sgml_RemoveInText_Tags(const QString& AText);
  static QString CleanAttributeValue(const QString& AAttrVal);
  // "mailto:" (any case, white space around the colon allowed): the address with trailing white
  // space removed and AIsMailto True; else empty and False.
  static QString CheckIsMailtoEmailAndExtract(const QString& ALink, bool& AIsMailto);
  static bool CheckIsMailtoEmail(const QString& ALink);
  static bool CheckIsUsenet(const QString& ALink);  // news:
  static bool CheckIsFTP(const QString& ALink);     // ftp: or ftps:
  static bool CheckIsTelnet(const QString& ALink);  // telnet:

  // --- Regular-expression lookups --------------------------------------------------------------
  // The attribute names of a tag, in order.
  static TkqDynStringArray SearchInTag_ForAttributes_ExtractNames(const QString& ATag,
                                                                  bool ACaseSensitive);
  // Inserts AAddTag after the first ATagFind tag unless an ACheckTag tag follows it; True when
  // inserted.
  static bool Sgml_ChangeInText_FindTag_CheckAddTagInside(const QString& ATagFind,
                                                          const QString& ACheckTag,
                                                          const QString& AAddTag, QString& AText);
  // The value of attribute AAttrFind of the first ATagFind tag; empty when it has none, and then,
  // with AInsertEmptyAttrIfNone, AAttrFind="" is inserted after the tag name.
  static QString Sgml_GetInText_FindTag_FindAttrVal(const QString& ATagFind,
                                                    const QString& AAttrFind, QString& AText,
                                                    bool AInsertEmptyAttrIfNone);

  // --- Keyword density -------------------------------------------------------------------------
  // Counts the phrases of AMinWords..AMaxWords words of a page's texts into AResult, each text
  // weighted by where it stands (AOptions_ValuesPtr), or by AOptions_Value alone without it.
  static void AnalyzeHTML_KeywordDensity(const QString& ADocument, TkqxCharset ACharset,
                                         const TkqDynStringArray& AStopWords,
                                         PkqHtml_SearchInDoc_TextValues AOptions_ValuesPtr,
                                         float AOptions_Value, int AMinWords, int AMaxWords,
                                         TkqSplitIntoWordsPhrases_All& AResult, bool AResultReset);
};
