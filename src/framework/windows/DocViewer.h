#pragma once

// TkqdvHost and TkqdvViewer: a window shows a document through a host that picks a viewer class
// by the path's pattern, reuses the active viewer for documents of the same pattern and passes
// the viewer's state changes and navigation requests on. Main thread only; the host owns its
// active viewer, the window owns the host and the container the viewer's control sits in.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "foundation/CommonTypes.h"
#include "rtl/Exception.h"

class QImage;
class QWidget;
class TkqdvHost;

enum TkqdvNavSupports {
  nsRefresh,
  nsPrint,
  nsNextPage,
  nsPriorPage,
  nsTop,
  nsBottom,
  nsPageUp,
  nsPageDown,
  nsNextLine,
  nsPriorLine
};
using TkqdvNavSupportsSet = std::set<TkqdvNavSupports>;

// A viewer operation that the viewer does not implement.
BRINDLE_EXCEPTION(EAbstractError, Exception)

enum TkqdvStateChanges { scHostViewer, scViewerProgress, scViewerStatusText, scViewerPath };

using TkqdvOnStateChanged = std::function<void(TkqdvHost& AHost, TkqdvStateChanges AChanged)>;
using TkqdvOnNavigate =
    std::function<void(TkqdvHost& AHost, const QString& ANavID, bool& ANavAllow)>;

// The base of every viewer. Operations a viewer does not implement raise EAbstractError.
class TkqdvViewer : public QObject {
  Q_OBJECT

 public:
  TkqdvViewer();
  ~TkqdvViewer() override;

  virtual void ViewerInit();
  virtual void ViewerOpen();
  virtual void Clean();
  virtual void Print();
  virtual void Refresh();
  virtual void Next();
  virtual void Prior();
  virtual void Top();
  virtual void Bottom();
  virtual void PageUp();
  virtual void PageDown();
  virtual void LineUp();
  virtual void LineDown();
  virtual QString GetDocumentAsStr() const { return {}; }
  virtual void SetDocumentAsStr(const QString& AStr) { Q_UNUSED(AStr); }
  // A picture of the whole document; a null image when there is none.
  virtual QImage GetDocumentAsBmp();
  virtual QWidget* GetViewerControl() const { return nullptr; }
  // True while the viewer waits for its document inside a nested event loop.
  virtual bool IsWaiting() const { return false; }

  TkqdvHost* Host() const { return FHost; }
  QWidget* ParentContainer() const { return FParent; }
  const QString& Path() const { return FPath; }
  // Data sent with the path (the browser viewer posts it); empty for none.
  const QString& RequestData() const { return FRequestData; }
  const TkqdvNavSupportsSet& NavSupports() const { return FNavSupports; }
  bool CanDoPrior() const { return FCanDoPrior; }
  bool CanDoNext() const { return FCanDoNext; }
  int ProgressCur() const { return FProgressCur; }
  int ProgressMax() const { return FProgressMax; }
  const QString& StatusText() const { return FStatusText; }

 protected:
  friend class TkqdvHost;
  // Tells the host that progress, status text or path changed.
  void SignalStateChange(TkqdvStateChanges AChanged);

  TkqdvHost* FHost = nullptr;
  QPointer<QWidget> FParent;
  bool FIsCleaned = true;
  QString FPath;
  QString FRequestData;
  TkqdvNavSupportsSet FNavSupports;
  bool FCanDoPrior = false;
  bool FCanDoNext = false;
  int FProgressCur = 0;
  int FProgressMax = 0;
  QString FStatusText;
};

using TkqdvViewer_Class = std::function<TkqdvViewer*()>;
template <typename TViewer>
TkqdvViewer_Class ViewerClass() {
  return [] { return new TViewer; };
}

class TkqdvHost {
 public:
  TkqdvHost();
  ~TkqdvHost();
  TkqdvHost(const TkqdvHost&) = delete;
  TkqdvHost& operator=(const TkqdvHost&) = delete;

  // pdaDisk or pdaHttp; a pattern registered before gets the new class. Any other access
  // raises EkqParamOutOfValidRangeError.
  void RegisterNewViewer(TkqPathDataAccessType ADataAccess, const QString& APattern,
                         TkqdvViewer_Class AViewer);
  // Chooses the viewer for APath, keeps or replaces the active one, and prepares it.
  void ViewDocumentInit(TkqPathDataAccessType ADataAccess, const QString& APath,
                        const QString& ARequestData = QString());
  // The active viewer opens its document; nothing without one.
  void ViewDocumentCall();
  void ViewDocument(TkqPathDataAccessType ADataAccess, const QString& APath,
                    const QString& ARequestData = QString());
  // Cleans and frees the active viewer; with ANoNewViews no later view opens.
  void CloseActiveViewer(bool ANoNewViews);

  void DoStateChanged(TkqdvStateChanges AChanged);
  void DoNavigate(const QString& ANavID, bool& ANavAllow);
  void SignalViewerToHost_StateChange(TkqdvStateChanges AChanged) { DoStateChanged(AChanged); }

  TkqdvViewer* ActiveViewer() const { return FActiveViewer.get(); }
  QWidget* ActiveViewerControl() const;

  // The first host whose active viewer has a control (nullptr entries allowed).
  static TkqdvHost* GetActiveHost(std::initializer_list<TkqdvHost*> AHosts);
  static TkqdvViewer* GetActiveHostViewer(std::initializer_list<TkqdvHost*> AHosts);
  static bool GetActiveHostViewerCanDoPrior(std::initializer_list<TkqdvHost*> AHosts);
  static bool GetActiveHostViewerCanDoNext(std::initializer_list<TkqdvHost*> AHosts);

  bool AcceptRedirects = true;  // nothing reads it
  QString IdentifyViewerAs;     // the user agent the browser viewer sends
  QString IdentifyReferrerAs;   // the referrer it sends
  TkqdvOnStateChanged OnStateChanged;
  TkqdvOnNavigate OnNavigate;
  QPointer<QWidget> HostContainer;

 private:
  using TRegistry = std::map<QString, TkqdvViewer_Class>;  // lower-cased pattern -> class
  TRegistry& RegistryOf(TkqPathDataAccessType ADataAccess);
  static QString PatternOf(TkqPathDataAccessType ADataAccess, const QString& APath);
  void ReflectChangedViewer() { DoStateChanged(scHostViewer); }

  bool FNoNewViews = false;
  TRegistry FRegisteredViewersDisk;
  TRegistry FRegisteredViewersHttp;
  std::unique_ptr<TkqdvViewer> FActiveViewer;
};
