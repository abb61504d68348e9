// The desktop's conventions in every window of the program, driven as a user does: hints in the
// status bars, the keyboard in dialogs, where dialogs open and the colour of links. Fixture: the
// program over the demo project in the window tests' program folder.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <functional>

#include "controls/StatusBar.h"
#include "framework/GenericShared.h"
#include "framework/windows/DocViewerIE.h"
#include "framework/windows/FormAbout.h"
#include "framework/windows/FormCheckHelp.h"
#include "framework/windows/FormCheckUpdates.h"
#include "framework/windows/FormTipOfDay.h"
#include "framework/windows/FrameworkWindows.h"
#include "windows/AppWindowsTestEnv.h"

namespace {

class DesktopConventionsTest : public AppWindowsTest {
 protected:
  // The tip of the day that opens at start-up closed, as a user closes it.
  DesktopConventionsTest() {
    RegisterFrameworkWindows(windows_);
    ProcessMessages();
    if (QWidget* tip = windows_.FormTipOfDay()) tip->close();
    ProcessMessages();
  }

  // AWindow shown and active, as a user sees it.
  static void ShowActive(QWidget& AWindow) {
    AWindow.show();
    QApplication::setActiveWindow(&AWindow);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&AWindow));
  }
};

// The pointer moved within AControl's window to APoint of AControl, from outside AControl.
void MovePointer(QWidget& AControl, QPoint APoint) {
  QWidget* window = AControl.window();
  QTest::mouseMove(window->windowHandle(), QPoint(0, 0));
  QTest::mouseMove(window->windowHandle(), AControl.mapTo(window, APoint));
}

void Hover(QWidget& AControl) {
  MovePointer(AControl, AControl.rect().center());
}

// The pointer moved over the first link of ABrowser's page; the link's address.
QString HoverFirstLink(QTextBrowser& ABrowser) {
  for (QTextBlock block = ABrowser.document()->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isAnchor()) continue;
      QTextCursor cursor(ABrowser.document());
      cursor.setPosition(fragment.position() + 1);
      ABrowser.ensureCursorVisible();
      ABrowser.setTextCursor(cursor);
      ABrowser.ensureCursorVisible();
      MovePointer(*ABrowser.viewport(), ABrowser.cursorRect(cursor).center());
      return fragment.charFormat().anchorHref();
    }
  return QString();
}

QTextBrowser& ViewerOf(const TkqdvViewerIE* AViewer) {
  EXPECT_TRUE(AViewer);
  return *AViewer->WebBrowser();
}

// Hovering a control with a status tip, or a link, shows its text in the window's hint panel.
TEST_F(DesktopConventionsTest, StatusBarsShowTheHintsOfEveryWindow) {
  struct Case {
    const char* Window;
    std::function<QWidget*()> Open;
    const char* Bar;
    int HintPanel;
    // Hovers something with a hint in the window; the text the hint panel then shows.
    std::function<QString(QWidget&)> HoverHint;
  };
  const auto control = [](const char* AName) {
    return [AName](QWidget& AWindow) {
      QWidget* found = AWindow.findChild<QWidget*>(AName);
      EXPECT_TRUE(found) << AName;
      Hover(*found);
      return found->statusTip();
    };
  };
  const Case cases[] = {
      {"main window", [this] { return windows_.FormFront(); }, "stbInfo", 1,
       [](QWidget& AWindow) {
         auto* button = AWindow.findChild<QPushButton*>("btnScanStart");
         Hover(*button);
         return button->statusTip();
       }},
      {"about", [this] { return windows_.CreateFormAbout_AfterAppRun(), windows_.FormAbout(); },
       "kqStatusBar", 0,
       [control](QWidget& AWindow) {
         QTabBar* tabs = AWindow.findChild<QTabWidget*>("pgcAbout")->tabBar();
         QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());  // Data
         return control("btnCollectData")(AWindow);
       }},
      {"update history",
       [this] {
         windows_.CreateFormCheckUpdates_AfterAppRun();
         return windows_.FormCheckUpdates();
       },
       "stbInfo", 0, control("chbHighlightIfMajorUpgrade")},
      {"help",
       [this] {
         windows_.CreateFormCheckHelp_AfterAppRun();
         auto* help = static_cast<TkqFormCheckHelp*>(windows_.FormCheckHelp());
         help->CheckForHelp();
         return help;
       },
       "stbInfo", 0,
       [](QWidget& AWindow) {
         auto& help = static_cast<TkqFormCheckHelp&>(AWindow);
         const QString href = HoverFirstLink(ViewerOf(help.Viewer()));
         EXPECT_FALSE(href.isEmpty());
         return help.Viewer()->StatusText();
       }},
      {"tip of the day",
       [this] {
         windows_.CreateFormTipOfDay_AfterAppRun();
         return windows_.FormTipOfDay();
       },
       "stbInfo", 0,
       [](QWidget& AWindow) {
         auto& tip = static_cast<TkqFormTipOfDay&>(AWindow);
         auto* next = tip.findChild<QPushButton*>("btnNext");
         auto* browser = tip.findChild<QTextBrowser*>();
         // On to the first tip with a link.
         while (next->isEnabled() && !browser->toHtml().contains("href"))
           QTest::mouseClick(next, Qt::LeftButton);
         const QString href = HoverFirstLink(*browser);
         EXPECT_FALSE(href.isEmpty());
         return href;
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Window);
    QWidget* window = test.Open();
    ASSERT_TRUE(window);
    ShowActive(*window);
    auto* bar = window->findChild<TkqStatusBar*>(test.Bar);
    ASSERT_TRUE(bar);
    const QString hint = test.HoverHint(*window);
    ASSERT_FALSE(hint.isEmpty());
    EXPECT_EQ(bar->PanelText(test.HintPanel).toStdString(), hint.toStdString());
    if (window != windows_.FormFront()) window->close();
  }
}

}  // namespace
