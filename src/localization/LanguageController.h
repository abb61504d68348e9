#pragma once

// The translation store: every text the program shows is asked for by translation file, section
// and key, with the English text written in code as the default. No lock: main thread only
// (windows, the data module, the message dialogs), never batch or worker threads. The composite
// owns the store; the store owns its cached documents, syntaxes and variables.

#include <QFlags>
#include <QString>
#include <functional>
#include <memory>

#include "foundation/CommonTypes.h"
#include "foundation/Errors.h"
#include "rtl/StringList.h"

class TMemIniFile;
class TkqlgLanguageAssistantStoredResources;
class TkqlgNativeTextsDeferred;
enum class TkqlgNativeWriteMode : quint8;

enum TkqlgRule : quint8 {
  // GUI lookups return their default while the compiled texts are active; resource lookups
  // with ADefSet return their default while the primary language is the native one.
  lgrTryAvoidTransBackendIfNative = 0x01,
  // Loading a document for writing in the native language deletes its files first.
  lgrDeleteTransBackendFirstIfNative = 0x02,
  // A key found in no document raises EkqNoTranslationFound.
  lgrThrowExceptIfNoTransAtAll = 0x04,
  // Empty native GUI texts are not registered, and GUI lookups never raise.
  lgrIgnoreEmptyGUIStrs = 0x08,
  // Every lookup returns an empty text.
  lgrAlwaysReturnEmptyStrs = 0x10,
};
Q_DECLARE_FLAGS(TkqlgRulesSet, TkqlgRule)
Q_DECLARE_OPERATORS_FOR_FLAGS(TkqlgRulesSet)

// Whether a language id may name a folder below the translation folder: one or more ASCII
// letters, digits, "-" and "_".
bool LanguageIdIsValid(const QString& ALanID);
// The name of ALanID's folder below AWorkRoot (a folder path ending in "/"): language ids
// compare without case, so "de-de" finds "de-DE/". ALanID itself when that folder exists or
// when none matches.
QString LanguageFolderName(const QString& AWorkRoot, const QString& ALanID);

// Why a document is wanted: to read from it, or to write native texts into it.
enum TkqlgOptTrans : quint8 { lgotUnknown, lgotGet, lgotSet };

// One placeholder syntax: the marks that open and close a variable name.
class TkqlgTemplateSystem : public TObject {
 public:
  QString MatchStart;
  QString MatchEnd;
};

// Computes a variable's text on demand from its name as found in the text.
using TkqlgTemplateStrEvent = std::function<QString(const QString& AVarName)>;

// One placeholder variable: a fixed text, or an event that computes it.
class TkqlgTemplateVariable : public TObject {
 public:
  QString ReplaceStr;
  TkqlgTemplateStrEvent ReplaceEvent;
};

// The "MetaData" section of one translation file.
struct TkqlgTransMetaData {
  QString Lingua_ID;
  QString Lingua_Desc;
  QString Author_Name;
  QString Author_Email;
  QString Author_WebUrl;
  QString Author_ThanksTo;
  QString Author_Comments;
  QString Document_LastUpdateDate;
  QString Document_LastUpdateProgram;
  QString Document_LastUpdateVersion;

  bool operator==(const TkqlgTransMetaData&) const = default;
};

BRINDLE_EXCEPTION(EkqNoTranslationFound, EkqException)

// The language the program's texts are written in.
inline const QString kqlgLanIDNative = QStringLiteral("en-us");

// The program's translation files.
inline const QString kqlgTransIDProgram = QStringLiteral("UTF8_program.ini");  // its own windows
inline const QString kqlgTransIDShared = QStringLiteral("UTF8_shared.ini");    // framework, module
inline const QString kqlgTransIDGeneral = QStringLiteral("UTF8_general.ini");  // shared words

// The description a translator gives a language, its metadata's Lingua_Desc: from the first of
// its program, shared and general files that has one. ALanguageFolder ends in "/"; empty when
// none has one.
QString LanguageDescription(const QString& ALanguageFolder);

