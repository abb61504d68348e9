// Building, translating and presenting message dialogs, and the headless presenter. Main thread
// only; the remembered controller and presenter are not owned.

#include "localization/MessageDialogs.h"

#include <QCoreApplication>
#include <QStringList>

#include "foundation/AppGlobals.h"
#include "foundation/Logging.h"
#include "localization/LanguageController.h"

namespace {

// Every dialog word is registered and looked up in this one section. Button words are keyed by
// their MakeKeySafe form, so "N&o to All" is stored under "NotoAll".
const QString kSectionDialogs = QStringLiteral("__MixedText__Dialogs__VCL__RS");

// The dialog's own words: the captions of the first four dialog types, then the buttons.
constexpr const char16_t* kTypeCaptions[] = {u"Warning", u"Error", u"Information", u"Confirm"};

// One button kind with its English caption and the modal result it returns. Help carries mrNone,
// so FirstClosingButton passes over it.
struct ButtonDef {
  TMsgDlgBtn Kind;
  const char16_t* Caption;
  int ModalResult;
};

// CreateMessageDialog appends buttons in this table's order, so it is also their order on the
// form. SetNative_DialogsVcl registers these eleven captions after the four type captions, which
// makes fifteen words.
constexpr ButtonDef kButtonDefs[] = {
    {mbYes, u"&Yes", mrYes},
    {mbNo, u"&No", mrNo},
    {mbOK, u"OK", mrOk},
    {mbCancel, u"Cancel", mrCancel},
    {mbAbort, u"&Abort", mrAbort},
    {mbRetry, u"&Retry", mrRetry},
    {mbIgnore, u"&Ignore", mrIgnore},
    {mbAll, u"&All", mrAll},
    {mbNoToAll, u"N&o to All", mrNoToAll},
    {mbYesToAll, u"Yes to &All", mrYesToAll},
    {mbHelp, u"&Help", mrNone},
};

// Shared by every function here: the controller and file id set by SetNative_DialogsVcl, the
// registered presenter, and the headless presenter used while none is registered.
// UkqSysLan_TransCore_Dialogs_Vcl_Finalize resets the pointers.
struct DialogsState {
  TkqlgLanguageController* Controller = nullptr;
  QString TransID;
  TkqlgMessagePresenter* Presenter = nullptr;
  TkqlgMessagePresenterHeadless Headless;
};

// A function-local static is built on the first call, so the state exists whenever a caller first
// reaches it.
DialogsState& State() {
  static DialogsState state;
  return state;
}

int IndexOfKind(const TkqlgMessageForm& AForm, TMsgDlgBtn AKind) {
  for (int i = 0; i < AForm.Buttons.size(); ++i)
    if (AForm.Buttons[i].Kind == AKind) return i;
  return -1;
}

// The first of the kinds that the form has, else -1.
int FirstOfKinds(const TkqlgMessageForm& AForm, std::initializer_list<TMsgDlgBtn> AKinds) {
  // The kinds are tried in the order given, not in form order: with Yes, No and OK on the form,
  // {mbOK, mbYes, mbRetry} picks OK at index 2 over Yes at index 0.
  for (TMsgDlgBtn kind : AKinds)
    if (const int index = IndexOfKind(AForm, kind); index >= 0) return index;
  return -1;
}

// The fallback default is the first button that closes the dialog. A form holding only Help gets
// -1, and DefaultResult then gives mrCancel.
int FirstClosingButton(const TkqlgMessageForm& AForm) {
  for (int i = 0; i < AForm.Buttons.size(); ++i)
    if (AForm.Buttons[i].ModalResult != mrNone) return i;
  return -1;
}

// Drops every "&", so "N&o to All" is logged as "No to All".
QString WithoutAccelerators(QString AText) {
  return AText.remove(u'&');
}

// Runs one translation step; a failure leaves the text as it was.
template <typename Step>
void TryTranslate(QString& AText, Step AStep) {
  // Only std::exception is caught, and AText is assigned only after the step returns, so a
  // throwing step leaves AText untouched.
  try {
    AText = AStep(AText);
  } catch (const std::exception&) {
  }
}

}  // namespace

// For example, a form with only No and Cancel has no OK, Yes or Retry, so FirstClosingButton makes
// No (index 0) the default and this returns mrNo.
int TkqlgMessageForm::DefaultResult() const {
  return DefaultButton >= 0 ? Buttons[DefaultButton].ModalResult : mrCancel;
}

