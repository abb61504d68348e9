// TkqlgLanguageAssistantActions: action texts.

#include "framework/windows/LanguageAssistantActions.h"

#include <QAction>

namespace {

// A shortcut read back from its text; empty when the text names no key.
QKeySequence ShortCutOf(const QString& AText) {
  // PortableText reads and writes the English modifier names, the same form ActionTexts saves in.
  // So a saved "Ctrl+N" loads back as the same key whatever the user's locale.
  const QKeySequence sequence = QKeySequence::fromString(AText, QKeySequence::PortableText);
  // A sequence with any unreadable part is dropped whole rather than kept in part. "Ctrl+Foo"
  // parses with Key_unknown in its place, so the action ends up with no shortcut.
  for (int i = 0; i < sequence.count(); ++i)
    if (sequence[i].key() == Qt::Key_unknown) return {};
  return sequence;
}

}  // namespace

TkqlgLanguageAssistantActions::TkqlgLanguageAssistantActions(TkqlgLanguageController& AController)
    : TkqlgLanguageAssistant(AController, QStringLiteral("____Actions")) {}

// The setters hold a raw pointer to the action, so the returned texts must be applied while the
// action lives. Each current value is read once, here, when the list is built.
TkqlgGuiTexts TkqlgLanguageAssistantActions::ActionTexts(QAction& AAction, const QString& AName) {
  QAction* action = &AAction;
  return {
      {AName + QStringLiteral(".Caption"), action->text(),
       [action](const QString& AValue) { action->setText(AValue); }},
      {AName + QStringLiteral(".Hint"), action->statusTip(),
       [action](const QString& AValue) {
         // Loading writes the hint to both tips, but saving reads only the status tip. A tool tip
         // that differs from the status tip is therefore not saved.
         action->setStatusTip(AValue);
         action->setToolTip(AValue);
       }},
      {AName + QStringLiteral(".ShortCut"), action->shortcut().toString(QKeySequence::PortableText),
       [action](const QString& AValue) { action->setShortcut(ShortCutOf(AValue)); }},
  };
}

void TkqlgLanguageAssistantActions::Save_Trans_Action(const QString& ATransID,
                                                      const QString& ASection,
                                                      QAction* AObj) const {
  // Null actions and actions with an empty object name yield no key and are left untouched.
  if (AObj && !AObj->objectName().isEmpty())
    SaveTexts(ATransID, ASection, ActionTexts(*AObj, AObj->objectName()));
}

void TkqlgLanguageAssistantActions::Load_Trans_Action(const QString& ATransID,
                                                      const QString& ASection,
                                                      QAction* AObj) const {
  if (AObj && !AObj->objectName().isEmpty())
    LoadTexts(ATransID, ASection, ActionTexts(*AObj, AObj->objectName()));
}

void TkqlgLanguageAssistantActions::Save_Trans_ActionList(const QString& ATransID,
                                                          const QString& ASection,
                                                          const QList<QAction*>& AObj) const {
  // Null entries pass through to Save_Trans_Action, which skips them, so the list needs no
  // filtering first.
  for (QAction* action : AObj) Save_Trans_Action(ATransID, ASection, action);
}

void TkqlgLanguageAssistantActions::Load_Trans_ActionList(const QString& ATransID,
                                                          const QString& ASection,
                                                          const QList<QAction*>& AObj) const {
  // Actions load in list order, and a skipped one does not stop the rest.
  for (QAction* action : AObj) Load_Trans_Action(ATransID, ASection, action);
}
