#pragma once

// Text ports over the edit widgets, for find and replace. Main thread only; a port refers to
// its widget and must not outlive it.

#include <memory>

#include "controls/model/TextPort.h"

class QWidget;

// The port for an edit widget: a line edit, an editable combo box's line edit, a plain or a rich
// text edit (there a line break is one character, as in the edit's cursor positions); null for
// other widgets.
std::unique_ptr<TkqTextPort> TextPortFor(QWidget* AWidget);
