#pragma once

// TkqRichEdit: a plain-text edit with an optional gutter (line numbers and bars beside runs of
// non-empty lines), and the colouring of an edit's text in one of the highlight modes. Main
// thread only; the edit owns its gutter, the document owns its highlighter.

#include <QPlainTextEdit>

#include "controls/model/HighlightSpans.h"

class QPainter;

class TkqRichEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TkqRichEdit(QWidget* AParent = nullptr);

  bool DrawGutterLineNumbers() const { return FDrawGutterLineNumbers; }
  void SetDrawGutterLineNumbers(bool AValue);
  bool DrawGutterSectionRanges() const { return FDrawGutterSectionRanges; }
  void SetDrawGutterSectionRanges(bool AValue);

  // The height that shows every line of the text.
  int GetAutoSizeHeight() const;
  // The gutter's width, the 3-pixel gap to the text included; 0 without gutter.
  int GutterWidth() const;
  // Draws the gutter (AWidth wide, the gap excluded) for the lines visible now.
  void PaintGutter(QPainter& APainter, int AWidth) const;

 protected:
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  void UpdateGutter();

  bool FDrawGutterLineNumbers = false;
  bool FDrawGutterSectionRanges = false;
  QWidget* FGutter;
};

// Colours AEdit's text in AMode from now on, as it changes; AKeepFormat (HTML only) leaves text
// outside the tags in its own format. Colouring changes neither the text, its undo history, its
// selection nor its modified flag.
void HighlightRichEdit(QPlainTextEdit& AEdit, TkqHighlightMode AMode, bool AKeepFormat = false);
