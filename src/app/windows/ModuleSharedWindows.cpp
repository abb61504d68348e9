// TModuleSharedWindows: the program's window classes and references.

#include "app/windows/ModuleSharedWindows.h"

#include "app/ModuleShared.h"
#include "app/pages/FramePluginSetupRoot.h"
#include "app/windows/FormFront.h"
#include "app/windows/FormOptions.h"

TModuleSharedWindows::TModuleSharedWindows(TModuleShared& AModule)
    : TkqDataModuleWindows(AModule), FModuleShared(AModule) {
  SetFormFrontClass(FormClass<TFormFront>());
}

void TModuleSharedWindows::CreateFormOptions() {
  CreateFormNormal(&FFormOptions, FormClass<TFormOptions>(), nullptr, true, ModalFormDefault());
}

void TModuleSharedWindows::CreateFormFront_BeforeAppRun() {
  // The about box is given a pointer to FAboutRows, so the rows are kept in this member rather
  // than in a local that would end with the call.
  FAboutRows = FModuleShared.AboutDataLines().ToQStringList();
  FormAbout_InitData().DataGridStrSep = QStringLiteral(",");
  FormAbout_InitData().DataGridStrListRef = &FAboutRows;
  // The about data are set before the base call, which creates the main window.
  TkqDataModuleWindows::CreateFormFront_BeforeAppRun();
  EnsureNativeTranslationFiles();
}

QList<TkqFormGenericStructClass> TModuleSharedWindows::NativeTextFormClasses_Extra() {
  return {FormClass<TFormOptions>()};
}

void TModuleSharedWindows::LanguageCulture_SetNativeOnce_Extra() {
  // A temporary page exists only long enough to set its native texts once.
  TFramePluginSetupRoot page;
  page.LanguageCulture_SetNativeOnce_GUI();
}
