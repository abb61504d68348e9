#pragma once

// The texts of the plug-in information page: release states, categories and grid row rules.
// Looked up in section "__MixedText__FrontMain" of "UTF8_program.ini" through the global default
// translation store (the English texts without one); main thread only.

#include <brindle/plugin.h>

#include <QString>

class TkqlgLanguageController;

// The stability word of the first of the bits 1, 2, 4; a blank and "alpha" (8) or else "beta"
// (0x10); "."; a blank and the remark of 0x20 or else 0x40. 0x32 gives "Usable beta. Some parts
// not intended for production use", 0 a lone ".".
QString ReleaseStateToText(quint32 ReleaseState);
// The name of a category; ACurrentText for a value without one.
QString PluginCategoryToText(TPluginCategory PluginCategory, const QString& ACurrentText);
// One text of the section by its key (the English text when the store has none).
QString PluginInfoText(const QString& AKey);
// Registers the English texts of the section, those of GridIgnoreRowsToText included.
void SetNative_PluginInfoTexts(TkqlgLanguageController& AController, const QString& ATransID);
