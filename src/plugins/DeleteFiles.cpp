// The DeleteFiles built-in: its information record, its work on a path and its registration.

#include "plugins/DeleteFiles.h"

#include <QFile>

#include "plugins/BuiltinPluginFrame.h"

namespace {

// Only name, description and version are set here; every other field comes from the defaults of
// TBuiltinPluginFacts and the fixed fields of BuiltinPluginInfo.
constexpr TPluginInfo kInfo = BuiltinPluginInfo({
    .StrID = u"kestrune_DeleteFiles",
    .PluginName = u"DeleteFiles",
    .PluginDesc = u"Delete files passed to module.",
    .PluginVersion = u"1.03",
});

}  // namespace

const TPluginInfo* TPluginInternal_DeleteFiles::PluginReturnInfo() {
  return &kInfo;
}

void TPluginInternal_DeleteFiles::PluginWorkPath(
    const TPluginPassedReadInProps* PluginPassedReadInProps,
    TPluginPassedWriteOutProps* PluginPassedWriteOutProps) {
  GuardWorkPath([&] {
    QFile file(WorkPathIn(PluginPassedReadInProps));
    // A failed removal is reported with Qt's error text and sets no output path; a success answers
    // an empty one.
    if (file.remove())
      SetWorkPathOut(PluginPassedWriteOutProps, QString());
    else
      ExeHandleWorkPathErrorMsg(QStringLiteral("The file \"%1\" could not be deleted: %2")
                                    .arg(file.fileName(), file.errorString()),
                                QString());
    // This is set after either branch, so the path stops whether or not the file went.
    PluginPassedWriteOutProps->AdvisePathBatchStop = 1;
  });
}

void PluginCore_DeleteFiles_Initialize() {
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_DeleteFiles>,
                              QString::fromUtf16(kInfo.PluginName));
}
