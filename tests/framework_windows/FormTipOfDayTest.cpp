// Tests of the tip of the day: the tips of the language's file (else en-us) as pages, Previous
// and Next, links asked about and never followed inside, and the start-up choice stored on close.
// Fixture: WindowsTest with a tips folder.

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>

#include "TestAnswers.h"
#include "WindowsTestEnv.h"
#include "framework/windows/DocViewerIE.h"
#include "framework/windows/FormTipOfDay.h"
#include "framework/windows/FrameworkWindows.h"

namespace {

// Fixture that registers the framework windows and writes an English tips file of five lines. The
// empty and whitespace-only lines are expected to be dropped, which is why the first test counts
// three tips.
class FormTipOfDayTest : public WindowsTest {
 protected:
  FormTipOfDayTest() {
    RegisterFrameworkWindows(windows_);
    program_.Write("tips/en-us.txt",
                   "<b>%appacro%</b> and %appacro%, not %APPACRO%\r\n\r\n  \r\n"
                   "See <a href=\"%webprodfull%\">the product page</a>\r\nThird\r\n");
  }

  // Creates the tip form the way it is created after program start and returns it cast to the
  // concrete form type that the tests inspect.
  TkqFormTipOfDay& Open() {
    windows_.CreateFormTipOfDay_AfterAppRun();
    return *static_cast<TkqFormTipOfDay*>(windows_.FormTipOfDay());
  }
  // Gives the active viewer's document as a string, or an empty string when no tip is shown, so
  // tests can compare pages without a null check.
  static QString Page(TkqFormTipOfDay& AForm) {
    return AForm.Host().ActiveViewer() ? AForm.Host().ActiveViewer()->GetDocumentAsStr()
                                       : QString();
  }
  static bool Enabled(TkqFormTipOfDay& AForm, const char* AName) {
    return AForm.findChild<QPushButton*>(AName)->isEnabled();
  }
};

TEST_F(FormTipOfDayTest, TipsShowAsPagesWithPlaceholdersAndTheButtonsFollow) {
  options_.SetLanguageCulture("fr-fr");  // no file of its own: the English tips
  TkqFormTipOfDay& form = Open();
  ASSERT_EQ(form.Tips().Tips().size(), 3);
  EXPECT_NE(qobject_cast<TkqdvViewerIE*>(form.Host().ActiveViewer()), nullptr);
  // On the first tip "%appacro%" is replaced each time it appears, while the differently cased
  // "%APPACRO%" is left as it is; the line is then wrapped by TipPage.
  EXPECT_EQ(Page(form), TkqTipsOfDay::TipPage("<b>TVX</b> and TVX, not %APPACRO%"));
  // On the first of three tips Previous is off and Next is on; after two Next clicks the last tip
  // shows and the two states swap.
  EXPECT_FALSE(Enabled(form, "btnPrior"));
  EXPECT_TRUE(Enabled(form, "btnNext"));
  form.findChild<QPushButton*>("btnNext")->click();
  // The second tip's "%webprodfull%" placeholder comes out as a full address inside the link.
  EXPECT_TRUE(Page(form).contains(
      "<a href=\"https://www.kestrune.example/products/tarvex/\">the product page</a>"));
  form.findChild<QPushButton*>("btnNext")->click();
  EXPECT_TRUE(Page(form).contains("Third"));
  EXPECT_TRUE(Enabled(form, "btnPrior"));
  EXPECT_FALSE(Enabled(form, "btnNext"));
}

TEST_F(FormTipOfDayTest, TheTitleBarOffersTheSystemMenuAndCloseOnly) {
  const Qt::WindowFlags flags = Open().windowFlags();
  EXPECT_TRUE(flags.testFlags(Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

TEST_F(FormTipOfDayTest, WithoutTipFilesTheViewStaysEmptyAndTheButtonsOff) {
  QFile::remove(kqAppDirTips + "en-us.txt");
  TkqFormTipOfDay& form = Open();
  // With neither the language's file nor en-us present, the index is -1 and no viewer is created,
  // so Page would give an empty string.
  EXPECT_EQ(form.Tips().Index(), -1);
  EXPECT_EQ(form.Host().ActiveViewer(), nullptr);
  EXPECT_FALSE(Enabled(form, "btnPrior"));
  EXPECT_FALSE(Enabled(form, "btnNext"));
}

TEST_F(FormTipOfDayTest, LinksAreAskedAboutAndNeverOpenInTheTip) {
  TkqFormTipOfDay& form = Open();
  auto* viewer = qobject_cast<TkqdvViewerIE*>(form.Host().ActiveViewer());
  ASSERT_TRUE(viewer);
  const QString page = Page(form);
  TOpenedUrls opened;
  // Every question is answered OK, so the link goes to the recording opener; the page must be
  // unchanged afterwards, which means the tip itself never navigates.
  TDialogAnswers answers(mrOk);
  emit viewer->WebBrowser()->anchorClicked(QUrl("https://www.kestrune.example/products/tarvex/"));
  EXPECT_EQ(answers.Messages, QStringList({"This will open an external browser window."}));
  EXPECT_EQ(opened.Urls, QStringList({"https://www.kestrune.example/products/tarvex/"}));
  EXPECT_EQ(Page(form), page);
  // An address the desktop must never get is asked about but not opened.
  emit viewer->WebBrowser()->anchorClicked(QUrl("file:///etc/passwd"));
  EXPECT_EQ(opened.Urls.size(), 1);
}

TEST_F(FormTipOfDayTest, ClosingStoresShowTipsOnStartup) {
  options_.SetStartupShowTips(true);
  TkqFormTipOfDay& form = Open();
  // QPointer clears itself when the form is deleted, so the check after ProcessMessages shows that
  // Close destroyed the form rather than hiding it.
  QPointer<TkqFormTipOfDay> alive(&form);
  EXPECT_TRUE(form.findChild<QCheckBox*>("chkTipsShow")->isChecked());
  form.findChild<QCheckBox*>("chkTipsShow")->setChecked(false);
  form.findChild<QPushButton*>("btnClose")->click();
  // Pending events are run before the checks, since the form is expected to go away through them.
  ProcessMessages();
  EXPECT_FALSE(alive);
  EXPECT_EQ(windows_.FormTipOfDay(), nullptr);
  // The unticked box at Close is what ends up in the options.
  EXPECT_FALSE(options_.StartupShowTips());
}

}  // namespace
