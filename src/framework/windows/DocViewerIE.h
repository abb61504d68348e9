#pragma once

// TkqdvViewerIE: the web viewer of the document viewer host. Its control, TkqdvWebBrowser, is
// a text browser that loads pages through a network access manager without cache, keeps its
// own back/forward history (places in a page too, each with where it was scrolled to) and asks
// the host before every navigation to another page. Main thread only; the
// viewer owns its control (the container frees it first when the container goes first) and its
// network access manager.

#include <QList>
#include <QNetworkReply>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include "framework/windows/DocViewer.h"

class QEventLoop;
class QNetworkAccessManager;

class TkqdvWebBrowser : public QTextBrowser {
  Q_OBJECT

 public:
  TkqdvWebBrowser(QWidget* AParent, TkqdvHost* AHost);
  TkqdvHost* Host() const { return FHost; }
  // The address relative references of the shown document resolve against.
  void SetBaseUrl(const QUrl& AUrl) { FBaseUrl = AUrl; }

  // Images of local pages come from their files; nothing is fetched from the network.
  QVariant loadResource(int AType, const QUrl& AName) override;

 private:
  TkqdvHost* FHost;
  QUrl FBaseUrl;
};

class TkqdvViewerIE : public TkqdvViewer {
  Q_OBJECT

 public:
  // What the browser's ready state reports.
  enum TReadyState { rsUninitialized = 0, rsLoading = 1, rsInteractive = 3, rsComplete = 4 };

  TkqdvViewerIE();
  ~TkqdvViewerIE() override;

  // Makes the browser control in the parent container (hidden until a page opens).
  void ViewerInit() override;
  // Navigates to Path, posting RequestData (as UTF-16 little-endian bytes) when there is any.
  void ViewerOpen() override;
  // Stops a running wait, hides the control and shows an empty page.
  void Clean() override;
  void Print() override;
  void Refresh() override;
  void Next() override;
  void Prior() override;
  void Top() override {}
  void Bottom() override {}
  void PageUp() override;
  void PageDown() override;
  void LineUp() override {}
  void LineDown() override {}
  // The HTML source of the shown document; empty before any page.
  QString GetDocumentAsStr() const override;
  // Shows AStr as the current document's HTML.
  void SetDocumentAsStr(const QString& AStr) override;
  QImage GetDocumentAsBmp() override;
  QWidget* GetViewerControl() const override { return FWebBrowser; }
  bool IsWaiting() const override { return FWaitIsRunning; }

  // Waits, handling events, until the page is ready (True), the wait is stopped or AWaitMaxMS
  // passed (False; a load still running is stopped). A negative AWaitMaxMS waits without limit.
  // The viewer may be closed and freed meanwhile: the wait then answers False.
  bool Bonus_WaitUntilReady(int AWaitMaxMS);
  void Bonus_IgnoreMultimedia() {}
  void Bonus_SetBrowserFocused();

  TReadyState ReadyState() const { return FReadyState; }
  bool Busy() const { return FReply != nullptr; }
  int DocumentCompleteCount() const { return FDocumentCompleteCount; }
  TkqdvWebBrowser* WebBrowser() const { return FWebBrowser; }

 signals:
  void DocumentComplete();

 private:
  // A page or a place in it that the history holds, and where it was scrolled to when left (-1:
  // not left yet).
  struct THistoryEntry {
    QUrl Url;
    int Scroll = -1;
  };

  // Asks the host, then loads AUrl; AHistoryStep is 0 for a new entry, -1 or 1 for back or
  // forward.
  void Navigate(const QUrl& AUrl, const QByteArray& APostData, int AHistoryStep);
  // Back or forward by AHistoryStep: within the shown page only scrolled, else loaded.
  void Step(int AHistoryStep);
  // Scrolls to AUrl's place in the shown page and enters it in the history.
  void GoToPlace(const QUrl& AUrl);
  // The history's entry of the shown page or place; nullptr when it has none.
  THistoryEntry* CurrentEntry();
  // A new entry after the shown one, or the shown one visited again.
  void AddToHistory(const QUrl& AUrl);
  // Notes where the shown entry is scrolled to, as it is left.
  void RememberScroll();
  // Scrolls to where the shown entry was left, else to its place.
  void ShowPlace();
  // The shown place changed: the path, the history buttons, the host told.
  void PlaceChanged();
  void Load(const QUrl& AUrl, const QByteArray& APostData, int AHistoryStep);
  void ReplyFinished(QNetworkReply* AReply, int AHistoryStep);
  void ShowLoaded(const QUrl& AUrl, const QString& AHtml, int AHistoryStep);
  void LinkClicked(const QUrl& ALink);
  void Stop();
  void SetHistoryState();
  void ScrollBy(int ADy);

  QPointer<TkqdvWebBrowser> FWebBrowser;
  QNetworkAccessManager* FNetwork;
  QPointer<QNetworkReply> FReply;
  QEventLoop* FWaitLoop = nullptr;
  bool FWaitIsRunning = false;
  bool FWaitNeedBreak = false;
  int FDocumentCompleteCount = 0;
  TReadyState FReadyState = rsUninitialized;
  QString FSource;
  QUrl FCurrentUrl;
  QList<THistoryEntry> FHistory;
  int FHistoryIndex = -1;
};

// The address a path or address text stands for: an absolute local path becomes a file
// address, "about:blank" and texts with a scheme stay as they are.
QUrl ViewerAddressToUrl(const QString& AAddress);
