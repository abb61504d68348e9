#pragma once

// TkqSearchReplace: a window's find and replace dialogs used as a pair: the search text moves to
// the dialog being opened, a search from a dialog closes it, and Find Next goes on without a
// dialog while the last search found something. Main thread only; the dialogs are children of
// the widget given, the pair is a child of it too.

#include <QObject>

#include "controls/FindReplaceDialog.h"

class TkqSearchReplace : public QObject {
  Q_OBJECT

 public:
  // ATarget names the control to search at each search.
  TkqSearchReplace(QWidget& AOwner, const TkqFindReplaceDialog::TkqTargetProvider& ATarget);

  // Shows the find (replace) dialog, taking over the search text of the other one.
  void FindOpen();
  void ReplaceOpen();
  // Searches again with the current dialog's request when the last search found something,
  // else opens the find dialog.
  void FindNext();

  bool CanTryAgain() const { return FCanTryAgain; }
  TkqFindReplaceDialog* FindDialog() const { return FFindDialog; }
  TkqFindReplaceDialog* ReplaceDialog() const { return FReplaceDialog; }
  // The dialog opened last; null before the first.
  TkqFindReplaceDialog* CurrentDialog() const { return FCurrentDialog; }
  // Whether AWindow is one of the two dialogs.
  bool IsDialog(const QWidget* AWindow) const {
    return AWindow && (AWindow == FFindDialog || AWindow == FReplaceDialog);
  }

 private:
  void Open(TkqFindReplaceDialog& ADialog, TkqFindReplaceDialog& AOther);
  void Searched(bool AFound);
  void DialogClosed(const TkqFindReplaceDialog* ADialog);

  TkqFindReplaceDialog* FFindDialog;
  TkqFindReplaceDialog* FReplaceDialog;
  TkqFindReplaceDialog* FCurrentDialog = nullptr;
  bool FCanTryAgain = false;
};
