// Tests of the message boxes: translated caption and buttons, the default and escape answers,
// Help asking again and the text shown as it is, driven through an injected answerer. Fixture: a
// store with a German translation of the dialog words.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "framework/windows/MessagePresenter.h"
#include "localization/LanguageController.h"
#include "testutil/Files.h"
#include "testutil/QtPrint.h"
#include "testutil/ShownText.h"

namespace {

class MessagePresenterTest : public testing::Test {
 protected:
  MessagePresenterTest() {
    QDir().mkpath(dir_.path() + "/de");
    WriteBytes(dir_.path() + "/de/UTF8_general.ini",
               "[StrsRes__MixedText__Dialogs__VCL__RS]\nConfirm__Value=Bestätigen\n"
               "Yes__Value=&Ja\nNo__Value=&Nein\n");
    core_.Config_WorkRoot(dir_.path());
    core_.Config_WorkRules(lgrTryAvoidTransBackendIfNative | lgrIgnoreEmptyGUIStrs);
    SetNative_DialogsVcl(core_, kqlgTransIDGeneral);
    core_.Config_Language_Primary("de", false);
    MessageDlgPresenter_Register(&presenter_);
  }
  ~MessagePresenterTest() override { UkqSysLan_TransCore_Dialogs_Vcl_Finalize(); }

  QStringList ButtonTexts(const QMessageBox& ABox) const {
    QStringList texts;
    for (const QAbstractButton* button : ABox.buttons()) texts << button->text();
    texts.sort();
    return texts;
  }

  QTemporaryDir dir_;
  TkqlgLanguageController core_;
  // Each question: what the box showed, then the button the answer picks.
  std::function<QAbstractButton*(QMessageBox&)> answer_;
  int asked_ = 0;
  TkqlgMessagePresenterWidgets presenter_{[this](QMessageBox& ABox) {
    ++asked_;
    return answer_(ABox);
  }};
};

TEST_F(MessagePresenterTest, AConfirmationShowsTranslatedButtonsAndAnswersWithTheDefault) {
  QString caption;
  QStringList buttons;
  QString defaultText, escapeText;
  answer_ = [&](QMessageBox& ABox) -> QAbstractButton* {
    caption = ABox.windowTitle();
    buttons = ButtonTexts(ABox);
    defaultText = ABox.defaultButton()->text();
    escapeText = ABox.escapeButton()->text();
    EXPECT_EQ(ABox.icon(), QMessageBox::Question);
    EXPECT_EQ(ABox.text(), "Save changes?");
    return ABox.defaultButton();
  };
  EXPECT_EQ(MessageDlgTranslated("Save changes?", mtConfirmation, mbYes | mbNo, 0), mrYes);
  EXPECT_EQ(caption, "Bestätigen");
  EXPECT_EQ(buttons, QStringList({"&Ja", "&Nein"}));
  EXPECT_EQ(defaultText, "&Ja");
  EXPECT_EQ(escapeText, "&Nein");

  answer_ = [](QMessageBox& ABox) -> QAbstractButton* { return ABox.escapeButton(); };
  EXPECT_EQ(MessageDlgTranslated("Save changes?", mtConfirmation, mbYes | mbNo, 0), mrNo);
  // Closed without any of its buttons: the escape answer.
  answer_ = [](QMessageBox&) -> QAbstractButton* { return nullptr; };
  EXPECT_EQ(MessageDlgTranslated("Save changes?", mtConfirmation, mbYes | mbNo | mbCancel, 0),
            mrCancel);
}

TEST_F(MessagePresenterTest, HelpAsksAgainAndUntranslatedWordsStay) {
  answer_ = [this](QMessageBox& ABox) -> QAbstractButton* {
    for (QAbstractButton* button : ABox.buttons())
      if ((asked_ == 1) == (ABox.buttonRole(button) == QMessageBox::HelpRole)) return button;
    return nullptr;
  };
  QStringList buttons;
  const auto inner = answer_;
  answer_ = [&](QMessageBox& ABox) -> QAbstractButton* {
    buttons = ButtonTexts(ABox);
    return inner(ABox);
  };
  EXPECT_EQ(MessageDlgTranslated("Oops", mtError, mbOK | mbHelp, 0), mrOk);
  EXPECT_EQ(asked_, 2);
  EXPECT_EQ(buttons, QStringList({"&Help", "OK"}));
}

// A message shows its text as it is, also a searched text or a path that looks like markup.
TEST_F(MessagePresenterTest, AMessageShowsItsTextAsItIs) {
  const QStringList texts = {
      "\"<b>zz\" not found. Restart search from top?",
      "The project file \"/home/u/<i>notes</i>.tvx\" does not exist. A new project will be "
      "created instead."};
  QStringList shown;
  answer_ = [&](QMessageBox& ABox) -> QAbstractButton* {
    auto* label = ABox.findChild<QLabel*>("qt_msgbox_label");
    shown << (label ? ShownText(*label) : QString());
    return ABox.defaultButton();
  };
  for (const QString& text : texts) MessageDlgTranslated(text, mtError, mbOK, 0);
  EXPECT_EQ(shown, texts);
}

}  // namespace
