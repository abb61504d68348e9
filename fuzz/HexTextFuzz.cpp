// Hex text as a project file carries it: either a conversion error or bytes that convert back
// to the same text in upper case.
#include <cstdlib>

#include "FuzzSupport.h"
#include "foundation/Conversions.h"
#include "rtl/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  const QString text = FuzzText(AData, ASize);
  try {
    const std::unique_ptr<TMemoryStream> stream = HexStrToStream(text);
    if (MemStreamToHexStr(*stream) != text.toUpper()) std::abort();
  } catch (const EConvertError&) {
  }
  return 0;
}
