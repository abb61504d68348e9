// Tests of the message dialogs: buttons and captions, their translation, and answers without a
// presenter. Fixture: a store on a temporary trans/ folder and a recording presenter.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "foundation/AppGlobals.h"
#include "foundation/Logging.h"
#include "localization/LanguageController.h"
#include "localization/MessageDialogs.h"
#include "localization/TransFolder.h"
#include "testutil/Utf8Text.h"

namespace {

// Collects the button captions in the form's button order, so one list comparison checks both the
// words and where each button sits.
QStringList Captions(const TkqlgMessageForm& AForm) {
  QStringList captions;
  for (const TkqlgMessageButton& button : AForm.Buttons) captions.append(button.Caption);
  return captions;
}

// Records the forms it is shown and answers with a fixed result.
class RecordingPresenter : public TkqlgMessagePresenter {
 public:
  // AAnswer is returned for every form shown, whatever its buttons. The fixture uses mrNo, so
  // getting mrNo back shows that the presenter answered and not the dialog's own default.
  explicit RecordingPresenter(int AAnswer) : answer_(AAnswer) {}
  int ShowMessageForm(const TkqlgMessageForm& AForm) override {
    forms.append(AForm);
    return answer_;
  }
  QList<TkqlgMessageForm> forms;

 private:
  int answer_;
};

// A store configured as the program does (rules 9), with the dialog words registered.
class MessageDialogs : public testing::Test {
 protected:
  // The root is set before the rules. The dialog words are registered as native texts under
  // kqlgTransIDGeneral. The recorder is then registered, so each MessageDlgTranslated in a fixture
  // test lands in presenter.forms.
  MessageDialogs() {
    lc.Config_WorkRoot(trans.Root());
    lc.Config_WorkRules(lgrTryAvoidTransBackendIfNative | lgrIgnoreEmptyGUIStrs);
    SetNative_DialogsVcl(lc, kqlgTransIDGeneral);
    MessageDlgPresenter_Register(&presenter);
  }
  // Runs the same finalizer that BeforeRegistrationTheDialogShowsItsOwnWords uses to forget the
  // registered dialog words, so no test's registrations reach the next test.
  ~MessageDialogs() override { UkqSysLan_TransCore_Dialogs_Vcl_Finalize(); }

  // The German file gives only four words: Confirm, Yes, No and NotoAll. Every other button keeps
  // its English caption. The false argument keeps the registrations, whereas true drops them, as
  // FailedTranslationsLeaveTheTextsUntranslated shows.
  void UseGerman() {
    trans.WriteUtf8(QStringLiteral("de-de"), kqlgTransIDGeneral,
                    S("[StrsRes__MixedText__Dialogs__VCL__RS]\r\n"
                      "Confirm__Value=Bestätigen\r\nYes__Value=&Ja\r\nNo__Value=&Nein\r\n"
                      "NotoAll__Value=N&ein für alle\r\n"));
    lc.Config_Language_Primary(QStringLiteral("de-de"), false);
  }

  // Returns the form recorded last, that is, the dialog the test has just shown.
  const TkqlgMessageForm& Shown() const { return presenter.forms.last(); }

