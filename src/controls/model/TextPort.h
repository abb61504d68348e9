#pragma once

// TkqTextPort: what find and replace need of an edit control: its text, its selection, and a
// way to replace the selection. Adapters bind it to the edit widgets. Main thread only, like the
// controls it stands for.

#include <QString>

// Positions are 0-based characters of Text(); a line break counts as the characters Text()
// holds for it.
class TkqTextPort {
 public:
  virtual ~TkqTextPort() = default;

  virtual QString Text() const = 0;
  virtual int SelStart() const = 0;
  virtual int SelLength() const = 0;
  // Selects ALength characters from AStart (0: the caret at AStart).
  virtual void SetSelection(int AStart, int ALength) = 0;
  // Replaces the selection as typing would (one undo step); the caret ends after the new text.
  virtual void ReplaceSelection(const QString& AText) = 0;
  // Whether the control is still there: a search asks questions, and the control may go while
  // one is open.
  virtual bool Alive() const { return true; }
};
