// The desktop's conventions in every window of the program, driven as a user does: hints in the
// status bars, the keyboard in dialogs, where dialogs open and the colour of links. Fixture: the
// program over the demo project in the window tests' program folder.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "app/ProgramOptions.h"
#include "controls/FindReplaceDialog.h"
#include "controls/StatusBar.h"
#include "controls/StrEditorDialog.h"
#include "controls/TextPorts.h"
#include "framework/GenericShared.h"
#include "framework/windows/DocViewerIE.h"
#include "framework/windows/FormAbout.h"
#include "framework/windows/FormCheckHelp.h"
#include "framework/windows/FormCheckUpdates.h"
#include "framework/windows/FormTipOfDay.h"
#include "framework/windows/FrameworkWindows.h"
#include "testutil/DarkPalette.h"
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

// How many pixels in and around AControl change clearly between AControl having the focus and
// the stop of AStops farthest from it having it: what a user sees of the focus.
int FocusMarkPixels(QWidget& AWindow, QWidget& AControl, const QList<QWidget*>& AStops) {
  const QPoint centre = AControl.mapTo(&AWindow, AControl.rect().center());
  QWidget* farthest = nullptr;
  for (QWidget* stop : AStops)
    if (!farthest ||
        (stop->mapTo(&AWindow, stop->rect().center()) - centre).manhattanLength() >
            (farthest->mapTo(&AWindow, farthest->rect().center()) - centre).manhattanLength())
      farthest = stop;
  const QRect area = QRect(AControl.mapTo(&AWindow, QPoint(0, 0)), AControl.size())
                         .adjusted(-3, -3, 3, 3)
                         .intersected(AWindow.rect());
  const auto picture = [&](QWidget* AFocus) {
    AFocus->setFocus(Qt::TabFocusReason);
    return AWindow.grab().toImage().copy(area);
  };
  const QImage focused = picture(&AControl);
  const QImage other = picture(farthest);
  AControl.setFocus(Qt::TabFocusReason);
  int changed = 0;
  for (int y = 0; y < focused.height(); ++y)
    for (int x = 0; x < focused.width(); ++x) {
      const QColor a = focused.pixelColor(x, y), b = other.pixelColor(x, y);
      const int delta = qMax(qAbs(a.red() - b.red()),
                             qMax(qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())));
      if (delta >= 64) ++changed;
    }
  return changed;
}

// The controls Tab stops at in AWindow from the focused one, round to it again; a control that
// keeps Tab for itself is left with Ctrl+Tab, as a user leaves it.
QList<QWidget*> TabStops(QWidget& AWindow) {
  QList<QWidget*> stops;
  for (QWidget* focus = QApplication::focusWidget(); focus && !stops.contains(focus);
       focus = QApplication::focusWidget()) {
    stops << focus;
    QTest::keyClick(focus, Qt::Key_Tab);
    if (QApplication::focusWidget() == focus)
      QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
    if (stops.size() > 40) break;
  }
  EXPECT_EQ(QApplication::focusWidget(), stops.value(0)) << "Tab does not come round";
  Q_UNUSED(AWindow);
  return stops;
}

QStringList Names(const QList<QWidget*>& AWidgets) {
  QStringList names;
  for (const QWidget* w : AWidgets) names << w->objectName();
  return names;
}

// Tab reaches every control of AWindow named in AMustReach and comes round; each stop is marked
// clearly while it has the focus.
void ExpectTabReachesAndMarks(QWidget& AWindow, const QStringList& AMustReach) {
  const QList<QWidget*> stops = TabStops(AWindow);
  const QStringList names = Names(stops);
  for (const QString& name : AMustReach)
    EXPECT_TRUE(names.contains(name))
        << name.toStdString() << " not in " << names.join(", ").toStdString();
  for (QWidget* stop : stops) {
    SCOPED_TRACE(stop->metaObject()->className() + (" " + stop->objectName().toStdString()));
    EXPECT_GE(FocusMarkPixels(AWindow, *stop, stops), stop->width() + stop->height());
  }
}

void Press(Qt::Key AKey, Qt::KeyboardModifiers AModifiers = {}) {
  QTest::keyClick(QApplication::focusWidget(), AKey, AModifiers);
}

// The options window as every dialog of the desktop: Enter presses OK from a text field and
// from a check box; Tab reaches every control, OK and Cancel too, and marks each; the page keys
// change pages from inside the pages and from the buttons.
TEST_F(DesktopConventionsTest, TheOptionsWindowFromTheKeyboard) {
  TProgramOptions& options = module_.ProgramOptions();
  const auto open = [this] {
    windows_.CreateFormOptions();
    QWidget* window = windows_.FormOptions();
    EXPECT_TRUE(window);
    ShowActive(*window);
    return window;
  };
  const auto closed = [this] {
    ProcessMessages();
    return !windows_.FormOptions();
  };

  QWidget* window = open();
  ASSERT_EQ(QApplication::focusWidget()->objectName(), "edtDefaultProjectGP");
  QTest::keyClicks(QApplication::focusWidget(), "/srv/template.tvx");
  Press(Qt::Key_Return);
  EXPECT_TRUE(closed());
  EXPECT_EQ(options.ProjectUserDefaultPath(), "/srv/template.tvx");

  const bool loadLast = options.ProjectAlwaysLoadLast();
  window = open();
  Press(Qt::Key_Tab);
  Press(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget()->objectName(), "chkLoadLastProjectGP");
  Press(Qt::Key_Space);
  Press(Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(closed());
  EXPECT_EQ(options.ProjectAlwaysLoadLast(), !loadLast);

  window = open();
  ExpectTabReachesAndMarks(*window,
                           {"edtDefaultProjectGP", "btnDefaultProjectGP", "chkLoadLastProjectGP",
                            "edtReopenListSizeGP", "tbrReopenListSizeGP", "btnOK", "btnCancel"});
  auto* pages = window->findChild<QTabWidget*>("pgcOptions");
  struct Step {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    int Page;
  };
  const Step steps[] = {{Qt::Key_Tab, Qt::ControlModifier, 1},
                        {Qt::Key_PageDown, Qt::ControlModifier, 2},
                        {Qt::Key_PageUp, Qt::ControlModifier, 1},
                        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 0},
                        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 3}};
  for (QWidget* start : {static_cast<QWidget*>(pages), window->findChild<QWidget*>("btnOK")}) {
    pages->setCurrentIndex(0);
    for (const Step& step : steps) {
      if (start != pages) start->setFocus(Qt::TabFocusReason);
      Press(step.Key, step.Modifiers);
      EXPECT_EQ(pages->currentIndex(), step.Page)
          << QKeySequence(step.Key | step.Modifiers).toString().toStdString() << " from "
          << QApplication::focusWidget()->objectName().toStdString();
    }
  }
  Press(Qt::Key_Escape);  // Cancel's shortcut: the button is pressed a moment later
  EXPECT_TRUE(QTest::qWaitFor(closed));
}

