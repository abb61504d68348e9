#pragma once

// Text ports over the edit widgets, for find and replace. Main thread only; a port watches its
// widget, which may go while a search asks a question: a port without it shows no text and
// changes nothing.

#include <memory>

#include "controls/model/TextPort.h"

class QWidget;

// The port for an edit widget: a line edit, an editable combo box's line edit, a plain or a rich
// text edit (there a line break is one character, as in the edit's cursor positions); null for
// other widgets.
std::unique_ptr<TkqTextPort> TextPortFor(QWidget* AWidget);
