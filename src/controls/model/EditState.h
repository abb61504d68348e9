#pragma once

// TkqEditState: what the edit commands find on a control, as plain values that widget-free
// code can take (the action-state table). Any thread.

// What the edit commands find on a control.
struct TkqEditState {
  bool IsEdit = false;  // a line edit, a plain-text or a rich text edit
  bool IsMemo = false;  // a plain-text or rich text edit
  bool HasText = false;
  bool HasSel = false;
  bool ReadOnly = false;
  bool CanUndo = false;
  bool Wraps = false;
};
