// TFramePluginsSetupOptionTextBoxes: rows of labelled boxes from the init data, their texts kept
// in the text boxes' data, the services on the focused box and the plug-in's verification, shown
// below the boxes and asked on leaving.

#include "app/editors/FramePluginsSetupOptionTextBoxes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/FrontMainTexts.h"
#include "batch/PluginStoredLibInfo.h"
#include "localization/MessageDialogs.h"
#include "rtl/CodePage.h"

namespace {

// Pixel height of each caption-and-box row; the two gaps below are pixels as well.
constexpr int kRowHeight = 21;
constexpr int kCaptionGap = 6;
constexpr int kRowGap = 9;

// The label below a box that shows the plug-in's report on it.
QLabel* NewVerifyLabel(QWidget* AParent) {
  // Hidden until ShowVerification gives it a report; plain-text format keeps the plug-in's words
  // from being read as markup.
  auto* label = new QLabel(AParent);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  label->hide();
  return label;
}

}  // namespace

TFramePluginsSetupOptionTextBoxes::TFramePluginsSetupOptionTextBoxes() {
  FTrySupportService_InsertFilePath = true;
  FTrySupportService_OpenTextEditor = true;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FpnlMain = new QWidget(this);
  FpnlMain->setObjectName(QStringLiteral("pnlMain"));
  auto* rows = new QVBoxLayout(FpnlMain);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(kRowGap);
  // The stretch is added first, and rows are later inserted in front of it, so it stays last and
  // keeps the rows at the top.
  rows->addStretch();
  layout->addWidget(FpnlMain);
  // The menu bar takes the focus only to be used from the keyboard: the box it took it from is
  // the focused box until a control has the focus again.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* AOld, QWidget* ANow) {
    if (qobject_cast<QMenuBar*>(ANow)) {
      if (!qobject_cast<QMenu*>(AOld)) FBoxBeforeMenu = qobject_cast<QLineEdit*>(AOld);
    } else if (ANow && !qobject_cast<QMenu*>(ANow)) {
      FBoxBeforeMenu = nullptr;
    }
  });
}

TFramePluginsSetupOptionTextBoxes::~TFramePluginsSetupOptionTextBoxes() {
  // A box losing the focus as the frame goes would verify what is already gone, or be noted.
  for (QLineEdit* edit : FEditBoxArray) edit->disconnect(this);
  // Also drops the focusChanged handler, which would otherwise touch FBoxBeforeMenu of a frame
  // being destroyed.
  qApp->disconnect(this);
}

void TFramePluginsSetupOptionTextBoxes::DoInitData(TMemoryStream& AStream, const QString& APropName,
                                                   TPluginStoredLibInfo* ACurPSLI) {
  TFrameCommonPlugin::DoInitData(AStream, APropName, ACurPSLI);
  // The data is loaded before the controls are built; each item gets one row and one report label.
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
    label->setTextFormat(Qt::PlainText);  // the plug-in's text
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* edit = new QLineEdit(box.Text, row);
    edit->setObjectName(Get_PP_Control_Name(CodePageToStr(box.ID)));
    label->setBuddy(edit);
    // i is captured by value as the item's index; each keystroke stores the text into the data and
    // reports a change.
    connect(edit, &QLineEdit::textChanged, this, [this, i](const QString& AText) {
      FTextBoxes.SetText(i, AText);
      emit Changed();
    });
    // Leaving a box or pressing Return has the plug-in verify the boxes again.
    connect(edit, &QLineEdit::editingFinished, this, [this] { ShowVerification(); });
    rowLayout->addWidget(label);
    rowLayout->addWidget(edit, 1);
    QLabel* verify = NewVerifyLabel(FpnlMain);
    verify->setObjectName(QStringLiteral("lblVerify") + CodePageToStr(box.ID));
    // Item i takes positions 2i and 2i+1, before the stretch; for example, item 1 puts its row at
    // 2 and its label at 3.
    rows->insertWidget(2 * i, row);
    rows->insertWidget(2 * i + 1, verify);
    // Both lists are indexed like FTextBoxes.Items(); this index is what the verification reports
    // use.
    FEditBoxArray.append(edit);
    FVerifyLabels.append(verify);
  }
}

void TFramePluginsSetupOptionTextBoxes::SavePerstStreamData_Memory(TMemoryStream& AMemoryStream) {
  FTextBoxes.SavePerstData(AMemoryStream);
}

