/*
 * Builds the shared data module on top of TkqDataModuleGenericStruct: start-up and end, option
 * saving, native texts and the command line. ModuleCreate makes the language composite, then the
 * options and folders. It loads the options and the reopen list, and only then the project, whose
 * constructor takes both options and language core. AppParams_Read gathers the ":" project
 * parameters. AppParams_Execute then closes the current project and loads the named one, or raises
 * a load error for a missing one. A start that neither hides the GUI nor exits when done ends
 * before any project is opened.
 */
#include "app/LUkqSharedModule.h"

#include <brindle/plugin.h>

#include <QFileInfo>
#include <cstdio>

#include "app/FrontMainTexts.h"
#include "app/ProgramFolders.h"
#include "app/Project.h"
#include "app/UKkqProjectsList.h"
#include "batch/PluginDiscovery.h"
#include "batch/PluginHostCallbacks.h"
#include "foundation/UkqAppGlobals.h"
#include "framework/C_SHAREDkqGenericStruct.h"
#include "localization/UkqSysLan_TransCore_General.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

namespace {

// The file types whose names the program's texts use: CSV, INI, XML, HTML and text files.
constexpr int kNativeFileTypes =
    kqlgFileTypeCSV | kqlgFileTypeIni | kqlgFileTypeXML | kqlgFileTypeHTML | kqlgFileTypeText;

// The project file a ":" parameter names (trimmed, the colon dropped); empty for any other
// parameter.
QString ProjectParamPath(const QString& AParam) {
  // Example: "  :/p/a.tvx " trims to ":/p/a.tvx" and gives "/p/a.tvx". Both "/p/a.tvx" and ":"
  // alone give an empty string, so they are skipped.
  const QString text = Trim(AParam);
  return text.startsWith(u':') ? text.sliced(1) : QString();
}

}  // namespace

TModuleShared::TModuleShared(const QString& AExePathName, QObject* AOwner)
    : TkqDataModuleGenericStruct(AExePathName, AOwner) {}

// The project holds references into the options and the language core, so it is reset here, before
// the members that own them are destroyed.
TModuleShared::~TModuleShared() {
  FProject.reset();
  FProgramOptionsRef = nullptr;
  FLanguageCompositeRef = nullptr;
}

// ---- Creation and destruction -------------------------------------------------------------

void TModuleShared::ModuleCreate() {
  ModuleCreate_Init();
  kqGenericShared.DataModule = this;
  FAboutDataLines.Clear();
  FAboutDataLines.Add(QStringLiteral("Plugin interface version,") +
                      QString::fromUtf16(BRINDLE_PLUGIN_INTERFACE_VERSION) +
                      QString::fromUtf16(PluginExeInfo.ExeProductName));
  // These start empty; AppParams_Read fills them.
  FAppParam_BeginProjectPath.clear();
  FAppParam_MissingProjects.clear();
  FLanguageComposite = std::make_unique<TkqlgLanguageComposite>();
  FLanguageCompositeRef = FLanguageComposite.get();
  CreateProgramOptionsAndPaths();
  LoadProgramOptions();
  ProjectsListInit(FProgramOptions->ProjectReopenListSize(), false,
                   &FProgramOptions->ProjectReopenList());
  // Created only after the options are loaded and the language composite exists, since it takes
  // both by reference.
  FProject = std::make_unique<TProject>(*FProgramOptions, *FLanguageComposite->Core());
  ModuleCreate_Language();
  ModuleCreate_Done();
}

void TModuleShared::CreateProgramOptionsAndPaths() {
  FProgramOptions = std::make_unique<TProgramOptions>();
  FProgramOptionsRef = FProgramOptions.get();
  ProgramFoldersInit();
}

// The options are saved after the generic teardown has run.
void TModuleShared::ModuleDestroy() {
  ModuleDestroy_Fini();
  SaveProgramOptions();
}

// ---- Options --------------------------------------------------------------------------------

void TModuleShared::SaveProgramOptionsToIni(TMemIniFile& AIni) {
  // The base writes its entries first, then the program options go into the same ini.
  TkqDataModuleGenericStruct::SaveProgramOptionsToIni(AIni);
  FProgramOptions->SaveProgramToIni(AIni);
}

