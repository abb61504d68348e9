// The string editor dialog.

#include "controls/StrEditorDialog.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/FocusFrame.h"
#include "controls/Memo.h"
#include "controls/ModalDialog.h"
#include "controls/WindowKeys.h"
#include "foundation/StringHelpers.h"

TkqStrEditorDialog::TkqStrEditorDialog(QWidget* AParent, int ALeft, int ATop, const QString& ATitle,
                                       const QString& AOK, const QString& ACancel,
                                       const QString& AEditorStr, const QFont& AFont)
    : QDialog(AParent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      FStartStr(AEditorStr),
      FEditor(new TkqMemo(this)) {
  setObjectName(QStringLiteral("msStrEditorDialog"));
  setFont(AFont);
  // This is the initial size; the layout below fills it.
  resize(334, 204);

  FEditor->setObjectName(QStringLiteral("memEditor"));
  FEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
  FEditor->setTabChangesFocus(false);
  FEditor->SetAutoScrollBars(false);
  FEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FEditor->SetTextMargins(QMargins(3, 3, 3, 3));
  FEditor->setPlainText(AEditorStr);
  // What is typed goes after the text, as in a grid cell opened for editing.
  FEditor->moveCursor(QTextCursor::End);

  auto* buttons = new QFrame(this);
  buttons->setObjectName(QStringLiteral("pnlButtons"));
  buttons->setFixedHeight(33);
  auto* ok = new QPushButton(AOK, buttons);
  ok->setObjectName(QStringLiteral("btnOK"));
  auto* cancel = new QPushButton(ACancel, buttons);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  // The editor takes Enter itself; elsewhere Enter presses OK, or the focused button.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // Cancel goes to the overridden reject, which restores the opening text.
  connect(cancel, &QPushButton::clicked, this, &TkqStrEditorDialog::reject);
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 4, 4, 4);
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FEditor, 1);
  layout->addWidget(buttons);

  new TkqFocusFrame(*this);
  setWindowTitle(ATitle);
  // A -1 in either coordinate leaves the placement to the window system.
  if (ALeft != -1 && ATop != -1) move(ALeft, ATop);
}

QString TkqStrEditorDialog::Text() const {
  // The editor holds line breaks as paragraphs: give them back in the opened text's style.
  const QString style = StrLineBreakStyle(FStartStr);
  const QString text = FEditor->toPlainText();
  return style.isEmpty() || style == QStringLiteral("\n") ? text
                                                          : StrReplaceLineBreaks(text, style);
}

bool TkqStrEditorDialog::Execute(QWidget* AParent, const QString& ATitle, const QString& AOK,
                                 const QString& ACancel, QString& AText, const QFont& AFont,
                                 bool APassword) {
  // Password entry is refused without showing anything, and AText stays unchanged.
  if (APassword) return false;
  TkqModalDialog dialog(
      new TkqStrEditorDialog(AParent, -1, -1, ATitle, AOK, ACancel, AText, AFont));
  // A cancelled dialog leaves AText unchanged.
  if (!dialog.Accepted()) return false;
  AText = dialog->Text();
  return true;
}

void TkqStrEditorDialog::keyPressEvent(QKeyEvent* AEvent) {
  // Keys that HandleWindowKey does not take go to QDialog, where Escape rejects and Enter presses
  // the default button.
  if (!HandleWindowKey(*this, *AEvent, false)) QDialog::keyPressEvent(AEvent);
}

void TkqStrEditorDialog::changeEvent(QEvent* AEvent) {
  QDialog::changeEvent(AEvent);
  if (AEvent->type() != QEvent::ActivationChange) return;
  // Losing activation after having had it cancels the dialog, so clicking elsewhere discards the
  // edits. FWasActive prevents a cancel before the first activation, and FClosing prevents a
  // second reject while done() is running.
  if (isActiveWindow())
    FWasActive = true;
  else if (FWasActive && isVisible() && !FClosing)
    reject();
}

void TkqStrEditorDialog::reject() {
  // Cancel (Escape included) leaves the text the dialog was opened with.
  FEditor->setPlainText(FStartStr);
  QDialog::reject();
}

void TkqStrEditorDialog::done(int AResult) {
  // Closing can change activation. The flag stops changeEvent from calling reject from inside
  // done().
  FClosing = true;
  QDialog::done(AResult);
  FClosing = false;
}
