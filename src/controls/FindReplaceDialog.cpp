// The find and replace dialogs.

#include "controls/FindReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/FocusFrame.h"
#include "controls/model/TextPort.h"

TkqFindReplaceDialog::TkqFindReplaceDialog(bool AReplace, TkqTargetProvider ATarget,
                                           QWidget* AParent)
    : QDialog(AParent), FTarget(std::move(ATarget)) {
  setObjectName(AReplace ? QStringLiteral("dlgReplace") : QStringLiteral("dlgFind"));
  setWindowTitle(AReplace ? QStringLiteral("Replace") : QStringLiteral("Find"));
  setModal(false);

  auto* fields = new QGridLayout;
  FFindEdit = new QLineEdit(this);
  FFindEdit->setObjectName(QStringLiteral("edtFind"));
  auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
  findLabel->setBuddy(FFindEdit);
  fields->addWidget(findLabel, 0, 0);
  fields->addWidget(FFindEdit, 0, 1);
  if (AReplace) {
    FReplaceEdit = new QLineEdit(this);
    FReplaceEdit->setObjectName(QStringLiteral("edtReplace"));
    auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    replaceLabel->setBuddy(FReplaceEdit);
    fields->addWidget(replaceLabel, 1, 0);
    fields->addWidget(FReplaceEdit, 1, 1);
  }
  FMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
  FMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
  FWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
  FWholeWord->setObjectName(QStringLiteral("chkWholeWord"));
  auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
  auto* up = new QRadioButton(QStringLiteral("&Up"), direction);
  // SetRequest looks this button up by its object name, so the name must stay "rbUp".
  up->setObjectName(QStringLiteral("rbUp"));
  FDown = new QRadioButton(QStringLiteral("&Down"), direction);
  FDown->setObjectName(QStringLiteral("rbDown"));
  FDown->setChecked(true);
  auto* directionLayout = new QHBoxLayout(direction);
  directionLayout->addWidget(up);
  directionLayout->addWidget(FDown);

  auto* options = new QHBoxLayout;
  auto* checks = new QVBoxLayout;
  checks->addWidget(FWholeWord);
  checks->addWidget(FMatchCase);
  options->addLayout(checks);
  options->addWidget(direction);
  // The replace dialog hides the direction, because Request always sets frDown for it.
  direction->setVisible(!AReplace);

  auto* buttons = new QVBoxLayout;
  // Makes a button parented to the dialog, connects its click to AClicked, adds it to the button
  // column and returns it for the caller to keep.
  const auto button = [&](const char* AName, const QString& ACaption, auto AClicked) {
    auto* b = new QPushButton(ACaption, this);
    b->setObjectName(QLatin1StringView(AName));
    connect(b, &QPushButton::clicked, this, AClicked);
    buttons->addWidget(b);
    return b;
  };
  QPushButton* findNext =
      button("btnFindNext", QStringLiteral("&Find Next"), [this] { FindNext(); });
  findNext->setDefault(true);
  // FNeedText holds the buttons that UpdateButtons enables only while FindDialogHasText accepts
  // the request; Cancel is not among them, so it always stays enabled.
  FNeedText.append(findNext);
  if (AReplace) {
    FNeedText.append(button("btnReplace", QStringLiteral("&Replace"), [this] { Replace(); }));
    FNeedText.append(
        button("btnReplaceAll", QStringLiteral("Replace &All"), [this] { ReplaceAll(); }));
  }
  button("btnCancel", QStringLiteral("Cancel"), [this] { close(); });
  buttons->addStretch();

  auto* left = new QVBoxLayout;
  left->addLayout(fields);
  left->addLayout(options);
  left->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);

  new TkqFocusFrame(*this);
  connect(FFindEdit, &QLineEdit::textChanged, this, &TkqFindReplaceDialog::UpdateButtons);
  // Runs once at the start, so that the buttons match the empty find text before any typing.
  UpdateButtons();
}

