// TkqFormGenericStruct: creation steps, font choice, screen rule and modal showing.

#include "framework/windows/FormGenericStruct.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <memory>

#include "controls/FocusFrame.h"
#include "controls/FormPlacement.h"
#include "controls/StatusBar.h"
#include "controls/WindowKeys.h"
#include "foundation/AppGlobals.h"
#include "framework/GenericShared.h"

namespace {

// The application's main window among the open windows; nullptr when there is none.
const TkqFormGenericStruct* MainForm() {
  // Returns the first top-level window whose IsMainForm flag is set.
  for (const QWidget* window : QApplication::topLevelWidgets())
    if (const auto* form = qobject_cast<const TkqFormGenericStruct*>(window);
        form && form->IsMainForm())
      return form;
  return nullptr;
}

}  // namespace

TkqFormGenericStruct::TkqFormGenericStruct() {
  // A closed window deletes itself; ShowModal and TkqFormGenericStructEx::event depend on this.
  setAttribute(Qt::WA_DeleteOnClose);
  new TkqFocusFrame(*this);
}

TkqFormGenericStruct* TkqFormGenericStruct::Create(const TkqFormGenericStructClass& AClass) {
  // The unique_ptr frees the window if any creation step throws; ownership is released only after
  // all five steps have succeeded.
  std::unique_ptr<TkqFormGenericStruct> form(AClass());
  form->OwnCreatePre();
  form->BuildForm();
  form->OwnCreatePost();
  form->OwnCreatePostGUI();
  form->FormCreate();
  return form.release();
}

void TkqFormGenericStruct::FitMinimumToControls() {
  // Polishing first means minimumSizeHint reflects the fonts and style the window will really use.
  ensurePolished();  // the controls' fonts and style, as they will be shown
  // The minimum only grows: with a minimum of 240x210 and a size hint of 300x180 it becomes
  // 300x210.
  setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
  resize(size().expandedTo(minimumSize()));
}

void TkqFormGenericStruct::FitIntoScreen() {
  const QWidget* main = MainForm();
  // A sub window is measured against the main window's screen; the main window itself, or any
  // window when there is no main window, against its own screen.
  const QScreen* at = main && main != this ? main->screen() : screen();
  if (!at || isMaximized() || isFullScreen()) return;
  const QSize room = at->availableGeometry().size().shrunkBy(ExpectedFrameMargins(*this));
  if (size().boundedTo(room) == size()) return;
  // The minimum is capped as well; otherwise it would keep resize from shrinking the window.
  // Example: 800x700 in room of 1000x600 becomes 800x600.
  setMinimumSize(minimumSize().boundedTo(room));
  resize(size().boundedTo(room));
}

void TkqFormGenericStruct::SetTitleBarButtons(Qt::WindowFlags AButtons) {
  // The system menu and close button are always present; AButtons only adds to them, so an empty
  // set (as the tip window uses) leaves just the close button.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | AButtons);
}

TkqStatusBar* TkqFormGenericStruct::AddStatusBar(const QString& AName,
                                                 const QList<int>& APanelWidths, int AHintPanel,
                                                 int AHintInterval) {
  auto* bar = new TkqStatusBar(this);
  bar->setObjectName(AName);
  for (int width : APanelWidths) bar->AddPanel(width);
  bar->SetAutoHint(true);
  bar->SetAutoHintInterval(AHintInterval);
  bar->SetAutoHintPanelIndex(AHintPanel);
  bar->SetAutoHintPanelSizeMax(true);
  setStatusBar(bar);
  return bar;
}

void TkqFormGenericStruct::ShowModal() {
  // The window deletes itself on close and its destroyed signal ends the loop, so the QPointer is
  // normally null afterwards and the window must not be touched.
  QPointer<TkqFormGenericStruct> self(this);
  QEventLoop loop;
  connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
  setWindowModality(Qt::ApplicationModal);
  show();
  loop.exec();
  if (self) self->setWindowModality(Qt::NonModal);
}

void TkqFormGenericStruct::OwnCreatePre() {
  // The flag is read once, at creation, so kqGenericShared.NextFormIsMain must already be set
  // before Create is called.
  FIsMainForm = kqGenericShared.NextFormIsMain;
  FGenericInitData = nullptr;
}

