// TPropTextBoxes: text-box properties' init and persisted data, and their verification by the
// plug-in.

#include "app/PropTextBoxes.h"

#include "batch/PluginBoundary.h"
#include "batch/PluginProperties.h"
#include "batch/PluginStoredLibInfo.h"
#include "foundation/StreamValues.h"
#include "rtl/CodePage.h"

namespace {

// The verification under way: the plug-in's reports arrive through a callback without context.
struct TVerification {
  // Keeps a text-box property's boxes with their identifiers, captions and texts, loads defaults
  // and persisted texts, saves them, and has a plug-in verify each text. The plug-in reports
  // errors through a plain function pointer. VerifyPropTextBoxes therefore publishes its state in
  // CurrentVerification while it runs. The callback finds the box by identifier and passes the
  // report to the caller's handler; a false answer stops the remaining boxes.
  const TPropTextBoxes& Boxes;
  const std::function<bool(const TPropTextBoxReport&)>& OnReport;
  // Cleared by a report the handler refuses, and checked before each next box.
  bool GoOn = true;
};
// Set only while VerifyPropTextBoxes runs; outside it the callback finds nullptr and ignores the
// report.
TVerification* CurrentVerification = nullptr;

QString WideText(const char16_t* AText) {
  // A null text from the plug-in becomes an empty string.
  return AText ? QString::fromUtf16(AText) : QString();
}

void ExeHandleEditPropTextBoxErrorMsg(const char* ATextBoxID, const char16_t* AErrorMsg,
                                      const char16_t* AAdviceMsg) {
  GuardedVerifyCallback([&] {
    TVerification* verification = CurrentVerification;
    if (!verification || !ATextBoxID) return;
    const int index = verification->Boxes.IndexOf(QByteArray(ATextBoxID));
    if (index < 0) return;
    if (!verification->OnReport({index, WideText(AErrorMsg), WideText(AAdviceMsg)}))
      verification->GoOn = false;
  });
}

}  // namespace

int TPropTextBoxes::IndexOf(const QByteArray& AID) const {
  for (int i = 0; i < FItems.size(); ++i)
    if (FItems[i].ID.compare(AID, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void TPropTextBoxes::LoadInitData(TStream& AStream) {
  FItems.clear();
  const int count = StreamReadItemCount(AStream);
  for (int i = 0; i < count; ++i) {
    TPropTextBox box;
    box.ID = StreamReadStrARaw(AStream);
    box.Caption = StreamReadStrUtf8(AStream);
    box.Text = StreamReadStrUtf8(AStream);
    FItems.append(box);
  }
}

void TPropTextBoxes::LoadPerstData(TStream& AStream) {
  const int count = StreamReadItemCount(AStream);
  for (int i = 0; i < count; ++i) {
    const int index = IndexOf(StreamReadStrARaw(AStream));
    // The text is read even for an unknown identifier, so the stream stays at the next entry.
    const QString text = StreamReadStrUtf8(AStream);
    if (index >= 0) FItems[index].Text = text;
  }
}

void TPropTextBoxes::SavePerstData(TStream& AStream) const {
  StreamWriteInt32(AStream, int(FItems.size()));
  for (const TPropTextBox& box : FItems) {
    StreamWriteStrA(AStream, box.ID);
    StreamWriteStrUtf8Bom(AStream, box.Text.toUtf8());
  }
}

bool VerifyPropTextBoxes(TPluginStoredLibInfo& APlugin, const QString& APropName,
                         const TPropTextBoxes& ABoxes,
                         const std::function<bool(const TPropTextBoxReport&)>& AOnReport) {
  TVerification verification{ABoxes, AOnReport};
  struct TCurrent {
    explicit TCurrent(TVerification* AVerification) { CurrentVerification = AVerification; }
    // The destructor clears the pointer on every way out, including an exception from loading or
    // verifying.
    ~TCurrent() { CurrentVerification = nullptr; }
  } current(&verification);
  APlugin.LoadPlugin();
  // Declared only after LoadPlugin returns, so a load that throws is not followed by an unload.
  struct TUnload {
    TPluginStoredLibInfo& Plugin;
    ~TUnload() { Plugin.UnloadPlugin(); }
  } unload{APlugin};
  for (const TPropTextBox& box : ABoxes.Items()) {
    if (!verification.GoOn) break;
    // Each box is verified on its own, its identifier turned from system-code-page bytes into a
    // string.
    APlugin.NP_VerifyPropTextBoxValue(APropName, CodePageToStr(box.ID), box.Text,
                                      &ExeHandleEditPropTextBoxErrorMsg);
  }
  return verification.GoOn;
}
