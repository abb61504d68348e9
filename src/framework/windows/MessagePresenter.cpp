// TkqlgMessagePresenterWidgets: message forms as QMessageBox.

#include "framework/windows/MessagePresenter.h"

#include <QApplication>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <utility>

#include "controls/FormPlacement.h"

namespace {

QMessageBox::Icon IconOf(TMsgDlgType AType) {
  switch (AType) {
    case mtWarning:
      return QMessageBox::Warning;
    case mtError:
      return QMessageBox::Critical;
    case mtInformation:
      return QMessageBox::Information;
    case mtConfirmation:
      return QMessageBox::Question;
    case mtCustom:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole RoleOf(TMsgDlgBtn AKind) {
  switch (AKind) {
    case mbYes:
    case mbAll:
    case mbYesToAll:
      return QMessageBox::YesRole;
    case mbNo:
    case mbNoToAll:
      return QMessageBox::NoRole;
    case mbCancel:
    case mbAbort:
      return QMessageBox::RejectRole;
    case mbHelp:
      return QMessageBox::HelpRole;
    case mbOK:
    case mbRetry:
    case mbIgnore:
      break;
  }
  return QMessageBox::AcceptRole;
}

// The answer when the box closes without one of its buttons: the escape button's.
int EscapeResult(const TkqlgMessageForm& AForm) {
  return AForm.CancelButton >= 0 ? AForm.Buttons[AForm.CancelButton].ModalResult : mrCancel;
}

// The window a message speaks for, over which it opens: the modal one, else the active one.
QWidget* MessageParent() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

}  // namespace

TkqlgMessagePresenterWidgets::TkqlgMessagePresenterWidgets(TkqlgAnswerer AAnswerer)
    : FAnswerer(std::move(AAnswerer)) {}

int TkqlgMessagePresenterWidgets::ShowMessageForm(const TkqlgMessageForm& AForm) {
  // Centred on its parent once it has its size; freed here, unless the parent went first.
  QPointer<QMessageBox> owned = new QMessageBox(MessageParent());
  const auto free = qScopeGuard([&owned] { delete owned; });
  QMessageBox& box = *owned;
  KeepCentredOnParent(box);
  box.setWindowTitle(AForm.Caption);
  box.setTextFormat(Qt::PlainText);  // messages name paths and user text, never markup
  box.setText(AForm.Msg);
  box.setIcon(IconOf(AForm.DlgType));
  QHash<QAbstractButton*, int> results;
  QList<QPushButton*> buttons;
  for (const TkqlgMessageButton& button : AForm.Buttons) {
    buttons.append(box.addButton(button.Caption, RoleOf(button.Kind)));
    results.insert(buttons.last(), button.ModalResult);
  }
  if (AForm.DefaultButton >= 0) box.setDefaultButton(buttons[AForm.DefaultButton]);
  if (AForm.CancelButton >= 0) box.setEscapeButton(buttons[AForm.CancelButton]);
  for (;;) {
    QAbstractButton* pressed = nullptr;
    if (FAnswerer) {
      pressed = FAnswerer(box);
    } else {
      box.exec();
      if (!owned) return EscapeResult(AForm);
      pressed = box.clickedButton();
    }
    if (!results.contains(pressed)) return EscapeResult(AForm);
    if (results.value(pressed) != mrNone) return results.value(pressed);
  }
}
