// TkqFormCheckBrowser: the toolbar, the viewer host and its events, the address box, outside
// browsers and the refused close while a page is awaited.

#include "framework/windows/FormCheckBrowser.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "controls/StatusBar.h"
#include "controls/StyleIcons.h"
#include "foundation/SystemInfo.h"
#include "framework/BrowserNavigation.h"
#include "framework/DataModuleGenericStruct.h"
#include "framework/SharedProgramOptions.h"
#include "framework/windows/DocViewerIE.h"
#include "framework/windows/ExternalBrowser.h"
#include "framework/windows/LanguageCompositeAll.h"

// The state callback is cleared first, so closing the viewer cannot call back into a window that
// is being destroyed.
TkqFormCheckBrowser::~TkqFormCheckBrowser() {
  FHost.OnStateChanged = nullptr;
  FHost.CloseActiveViewer(true);
}

// Null when no viewer is active or when the active viewer is not a TkqdvViewerIE.
TkqdvViewerIE* TkqFormCheckBrowser::Viewer() const {
  return qobject_cast<TkqdvViewerIE*>(FHost.ActiveViewer());
}

// Builds the toolbar, the viewer panel, the footer and the status bar. The host places its viewers
// in the viewer panel, set as FHost.HostContainer.
void TkqFormCheckBrowser::BuildBrowserForm(const QString& AName, const QString& ACaption,
                                           const QString& AViewerPanelName, int AStatusWidth) {
  setObjectName(AName);
  setWindowTitle(ACaption);
  resize(720, 520);

  auto* toolbar = new QToolBar(this);
  toolbar->setObjectName(QStringLiteral("ToolBarMain"));
  toolbar->setMovable(false);
  addToolBar(toolbar);
  // Each toolbar action gets a standard style icon and the given object name, which the
  // translation lookups use.
  const auto action = [this, toolbar](const char* AName, const QString& AText,
                                      QStyle::StandardPixmap AIcon) {
    QAction* result = toolbar->addAction(StyleStandardIcon(*style(), AIcon), AText);
    result->setObjectName(QString::fromLatin1(AName));
    return result;
  };
  FbtnPrior = action("btnPrior", QStringLiteral("Back"), QStyle::SP_ArrowBack);
  FbtnNext = action("btnNext", QStringLiteral("Forward"), QStyle::SP_ArrowForward);
  toolbar->addSeparator();
  FbtnRefresh = action("btnRefresh", QStringLiteral("Refresh"), QStyle::SP_BrowserReload);
  toolbar->addSeparator();
  FcbAddress = new QComboBox(toolbar);
  FcbAddress->setObjectName(QStringLiteral("cbWebsiteSavedOutput_Nav_Addr"));
  FcbAddress->setEditable(true);
  FcbAddress->setInsertPolicy(QComboBox::NoInsert);
  FcbAddress->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  toolbar->addWidget(FcbAddress);
  toolbar->addSeparator();
  FbtnNav = action("btnNav", QStringLiteral("Go"), QStyle::SP_DialogApplyButton);
  QAction* separator = toolbar->addSeparator();
  separator->setObjectName(QStringLiteral("tbBrowserSep"));
  const TkqSharedProgramOptions* options = DataModule().ProgramOptionsRef();
  // One button per outside browser. A browser with no configured path keeps its button hidden.
  const std::pair<const char*, QString> browsers[] = {
      {"btnIE", options ? options->IE_Path() : QString()},
      {"btnFF", options ? options->FireFox_Path() : QString()},
      {"btnO", options ? options->Opera_Path() : QString()}};
  bool anyBrowser = false;
  for (const auto& [name, program] : browsers) {
    // The caption is the name without "btn", so "btnFF" shows "FF".
    QAction* button = action(name, QString::fromLatin1(name).mid(3), QStyle::SP_DesktopIcon);
    button->setVisible(!program.isEmpty());
    anyBrowser = anyBrowser || !program.isEmpty();
    // The path is captured by value, so each button starts its own program.
    connect(button, &QAction::triggered, this, [this, path = program] { OpenInBrowser(path); });
  }
  // The separator is shown only when at least one browser button is visible.
  separator->setVisible(anyBrowser);
  // Back, Forward and Refresh do nothing while no viewer is active.
  connect(FbtnPrior, &QAction::triggered, this, [this] {
    if (FHost.ActiveViewer()) FHost.ActiveViewer()->Prior();
  });
  connect(FbtnNext, &QAction::triggered, this, [this] {
    if (FHost.ActiveViewer()) FHost.ActiveViewer()->Next();
  });
  connect(FbtnRefresh, &QAction::triggered, this, [this] {
    if (FHost.ActiveViewer()) FHost.ActiveViewer()->Refresh();
  });
  connect(FbtnNav, &QAction::triggered, this, &TkqFormCheckBrowser::NavToAddressBox);
  // The filter lets Return and Enter in the address box act as Go.
  FcbAddress->lineEdit()->installEventFilter(this);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* viewerPanel = new QWidget(central);
  viewerPanel->setObjectName(AViewerPanelName);
  auto* footer = new QWidget(central);
  footer->setObjectName(QStringLiteral("pnlTipFooter"));
  FFooter = new QHBoxLayout(footer);
  layout->addWidget(viewerPanel, 1);
  layout->addWidget(footer);
  setCentralWidget(central);
  FHost.HostContainer = viewerPanel;

  // Three status panels, AStatusWidth, 100 and 50 wide. The progress bar fills the second panel,
  // index 1, and stays hidden until a viewer reports progress.
  FstbInfo = AddStatusBar(QStringLiteral("stbInfo"), {AStatusWidth, 100, 50}, 0, 0);
  FpbInfo = new QProgressBar(FstbInfo->Panel(1));
  FpbInfo->setObjectName(QStringLiteral("pbInfo"));
  FpbInfo->setTextVisible(false);
  auto* progressLayout = new QHBoxLayout(FstbInfo->Panel(1));
  progressLayout->setContentsMargins(1, 1, 1, 1);
  progressLayout->addWidget(FpbInfo);
  FpbInfo->hide();
}