QString TkqFormGenericStruct::WindowFontName(const QStringList& APreferred,
                                             const QString& ASystemFamily,
                                             const QStringList& AInstalled) {
  QStringList candidates;
  // Duplicates are dropped case-insensitively and the system family comes last. Example: preferred
  // {"A","a"}, system "B", installed {"b"} gives candidates A, B and returns "B", the candidate's
  // spelling.
  for (const QString& name : APreferred + QStringList{ASystemFamily})
    if (!candidates.contains(name, Qt::CaseInsensitive)) candidates.append(name);
  for (const QString& name : candidates)
    if (AInstalled.contains(name, Qt::CaseInsensitive)) return name;
  return ASystemFamily;
}

void TkqFormGenericStruct::OwnCreatePostGUI() {
  const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  QFont chosen = font();
  chosen.setFamily(WindowFontName(kqAppFontsPreferred, system.family(), QFontDatabase::families()));
  // Only the family comes from the preference list; the point size always follows the system's
  // general font.
  chosen.setPointSizeF(system.pointSizeF());
  setFont(chosen);
}

void TkqFormGenericStruct::UpdateVisuals() {
  // Only windows with a place of their own (WA_Moved) that are neither maximised nor full screen
  // are checked.
  if (!testAttribute(Qt::WA_Moved) || isMaximized() || isFullScreen()) return;
  // The main window stays on the primary screen; the others go with the main window.
  const QWidget* main = FIsMainForm ? nullptr : MainForm();
  QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect frame = FormFrameGeometry(*this);
  if (area.contains(frame)) return;
  // The frame's centre moves to the area's centre and the size is kept. With the area centre at
  // (960,540) and the frame centre at (2000,500), the window moves by (-1040,40).
  move(pos() + area.center() - frame.center());
}

void TkqFormGenericStruct::keyPressEvent(QKeyEvent* AEvent) {
  // Esc (QKeySequence::Cancel) closes sub windows only; in the main window it falls through to the
  // normal key handling.
  if (!FIsMainForm && AEvent->matches(QKeySequence::Cancel)) {
    close();
    return;
  }
  // Enter presses a sub window's default button; the main window's belongs to its controls.
  if (HandleWindowKey(*this, *AEvent, !FIsMainForm)) return;
  QMainWindow::keyPressEvent(AEvent);
}

void TkqFormGenericStruct::showEvent(QShowEvent* AEvent) {
  FitMinimumToControls();
  FitIntoScreen();
  if (!FIsMainForm && !testAttribute(Qt::WA_Moved)) CentreOnMainForm();
  // Set only for placed windows, so moveEvent adjusts a frame exactly once, after the window
  // manager has framed it.
  FFramePending = testAttribute(Qt::WA_Moved);
  QMainWindow::showEvent(AEvent);
}

void TkqFormGenericStruct::CentreOnMainForm() {
  const QWidget* main = MainForm();
  // When the main window is hidden or minimised, the sub window keeps the place the window manager
  // gives it.
  if (main && main->isVisible() && !main->isMinimized()) CentreWindowOn(*this, *main);
}

// The place was chosen before the frame's size was known: a frame that now reaches off the
// screen, its title bar say, is moved onto it.
void TkqFormGenericStruct::moveEvent(QMoveEvent* AEvent) {
  QMainWindow::moveEvent(AEvent);
  // While the frame margins are still null the frame is unknown; the flag stays set until a move
  // arrives with real margins.
  if (!FFramePending || FormFrameMargins(*this).isNull() || isMaximized() || isFullScreen()) return;
  FFramePending = false;
  const QRect frame = FormFrameGeometry(*this);
  const QRect fitted = FrameFittedInto(frame, AvailableAreaHolding(frame, *this));
  if (fitted == frame) return;
  // The client area shrinks by the difference between the frame and the fitted rectangle, then the
  // frame's top-left goes to the fitted corner.
  resize(size() - frame.size() + fitted.size());
  MoveFrameTo(*this, fitted.topLeft(), FormFrameMargins(*this));
}
