// The table of the find and replace prompts.

#include "localization/DialogTexts.h"

#include "localization/NativeTextTable.h"

namespace {

constexpr TkqlgNativeText kDialogsTexts[] = {
    {u"DialogFindTextContinueTop", u"\"{dynDialogFindText}\" not found. Restart search from top?"},
    {u"DialogFindTextContinueBottom",
     u"\"{dynDialogFindText}\" not found. Restart search from bottom?"},
    {u"DialogReplaceTextContinue",
     u"Replace \"{dynDialogFindText}\" with \"{dynDialogReplaceText}\"?"},
    {u"DialogReplaceTextAllDone",
     u"Replaced \"{dynDialogFindText}\" with \"{dynDialogReplaceText}\" {dynDialogReplaceCount} "
     u"places!"},
};

}  // namespace

void SetNative_DialogsTexts(TkqlgLanguageController& AController, const QString& ATransID) {
  SetNative_Table(AController, ATransID, QStringLiteral("__MixedText__Dialogs__Texts__RS"),
                  kDialogsTexts, QStringLiteral("__curly"));
}
