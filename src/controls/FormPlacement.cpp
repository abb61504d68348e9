// Saving and loading window placements.

#include "controls/FormPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "rtl/IniFile.h"

namespace {

constexpr int kStateNormal = 0;
constexpr int kStateMaximised = 2;  // 1, minimised, is never stored

const QString kWindowState = QStringLiteral("WindowState");
const QString kTop = QStringLiteral("Top");
const QString kHeight = QStringLiteral("Height");
const QString kLeft = QStringLiteral("Left");
const QString kWidth = QStringLiteral("Width");

// The frame of APlacement, AMargins around its client, where it was stored.
QRect StoredFrame(const TkqFormPlacement& APlacement, const QMargins& AMargins) {
  // Left and Top are the frame's corner, while Width and Height are the client, so only the size
  // grows. For example, Width 800 and Height 600 with margins 4, 30, 4, 4 give an 808 by 634 frame
  // at (Left, Top).
  return {APlacement.Left, APlacement.Top, APlacement.Width + AMargins.left() + AMargins.right(),
          APlacement.Height + AMargins.top() + AMargins.bottom()};
}

// That frame brought onto the screen that holds the most of it.
QRect FrameOnScreen(const TkqFormPlacement& APlacement, const QMargins& AMargins,
                    const QWidget& AForm) {
  // The screen is chosen by the stored frame as it stands, and PlacedFrame then fits that same
  // frame into the chosen screen's available area.
  return PlacedFrame(APlacement, AMargins,
                     AvailableAreaHolding(StoredFrame(APlacement, AMargins), AForm));
}

}  // namespace

// Without a platform window, the margins are measured side by side from the widget's geometry
// against its frame geometry.
QMargins FormFrameMargins(const QWidget& AForm) {
  // The platform window follows the window manager; the widget notes the frame anew only when
  // the window moves or is resized, and a window framed where it stands does neither.
  if (const QWindow* window = AForm.windowHandle(); window && window->handle())
    return window->frameMargins();
  const QRect inner = AForm.geometry();
  const QRect frame = AForm.frameGeometry();
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
}

QRect FormFrameGeometry(const QWidget& AForm) {
  return AForm.geometry().marginsAdded(FormFrameMargins(AForm));
}

void MoveFrameTo(QWidget& AWindow, const QPoint& AFrameTopLeft, const QMargins& AMargins) {
  // A made window is placed by its client, so the margins are added. For example, frame corner
  // (100, 50) with left 4 and top 30 puts the client at (104, 80).
  if (AWindow.testAttribute(Qt::WA_WState_Created))
    AWindow.setGeometry(
        QRect(AFrameTopLeft + QPoint(AMargins.left(), AMargins.top()), AWindow.size()));
  else
    AWindow.move(AFrameTopLeft);  // the window manager puts the frame's corner there
}

QMargins ExpectedFrameMargins(const QWidget& AForm) {
  if (const QMargins own = FormFrameMargins(AForm); !own.isNull()) return own;
  // Only visible top-level windows other than AForm are tried, and the first one with non-zero
  // margins wins.
  for (const QWidget* window : QApplication::topLevelWidgets())
    if (window != &AForm && window->isVisible())
      if (const QMargins other = FormFrameMargins(*window); !other.isNull()) return other;
  return {};
}

QRect AvailableAreaHolding(const QRect& AFrame, const QWidget& AForm) {
  const QScreen* holding = nullptr;
  qint64 most = 0;
  // The screen sharing the largest area with AFrame wins. On equal areas the first listed screen
  // stays, because only a strictly larger area replaces it.
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect common = screen->geometry().intersected(AFrame);
    // The product is taken in 64 bits so that a large intersection cannot overflow an int.
    if (const qint64 area = qint64(common.width()) * common.height(); area > most) {
      most = area;
      holding = screen;
    }
  }
  // With no screen overlapping, AForm's own screen is used; if even that is missing, AFrame itself
  // is returned as the area.
  if (!holding) holding = AForm.screen();
  return holding ? holding->availableGeometry() : AFrame;
}

TkqFormPlacement FormPlacementGet(const QWidget& AForm) {
  const bool maximised = AForm.isMaximized() || AForm.isFullScreen();
  // The bounds a maximised window returns to are kept as they were placed (by the frame's
  // corner, when LoadFormPlacement placed them).
  const QRect bounds = maximised ? AForm.normalGeometry() : FormFrameGeometry(AForm);
  // A normal window's Left and Top come from its frame but its size from its client, matching the
  // stored layout. Full screen uses normalGeometry too, but is stored as normal.
  const QSize size = maximised ? bounds.size() : AForm.size();
  return {AForm.isMaximized() ? kStateMaximised : kStateNormal, bounds.top(), size.height(),
          bounds.left(), size.width()};
}

