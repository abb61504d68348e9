#pragma once

// TkqFormCheckBrowser: what the update-history and help windows share: a browser view on a
// document viewer host, a toolbar with back, forward, refresh, an address box and buttons for
// outside browsers, a footer, and a status bar with a progress bar. Addresses the window does
// not allow in its view are offered to the desktop's browser. Main thread only; the window owns
// its host and controls.

#include "framework/windows/DocViewer.h"
#include "framework/windows/FormGenericStructEx.h"

class QAction;
class QComboBox;
class QHBoxLayout;
class QProgressBar;
class TkqStatusBar;
class TkqdvViewerIE;

class TkqFormCheckBrowser : public TkqFormGenericStructEx {
  Q_OBJECT

 public:
  ~TkqFormCheckBrowser() override;

  TkqdvHost& Host() { return FHost; }
  // The active browser viewer; nullptr before the first page.
  TkqdvViewerIE* Viewer() const;
  bool WaitingOnBrowser() const { return FWaitingOnBrowser; }
  // How long a page is waited for (7500 ms).
  void SetWaitMaxMS(int AValue) { FWaitMaxMS = AValue; }

  // Back and forward follow the viewer.
  void ConfigActions();
  // Whether the view may show AAddress; any other is offered to the desktop's browser.
  virtual bool NavigateAllowed(const QString& AAddress) const = 0;

 protected:
  // The shared controls; the footer is left for the window (FFooter's layout).
  void BuildBrowserForm(const QString& AName, const QString& ACaption,
                        const QString& AViewerPanelName, int AStatusWidth);
  void FormCreate() override;
  void closeEvent(QCloseEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;
  // Enter in the address box goes there, and presses no button of the window.
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

  // Opens AAddress as a web address and waits for it; the user agent then returns to the
  // system browser's.
  void OpenAndWait(const QString& AAddress);
  // Run at each activation of the window.
  virtual void FormActivate() = 0;
  // Run when a close is accepted, before the viewer goes.
  virtual void FormClose() {}

  QHBoxLayout* FFooter = nullptr;
  TkqdvHost FHost;

 private:
  void HostStateChanged(TkqdvStateChanges AChanged);
  void HostNavigate(const QString& ANavID, bool& ANavAllow);
  void ShowAddress(const QString& AAddress);
  void NavToAddressBox();
  void OpenInBrowser(const QString& AProgram);

  QAction* FbtnPrior = nullptr;
  QAction* FbtnNext = nullptr;
  QAction* FbtnRefresh = nullptr;
  QAction* FbtnNav = nullptr;
  QComboBox* FcbAddress = nullptr;
  TkqStatusBar* FstbInfo = nullptr;
  QProgressBar* FpbInfo = nullptr;
  bool FWaitingOnBrowser = false;
  bool FActivationQueued = false;
  int FWaitMaxMS = 7500;
};
