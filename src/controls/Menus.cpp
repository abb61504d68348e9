// The language and reopen menus built from their item lists.

#include "controls/Menus.h"

#include <QActionGroup>
#include <QBitmap>
#include <QMenu>
#include <QPixmap>

#include "controls/model/MenuItems.h"

namespace {

// A flag with magenta as the transparent colour; null when it cannot be read.
QIcon FlagIcon(const QString& APath) {
  QPixmap flag(APath);
  if (flag.isNull()) return QIcon();
  // Pixels of exactly 255, 0, 255 become transparent through the mask.
  flag.setMask(flag.createMaskFromColor(QColor(255, 0, 255)));
  return QIcon(flag);
}

// Clears AMenu and adds AList's items; AMake turns an item into its action.
template <typename Make>
void Fill(QMenu& AMenu, const TkqMenuItemList& AList, Make AMake) {
  AMenu.clear();
  for (const TkqMenuItem& item : AList.Items) {
    if (item.Separator)
      AMenu.addSeparator();
    else
      AMenu.addAction(AMake(item));
  }
  AMenu.setEnabled(AList.Enabled);
  // The menu's own action is disabled too, so the entry that opens it in a parent menu greys as
  // well.
  AMenu.menuAction()->setEnabled(AList.Enabled);
}

}  // namespace

void FillLanguageMenu(QMenu& AMenu, const QString& AFolder, const QString& ACurrent,
                      const std::function<void(const QString& ALanguageId)>& AOnClick) {
  // The previous language actions belong to the old group, so deleting it frees them before Fill
  // clears the menu.
  delete AMenu.findChild<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly);
  auto* group = new QActionGroup(&AMenu);
  Fill(AMenu, LanguageMenuItems(AFolder, ACurrent), [&](const TkqMenuItem& AItem) {
    auto* action = new QAction(AItem.Caption, group);
    action->setCheckable(true);
    action->setChecked(AItem.Checked);
    action->setData(AItem.LanguageId);
    if (!AItem.IconPath.isEmpty()) action->setIcon(FlagIcon(AItem.IconPath));
    const QString id = AItem.LanguageId;
    // The id is copied into the handler so it does not depend on the item list, and the action as
    // context ends the connection with the action.
    QObject::connect(action, &QAction::triggered, action, [AOnClick, id] { AOnClick(id); });
    return action;
  });
}

void FillReopenMenu(QMenu& AMenu, const QStringList& APaths, bool ACaseInsensitive,
                    const QString& ACurrent, const std::function<void(int APathIndex)>& AOnClick) {
  Fill(AMenu, ReopenMenuItems(APaths, ACaseInsensitive, ACurrent), [&](const TkqMenuItem& AItem) {
    // These actions belong to the menu, which frees them when Fill clears it on the next rebuild.
    auto* action = new QAction(AItem.Caption, &AMenu);
    action->setData(AItem.Tag);
    const int tag = AItem.Tag;
    QObject::connect(action, &QAction::triggered, action, [AOnClick, tag] { AOnClick(tag); });
    return action;
  });
}

void MoveMenuItems(QMenu& ASource, QMenu& ATarget) {
  const QList<QAction*> moved = ASource.actions();
  // The target's first action is fixed before the loop, so inserting each moved action before it
  // keeps their order. An empty target gives nullptr, which appends.
  QAction* before = ATarget.actions().value(0);
  for (QAction* action : moved) {
    ASource.removeAction(action);
    ATarget.insertAction(before, action);
  }
}
