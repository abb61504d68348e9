#pragma once

// The native texts of the find and replace prompts, and their look-up. Main thread only, like
// the translation store.

#include <QString>

#include "localization/NativeTextTable.h"

class TkqlgLanguageController;

inline const QString kqSectionDialogsTexts = QStringLiteral("__MixedText__Dialogs__Texts__RS");

namespace DialogText {
constexpr TkqlgNativeText FindTextContinueTop = {
    u"DialogFindTextContinueTop", u"\"{dynDialogFindText}\" not found. Restart search from top?"};
constexpr TkqlgNativeText FindTextContinueBottom = {
    u"DialogFindTextContinueBottom",
    u"\"{dynDialogFindText}\" not found. Restart search from bottom?"};
constexpr TkqlgNativeText ReplaceTextContinue = {
    u"DialogReplaceTextContinue",
    u"Replace \"{dynDialogFindText}\" with \"{dynDialogReplaceText}\"?"};
constexpr TkqlgNativeText ReplaceTextAllDone = {
    u"DialogReplaceTextAllDone",
    u"Replaced \"{dynDialogFindText}\" with \"{dynDialogReplaceText}\" {dynDialogReplaceCount} "
    u"places!"};
}  // namespace DialogText

// Registers the find and replace prompts in section "__MixedText__Dialogs__Texts__RS"
// (syntax "__curly"; the callers set dynDialogFindText, dynDialogReplaceText and
// dynDialogReplaceCount before asking).
void SetNative_DialogsTexts(TkqlgLanguageController& AController, const QString& ATransID);

// The translated prompt from "UTF8_general.ini" through the default controller, placeholders
// filled from its template variables; the English text as written without a default
// controller.
QString DialogTextsText(const TkqlgNativeText& AText);
