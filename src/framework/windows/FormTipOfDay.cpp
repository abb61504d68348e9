// TkqFormTipOfDay: the tip page, the text fallback, the buttons and the stored start-up choice.

#include "framework/windows/FormTipOfDay.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "controls/StatusBar.h"
#include "controls/StyleIcons.h"
#include "foundation/AppGlobals.h"
#include "framework/BrowserNavigation.h"
#include "framework/DataModuleGenericStruct.h"
#include "framework/GenericShared.h"
#include "framework/SharedProgramOptions.h"
#include "framework/windows/DocViewerIE.h"
#include "framework/windows/DocViewerText.h"
#include "framework/windows/ExternalBrowser.h"
#include "framework/windows/LanguageAssistantControls.h"
#include "framework/windows/LanguageCompositeAll.h"
#include "localization/FrameworkTexts.h"
#include "localization/LanguageController.h"

namespace {

const QString kTipOfDaySection = QStringLiteral("__TipOfDay");
// The maximum wait, in milliseconds, for the browser view to become ready.
constexpr int kWaitMaxMS = 7500;
// The outside help forum the tips point to.
const QString kForumsUrl = QStringLiteral("https://forums.kestrune.example/");

}  // namespace

TkqFormTipOfDay::~TkqFormTipOfDay() {
  // The handler is cleared before the viewer closes, so closing cannot call the lambda that uses
  // this window's status bar.
  FHost.OnStateChanged = nullptr;
  FHost.CloseActiveViewer(true);
}

