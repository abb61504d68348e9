#pragma once

// The worker count controls of the project settings and batch progress pages: a label, and a
// number edit linked to a track bar over the engine's worker range. Main thread only; the group
// box owns the controls.

#include <QString>

class QGroupBox;
class QLineEdit;
class QSlider;
class QWidget;
class TkqEdtLinked;

struct TWorkerCountControls {
  QGroupBox* Group;
  QLineEdit* Edit;       // edtMWT
  QSlider* TrackBar;     // tbrMWT: 1 to 81, page size 5, ticks every 5
  TkqEdtLinked* Linked;  // owned by the edit; leaving clamps to the maximum
};

// A group box AName with the caption ACaption holding the label lblMWT ("Max worker threads
// active count") above the edit and the track bar; the controls show AValue.
TWorkerCountControls NewWorkerCountGroup(QWidget* AParent, const QString& AName,
                                         const QString& ACaption, int AValue);