TkqlgMessageForm CreateMessageDialog(const QString& AMsg, TMsgDlgType ADlgType,
                                     TMsgDlgButtons AButtons) {
  TkqlgMessageForm form;
  form.Msg = AMsg;
  form.DlgType = ADlgType;
  // kTypeCaptions is indexed by the type: mtWarning through mtConfirmation are 0 to 3, in the
  // table's order. mtCustom is 4 and lies past the table's end, hence the separate branch.
  form.Caption = ADlgType == mtCustom ? QCoreApplication::applicationName()
                                      : QString::fromUtf16(kTypeCaptions[ADlgType]);
  for (const ButtonDef& def : kButtonDefs)
    if (AButtons.testFlag(def.Kind))
      form.Buttons.append({def.Kind, QString::fromUtf16(def.Caption), def.ModalResult});
  form.DefaultButton = FirstOfKinds(form, {mbOK, mbYes, mbRetry});
  if (form.DefaultButton < 0) form.DefaultButton = FirstClosingButton(form);
  // The cancel button is chosen apart from the default, so one button can be both. OK alone is the
  // answer to Enter and to Esc.
  form.CancelButton = FirstOfKinds(form, {mbCancel, mbNo, mbOK});
  return form;
}

// Without a program log nothing is written; the default button's result is returned either way, so
// an unattended run never blocks here.
int TkqlgMessagePresenterHeadless::ShowMessageForm(const TkqlgMessageForm& AForm) {
  if (kqLoggingProgram) {
    QStringList buttons;
    for (const TkqlgMessageButton& button : AForm.Buttons)
      buttons.append(WithoutAccelerators(button.Caption));
    const QString answer = AForm.DefaultButton >= 0
                               ? WithoutAccelerators(AForm.Buttons[AForm.DefaultButton].Caption)
                               : QStringLiteral("none");
    kqLoggingProgram->Log(nullptr, nullptr, AForm.Caption,
                          AForm.Msg + QStringLiteral("\r\nButtons: ") +
                              buttons.join(QStringLiteral(", ")) +
                              QStringLiteral("; answered unattended: ") + answer);
  }
  return AForm.DefaultResult();
}

void MessageDlgPresenter_Register(TkqlgMessagePresenter* APresenter) {
  State().Presenter = APresenter;
}

// The controller and file id are remembered before registering, so later translations read the
// same file id these words were registered under. No template syntax is given.
void SetNative_DialogsVcl(TkqlgLanguageController& AController, const QString& ATransID) {
  State().Controller = &AController;
  State().TransID = ATransID;
  QStringList words;
  for (const char16_t* caption : kTypeCaptions) words.append(QString::fromUtf16(caption));
  for (const ButtonDef& def : kButtonDefs) words.append(QString::fromUtf16(def.Caption));
  for (const QString& word : words)
    AController.Set_TransResStr_Native(ATransID, kSectionDialogs,
                                       TkqlgLanguageController::MakeKeySafe(word), word, QString());
}

void TranslateMessageForm(TkqlgMessageForm& AForm) {
  TkqlgLanguageController* controller = State().Controller;
  if (!controller) return;
  const QString& transID = State().TransID;
  // The caption is its own key; a caption without a registered text stays as it reads.
  TryTranslate(AForm.Caption, [&](const QString& caption) {
    // The caption is looked up with ADefSet false, and the buttons below with true. Under
    // lgrTryAvoidTransBackendIfNative, only the buttons then return their default while the
    // primary language is the native one.
    return controller->Get_TransResStr(transID, kSectionDialogs, caption, caption, false);
  });
  for (TkqlgMessageButton& button : AForm.Buttons)
    TryTranslate(button.Caption, [&](const QString& caption) {
      // The button key is the safe form of the caption, the same key SetNative_DialogsVcl
      // registered it under.
      return controller->Get_TransResStr(
          transID, kSectionDialogs, TkqlgLanguageController::MakeKeySafe(caption), caption, true);
    });
}

int MessageDlgTranslated(const QString& AMsg, TMsgDlgType ADlgType, TMsgDlgButtons AButtons,
                         int AHelpCtx) {
  TkqlgMessageForm form = CreateMessageDialog(AMsg, ADlgType, AButtons);
  form.HelpCtx = AHelpCtx;
  form.HelpFile.clear();
  TranslateMessageForm(form);
  DialogsState& state = State();
  // With no registered presenter the headless one answers, so the call returns the default result
  // at once instead of waiting for a click.
  TkqlgMessagePresenter& presenter =
      state.Presenter ? *state.Presenter : static_cast<TkqlgMessagePresenter&>(state.Headless);
  return presenter.ShowMessageForm(form);
}

void ShowFileSaveFailed(const QString& APath) {
  // TranslateMessageForm translates only the caption and the buttons, so this message is shown as
  // written here, with the path filled in.
  MessageDlgTranslated(QStringLiteral("The file \"%1\" could not be saved.").arg(APath), mtError,
                       mbOK, 0);
}

// Only the remembered pointers and file id are dropped; the texts already registered in the
// controller stay.
void UkqSysLan_TransCore_Dialogs_Vcl_Finalize() {
  DialogsState& state = State();
  state.Controller = nullptr;
  state.TransID.clear();
  state.Presenter = nullptr;
}
