// Tests of the web viewer against a real web server on 127.0.0.1: loading pages, the headers
// and post data the server sees, the host's veto, the history, HTML in and out, printing onto
// paper that the test reads back, and the wait that gives up on a server that never answers.
// Fixture: a host over a shown container.

#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QTimer>
#include <QWidget>

#include "WindowsTestEnv.h"
#include "framework/GenericShared.h"
#include "framework/windows/DocViewerIE.h"
#include "testutil/HttpTestServer.h"
#include "testutil/PrintDialogs.h"
#include "testutil/Printouts.h"
#include "testutil/SilentListener.h"

namespace {

class DocViewerIETest : public testing::Test {
 protected:
  DocViewerIETest() {
    container_.resize(400, 300);
    container_.show();
    host_.HostContainer = &container_;
    host_.RegisterNewViewer(pdaHttp, kqPatternAnyPath, ViewerClass<TkqdvViewerIE>());
    host_.OnNavigate = [this](TkqdvHost&, const QString& ANavID, bool& AAllow) {
      asked_ << ANavID;
      if (ANavID.contains("refused")) AAllow = false;
    };
  }
  static void SetUpTestSuite() {
    RestartEventLoops();
    server_ = new THttpTestServer;
    server_->WriteFile("a.html",
                       "<html><body><p>Page A <a href=\"b.html\">to B</a> "
                       "<a href=\"refused.html\">no</a></p></body></html>");
    server_->WriteFile("b.html",
                       "<html><head><meta charset=\"utf-8\"></head>"
                       "<body><p>Page B \xE2\x82\xAC</p></body></html>");
  }
  static void TearDownTestSuite() { delete server_; }

  // Opens AAddress and waits for it.
  TkqdvViewerIE& Open(const QString& AAddress, const QString& ARequestData = QString()) {
    host_.ViewDocument(pdaHttp, AAddress, ARequestData);
    auto& viewer = *static_cast<TkqdvViewerIE*>(host_.ActiveViewer());
    EXPECT_TRUE(viewer.Bonus_WaitUntilReady(5000)) << AAddress.toStdString();
    return viewer;
  }
  // The text the echo page shows.
  static QString Echo(TkqdvViewerIE& AViewer) { return AViewer.WebBrowser()->toPlainText(); }

