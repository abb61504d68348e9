// TkqdvHost and TkqdvViewer: the viewer registries, choosing and reusing the active viewer.

#include "framework/windows/DocViewer.h"

#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

#include "controls/model/UriHelpers.h"
#include "foundation/Errors.h"
#include "foundation/Paths.h"
#include "foundation/StandardError.h"

namespace {

// Every base operation that a viewer class does not override ends here, so calling it raises
// EAbstractError rather than silently doing nothing.
[[noreturn]] void AbstractCall() {
  throw EAbstractError(QStringLiteral("Abstract Error"));
}

}  // namespace

// ---- TkqdvViewer ----------------------------------------------------------------------------

TkqdvViewer::TkqdvViewer() = default;
TkqdvViewer::~TkqdvViewer() = default;

// The host calls ViewerInit, ViewerOpen and Clean on the viewers it activates, so a viewer used
// through a host needs at least those three overridden or the call raises.
void TkqdvViewer::ViewerInit() {
  AbstractCall();
}
void TkqdvViewer::ViewerOpen() {
  AbstractCall();
}
void TkqdvViewer::Clean() {
  AbstractCall();
}
void TkqdvViewer::Print() {
  AbstractCall();
}
void TkqdvViewer::Refresh() {
  AbstractCall();
}
void TkqdvViewer::Next() {
  AbstractCall();
}
void TkqdvViewer::Prior() {
  AbstractCall();
}
void TkqdvViewer::Top() {
  AbstractCall();
}
void TkqdvViewer::Bottom() {
  AbstractCall();
}
void TkqdvViewer::PageUp() {
  AbstractCall();
}
void TkqdvViewer::PageDown() {
  AbstractCall();
}
void TkqdvViewer::LineUp() {
  AbstractCall();
}
void TkqdvViewer::LineDown() {
  AbstractCall();
}

// Unlike the operations above, this has a harmless default: a null QImage, which callers check
// with isNull before use.
QImage TkqdvViewer::GetDocumentAsBmp() {
  return {};
}

// A viewer not yet attached to a host (FHost is set only in ViewDocumentInit) drops the notice;
// otherwise it reaches the host's OnStateChanged handler.
void TkqdvViewer::SignalStateChange(TkqdvStateChanges AChanged) {
  if (FHost) FHost->SignalViewerToHost_StateChange(AChanged);
}

// ---- TkqdvHost ------------------------------------------------------------------------------

TkqdvHost::TkqdvHost() = default;

TkqdvHost::~TkqdvHost() {
  // The viewer's clean-up and the state-change handler may raise; a destructor must not.
  try {
    // Passing true also blocks new views, so a handler running during destruction cannot open
    // another viewer.
    CloseActiveViewer(true);
  } catch (const std::exception& E) {
    WriteStandardErrorLine(QString::fromUtf8(E.what()));
  } catch (...) {
    WriteStandardErrorLine(QStringLiteral("The document viewer raised an unknown error"));
  }
}

// Only disk and HTTP access have registries; any other access raises, both when registering and
// when viewing.
TkqdvHost::TRegistry& TkqdvHost::RegistryOf(TkqPathDataAccessType ADataAccess) {
  if (ADataAccess == pdaDisk) return FRegisteredViewersDisk;
  if (ADataAccess == pdaHttp) return FRegisteredViewersHttp;
  throw EkqParamOutOfValidRangeError(QString());
}

// The same pattern function is used for the lookup and for deciding whether the active viewer can
// be reused.
QString TkqdvHost::PatternOf(TkqPathDataAccessType ADataAccess, const QString& APath) {
  return ADataAccess == pdaDisk ? PathToFilterPattern(APath) : UrlViewerPattern(APath);
}

void TkqdvHost::RegisterNewViewer(TkqPathDataAccessType ADataAccess, const QString& APattern,
                                  TkqdvViewer_Class AViewer) {
  // Keys are lower-cased, and lookups lower-case the path's pattern too, so case never matters;
  // registering an existing pattern replaces its class.
  RegistryOf(ADataAccess)[APattern.toLower()] = std::move(AViewer);
}

