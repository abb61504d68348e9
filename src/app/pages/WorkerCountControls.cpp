// The worker count group: label, linked edit and track bar.

#include "app/pages/WorkerCountControls.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

#include "batch/BatchSettings.h"
#include "controls/EdtLinked.h"

namespace {

// One step serves as both the page step and the tick interval, so PageUp and PageDown on the track
// bar move exactly one tick.
constexpr int kPageStep = 5;
constexpr int kEditWidth = 38;

}  // namespace

// Lays out a label above a row that holds the edit and the track bar. The track bar takes the
// row's spare width, while the edit keeps its fixed width. All four parts go back to the caller,
// so it can read and wire the controls.
TWorkerCountControls NewWorkerCountGroup(QWidget* AParent, const QString& AName,
                                         const QString& ACaption, int AValue) {
  auto* group = new QGroupBox(ACaption, AParent);
  group->setObjectName(AName);
  auto* layout = new QVBoxLayout(group);
  auto* label = new QLabel(QStringLiteral("Max worker threads active count"), group);
  label->setObjectName(QStringLiteral("lblMWT"));
  auto* edit = new QLineEdit(group);
  edit->setObjectName(QStringLiteral("edtMWT"));
  edit->setFixedWidth(kEditWidth);
  auto* trackBar = new QSlider(Qt::Horizontal, group);
  trackBar->setObjectName(QStringLiteral("tbrMWT"));
  // The track bar covers the whole allowed worker range taken from the batch settings, so any
  // value it can reach is one the settings accept.
  trackBar->setRange(kqMaxWorkerThreadsMin, kqMaxWorkerThreadsMax);
  trackBar->setPageStep(kPageStep);
  trackBar->setTickInterval(kPageStep);
  trackBar->setTickPosition(QSlider::TicksBelow);
  auto* row = new QHBoxLayout;
  row->addWidget(edit);
  row->addWidget(trackBar, 1);
  layout->addWidget(label);
  layout->addLayout(row);
  // The link is made only after both controls exist and sit in the layout, and AValue is then
  // loaded through it rather than set on either control alone.
  auto* linked = new TkqEdtLinked(*edit, *trackBar);
  linked->LoadValue(AValue);
  return {group, edit, trackBar, linked};
}