  // One server for the suite.
  static inline THttpTestServer* server_ = nullptr;
  QWidget container_;
  TkqdvHost host_;
  QStringList asked_;
};

TEST_F(DocViewerIETest, PlainRequestsCarryNoExtraHeadersAndIdentifiedOnesDo) {
  TkqdvViewerIE& viewer = Open(server_->Url("echo"));
  EXPECT_TRUE(Echo(viewer).contains("method=GET")) << Echo(viewer).toStdString();
  EXPECT_TRUE(Echo(viewer).contains("Referer=\n"));
  EXPECT_TRUE(Echo(viewer).contains("Content-Type=\n"));
  EXPECT_FALSE(Echo(viewer).contains("User-Agent=Tarvex"));

  host_.IdentifyViewerAs = "Tarvex::3.2.3::CheckForUpdates::";
  host_.IdentifyReferrerAs = "http://referrer.test/";
  Open(server_->Url("echo?2"));
  EXPECT_TRUE(Echo(viewer).contains("User-Agent=Tarvex::3.2.3::CheckForUpdates::"));
  EXPECT_TRUE(Echo(viewer).contains("Referer=http://referrer.test/"));
}

TEST_F(DocViewerIETest, RequestDataIsPostedAsUtf16UpToTheFirstNul) {
  TkqdvViewerIE& viewer = Open(server_->Url("echo"), QStringLiteral(u"a=\u20AC\0ignored"));
  EXPECT_TRUE(Echo(viewer).contains("method=POST"));
  EXPECT_TRUE(Echo(viewer).contains("Content-Type=application/x-www-form-urlencoded"));
  EXPECT_TRUE(Echo(viewer).endsWith("body=61003d00ac20")) << Echo(viewer).toStdString();
}

TEST_F(DocViewerIETest, LinksAreAskedForVetoedOrFollowedAndMakeAHistory) {
  TkqdvViewerIE& viewer = Open(server_->Url("a.html"));
  EXPECT_TRUE(viewer.GetDocumentAsStr().contains("Page A"));
  EXPECT_FALSE(viewer.CanDoPrior());
  emit viewer.WebBrowser()->anchorClicked(QUrl("refused.html"));
  EXPECT_EQ(viewer.Path(), server_->Url("a.html"));
  emit viewer.WebBrowser()->anchorClicked(QUrl("b.html"));
  ASSERT_TRUE(viewer.Bonus_WaitUntilReady(5000));
  EXPECT_EQ(asked_, QStringList({server_->Url("a.html"), server_->Url("refused.html"),
                                 server_->Url("b.html")}));
  EXPECT_EQ(viewer.Path(), server_->Url("b.html"));
  EXPECT_TRUE(viewer.WebBrowser()->toPlainText().contains(u"Page B \u20AC"));
  EXPECT_TRUE(viewer.CanDoPrior());
  EXPECT_FALSE(viewer.CanDoNext());

  viewer.Prior();
  ASSERT_TRUE(viewer.Bonus_WaitUntilReady(5000));
  EXPECT_EQ(viewer.Path(), server_->Url("a.html"));
  EXPECT_FALSE(viewer.CanDoPrior());
  EXPECT_TRUE(viewer.CanDoNext());
  viewer.Next();
  ASSERT_TRUE(viewer.Bonus_WaitUntilReady(5000));
  EXPECT_EQ(viewer.Path(), server_->Url("b.html"));
  EXPECT_FALSE(viewer.CanDoNext());
  const int asked = int(asked_.size());
  viewer.Next();
  EXPECT_EQ(asked_.size(), asked);
}

TEST_F(DocViewerIETest, HtmlGoesInAndOutUnchanged) {
  host_.ViewDocument(pdaHttp, "about:blank");
  auto& viewer = *static_cast<TkqdvViewerIE*>(host_.ActiveViewer());
  ASSERT_TRUE(viewer.Bonus_WaitUntilReady(1000));
  EXPECT_EQ(viewer.GetDocumentAsStr(), "");
  const QString page = QStringLiteral(u"<html><body><p>Zoë \u65E5\u672C \u20AC</p></body></html>");
  viewer.SetDocumentAsStr(page);
  EXPECT_EQ(viewer.GetDocumentAsStr(), page);
  EXPECT_EQ(viewer.WebBrowser()->toPlainText(), QStringLiteral(u"Zoë \u65E5\u672C \u20AC"));
  EXPECT_FALSE(viewer.GetDocumentAsBmp().isNull());
}

// A page prints in the viewer's letter size, its texts sized in pixels at their size on the
// screen (16 pixels at 96 an inch are 12 points); Cancel in the print dialog prints nothing.
TEST_F(DocViewerIETest, PrintPutsThePageOnPaperAtTheSizeTheViewerShows) {
  host_.ViewDocument(pdaHttp, "about:blank");
  auto& viewer = *static_cast<TkqdvViewerIE*>(host_.ActiveViewer());
  ASSERT_TRUE(viewer.Bonus_WaitUntilReady(1000));
  viewer.SetDocumentAsStr(
      "<html><body><p>Plain words</p>"
      "<p style=\"font-size:16px\">Sixteen pixels</p></body></html>");
  const double points = QFontInfo(viewer.WebBrowser()->font()).pointSizeF();
  TestPrintDialogs dialogs;
  for (const int dpi : {300, 1200}) {
    SCOPED_TRACE(dpi);
    dialogs.Resolution = dpi;
    viewer.Print();
    ExpectTextsOnPaper(dialogs.PdfPath, {{"Plain words", points}, {"Sixteen pixels", 12}});
    ASSERT_TRUE(QFile::remove(dialogs.PdfPath));
  }
  dialogs.Answer = false;
  viewer.Print();
  EXPECT_EQ(dialogs.Asked, 3);
  EXPECT_FALSE(QFile::exists(dialogs.PdfPath));
}

TEST_F(DocViewerIETest, MissingPagesAndDeadServersEndTheWait) {
  // A 404 page is shown as the server sent it.
  EXPECT_TRUE(Open(server_->Url("missing.html")).GetDocumentAsStr().contains("404"));
  // Nothing listens: an error page of our own. (An address without ".html" has another pattern,
  // so the host replaced the viewer.)
  TkqdvViewerIE& viewer = Open(QStringLiteral("http://127.0.0.1:%1/").arg(DeadLocalPort()));
  EXPECT_TRUE(viewer.GetDocumentAsStr().contains("cannot be displayed"));
  // Connected, never answered: the wait gives up and the load is stopped.
  TSilentListener silent;
  host_.ViewDocument(pdaHttp, QStringLiteral("http://127.0.0.1:%1/").arg(silent.Port()));
  ASSERT_EQ(host_.ActiveViewer(), &viewer);
  EXPECT_FALSE(viewer.Bonus_WaitUntilReady(300));
  EXPECT_FALSE(viewer.Busy());
}

// A viewer closed while it waits (its window's own handling of events frees it meanwhile): the
// wait ends, answering not ready, and touches nothing of the freed viewer.
TEST_F(DocViewerIETest, AViewerClosedWhileItWaitsEndsTheWait) {
  TSilentListener silent;
  host_.ViewDocument(pdaHttp, QStringLiteral("http://127.0.0.1:%1/").arg(silent.Port()));
  const QPointer<TkqdvViewerIE> viewer = static_cast<TkqdvViewerIE*>(host_.ActiveViewer());
  QTimer::singleShot(50, [this] {
    host_.CloseActiveViewer(true);
    ProcessMessages();
  });
  EXPECT_FALSE(viewer->Bonus_WaitUntilReady(5000));
  EXPECT_TRUE(viewer.isNull());
  EXPECT_FALSE(host_.ActiveViewer());
}

}  // namespace
