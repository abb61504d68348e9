// ProgramOptionRows: every option of the program with its key, default, control and help.

#include "app/ProgramOptionRow.h"

#include "rtl/IniFile.h"

namespace {

using TOE = TOptionEditor;

// Section names in options.ini; kGeneral is shared by four rows and kVisuals by three. If one is
// renamed, a load from an older file finds none of its keys and keeps each field's current value.
constexpr char16_t kGeneral[] = u"ProgramOptions.General";
constexpr char16_t kVisuals[] = u"ProgramOptions.Visuals";
// objectNames of the options window's pages, given to rows as Tab; each row with an Editor names
// one of these four.
constexpr char16_t kTabGeneral[] = u"tsGeneral";
constexpr char16_t kTabVisuals[] = u"tsVisuals";
constexpr char16_t kTabSecurity[] = u"tsSecurity";
constexpr char16_t kTabLogging[] = u"tsLogging";

// The open project is restored only with "LoadLastProject" (read before it); else it is cleared.
void LoadCurrentProject(TProgramOptions& AOptions, const TMemIniFile& AIni,
                        const TProgramOptionRow& ARow) {
  // Replaces the plain read for CurrentProject and depends on the row order: LoadLastProject comes
  // earlier in kRows, so ProjectAlwaysLoadLast() already holds the file's value here. Going
  // through SetProjectCurrentFilePath also recomputes the project folder, which a direct write of
  // the field would leave stale. A missing key keeps the current path; with the flag off, path and
  // folder become empty whatever the file holds.
  AOptions.SetProjectCurrentFilePath(AOptions.ProjectAlwaysLoadLast()
                                         ? AIni.ReadString(ARow.Section.toString(),
                                                           ARow.Key.toString(),
                                                           AOptions.ProjectCurrentFilePath())
                                         : QString());
}

}  // namespace

// The array is a function-local static, built once on the first call, so the returned span stays
// valid for the program's life and every caller sees the same ten rows in the same order.
std::span<const TProgramOptionRow> ProgramOptionRows() {
  using P = TProgramOptions;
  // Designated initializers must name members in declaration order; members left out keep their
  // defaults from TProgramOptionRow. So CurrentProject has Editor None and is not in the window,
  // ReopenList has an empty Key and is kept as a list section, and the two NumberBar rows give
  // their track bars 0 to 20 with ticks every 1 and 0 to 100 with ticks every 5.
  static const TProgramOptionRow kRows[] = {
      {.Section = kGeneral,
       .Key = u"UserDefaultProject",
       .Field = &P::FProjectUserDefaultPath,
       .Editor = TOE::ProjectPath,
       .Tab = kTabGeneral,
       .Control = u"edtDefaultProjectGP",
       .Companion = u"btnDefaultProjectGP",
       .Caption = u"Default project:",
       .Hint = u"Be careful choosing the correct input from directory",
       .Help = {u"ProjectPathDefault",
                u"Defines the path to the default project (containing setup). It is used "
                u"everytime \"new project\" action is executed.\r\n\r\nIf the specified project "
                u"file does not exist upon launch of {ProgramNameShort} a default template will "
                u"be used instead."}},
      {.Section = kGeneral,
       .Key = u"LoadLastProject",
       .Field = &P::FProjectAlwaysLoadLast,
       .Default = false,
       .Editor = TOE::CheckBox,
       .Tab = kTabGeneral,
       .Control = u"chkLoadLastProjectGP",
       .Caption = u"&Load last project on startup",
       .Help = {u"ProjectActiveDefault",
                u"Defines if {ProgramNameShort} should open with the last active "
                u"project.\r\n\r\nIf the given project does not exist upon launch of "
                u"{ProgramNameShort} the default project will be shown instead."}},
      {.Section = kGeneral,
       .Key = u"ReopenListSize",
       .Field = &P::FProjectReopenListSize,
       .Default = 8,
       .Editor = TOE::NumberBar,
       .Tab = kTabGeneral,
       .Control = u"edtReopenListSizeGP",
       .Companion = u"tbrReopenListSizeGP",
       .Caption = u"Reopen list size:",
       .Max = 20,
       .Ticks = 1,
       .Help = {u"ProjectReopenCount", u"Choose a value between {dynValueMin} and {dynValueMax}."}},
      {.Section = kGeneral,
       .Key = u"CurrentProject",
       .Field = &P::FProjectCurrentFilePath,
       .Load = LoadCurrentProject},
      {.Section = u"ReopenList", .Field = &P::FProjectReopenList},
      {.Section = kVisuals,
       .Key = u"SaveWindowsSetup",
       .Field = &P::FSaveWindowsSetup,
       .Default = true,
       .Shared = true,
       .Editor = TOE::CheckBox,
       .Tab = kTabVisuals,
       .Control = u"chkWindowsVU",
       .Caption = u"Save &windows setup",
       .Help = {u"RememberStateWindows", u"Remember windows position, size, and state."}},
      {.Section = kVisuals,
       .Key = u"SaveToolBarsSetup",
       .Field = &P::FSaveToolbarsSetup,
       .Default = true,
       .Shared = true,
       .Editor = TOE::CheckBox,
       .Tab = kTabVisuals,
       .Control = u"chkToolbarsVU",
       .Caption = u"Save &toolbars setup",
       .Help = {u"RememberStateToolbars", u"Remember toolbars position, size, and state."}},
      {.Section = kVisuals,
       .Key = u"SaveMiscSetup",
       .Field = &P::FSaveMiscSetup,
       .Default = true,
       .Shared = true,
       .Editor = TOE::CheckBox,
       .Tab = kTabVisuals,
       .Control = u"chkMiscVU",
       .Caption = u"Save &miscellaneous setup",
       .Help = {u"RememberStateMisc", u"Remember miscellaneous setup."}},
      {.Section = u"ProgramOptions.Security",
       .Key = u"HumanSafeMode",
       .Field = &P::FHumanSafeMode,
       .Default = true,
       .Editor = TOE::CheckBox,
       .Tab = kTabSecurity,
       .Control = u"chkHumanSafeModeSB",
       .Caption = u"&Human safe mode",
       .Help = {u"HumanSafeMode",
                u"This will have {ProgramNameShort} enforce \"as safe as possible\" user "
                u"configuration of all setup not directly tied into specific plugins.\r\n\r\nIt "
                u"can not hinder wrong setup of plugins. It can also not prevent plugins that "
                u"have bugs to misbehave (the same risks as with most other "
                u"software).\r\n\r\nRecommended to have checked as a safeguard."}},
      {.Section = u"ProgramOptions.Logging",
       .Key = u"BatchLogCount",
       .Field = &P::FBatchLogCount,
       .Default = 40,
       .Editor = TOE::NumberBar,
       .Tab = kTabLogging,
       .Control = u"edtLogCountLB",
       .Companion = u"tbrLogCountLB",
       .Caption = u"Max number of batch log files:",
       .Max = 100,
       .Ticks = 5,
       .Help = {u"BatchLogCount",
                u"Choose a value between {dynValueMin} and {dynValueMax}.\r\n\r\nLog files are "
                u"stored in \"{AppDirLogsBatchesDirRootPath}\".\r\n\r\nAs the number of log files "
                u"outgrow the limit selected, the oldest log files will be deleted."}},
  };
  // The array converts to a span of its ten rows; the three Visuals rows are Shared and are
  // skipped by the program's own save and load.
  return kRows;
}