void TFramePluginsSetupOptionTextBoxes::LoadPerstStreamData_Memory(TMemoryStream& AMemoryStream) {
  FTextBoxes.LoadPerstData(AMemoryStream);
  for (int i = 0; i < FEditBoxArray.size(); ++i) {
    // Blocking signals keeps textChanged from writing back to the data and emitting Changed;
    // loading stored data is not a user edit.
    const QSignalBlocker blocker(FEditBoxArray[i]);
    FEditBoxArray[i]->setText(FTextBoxes.Items()[i].Text);
  }
}

QLineEdit* TFramePluginsSetupOptionTextBoxes::FocusedBox() const {
  QWidget* focused = window()->focusWidget();
  // While a menu has the focus, the box remembered before it is used; the QPointer is null if that
  // box is gone.
  if (qobject_cast<QMenuBar*>(focused) || qobject_cast<QMenu*>(focused)) focused = FBoxBeforeMenu;
  // Only this frame's boxes count as focused.
  for (QLineEdit* edit : FEditBoxArray)
    if (edit == focused) return edit;
  return nullptr;
}

bool TFramePluginsSetupOptionTextBoxes::Can_ServiceRequest_InsertFilePath() const {
  return TFrameCommonPlugin::Can_ServiceRequest_InsertFilePath() && FocusedBox();
}

bool TFramePluginsSetupOptionTextBoxes::Can_ServiceRequest_OpenTextEditor() const {
  return TFrameCommonPlugin::Can_ServiceRequest_OpenTextEditor() && FocusedBox();
}

// The dialog's own event loop may take the box along (the editor closed meanwhile).
bool TFramePluginsSetupOptionTextBoxes::ServiceRequest_InsertFilePath() {
  if (!Can_ServiceRequest_InsertFilePath()) return false;
  const QPointer<QLineEdit> box = FocusedBox();
  const QString path = PickInsertFilePath();
  if (!box || path.isEmpty()) return false;
  // setText fires textChanged, so the data is updated and Changed is emitted.
  box->setText(path);
  return true;
}

bool TFramePluginsSetupOptionTextBoxes::ServiceRequest_OpenTextEditor() {
  if (!Can_ServiceRequest_OpenTextEditor()) return false;
  const QPointer<QLineEdit> box = FocusedBox();
  // box is not null here, because Can_ServiceRequest_OpenTextEditor required a focused box.
  QString text = box->text();
  if (!EditInStrEditorDialog(FrontMainText::SimpleTextCaptionEditTextBox, text) || !box)
    return false;
  box->setText(text);
  return true;
}

bool TFramePluginsSetupOptionTextBoxes::QueryCloseFrame() {
  if (!F_PropPlugin_CurPSLI) return true;
  return VerifyPropTextBoxes(
      *F_PropPlugin_CurPSLI, F_PropShared_PropName, FTextBoxes,
      [this](const TPropTextBoxReport& AReport) {
        // The reported box gets the focus before the dialog, so the user sees which one is meant;
        // OK returns true to go on.
        FEditBoxArray[AReport.Index]->setFocus();
        const QString message = AReport.Message + QStringLiteral("\r\n\r\n") + AReport.Advice;
        return MessageDlgTranslated(message, mtError, mbOK | mbCancel, 0) == mrOk;
      });
}

void TFramePluginsSetupOptionTextBoxes::PrepareFrame() {
  ShowVerification();
}

void TFramePluginsSetupOptionTextBoxes::ShowVerification() {
  if (!F_PropPlugin_CurPSLI) return;
  // One slot per label; an empty slot means no report for that box.
  QStringList reports(FVerifyLabels.size());
  VerifyPropTextBoxes(*F_PropPlugin_CurPSLI, F_PropShared_PropName, FTextBoxes,
                      [&reports](const TPropTextBoxReport& AReport) {
                        QString& report = reports[AReport.Index];
                        // Only the first report on a box is kept.
                        if (report.isEmpty())
                          report = (AReport.Message + u'\n' + AReport.Advice).trimmed();
                        return true;
                      });
  for (int i = 0; i < FVerifyLabels.size(); ++i) {
    FVerifyLabels[i]->setText(reports[i].isEmpty() ? QString()
                                                   : QStringLiteral("\u26a0 ") + reports[i]);
    // A box with no report hides its label, which removes the earlier warning.
    FVerifyLabels[i]->setVisible(!reports[i].isEmpty());
  }
}
