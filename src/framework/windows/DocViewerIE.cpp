// TkqdvViewerIE and TkqdvWebBrowser: loading pages without cache, the host's navigation veto,
// the history, the wait for a page and HTML in and out.

#include "framework/windows/DocViewerIE.h"

#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLayout>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "controls/Printing.h"
#include "foundation/SystemInfo.h"

namespace {

const QString kAboutBlank = QStringLiteral("about:blank");
// Pixels that PageUp and PageDown move the vertical scroll bar.
constexpr int kScrollStep = 200;
constexpr int kTransferTimeoutMs = 30000;

QString DecodeHtml(const QByteArray& AData) {
  QStringDecoder decoder = QStringDecoder::decoderForHtml(AData);
  // When the HTML's own encoding markers yield no usable decoder, the bytes are read as UTF-8.
  if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
  return decoder.decode(AData);
}

// URL and error text are HTML-escaped so they show as text, not markup.
QString ErrorPage(const QUrl& AUrl, const QString& AError) {
  return QStringLiteral(
             "<html><head><title>Navigation canceled</title></head><body>"
             "<h3>The page cannot be displayed</h3><p>") +
         AUrl.toDisplayString().toHtmlEscaped() + QStringLiteral("</p><p>") +
         AError.toHtmlEscaped() + QStringLiteral("</p></body></html>");
}

// Fragments are ignored: "page.html#a" and "page.html#b" are the same document, so moving between
// them only scrolls.
bool SameDocument(const QUrl& A, const QUrl& B) {
  return A.adjusted(QUrl::RemoveFragment) == B.adjusted(QUrl::RemoveFragment);
}

}  // namespace

QUrl ViewerAddressToUrl(const QString& AAddress) {
  if (AAddress.startsWith(u'/')) return QUrl::fromLocalFile(AAddress);
  QUrl url(AAddress);
  if (url.isValid() && !url.scheme().isEmpty()) return url;
  return QUrl::fromUserInput(AAddress);
}

// ---- TkqdvWebBrowser ------------------------------------------------------------------------

TkqdvWebBrowser::TkqdvWebBrowser(QWidget* AParent, TkqdvHost* AHost)
    : QTextBrowser(AParent), FHost(AHost) {
  FpuMaskForBrowser();
  setObjectName(QStringLiteral("WebBrowser"));
  // Link following is off so every click arrives through anchorClicked, where the viewer asks the
  // host and loads through its own manager.
  setOpenLinks(false);
  setOpenExternalLinks(false);
}

