// The WebPageOptimizer built-in: its information record, its "Setup" property and settings, the
// choice of the engine's mode, the work on one file and the background commits of a run's pages.

#include "plugins/WebPageOptimizer/WebPageOptimizer.h"

#include <memory>

#include "batch/PluginHostCallbacks.h"
#include "foundation/DurableCommits.h"
#include "foundation/IniHelpers.h"
#include "foundation/StringHelpers.h"
#include "plugins/common/BuiltinPluginFrame.h"
#include "rtl/IniFile.h"
#include "rtl/SysUtils.h"

namespace {

constexpr TPluginInfo kWebPageOptimizerInfo = BuiltinPluginInfo({
    .StrID = u"kestrune_WebPageOptimizer",
    .PluginName = u"WebPageOptimizer",
    .PluginDesc = u"Optimize HTML space usage often leading to output size being 20-30% smaller.",
    .PluginVersion = u"1.03",
    .PluginCategory = pcWebDevelopment,
    .ReleaseState = rsUsable | rsBeta | rsNotProdUseParts,
    .SuggestedExts = u".htm,.html",
    .CanLaunchFilesList = u"known-issues.txt",
    .HasLogo = nullptr,
});

const QString kSetup = QStringLiteral("Setup");
const QString kSetupHelp = QStringLiteral(
    "This is an \"optimizer\". That means HTML will not be very human readable after this. It is "
    "meant to be a final step before uploading to a webserver.\r\n\r\nYou should make sure that "
    "your HTML and server side code has been validated before running it through this.\r\n\r\n"
    "This plugin is in beta.\r\n\r\nIt is advised to validate output worked on by this plugin "
    "after batch.");

// Pushed by the host before a run; only read during the work.
TWebPageOptimizerSettings Settings;

// The pages of a run wait for the disk here, in groups, in a thread of its own, while the workers
// go on; made at the work's start, drained and freed at its end (engine thread).
std::unique_ptr<TkqDurableCommits> Commits;

// The list under AKey, split at ASeparator, its entries trimmed; ADefault when the key is absent.
TkqDynStringArray ExtensionList(const TMemIniFile& AIni, const QString& AKey,
                                const QString& ASeparator, const TkqDynStringArray& ADefault) {
  static const QString kSection = QStringLiteral("AdvancedOptions");
  if (!AIni.ValueExists(kSection, AKey)) return ADefault;
  TkqDynStringArray list =
      StrSplitToArr(AIni.ReadString(kSection, AKey, QString()), ASeparator, false);
  StrArrTrimAll(list);
  return list;
}

bool ExtensionIn(const QString& AExtension, const TkqDynStringArray& AList) {
  return StrSearchFirstOfArr(AExtension, 1, AList, 1, true).WasSuccess;
}

// Replaces the page by AOptimized, durably: its bytes reach the disk before it takes the page's
// name, in the background while a run goes on, with the pages written about the same time. A
// commit that fails is reported for the page.
void SavePage(const QString& APath, const TkqFileText& AFile, const QString& AOptimized) {
  TkqSealedFolder::TReplacement page =
      PluginExeRootBatchFolder()->WriteReplacement(APath, WorkTextBytes(APath, AFile, AOptimized));
  if (!Commits) {
    page.Commit(true);
    return;
  }
  Commits->Post(std::move(page), [origin = CurrentWorkPathOrigin()](const QString& AError) {
    LogWorkPathErrorOf(origin, AError, QString());
  });
}

// Optimizes the file, reporting a page the engine cannot read.
void OptimizeFile(const QString& APath) {
  const TkqFileText file = ReadWorkText(APath);
  TkqWebPageOptimizer engine;
  engine.SetHtml_MakeNS4Comp(Settings.MakeNS4Comp);
  engine.SetHtml_UseShortTags(Settings.UseShortTags);
  engine.SetDetectLanMode(WebPageOptimizerMode(APath, Settings));
  QString optimized = file.Text;
  try {
    engine.Parse(optimized);
  } catch (const EkqTagMatchError& E) {
    ExeHandleWorkPathErrorMsg(
        QStringLiteral("Found \"%1\", but not \"%2\"")
            .arg(StrEscapeControlChars(E.StartTag()), StrEscapeControlChars(E.EndTag())),
        QString());
    return;
  }
  if (optimized != file.Text) SavePage(APath, file, optimized);
}

}  // namespace

