// The project and batch texts registered as native texts, and their look-ups. Main thread only.

#include "app/FrontMainTexts.h"

#include "batch/PluginInfoTexts.h"
#include "localization/LanguageController.h"

namespace {

// Passed to SetNative_Table only with the two templated tables; the plain tables are registered
// without it, so a text with {dyn...} parts belongs in a templated table.
const QString kCurly = QStringLiteral("__curly");

// Message texts without placeholders. Each entry pairs a key with its native English text.
constexpr TkqlgNativeText kMessageTexts[] = {
    FrontMainText::InterruptBatchExit,
    FrontMainText::CheckSettingsInputDir,
    FrontMainText::CheckSettingsWorkDir,
    FrontMainText::NotAvailableShort,
    FrontMainText::DialogSelectInputDir,
    FrontMainText::DialogSelectWorkDir,
    FrontMainText::DiffTooBigProgramProjectVersion,
};

// Message texts that hold {dyn...} placeholders. They share the message section with kMessageTexts
// and differ only in being registered with kCurly.
constexpr TkqlgNativeText kMessageTextsTemplated[] = {
    FrontMainText::CheckSettingsDirMissing,
    FrontMainText::CheckSettingsDirEmpty,
    FrontMainText::CheckSettingsDirFailedCreate,
    FrontMainText::CheckSettingsDirFailedCreateWhy,
    FrontMainText::CheckSettingsDirNotFolder,
    FrontMainText::CheckSettingsDirHumanSafeModeSet,
    FrontMainText::CheckSettingsDirHumanSafeModeRefused,
    FrontMainText::CheckSettingsDirInside,
    FrontMainText::CheckSettingsDirsSame,
    FrontMainText::ProjectFileNotExistsInsteadNew,
    FrontMainText::ProjectFileNotExistsDefault,
    FrontMainText::ProjectSaveFailed,
    FrontMainText::CheckSettingsDirNotAbsolute,
    FrontMainText::CheckSettingsDirHumanSafeModeLink,
    FrontMainText::CheckSettingsWorkDirRefused,
    FrontMainText::ExportFileFailed,
    FrontMainText::ImportFileFailed,
    FrontMainText::WorkDirInUse,
    FrontMainText::CheckSettingsDirChanged,
    FrontMainText::CheckSettingsDirIsLink,
    FrontMainText::AskShowBatchLog,
    FrontMainText::VerifyTextBoxWhere,
};

// Status words, log phrases, dialog captions, file-type names and tree node names, none with
// placeholders, for the mixed section.
constexpr TkqlgNativeText kMixedTexts[] = {
    FrontMainText::Running,
    FrontMainText::Done,
    FrontMainText::Ready,
    FrontMainText::LogBatchInterruptedByUser,
    FrontMainText::LogBatchInterruptedByPlugin,
    FrontMainText::LogBatchInterrupted,
    FrontMainText::PhaseEmptying,
    FrontMainText::PhaseCopying,
    FrontMainText::PhaseCounting,
    FrontMainText::BatchStoppedByError,
    FrontMainText::SimpleTextCaptionEditCell,
    FrontMainText::SimpleTextCaptionEditTextBox,
    FrontMainText::SimpleTextCaptionOK,
    FrontMainText::SimpleTextCaptionCancel,
    FrontMainText::DialogFileTypeProjectFilesSL,
    FrontMainText::DialogFileTypeProjectListFilesSL,
    FrontMainText::NodeLogs,
    FrontMainText::NodeBatch,
    FrontMainText::NodeProjects,
    FrontMainText::NodeProgram,
    FrontMainText::NodeModules,
    FrontMainText::NodeInternal,
    FrontMainText::NodeExternal,
    FrontMainText::NodeBatchConf,
    FrontMainText::NodeBatchSetup,
};

// A one-element array, so the single help text goes through the same SetNative_Table call as the
// other tables.
constexpr TkqlgNativeText kHelpTexts[] = {FrontMainText::BatchSetupEngine};

// Both texts take only dynCount, so that variable has to be set before either is looked up.
constexpr TkqlgNativeText kMixedTextsTemplated[] = {
    FrontMainText::DoneWithFailedPaths,
    FrontMainText::FailedPathsCount,
};

// Turns the key and the native value from their UTF-16 literals into QString, and asks the
// controller for that key in ASection of the program translation, handing it the native value too.
QString Text(TkqlgLanguageController& AController, const QString& ASection,
             const TkqlgNativeText& AText) {
  return AController.Get_TransResStr(kqlgTransIDProgram, ASection, QString::fromUtf16(AText.Key),
                                     QString::fromUtf16(AText.Value), true);
}

}  // namespace

// Makes five table registrations under the program translation ID: a plain and a templated table
// for each of the message and mixed sections, and one for the help section. The plug-in
// information texts come last.
void SetNative_FrontMainTexts(TkqlgLanguageController& AController) {
  SetNative_Table(AController, kqlgTransIDProgram, kqSectionMessageTextFrontMain, kMessageTexts);
  SetNative_Table(AController, kqlgTransIDProgram, kqSectionMessageTextFrontMain,
                  kMessageTextsTemplated, kCurly);
  SetNative_Table(AController, kqlgTransIDProgram, kqSectionMixedTextFrontMain, kMixedTexts);
  SetNative_Table(AController, kqlgTransIDProgram, kqSectionMixedTextFrontMain,
                  kMixedTextsTemplated, kCurly);
  SetNative_Table(AController, kqlgTransIDProgram, kqSectionHelpTextFrontMain, kHelpTexts);
  SetNative_PluginInfoTexts(AController, kqlgTransIDProgram);
}

QString FrontMainMessageText(TkqlgLanguageController& AController, const TkqlgNativeText& AText) {
  return Text(AController, kqSectionMessageTextFrontMain, AText);
}

QString FrontMainMixedText(TkqlgLanguageController& AController, const TkqlgNativeText& AText) {
  return Text(AController, kqSectionMixedTextFrontMain, AText);
}

// Passes the same nullptr and true that LanguageCulture_SetNativeOnce uses for its own template
// variable.
void FrontMainTemplateVar(TkqlgLanguageController& AController, const QString& AName,
                          const QString& AValue) {
  AController.AddTemplateVar(AName, AValue, nullptr, true);
}

QString FrontMainMessageText(const TkqlgNativeText& AText) {
  TkqlgLanguageController* controller = TkqlgLanguageController::GlobalDefault();
  // With no global default controller, the raw native value comes back, with any {dyn...}
  // placeholders left as they are.
  return controller ? FrontMainMessageText(*controller, AText) : QString::fromUtf16(AText.Value);
}

QString FrontMainMixedText(const TkqlgNativeText& AText) {
  TkqlgLanguageController* controller = TkqlgLanguageController::GlobalDefault();
  // The same fallback as the message overload, but the mixed section is read when a controller
  // exists.
  return controller ? FrontMainMixedText(*controller, AText) : QString::fromUtf16(AText.Value);
}
