// TkqStatusBar: panels, hints and the status tips of its window.

#include "controls/StatusBar.h"

#include <QEvent>
#include <QLabel>
#include <QStatusTipEvent>
#include <algorithm>

TkqStatusBar::TkqStatusBar(QWidget* AParent)
    : QStatusBar(AParent),
      FHints(FTimer, [this](const QString& AText) { ShowAutoHintText(AText); }) {
  FQTimer.setSingleShot(true);
  // The single-shot expiry hands control back to FHints, which decides what is shown next.
  connect(&FQTimer, &QTimer::timeout, this, [this] { FHints.TimerTick(); });
  // This is also called from showEvent, because the bar may get another window after it is
  // created.
  WatchWindow();
}

int TkqStatusBar::AddPanel(int AWidth) {
  auto* panel = new QLabel(this);
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFrameShadow(QFrame::Sunken);
  FPanels.append(panel);
  FPanelWidths.append(AWidth);
  addPermanentWidget(panel);
  ApplyPanelStretch();
  return int(FPanels.size()) - 1;
}

void TkqStatusBar::SetPanelWidth(int AIndex, int AWidth) {
  // An index out of range or an unchanged width is ignored.
  if (AIndex < 0 || AIndex >= FPanels.size() || FPanelWidths[AIndex] == AWidth) return;
  FPanelWidths[AIndex] = AWidth;
  ApplyPanelStretch();
}

QString TkqStatusBar::PanelText(int AIndex) const {
  const QLabel* panel = Panel(AIndex);
  return panel ? panel->text() : QString();
}

void TkqStatusBar::SetPanelText(int AIndex, const QString& AText) {
  if (QLabel* panel = Panel(AIndex)) panel->setText(AText);
}

void TkqStatusBar::SetSimplePanel(bool AValue) {
  FSimplePanel = AValue;
  // In simple mode the panels are hidden, so the message line spans the bar.
  for (QLabel* panel : FPanels) panel->setVisible(!AValue);
}

void TkqStatusBar::SetAutoHintPanelIndex(int AValue) {
  FAutoHintPanelIndex = AValue;
  ApplyPanelStretch();
}

void TkqStatusBar::SetAutoHintPanelSizeMax(bool AValue) {
  FAutoHintPanelSizeMax = AValue;
  ApplyPanelStretch();
}

void TkqStatusBar::SetAutoHintDef(const QString& AValue) {
  FHints.SetAutoHintDef(AValue);
  FHints.ShowDefault();
}

void TkqStatusBar::ShowAutoHintText(const QString& AText) {
  if (FSimplePanel || FPanels.isEmpty()) {
    if (AText.isEmpty())
      clearMessage();
    else
      showMessage(AText);
  } else {
    // An index out of range, such as the default -1, drops the hint, because Panel returns null.
    SetPanelText(FAutoHintPanelIndex, AText);
  }
}

// The hint panel stretches over the free width; every other panel keeps its own width.
void TkqStatusBar::ApplyPanelStretch() {
  for (int i = 0; i < FPanels.size(); ++i) {
    QLabel* panel = FPanels[i];
    const bool stretch = FAutoHintPanelSizeMax && i == FAutoHintPanelIndex;
    // The panel is removed and inserted again at its index, because the stretch factor is given
    // only when a widget is added.
    removeWidget(panel);
    insertPermanentWidget(i, panel, stretch ? 1 : 0);
    if (stretch) {
      panel->setMinimumWidth(0);
      panel->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
      // A negative width becomes a fixed width of 0, and the next line hides the panel; a
      // stretched hint panel shows anyway.
      panel->setFixedWidth(std::max(0, FPanelWidths[i]));
    }
    panel->setVisible(stretch || FPanelWidths[i] >= 0);
  }
}

void TkqStatusBar::showEvent(QShowEvent* AEvent) {
  QStatusBar::showEvent(AEvent);
  WatchWindow();
}

void TkqStatusBar::WatchWindow() {
  QWidget* window = this->window();
  // A bar without a parent is its own window and has nothing to watch.
  if (window == FWatchedWindow || window == this) return;
  if (FWatchedWindow) FWatchedWindow->removeEventFilter(this);
  FWatchedWindow = window;
  FWatchedWindow->installEventFilter(this);
}

bool TkqStatusBar::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (FAutoHint && AWatched == FWatchedWindow && AEvent->type() == QEvent::StatusTip) {
    SetAutoHintText(static_cast<QStatusTipEvent*>(AEvent)->tip());
    // The tip is consumed so the window does not handle it as well.
    return true;
  }
  return QStatusBar::eventFilter(AWatched, AEvent);
}