TWebPageOptimizerSettings WebPageOptimizerSettings(const TMemIniFile& AIni) {
  static const QString kSimple = QStringLiteral("SimpleOptions");
  const TWebPageOptimizerSettings defaults;
  const QString separator = AIni.ReadString(
      QStringLiteral("GeneralInit"), QStringLiteral("FileExtensionSeparator"), QStringLiteral(","));
  const auto flag = [&](const char* AKey, bool ADefault) {
    return IniReadBool(AIni, kSimple, QString::fromLatin1(AKey), ADefault);
  };
  const auto list = [&](const char* AKey, const TkqDynStringArray& ADefault) {
    return ExtensionList(AIni, QString::fromLatin1(AKey), separator, ADefault);
  };
  return {
      .MakeNS4Comp = flag("HTML_Enable_HandleNetscape4Quirks", defaults.MakeNS4Comp),
      .UseShortTags = flag("HTML_Enable_ConvertToSmallTagsWhenPossible", defaults.UseShortTags),
      .ParseServerSide =
          flag("HTML_Enable_ParseAndPackServerSideGeneratedOutput", defaults.ParseServerSide),
      .SpecificFileTypeParsing =
          flag("Other_Enable_SpecificFileTypeParsing", defaults.SpecificFileTypeParsing),
      .HtmlExtensions =
          list("HtmlFileTypesWithNoServerSideLanguageContent", defaults.HtmlExtensions),
      .CssExtensions = list("SingleMethodParseType_CSS_Extensions", defaults.CssExtensions),
      .AspExtensions = list("ServerSideLanguage_ASP_Extensions", defaults.AspExtensions),
      .JspExtensions = list("ServerSideLanguage_JSP_Extensions", defaults.JspExtensions),
      .PerlExtensions = list("ServerSideLanguage_Perl_Extensions", defaults.PerlExtensions),
      .PhpExtensions = list("ServerSideLanguage_PHP_Extensions", defaults.PhpExtensions),
  };
}

TkqWPOdetectLanMode WebPageOptimizerMode(const QString& APath,
                                         const TWebPageOptimizerSettings& ASettings) {
  const QString extension = ExtractFileExt(APath);
  if (ASettings.SpecificFileTypeParsing && ExtensionIn(extension, ASettings.CssExtensions))
    return wpodCssOnlyDo;
  if (!ASettings.ParseServerSide || ExtensionIn(extension, ASettings.HtmlExtensions))
    return wpodHtmlMixOnlyDo;
  if (ExtensionIn(extension, ASettings.AspExtensions)) return wpodAspVbDefault;
  if (ExtensionIn(extension, ASettings.JspExtensions)) return wpodJspDefault;
  if (ExtensionIn(extension, ASettings.PerlExtensions)) return wpodPerlDefault;
  if (ExtensionIn(extension, ASettings.PhpExtensions)) return wpodPhpDefault;
  return wpodTryAutoDetect;
}

const TPluginInfo* TPluginInternal_WebPageOptimizer::PluginReturnInfo() {
  return &kWebPageOptimizerInfo;
}

void TPluginInternal_WebPageOptimizer::PluginSetupInit() {
  ExeMakePropName(kSetup, kSetup, vptFile, 0, QString(), kSetupHelp);
}

void TPluginInternal_WebPageOptimizer::PluginSetupPreEdit() {
  ExeSetPropDefaultFileValue(kSetup, QStringLiteral("dao.ini"), pffIni);
}

void TPluginInternal_WebPageOptimizer::PluginSetupWorkStart() {
  Commits = std::make_unique<TkqDurableCommits>();
}

void TPluginInternal_WebPageOptimizer::PluginSetupWorkEnd() {
  Commits.reset();
}

void TPluginInternal_WebPageOptimizer::PluginSetPropFileValue(const QString& PropName,
                                                              const QString& FullFilePathName) {
  if (PropName == kSetup) Settings = WebPageOptimizerSettings(TMemIniFile(FullFilePathName));
}

void TPluginInternal_WebPageOptimizer::PluginWorkPath(
    const TPluginPassedReadInProps* PluginPassedReadInProps, TPluginPassedWriteOutProps*) {
  GuardWorkPath([&] { OptimizeFile(WorkPathIn(PluginPassedReadInProps)); });
}

void PluginCore_WebPageOptimizer_Initialize() {
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_WebPageOptimizer>,
                              QString::fromUtf16(kWebPageOptimizerInfo.PluginName));
}

void PluginCore_WebPageOptimizer_Finalize() {
  Commits.reset();
  Settings = TWebPageOptimizerSettings();
}