// Called with every text asked for: the file id, the section and key as stored ("StrsRes" +
// section, key + "__Value"; "StrsGui" + section, key) and the default.
using TkqlgLookupEvent = std::function<void(const QString& ATransID, const QString& ASection,
                                            const QString& AKey, const QString& ADefault)>;

// Language ids are short tags such as "en-us" naming a folder below the work root (found
// without regard to case). File ids name one file in it: "UTF8_program.ini", "UTF8_shared.ini",
// "UTF8_general.ini". A translation id is language id + "|" + file id; the text operations
// take the file id alone and put the language in front themselves.
class TkqlgLanguageController : public TObject {
 public:
  TkqlgLanguageController();
  ~TkqlgLanguageController() override;

  // The controller made the default by Config_ControllerAsGlobalDefault, or nullptr.
  static TkqlgLanguageController* GlobalDefault();

  const QString& LanID_Native_CompiledConcept() const { return FLanID_Native_CompiledConcept; }
  const QString& LanID_Native_CompiledActive() const { return FLanID_Native_CompiledActive; }
  const QString& LanID_Primary() const { return FLanID_Primary; }

  // --- Configuration ---
  void Config_WorkRules(TkqlgRulesSet ARules);
  // The folder holding one folder per language; kept with a trailing "/".
  void Config_WorkRoot(const QString& ARoot);
  // ATest, except that "es" becomes "es-us" when that folder exists below the work root.
  QString Get_Language_Match(const QString& ATest) const;
  // Sets the language asked for. Choosing another language than the compiled one ends the
  // compiled texts for good. Clears the cache fully, or only of other languages.
  void Config_Language_Primary(const QString& APrimary, bool AForceClearCache);
  void Config_ControllerAsGlobalDefault();
  // From now on a native registration whose document is not loaded yet waits for its load, and
  // native files that the stamp file AStampPath shows to hold the waiting texts already are
  // loaded as they are (TkqlgNativeTextsDeferred); empty AStampPath: no stamp. Lookups and
  // flushes see the same documents as without. Not while lgrDeleteTransBackendFirstIfNative is
  // set.
  void Config_NativeTextsDeferred(const QString& AStampPath);
  // A stack of default placeholder syntax names (the bottom one is empty).
  void ConfTemplateDef_Push(const QString& ASysName);
  void ConfTemplateDef_Pop();
  // Registers a syntax; a name already registered keeps its marks.
  void AddTemplateSys(const QString& ASysName, const QString& AMatchStart,
                      const QString& AMatchEnd);
  // Registers a variable; an existing one takes the new text and event only with
  // AEditIfExists.
  void AddTemplateVar(const QString& AVarName, const QString& AReplaceStr,
                      const TkqlgTemplateStrEvent& AReplaceEvent, bool AEditIfExists);

  // --- Cache ---
  // Index of a full translation id in the cache, loading its document first when needed;
  // -1 only for lgotGet when no file of it exists (a miss is not cached).
  int EnsureCacheTrans(const QString& ATransID, TkqlgOptTrans AOptTrans);
  // Drops the documents of languages other than the primary and the native one.
  void ResetCachePartial();
  // Drops every document, the native registrations included.
  void ResetCacheFull();
  // Writes every cached document to its file as UTF-8 with signature, loading first those that
  // native texts wait for; failures are ignored.
  void FlushCacheFull();
  // Writes the native language's documents, as FlushCacheFull does; False when one could not
  // be written.
  bool FlushCacheNative();

