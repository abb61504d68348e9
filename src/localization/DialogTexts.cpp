// The table of the find and replace prompts, and their look-up.

#include "localization/DialogTexts.h"

#include "localization/LanguageController.h"

namespace {

// The four find and replace prompts, registered together as one table. Their keys and English
// texts come from DialogText.
constexpr TkqlgNativeText kDialogsTexts[] = {
    DialogText::FindTextContinueTop,
    DialogText::FindTextContinueBottom,
    DialogText::ReplaceTextContinue,
    DialogText::ReplaceTextAllDone,
};

}  // namespace

void SetNative_DialogsTexts(TkqlgLanguageController& AController, const QString& ATransID) {
  SetNative_Table(AController, ATransID, kqSectionDialogsTexts, kDialogsTexts,
                  QStringLiteral("__curly"));
}

// Looked up on every call, in kqlgTransIDGeneral, through whatever controller is the global
// default at that moment. With none set, the English text comes back with its placeholders
// unfilled.
QString DialogTextsText(const TkqlgNativeText& AText) {
  const QString english = QString::fromUtf16(AText.Value);
  TkqlgLanguageController* store = TkqlgLanguageController::GlobalDefault();
  return store ? store->Get_TransResStr(kqlgTransIDGeneral, kqSectionDialogsTexts,
                                        QString::fromUtf16(AText.Key), english, true)
               : english;
}