void TkqFormTipOfDay::BuildForm() {
  setObjectName(QStringLiteral("kqFormTipOfDay"));
  setWindowTitle(QStringLiteral("Tip of the day"));
  // An empty set of buttons leaves the title bar with only the system menu and the close button.
  SetTitleBarButtons({});
  setMinimumSize(240, 210);
  resize(460, 300);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* header = new QWidget(central);
  header->setObjectName(QStringLiteral("pnlTipHeader"));
  header->setFixedHeight(38);
  auto* headerLayout = new QHBoxLayout(header);
  auto* image = new QLabel(header);
  image->setObjectName(QStringLiteral("imgTip"));
  image->setPixmap(StyleStandardIcon(*style(), QStyle::SP_MessageBoxInformation).pixmap(24, 24));
  auto* title = new QLabel(QStringLiteral("Did you know..."), header);
  title->setObjectName(QStringLiteral("lblTip"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  headerLayout->addWidget(image);
  headerLayout->addWidget(title, 1);

  auto* tip = new QWidget(central);
  tip->setObjectName(QStringLiteral("pnlTip"));
  // Viewers chosen by FHost are placed in this panel.
  FHost.HostContainer = tip;

  auto* footer = new QWidget(central);
  footer->setObjectName(QStringLiteral("pnlTipFooter"));
  footer->setFixedHeight(40);
  auto* footerLayout = new QHBoxLayout(footer);
  FchkTipsShow = new QCheckBox(QStringLiteral("Show tips on startup"), footer);
  FchkTipsShow->setObjectName(QStringLiteral("chkTipsShow"));
  FbtnPrior = new QPushButton(QStringLiteral("Previous"), footer);
  FbtnPrior->setObjectName(QStringLiteral("btnPrior"));
  FbtnNext = new QPushButton(QStringLiteral("Next"), footer);
  FbtnNext->setObjectName(QStringLiteral("btnNext"));
  auto* close = new QPushButton(QStringLiteral("Close"), footer);
  close->setObjectName(QStringLiteral("btnClose"));
  close->setDefault(true);
  footerLayout->addWidget(FchkTipsShow);
  footerLayout->addStretch();
  footerLayout->addWidget(FbtnPrior);
  footerLayout->addWidget(FbtnNext);
  footerLayout->addWidget(close);
  connect(FbtnPrior, &QPushButton::clicked, this, [this] {
    FTips.Prior();
    ShowCurrentTip();
  });
  connect(FbtnNext, &QPushButton::clicked, this, [this] {
    FTips.Next();
    ShowCurrentTip();
  });
  connect(close, &QPushButton::clicked, this, &QWidget::close);

  layout->addWidget(header);
  layout->addWidget(tip, 1);
  layout->addWidget(footer);
  setCentralWidget(central);

  // Two panels of 422 and 50; panel 0 shows hints, and each stays until the next one (interval 0).
  FstbInfo = AddStatusBar(QStringLiteral("stbInfo"), {422, 50}, 0, 0);
}

void TkqFormTipOfDay::FormCreate() {
  const TkqSharedProgramOptions* options = DataModule().ProgramOptionsRef();
  // Without program options the box starts unchecked and the tips file falls back to the "en-us"
  // culture.
  FchkTipsShow->setChecked(options && options->StartupShowTips());
  FTips.Load(TkqTipsOfDay::TipsFile(
      kqAppDirTips, options ? options->LanguageCulture() : QStringLiteral("en-us")));
  // The disk text viewer serves the plain-text fallback ("*.txt") and the browser viewer serves
  // the tip page.
  FHost.RegisterNewViewer(pdaDisk, kqPatternAnyPath, ViewerClass<TkqdvViewerText>());
  FHost.RegisterNewViewer(pdaHttp, kqPatternAnyPath, ViewerClass<TkqdvViewerIE>());
  FHost.OnNavigate = [this](TkqdvHost&, const QString& ANavID, bool& ANavAllow) {
    HostNavigate(ANavID, ANavAllow);
  };
  // Only status-text changes of the active viewer reach the status bar; every other change is
  // ignored.
  FHost.OnStateChanged = [this](TkqdvHost& AHost, TkqdvStateChanges AChanged) {
    if (AHost.ActiveViewer() && AChanged == scViewerStatusText)
      FstbInfo->SetAutoHintText(AHost.ActiveViewer()->StatusText());
  };
  // Both buttons stay off until showEvent shows the first tip and sets them from the tip list.
  FbtnPrior->setEnabled(false);
  FbtnNext->setEnabled(false);
}

void TkqFormTipOfDay::showEvent(QShowEvent* AEvent) {
  TkqFormGenericStructEx::showEvent(AEvent);
  // Only the first show loads a tip; later shows keep whatever is on screen.
  if (FShown) return;
  FShown = true;
  ShowCurrentTip();
}

void TkqFormTipOfDay::ShowCurrentTip() {
  // With no current tip nothing is shown, and only the buttons are updated.
  if (FTips.HasCurrent()) {
    const QString tip = FTips.Current();
    try {
      // The placeholders are filled in this order: the root address, the forum address, then the
      // tips folder.
      const QString page = TkqTipsOfDay::TipPage(TkqTipsOfDay::ReplacePlaceholders(
          tip, {TkqDataModuleGenericStruct::GetRootURL_Slashed(), kForumsUrl, kqAppDirTips}));
      // about:blank only makes the browser viewer active; the real page is set afterwards as a
      // string.
      FHost.ViewDocument(pdaHttp, QStringLiteral("about:blank"));
      const QPointer<TkqdvViewerIE> viewer = qobject_cast<TkqdvViewerIE*>(FHost.ActiveViewer());
      if (!viewer) throw EInvalidOperation(QStringLiteral("no browser view"));
      // While this flag is set, closeEvent refuses to close, so the wait cannot end in a freed
      // window.
      FWaitingOnBrowser = true;
      viewer->Bonus_WaitUntilReady(kWaitMaxMS);
      FWaitingOnBrowser = false;
      // The QPointer detects a viewer destroyed during the wait, and the comparison detects a
      // different viewer made active meanwhile.
      if (!viewer || FHost.ActiveViewer() != viewer)
        throw EInvalidOperation(QStringLiteral("view closed"));
      viewer->SetDocumentAsStr(page);
      ProcessMessages();
    } catch (const Exception&) {
      FWaitingOnBrowser = false;
      FHost.ViewDocument(pdaDisk, QStringLiteral("*.txt"));
      if (FHost.ActiveViewer()) FHost.ActiveViewer()->SetDocumentAsStr(tip);
      ProcessMessages();
    }
  }
  // Whichever path was taken, the buttons follow the tip list's position.
  FbtnPrior->setEnabled(FTips.CanPrior());
  FbtnNext->setEnabled(FTips.CanNext());
}

void TkqFormTipOfDay::HostNavigate(const QString& ANavID, bool& ANavAllow) {
  // Allowed addresses load in the view; any other is refused here and offered to the user for the
  // desktop's browser.
  if (TipNavigateAllowed(ANavID)) return;
  ANavAllow = false;
  AskAndOpenExternalAddress(*LanguageComposite().Core(), ANavID);
}

void TkqFormTipOfDay::closeEvent(QCloseEvent* AEvent) {
  // A close during the browser wait is refused outright; the user has to close again once the wait
  // is over.
  if (FWaitingOnBrowser) {
    AEvent->ignore();
    return;
  }
  // The viewer closes before the close is accepted. The start-up choice is only stored in the
  // options; nothing here writes the options file.
  FHost.CloseActiveViewer(true);
  if (TkqSharedProgramOptions* options = DataModule().ProgramOptionsRef())
    options->SetStartupShowTips(FchkTipsShow->isChecked());
  AEvent->accept();
}

void TkqFormTipOfDay::LanguageCulture_SetNativeOnce() {
  // Runs during OwnCreatePre and registers the native resource texts under this window's
  // mixed-text key.
  SetNative_DistributedAndCopyright(*LanguageComposite().Core(),
                                    QStringLiteral("__MixedText__TipOfDay"));
}

void TkqFormTipOfDay::LanguageCulture_SetNativeOnce_GUI() {
  // Save and load both use kTipOfDaySection, so the registered native texts are the ones the
  // current language replaces.
  LanguageComposite().Controls()->Save_Trans_Controls(kqlgTransIDShared, kTipOfDaySection, this);
}

void TkqFormTipOfDay::LanguageCulture_LoadCurrent_GUI() {
  LanguageComposite().Controls()->Load_Trans_Controls(kqlgTransIDShared, kTipOfDaySection, this);
}
