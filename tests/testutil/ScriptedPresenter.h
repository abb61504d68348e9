#pragma once

// A message presenter for tests: records each question's text and answers from a script, then
// with the dialog's default button. Register it with MessageDlgPresenter_Register; test thread.

#include <QStringList>
#include <deque>

#include "localization/MessageDialogs.h"

class ScriptedPresenter : public TkqlgMessagePresenter {
 public:
  int ShowMessageForm(const TkqlgMessageForm& AForm) override {
    messages.append(AForm.Msg);
    if (answers.empty()) return AForm.DefaultResult();
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::deque<int> answers;
  QStringList messages;
};
