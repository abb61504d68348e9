// TFramePluginsSetupOptionTextBoxes: rows of labelled boxes from the init data, their texts kept
// in the text boxes' data, the services on the focused box and the plug-in's verification.

#include "app/editors/FramePluginsSetupOptionTextBoxes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/FrontMainTexts.h"
#include "batch/PluginStoredLibInfo.h"
#include "localization/MessageDialogs.h"
#include "rtl/CodePage.h"

namespace {

constexpr int kRowHeight = 21;
constexpr int kCaptionGap = 6;
constexpr int kRowGap = 9;

// The editor whose boxes the plug-in's error reports are about: the one made last.
TFramePluginsSetupOptionTextBoxes* CurrentTextBoxEditor = nullptr;

}  // namespace

TFramePluginsSetupOptionTextBoxes::TFramePluginsSetupOptionTextBoxes() {
  FTrySupportService_InsertFilePath = true;
  FTrySupportService_OpenTextEditor = true;
  CurrentTextBoxEditor = this;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FpnlMain = new QWidget(this);
  FpnlMain->setObjectName(QStringLiteral("pnlMain"));
  auto* rows = new QVBoxLayout(FpnlMain);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(kRowGap);
  rows->addStretch();
  layout->addWidget(FpnlMain);
}

TFramePluginsSetupOptionTextBoxes::~TFramePluginsSetupOptionTextBoxes() {
  if (CurrentTextBoxEditor == this) CurrentTextBoxEditor = nullptr;
}

void TFramePluginsSetupOptionTextBoxes::DoInitData(TMemoryStream& AStream, const QString& APropName,
                                                   TPluginStoredLibInfo* ACurPSLI) {
  TFrameCommonPlugin::DoInitData(AStream, APropName, ACurPSLI);
  FTextBoxes.LoadInitData(AStream);
  auto* rows = static_cast<QVBoxLayout*>(FpnlMain->layout());
  for (int i = 0; i < FTextBoxes.Items().size(); ++i) {
    const TPropTextBox& box = FTextBoxes.Items()[i];
    auto* row = new QWidget(FpnlMain);
    row->setFixedHeight(kRowHeight);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(kCaptionGap);
    auto* label = new QLabel(box.Caption + u':', row);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* edit = new QLineEdit(box.Text, row);
    edit->setObjectName(Get_PP_Control_Name(CodePageToStr(box.ID)));
    label->setBuddy(edit);
    connect(edit, &QLineEdit::textChanged, this, [this, i](const QString& AText) {
      FTextBoxes.SetText(i, AText);
      emit Changed();
    });
    rowLayout->addWidget(label);
    rowLayout->addWidget(edit, 1);
    rows->insertWidget(i, row);
    FEditBoxArray.append(edit);
  }
}

void TFramePluginsSetupOptionTextBoxes::SavePerstStreamData_Memory(TMemoryStream& AMemoryStream) {
  FTextBoxes.SavePerstData(AMemoryStream);
}

void TFramePluginsSetupOptionTextBoxes::LoadPerstStreamData_Memory(TMemoryStream& AMemoryStream) {
  FTextBoxes.LoadPerstData(AMemoryStream);
  for (int i = 0; i < FEditBoxArray.size(); ++i) {
    const QSignalBlocker blocker(FEditBoxArray[i]);
    FEditBoxArray[i]->setText(FTextBoxes.Items()[i].Text);
  }
}

QLineEdit* TFramePluginsSetupOptionTextBoxes::FocusedBox() const {
  QWidget* focused = window()->focusWidget();
  for (QLineEdit* edit : FEditBoxArray)
    if (edit == focused) return edit;
  return nullptr;
}

bool TFramePluginsSetupOptionTextBoxes::Can_ServiceRequest_InsertFilePath() {
  return TFrameCommonPlugin::Can_ServiceRequest_InsertFilePath() && FocusedBox();
}

bool TFramePluginsSetupOptionTextBoxes::Can_ServiceRequest_OpenTextEditor() {
  return TFrameCommonPlugin::Can_ServiceRequest_OpenTextEditor() && FocusedBox();
}

bool TFramePluginsSetupOptionTextBoxes::ServiceRequest_InsertFilePath() {
  if (!Can_ServiceRequest_InsertFilePath()) return false;
  QLineEdit* box = FocusedBox();
  const QString path = PickInsertFilePath();
  if (path.isEmpty()) return false;
  box->setText(path);
  return true;
}

bool TFramePluginsSetupOptionTextBoxes::ServiceRequest_OpenTextEditor() {
  if (!Can_ServiceRequest_OpenTextEditor()) return false;
  QLineEdit* box = FocusedBox();
  QString text = box->text();
  if (!EditInStrEditorDialog(FrontMainText::SimpleTextCaptionEditTextBox, text)) return false;
  box->setText(text);
  return true;
}

bool TFramePluginsSetupOptionTextBoxes::QueryCloseFrame() {
  FVerifyAccepted = true;
  if (!F_PropPlugin_CurPSLI) return true;
  CurrentTextBoxEditor = this;
  WithPluginLoaded([this](TPluginStoredLibInfo& APlugin) {
    for (int i = 0; i < FEditBoxArray.size() && FVerifyAccepted; ++i)
      APlugin.NP_VerifyPropTextBoxValue(F_PropShared_PropName, Get_PP_Control_ID(*FEditBoxArray[i]),
                                        FEditBoxArray[i]->text(),
                                        &ExeHandleEditPropTextBoxErrorMsg);
  });
  return FVerifyAccepted;
}

void TFramePluginsSetupOptionTextBoxes::ExeHandleEditPropTextBoxErrorMsg(
    const char* ATextBoxID, const char16_t* AErrorMsg, const char16_t* AAdviceMsg) {
  GuardedVerifyCallback([&] {
    TFramePluginsSetupOptionTextBoxes* editor = CurrentTextBoxEditor;
    if (!editor || !ATextBoxID) return;
    const int index = editor->FTextBoxes.IndexOf(QByteArray(ATextBoxID));
    if (index < 0) return;
    QLineEdit* box = editor->FEditBoxArray[index];
    box->setFocus();
    const QString message = VerifyErrorText(AErrorMsg, QStringLiteral("\r\n\r\n"), AAdviceMsg);
    if (MessageDlgTranslated(message, mtError, mbOK | mbCancel, 0) != mrOk)
      editor->FVerifyAccepted = false;
  });
}
