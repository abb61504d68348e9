#pragma once

// TkqlgMessagePresenterWidgets: shows the program's message dialogs as a QMessageBox with the
// translated caption and buttons. Main thread only; the box lives for one question.

#include <functional>

#include "localization/MessageDialogs.h"

class QAbstractButton;
class QMessageBox;

// The box is centred on the screen and shown modally; an answerer given at construction (for
// tests) is handed the prepared box instead and returns the button to press. Help does not
// close the box: it is asked again.
class TkqlgMessagePresenterWidgets : public TkqlgMessagePresenter {
 public:
  using TkqlgAnswerer = std::function<QAbstractButton*(QMessageBox& ABox)>;

  explicit TkqlgMessagePresenterWidgets(TkqlgAnswerer AAnswerer = {});

  int ShowMessageForm(const TkqlgMessageForm& AForm) override;

 private:
  TkqlgAnswerer FAnswerer;
};