// Return or Enter in the address line triggers Go and is swallowed there. Every other event goes
// to the base class.
bool TkqFormCheckBrowser::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == FcbAddress->lineEdit() && AEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(AEvent)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      FbtnNav->trigger();
      return true;
    }
  }
  return TkqFormGenericStructEx::eventFilter(AWatched, AEvent);
}

void TkqFormCheckBrowser::FormCreate() {
  // Disk documents and http documents with any path both open in TkqdvViewerIE.
  FHost.RegisterNewViewer(pdaDisk, kqPatternAnyPath, ViewerClass<TkqdvViewerIE>());
  FHost.RegisterNewViewer(pdaHttp, kqPatternAnyPath, ViewerClass<TkqdvViewerIE>());
  // HostNavigate may veto a navigation by clearing ANavAllow.
  FHost.OnNavigate = [this](TkqdvHost&, const QString& ANavID, bool& ANavAllow) {
    HostNavigate(ANavID, ANavAllow);
  };
  FHost.OnStateChanged = [this](TkqdvHost&, TkqdvStateChanges AChanged) {
    HostStateChanged(AChanged);
  };
  // No viewer is active yet, so Back and Forward start disabled.
  ConfigActions();
}

// Reacts only when the window becomes active. FActivationQueued merges repeated activation events
// into one queued call.
void TkqFormCheckBrowser::changeEvent(QEvent* AEvent) {
  TkqFormGenericStructEx::changeEvent(AEvent);
  if (AEvent->type() != QEvent::ActivationChange || !isActiveWindow() || FActivationQueued) return;
  // The page is loaded once the activation itself is over.
  FActivationQueued = true;
  // Runs on the next turn of the event loop. FormActivate is skipped while OpenAndWait is
  // blocking.
  QTimer::singleShot(0, this, [this] {
    FActivationQueued = false;
    if (!FWaitingOnBrowser) FormActivate();
  });
}

