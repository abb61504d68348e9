#pragma once

// TkqlgLanguageAssistantMenus: the caption, hint and shortcut of menu items as translatable
// texts. Main thread only; the assistant does not own its controller or the menus.

#include "localization/LanguageAssistant.h"

class QAction;
class QWidget;

// Under the prefix "____Menus", with the keys of TkqlgLanguageAssistantActions. A menu item is
// an action of a menu bar or menu; its name is the action's, or for a submenu without one the
// submenu's. Separators and items without a name are skipped.
class TkqlgLanguageAssistantMenus : public TkqlgLanguageAssistant {
 public:
  explicit TkqlgLanguageAssistantMenus(TkqlgLanguageController& AController);

  void Save_Trans_MenuItem(const QString& ATransID, const QString& ASection, QAction* AObj) const;
  void Load_Trans_MenuItem(const QString& ATransID, const QString& ASection, QAction* AObj) const;
  // Each item of a menu bar or menu, with its sub-items when AContinueSubs.
  void Save_Trans_Menu(const QString& ATransID, const QString& ASection, QWidget* AObj,
                       bool AContinueSubs) const;
  void Load_Trans_Menu(const QString& ATransID, const QString& ASection, QWidget* AObj,
                       bool AContinueSubs) const;
  // Each sub-item of an item, recursively when AContinueSubs.
  void Save_Trans_MenuItem_Subs(const QString& ATransID, const QString& ASection, QAction* AObj,
                                bool AContinueSubs) const;
  void Load_Trans_MenuItem_Subs(const QString& ATransID, const QString& ASection, QAction* AObj,
                                bool AContinueSubs) const;
};