// The other dialogs alike: Tab reaches their buttons (Ctrl+Tab out of a text that keeps Tab)
// and marks each stop; Enter presses the default or the focused button; the about box's page
// keys change its pages.
TEST_F(DesktopConventionsTest, TheOtherDialogsFromTheKeyboard) {
  windows_.CreateFormAbout_AfterAppRun();
  QWidget* about = windows_.FormAbout();
  ASSERT_TRUE(about);
  ShowActive(*about);
  auto* pages = about->findChild<QTabWidget*>("pgcAbout");
  for (int page = 0; page < pages->count(); ++page) {
    SCOPED_TRACE(pages->widget(page)->objectName().toStdString());
    if (page > 0) Press(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(pages->currentIndex(), page);
    ExpectTabReachesAndMarks(*about, {"btnClose"});
  }
  about->findChild<QWidget*>("btnClose")->setFocus(Qt::TabFocusReason);
  Press(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(pages->currentIndex(), 0);
  about->findChild<QWidget*>("btnClose")->setFocus(Qt::TabFocusReason);
  Press(Qt::Key_Return);
  ProcessMessages();
  EXPECT_FALSE(windows_.FormAbout());

  QPlainTextEdit target("one two one");
  TkqFindReplaceDialog replace(true, [&target] { return TextPortFor(&target); });
  ShowActive(replace);
  QTest::keyClicks(replace.findChild<QLineEdit*>("edtFind"), "two");
  ExpectTabReachesAndMarks(replace, {"edtFind", "edtReplace", "chkMatchCase", "chkWholeWord",
                                     "btnFindNext", "btnReplace", "btnReplaceAll", "btnCancel"});
  replace.findChild<QLineEdit*>("edtFind")->setFocus(Qt::TabFocusReason);
  Press(Qt::Key_Return);  // Find Next
  EXPECT_EQ(target.textCursor().selectedText(), "two");

  TkqStrEditorDialog editor(nullptr, -1, -1, "Notes", "&OK", "&Cancel", "text", QFont());
  ShowActive(editor);
  editor.findChild<QWidget*>("memEditor")->setFocus(Qt::TabFocusReason);
  ExpectTabReachesAndMarks(editor, {"memEditor", "btnOK", "btnCancel"});
  editor.findChild<QWidget*>("btnCancel")->setFocus(Qt::TabFocusReason);
  Press(Qt::Key_Return);
  EXPECT_EQ(editor.result(), QDialog::Rejected);
  EXPECT_FALSE(editor.isVisible());
}

// How many of AControl's pixels are near AColour.
int PixelsNear(QWidget& AControl, const QColor& AColour) {
  const QImage picture = AControl.grab().toImage();
  int near = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      near += qAbs(c.red() - AColour.red()) + qAbs(c.green() - AColour.green()) +
                  qAbs(c.blue() - AColour.blue()) <
              60;
    }
  return near;
}

// In a dark palette links take its link colour: the about box's address and a plug-in's e-mail
// and web addresses on the modules page.
TEST_F(DesktopConventionsTest, LinksTakeThePalettesLinkColour) {
  const QPalette before = QApplication::palette();
  QApplication::setPalette(DarkPalette());
  const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });
  const QColor link = DarkPalette().color(QPalette::Link);

  windows_.CreateFormAbout_AfterAppRun();
  QWidget* about = windows_.FormAbout();
  ShowActive(*about);
  QList<QLabel*> links{about->findChild<QLabel*>("LabelUrl")};
  auto* front = qobject_cast<TFormFront*>(windows_.FormFront());
  ShowActive(*front);
  front->findChild<QTabWidget*>("pgMain")->setCurrentIndex(2);
  auto* list = front->findChild<QTreeWidget*>("lvRunOrderPatternInstances");
  list->setCurrentItem(list->topLevelItem(1));  // the path lister, with both addresses
  links << front->findChild<QLabel*>("lblEAV") << front->findChild<QLabel*>("lblWAV");
  for (QLabel* label : links) {
    ASSERT_TRUE(label);
    SCOPED_TRACE(label->objectName().toStdString());
    ASSERT_TRUE(label->isVisible());
    EXPECT_GT(PixelsNear(*label, link), 20);
    EXPECT_EQ(PixelsNear(*label, Qt::blue), 0);
  }
}

}  // namespace
