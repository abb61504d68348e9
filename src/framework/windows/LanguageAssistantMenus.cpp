// TkqlgLanguageAssistantMenus: menu item texts.

#include "framework/windows/LanguageAssistantMenus.h"

#include <QAction>
#include <QMenu>

#include "framework/windows/LanguageAssistantActions.h"

namespace {

// A named action keeps its own name, and an unnamed action that opens a submenu borrows the
// submenu's name. Any other unnamed action gets an empty name and is skipped by OwnTexts.
QString ItemName(const QAction& AItem) {
  if (!AItem.objectName().isEmpty() || !AItem.menu()) return AItem.objectName();
  return AItem.menu()->objectName();
}

// The texts stay bound to the action even when the name came from its submenu, so the caption
// loaded is the menu entry's own text.
TkqlgGuiTexts OwnTexts(QAction* AItem) {
  if (!AItem || AItem->isSeparator()) return {};
  const QString name = ItemName(*AItem);
  return name.isEmpty() ? TkqlgGuiTexts()
                        : TkqlgLanguageAssistantActions::ActionTexts(*AItem, name);
}

// Null items and items without a submenu have no sub-items.
QList<QAction*> SubItems(const QAction* AItem) {
  return AItem && AItem->menu() ? AItem->menu()->actions() : QList<QAction*>();
}

// The texts of the items, in order, with their sub-items when AContinueSubs.
TkqlgGuiTexts ItemTexts(const QList<QAction*>& AItems, bool AContinueSubs) {
  TkqlgGuiTexts texts;
  // The walk is depth-first, with an item's own texts before those of its sub-items. A File menu
  // holding New and Open, followed by Edit, gives File, New, Open, Edit.
  for (QAction* item : AItems) {
    texts += OwnTexts(item);
    // The recursion stops at items without a submenu, where SubItems returns an empty list.
    if (AContinueSubs) texts += ItemTexts(SubItems(item), true);
  }
  return texts;
}

}  // namespace

TkqlgLanguageAssistantMenus::TkqlgLanguageAssistantMenus(TkqlgLanguageController& AController)
    : TkqlgLanguageAssistant(AController, QStringLiteral("____Menus")) {}

void TkqlgLanguageAssistantMenus::Save_Trans_MenuItem(const QString& ATransID,
                                                      const QString& ASection,
                                                      QAction* AObj) const {
  // A null item, a separator or an unnamed plain action gives an empty list of texts.
  SaveTexts(ATransID, ASection, OwnTexts(AObj));
}

void TkqlgLanguageAssistantMenus::Load_Trans_MenuItem(const QString& ATransID,
                                                      const QString& ASection,
                                                      QAction* AObj) const {
  LoadTexts(ATransID, ASection, OwnTexts(AObj));
}

void TkqlgLanguageAssistantMenus::Save_Trans_Menu(const QString& ATransID, const QString& ASection,
                                                  QWidget* AObj, bool AContinueSubs) const {
  // For a menu bar, actions() are its top-level entries. With AContinueSubs false, only those are
  // handled, not the items inside them.
  if (AObj) SaveTexts(ATransID, ASection, ItemTexts(AObj->actions(), AContinueSubs));
}

void TkqlgLanguageAssistantMenus::Load_Trans_Menu(const QString& ATransID, const QString& ASection,
                                                  QWidget* AObj, bool AContinueSubs) const {
  if (AObj) LoadTexts(ATransID, ASection, ItemTexts(AObj->actions(), AContinueSubs));
}

void TkqlgLanguageAssistantMenus::Save_Trans_MenuItem_Subs(const QString& ATransID,
                                                           const QString& ASection, QAction* AObj,
                                                           bool AContinueSubs) const {
  // Only what the item's submenu holds is handled, not the item itself. An item without a submenu
  // yields nothing.
  SaveTexts(ATransID, ASection, ItemTexts(SubItems(AObj), AContinueSubs));
}

void TkqlgLanguageAssistantMenus::Load_Trans_MenuItem_Subs(const QString& ATransID,
                                                           const QString& ASection, QAction* AObj,
                                                           bool AContinueSubs) const {
  LoadTexts(ATransID, ASection, ItemTexts(SubItems(AObj), AContinueSubs));
}
