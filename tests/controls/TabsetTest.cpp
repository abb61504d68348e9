// Tests of TkqTabset: a click gives it the focus, and Left and Right then move between tabs.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "controls/Tabset.h"

namespace {

TEST(Tabset, ArrowKeysMoveBetweenTabsOnceFocused) {
  QWidget window;
  auto* tabs = new TkqTabset(&window);
  for (const char* text : {"English", "German", "Spanish"}) tabs->addTab(QString::fromUtf8(text));
  tabs->resize(tabs->sizeHint());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QSignalSpy changed(tabs, &QTabBar::currentChanged);
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
  EXPECT_TRUE(tabs->hasFocus());
  QTest::keyClick(tabs, Qt::Key_Right);
  QTest::keyClick(tabs, Qt::Key_Right);
  QTest::keyClick(tabs, Qt::Key_Left);
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(changed.count(), 3);
}

}  // namespace