QVariant TkqdvWebBrowser::loadResource(int AType, const QUrl& AName) {
  // Relative names resolve against the URL that ShowLoaded sets; only images of local files are
  // read, anything else comes back empty.
  const QUrl url = FBaseUrl.resolved(AName);
  if (AType != QTextDocument::ImageResource || !url.isLocalFile()) return {};
  QFile file(url.toLocalFile());
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// ---- TkqdvViewerIE --------------------------------------------------------------------------

TkqdvViewerIE::TkqdvViewerIE() : FNetwork(new QNetworkAccessManager(this)) {
  FPath = kAboutBlank;
  FNavSupports = {nsRefresh, nsPrint, nsNextPage, nsPriorPage};
  // A transfer that moves no data for this long is aborted by the manager.
  FNetwork->setTransferTimeout(kTransferTimeoutMs);
}

TkqdvViewerIE::~TkqdvViewerIE() {
  // A running load is aborted before the members go.
  if (FReply) FReply->abort();
  // Deleted explicitly because its Qt parent is the container, not the viewer; QPointer is nullptr
  // if the container freed it already.
  delete FWebBrowser;
}

void TkqdvViewerIE::ViewerInit() {
  // The host calls ViewerInit on every view, even reused ones; the existing control is kept.
  if (FWebBrowser) return;
  FpuMaskForBrowser();
  FWebBrowser = new TkqdvWebBrowser(FParent, FHost);
  FWebBrowser->hide();
  if (FParent && FParent->layout()) FParent->layout()->addWidget(FWebBrowser);
  connect(FWebBrowser, &QTextBrowser::anchorClicked, this, &TkqdvViewerIE::LinkClicked);
  connect(FWebBrowser, qOverload<const QUrl&>(&QTextBrowser::highlighted), this,
          [this](const QUrl& ALink) {
            // Hovering shows the resolved link address as status text; leaving a link clears it.
            FStatusText = ALink.isEmpty() ? QString() : FCurrentUrl.resolved(ALink).toString();
            SignalStateChange(scViewerStatusText);
          });
}

void TkqdvViewerIE::ViewerOpen() {
  // Reset so that a wait started after ViewerOpen waits for this page, not the previous one.
  FDocumentCompleteCount = 0;
  QByteArray post;
  if (!FRequestData.isEmpty()) {
    // Only the text before the first NUL character is posted, each UTF-16 unit low byte first:
    // "a=1" becomes the six bytes 61 00 3D 00 31 00.
    const QString data = FRequestData.section(QChar(u'\0'), 0, 0);
    post.resize(data.size() * 2);
    for (qsizetype i = 0; i < data.size(); ++i) {
      const char16_t unit = data[i].unicode();
      post[2 * i] = char(unit & 0xFF);
      post[2 * i + 1] = char(unit >> 8);
    }
  }
  if (FWebBrowser) FWebBrowser->show();
  // Going through Navigate lets the host veto even the first page; step 0 makes it a new history
  // entry.
  Navigate(ViewerAddressToUrl(FPath), post, 0);
}

void TkqdvViewerIE::LinkClicked(const QUrl& ALink) {
  const QUrl url = FCurrentUrl.resolved(ALink);
  // A fragment link within the shown page only scrolls and does not ask the host; anything else,
  // even the same page without a fragment, navigates.
  if (SameDocument(url, FCurrentUrl) && url.hasFragment())
    GoToPlace(url);
  else
    Navigate(url, {}, 0);
}

void TkqdvViewerIE::GoToPlace(const QUrl& AUrl) {
  // The scroll of the place being left is saved before FCurrentUrl changes, because CurrentEntry
  // matches on FCurrentUrl.
  RememberScroll();
  FCurrentUrl = AUrl;
  AddToHistory(AUrl);
  ShowPlace();
  PlaceChanged();
}

void TkqdvViewerIE::Step(int AHistoryStep) {
  // Next and Prior check FCanDoNext/FCanDoPrior first, keeping the index in range; for another
  // document the index moves only in ShowLoaded, so a vetoed or canceled load leaves it unchanged.
  const QUrl url = FHistory[FHistoryIndex + AHistoryStep].Url;
  if (!SameDocument(url, FCurrentUrl)) {
    Navigate(url, {}, AHistoryStep);
    return;
  }
  RememberScroll();
  FHistoryIndex += AHistoryStep;
  FCurrentUrl = url;
  ShowPlace();
  PlaceChanged();
}

TkqdvViewerIE::THistoryEntry* TkqdvViewerIE::CurrentEntry() {
  // The index alone is not enough: after about:blank, which never enters the history, the shown
  // URL differs from the indexed entry and there is no current entry.
  const bool shown = FHistoryIndex >= 0 && FHistory[FHistoryIndex].Url == FCurrentUrl;
  return shown ? &FHistory[FHistoryIndex] : nullptr;
}

void TkqdvViewerIE::AddToHistory(const QUrl& AUrl) {
  // The shown entry visited again is shown from its start, or its place.
  if (FHistoryIndex < 0 || FHistory[FHistoryIndex].Url != AUrl) {
    // Forward entries after the shown one are dropped: [A,B,C] at index 0, visiting D gives [A,D]
    // at index 1.
    FHistory.resize(FHistoryIndex + 1);
    FHistory.append({AUrl});
    FHistoryIndex = int(FHistory.size()) - 1;
  }
  // -1 means ShowPlace goes to the fragment, or keeps the position setHtml left, instead of
  // restoring an old scroll.
  FHistory[FHistoryIndex].Scroll = -1;
}

void TkqdvViewerIE::RememberScroll() {
  if (THistoryEntry* entry = CurrentEntry(); entry && FWebBrowser)
    entry->Scroll = FWebBrowser->verticalScrollBar()->value();
}

void TkqdvViewerIE::ShowPlace() {
  if (!FWebBrowser) return;
  // A saved scroll, from going back or forward, wins over the fragment.
  if (const THistoryEntry* entry = CurrentEntry(); entry && entry->Scroll >= 0)
    FWebBrowser->verticalScrollBar()->setValue(entry->Scroll);
  else if (FCurrentUrl.hasFragment())
    FWebBrowser->scrollToAnchor(FCurrentUrl.fragment());
}

void TkqdvViewerIE::PlaceChanged() {
  // FPath follows the shown place, so the host's same-path check in ViewDocumentInit compares
  // against where the user navigated to, not the path it opened.
  FPath = FCurrentUrl.toString();
  SetHistoryState();
  SignalStateChange(scViewerPath);
}

void TkqdvViewerIE::Navigate(const QUrl& AUrl, const QByteArray& APostData, int AHistoryStep) {
  bool allow = true;
  // The host gets the full URL text and may clear allow to cancel; without a host every navigation
  // goes ahead.
  if (FHost) FHost->DoNavigate(AUrl.toString(), allow);
  if (allow) Load(AUrl, APostData, AHistoryStep);
}

void TkqdvViewerIE::Load(const QUrl& AUrl, const QByteArray& APostData, int AHistoryStep) {
  // Stop clears FReply before aborting, so the aborted reply's ReplyFinished sees itself
  // superseded and changes nothing.
  Stop();
  FDocumentCompleteCount = 0;
  FReadyState = rsLoading;
  // about:blank or an empty URL is shown at once as an empty page, without a request.
  if (AUrl.toString() == kAboutBlank || AUrl.isEmpty()) {
    ShowLoaded(QUrl(kAboutBlank), QString(), AHistoryStep);
    return;
  }
  QNetworkRequest request(AUrl);
  // Always fetched from the network and never stored in the cache.
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  if (!APostData.isEmpty())
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
  if (FHost && !FHost->IdentifyViewerAs.isEmpty())
    request.setRawHeader("User-Agent", FHost->IdentifyViewerAs.toUtf8());
  if (FHost && !FHost->IdentifyReferrerAs.isEmpty())
    request.setRawHeader("Referer", FHost->IdentifyReferrerAs.toUtf8());
  QNetworkReply* reply =
      APostData.isEmpty() ? FNetwork->get(request) : FNetwork->post(request, APostData);
  FReply = reply;
  connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 ACur, qint64 AMax) {
    // Byte counts are 64-bit and the fields int: clamping to 0..INT_MAX turns an unknown total
    // (-1) into 0 and keeps huge sizes from overflowing.
    constexpr qint64 kMax = INT_MAX;
    FProgressCur = int(std::clamp<qint64>(ACur, 0, kMax));
    FProgressMax = int(std::clamp<qint64>(AMax, 0, kMax));
    SignalStateChange(scViewerProgress);
  });
  connect(reply, &QNetworkReply::finished, this,
          [this, reply, AHistoryStep] { ReplyFinished(reply, AHistoryStep); });
}

