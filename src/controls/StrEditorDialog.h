#pragma once

// TkqStrEditorDialog: a small modal window for editing one text in a multi-line editor, which
// opens with the caret at the end and keeps Tab and Enter; Ctrl+Tab leaves it. It cancels on Escape
// and when it loses activation after having been active. Main thread only; the caller owns the
// dialog.

#include <QDialog>

class QFont;
class QPushButton;
class TkqMemo;

class TkqStrEditorDialog : public QDialog {
 public:
  // ALeft and ATop -1: centred over the parent.
  TkqStrEditorDialog(QWidget* AParent, int ALeft, int ATop, const QString& ATitle,
                     const QString& AOK, const QString& ACancel, const QString& AEditorStr,
                     const QFont& AFont);

  QString Text() const;

  // Edits AText in a dialog; True (AText the edited text) on OK. A password is never shown:
  // with APassword nothing opens and the answer is False. A parent that goes while the dialog is
  // open takes it along, as Cancel.
  static bool Execute(QWidget* AParent, const QString& ATitle, const QString& AOK,
                      const QString& ACancel, QString& AText, const QFont& AFont, bool APassword);

 protected:
  void changeEvent(QEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void reject() override;
  void done(int AResult) override;

 private:
  QString FStartStr;
  TkqMemo* FEditor;
  bool FWasActive = false;
  bool FClosing = false;  // closing deactivates the window too
};
