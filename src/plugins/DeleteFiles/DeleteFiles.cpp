// The DeleteFiles built-in: its information record, its work on a path and its registration.

#include "plugins/DeleteFiles/DeleteFiles.h"

#include "foundation/SealedFolder.h"
#include "plugins/common/BuiltinPluginFrame.h"

namespace {

// Only name, description and version are set; the rest comes from the defaults of
// TBuiltinPluginFacts.
constexpr TPluginInfo kDeleteFilesInfo = BuiltinPluginInfo({
    .StrID = u"kestrune_DeleteFiles",
    .PluginName = u"DeleteFiles",
    .PluginDesc = u"Delete files passed to module.",
    .PluginVersion = u"1.03",
});

}  // namespace

const TPluginInfo* TPluginInternal_DeleteFiles::PluginReturnInfo() {
  return &kDeleteFilesInfo;
}

void TPluginInternal_DeleteFiles::PluginWorkPath(
    const TPluginPassedReadInProps* PluginPassedReadInProps,
    TPluginPassedWriteOutProps* PluginPassedWriteOutProps) {
  GuardWorkPath([&] {
    // This is set first, so the stop advice holds even if RemoveFile raises an Exception, which
    // GuardWorkPath then reports.
    PluginPassedWriteOutProps->AdvisePathBatchStop = 1;
    PluginExeRootBatchFolder()->RemoveFile(WorkPathIn(PluginPassedReadInProps));
    // This is reached only when RemoveFile returned without raising.
    SetWorkPathOut(PluginPassedWriteOutProps, QString());
  });
}

void PluginCore_DeleteFiles_Initialize() {
  // The plug-in is registered under the record's own PluginName, so the registry key and the
  // reported name cannot differ.
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_DeleteFiles>,
                              QString::fromUtf16(kDeleteFilesInfo.PluginName));
}