void TkqdvViewerIE::ReplyFinished(QNetworkReply* AReply, int AHistoryStep) {
  // Freed later in every case; a reply that is no longer FReply changes nothing.
  AReply->deleteLater();
  if (FReply != AReply) return;
  FReply = nullptr;
  // A canceled load keeps the shown page and leaves the state interactive.
  if (AReply->error() == QNetworkReply::OperationCanceledError) {
    FReadyState = rsInteractive;
    return;
  }
  const QByteArray data = AReply->readAll();
  // An HTTP error page is shown as the server sent it; a failure without content gets ours.
  const bool noContent = AReply->error() != QNetworkReply::NoError && data.isEmpty();
  // A 404 with a body shows the server's page; a failed lookup with no data shows ErrorPage.
  const QString html =
      noContent ? ErrorPage(AReply->url(), AReply->errorString()) : DecodeHtml(data);
  ShowLoaded(AReply->url(), html, AHistoryStep);
}

void TkqdvViewerIE::ShowLoaded(const QUrl& AUrl, const QString& AHtml, int AHistoryStep) {
  // The scroll of the page being left is saved before FCurrentUrl changes.
  RememberScroll();
  FSource = AHtml;
  FCurrentUrl = AUrl;
  if (FWebBrowser) {
    FWebBrowser->SetBaseUrl(AUrl);
    FWebBrowser->setHtml(AHtml);
  }
  // Back or forward moves the index by the step instead of adding; about:blank never enters the
  // history.
  if (AHistoryStep != 0)
    FHistoryIndex += AHistoryStep;
  else if (AUrl.toString() != kAboutBlank)
    AddToHistory(AUrl);
  // Runs after the history update so a restored scroll or fragment applies to the new content.
  ShowPlace();
  FReadyState = rsComplete;
  // rsComplete and a count of 1 satisfy the wait's ready test, and DocumentComplete quits a
  // waiting loop.
  FDocumentCompleteCount = 1;
  FProgressCur = FProgressMax = 0;
  SignalStateChange(scViewerProgress);
  PlaceChanged();
  emit DocumentComplete();
}

void TkqdvViewerIE::SetHistoryState() {
  // Three entries at index 1 allow both; at index 2 only prior.
  FCanDoPrior = FHistoryIndex > 0;
  FCanDoNext = FHistoryIndex >= 0 && FHistoryIndex < FHistory.size() - 1;
}

void TkqdvViewerIE::Stop() {
  if (!FReply) return;
  QNetworkReply* reply = FReply;
  // FReply is cleared before abort so the finished signal, whenever it comes, finds the reply
  // superseded.
  FReply = nullptr;
  reply->abort();
}

