// TkqlgLanguageAssistant, TkqlgStoredString and the stored-resources assistant.

#include "localization/LanguageAssistant.h"

#include "localization/LanguageController.h"

namespace {

// Every stored string's key is its object name plus ".Str". Two objects with the same name in one
// section therefore share one text, and an unnamed object uses the key ".Str".
QString StrKey(const QObject& AObj) {
  return AObj.objectName() + QStringLiteral(".Str");
}

}  // namespace

void TkqlgLanguageAssistant::SaveText(const QString& ATransID, const QString& ASection,
                                      const QString& AKey, const QString& AValue) const {
  // The prefix keeps assistants apart within one document. Set_TransGuiStr_Native also puts
  // "StrsGui" in front, so section "Main" of the stored-resources assistant becomes
  // "StrsGui______StoredResMain".
  FController.Set_TransGuiStr_Native(ATransID, FPrefix + ASection, AKey, AValue);
}

QString TkqlgLanguageAssistant::LoadText(const QString& ATransID, const QString& ASection,
                                         const QString& AKey, const QString& ACurrent) const {
  // ACurrent is passed as the default, so it comes back unchanged when no document holds the key.
  return FController.Get_TransGuiStr(ATransID, FPrefix + ASection, AKey, ACurrent);
}

void TkqlgLanguageAssistant::SaveTexts(const QString& ATransID, const QString& ASection,
                                       const TkqlgGuiTexts& ATexts) const {
  for (const TkqlgGuiText& text : ATexts) SaveText(ATransID, ASection, text.Key, text.Value);
}

void TkqlgLanguageAssistant::LoadTexts(const QString& ATransID, const QString& ASection,
                                       const TkqlgGuiTexts& ATexts) const {
  // Apply is called for every text, including untranslated ones. An empty Apply throws
  // std::bad_function_call, so every entry needs one.
  for (const TkqlgGuiText& text : ATexts)
    text.Apply(LoadText(ATransID, ASection, text.Key, text.Value));
}

TkqlgStoredString::TkqlgStoredString(const QString& AName, const QString& AStr, QObject* AOwner)
    : QObject(AOwner), FStr(AStr) {
  // The object name is what StrKey builds the key from, so it must be set before the string is
  // saved or loaded.
  setObjectName(AName);
}

TkqlgLanguageAssistantStoredResources::TkqlgLanguageAssistantStoredResources(
    TkqlgLanguageController& AController)
    : TkqlgLanguageAssistant(AController, QStringLiteral("______StoredRes")) {}

void TkqlgLanguageAssistantStoredResources::Save_Trans_String(const QString& ATransID,
                                                              const QString& ASection,
                                                              const TkqlgStoredString* AObj) const {
  if (AObj) SaveText(ATransID, ASection, StrKey(*AObj), AObj->Str());
}

void TkqlgLanguageAssistantStoredResources::Load_Trans_String(const QString& ATransID,
                                                              const QString& ASection,
                                                              TkqlgStoredString* AObj) const {
  // The current text is the fallback, so the text keeps its value unless a translation exists. A
  // null object is ignored.
  if (AObj) AObj->SetStr(LoadText(ATransID, ASection, StrKey(*AObj), AObj->Str()));
}
