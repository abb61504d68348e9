#pragma once

// TkqlgLanguageAssistantApplication: the application's reading order as a translatable text.
// Main thread only; the assistant does not own its controller.

#include "localization/LanguageAssistant.h"

// Under the prefix "____Application" and the key "Application.BiDiMode".
class TkqlgLanguageAssistantApplication : public TkqlgLanguageAssistant {
 public:
  explicit TkqlgLanguageAssistantApplication(TkqlgLanguageController& AController);

  // Registers the word of the application's layout direction: "LeftToRight" or "RightToLeft".
  void Save_Trans_BiDiMode(const QString& ATransID, const QString& ASection) const;
  // Loads the word without a default: "RightToLeft", "RightToLeftNoAlign" and
  // "RightToLeftReadingOnly" make the application right-to-left, any other text left-to-right.
  void Load_Trans_BiDiMode(const QString& ATransID, const QString& ASection) const;
};
