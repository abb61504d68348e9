// The grid's XML, CSV and binary readers on outside input: any text or bytes load or are refused
// with a read error, and a loaded grid keeps a data row and column and writes out again.
#include <cstdlib>

#include "FuzzSupport.h"
#include "controls/model/StringGrid.h"
#include "rtl/Exception.h"
#include "rtl/Streams.h"

namespace {

void CheckLoaded(const TkqStringGrid& AGrid) {
  if (AGrid.RowCount() <= AGrid.FixedRows() || AGrid.ColCount() <= AGrid.FixedCols()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  const QString text = FuzzText(AData, ASize);
  TkqStringGrid xml;
  xml.LoadFromXMLStr(text);
  CheckLoaded(xml);
  xml.SaveToXMLStr();

  // CSV with the file's first rows in the fixed rows, and all rows as data.
  for (const TGridFileOptions options :
       {TGridFileOptions(gfoLoadFixedCells), TGridFileOptions(0)}) {
    TkqStringGrid csv;
    csv.FileOptions = options;
    csv.LoadFromCSVStr(text);
    CheckLoaded(csv);
    csv.SaveToCSVStr(QStringLiteral(";"));
  }

  TkqStringGrid binary;
  TMemoryStream stream(FuzzBytes(AData, ASize));
  try {
    binary.LoadFromStream(stream);
  } catch (const EReadError&) {
    if (binary.RowCount() != 5 || binary.ColCount() != 5) std::abort();  // left as it was
    return 0;
  }
  CheckLoaded(binary);
  TMemoryStream again;
  binary.SaveToStream(again);
  return 0;
}
