#pragma once

// Message dialogs built as a TkqlgMessageForm (no widget), translated through the translation
// store, then handed to the registered presenter: modal in the windowed program; without one (and
// in hide mode) logged and answered with the default button, so an unattended run never waits for
// a click. Main thread only, like the translation store.

#include <QFlags>
#include <QList>
#include <QString>

class TkqlgLanguageController;

enum TMsgDlgType : quint8 { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// The buttons, in the order a dialog shows them.
enum TMsgDlgBtn : quint16 {
  mbYes = 0x001,
  mbNo = 0x002,
  mbOK = 0x004,
  mbCancel = 0x008,
  mbAbort = 0x010,
  mbRetry = 0x020,
  mbIgnore = 0x040,
  mbAll = 0x080,
  mbNoToAll = 0x100,
  mbYesToAll = 0x200,
  mbHelp = 0x400,
};
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

// Modal results.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;
constexpr int mrClose = 8;
constexpr int mrHelp = 9;
constexpr int mrTryAgain = 10;
constexpr int mrContinue = 11;
constexpr int mrAll = 12;
constexpr int mrNoToAll = 13;
constexpr int mrYesToAll = 14;

struct TkqlgMessageButton {
  TMsgDlgBtn Kind;
  QString Caption;  // "&" marks the accelerator
  int ModalResult;  // mrNone for Help, which does not close the dialog
};

// A message dialog before it is shown.
struct TkqlgMessageForm {
  QString Caption;
  QString Msg;
  TMsgDlgType DlgType = mtInformation;
  int HelpCtx = 0;
  QString HelpFile;
  QList<TkqlgMessageButton> Buttons;
  int DefaultButton = -1;  // index in Buttons: the answer to Enter; -1 when none closes
  int CancelButton = -1;   // index in Buttons: the answer to Esc; -1 when none fits

  // The modal result of the default button; mrCancel when there is none.
  int DefaultResult() const;
};

// The standard message form: the type's caption ("Warning", "Error", "Information",
// "Confirm"; the application name for mtCustom) and one button per member of AButtons. The
// default button is OK, else Yes, else Retry, else the first button that closes the dialog;
// the cancel button is Cancel, else No, else OK.
TkqlgMessageForm CreateMessageDialog(const QString& AMsg, TMsgDlgType ADlgType,
                                     TMsgDlgButtons AButtons);

// Shows a translated message form and returns its modal result. A windowed presenter centres
// the dialog on the screen and shows it modally.
class TkqlgMessagePresenter {
 public:
  virtual ~TkqlgMessagePresenter() = default;
  virtual int ShowMessageForm(const TkqlgMessageForm& AForm) = 0;
};

// Writes the dialog to the program log (kqLoggingProgram, when it exists) and answers with
// its default button.
class TkqlgMessagePresenterHeadless : public TkqlgMessagePresenter {
 public:
  int ShowMessageForm(const TkqlgMessageForm& AForm) override;
};

// The presenter of every message dialog (not owned); nullptr returns to the headless one.
void MessageDlgPresenter_Register(TkqlgMessagePresenter* APresenter);

// Remembers the controller and the file id for the message dialogs, then registers the
// dialog's fifteen words in section "__MixedText__Dialogs__VCL__RS".
void SetNative_DialogsVcl(TkqlgLanguageController& AController, const QString& ATransID);

// Builds, translates and presents a message dialog; returns the modal result.
int MessageDlgTranslated(const QString& AMsg, TMsgDlgType ADlgType, TMsgDlgButtons AButtons,
                         int AHelpCtx);

// Says, as an error, that the file APath could not be saved.
void ShowFileSaveFailed(const QString& APath);

// Translates the caption and the button captions of a form in place, through the controller
// remembered by SetNative_DialogsVcl; without one the form stays as it is. A text that cannot
// be translated stays untranslated.
void TranslateMessageForm(TkqlgMessageForm& AForm);

// Forgets the remembered controller and file id, and the presenter.
void UkqSysLan_TransCore_Dialogs_Vcl_Finalize();
