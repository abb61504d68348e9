#pragma once

// TkqFindReplaceDialog: the modeless find dialog, or with its replace row the replace dialog,
// searching the edit control its target provider names at each click. Main thread only; the
// parent window owns the dialog.

#include <QDialog>
#include <functional>
#include <memory>

#include "controls/model/FindReplace.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TkqTextPort;

class TkqFindReplaceDialog : public QDialog {
  Q_OBJECT

 public:
  // The control to search now (null: none, the click does nothing).
  using TkqTargetProvider = std::function<std::unique_ptr<TkqTextPort>()>;

  TkqFindReplaceDialog(bool AReplace, TkqTargetProvider ATarget, QWidget* AParent = nullptr);

  // Shows the dialog in front, the find text chosen in its box, as every opening does.
  void ShowForEntry();

  // What the dialog asks for now (frDown from the direction, frReplaceAll not set).
  TkqFindRequest Request() const;
  void SetRequest(const TkqFindRequest& ARequest);

  // The buttons' work: the next match, replacing one match (asking; at the end of the text,
  // whether to go on from the top, as the search does), and every match of the whole text.
  bool FindNext();
  void Replace();
  void ReplaceAll();

 signals:
  // A search for the next match ran on a target (the Find Next button or FindNext()).
  void Searched(bool AFound);

 private:
  void UpdateButtons();
  // True while the target's selection is the match found last.
  bool FoundBefore(const TkqTextPort& APort) const;
  void NoteMatch(const TkqTextPort& APort, bool AFound);

  const TkqTargetProvider FTarget;
  QLineEdit* FFindEdit;
  QLineEdit* FReplaceEdit = nullptr;
  QCheckBox* FMatchCase;
  QCheckBox* FWholeWord;
  QRadioButton* FDown;
  QList<QPushButton*> FNeedText;
  int FMatchStart = -1;
  int FMatchLength = 0;
};
