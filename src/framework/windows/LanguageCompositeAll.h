#pragma once

// TkqlgLanguageCompositeAll: the translation store with every assistant, the one place where
// windows reach them. Main thread only; it owns the four GUI assistants and uses the program's
// language composite (store and stored-resources assistant), which outlives it.

#include <memory>

class TkqlgLanguageAssistantActions;
class TkqlgLanguageAssistantApplication;
class TkqlgLanguageAssistantControls;
class TkqlgLanguageAssistantMenus;
class TkqlgLanguageAssistantStoredResources;
class TkqlgLanguageComposite;
class TkqlgLanguageController;

class TkqlgLanguageCompositeAll {
 public:
  explicit TkqlgLanguageCompositeAll(TkqlgLanguageComposite& AComposite);
  ~TkqlgLanguageCompositeAll();

  TkqlgLanguageController* Core() const;
  TkqlgLanguageAssistantStoredResources* StoredRes() const;
  TkqlgLanguageAssistantApplication* Application() const { return FApplication.get(); }
  TkqlgLanguageAssistantActions* Actions() const { return FActions.get(); }
  TkqlgLanguageAssistantMenus* Menus() const { return FMenus.get(); }
  TkqlgLanguageAssistantControls* Controls() const { return FControls.get(); }

 private:
  TkqlgLanguageComposite& FComposite;
  std::unique_ptr<TkqlgLanguageAssistantApplication> FApplication;
  std::unique_ptr<TkqlgLanguageAssistantActions> FActions;
  std::unique_ptr<TkqlgLanguageAssistantMenus> FMenus;
  std::unique_ptr<TkqlgLanguageAssistantControls> FControls;
};
