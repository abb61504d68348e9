// TkqlgLanguageCompositeAll: the GUI assistants bound to the program's store.

#include "framework/windows/LanguageCompositeAll.h"

#include "framework/windows/LanguageAssistantActions.h"
#include "framework/windows/LanguageAssistantApplication.h"
#include "framework/windows/LanguageAssistantControls.h"
#include "framework/windows/LanguageAssistantMenus.h"
#include "localization/LanguageController.h"

// All four assistants are built on the same controller, dereferenced from the composite, so the
// composite must already have its core here. The assistants do not own that controller.
TkqlgLanguageCompositeAll::TkqlgLanguageCompositeAll(TkqlgLanguageComposite& AComposite)
    : FComposite(AComposite),
      FApplication(std::make_unique<TkqlgLanguageAssistantApplication>(*AComposite.Core())),
      FActions(std::make_unique<TkqlgLanguageAssistantActions>(*AComposite.Core())),
      FMenus(std::make_unique<TkqlgLanguageAssistantMenus>(*AComposite.Core())),
      FControls(std::make_unique<TkqlgLanguageAssistantControls>(*AComposite.Core())) {}

// The destructor is defaulted here, where the four assistant types are complete, so the unique_ptr
// members can destroy them.
TkqlgLanguageCompositeAll::~TkqlgLanguageCompositeAll() = default;

// This forwards on each call instead of caching, so it always returns the composite's current
// core.
TkqlgLanguageController* TkqlgLanguageCompositeAll::Core() const {
  return FComposite.Core();
}

TkqlgLanguageAssistantStoredResources* TkqlgLanguageCompositeAll::StoredRes() const {
  return FComposite.StoredRes();
}