QRect FrameFittedInto(QRect AFrame, const QRect& AArea) {
  // Shrinking comes first so that the clamp's upper bound never falls below its lower one. QRect's
  // right is left plus width minus one, hence the + 1. In a 1920 by 1040 area at (0, 0), a 300 by
  // 500 frame at (1800, -20) moves to (1620, 0).
  AFrame.setWidth(std::min(AFrame.width(), AArea.width()));
  AFrame.setHeight(std::min(AFrame.height(), AArea.height()));
  AFrame.moveLeft(std::clamp(AFrame.left(), AArea.left(), AArea.right() + 1 - AFrame.width()));
  AFrame.moveTop(std::clamp(AFrame.top(), AArea.top(), AArea.bottom() + 1 - AFrame.height()));
  return AFrame;
}

QRect FrameCentredOn(const QSize& AClient, const QMargins& AMargins, const QRect& AOverClient,
                     const QMargins& AOverMargins) {
  QRect frame({}, AClient.grownBy(AMargins));
  frame.moveCenter(AOverClient.marginsAdded(AOverMargins).center());
  return frame;
}

void CentreWindowOn(QWidget& AWindow, const QWidget& AOver) {
  // Expected margins are used because the window may not be framed yet as it is about to show. The
  // screen is chosen by the centred frame, with AOver's screen as fallback.
  const QMargins margins = ExpectedFrameMargins(AWindow);
  const QRect frame =
      FrameCentredOn(AWindow.size(), margins, AOver.geometry(), FormFrameMargins(AOver));
  MoveFrameTo(AWindow, FrameFittedInto(frame, AvailableAreaHolding(frame, AOver)).topLeft(),
              margins);
}

namespace {

// Waits for its window's first exposure, or for the earliest bound of its actions to pass, then
// queues its actions in the order given and goes; goes with the window.
class TWhenPlaced : public QObject {
 public:
  // Parented to the window so it goes with it. The filter sits on the QWindow because that is
  // where Expose events arrive; WhenPlaced only builds one when the window has a handle.
  explicit TWhenPlaced(QWidget& AWindow) : QObject(&AWindow), FWindow(AWindow) {
    AWindow.windowHandle()->installEventFilter(this);
    FBound.setSingleShot(true);
    connect(&FBound, &QTimer::timeout, this, &TWhenPlaced::Run);
  }

  // The one that waits for AWindow; nullptr when none does.
  static TWhenPlaced* Of(const QWidget& AWindow) {
    for (QObject* child : AWindow.children())
      if (auto* waiting = dynamic_cast<TWhenPlaced*>(child)) return waiting;
    return nullptr;
  }

  void Add(std::chrono::milliseconds AWaitAtMost, std::function<void()> ADo) {
    FDo.push_back(std::move(ADo));
    // The earliest bound wins: with 300 ms left, adding 1000 ms keeps the timer, while adding 100
    // ms restarts it at 100 ms.
    if (!FBound.isActive() || AWaitAtMost < FBound.remainingTimeAsDuration())
      FBound.start(AWaitAtMost);
  }

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    // Expose also arrives when a window stops being exposed, hence the isExposed check; returning
    // false lets the window still handle the event.
    if (AEvent->type() == QEvent::Expose && static_cast<QWindow*>(AWatched)->isExposed()) Run();
    return false;
  }

 private:
  void Run() {
    // The filter and the timer are both dropped first, so that an exposure and a timeout cannot
    // run the actions twice.
    FWindow.windowHandle()->removeEventFilter(this);
    FBound.stop();
    setParent(nullptr);  // no longer found by Of
    for (std::function<void()>& action : FDo)
      QMetaObject::invokeMethod(&FWindow, std::move(action), Qt::QueuedConnection);
    FDo.clear();
    deleteLater();
  }

  QWidget& FWindow;
  QTimer FBound;
  std::vector<std::function<void()>> FDo;
};

}  // namespace

