// SetNative_Table: registers a table of native texts in the translation store.

#include "localization/NativeTextTable.h"

#include "localization/LanguageController.h"

void SetNative_Table(TkqlgLanguageController& AController, const QString& ATransID,
                     const QString& ASection, std::span<const TkqlgNativeText> ATexts,
                     const QString& ATmplSysName) {
  for (const TkqlgNativeText& text : ATexts)
    AController.Set_TransResStr_Native(ATransID, ASection, QString::fromUtf16(text.Key),
                                       QString::fromUtf16(text.Value), ATmplSysName);
}
