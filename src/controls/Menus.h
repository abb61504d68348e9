#pragma once

// The menu helpers: the language menu from the translation folder, the reopen menu from the
// recent projects, and moving one menu's items into another. Main thread only; a menu owns the
// actions these helpers put into it.

#include <QString>
#include <QStringList>
#include <functional>

class QActionGroup;
class QMenu;

// Rebuilds AMenu with one checkable item per language folder below AFolder (see
// LanguageMenuItems), in one exclusive group; AOnClick gets the item's language id. The flag
// bitmaps become icons, magenta transparent. Without languages AMenu is disabled.
void FillLanguageMenu(QMenu& AMenu, const QString& AFolder, const QString& ACurrent,
                      const std::function<void(const QString& ALanguageId)>& AOnClick);

// Rebuilds AMenu with one item per recent project but the current one (see ReopenMenuItems);
// AOnClick gets the path's index in APaths. Without items AMenu is disabled.
void FillReopenMenu(QMenu& AMenu, const QStringList& APaths, bool ACaseInsensitive,
                    const QString& ACurrent, const std::function<void(int APathIndex)>& AOnClick);

// Moves every item of ASource to the front of ATarget, keeping their order.
void MoveMenuItems(QMenu& ASource, QMenu& ATarget);