void WhenPlaced(QWidget& AWindow, std::chrono::milliseconds AWaitAtMost,
                std::function<void()> ADo) {
  TWhenPlaced* waiting = TWhenPlaced::Of(AWindow);
  const QWindow* window = AWindow.windowHandle();
  // A window that has a waiter always joins it, even once exposed, so that a new action cannot
  // overtake ones still queued.
  if (!waiting &&
      (!window || window->isExposed() || !AWindow.isVisible() || AWindow.isMinimized())) {
    ADo();
    return;
  }
  if (!waiting) waiting = new TWhenPlaced(AWindow);
  waiting->Add(AWaitAtMost, std::move(ADo));
}

namespace {

// Centres its dialog on the parent each time the dialog's size changes before it is on show.
class TCentreOnParent : public QObject {
 public:
  explicit TCentreOnParent(QWidget& ADialog) : QObject(&ADialog), FDialog(ADialog) {
    ADialog.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* AEvent) override {
    const QWindow* window = FDialog.windowHandle();
    // Only resizes of a dialog that has a parent and is not yet exposed recentre it, on the
    // parent's top-level window. Later resizes leave its place alone, and the filter stays
    // installed.
    if (AEvent->type() == QEvent::Resize && FDialog.parentWidget() &&
        !(window && window->isExposed()))
      CentreWindowOn(FDialog, *FDialog.parentWidget()->window());
    return false;
  }

 private:
  QWidget& FDialog;
};

}  // namespace

void KeepCentredOnParent(QWidget& ADialog) {
  // The dialog owns the helper as its QObject parent, so nothing needs freeing; each call adds one
  // more helper.
  new TCentreOnParent(ADialog);
}

QRect PlacedFrame(const TkqFormPlacement& APlacement, const QMargins& AFrame, const QRect& AArea) {
  return FrameFittedInto(StoredFrame(APlacement, AFrame), AArea);
}

void SaveFormPlacement(const QString& AFileName, const QString& ASection, const QWidget& AForm) {
  TkqFormPlacement placement = FormPlacementGet(AForm);
  const QMargins margins = ExpectedFrameMargins(AForm);
  // The saved frame is the one brought onto the screen holding most of it, converted back to a
  // client size. For example, an 808 by 634 frame with margins 4, 30, 4, 4 stores Width 800 and
  // Height 600.
  const QRect frame = FrameOnScreen(placement, margins, AForm);
  placement.Left = frame.left();
  placement.Top = frame.top();
  placement.Width = frame.width() - margins.left() - margins.right();
  placement.Height = frame.height() - margins.top() - margins.bottom();
  TMemIniFile ini(AFileName);
  ini.WriteInteger(ASection, kWindowState, placement.WindowState);
  ini.WriteInteger(ASection, kTop, placement.Top);
  ini.WriteInteger(ASection, kHeight, placement.Height);
  ini.WriteInteger(ASection, kLeft, placement.Left);
  ini.WriteInteger(ASection, kWidth, placement.Width);
  ini.UpdateFile();
}

void LoadFormPlacement(const QString& AFileName, const QString& ASection, QWidget& AForm) {
  const TMemIniFile ini(AFileName);
  const QStringList keys = {kWindowState, kLeft, kTop, kWidth, kHeight};
  // A section with none of the five keys leaves the window untouched. If any one key is present,
  // the placement loads, and each missing key defaults to the window's current value.
  if (std::none_of(keys.begin(), keys.end(),
                   [&](const QString& AKey) { return ini.ValueExists(ASection, AKey); }))
    return;
  const TkqFormPlacement current = FormPlacementGet(AForm);
  const TkqFormPlacement stored = {ini.ReadInteger(ASection, kWindowState, current.WindowState),
                                   ini.ReadInteger(ASection, kTop, current.Top),
                                   ini.ReadInteger(ASection, kHeight, current.Height),
                                   ini.ReadInteger(ASection, kLeft, current.Left),
                                   ini.ReadInteger(ASection, kWidth, current.Width)};
  const QMargins margins = ExpectedFrameMargins(AForm);
  const QRect frame = FrameOnScreen(stored, margins, AForm);
  const Qt::WindowStates normal =
      AForm.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  // Minimised and maximised are cleared first so that resize and move set the normal bounds.
  // Maximising afterwards keeps those as the bounds the window returns to.
  AForm.setWindowState(normal);
  // The frame's corner: the window manager puts the title bar there, not above it.
  AForm.resize(frame.size().shrunkBy(margins));
  MoveFrameTo(AForm, frame.topLeft(), margins);
  if (stored.WindowState == kStateMaximised) AForm.setWindowState(normal | Qt::WindowMaximized);
}
