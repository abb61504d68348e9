#pragma once

// TkqlgLanguageAssistantActions: the caption, hint and shortcut of actions as translatable
// texts. Main thread only; the assistant does not own its controller or the actions.

#include <QList>

#include "localization/LanguageAssistant.h"

class QAction;

// Under the prefix "____Actions"; keys Name ".Caption", ".Hint", ".ShortCut". The hint is the
// status tip (loading sets the tool tip too); the shortcut is written as "Ctrl+N", and a text
// that names no key, or an empty one, removes it. Actions without a name are skipped.
class TkqlgLanguageAssistantActions : public TkqlgLanguageAssistant {
 public:
  explicit TkqlgLanguageAssistantActions(TkqlgLanguageController& AController);

  void Save_Trans_Action(const QString& ATransID, const QString& ASection, QAction* AObj) const;
  void Load_Trans_Action(const QString& ATransID, const QString& ASection, QAction* AObj) const;
  void Save_Trans_ActionList(const QString& ATransID, const QString& ASection,
                             const QList<QAction*>& AObj) const;
  void Load_Trans_ActionList(const QString& ATransID, const QString& ASection,
                             const QList<QAction*>& AObj) const;

  // The three texts of an action keyed by AName.
  static TkqlgGuiTexts ActionTexts(QAction& AAction, const QString& AName);
};
