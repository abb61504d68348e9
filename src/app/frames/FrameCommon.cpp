// TFrameCommon: the frame protocol's base answers, the texts of a frame's controls, the
// start-up sequence and the focus leaving a frame that goes.

#include "app/frames/FrameCommon.h"

#include <QLayout>
#include <QVBoxLayout>

#include "framework/DataModuleGenericStruct.h"
#include "framework/GenericShared.h"
#include "framework/windows/DataModuleWindows.h"
#include "framework/windows/LanguageAssistantControls.h"
#include "framework/windows/LanguageCompositeAll.h"
#include "localization/LanguageController.h"

namespace {

TkqlgLanguageAssistantControls* ControlsAssistant() {
  TkqDataModuleGenericStruct* module = GenericDataModule();
  auto* windows = module ? dynamic_cast<TkqDataModuleWindows*>(module->WindowLayer()) : nullptr;
  return windows ? windows->LanguageComposite().Controls() : nullptr;
}

}  // namespace

// Starts hidden so every start-up step runs on an invisible widget; FrameStartUp calls show() only
// after the translated texts are loaded.
TFrameCommon::TFrameCommon(QWidget* AParent) : QWidget(AParent) {
  hide();
}

// findChild searches all descendants, so controls nested inside group boxes or splitters are found
// by their object name alone.
void TFrameCommon::SaveTransControls(const QString& ASection, const QStringList& ANames) {
  if (TkqlgLanguageAssistantControls* assistant = ControlsAssistant())
    for (const QString& name : ANames)
      assistant->Save_Trans_Control(kqlgTransIDProgram, ASection, findChild<QWidget*>(name));
}

void TFrameCommon::LoadTransControls(const QString& ASection, const QStringList& ANames) {
  if (TkqlgLanguageAssistantControls* assistant = ControlsAssistant())
    for (const QString& name : ANames)
      assistant->Load_Trans_Control(kqlgTransIDProgram, ASection, findChild<QWidget*>(name));
}

void FrameStartUp(TFrameCommon& AFrame, QWidget& AParent) {
  AFrame.setParent(&AParent);
  QLayout* layout = AParent.layout();
  // A parent without a layout gets a zero-margin vertical one. An existing layout is reused, so
  // the frame is appended after whatever that layout already holds.
  if (!layout) {
    layout = new QVBoxLayout(&AParent);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  layout->addWidget(&AFrame);
  AFrame.DoInitFrame();
  AFrame.LanguageCulture_SetNativeOnce_GUI();
  AFrame.PrepareFrame();
  AFrame.CommonEndLoadFrame();
  AFrame.SoonShowFrame();
  // Translated texts load after SoonShowFrame and before show(), so the first visible paint
  // already carries them.
  AFrame.LanguageCulture_LoadCurrent_GUI();
  AFrame.show();
  // Runs after show(), so geometry and widget sizes are real when JustShownFrame measures them.
  AFrame.JustShownFrame();
}

void MoveFocusOutOfFrame(const QWidget& AFrame, QWidget& ATo) {
  // Asks the frame's own window for its focus widget. A frame in an inactive window still gives up
  // that window's remembered focus.
  const QWidget* focus = AFrame.window()->focusWidget();
  if (focus && AFrame.isAncestorOf(focus)) ATo.setFocus(Qt::OtherFocusReason);
}
