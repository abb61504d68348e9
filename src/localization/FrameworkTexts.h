#pragma once

// TkqlgFrameworkTextData, and the framework's language set-up and native texts. Main thread only,
// like the translation store.

#include <QString>

class TkqlgLanguageController;

// The maker's data and the paths that the framework's texts, metadata and template variables
// name; the framework fills it at start-up.
struct TkqlgFrameworkTextData {
  QString ProgramName;     // the display name, also "ProgramNameShort"
  QString ProgramVersion;  // of the native metadata
  QString CompanyUrlFull;  // the maker's root web address without the final "/"
  QString SupportEmail;
  QString CompanyNameShort;
  QString CompanyNameLong;
  QString CopyrightTime;
  QString CopyrightHolders;
  QString AuthorName;   // of the native metadata
  QString LogFilePath;  // the program log's file name
  QString AppDataPath;  // the program folder
};

// Configures the store for the program: the translation folder, the language (matched by
// Get_Language_Match), the rules lgrTryAvoidTransBackendIfNative and lgrIgnoreEmptyGUIStrs,
// the store as the global default, "__curly" as the default syntax and the framework's
// template variables (not replacing existing ones). Returns the language id chosen, which the
// program options keep.
QString Config_Language_Framework(TkqlgLanguageController& AController, const QString& ATransRoot,
                                  const QString& ALanguage, const TkqlgFrameworkTextData& AData);

// Registers the framework's native texts: the dialog words, find and replace prompts, the
// HTML file type and the save question of "UTF8_general.ini"; the native metadata of the
// three translation files, dated now; the error and module texts of "UTF8_shared.ini".
void SetNative_Framework(TkqlgLanguageController& AController, const TkqlgFrameworkTextData& AData);

// Registers "DistributedBy" and "Copyright" (templated with "__curly") in ASection of
// "UTF8_shared.ini": the lines the about box shows and the tip and update windows also carry.
void SetNative_DistributedAndCopyright(TkqlgLanguageController& AController,
                                       const QString& ASection);
