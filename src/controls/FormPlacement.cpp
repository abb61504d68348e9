// Saving and loading window placements.

#include "controls/FormPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "rtl/IniFile.h"

namespace {

constexpr int kStateNormal = 0;
constexpr int kStateMaximised = 2;  // 1, minimised, is never stored

const QString kWindowState = QStringLiteral("WindowState");
const QString kTop = QStringLiteral("Top");
const QString kHeight = QStringLiteral("Height");
const QString kLeft = QStringLiteral("Left");
const QString kWidth = QStringLiteral("Width");

// The available area of the screen that holds ABounds' centre, else of AForm's screen.
QRect AvailableArea(const QWidget& AForm, const QRect& ABounds) {
  const QScreen* screen = QGuiApplication::screenAt(ABounds.center());
  if (!screen) screen = AForm.screen();
  return screen ? screen->availableGeometry() : ABounds;
}

}  // namespace

QMargins FormFrameMargins(const QWidget& AForm) {
  const QRect inner = AForm.geometry();
  const QRect frame = AForm.frameGeometry();
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
}

TkqFormPlacement FormPlacementGet(const QWidget& AForm) {
  const bool maximised = AForm.isMaximized() || AForm.isFullScreen();
  // The bounds a maximised window returns to are kept as they were placed (by the frame's
  // corner, when LoadFormPlacement placed them).
  const QRect bounds = maximised ? AForm.normalGeometry() : AForm.frameGeometry();
  const QSize size = maximised ? bounds.size() : AForm.size();
  return {AForm.isMaximized() ? kStateMaximised : kStateNormal, bounds.top(), size.height(),
          bounds.left(), size.width()};
}

QRect FrameFittedInto(QRect AFrame, const QRect& AArea) {
  AFrame.setWidth(std::min(AFrame.width(), AArea.width()));
  AFrame.setHeight(std::min(AFrame.height(), AArea.height()));
  AFrame.moveLeft(std::clamp(AFrame.left(), AArea.left(), AArea.right() + 1 - AFrame.width()));
  AFrame.moveTop(std::clamp(AFrame.top(), AArea.top(), AArea.bottom() + 1 - AFrame.height()));
  return AFrame;
}

void CentreWindowOn(QWidget& AWindow, const QWidget& AOver) {
  QRect client = AWindow.geometry();
  client.moveCenter(AOver.geometry().center());
  if (const QScreen* screen = AOver.screen()) {
    const QMargins frame = FormFrameMargins(AOver);
    client.moveTopLeft(FrameFittedInto(client.marginsAdded(frame), screen->availableGeometry())
                           .marginsRemoved(frame)
                           .topLeft());
  }
  // move() places the frame's corner once the frame is known, the client's before.
  AWindow.move(client.topLeft() - (AWindow.geometry().topLeft() - AWindow.pos()));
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
  new TCentreOnParent(ADialog);
}

QRect PlacedFrame(const TkqFormPlacement& APlacement, const QMargins& AFrame, const QRect& AArea) {
  const QRect frame(APlacement.Left, APlacement.Top,
                    APlacement.Width + AFrame.left() + AFrame.right(),
                    APlacement.Height + AFrame.top() + AFrame.bottom());
  return FrameFittedInto(frame, AArea);
}

void SaveFormPlacement(const QString& AFileName, const QString& ASection, const QWidget& AForm) {
  const TkqFormPlacement placement = FormPlacementGet(AForm);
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
  if (std::none_of(keys.begin(), keys.end(),
                   [&](const QString& AKey) { return ini.ValueExists(ASection, AKey); }))
    return;
  const TkqFormPlacement current = FormPlacementGet(AForm);
  const TkqFormPlacement stored = {ini.ReadInteger(ASection, kWindowState, current.WindowState),
                                   ini.ReadInteger(ASection, kTop, current.Top),
                                   ini.ReadInteger(ASection, kHeight, current.Height),
                                   ini.ReadInteger(ASection, kLeft, current.Left),
                                   ini.ReadInteger(ASection, kWidth, current.Width)};
  const QMargins margins = FormFrameMargins(AForm);
  const QRect bounds(stored.Left, stored.Top, stored.Width, stored.Height);
  const QRect frame = PlacedFrame(stored, margins, AvailableArea(AForm, bounds));
  const Qt::WindowStates normal =
      AForm.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  AForm.setWindowState(normal);
  // The frame's corner: the window manager puts the title bar there, not above it.
  AForm.resize(frame.size().shrunkBy(margins));
  AForm.move(frame.topLeft());
  if (stored.WindowState == kStateMaximised) AForm.setWindowState(normal | Qt::WindowMaximized);
}
