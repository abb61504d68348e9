// Tests of the update-history and help windows: the history page loaded once with the program's
// identification, the time of the check stored even when the site never answers, the refused
// close during the wait, the update settings, links kept in or offered outside, and places in a
// page in the history. Fixture: WindowsTest with a web server on 127.0.0.1.

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "TestAnswers.h"
#include "WindowsTestEnv.h"
#include "framework/windows/DocViewerIE.h"
#include "framework/windows/FormCheckHelp.h"
#include "framework/windows/FormCheckUpdates.h"
#include "framework/windows/FrameworkWindows.h"
#include "rtl/DateUtils.h"
#include "testutil/HttpTestServer.h"
#include "testutil/SilentListener.h"

namespace {

class FormCheckUpdatesTest : public WindowsTest {
 protected:
  FormCheckUpdatesTest() { RegisterFrameworkWindows(windows_); }

  // The update window, opened and pointed at AAddress before it is activated.
  TkqFormCheckUpdates& OpenUpdates(const QString& AAddress) {
    windows_.CreateFormCheckUpdates_AfterAppRun();
    auto* form = static_cast<TkqFormCheckUpdates*>(windows_.FormCheckUpdates());
    form->SetHistoryAddress(AAddress);
    form->SetWaitMaxMS(400);
    return *form;
  }
  // The text of the active viewer's page.
  static QString PageText(TkqFormCheckBrowser& AForm) {
    return AForm.Viewer() ? AForm.Viewer()->WebBrowser()->toPlainText() : QString();
  }

  THttpTestServer server_;
};

TEST_F(FormCheckUpdatesTest, TheHistoryPageLoadsOnceWithTheProgramsIdentification) {
  options_.SetCheckUpdatesLast(0);
  TkqFormCheckUpdates& form = OpenUpdates(server_.Url("echo"));
  form.CheckForUpdates();
  EXPECT_TRUE(PageText(form).contains("User-Agent=Tarvex::3.2.3::CheckForUpdates::"))
      << PageText(form).toStdString();
  EXPECT_GT(options_.CheckUpdatesLast(), Now() - 1.0 / 24);
  // The user agent returns to the system browser's; a second check does nothing.
  EXPECT_EQ(form.Host().IdentifyViewerAs, "");
  const QString path = form.Viewer()->Path();
  form.Viewer()->SetDocumentAsStr("<p>kept</p>");
  form.CheckForUpdates();
  EXPECT_EQ(form.Viewer()->GetDocumentAsStr(), "<p>kept</p>");
  EXPECT_EQ(form.findChild<QComboBox*>("cbWebsiteSavedOutput_Nav_Addr")->currentText(), path);
}

TEST_F(FormCheckUpdatesTest, ASiteThatNeverAnswersEndsTheWaitAndCloseIsRefusedMeanwhile) {
  TSilentListener silent;
  options_.SetCheckUpdatesLast(0);
  TkqFormCheckUpdates& form =
      OpenUpdates(QStringLiteral("http://127.0.0.1:%1/").arg(silent.Port()));
  QPointer<TkqFormCheckUpdates> alive(&form);
  bool closed = true;
  QTimer::singleShot(50, &form, [&] { closed = form.close(); });
  QElapsedTimer timer;
  timer.start();
  form.CheckForUpdates();
  EXPECT_LT(timer.elapsed(), 3000);
  EXPECT_FALSE(closed);
  ASSERT_TRUE(alive);
  EXPECT_FALSE(form.Viewer()->Busy());
  EXPECT_GT(options_.CheckUpdatesLast(), Now() - 1.0 / 24);
  // After the wait it closes and stores its settings.
  form.findChild<QSpinBox*>("seCheckUpdatesDays")->setValue(7);
  EXPECT_TRUE(form.close());
  ProcessMessages();
  EXPECT_FALSE(alive);
  EXPECT_EQ(options_.CheckUpdatesInterval(), 7);
  EXPECT_TRUE(OptionsText().contains("CheckUpdatesInterval=7")) << OptionsText().toStdString();
}

TEST_F(FormCheckUpdatesTest, ACriticalErrorKeepsTheStoredDayCount) {
  options_.SetCheckUpdatesCritErrRes(true);
  options_.SetCheckUpdatesInterval(30);
  TkqFormCheckUpdates& form = OpenUpdates("about:blank");
  EXPECT_EQ(form.findChild<QSpinBox*>("seCheckUpdatesDays")->value(), 30);
  form.findChild<QSpinBox*>("seCheckUpdatesDays")->setValue(90);
  form.findChild<QCheckBox*>("chbHighlightIfMajorUpgrade")->setChecked(false);
  form.close();
  ProcessMessages();
  EXPECT_EQ(options_.CheckUpdatesInterval(), 30);
  EXPECT_FALSE(options_.CheckUpdatesHighlightUpgrades());
}

TEST_F(FormCheckUpdatesTest, HelpLinksStayInsideOrAreOfferedToTheDesktop) {
  program_.Write("help/index.html",
                 "<html><body><a href=\"more.html\">more</a> "
                 "<a href=\"https://elsewhere.example/page\">out</a></body></html>");
  program_.Write("help/more.html", "<html><body>More help</body></html>");
  // Hidden, so that no activation reloads the start page meanwhile.
  module_.SetHide(true);
  windows_.CreateFormCheckHelp_AfterAppRun();
  auto& form = *static_cast<TkqFormCheckHelp*>(windows_.FormCheckHelp());
  form.CheckForHelp();
  TkqdvViewerIE* viewer = form.Viewer();
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->Path(), QUrl::fromLocalFile(kqAppPath + "help/index.html").toString());