  TransFolder trans;
  TkqlgLanguageController lc;
  RecordingPresenter presenter{mrNo};
};

// Captions follow a fixed dialog order, not the order of the flags: mbNo | mbYes gives "&Yes",
// "&No". cancelIndex is the position of the cancel button in Buttons, or -1 when there is none.
// With OK and Help and no Cancel, OK at index 0 is the cancel button. Help alone and the empty set
// both default to mrCancel.
TEST(CreateMessageDialog, ButtonsInDialogOrderWithDefaultAndCancelButtons) {
  struct Case {
    TMsgDlgButtons buttons;
    QStringList captions;
    int defaultResult;
    int cancelIndex;
  };
  const Case cases[] = {
      {mbNo | mbYes, {S("&Yes"), S("&No")}, mrYes, 1},
      {mbCancel | mbOK, {S("OK"), S("Cancel")}, mrOk, 1},
      {mbYes | mbNo | mbCancel, {S("&Yes"), S("&No"), S("Cancel")}, mrYes, 2},
      {mbAbort | mbRetry | mbIgnore, {S("&Abort"), S("&Retry"), S("&Ignore")}, mrRetry, -1},
      {mbAbort | mbIgnore, {S("&Abort"), S("&Ignore")}, mrAbort, -1},
      {mbHelp | mbYesToAll | mbNoToAll | mbAll,
       {S("&All"), S("N&o to All"), S("Yes to &All"), S("&Help")},
       mrAll,
       -1},
      {mbOK | mbHelp, {S("OK"), S("&Help")}, mrOk, 0},
      {mbHelp, {S("&Help")}, mrCancel, -1},
      {{}, {}, mrCancel, -1},
  };
  for (const Case& c : cases) {
    const TkqlgMessageForm form = CreateMessageDialog(S("text"), mtWarning, c.buttons);
    // Labels a failure with the expected captions, for example "&Yes,&No"; the empty case gets an
    // empty label.
    SCOPED_TRACE(c.captions.join(u',').toStdString());
    EXPECT_EQ(Captions(form), c.captions);
    EXPECT_EQ(form.DefaultResult(), c.defaultResult);
    EXPECT_EQ(form.CancelButton, c.cancelIndex);
  }
}

TEST(CreateMessageDialog, CaptionFollowsTheDialogType) {
  // The mtCustom caption is the application name, so the name is fixed here and the result does
  // not depend on the test executable's name.
  QCoreApplication::setApplicationName(QStringLiteral("Tarvex"));
  const std::pair<TMsgDlgType, const char*> cases[] = {{mtWarning, "Warning"},
                                                       {mtError, "Error"},
                                                       {mtInformation, "Information"},
                                                       {mtConfirmation, "Confirm"},
                                                       {mtCustom, "Tarvex"}};
  for (const auto& [type, caption] : cases)
    EXPECT_EQ(CreateMessageDialog(QString(), type, mbOK).Caption, S(caption));
}

// The recorder answers mrNo. The caption and three buttons come from the German file, and Cancel
// stays English because the file lacks it. The message text and the help context 7 pass through
// unchanged.
TEST_F(MessageDialogs, GermanFileTranslatesSomeWordsAndTheOthersStayEnglish) {
  UseGerman();
  EXPECT_EQ(
      MessageDlgTranslated(S("Weiter?"), mtConfirmation, mbYes | mbNo | mbCancel | mbNoToAll, 7),
      mrNo);
  EXPECT_EQ(Shown().Caption, S("Bestätigen"));
  EXPECT_EQ(Captions(Shown()),
            (QStringList{S("&Ja"), S("&Nein"), S("Cancel"), S("N&ein für alle")}));
  EXPECT_EQ(Shown().Msg, S("Weiter?"));
  EXPECT_EQ(Shown().HelpCtx, 7);
}

TEST_F(MessageDialogs, NativeLanguageKeepsTheDialogsOwnWords) {
  MessageDlgTranslated(S("Sure?"), mtConfirmation, mbYes | mbNo, 0);
  EXPECT_EQ(Shown().Caption, S("Confirm"));
  EXPECT_EQ(Captions(Shown()), (QStringList{S("&Yes"), S("&No")}));
}

// The application name used as the mtCustom caption has no registered text, so it reads "Tarvex"
// before and after the German file is chosen.
TEST_F(MessageDialogs, CaptionWithoutRegisteredTextStaysAsItReads) {
  QCoreApplication::setApplicationName(QStringLiteral("Tarvex"));
  MessageDlgTranslated(S("x"), mtCustom, mbOK, 0);
  EXPECT_EQ(Shown().Caption, S("Tarvex"));
  UseGerman();
  MessageDlgTranslated(S("x"), mtCustom, mbOK, 0);
  EXPECT_EQ(Shown().Caption, S("Tarvex"));
}

TEST_F(MessageDialogs, FailedTranslationsLeaveTheTextsUntranslated) {
  lc.Config_Language_Primary(QStringLiteral("fr-fr"), true);  // drops the registrations too
  // This rule replaces the earlier ones. With the registrations dropped and no fr-fr file, the
  // dialog is still shown, with the words it was built with.
  lc.Config_WorkRules(lgrThrowExceptIfNoTransAtAll);
  MessageDlgTranslated(S("x"), mtError, mbOK | mbAbort, 0);
  EXPECT_EQ(Shown().Caption, S("Error"));
  EXPECT_EQ(Captions(Shown()), (QStringList{S("OK"), S("&Abort")}));
}

TEST_F(MessageDialogs, BeforeRegistrationTheDialogShowsItsOwnWords) {
  UseGerman();
  // Finalizing drops the registered dialog words. Even with the German file in place, nothing is
  // looked up for them, so the dialog stays English. The presenter has to be registered again.
  UkqSysLan_TransCore_Dialogs_Vcl_Finalize();
  MessageDlgPresenter_Register(&presenter);
  MessageDlgTranslated(S("x"), mtConfirmation, mbYes, 0);
  EXPECT_EQ(Shown().Caption, S("Confirm"));
  EXPECT_EQ(Captions(Shown()), QStringList{S("&Yes")});
}

// With no presenter, the answer is the form's default: mrYes for Yes/No/Cancel, as in the table.
// The form is written to the program log with its translated caption and with the & marks taken
// out of the captions, so "&Ja" is logged as "Ja".
TEST_F(MessageDialogs, WithoutPresenterTheDialogIsLoggedAndAnsweredWithItsDefault) {
  UseGerman();
  TkqLogging log;
  kqLoggingProgram = &log;
  MessageDlgPresenter_Register(nullptr);
  EXPECT_EQ(MessageDlgTranslated(S("Datei speichern?"), mtConfirmation, mbYes | mbNo | mbCancel, 0),
            mrYes);
  EXPECT_TRUE(presenter.forms.isEmpty());
  const QString text = log.LogStrings().Text();
  EXPECT_TRUE(text.contains(S("ID: Bestätigen\r\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(
      S("Message: Datei speichern?\r\nButtons: Ja, Nein, Cancel; answered unattended: Ja\r\n")));

  // Cleared while log is still alive, so the global does not point at it after the test. With no
  // logger at all, the dialog is still answered with its default: mrAbort for Abort and Ignore.
  kqLoggingProgram = nullptr;
  EXPECT_EQ(MessageDlgTranslated(S("x"), mtError, mbAbort | mbIgnore, 0), mrAbort);
}

}  // namespace
