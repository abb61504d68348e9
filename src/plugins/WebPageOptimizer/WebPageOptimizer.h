#pragma once

// TPluginInternal_WebPageOptimizer, the built-in that shrinks web pages in place. Its settings
// are module state, set in the engine's thread before a run and only read by the workers, each
// of which runs an engine of its own.

#include "batch/PluginInternal.h"
#include "plugins/WebPageOptimizer/WebPageOptimizerEngine.h"

class TMemIniFile;

// The settings of the "Setup" file.
struct TWebPageOptimizerSettings {
  bool MakeNS4Comp = true;
  bool UseShortTags = false;
  bool ParseServerSide = false;
  bool SpecificFileTypeParsing = false;
  // Extension lists: a file's extension is in one when an entry occurs in it, case ignored.
  TkqDynStringArray HtmlExtensions{".htm", ".html", ".shtml", ".ssi", ".xhtml"};
  TkqDynStringArray CssExtensions{".css"};
  TkqDynStringArray AspExtensions{".asp"};
  TkqDynStringArray JspExtensions{".jsp"};
  TkqDynStringArray PerlExtensions{".pl"};
  TkqDynStringArray PhpExtensions{".php", ".php3"};
};

// The settings of a "Setup" file; what it lacks keeps its default.
TWebPageOptimizerSettings WebPageOptimizerSettings(const TMemIniFile& AIni);

// The engine's mode for the file APath.
TkqWPOdetectLanMode WebPageOptimizerMode(const QString& APath,
                                         const TWebPageOptimizerSettings& ASettings);

// "WebPageOptimizer": optimizes each file it is handed with the engine, in the mode its
// extension and the settings choose, and rewrites it through the sealed batch root, in the
// encoding it was read in, when the text changed. A page the engine cannot read is reported and
// left as it was.
class TPluginInternal_WebPageOptimizer : public TPluginInternal {
 public:
  QString ClassName() const override { return QStringLiteral("TPluginInternal_WebPageOptimizer"); }
  const TPluginInfo* PluginReturnInfo() override;
  void PluginSetupInit() override;
  void PluginSetupPreEdit() override;
  // Starts the run's background commits of the pages.
  void PluginSetupWorkStart() override;
  // Waits for every page's commit.
  void PluginSetupWorkEnd() override;
  void PluginWorkPath(const TPluginPassedReadInProps* PluginPassedReadInProps,
                      TPluginPassedWriteOutProps* PluginPassedWriteOutProps) override;
  void PluginSetPropFileValue(const QString& PropName, const QString& FullFilePathName) override;
};

// Registers the plug-in in InternalPluginTypes.
void PluginCore_WebPageOptimizer_Initialize();
// Puts the settings back to their defaults.
void PluginCore_WebPageOptimizer_Finalize();