  // --- Texts ---
  // Registers the native resource text of a key, with the name of the placeholder syntax to
  // apply to it (empty: none written).
  void Set_TransResStr_Native(const QString& ATransID, const QString& ASection, const QString& AKey,
                              const QString& AVal, const QString& ATmplSysName);
  // The resource text of a key: primary document, native document, else ADefStr unchanged.
  QString Get_TransResStr(const QString& ATransID, const QString& ASection, const QString& AKey,
                          const QString& ADefStr, bool ADefSet);
  // Registers ADefStr as native text (current default syntax) while the primary language is
  // the native one, then Get_TransResStr with ADefSet.
  QString Get_TransResStr_SetNative(const QString& ATransID, const QString& ASection,
                                    const QString& AKey, const QString& ADefStr);
  void Set_TransGuiStr_Native(const QString& ATransID, const QString& ASection, const QString& AKey,
                              const QString& AVal);
  // The GUI text of a key: primary document, native document, else ADef. No templates.
  QString Get_TransGuiStr(const QString& ATransID, const QString& ASection, const QString& AKey,
                          const QString& ADef);
  // Replaces the marked variables of a syntax in AStr in one pass from its start: each first
  // open mark and the first close mark after it enclose a name, replaced by its value (a name
  // without a value by itself, all its spellings by the first one's value); values are never
  // searched again.
  QString UseTemplateOnStr(const QString& ASysName, const QString& AStr) const;

  void Set_TransMetaData_Native(const QString& ATransID, const TkqlgTransMetaData& AMetaData);
  // The metadata of ALanID's file, else the primary's, else the native one's.
  TkqlgTransMetaData Get_TransMetaData(const QString& ALanID, const QString& ATransID);

  // Only the ASCII letters and digits of AKey, in order ("N&o to All" gives "NotoAll").
  static QString MakeKeySafe(const QString& AKey);

  // Every later lookup is told to AEvent (nullptr: none).
  void SetOnLookup(TkqlgLookupEvent AEvent) { FOnLookup = std::move(AEvent); }

 protected:
  QString FLanID_Native_CompiledConcept;
  QString FLanID_Native_CompiledActive;
  QString FLanID_Primary;
  TkqlgRulesSet FWork_Rules;
  QString FWork_Root;
  TStringList FTranslations{true};       // translation id -> owned TMemIniFile
  TStringList FTemplateSystems{true};    // syntax name -> owned TkqlgTemplateSystem
  TStringList FTemplateVariables{true};  // variable name -> owned TkqlgTemplateVariable
  TkqDynStringArray FTemplateSysDefaultsArr;
  TkqlgLookupEvent FOnLookup;
  std::unique_ptr<TkqlgNativeTextsDeferred> FNativeDeferred;

 private:
  QString ConfTemplateDef_Current() const;
  bool IsPrimaryNative() const;
  TMemIniFile* Document(int AIndex) const;
  // Writes a document to its file as UTF-8 with signature, making its folder; False when it
  // has no file or could not be written.
  static bool WriteDocument(TMemIniFile& ADocument);
  // Writes a value into the native document of file id ATransID, or keeps it for its load.
  void NativeWrite(const QString& ATransID, const QString& ASection, const QString& AKey,
                   const QString& AValue, TkqlgNativeWriteMode AMode);
  // Loads the documents that native registrations wait for.
  void LoadDeferred();
  // The first of the primary and the native document that holds AKey in ASection; an empty
  // value in another language's document is not translated yet and does not count.
  TMemIniFile* FindSource(const QString& ATransID, const QString& ASection, const QString& AKey);
  QString TemplateValue(const QString& AName) const;
};

// Owns the translation store of the program and the stored-resources assistant bound to it.
// The GUI text assistants join it in the layers that have windows.
class TkqlgLanguageComposite : public TObject {
 public:
  TkqlgLanguageComposite();
  ~TkqlgLanguageComposite() override;

  TkqlgLanguageController* Core() const { return FCore.get(); }
  TkqlgLanguageAssistantStoredResources* StoredRes() const { return FStoredRes.get(); }

 protected:
  std::unique_ptr<TkqlgLanguageController> FCore;
  // Declared after the store, so it goes first.
  std::unique_ptr<TkqlgLanguageAssistantStoredResources> FStoredRes;
};
