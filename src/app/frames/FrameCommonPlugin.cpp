// TFrameCommonPlugin: the property editors' shared state, services and control names.

#include "app/frames/FrameCommonPlugin.h"

#include <brindle/plugin.h>

#include "app/FrontMainTexts.h"
#include "batch/PluginProperties.h"
#include "batch/PluginStoredLibInfo.h"
#include "controls/StrEditorDialog.h"
#include "framework/windows/FilePickers.h"
#include "localization/LanguageController.h"
#include "localization/MessageDialogs.h"

// Reads nothing from AStream, so its position stays where an override starts reading. ACurPSLI may
// be null, and then HasReadyService treats every service as ready.
void TFrameCommonPlugin::DoInitData(TMemoryStream& AStream, const QString& APropName,
                                    TPluginStoredLibInfo* ACurPSLI) {
  Q_UNUSED(AStream);
  F_PropShared_PropName = APropName;
  F_PropPlugin_CurPSLI = ACurPSLI;
}

// With no plug-in, any service counts as ready. Otherwise the property's ReadyServices mask is
// tested against the one bit. A mask holding only the open-text-editor bit answers false for
// rdsInsertFilePath.
bool TFrameCommonPlugin::HasReadyService(quint32 AService) const {
  return F_PropPlugin_CurPSLI == nullptr || (F_PropPlugin_CurPSLI->Properties()
                                                 .GetPropertyByName(F_PropShared_PropName)
                                                 ->ReadyServices() &
                                             AService);
}

// Both must hold: the frame's own flag and the plug-in's readiness. The base
// ServiceRequest_InsertFilePath calls this virtual, so it gets the plug-in check as well.
bool TFrameCommonPlugin::Can_ServiceRequest_InsertFilePath() const {
  return TFrameCommon::Can_ServiceRequest_InsertFilePath() && HasReadyService(rdsInsertFilePath);
}

bool TFrameCommonPlugin::Can_ServiceRequest_OpenTextEditor() const {
  return TFrameCommon::Can_ServiceRequest_OpenTextEditor() && HasReadyService(rdsOpenTextEditor);
}

QString TFrameCommonPlugin::Get_PP_Control_Name(const QString& AStrID) {
  return QStringLiteral("ppn") + AStrID;
}

// Drops the three characters of "ppn": "ppnQuality" gives "Quality". A name shorter than three
// characters gives an empty string.
QString TFrameCommonPlugin::Get_PP_Control_ID(const QObject& ACtrl) {
  return ACtrl.objectName().mid(3);
}

// The plug-in is unloaded on both paths. On an exception it is unloaded before rethrowing, so a
// failing verify call does not leave it loaded. Each call loads it anew.
void TFrameCommonPlugin::WithPluginLoaded(
    const std::function<void(TPluginStoredLibInfo&)>& ACalls) {
  TPluginStoredLibInfo& plugin = *F_PropPlugin_CurPSLI;
  plugin.LoadPlugin();
  try {
    ACalls(plugin);
  } catch (...) {
    plugin.UnloadPlugin();
    throw;
  }
  plugin.UnloadPlugin();
}

QString TFrameCommonPlugin::PickInsertFilePath() {
  return FilePickers().OpenFile(this, QStringLiteral("All files (*)|*"), QString(), QString());
}

bool TFrameCommonPlugin::EditInStrEditorDialog(const TkqlgNativeText& ATitle, QString& AText) {
  return TkqStrEditorDialog::Execute(
      this, FrontMainMixedText(ATitle), FrontMainMixedText(FrontMainText::SimpleTextCaptionOK),
      FrontMainMixedText(FrontMainText::SimpleTextCaptionCancel), AText, font(), false);
}

// A null pointer stands for an empty text, so the joiner is always present. For example, a null
// error, "\n" and u"Check the path" give "\nCheck the path".
QString TFrameCommonPlugin::VerifyErrorText(const char16_t* AErrorMsg, const QString& ALineBreaks,
                                            const char16_t* AAdviceMsg) {
  return QString::fromUtf16(AErrorMsg ? AErrorMsg : u"") + ALineBreaks +
         QString::fromUtf16(AAdviceMsg ? AAdviceMsg : u"");
}

namespace {

// AText, its file path APath filled in, as an error.
void ShowFileFailed(const TkqlgNativeText& AText, const QString& APath) {
  // The path is registered as a template variable when a global controller exists. It is also
  // substituted directly below, so "{dynDirFilePathName}" is filled even without a controller.
  const QString name = QStringLiteral("dynDirFilePathName");
  if (TkqlgLanguageController* controller = TkqlgLanguageController::GlobalDefault())
    FrontMainTemplateVar(*controller, name, APath);
  const QString message = FrontMainMessageText(AText).replace(u'{' + name + u'}', APath);
  MessageDlgTranslated(message, mtError, mbOK, 0);
}

}  // namespace

void TFrameCommonPlugin::ShowExportFailed(const QString& APath) {
  ShowFileFailed(FrontMainText::ExportFileFailed, APath);
}

void TFrameCommonPlugin::ShowImportFailed(const QString& APath) {
  ShowFileFailed(FrontMainText::ImportFileFailed, APath);
}