void TModuleShared::LoadProgramOptionsFromIni(const TMemIniFile& AIni) {
  TkqDataModuleGenericStruct::LoadProgramOptionsFromIni(AIni);
  FProgramOptions->LoadProgramFromIni(AIni);
}

// ---- Language -------------------------------------------------------------------------------

void TModuleShared::LanguageCulture_SetNativeOnce() {
  // The base natives go first. Then come the file-type names, the date and time texts, the
  // front-main texts, and the batch-logs folder as a named template variable.
  TkqDataModuleGenericStruct::LanguageCulture_SetNativeOnce();
  TkqlgLanguageController& core = *FLanguageComposite->Core();
  SetNative_FileTypes(core, kqlgTransIDGeneral, kNativeFileTypes);
  SetNative_DateTime(core, kqlgTransIDGeneral);
  SetNative_FrontMainTexts(core);
  core.AddTemplateVar(QStringLiteral("AppDirLogsBatchesDirRootPath"), kqAppDirLogsBatches, nullptr,
                      true);
}

// ---- Front window ---------------------------------------------------------------------------

void TModuleShared::CreateFormFront_BeforeAppRun() {
  // Unless the GUI is hidden or the run exits when done, the usage line goes to standard error,
  // kqExitNoWindow is set and the program terminates without loading any project.
  if (!FAppParam_HideAppGUI && !FAppParam_ExitAppWhenDone) {
    std::fputs("brindle: can only run unattended for now: brindle \":project.tvx\" -hide\n",
               stderr);
    FAppExitCode = kqExitNoWindow;
    AppTerminate();
    return;
  }
  OpenFirstProject();
}

void TModuleShared::OpenFirstProject() {
  // The host info is set before the plug-ins are loaded, and the plug-ins before their suggested
  // patterns are added.
  SetPluginExeInfoHost(kqAppVersion);
  LoadPluginList();
  FProject->Patterns().AddPluginSuggestedPatterns();
  // A new project is made when "always load last" is off or the first reopen-list entry is empty.
  const QString last = FProgramOptions->ProjectAlwaysLoadLast() ? ProjectsListGet(0) : QString();
  try {
    if (last.isEmpty())
      FProject->LoadProject(QString(), true);
    else
      FProject->LoadProject(last, false);
  } catch (const Exception& E) {
    // A failed load is shown, not rethrown, so start-up goes on.
    HandleErrorException(this, E);
  }
}

// ---- Command line ---------------------------------------------------------------------------

void TModuleShared::AppParams_Read() {
  TkqDataModuleGenericStruct::AppParams_Read();
  // An existing file replaces any earlier one, so the last existing file wins. Example: ":a.tvx
  // :x.tvx :b.tvx" with a and b present opens b's absolute path and records x as missing.
  for (const QString& param : AppParams()) {
    const QString path = ProjectParamPath(param);
    if (path.isEmpty()) continue;
    if (QFileInfo(path).isFile())
      FAppParam_BeginProjectPath = QFileInfo(path).absoluteFilePath();
    else
      FAppParam_MissingProjects.append(path);
  }
}

void TModuleShared::AppParams_Execute() {
  try {
    // A missing file is reported only when no named file exists, and then the last missing one is
    // named.
    if (!FAppParam_BeginProjectPath.isEmpty())
      RunCommandLineProject();
    else if (!FAppParam_MissingProjects.isEmpty())
      throw EkqProjectLoadError(
          QStringLiteral("The project file \"%1\" named on the command line does not exist.")
              .arg(FAppParam_MissingProjects.last()));
  } catch (const Exception& E) {
    ReportFailure(E, kqExitProjectFailed);
  } catch (const std::exception& E) {
    // Standard exceptions are wrapped so they get the same report and exit code.
    ReportFailure(Exception(QString::fromLocal8Bit(E.what())), kqExitProjectFailed);
  }
  // The base step runs whether or not loading failed.
  TkqDataModuleGenericStruct::AppParams_Execute();
}

void TModuleShared::RunCommandLineProject() {
  // If the user cancels closing the current project, the named project is not loaded.
  if (!FProject->ExitProject(false)) return;
  FProject->LoadProject(FAppParam_BeginProjectPath, false);
}

// Shows the error, then sets the exit code, overwriting any earlier one.
void TModuleShared::ReportFailure(const Exception& E, int AExitCode) {
  HandleErrorException(this, E);
  FAppExitCode = AExitCode;
}
