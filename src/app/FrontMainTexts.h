/*
 * Declares the texts shown by the project and batch control. Each is a constexpr key paired with
 * its native English text, grouped under one of three sections: messages, mixed texts and one help
 * text. SetNative_FrontMainTexts hands them to a language controller. A look-up then asks that
 * controller for a key in the message or mixed section. The {dyn...} names in a text are template
 * variables, which a caller sets through FrontMainTemplateVar. The controller-free overloads use
 * the global default controller and fall back to the native text when there is none.
 */
#pragma once

// The texts of the project and batch control, in "UTF8_program.ini". Messages take the
// placeholder syntax "__curly"; the caller sets the template variables they name first. Main
// thread only, like the translation store.

#include <QString>

#include "localization/NativeTextTable.h"

class TkqlgLanguageController;

// The section names in the program translation. FrontMainMessageText and FrontMainMixedText differ
// only in which of the first two they read, so a key has to be read through the function for its
// own section.
inline const QString kqSectionMessageTextFrontMain = QStringLiteral("__MessageText__FrontMain");
inline const QString kqSectionMixedTextFrontMain = QStringLiteral("__MixedText__FrontMain");
inline const QString kqSectionHelpTextFrontMain = QStringLiteral("__HelpText__FrontMain");

namespace FrontMainText {
// __MessageText__FrontMain
constexpr TkqlgNativeText CheckSettingsInputDir = {u"CheckSettingsInputDir", u"Input Directory"};
// This and CheckSettingsInputDir are plain texts in the message section, with no placeholders.
constexpr TkqlgNativeText CheckSettingsWorkDir = {u"CheckSettingsWorkDir", u"Work Directory"};
// Needs two variables: dynCaption and dynDirFilePathName.
constexpr TkqlgNativeText CheckSettingsDirMissing = {
    u"CheckSettingsDirMissing",
    u"{dynCaption} \"{dynDirFilePathName}\" does not exist - create it now?"};
// Its only variable is dynCaption, because an empty setting has no path to show.
constexpr TkqlgNativeText CheckSettingsDirEmpty = {u"CheckSettingsDirEmpty",
                                                   u"{dynCaption} has to be given."};
constexpr TkqlgNativeText CheckSettingsDirFailedCreate = {u"CheckSettingsDirFailedCreate",
                                                          u"Failed to create {dynCaption}!"};
// Follows CheckSettingsDirFailedCreate with the system's reason.
constexpr TkqlgNativeText CheckSettingsDirFailedCreateWhy = {
    u"CheckSettingsDirFailedCreateWhy", u"\"{dynDirFilePathName}\": {dynReason}."};
// Takes a third variable, dynBlockingPath, for the file that stands where a folder was to be made.
constexpr TkqlgNativeText CheckSettingsDirNotFolder = {
    u"CheckSettingsDirNotFolder",
    u"{dynCaption} \"{dynDirFilePathName}\" can not be a folder: \"{dynBlockingPath}\" is a "
    u"file, not a folder. Nothing was created."};
// dynSafeDirPath and dynCaption each appear twice, and each repeat is filled with the same value.
constexpr TkqlgNativeText CheckSettingsDirHumanSafeModeSet = {
    u"CheckSettingsDirHumanSafeModeSet",
    u"While \"Human safe mode\" is on (Tools > Options > Security), the {dynCaption} has to be "
    u"within \"{dynSafeDirPath}\". \"{dynDirFilePathName}\" is not, so the {dynCaption} has now "
    u"been set to \"{dynSafeDirPath}\"."};
// Uses the same three variables as CheckSettingsDirHumanSafeModeSet, but says the path was refused
// rather than replaced.
constexpr TkqlgNativeText CheckSettingsDirHumanSafeModeRefused = {
    u"CheckSettingsDirHumanSafeModeRefused",
    u"While \"Human safe mode\" is on (Tools > Options > Security), the {dynCaption} has to be "
    u"within \"{dynSafeDirPath}\". \"{dynDirFilePathName}\" is not, so it was not taken."};
// The text itself names "/" as the start of a full path.
constexpr TkqlgNativeText CheckSettingsDirNotAbsolute = {
    u"CheckSettingsDirNotAbsolute",
    u"{dynCaption} \"{dynDirFilePathName}\" has to be a full path, starting with \"/\"."};
// Uses dynCaption and dynDirFilePathName only.
constexpr TkqlgNativeText CheckSettingsDirHumanSafeModeLink = {
    u"CheckSettingsDirHumanSafeModeLink",
    u"While \"Human safe mode\" is on (Tools > Options > Security), the {dynCaption} has to be a "
    u"real folder: \"{dynDirFilePathName}\" passes through a symbolic link."};
// Unlike the other directory texts, this one puts dynCaption in quotes.
constexpr TkqlgNativeText CheckSettingsWorkDirRefused = {
    u"CheckSettingsWorkDirRefused",
    u"\"{dynDirFilePathName}\" can not be the \"{dynCaption}\": a batch empties its work "
    u"folder, and this is the root, a top-level or system folder, or your home folder, the "
    u"program's folder, its data folder or a folder above one of them."};
// Uses dynCaption and dynDirFilePathName, like most of the directory messages.
constexpr TkqlgNativeText CheckSettingsDirChanged = {
    u"CheckSettingsDirChanged",
    u"The {dynCaption} \"{dynDirFilePathName}\" was moved or replaced after it was checked, so "
    u"the batch did not start."};
// Uses dynCaption and dynDirFilePathName, and tells the user to give the folder the link leads to.
constexpr TkqlgNativeText CheckSettingsDirIsLink = {
    u"CheckSettingsDirIsLink",
    u"The {dynCaption} \"{dynDirFilePathName}\" is a symbolic link. A batch works only in a real "
    u"folder, which no one can swap for another while the batch runs: give the folder that the "
    u"link leads to."};
// Its only variable is dynDirFilePathName, with no caption.
constexpr TkqlgNativeText WorkDirInUse = {
    u"WorkDirInUse",
    u"Another batch is working in \"{dynDirFilePathName}\" or in a folder above or below it. "
    u"Start this batch when that one has ended."};
// Reads the numbered variables dynCaption1, dynCaption2, dynDirFilePathName1 and
// dynDirFilePathName2, so a caller fills four variables. The unnumbered ones are not read here.
constexpr TkqlgNativeText CheckSettingsDirInside = {
    u"CheckSettingsDirInside",
    u"The {dynCaption1} \"{dynDirFilePathName1}\" lies inside the {dynCaption2} "
    u"\"{dynDirFilePathName2}\". A batch empties the work folder and copies the input folder "
    u"into it, so the two have to lie apart."};
// Takes numbered captions but one unnumbered path, since both settings name the same folder.
constexpr TkqlgNativeText CheckSettingsDirsSame = {
    u"CheckSettingsDirsSame",
    u"The {dynCaption1} and the {dynCaption2} are the same folder, \"{dynDirFilePathName}\". To "
    u"work on the input folder itself, check \"Make input directory function as work "
    u"directory\"."};
// A plain message text, read through FrontMainMessageText.
constexpr TkqlgNativeText NotAvailableShort = {u"NotAvailableShort", u"N/A"};
// Four variables: dynPluginName, dynPattern, dynPropName and dynBoxCaption. The text ends with a
// colon, so it leads into what follows it.
constexpr TkqlgNativeText VerifyTextBoxWhere = {
    u"VerifyTextBoxWhere", u"{dynPluginName} ({dynPattern}), {dynPropName}, \"{dynBoxCaption}\":"};
// dynBatchStatus opens the sentence and is its only variable.
constexpr TkqlgNativeText AskShowBatchLog = {u"AskShowBatchLog",
                                             u"{dynBatchStatus}. Show the batch log?"};
constexpr TkqlgNativeText InterruptBatchExit = {u"InterruptBatchExit",
                                                u"Interrupt batch and exit?"};
constexpr TkqlgNativeText DialogSelectInputDir = {u"DialogSelectInputDir",
                                                  u"Select Input Directory"};
constexpr TkqlgNativeText DialogSelectWorkDir = {u"DialogSelectWorkDir", u"Select Work Directory"};
// Uses dynDirFilePathName only.
constexpr TkqlgNativeText ProjectFileNotExistsInsteadNew = {
    u"ProjectFileNotExistsInsteadNew",
    u"The project file \"{dynDirFilePathName}\" does not exist. A new project will be created "
    u"instead."};
// Uses dynDirFilePathName only, for the default project's path.
constexpr TkqlgNativeText ProjectFileNotExistsDefault = {
    u"ProjectFileNotExistsDefault",
    u"Tryed to create new project with data from default project \"{dynDirFilePathName}\". The "
    u"project file does not exist. \"Default project\" setting has now been set to program "
    u"default."};
// This and ImportFileFailed each take only dynDirFilePathName.
constexpr TkqlgNativeText ExportFileFailed = {
    u"ExportFileFailed", u"The file \"{dynDirFilePathName}\" could not be written."};
constexpr TkqlgNativeText ImportFileFailed = {
    u"ImportFileFailed", u"The file \"{dynDirFilePathName}\" could not be read."};
// dynDirFilePathName holds the target path of the save.
constexpr TkqlgNativeText ProjectSaveFailed = {
    u"ProjectSaveFailed", u"The project could not be saved as \"{dynDirFilePathName}\"."};
// Registered for translators; nothing shows it yet.
constexpr TkqlgNativeText DiffTooBigProgramProjectVersion = {
    u"DiffTooBigProgramProjectVersion",
    u"Differences between current program version and project data format are too big for an "
    u"implicit conversion to be possible. (for both program and plugins/modules.)"};

// __MixedText__FrontMain
constexpr TkqlgNativeText Running = {u"Running", u"Running"};
// In these batch state texts, key and native value are the same word.
constexpr TkqlgNativeText Done = {u"Done", u"Done"};
constexpr TkqlgNativeText Ready = {u"Ready", u"Ready"};
constexpr TkqlgNativeText LogBatchInterruptedByUser = {u"LogBatchInterruptedByUser",
                                                       u"Interrupted by user"};
constexpr TkqlgNativeText LogBatchInterruptedByPlugin = {u"LogBatchInterruptedByPlugin",
                                                         u"Interrupted by plugin"};
// The plain form, beside the ones that name who interrupted.
constexpr TkqlgNativeText LogBatchInterrupted = {u"LogBatchInterrupted", u"Interrupted"};
// The running batch's phases before it hands paths to the plug-ins.
constexpr TkqlgNativeText PhaseEmptying = {u"PhaseEmptying", u"Emptying the work folder"};
// Plain mixed texts, with no placeholders.
constexpr TkqlgNativeText PhaseCopying = {u"PhaseCopying", u"Copying the input folder"};
constexpr TkqlgNativeText PhaseCounting = {u"PhaseCounting", u"Counting the paths"};
// How a batch ended, beyond the Part's states.
constexpr TkqlgNativeText BatchStoppedByError = {u"BatchStoppedByError", u"Stopped by an error"};
// This and FailedPathsCount are the only mixed texts with a placeholder, which is why they sit in
// kMixedTextsTemplated.
constexpr TkqlgNativeText DoneWithFailedPaths = {u"DoneWithFailedPaths",
                                                 u"Ended with {dynCount} failed path(s)"};
constexpr TkqlgNativeText FailedPathsCount = {u"FailedPathsCount", u"{dynCount} failed path(s)"};
constexpr TkqlgNativeText SimpleTextCaptionEditCell = {u"SimpleTextCaptionEditCell", u"Edit Cell"};
constexpr TkqlgNativeText SimpleTextCaptionEditTextBox = {u"SimpleTextCaptionEditTextBox",
                                                          u"Edit Text Box"};
// In a Qt caption, "&" marks the accelerator letter, so a translation keeps its own "&".
constexpr TkqlgNativeText SimpleTextCaptionOK = {u"SimpleTextCaptionOK", u"&OK"};
constexpr TkqlgNativeText SimpleTextCaptionCancel = {u"SimpleTextCaptionCancel", u"&Cancel"};
// The native value is lower case.
constexpr TkqlgNativeText DialogFileTypeProjectFilesSL = {u"DialogFileTypeProjectFilesSL",
                                                          u"project files"};
// Registered for translators; nothing shows them yet.
constexpr TkqlgNativeText DialogFileTypeProjectListFilesSL = {u"DialogFileTypeProjectListFilesSL",
                                                              u"project list files"};
// The names of the tree nodes, each a plain mixed text.
constexpr TkqlgNativeText NodeLogs = {u"NodeLogs", u"Logs"};
constexpr TkqlgNativeText NodeBatch = {u"NodeBatch", u"Batch"};
constexpr TkqlgNativeText NodeProjects = {u"NodeProjects", u"Projects"};
constexpr TkqlgNativeText NodeProgram = {u"NodeProgram", u"Program"};
constexpr TkqlgNativeText NodeModules = {u"NodeModules", u"Modules"};
constexpr TkqlgNativeText NodeInternal = {u"NodeInternal", u"Internal"};
constexpr TkqlgNativeText NodeExternal = {u"NodeExternal", u"External"};
constexpr TkqlgNativeText NodeBatchConf = {u"NodeBatchConf", u"Batch Options"};
// This is the last entry of kMixedTexts.
constexpr TkqlgNativeText NodeBatchSetup = {u"NodeBatchSetup", u"Batch Setup"};

// __HelpText__FrontMain, registered for translators; nothing shows it yet.
constexpr TkqlgNativeText BatchSetupEngine = {
    u"BatchSetupEngine",
    u"Threads can be explained as \"multiple processes\" in the same process (i.e. application "
    u"instance).\r\n\r\n"
    u"More threads help when files are slow to read: while one thread waits for the disk, the "
    u"others can work.\r\n\r\n"
    u"Each thread also costs memory and time to start and to switch between, so very many "
    u"threads can make a batch slower instead of faster.\r\n\r\n"
    u"The more processors the computer has, and the newer the operating system, the smaller "
    u"these penalties are."};
}  // namespace FrontMainText

// Registers the texts above as native texts, and the plug-in information texts
// (SetNative_PluginInfoTexts) that share their section.
void SetNative_FrontMainTexts(TkqlgLanguageController& AController);

// The translated text of a key of "__MessageText__FrontMain" or "__MixedText__FrontMain",
// placeholders filled.
QString FrontMainMessageText(TkqlgLanguageController& AController, const TkqlgNativeText& AText);
// The same look-up, in __MixedText__FrontMain.
QString FrontMainMixedText(TkqlgLanguageController& AController, const TkqlgNativeText& AText);

// The same through the global default translation store; the native text without one.
QString FrontMainMessageText(const TkqlgNativeText& AText);
// Both overloads fetch the global controller again on each call.
QString FrontMainMixedText(const TkqlgNativeText& AText);

// Sets a template variable of the messages (replacing its value).
void FrontMainTemplateVar(TkqlgLanguageController& AController, const QString& AName,
                          const QString& AValue);
