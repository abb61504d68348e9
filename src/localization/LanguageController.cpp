// TkqlgLanguageController: the document cache, native registrations, look-ups, placeholders and
// metadata of the translation store. Main thread only.

#include "localization/LanguageController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

#include "foundation/Files.h"
#include "foundation/IniHelpers.h"
#include "foundation/Paths.h"
#include "foundation/StringPrimitives.h"
#include "localization/LanguageAssistant.h"
#include "localization/NativeTextsDeferred.h"
#include "rtl/IniFile.h"
#include "rtl/SysUtils.h"

namespace {

// A file id that starts with this prefix (any letter case) has only a UTF-8 file. Any other file
// id gets the prefix put in front for its UTF-8 file name.
const QString kUtf8Prefix = QStringLiteral("UTF8_");
// Resource texts live in "StrsRes" plus the caller's section. For example, section
// "__MixedText__DateTime" and key "GenericDay" are stored as "GenericDay__Value" in
// "StrsRes__MixedText__DateTime".
const QString kSectionRes = QStringLiteral("StrsRes");
const QString kSectionGui = QStringLiteral("StrsGui");
const QString kSectionMeta = QStringLiteral("MetaData");
const QString kKeyValueSuffix = QStringLiteral("__Value");
// Holds the name of the template system to apply to the "__Value" text of the same key.
const QString kKeyTemplateSuffix = QStringLiteral("__Template");
const QString kLinguaIdKey = QStringLiteral("Lingua_ID");

// A pointer to a member lets this one table drive both the writing and the reading of every
// metadata field.
struct MetaField {
  const char16_t* Name;
  QString TkqlgTransMetaData::*Field;
};

// Set_TransMetaData_Native writes the fields in this order.
constexpr MetaField kMetaFields[] = {
    {u"Lingua_ID", &TkqlgTransMetaData::Lingua_ID},
    {u"Lingua_Desc", &TkqlgTransMetaData::Lingua_Desc},
    {u"Author_Name", &TkqlgTransMetaData::Author_Name},
    {u"Author_Email", &TkqlgTransMetaData::Author_Email},
    {u"Author_WebUrl", &TkqlgTransMetaData::Author_WebUrl},
    {u"Author_ThanksTo", &TkqlgTransMetaData::Author_ThanksTo},
    {u"Author_Comments", &TkqlgTransMetaData::Author_Comments},
    {u"Document_LastUpdateDate", &TkqlgTransMetaData::Document_LastUpdateDate},
    {u"Document_LastUpdateProgram", &TkqlgTransMetaData::Document_LastUpdateProgram},
    {u"Document_LastUpdateVersion", &TkqlgTransMetaData::Document_LastUpdateVersion},
};

// Set by Config_ControllerAsGlobalDefault and cleared by that controller's destructor, so
// GlobalDefault never returns a destroyed controller.
TkqlgLanguageController* gDefaultController = nullptr;

bool IsFile(const QString& APath) {
  return !APath.isEmpty() && QFileInfo(APath).isFile();
}

// Builds a cache key in the form "de|Foo.ini". TransLanID and TransFileID split it at the first
// bar.
QString TransIdOf(const QString& ALanID, const QString& AFileID) {
  return ALanID + u'|' + AFileID;
}

// The language id of a translation id: the text before the first "|" (empty without one).
QString TransLanID(const QString& ATransID) {
  // Positions are 1-based, as the bar > 0 test and the copy starting at 1 show. For "de|Foo.ini"
  // the bar is at 3, giving "de". For "|Foo.ini" the bar is at 1 and the language id is empty.
  const int bar = XpalPos(QStringLiteral("|"), ATransID);
  return bar > 0 ? XpalCopyRange(ATransID, 1, bar - 1) : QString();
}

// The file id of a translation id: the text after the first "|" (all of it without one).
QString TransFileID(const QString& ATransID) {
  const int bar = XpalPos(QStringLiteral("|"), ATransID);
  return bar > 0 ? XpalCopyFrom(ATransID, bar + 1) : ATransID;
}

}  // namespace

// Only ASCII letters, digits, "-" and "_" are allowed, so a language id can hold no dot or path
// separator. An empty id is rejected.
bool LanguageIdIsValid(const QString& ALanID) {
  return !ALanID.isEmpty() && std::all_of(ALanID.begin(), ALanID.end(), [](QChar c) {
    return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'-' || c == u'_');
  });
}

