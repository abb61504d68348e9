#pragma once

// The edit commands (cut, copy, paste, delete, select all, undo) applied to a control by its
// kind: line edits, plain and rich text edits, an editable combo box's line edit, and list
// views (a QTreeWidget). Other controls are left alone; what an edit control allows now, and
// whether the clipboard holds text, decide which commands are enabled. Main thread only.

#include "controls/model/EditState.h"

class QWidget;

TkqEditState EditStateOf(const QWidget* AControl);

// Whether the clipboard holds text (a file list too), learnt from the formats it offers alone:
// its data is not fetched, which may be large and held by another program.
bool ClipboardHoldsText();

// Each acts on AControl, or on the focused widget when AControl is null.
void EditActionCut(QWidget* AControl = nullptr);
void EditActionCopy(QWidget* AControl = nullptr);
void EditActionPaste(QWidget* AControl = nullptr);
// Deletes the selected text, or a list view's selected rows.
void EditActionDelete(QWidget* AControl = nullptr);
void EditActionSelectAll(QWidget* AControl = nullptr);
void EditActionUndo(QWidget* AControl = nullptr);
