// The grid's XML and binary readers on outside input: any text or bytes load or are refused
// with a read error, and a loaded grid keeps a data row and writes out again.
#include <cstdlib>

#include "FuzzSupport.h"
#include "controls/model/StringGrid.h"
#include "rtl/Exception.h"
#include "rtl/Streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  TkqStringGrid xml;
  xml.LoadFromXMLStr(FuzzText(AData, ASize));
  if (xml.RowCount() <= xml.FixedRows()) std::abort();
  xml.SaveToXMLStr();

  TkqStringGrid binary;
  TMemoryStream stream(FuzzBytes(AData, ASize));
  try {
    binary.LoadFromStream(stream);
  } catch (const EReadError&) {
    if (binary.RowCount() != 5 || binary.ColCount() != 5) std::abort();  // left as it was
    return 0;
  }
  if (binary.RowCount() <= binary.FixedRows()) std::abort();
  TMemoryStream again;
  binary.SaveToStream(again);
  return 0;
}
