// The framework's window classes.

#include "framework/windows/FrameworkWindows.h"

#include "framework/windows/DataModuleWindows.h"
#include "framework/windows/FormAbout.h"
#include "framework/windows/FormCheckHelp.h"
#include "framework/windows/FormCheckUpdates.h"
#include "framework/windows/FormTipOfDay.h"

// Each call hands the windows module the form type for one of its four slots through FormClass.
// The calls touch separate setters, so their order does not matter.
void RegisterFrameworkWindows(TkqDataModuleWindows& AWindows) {
  AWindows.SetFormAboutClass(FormClass<TkqFormAbout>());
  AWindows.SetFormTipOfDayClass(FormClass<TkqFormTipOfDay>());
  AWindows.SetFormCheckUpdatesClass(FormClass<TkqFormCheckUpdates>());
  AWindows.SetFormCheckHelpClass(FormClass<TkqFormCheckHelp>());
}
