// A web page from any text, optimized in the mode and with the switches its first byte picks:
// either the tag-match error with the page as it was, or a page without deletion marks that,
// without the block-tag line breaks, is no longer than before.
#include <cstdlib>

#include "FuzzSupport.h"
#include "foundation/StringBuilder.h"
#include "plugins/WebPageOptimizer/WebPageOptimizerEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  if (ASize == 0) return 0;
  const uint8_t switches = AData[0];
  TkqWebPageOptimizer engine;
  engine.SetDetectLanMode(TkqWPOdetectLanMode(switches % 7));
  engine.SetHtml_MakeNS4Comp(switches & 0x08);
  engine.SetHtml_UseShortTags(switches & 0x10);
  const QString text = FuzzText(AData + 1, ASize - 1);
  QString page = text;
  try {
    engine.Parse(page);
  } catch (const EkqTagMatchError&) {
    if (page != text) std::abort();
    return 0;
  }
  if (page.contains(kqDeletionMark)) std::abort();
  if (!engine.Html_MakeNS4Comp() && page.size() > text.size()) std::abort();
  return 0;
}
