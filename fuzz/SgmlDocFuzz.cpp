// The SGML tokenizer and the HTML utilities on outside text: every element lies inside the text,
// every call moves forward, and the page analysis ends.
#include <cstdlib>

#include "FuzzSupport.h"
#include "controls/model/SgmlDocReader.h"
#include "controls/model/SgmlDocUtilities.h"
#include "foundation/SplitIntoWordsPhrases.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  const QString page = FuzzText(AData, ASize);
  const TkqSgmlCharPtr text = SgmlStrPtr(page);
  const int bytes = int(page.size() * 2);
  TkqElementExCore element;
  TkqSgmlDocReader::InitOnceInDocStr(text, element);
  for (TkqSgmlCharPtr c = text;;) {
    TkqSgmlDocReader::SearchInDocStr_ForElementEx_Any(text, c, element);
    if (element.TagPosStart < 0 || element.TagPosAfter < 0) break;
    if (element.TagPosStart > element.TagPosAfter || element.TagPosAfter > bytes ||
        element.TagCharPtr <= c)
      std::abort();
    c = element.TagCharPtr;
  }
  TkqSplitIntoWordsPhrases_All result;
  TkqSgmlDocUtilities::AnalyzeHTML_KeywordDensity(page, csUtf8, {}, nullptr, 1, 1, 3, result, true);
  TkqSgmlDocUtilities::PatchInText_HTML_Convert_ToChars(page, csUtf8, true, true, true, true, true);
  return 0;
}