void TkqdvHost::ViewDocumentInit(TkqPathDataAccessType ADataAccess, const QString& APath,
                                 const QString& ARequestData) {
  // Once closed with ANoNewViews, every request is ignored until CloseActiveViewer(false) clears
  // the flag.
  if (FNoNewViews) return;
  const TRegistry& registry = RegistryOf(ADataAccess);
  const QString pattern = PatternOf(ADataAccess, APath);
  auto found = registry.end();
  // Lookup order: an empty path tries the empty key first, then the path's own pattern, then the
  // kqPatternAnyPath catch-all.
  if (APath.isEmpty()) found = registry.find(QString());
  if (found == registry.end()) found = registry.find(pattern.toLower());
  if (found == registry.end()) found = registry.find(kqPatternAnyPath);
  // No class matches: nothing changes and the active viewer stays as it was.
  if (found == registry.end()) return;

  if (FActiveViewer) {
    // The same path with the same request data is a no-op; ViewerInit is not called again.
    if (FActiveViewer->FPath == APath && FActiveViewer->FRequestData == ARequestData) return;
    // Reuse is decided by comparing patterns case-insensitively, not classes: two paths with equal
    // patterns keep the same viewer and its state, otherwise the old viewer is closed and a new
    // one made.
    if (PatternOf(ADataAccess, FActiveViewer->FPath).compare(pattern, Qt::CaseInsensitive) != 0) {
      CloseActiveViewer(false);
    } else {
      FActiveViewer->FPath = APath;
      FActiveViewer->FRequestData = ARequestData;
    }
  }
  if (!FActiveViewer) {
    // The registered function returns a new viewer; the unique_ptr makes the host its owner.
    FActiveViewer.reset(found->second());
    FActiveViewer->FPath = APath;
    FActiveViewer->FRequestData = ARequestData;
    FActiveViewer->FHost = this;
    // Host and parent are set before ViewerInit so the viewer can place its control and signal
    // changes.
    FActiveViewer->FParent = HostContainer;
    // The container gets a margin-free layout only when it has none, so a viewer can add its
    // control through layout(); an existing layout is kept.
    if (HostContainer && !HostContainer->layout()) {
      auto* layout = new QVBoxLayout(HostContainer);
      layout->setContentsMargins(0, 0, 0, 0);
    }
    ReflectChangedViewer();
  }
  // Runs for new and reused viewers alike, so an override must tolerate repeated calls.
  FActiveViewer->ViewerInit();
}

void TkqdvHost::ViewDocumentCall() {
  // Does nothing when no class matched or views are blocked.
  if (FActiveViewer) FActiveViewer->ViewerOpen();
}

void TkqdvHost::ViewDocument(TkqPathDataAccessType ADataAccess, const QString& APath,
                             const QString& ARequestData) {
  ViewDocumentInit(ADataAccess, APath, ARequestData);
  ViewDocumentCall();
}

void TkqdvHost::CloseActiveViewer(bool ANoNewViews) {
  // Set even without a viewer, so closing an empty host with true still blocks later views.
  FNoNewViews = ANoNewViews;
  if (!FActiveViewer) return;
  // Clean runs before freeing; if it raises, the viewer stays active.
  FActiveViewer->Clean();
  // A viewer that is still waiting further down the stack goes once the wait has returned.
  if (FActiveViewer->IsWaiting())
    FActiveViewer.release()->deleteLater();
  else
    FActiveViewer.reset();
  // Handlers hear scHostViewer after the viewer is gone, so ActiveViewer() is nullptr during the
  // call.
  ReflectChangedViewer();
}

void TkqdvHost::DoStateChanged(TkqdvStateChanges AChanged) {
  if (OnStateChanged) OnStateChanged(*this, AChanged);
}

void TkqdvHost::DoNavigate(const QString& ANavID, bool& ANavAllow) {
  // Without a handler ANavAllow keeps the caller's value.
  if (OnNavigate) OnNavigate(*this, ANavID, ANavAllow);
}

QWidget* TkqdvHost::ActiveViewerControl() const {
  return FActiveViewer ? FActiveViewer->GetViewerControl() : nullptr;
}

TkqdvHost* TkqdvHost::GetActiveHost(std::initializer_list<TkqdvHost*> AHosts) {
  // Hosts are tried in the order given; one whose viewer has no control yet is skipped.
  for (TkqdvHost* host : AHosts)
    if (host && host->ActiveViewerControl()) return host;
  return nullptr;
}

TkqdvViewer* TkqdvHost::GetActiveHostViewer(std::initializer_list<TkqdvHost*> AHosts) {
  TkqdvHost* host = GetActiveHost(AHosts);
  return host ? host->ActiveViewer() : nullptr;
}

bool TkqdvHost::GetActiveHostViewerCanDoPrior(std::initializer_list<TkqdvHost*> AHosts) {
  TkqdvViewer* viewer = GetActiveHostViewer(AHosts);
  // False when no listed host is active.
  return viewer && viewer->CanDoPrior();
}

bool TkqdvHost::GetActiveHostViewerCanDoNext(std::initializer_list<TkqdvHost*> AHosts) {
  TkqdvViewer* viewer = GetActiveHostViewer(AHosts);
  return viewer && viewer->CanDoNext();
}
