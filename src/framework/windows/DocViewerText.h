#pragma once

// TkqdvViewerText: the plain-text viewer of the document viewer host, a memo that fills the
// host's container. Main thread only; the viewer owns its memo (the container frees it first
// when the container goes first).

#include <QPlainTextEdit>
#include <QPointer>

#include "framework/windows/DocViewer.h"

class TkqdvViewerText : public TkqdvViewer {
  Q_OBJECT

 public:
  TkqdvViewerText();
  ~TkqdvViewerText() override;

  void ViewerInit() override;
  // Shows the memo, with the file's text when Path names an existing file.
  void ViewerOpen() override;
  // A visible memo is hidden and emptied.
  void Clean() override;
  void Top() override;
  void Bottom() override;
  void PageUp() override;
  void PageDown() override;
  void LineUp() override;
  void LineDown() override;
  QString GetDocumentAsStr() const override;
  void SetDocumentAsStr(const QString& AStr) override;

  QPlainTextEdit* Memo() const { return FMemo; }

 private:
  void Scroll(int AAction);

  QPointer<QPlainTextEdit> FMemo;
};
