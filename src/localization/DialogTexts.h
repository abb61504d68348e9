#pragma once

#include <QString>

class TkqlgLanguageController;

// Registers the find and replace prompts in section "__MixedText__Dialogs__Texts__RS"
// (syntax "__curly"; the callers set dynDialogFindText, dynDialogReplaceText and
// dynDialogReplaceCount before asking).
void SetNative_DialogsTexts(TkqlgLanguageController& AController, const QString& ATransID);
