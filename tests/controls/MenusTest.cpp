// Tests of the menu helpers on real menus: the language menu with flag icons and its click, an
// empty translation folder, the reopen menu's clicks, and moving items between menus.
// Fixture: a temporary translation folder.

#include <gtest/gtest.h>

#include <QActionGroup>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>

#include "controls/Menus.h"
#include "testutil/Files.h"
#include "testutil/QtPrint.h"

namespace {

QStringList Captions(const QMenu& AMenu) {
  QStringList captions;
  for (const QAction* action : AMenu.actions())
    captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
  return captions;
}

TEST(Menus, LanguageMenuWithFlagsAndClicks) {
  QTemporaryDir dir;
  const QString root = dir.path() + "/trans/";
  QDir().mkpath(root + "de-de");
  QDir().mkpath(root + "en-us");
  WriteBytes(root + "en-us/display.txt", "English");
  // A flag inside its folder, magenta around a blue square.
  QImage flag(8, 8, QImage::Format_RGB32);
  flag.fill(QColor(255, 0, 255));
  for (int y = 2; y < 6; ++y)
    for (int x = 2; x < 6; ++x) flag.setPixelColor(x, y, Qt::blue);
  ASSERT_TRUE(flag.save(root + "en-us/en-us.bmp", "BMP"));

  QMenu menu;
  QString clicked;
  FillLanguageMenu(menu, root, "EN-US", [&](const QString& AId) { clicked = AId; });
  EXPECT_EQ(Captions(menu), (QStringList{"en-us (English)", "-", "de-de"}));
  QAction* english = menu.actions()[0];
  EXPECT_TRUE(english->isChecked());
  EXPECT_TRUE(english->actionGroup()->isExclusive());
  const QImage icon = english->icon().pixmap(8, 8).toImage();
  EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);
  EXPECT_EQ(icon.pixelColor(3, 3), QColor(Qt::blue));
  EXPECT_TRUE(menu.actions()[2]->icon().isNull());
  menu.actions()[2]->trigger();
  EXPECT_EQ(clicked, "de-de");
  EXPECT_TRUE(menu.actions()[2]->isChecked());
  EXPECT_FALSE(english->isChecked());

  // Filling again replaces the items; an empty folder leaves one disabled item.
  QDir().mkpath(dir.path() + "/none");
  FillLanguageMenu(menu, dir.path() + "/none", "en-us", [](const QString&) {});
  EXPECT_EQ(Captions(menu), QStringList{""});
  EXPECT_FALSE(menu.isEnabled());
}

TEST(Menus, ReopenMenuAndMovingItems) {
  QMenu menu;
  int clicked = -1;
  FillReopenMenu(menu, {"/p/a.tvx", "/p/b.tvx", "/p/c.tvx"}, true, "/P/A.tvx",
                 [&](int AIndex) { clicked = AIndex; });
  EXPECT_EQ(Captions(menu), (QStringList{"1 /p/b.tvx", "2 /p/c.tvx"}));
  menu.actions()[1]->trigger();
  EXPECT_EQ(clicked, 2);
  EXPECT_TRUE(menu.isEnabled());
  FillReopenMenu(menu, {"/p/a.tvx"}, true, "/p/a.tvx", [](int) {});
  EXPECT_FALSE(menu.isEnabled());

  QMenu source;
  QMenu target;
  source.addAction("a");
  source.addAction("b");
  target.addAction("x");
  MoveMenuItems(source, target);
  EXPECT_EQ(Captions(target), (QStringList{"a", "b", "x"}));
  EXPECT_TRUE(source.actions().isEmpty());
}

}  // namespace