QString LanguageFolderName(const QString& AWorkRoot, const QString& ALanID) {
  // An exact folder name wins. Otherwise the first folder, in name order, that matches the id
  // case-insensitively is used. Hidden folders count. When nothing matches, the id is returned
  // unchanged. AWorkRoot must end with a delimiter.
  if (ALanID.isEmpty() || QFileInfo(AWorkRoot + ALanID).isDir()) return ALanID;
  const QStringList folders =
      QDir(AWorkRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  for (const QString& folder : folders)
    if (SameText(folder, ALanID)) return folder;
  return ALanID;
}

QString LanguageDescription(const QString& ALanguageFolder) {
  // The first file, in this order, whose trimmed Lingua_Desc is non-empty gives the description.
  // ALanguageFolder must end with a delimiter.
  for (const QString& file : {kqlgTransIDProgram, kqlgTransIDShared, kqlgTransIDGeneral}) {
    if (!IsFile(ALanguageFolder + file)) continue;
    TMemIniFile document;
    IniFromText(document, FileLoadStrUtf8Text(ALanguageFolder + file));
    QString description =
        document.ReadString(kSectionMeta, QStringLiteral("Lingua_Desc"), QString()).trimmed();
    if (!description.isEmpty()) return description;
  }
  return QString();
}

namespace {

// The files a translation id may be read from. A file id with the "UTF8_" prefix has only
// the UTF-8 file; any other also the plain file, read as UTF-16LE when the UTF-8 one is
// missing. Documents are always bound to the UTF-8 file, so a flushed document is read back
// from the file it was written to.
struct TransFiles {
  QString Utf8Path;
  QString PlainPath;  // empty when the file id has the prefix
};

// No files for a language id that could name a folder outside the work root.
TransFiles CandidateFiles(const QString& AWorkRoot, const QString& ATransID) {
  // With root "/r/", "de|Foo.ini" gives "/r/de/UTF8_Foo.ini" and "/r/de/Foo.ini".
  // "de|utf8_Foo.ini" gives only "/r/de/utf8_Foo.ini". An empty language id reads from the root
  // itself.
  const QString lanID = TransLanID(ATransID);
  // An invalid id gives two empty paths. LoadDocument then builds an empty document with no file
  // name, and WriteDocument never writes it.
  if (!lanID.isEmpty() && !LanguageIdIsValid(lanID)) return {};
  const QString fileID = TransFileID(ATransID);
  const QString folder =
      lanID.isEmpty() ? AWorkRoot : AWorkRoot + LanguageFolderName(AWorkRoot, lanID) + u'/';
  // Compares the first five characters of the file id with the prefix, ignoring case.
  if (SameText(XpalCopyRange(fileID, 1, kUtf8Prefix.size()), kUtf8Prefix))
    return {folder + fileID, QString()};
  return {folder + kUtf8Prefix + fileID, folder + fileID};
}

std::unique_ptr<TMemIniFile> LoadDocument(const TransFiles& AFiles) {
  QString text;
  // The UTF-8 file is preferred. The plain file is read only when the UTF-8 file is missing.
  if (IsFile(AFiles.Utf8Path))
    text = FileLoadStrUtf8Text(AFiles.Utf8Path);
  else if (IsFile(AFiles.PlainPath))
    text = FileLoadStrW(AFiles.PlainPath);
  auto document = std::make_unique<TMemIniFile>();
  // Missing or empty files give an empty document rather than a failure.
  if (!text.isEmpty()) IniFromText(*document, text);
  // The document is bound to the UTF-8 path even when its text came from the plain file, so a
  // flush writes the UTF-8 file.
  document->Rename(AFiles.Utf8Path, false);
  return document;
}

}  // namespace

TkqlgLanguageController::TkqlgLanguageController()
    : FLanID_Native_CompiledConcept(kqlgLanIDNative),
      FLanID_Native_CompiledActive(kqlgLanIDNative),
      FLanID_Primary(kqlgLanIDNative) {
  // All three lists are sorted, case-insensitive and ignore duplicates. Find is therefore a sorted
  // search, and "DE|x" and "de|x" share one cached document.
  for (TStringList* list : {&FTranslations, &FTemplateSystems, &FTemplateVariables}) {
    list->SetSorted(true);
    list->SetDuplicates(dupIgnore);
    list->SetCaseSensitive(false);
  }
  AddTemplateSys(QStringLiteral("__curly"), QStringLiteral("{"), QStringLiteral("}"));
  AddTemplateSys(QStringLiteral("__sharp"), QStringLiteral("#"), QStringLiteral("#"));
  AddTemplateSys(QStringLiteral("__dollar"), QStringLiteral("$"), QStringLiteral("$"));
  // The stack starts with an empty name, so ConfTemplateDef_Current yields "no template system"
  // until a name is pushed. A Pop on this bottom entry also removes it, which still gives an empty
  // current name.
  FTemplateSysDefaultsArr.append(QString());
}

TkqlgLanguageController::~TkqlgLanguageController() {
  if (gDefaultController == this) gDefaultController = nullptr;
}

TkqlgLanguageController* TkqlgLanguageController::GlobalDefault() {
  return gDefaultController;
}

// --- Configuration ---------------------------------------------------------------------------

void TkqlgLanguageController::Config_WorkRules(TkqlgRulesSet ARules) {
  FWork_Rules = ARules;
}

void TkqlgLanguageController::Config_WorkRoot(const QString& ARoot) {
  // A trailing delimiter is required because folder and file names are appended to the root by
  // plain concatenation.
  FWork_Root = PathAddDelim(ARoot);
}

QString TkqlgLanguageController::Get_Language_Match(const QString& ATest) const {
  QString spanishUS = QStringLiteral("es-us");
  // Only "es" is remapped. It becomes "es-us" when the work root exists and holds a folder
  // matching "es-us" case-insensitively; every other id is returned as given.
  if (ATest == QStringLiteral("es") && !FWork_Root.isEmpty() && QFileInfo(FWork_Root).isDir() &&
      QFileInfo(FWork_Root + LanguageFolderName(FWork_Root, spanishUS)).isDir())
    return spanishUS;
  return ATest;
}

void TkqlgLanguageController::Config_Language_Primary(const QString& APrimary,
                                                      bool AForceClearCache) {
  FLanID_Primary = APrimary;
  // Once cleared, nothing in this file sets it again, so Get_TransGuiStr stops answering with the
  // caller's default under lgrTryAvoidTransBackendIfNative.
  if (!SameText(FLanID_Native_CompiledActive, APrimary)) FLanID_Native_CompiledActive.clear();
  // A full reset also drops the deferred native texts. A partial reset keeps the primary and
  // native documents.
  if (AForceClearCache)
    ResetCacheFull();
  else
    ResetCachePartial();
}

void TkqlgLanguageController::Config_ControllerAsGlobalDefault() {
  gDefaultController = this;
}

void TkqlgLanguageController::Config_NativeTextsDeferred(const QString& AStampPath) {
  // Replaces any earlier deferred store and whatever it held.
  FNativeDeferred = std::make_unique<TkqlgNativeTextsDeferred>(AStampPath);
}

void TkqlgLanguageController::ConfTemplateDef_Push(const QString& ASysName) {
  FTemplateSysDefaultsArr.append(ASysName);
}

void TkqlgLanguageController::ConfTemplateDef_Pop() {
  if (!FTemplateSysDefaultsArr.isEmpty()) FTemplateSysDefaultsArr.removeLast();
}

QString TkqlgLanguageController::ConfTemplateDef_Current() const {
  return FTemplateSysDefaultsArr.isEmpty() ? QString() : FTemplateSysDefaultsArr.last();
}

void TkqlgLanguageController::AddTemplateSys(const QString& ASysName, const QString& AMatchStart,
                                             const QString& AMatchEnd) {
  int index;
  // A name that is already registered keeps its original marks.
  if (FTemplateSystems.Find(ASysName, index)) return;
  auto system = std::make_unique<TkqlgTemplateSystem>();
  system->MatchStart = AMatchStart;
  system->MatchEnd = AMatchEnd;
  FTemplateSystems.AddObject(ASysName, system.release());
}

void TkqlgLanguageController::AddTemplateVar(const QString& AVarName, const QString& AReplaceStr,
                                             const TkqlgTemplateStrEvent& AReplaceEvent,
                                             bool AEditIfExists) {
  int index;
  TkqlgTemplateVariable* variable;
  if (FTemplateVariables.Find(AVarName, index)) {
    // Without AEditIfExists, a second registration of a name is ignored.
    if (!AEditIfExists) return;
    variable = static_cast<TkqlgTemplateVariable*>(FTemplateVariables.Objects(index));
  } else {
    variable = new TkqlgTemplateVariable;
    FTemplateVariables.AddObject(AVarName, variable);
  }
  // In TemplateValue a non-empty ReplaceStr takes precedence over ReplaceEvent.
  variable->ReplaceStr = AReplaceStr;
  variable->ReplaceEvent = AReplaceEvent;
}

// --- Cache -----------------------------------------------------------------------------------

bool TkqlgLanguageController::IsPrimaryNative() const {
  return SameText(FLanID_Primary, FLanID_Native_CompiledConcept);
}

TMemIniFile* TkqlgLanguageController::Document(int AIndex) const {
  return static_cast<TMemIniFile*>(FTranslations.Objects(AIndex));
}

// Returns the cache index of the document, loading it on first use. It returns -1 only for lgotGet
// when no file exists and the id is not deferred. Because the list is sorted, an index is valid
// only until the next insert or delete, so callers use it at once.
int TkqlgLanguageController::EnsureCacheTrans(const QString& ATransID, TkqlgOptTrans AOptTrans) {
  int index;
  if (FTranslations.Find(ATransID, index)) return index;
  // Without a work root the store keeps its documents in memory and touches no file.
  const TransFiles files =
      FWork_Root.isEmpty() ? TransFiles{} : CandidateFiles(FWork_Root, ATransID);
  // Runs only when the document is not cached yet. With a native primary language and this rule,
  // the files are removed before loading, so native texts are registered into an empty document.
  if (AOptTrans == lgotSet && IsPrimaryNative() &&
      FWork_Rules.testFlag(lgrDeleteTransBackendFirstIfNative)) {
    for (const QString& path : {files.Utf8Path, files.PlainPath})
      if (IsFile(path)) QFile::remove(path);
  }
  // Only native-language documents whose file id the deferred store holds get its queued texts.
  const bool deferred = FNativeDeferred &&
                        SameText(TransLanID(ATransID), FLanID_Native_CompiledConcept) &&
                        FNativeDeferred->Holds(TransFileID(ATransID));
  if (AOptTrans == lgotGet && !deferred && !IsFile(files.Utf8Path) && !IsFile(files.PlainPath))
    return -1;
  // The UTF-8 file's state from before loading is handed to PutInto together with the loaded
  // document.
  const TkqlgFileState before = deferred ? TkqlgFileState::Of(files.Utf8Path) : TkqlgFileState();
  std::unique_ptr<TMemIniFile> document = LoadDocument(files);
  if (deferred) FNativeDeferred->PutInto(TransFileID(ATransID), *document, files.Utf8Path, before);
  return FTranslations.AddObject(ATransID, document.release());
}

void TkqlgLanguageController::LoadDeferred() {
  if (!FNativeDeferred) return;
  // Uses lgotSet, so every deferred file gets a document, even without a file on disk, and the
  // queued texts go into the cache before a flush.
  for (const QString& fileID : FNativeDeferred->FileIDs())
    EnsureCacheTrans(TransIdOf(FLanID_Native_CompiledConcept, fileID), lgotSet);
}

void TkqlgLanguageController::ResetCachePartial() {
  // Walks backwards so Delete does not shift entries that have not been checked yet.
  for (int i = FTranslations.Count() - 1; i >= 0; --i) {
    const QString lanID = TransLanID(FTranslations[i]);
    if (!SameText(lanID, FLanID_Primary) && !SameText(lanID, FLanID_Native_CompiledConcept))
      FTranslations.Delete(i);
  }
}

void TkqlgLanguageController::ResetCacheFull() {
  FTranslations.Clear();
  if (FNativeDeferred) FNativeDeferred->Clear();
}

bool TkqlgLanguageController::WriteDocument(TMemIniFile& ADocument) {
  // No file name means no work root or an invalid language id. Such a document stays in memory
  // only.
  if (ADocument.FileName().isEmpty()) return false;
  if (!QDir().mkpath(QFileInfo(ADocument.FileName()).absolutePath())) return false;
  // Writes with a byte order mark.
  ADocument.SetWriteBom(true);
  try {
    ADocument.UpdateFile();
    return true;
  } catch (const Exception&) {
    // A document that cannot be written stays in memory only.
    return false;
  }
}

void TkqlgLanguageController::FlushCacheFull() {
  LoadDeferred();
  // Results are ignored. A document that fails to write simply stays unwritten.
  for (int i = 0; i < FTranslations.Count(); ++i) WriteDocument(*Document(i));
}

bool TkqlgLanguageController::FlushCacheNative() {
  LoadDeferred();
  bool written = true;
  for (int i = 0; i < FTranslations.Count(); ++i)
    if (SameText(TransLanID(FTranslations[i]), FLanID_Native_CompiledConcept))
      written = WriteDocument(*Document(i)) && written;
  return written;
}

// --- Texts -----------------------------------------------------------------------------------

void TkqlgLanguageController::NativeWrite(const QString& ATransID, const QString& ASection,
                                          const QString& AKey, const QString& AValue,
                                          TkqlgNativeWriteMode AMode) {
  // With a deferred store and no delete rule, a text is queued while its file id is already
  // deferred or its native document is not cached. Otherwise it goes straight into the cached
  // document. ATransID here is a bare file id.
  if (FNativeDeferred && !FWork_Rules.testFlag(lgrDeleteTransBackendFirstIfNative)) {
    int index;
    if (FNativeDeferred->Holds(ATransID) ||
        !FTranslations.Find(TransIdOf(FLanID_Native_CompiledConcept, ATransID), index)) {
      FNativeDeferred->Add(ATransID, ASection, AKey, AValue, AMode);
      return;
    }
  }
  TMemIniFile& document =
      *Document(EnsureCacheTrans(TransIdOf(FLanID_Native_CompiledConcept, ATransID), lgotSet));
  TkqlgNativeTextsDeferred::WriteInto(document, ASection, AKey, AValue, AMode);
}

TMemIniFile* TkqlgLanguageController::FindSource(const QString& ATransID, const QString& ASection,
                                                 const QString& AKey) {
  // The primary language is searched first, then the native language when it differs.
  QStringList languages{FLanID_Primary};
  if (!IsPrimaryNative()) languages.append(FLanID_Native_CompiledConcept);
  for (const QString& lanID : languages) {
    // lgotGet keeps a look-up from creating documents for missing files.
    const int index = EnsureCacheTrans(TransIdOf(lanID, ATransID), lgotGet);
    if (index < 0 || !Document(index)->ValueExists(ASection, AKey)) continue;
    // A primary entry counts only when its value is non-empty. A native entry counts even when
    // empty, so an empty German value falls through to the native text.
    if (SameText(lanID, FLanID_Native_CompiledConcept) ||
        !Document(index)->ReadString(ASection, AKey, QString()).isEmpty())
      return Document(index);
  }
  return nullptr;
}

void TkqlgLanguageController::Set_TransResStr_Native(const QString& ATransID,
                                                     const QString& ASection, const QString& AKey,
                                                     const QString& AVal,
                                                     const QString& ATmplSysName) {
  // Two keys per text: "__Value" for the text and, when a system name is given, "__Template" for
  // the template system.
  const QString section = kSectionRes + ASection;
  NativeWrite(ATransID, section, AKey + kKeyValueSuffix, AVal, TkqlgNativeWriteMode::Text);
  if (!ATmplSysName.isEmpty())
    NativeWrite(ATransID, section, AKey + kKeyTemplateSuffix, ATmplSysName,
                TkqlgNativeWriteMode::Text);
}

QString TkqlgLanguageController::Get_TransResStr(const QString& ATransID, const QString& ASection,
                                                 const QString& AKey, const QString& ADefStr,
                                                 bool ADefSet) {
  const QString section = kSectionRes + ASection;
  const QString valueKey = AKey + kKeyValueSuffix;
  // The hook sees every look-up, with the prefixed section and the "__Value" key, before any rule
  // can return early.
  if (FOnLookup) FOnLookup(ATransID, section, valueKey, ADefStr);
  if (FWork_Rules.testFlag(lgrAlwaysReturnEmptyStrs)) return QString();
  // This shortcut never touches a document. The default is only run through the current default
  // template system.
  if (ADefSet && FWork_Rules.testFlag(lgrTryAvoidTransBackendIfNative) && IsPrimaryNative())
    return UseTemplateOnStr(ConfTemplateDef_Current(), ADefStr);
  TMemIniFile* source = FindSource(ATransID, section, valueKey);
  if (!source) {
    // Thrown only when neither the primary nor the native document holds the key.
    if (FWork_Rules.testFlag(lgrThrowExceptIfNoTransAtAll))
      throw EkqNoTranslationFound(ATransID + QStringLiteral(" [") + section + QStringLiteral("] ") +
                                  valueKey);
    return ADefStr;
  }
  const QString text = IniReadEscaped(*source, section, valueKey, QString());
  // The template system is read from the same document as the text, so a translation can use a
  // different system from the native text.
  const QString sysName = IniReadEscaped(*source, section, AKey + kKeyTemplateSuffix, QString());
  return sysName.isEmpty() ? text : UseTemplateOnStr(sysName, text);
}

QString TkqlgLanguageController::Get_TransResStr_SetNative(const QString& ATransID,
                                                           const QString& ASection,
                                                           const QString& AKey,
                                                           const QString& ADefStr) {
  // The default is registered as the native text only while the primary language is native. It is
  // registered with the current default template name, so a later look-up applies the same
  // placeholders.
  if (IsPrimaryNative())
    Set_TransResStr_Native(ATransID, ASection, AKey, ADefStr, ConfTemplateDef_Current());
  return Get_TransResStr(ATransID, ASection, AKey, ADefStr, true);
}

void TkqlgLanguageController::Set_TransGuiStr_Native(const QString& ATransID,
                                                     const QString& ASection, const QString& AKey,
                                                     const QString& AVal) {
  // Under this rule an empty GUI text is never registered.
  if (FWork_Rules.testFlag(lgrIgnoreEmptyGUIStrs) && AVal.isEmpty()) return;
  NativeWrite(ATransID, kSectionGui + ASection, AKey, AVal, TkqlgNativeWriteMode::Text);
}

QString TkqlgLanguageController::Get_TransGuiStr(const QString& ATransID, const QString& ASection,
                                                 const QString& AKey, const QString& ADef) {
  const QString section = kSectionGui + ASection;
  if (FOnLookup) FOnLookup(ATransID, section, AKey, ADef);
  if (FWork_Rules.testFlag(lgrAlwaysReturnEmptyStrs)) return QString();
  // Depends on FLanID_Native_CompiledActive still being set, not on IsPrimaryNative. It stops once
  // Config_Language_Primary has named a different language.
  if (!FLanID_Native_CompiledActive.isEmpty() &&
      FWork_Rules.testFlag(lgrTryAvoidTransBackendIfNative))
    return ADef;
  if (TMemIniFile* source = FindSource(ATransID, section, AKey))
    return IniReadEscaped(*source, section, AKey, QString());
  // lgrIgnoreEmptyGUIStrs suppresses the throw, because texts skipped at registration would
  // otherwise always be missing.
  if (FWork_Rules.testFlag(lgrThrowExceptIfNoTransAtAll) &&
      !FWork_Rules.testFlag(lgrIgnoreEmptyGUIStrs))
    throw EkqNoTranslationFound(ATransID + QStringLiteral(" [") + section + QStringLiteral("] ") +
                                AKey + QStringLiteral(" = ") + ADef);
  return ADef;
}

QString TkqlgLanguageController::TemplateValue(const QString& AName) const {
  int index;
  // An unknown name returns the name itself, so with "__curly" the string "a{x}b" becomes "axb".
  if (!FTemplateVariables.Find(AName, index)) return AName;
  const auto* variable =
      static_cast<const TkqlgTemplateVariable*>(FTemplateVariables.Objects(index));
  if (!variable->ReplaceStr.isEmpty()) return variable->ReplaceStr;
  if (variable->ReplaceEvent) return variable->ReplaceEvent(AName);
  return AName;
}

QString TkqlgLanguageController::UseTemplateOnStr(const QString& ASysName,
                                                  const QString& AStr) const {
  int index;
  // An empty or unknown system name leaves the string untouched, as do empty marks.
  if (ASysName.isEmpty() || !FTemplateSystems.Find(ASysName, index)) return AStr;
  const auto* system = static_cast<const TkqlgTemplateSystem*>(FTemplateSystems.Objects(index));
  const QString& open = system->MatchStart;
  const QString& close = system->MatchEnd;
  if (open.isEmpty() || close.isEmpty()) return AStr;
  // One pass over AStr: a value is put in as it is and never searched for names itself, so
  // user text in a value (a folder path holding "{dynCaption}") stays as typed. A name's first
  // spelling gives the value of all its spellings.
  QHash<QString, QString> values;
  QString result;
  qsizetype from = 0;
  for (;;) {
    // An opening mark with no closing mark after it ends the scan, and the rest is copied as is,
    // so "a{b" stays "a{b". With "__sharp" both marks are "#", so "#x# and #y#" replaces x and y.
    const qsizetype start = AStr.indexOf(open, from);
    if (start < 0) break;
    const qsizetype nameStart = start + open.size();
    const qsizetype end = AStr.indexOf(close, nameStart);
    if (end < 0) break;
    result += QStringView(AStr).sliced(from, start - from);
    const QString name = AStr.sliced(nameStart, end - nameStart);
    // Values are cached per case-folded name for this call only. A ReplaceEvent therefore runs
    // once per distinct name, and "{Name}" and "{NAME}" get the same value.
    auto value = values.find(name.toCaseFolded());
    if (value == values.end()) value = values.insert(name.toCaseFolded(), TemplateValue(name));
    result += *value;
    // Scanning resumes after the closing mark. A value such as "/tmp/{a}" put in for
    // "{dynDirFilePathName}" is never scanned again.
    from = end + close.size();
  }
  result += QStringView(AStr).sliced(from);
  return result;
}

void TkqlgLanguageController::Set_TransMetaData_Native(const QString& ATransID,
                                                       const TkqlgTransMetaData& AMetaData) {
  // All ten fields are written, including empty ones.
  for (const MetaField& field : kMetaFields)
    NativeWrite(ATransID, kSectionMeta, QString::fromUtf16(field.Name), AMetaData.*field.Field,
                TkqlgNativeWriteMode::MetaData);
}

TkqlgTransMetaData TkqlgLanguageController::Get_TransMetaData(const QString& ALanID,
                                                              const QString& ATransID) {
  // The order tried is ALanID, then the primary language unless it equals ALanID, then the native
  // language unless it is the primary. For example, "fr" with primary "de" tries fr, then de, then
  // native.
  int index = -1;
  if (!ALanID.isEmpty()) index = EnsureCacheTrans(TransIdOf(ALanID, ATransID), lgotGet);
  if (index < 0 && !SameText(FLanID_Primary, ALanID))
    index = EnsureCacheTrans(TransIdOf(FLanID_Primary, ATransID), lgotGet);
  if (index < 0 && !IsPrimaryNative())
    index = EnsureCacheTrans(TransIdOf(FLanID_Native_CompiledConcept, ATransID), lgotGet);
  TkqlgTransMetaData result;
  if (index < 0) return result;
  TMemIniFile* document = Document(index);
  for (const MetaField& field : kMetaFields)
    result.*field.Field =
        document->ReadString(kSectionMeta, QString::fromUtf16(field.Name), QString());
  // A missing Lingua_ID is filled with ALanID in both the result and the cached document, so the
  // next flush writes it.
  if (result.Lingua_ID.isEmpty()) {
    document->WriteString(kSectionMeta, kLinguaIdKey, ALanID);
    result.Lingua_ID = ALanID;
  }
  return result;
}

QString TkqlgLanguageController::MakeKeySafe(const QString& AKey) {
  QString result;
  // Keeps only ASCII letters and digits: "Foo-Bar 2" becomes "FooBar2". An input with none of them
  // becomes empty.
  for (const QChar c : AKey)
    if (CharIsAlnumAscii(c)) result.append(c);
  return result;
}

TkqlgLanguageComposite::TkqlgLanguageComposite()
    : FCore(std::make_unique<TkqlgLanguageController>()),
      FStoredRes(std::make_unique<TkqlgLanguageAssistantStoredResources>(*FCore)) {}

// Defined here, where both owned types are complete, because std::unique_ptr has to destroy them.
// Members are destroyed in reverse order, so the assistant goes before its controller.
TkqlgLanguageComposite::~TkqlgLanguageComposite() = default;
