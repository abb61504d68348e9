// TkqdvViewerText: a memo placed in the host's container.

#include "framework/windows/DocViewerText.h"

#include <QFileInfo>
#include <QLayout>
#include <QScrollBar>

#include "foundation/Files.h"

// The memo is created without a parent, and ViewerInit later moves it into the host's container.
// FNavSupports lists the six moves that the scroll methods below carry out.
TkqdvViewerText::TkqdvViewerText() : FMemo(new QPlainTextEdit) {
  FMemo->setObjectName(QStringLiteral("memoViewerText"));
  FNavSupports = {nsNextPage, nsPriorPage, nsTop, nsBottom, nsNextLine, nsPriorLine};
}

// FMemo is a QPointer, so when the container has already deleted the memo it reads null and this
// delete does nothing.
TkqdvViewerText::~TkqdvViewerText() {
  delete FMemo;
}

// The memo stays hidden until ViewerOpen. Without a parent container it is left where it is,
// unplaced.
void TkqdvViewerText::ViewerInit() {
  FMemo->hide();
  if (!FParent) return;
  FMemo->setParent(FParent);
  if (QLayout* layout = FParent->layout()) layout->addWidget(FMemo);
}

void TkqdvViewerText::ViewerOpen() {
  FMemo->show();
  if (QFileInfo(FPath).isFile()) FMemo->setPlainText(FileLoadText(FPath));
}

void TkqdvViewerText::Clean() {
  // Only a visible memo, one that was opened and not yet cleaned, is touched, so a second Clean in
  // a row does nothing.
  if (!FMemo->isVisible()) return;
  FMemo->hide();
  FMemo->clear();
}

void TkqdvViewerText::Scroll(int AAction) {
  // AAction must be a QAbstractSlider::SliderAction value. Each move method passes one, and the
  // scroll bar applies it with its own single and page steps.
  FMemo->verticalScrollBar()->triggerAction(QAbstractSlider::SliderAction(AAction));
}

void TkqdvViewerText::Top() {
  Scroll(QAbstractSlider::SliderToMinimum);
}
void TkqdvViewerText::Bottom() {
  Scroll(QAbstractSlider::SliderToMaximum);
}
void TkqdvViewerText::PageUp() {
  Scroll(QAbstractSlider::SliderPageStepSub);
}
void TkqdvViewerText::PageDown() {
  Scroll(QAbstractSlider::SliderPageStepAdd);
}
void TkqdvViewerText::LineUp() {
  Scroll(QAbstractSlider::SliderSingleStepSub);
}
void TkqdvViewerText::LineDown() {
  Scroll(QAbstractSlider::SliderSingleStepAdd);
}

QString TkqdvViewerText::GetDocumentAsStr() const {
  return FMemo->toPlainText();
}

void TkqdvViewerText::SetDocumentAsStr(const QString& AStr) {
  FMemo->setPlainText(AStr);
}
