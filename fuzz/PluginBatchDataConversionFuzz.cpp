// A property's data as a project stores it, or as a plug-in's defaults: the first byte picks the
// kind, the source and a grid's ignore-rows level, the rest is the stream. Its conversion into
// batch data, and the push of that batch data into the plug-in, each give a result or a read
// error; nothing else.
#include <cstdlib>

#include "FuzzSupport.h"
#include "batch/PluginBatchDataConversion.h"
#include "batch/PluginList.h"
#include "batch/PluginProperties.h"
#include "batch/PluginStoredLibInfo.h"
#include "batch/PluginWorkData.h"
#include "rtl/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  if (ASize == 0) return 0;
  FuzzProgramState();
  static TPluginStoredLibInfo* const lib = FindPluginByStrID(QStringLiteral("lister"));
  static const char* const names[] = {"Options", "Edit", "Choice", "Grid", "Settings"};
  const QString name = QString::fromLatin1(names[AData[0] % 5]);
  const bool fromInit = AData[0] & 0x08;
  TPluginProperty* property = lib->Properties().GetPropertyByName(name);
  if (property->VisualPropType() == vptGrid)
    static_cast<TPluginPropertyGrid*>(property)->SetPropGridIgnoreRowsLevel(
        TPropGridIgnoreRowsLevel((AData[0] >> 4) % 5));

  TMemoryStream stored(FuzzBytes(AData + 1, ASize - 1));
  TMemoryStream* init = lib->Properties().GetPluginInitData(name);
  init->Clear();
  if (fromInit) init->CopyFrom(stored, stored.Size());
  std::unique_ptr<TMemoryStream> batch;
  try {
    batch = CreatePluginBatchDataStream(GetPluginBatchDataConversion(property->VisualPropType()),
                                        *lib, name, fromInit ? nullptr : &stored);
  } catch (const EReadError&) {
    return 0;
  }
  if (batch->Position() != 0) std::abort();

  QList<TkqMadeFile> tempFiles;
  try {
    SetPluginWorkData(*lib, name, *batch, &tempFiles);
  } catch (const EReadError&) {
  }
  for (const TkqMadeFile& file : tempFiles) RemoveMadeFile(file);
  return 0;
}
