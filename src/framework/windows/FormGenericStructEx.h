#pragma once

// TkqFormGenericStructEx: a window bound to the framework data module, whose texts are
// registered and loaded while it is made and whose state is saved when it goes. Main thread
// only; the data module and its window half outlive every such window.

#include <QPointer>

#include "framework/windows/DataModuleWindows.h"
#include "framework/windows/FormGenericStruct.h"

class TkqDataModuleGenericStruct;
class TkqlgLanguageCompositeAll;

// Creation: the module's native resource texts hook before the controls exist, the GUI texts
// registered from the fresh controls and the current language loaded, all before FormCreate.
// When the window's close is accepted it saves its placement and extra state and the module
// forgets it (TrySaveFormStates, TrySaveMiscGUI, FormBeingFreed), then it frees itself.
class TkqFormGenericStructEx : public TkqFormGenericStruct {
  Q_OBJECT

 public:
  ~TkqFormGenericStructEx() override;

  // Binds the window to kqGenericShared.DataModule and its window half (raises
  // EkqPointerRefNotAssigned without them), takes the creation data, then
  // LanguageCulture_SetNativeOnce.
  void OwnCreatePre() override;
  // The font, then LanguageCulture_SetNativeOnce_GUI and LanguageCulture_LoadCurrent_GUI.
  void OwnCreatePostGUI() override;

 protected:
  bool event(QEvent* AEvent) override;

  TkqDataModuleGenericStruct& DataModule() const { return *FDataModuleGenericStruct; }
  TkqDataModuleWindows& Windows() const { return *FWindows; }
  TkqlgLanguageCompositeAll& LanguageComposite() const;

 private:
  void FormDestroy();

  TkqDataModuleGenericStruct* FDataModuleGenericStruct = nullptr;
  QPointer<TkqDataModuleWindows> FWindows;
  bool FForgotten = false;
};
