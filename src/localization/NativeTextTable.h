#pragma once

// TkqlgNativeText and SetNative_Table: native texts written in code as tables and registered in
// one call. The tables are constants; registering is main thread only, like the translation store.

#include <QString>
#include <span>

class TkqlgLanguageController;

// One native (English) resource text as written in code.
struct TkqlgNativeText {
  const char16_t* Key;
  const char16_t* Value;
};

// Registers every text of a table in one section of a translation file, in table order,
// each with the placeholder syntax ATmplSysName (empty: none).
void SetNative_Table(TkqlgLanguageController& AController, const QString& ATransID,
                     const QString& ASection, std::span<const TkqlgNativeText> ATexts,
                     const QString& ATmplSysName = QString());