  TOpenedUrls opened;
  {
    TDialogAnswers answers(mrCancel);
    emit viewer->WebBrowser()->anchorClicked(QUrl("https://elsewhere.example/page"));
    EXPECT_EQ(answers.Messages, QStringList({"This will open an external browser window."}));
  }
  EXPECT_TRUE(opened.Urls.isEmpty());
  {
    TDialogAnswers answers(mrOk);
    emit viewer->WebBrowser()->anchorClicked(QUrl("https://elsewhere.example/page"));
  }
  EXPECT_EQ(opened.Urls, QStringList({"https://elsewhere.example/page"}));
  EXPECT_TRUE(viewer->Path().endsWith("help/index.html"));

  emit viewer->WebBrowser()->anchorClicked(QUrl("more.html"));
  ASSERT_TRUE(viewer->Bonus_WaitUntilReady(2000));
  EXPECT_TRUE(PageText(form).contains("More help"));
  EXPECT_TRUE(form.findChild<QAction*>("btnPrior")->isEnabled());
  form.findChild<QAction*>("btnPrior")->trigger();
  ASSERT_TRUE(viewer->Bonus_WaitUntilReady(2000));
  EXPECT_TRUE(viewer->Path().endsWith("help/index.html"));
}

// A link to a place in the same page scrolls there and enters the history as a browser's own do:
// Back returns to where the page was, Forward to the place again, without loading the page.
TEST_F(FormCheckUpdatesTest, PlacesInTheHelpPageEnterItsHistory) {
  QByteArray page = "<html><body><p><a href=\"#end\">to the end</a></p>";
  for (int i = 0; i < 200; ++i) page += "<p>Line " + QByteArray::number(i) + "</p>";
  program_.Write("help/index.html", page + "<p><a name=\"end\">The end</a></p></body></html>");
  windows_.CreateFormCheckHelp_AfterAppRun();
  auto& form = *static_cast<TkqFormCheckHelp*>(windows_.FormCheckHelp());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  ASSERT_TRUE(QTest::qWaitFor([&] { return PageText(form).contains("The end"); }, 5000));
  ProcessMessages();
  TkqdvViewerIE& viewer = *form.Viewer();
  QTextBrowser& browser = *viewer.WebBrowser();
  QScrollBar& bar = *browser.verticalScrollBar();
  QAction& back = *form.findChild<QAction*>("btnPrior");
  QAction& forward = *form.findChild<QAction*>("btnNext");
  ASSERT_EQ(bar.value(), 0);
  EXPECT_FALSE(back.isEnabled());

  QTextCursor link = browser.document()->find("to the end");
  link.setPosition(link.selectionStart() + 2);
  QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, browser.cursorRect(link).center());
  ProcessMessages();
  const int atEnd = bar.value();
  EXPECT_GT(atEnd, 0);
  EXPECT_TRUE(viewer.Path().endsWith("help/index.html#end")) << viewer.Path().toStdString();
  EXPECT_TRUE(back.isEnabled());
  EXPECT_FALSE(forward.isEnabled());

  back.trigger();
  ProcessMessages();
  EXPECT_EQ(bar.value(), 0);
  EXPECT_TRUE(viewer.Path().endsWith("help/index.html")) << viewer.Path().toStdString();
  EXPECT_FALSE(back.isEnabled());
  EXPECT_TRUE(forward.isEnabled());

  forward.trigger();
  ProcessMessages();
  EXPECT_EQ(bar.value(), atEnd);
  EXPECT_TRUE(back.isEnabled());
  EXPECT_FALSE(forward.isEnabled());
}

}  // namespace
