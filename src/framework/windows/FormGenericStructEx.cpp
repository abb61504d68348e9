// TkqFormGenericStructEx: binding to the data module, texts during creation, state at the end.

#include "framework/windows/FormGenericStructEx.h"

#include <QEvent>

#include "foundation/Errors.h"
#include "framework/DataModuleGenericStruct.h"
#include "framework/GenericShared.h"
#include "framework/windows/DataModuleWindows.h"

TkqFormGenericStructEx::~TkqFormGenericStructEx() {
  // A window freed without being closed still leaves no reference behind.
  if (!FForgotten && FWindows) FWindows->FormBeingFreed(this);
}

void TkqFormGenericStructEx::OwnCreatePre() {
  TkqFormGenericStruct::OwnCreatePre();
  FDataModuleGenericStruct = GenericDataModule();
  // A throw here leaves Create's unique_ptr to free the window; FWindows is still null then, so
  // the destructor notifies nothing.
  if (!FDataModuleGenericStruct) throw EkqPointerRefNotAssigned();
  FWindows = dynamic_cast<TkqDataModuleWindows*>(FDataModuleGenericStruct->WindowLayer());
  if (!FWindows) throw EkqPointerRefNotAssigned();
  // The creation data is taken from the module at this step, before BuildForm runs.
  FGenericInitData = FWindows->FormCreateInitData();
  LanguageCulture_SetNativeOnce();
}

void TkqFormGenericStructEx::OwnCreatePostGUI() {
  TkqFormGenericStruct::OwnCreatePostGUI();
  LanguageCulture_SetNativeOnce_GUI();
  LanguageCulture_LoadCurrent_GUI();
}

TkqlgLanguageCompositeAll& TkqFormGenericStructEx::LanguageComposite() const {
  return FWindows->LanguageComposite();
}

bool TkqFormGenericStructEx::event(QEvent* AEvent) {
  // The base handles the close first, so a subclass's closeEvent can still refuse it; only an
  // accepted close of a self-deleting window is saved.
  const bool result = TkqFormGenericStruct::event(AEvent);
  if (AEvent->type() == QEvent::Close && AEvent->isAccepted() &&
      testAttribute(Qt::WA_DeleteOnClose) && !FForgotten)
    FormDestroy();
  return result;
}

void TkqFormGenericStructEx::FormDestroy() {
  // The flag is set before saving, so neither a later close nor the destructor reports the window
  // again.
  FForgotten = true;
  if (!FWindows) return;
  FWindows->TrySaveFormStates(*this);
  FWindows->TrySaveMiscGUI(*this);
  FWindows->FormBeingFreed(this);
}
