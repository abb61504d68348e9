// The find and replace dialogs of a window used as a pair.

#include "controls/SearchReplace.h"

TkqSearchReplace::TkqSearchReplace(QWidget& AOwner,
                                   const TkqFindReplaceDialog::TkqTargetProvider& ATarget)
    : QObject(&AOwner),
      FFindDialog(new TkqFindReplaceDialog(false, ATarget, &AOwner)),
      FReplaceDialog(new TkqFindReplaceDialog(true, ATarget, &AOwner)) {
  FFindDialog->setObjectName(QStringLiteral("FindDialogFront"));
  FReplaceDialog->setObjectName(QStringLiteral("ReplaceDialogFront"));
  for (TkqFindReplaceDialog* dialog : {FFindDialog, FReplaceDialog}) {
    connect(dialog, &TkqFindReplaceDialog::Searched, this, &TkqSearchReplace::Searched);
    // The closing dialog's own request decides whether Find Next can still repeat.
    connect(dialog, &QDialog::finished, this, [this, dialog] { DialogClosed(dialog); });
  }
}

void TkqSearchReplace::FindOpen() {
  Open(*FFindDialog, *FReplaceDialog);
}

void TkqSearchReplace::ReplaceOpen() {
  Open(*FReplaceDialog, *FFindDialog);
}

void TkqSearchReplace::Open(TkqFindReplaceDialog& ADialog, TkqFindReplaceDialog& AOther) {
  // When switching away from the other dialog, its search text moves to ADialog and is cleared
  // there, so only one dialog holds it. The other dialog is then closed.
  if (FCurrentDialog == &AOther) {
    TkqFindRequest request = ADialog.Request();
    TkqFindRequest other = AOther.Request();
    request.FindText = other.FindText;
    other.FindText.clear();
    ADialog.SetRequest(request);
    AOther.SetRequest(other);
    AOther.close();
  }
  FCurrentDialog = &ADialog;
  ADialog.ShowForEntry();
}

void TkqSearchReplace::FindNext() {
  // A repeat needs both a successful last search and a dialog opened before; without either, the
  // find dialog opens instead.
  if (FCanTryAgain && FCurrentDialog)
    FCurrentDialog->FindNext();
  else
    FindOpen();
}

void TkqSearchReplace::Searched(bool AFound) {
  FCanTryAgain = AFound;
  // A search from either dialog closes the current one. Its result is kept for FindNext.
  if (FCurrentDialog) FCurrentDialog->close();
}

void TkqSearchReplace::DialogClosed(const TkqFindReplaceDialog* ADialog) {
  // A dialog closed without any search text leaves nothing to repeat.
  if (!FindDialogHasText(ADialog->Request())) FCanTryAgain = false;
}