// Opens the address, then, if the active viewer is a TkqdvViewerIE, waits up to FWaitMaxMS for it.
// While it waits, FWaitingOnBrowser keeps both close and activation out.
void TkqFormCheckBrowser::OpenAndWait(const QString& AAddress) {
  FHost.ViewDocument(pdaHttp, AAddress);
  if (TkqdvViewerIE* viewer = Viewer()) {
    FWaitingOnBrowser = true;
    viewer->Bonus_WaitUntilReady(FWaitMaxMS);
    FWaitingOnBrowser = false;
  }
  // IdentifyViewerAs is set only after the page was opened and waited for.
  FHost.IdentifyViewerAs = BrowserUserAgentIE();
}

// A close is refused while a page is awaited. Otherwise FormClose runs before the viewer is
// closed.
void TkqFormCheckBrowser::closeEvent(QCloseEvent* AEvent) {
  if (FWaitingOnBrowser) {
    AEvent->ignore();
    return;
  }
  FormClose();
  FHost.CloseActiveViewer(true);
  AEvent->accept();
}

// Back and Forward follow the active viewer, and with no viewer both are disabled.
void TkqFormCheckBrowser::ConfigActions() {
  TkqdvViewer* viewer = FHost.ActiveViewer();
  FbtnPrior->setEnabled(viewer && viewer->CanDoPrior());
  FbtnNext->setEnabled(viewer && viewer->CanDoNext());
}

void TkqFormCheckBrowser::HostStateChanged(TkqdvStateChanges AChanged) {
  TkqdvViewer* viewer = FHost.ActiveViewer();
  if (!viewer) return;
  switch (AChanged) {
    case scViewerProgress:
      // The maximum is at least 1, so a reported maximum of 0 still gives a valid range. The value
      // is clamped, so a current of 150 with a maximum of 100 shows 100. The bar is hidden while
      // the current progress is 0.
      FpbInfo->setMaximum(qMax(viewer->ProgressMax(), 1));
      FpbInfo->setValue(qMin(viewer->ProgressCur(), FpbInfo->maximum()));
      FpbInfo->setVisible(viewer->ProgressCur() != 0);
      break;
    case scViewerStatusText:
      FstbInfo->SetAutoHintText(viewer->StatusText());
      break;
    case scViewerPath:
      // about:blank is never put into the address box, but the buttons are still updated.
      if (viewer->Path() != QStringLiteral("about:blank")) ShowAddress(viewer->Path());
      ConfigActions();
      break;
    case scHostViewer:
      break;
  }
}

void TkqFormCheckBrowser::ShowAddress(const QString& AAddress) {
  // An exact match is reused. Otherwise the address goes before the first item that is not
  // smaller, ignoring case, so with "a.org" and "c.org", "B.org" is inserted at index 1.
  int index = FcbAddress->findText(AAddress);
  if (index < 0) {
    // The box keeps its items sorted.
    index = 0;
    while (index < FcbAddress->count() &&
           FcbAddress->itemText(index).compare(AAddress, Qt::CaseInsensitive) < 0)
      ++index;
    FcbAddress->insertItem(index, AAddress);
  }
  FcbAddress->setCurrentIndex(index);
}

void TkqFormCheckBrowser::HostNavigate(const QString& ANavID, bool& ANavAllow) {
  // Allowed addresses load in the viewer. Any other address is cancelled, and the user is asked
  // whether to open it outside.
  if (NavigateAllowed(ANavID)) return;
  ANavAllow = false;
  AskAndOpenExternalAddress(*LanguageComposite().Core(), ANavID);
}

void TkqFormCheckBrowser::NavToAddressBox() {
  const QString address = FcbAddress->currentText().trimmed();
  // An empty address box shows a blank page.
  FHost.ViewDocument(pdaHttp, address.isEmpty() ? QStringLiteral("about:blank") : address);
}

void TkqFormCheckBrowser::OpenInBrowser(const QString& AProgram) {
  // The address goes as one argument, and only as an address; no shell sees it.
  const QString address = FcbAddress->currentText().trimmed();
  const QUrl url(address, QUrl::StrictMode);
  // Starts only when a program is configured and the address is a web address or a file: URL.
  // Anything else is ignored without a message.
  if (!AProgram.isEmpty() && (IsExternalWebAddress(address) || url.isLocalFile()))
    QProcess::startDetached(AProgram, {address});
}
