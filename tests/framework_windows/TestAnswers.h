#pragma once

// What the window tests answer in place of a person: message dialogs answered with a chosen
// result and recorded, and addresses handed to the desktop recorded instead of opened. Use on
// the test's thread; each object installs itself for its life.

#include <QStringList>
#include <QUrl>

#include "framework/windows/ExternalBrowser.h"
#include "localization/MessageDialogs.h"

class TDialogAnswers : public TkqlgMessagePresenter {
 public:
  explicit TDialogAnswers(int AAnswer) : Answer(AAnswer) { MessageDlgPresenter_Register(this); }
  ~TDialogAnswers() override { MessageDlgPresenter_Register(nullptr); }
  int ShowMessageForm(const TkqlgMessageForm& AForm) override {
    Messages << AForm.Msg;
    Types << AForm.DlgType;
    return Answer;
  }

  int Answer;
  QStringList Messages;
  QList<TMsgDlgType> Types;
};

// Records the addresses handed to the desktop instead of opening them.
class TOpenedUrls {
 public:
  TOpenedUrls() {
    SetExternalOpener([this](const QUrl& AUrl) {
      Urls << AUrl.toString();
      return true;
    });
  }
  ~TOpenedUrls() { SetExternalOpener({}); }
  TOpenedUrls(const TOpenedUrls&) = delete;
  TOpenedUrls& operator=(const TOpenedUrls&) = delete;

  QStringList Urls;
};
