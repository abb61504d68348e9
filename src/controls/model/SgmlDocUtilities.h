#pragma once

// TkqSgmlDocUtilities, HTML text services: entity coding, white-space, comment and tag cleaning,
// link-scheme tests, attribute lookups and the keyword-density analysis of a page. Class methods
// without shared state: safe from any thread.

#include <QString>

#include "foundation/CommonTypes.h"
#include "foundation/StringPrimitives.h"

class TkqSplitIntoWordsPhrases_All;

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
  static QString PatchInText_HTML__Convert__ToChars(const QString& AInput, TkqxCharset ACharSetOrg,
                                                    bool AIncludeNamesCore,
                                                    bool AIncludeNamesExtended,
                                                    bool AIncludeCodesAscii, bool AIncludeCodesCore,
                                                    bool AIncludeCodesExtended);

  // --- Cleaning and tests --------------------------------------------------------------------
  // The tokenizer finds a start tag, end tag, declaration, processing instruction or comment.
  static bool TestTextContains_HTML(const QString& AInput);
  static QString Sgml_RemoveInText_Ignorable_WhiteSpaces(const QString& AText);
  static QString Sgml_RemoveInText_Duplicate_WhiteSpaces(const QString& AText);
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

  // --- Keyword density -------------------------------------------------------------------------
  // Counts the phrases of AMinWords..AMaxWords words of a page's texts into AResult, each text
  // weighted by where it stands (AOptions_ValuesPtr), or by AOptions_Value alone without it.
  static void AnalyzeHTML_KeywordDensity(const QString& ADocument, TkqxCharset ACharset,
                                         const TkqDynStringArray& AStopWords,
                                         PkqHtml_SearchInDoc_TextValues AOptions_ValuesPtr,
                                         float AOptions_Value, int AMinWords, int AMaxWords,
                                         TkqSplitIntoWordsPhrases_All& AResult, bool AResultReset);
};
