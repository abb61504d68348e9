// The combination list stream of a project file: a read error, or combinations that write back
// to a stream reading the same.
#include <cstdlib>

#include "FuzzSupport.h"
#include "app/CombinationList.h"
#include "rtl/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  FuzzProgramState();
  static TPatternMetaList patterns;
  TCombinationList list(patterns);
  TMemoryStream stream(FuzzBytes(AData, ASize));
  try {
    list.LoadFromStream(stream);
  } catch (const Exception&) {
    if (list.Count() != 0) std::abort();
    return 0;
  }
  const QString written = list.SaveToHexStr();
  TCombinationList again(patterns);
  again.LoadFromHexStr(written);
  if (again.SaveToHexStr() != written) std::abort();
  return 0;
}
