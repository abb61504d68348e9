#pragma once

// TkqModalDialog: a dialog made on the heap for one run of its own event loop. Its parent may go
// while it runs and take it along: the run then ends as cancelled, where a dialog on the stack
// would be freed twice (Qt's page set-up dialog alone does not survive that). Main thread only;
// the holder frees the dialog it still has.

#include <QDialog>
#include <QPointer>

template <class Dialog>
class TkqModalDialog {
 public:
  explicit TkqModalDialog(Dialog* ADialog) : FDialog(ADialog) {}
  ~TkqModalDialog() { delete FDialog.data(); }
  TkqModalDialog(const TkqModalDialog&) = delete;
  TkqModalDialog& operator=(const TkqModalDialog&) = delete;

  Dialog* operator->() const { return FDialog.data(); }
  // Runs the dialog; True when the user accepted it (it is still there then).
  bool Accepted() { return FDialog->exec() == QDialog::Accepted && FDialog; }

 private:
  QPointer<Dialog> FDialog;
};