bool TkqdvViewerIE::Bonus_WaitUntilReady(int AWaitMaxMS) {
  // A wait started by code that runs inside another wait ends before that one goes on.
  QEventLoop* const outerLoop = FWaitLoop;
  FWaitIsRunning = true;
  FWaitNeedBreak = false;
  // Ready means a page completed since the count was last reset and loading has passed.
  const auto ready = [this] { return FDocumentCompleteCount > 0 && FReadyState > rsLoading; };
  QEventLoop loop;
  FWaitLoop = &loop;
  connect(this, &TkqdvViewerIE::DocumentComplete, &loop, &QEventLoop::quit);
  QTimer timer;
  timer.setSingleShot(true);
  connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  // A negative limit never starts the timer, so only DocumentComplete or Clean ends the wait.
  if (AWaitMaxMS >= 0) timer.start(AWaitMaxMS);
  // The viewer may be freed while the loop runs, by the host's deleteLater on close.
  const QPointer<TkqdvViewerIE> self(this);
  if (!ready()) loop.exec();
  // Freed: answers false without touching any member.
  if (!self) return false;
  // Restoring the outer loop lets Clean still break the outer wait.
  FWaitLoop = outerLoop;
  const bool stopped = FWaitNeedBreak;
  const bool result = !stopped && ready();
  // A timeout, not a stop, aborts the load still running.
  if (!result && !stopped) Stop();
  FWaitIsRunning = outerLoop != nullptr;
  // With an outer wait still running, a break requested during this one stays pending for it;
  // otherwise the flags are cleared.
  FWaitNeedBreak = stopped && outerLoop;
  return result;
}

void TkqdvViewerIE::Bonus_SetBrowserFocused() {
  // Focus is given only once a page is complete.
  if (FWebBrowser && FReadyState == rsComplete) FWebBrowser->setFocus();
}

void TkqdvViewerIE::Clean() {
  // Quitting the innermost loop makes its wait answer false.
  if (FWaitIsRunning) {
    FWaitNeedBreak = true;
    if (FWaitLoop) FWaitLoop->quit();
  }
  // Only a shown control is reset; one already hidden by ViewerInit or an earlier Clean keeps its
  // state.
  if (FWebBrowser && FWebBrowser->isVisible()) {
    FWebBrowser->hide();
    Stop();
    FDocumentCompleteCount = 0;
    FSource.clear();
    // about:blank has no history entry, so CurrentEntry finds none afterwards.
    FCurrentUrl = QUrl(kAboutBlank);
    FWebBrowser->clear();
  }
  FpuRestoreAfterBrowser();
}

void TkqdvViewerIE::Print() {
  if (!FWebBrowser) return;
  const QPointer<TkqdvViewerIE> self(this);
  // The dialog runs its own event loop in which viewer or control may be freed, so both are
  // checked before printing.
  if (PrintDialogs().Print(FWebBrowser, DefaultPrinter()) && self && FWebBrowser)
    PrintTextDocument(*FWebBrowser->document(), *FWebBrowser, DefaultPrinter());
}

void TkqdvViewerIE::Refresh() {
  // Reloads without asking the host and without posting; the shown entry is kept but its scroll
  // reset to -1.
  if (!FCurrentUrl.isEmpty()) Load(FCurrentUrl, {}, 0);
}

void TkqdvViewerIE::Next() {
  if (FCanDoNext) Step(1);
}

void TkqdvViewerIE::Prior() {
  if (FCanDoPrior) Step(-1);
}

void TkqdvViewerIE::ScrollBy(int ADy) {
  if (!FWebBrowser) return;
  QScrollBar* bar = FWebBrowser->verticalScrollBar();
  // QScrollBar::setValue clamps to its range, so scrolling past either end stops there.
  bar->setValue(bar->value() + ADy);
}

void TkqdvViewerIE::PageUp() {
  ScrollBy(-kScrollStep);
}
void TkqdvViewerIE::PageDown() {
  ScrollBy(kScrollStep);
}

QString TkqdvViewerIE::GetDocumentAsStr() const {
  return FSource;
}

void TkqdvViewerIE::SetDocumentAsStr(const QString& AStr) {
  // Replaces the content without touching FCurrentUrl or the history.
  FSource = AStr;
  if (FWebBrowser) FWebBrowser->setHtml(AStr);
}

QImage TkqdvViewerIE::GetDocumentAsBmp() {
  if (!FWebBrowser) return {};
  QTextDocument* document = FWebBrowser->document();
  // The document is laid out at the viewport's width so the picture wraps like the control; an
  // empty document gives a null image.
  document->setTextWidth(FWebBrowser->viewport()->width());
  const QSize size = document->size().toSize();
  if (size.width() <= 0 || size.height() <= 0) return {};
  QImage image(size, QImage::Format_RGB32);
  // Filled with the control's base colour so unpainted areas match the screen.
  image.fill(FWebBrowser->palette().base().color());
  QPainter painter(&image);
  document->drawContents(&painter);
  return image;
}
