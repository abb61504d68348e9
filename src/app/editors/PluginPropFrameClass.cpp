// The table of property editors by kind.

#include "app/editors/PluginPropFrameClass.h"

#include "app/editors/FramePluginsSetupOptionChoice.h"
#include "app/editors/FramePluginsSetupOptionFile.h"
#include "app/editors/FramePluginsSetupOptionGrid.h"
#include "app/editors/FramePluginsSetupOptionTextBoxes.h"
#include "batch/PluginProperties.h"
#include "batch/PluginStoredLibInfo.h"
#include "rtl/Exception.h"

namespace {

template <typename TFrame>
TFrameCommonPlugin* CreateFrame() {
  return new TFrame;
}

template <typename TFrame>
const TFrameCommonPluginClass& FrameClass(TVisualPropType AVisualPropType) {
  // One static per frame type, built on the first call with that call's kind; each frame type is
  // reached from one case only, so the stored conversion matches.
  static const TFrameCommonPluginClass frameClass{CreateFrame<TFrame>,
                                                  GetPluginBatchDataConversion(AVisualPropType)};
  return frameClass;
}

}  // namespace

const TFrameCommonPluginClass& GetPluginPropFrameClass(TVisualPropType AVisualPropType) {
  // There is no default case: a kind that is not listed falls through to the throw.
  switch (AVisualPropType) {
    case vtpChoiceSingle:
      return FrameClass<TFramePluginsSetupOptionSingleChoice>(AVisualPropType);
    case vtpChoiceMultiple:
      return FrameClass<TFramePluginsSetupOptionMultipleChoice>(AVisualPropType);
    case vptTextBoxes:
      return FrameClass<TFramePluginsSetupOptionTextBoxes>(AVisualPropType);
    case vptGrid:
      return FrameClass<TFramePluginsSetupOptionGrid>(AVisualPropType);
    case vptFile:
      return FrameClass<TFramePluginsSetupOptionFile>(AVisualPropType);
  }
  throw Exception(QStringLiteral(
      "\"GetPluginPropFrameClass\" failed to find correct descendant of \"TFrameCommonClass\""));
}

TFrameCommonPlugin* OpenPluginPropFrame(TPluginStoredLibInfo& APlugin, const QString& APropName,
                                        TMemoryStream* APerstStream, QWidget& AParent) {
  const TPluginProperty* property = APlugin.Properties().GetPropertyByName(APropName);
  // The unique_ptr deletes the frame if any step below throws; release() hands ownership to the
  // caller.
  std::unique_ptr<TFrameCommonPlugin> frame(
      GetPluginPropFrameClass(property->VisualPropType()).Create());
  frame->setObjectName(QStringLiteral("frm") + APropName);
  TMemoryStream& init = property->InitStreamData();
  // An empty init stream skips DoInitData. The position is reset before and after, so later opens
  // read the shared stream from its start.
  if (init.Size() > 0) {
    init.SetPosition(0);
    frame->DoInitData(init, APropName, &APlugin);
    init.SetPosition(0);
  }
  // Stored data is loaded after the init data, because loading fills the controls and rows that
  // the init data built.
  if (APerstStream && APerstStream->Size() > 0) {
    APerstStream->SetPosition(0);
    frame->LoadPerstStreamData_Memory(*APerstStream);
    APerstStream->SetPosition(0);
  }
  FrameStartUp(*frame, AParent);
  return frame.release();
}

void StorePluginPropFrame(TFrameCommonPlugin& AFrame, TMemoryStream& APerstStream) {
  // Clearing first keeps no bytes of an older, longer save; position 0 leaves the stream ready to
  // read.
  APerstStream.Clear();
  AFrame.SavePerstStreamData_Memory(APerstStream);
  APerstStream.SetPosition(0);
}
