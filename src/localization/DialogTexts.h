#pragma once

// The native texts of the find and replace prompts. Main thread only, like the translation store.

#include <QString>

class TkqlgLanguageController;

// Registers the find and replace prompts in section "__MixedText__Dialogs__Texts__RS"
// (syntax "__curly"; the callers set dynDialogFindText, dynDialogReplaceText and
// dynDialogReplaceCount before asking).
void SetNative_DialogsTexts(TkqlgLanguageController& AController, const QString& ATransID);
