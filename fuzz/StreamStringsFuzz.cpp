// Counted strings and numbers read from any bytes: values or a read error, never more reading
// than the stream holds.
#include "FuzzSupport.h"
#include "foundation/StreamValues.h"
#include "rtl/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  TMemoryStream stream(FuzzBytes(AData, ASize));
  try {
    while (stream.Position() < stream.Size()) {
      switch (StreamReadByte(stream) % 5) {
        case 0:
          StreamReadStrUtf8(stream);
          break;
        case 1:
          StreamReadStrA(stream);
          break;
        case 2:
          StreamReadStrUtf8Plain(stream);
          break;
        case 3:
          StreamReadInt32(stream);
          break;
        default:
          StreamToMemStream(stream);
      }
    }
  } catch (const EReadError&) {
  }
  return 0;
}
