// TPropFileText: file properties' init and persisted data.

#include "app/PropFileText.h"

#include "foundation/IniHelpers.h"
#include "foundation/StreamValues.h"

void TPropFileText::LoadInitData(TStream& AStream) {
  FTextDef = StreamReadStrUtf8(AStream);
  FFlags = quint32(StreamReadInt32(AStream));
  FText = FTextDef;
}

void TPropFileText::LoadPerstData(TStream& AStream) {
  FText = StreamReadStrUtf8(AStream);
  if (FText != FTextDef && IsIni()) FText = IniMergeText(FTextDef, FText);
}

void TPropFileText::SavePerstData(TStream& AStream) const {
  StreamWriteStrUtf8Bom(AStream, FText.toUtf8());
}