void TkqFindReplaceDialog::ShowForEntry() {
  show();
  raise();
  activateWindow();
  FFindEdit->setFocus(Qt::OtherFocusReason);
  FFindEdit->selectAll();
}

TkqFindRequest TkqFindReplaceDialog::Request() const {
  TkqFindRequest request;
  request.FindText = FFindEdit->text();
  if (FReplaceEdit) request.ReplaceText = FReplaceEdit->text();
  // The replace dialog always searches downwards.
  request.Options = FDown->isChecked() || FReplaceEdit ? TkqFindOptions(frDown) : TkqFindOptions();
  if (FMatchCase->isChecked()) request.Options |= frMatchCase;
  if (FWholeWord->isChecked()) request.Options |= frWholeWord;
  return request;
}

void TkqFindReplaceDialog::SetRequest(const TkqFindRequest& ARequest) {
  FFindEdit->setText(ARequest.FindText);
  if (FReplaceEdit) FReplaceEdit->setText(ARequest.ReplaceText);
  FDown->setChecked(ARequest.Options.testFlag(frDown));
  // Up is checked explicitly: with the two buttons auto-exclusive in one group, unchecking Down
  // alone does not move the choice.
  findChild<QRadioButton*>(QStringLiteral("rbUp"))->setChecked(!ARequest.Options.testFlag(frDown));
  FMatchCase->setChecked(ARequest.Options.testFlag(frMatchCase));
  FWholeWord->setChecked(ARequest.Options.testFlag(frWholeWord));
}

bool TkqFindReplaceDialog::FindNext() {
  // The provider is asked again at each click, so the search goes to whichever control it names
  // now. The port is owned here and released on return.
  const std::unique_ptr<TkqTextPort> port = FTarget ? FTarget() : nullptr;
  if (!port || !FindDialogHasText(Request())) return false;
  // FoundBefore compares the target's selection with the match NoteMatch recorded, so a selection
  // the user has changed since does not count as the last match.
  bool foundBefore = FoundBefore(*port);
  const bool found = EditFindNext(*port, Request(), foundBefore, AskFindContinue);
  // Records this match, or clears the record when nothing was found, for the next FindNext.
  NoteMatch(*port, found);
  emit Searched(found);
  return found;
}

void TkqFindReplaceDialog::Replace() {
  const std::unique_ptr<TkqTextPort> port = FTarget ? FTarget() : nullptr;
  if (!port || !FindDialogHasText(Request())) return;
  EditReplace(*port, Request(), AskReplaceThis, AskFindContinue);
  // The record is cleared after a replace, so the next Find Next does not take the current
  // selection for the last match.
  NoteMatch(*port, false);
}

void TkqFindReplaceDialog::ReplaceAll() {
  const std::unique_ptr<TkqTextPort> port = FTarget ? FTarget() : nullptr;
  if (!port || !FindDialogHasText(Request())) return;
  TkqFindRequest request = Request();
  // frReplaceAll is set only here; Request never sets it.
  request.Options |= frReplaceAll;
  EditReplace(*port, request, AskReplaceThis);
  NoteMatch(*port, false);
}

void TkqFindReplaceDialog::UpdateButtons() {
  const bool hasText = FindDialogHasText(Request());
  for (QPushButton* button : FNeedText) button->setEnabled(hasText);
}

bool TkqFindReplaceDialog::FoundBefore(const TkqTextPort& APort) const {
  // FMatchStart is -1 while no match is recorded. For example, a match recorded at 10 with length
  // 3 still counts only while the selection starts at 10 with length 3.
  return FMatchStart >= 0 && APort.SelStart() == FMatchStart && APort.SelLength() == FMatchLength;
}

void TkqFindReplaceDialog::NoteMatch(const TkqTextPort& APort, bool AFound) {
  FMatchStart = AFound ? APort.SelStart() : -1;
  FMatchLength = AFound ? APort.SelLength() : 0;
}
