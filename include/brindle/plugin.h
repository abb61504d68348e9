// Brindle plug-in interface, version "1.0.4".
//
// A plug-in is a shared object that exports the 19 entry points declared at the end of this
// header, by these exact names, with C linkage. The host finds it below its modules folder,
// opens it by absolute path, looks every entry point up by name right before it calls it and
// closes it again when the loading scheme allows. This header is all a plug-in needs; it is
// valid C11 and C++.
//
// Phases, in the order the host drives them:
//
//  1. Discovery [main-thread], once per plug-in at start-up and whenever the user reloads the
//     plug-ins: PluginReturnInfo, then PluginSetupInit, in which the plug-in declares its
//     properties.
//  2. Defaults [main-thread], once per plug-in after discovery: PluginSetupPreEdit, in which the
//     plug-in writes the default value of every property it declared.
//  3. Editing [main-thread], whenever the user selects a combination that uses the plug-in:
//     PluginSetupEdit; then, while the combination stays selected, the verify entry points
//     check what the user types.
//  4. Batch, once for every combination that uses the plug-in, in combination order:
//       a. PluginSetupWorkStart [engine-thread];
//       b. the stored value of every declared property through the set-value entry points of its
//          kind, in declaration order [engine-thread];
//       c. PluginSetupWorkStartDone [engine-thread];
//       d. PluginWorkPath for every path the combination's filter matches [worker-thread], on
//          several worker threads at once;
//       e. PluginSetupWorkEnd [engine-thread], after every PluginWorkPath of the combination
//          has returned.
//     Steps a, b, c and e never overlap a PluginWorkPath of the same combination.
//
// Threads: [main-thread] is the host's user-interface thread; [engine-thread] is the one thread
// that runs a batch (never the main thread); [worker-thread] is any of the batch's worker
// threads, or the engine thread itself: while a combination's PluginWorkPath calls return
// within microseconds, the engine thread makes the next ones without handing them to a worker
// thread. Thread-local state set in steps a to c may thus be seen by a PluginWorkPath call.
// Every entry point except PluginWorkPath is called by one thread at a time. The user
// may select a combination while a batch runs, so the editing phase of a plug-in may overlap
// its batch phase: keep the state of the two apart.
//
// Loading: with plsCanDynamicAsNeeded the host may unload the plug-in after discovery, after
// the defaults phase, when the user leaves an edited combination and after each combination of a
// batch; module state does not survive that. The plug-in stays loaded from PluginSetupWorkStart
// to the return of PluginSetupWorkEnd.
//
// Strings: a wide string is a pointer to NUL-terminated UTF-16 (char16_t); an 8-bit string is a
// pointer to NUL-terminated text in the system code page (Windows-1252: characters it cannot
// hold become "?"). Where the host reads a string, NULL reads as the empty string. The host
// passes an empty string as a pointer to a NUL, except where an entry point says otherwise.
//
// Ownership: memory the plug-in returns or points to (its TPluginInfo and the strings in it)
// stays the plug-in's and must stay valid while it is loaded. Memory the host passes (records,
// buffers, strings, the verify callbacks) stays the host's and is valid only during the call,
// unless an entry point says otherwise. Strings a plug-in passes to a host callback need to be
// valid only during that callback; the host copies what it keeps.
//
// Errors: no host callback unwinds into the plug-in. A callback called outside the phase in
// which it is open (on a thread the host calls the plug-in in for another phase included),
// naming a property that was not declared (a NULL name included), or given a negative count or
// index, has no effect; the host keeps the error and fails the entry point that made the call
// once it returns. The error says why: the callback is closed, or, open, it does not serve the
// calling thread (no path is worked on there, say). A plug-in that fails discovery or the
// defaults phase is left out, with a line on standard error and in the program log; so is one
// whose defaults do not read back (a count that promises more items than follow); the other
// plug-ins and every project that does not use it run as before. A failed entry point of a
// batch is named with its plug-in in the batch log, and stored property values that cannot be
// read halt the batch with a line that names the plug-in, the combination's filter and the
// property. A plug-in that crashes the process ends it in any phase: the host names the
// plug-in's file and the entry point (or, in PluginWorkPath, the plug-in and the path) on
// standard error, in the program log and in the batch log when one is open.
//
// Callbacks and threads: each callback, and each verify callback, is served only on the thread
// that the host called the plug-in in for the callback's phase, as it says; the host compares
// the calling thread with that one. One exception: while one of the plug-in's batch entry points
// runs (PluginSetupWorkStart to PluginSetupWorkEnd, PluginWorkPath on any worker), the host
// serves ExeRequestAddPathToBatch from any thread whose calling code is the plug-in's own, as it
// serves that entry point's own requests (see entry 13). A callback called from any other thread,
// such as one the plug-in started itself, has no effect and nothing fails: the host writes a line
// naming the plug-in's file and the callback to the program log and, while a batch runs, to the
// batch log. The calling code names the plug-in: a call made from code in no loaded plug-in's
// file, as from a thread started right on a callback (whose caller is the C library), is of a
// thread of no plug-in, and is never served. The host writes at most 10 such lines per plug-in
// and batch (and per discovery), and 10 of no plug-in, then, at the end of the batch's
// combinations, one line with the number of calls it left out. Once a thread of a plug-in's own
// has called the host from the plug-in's code, the host never unloads that plug-in again,
// whatever its loading scheme, so that thread's code stays in place; a thread that has not called
// yet has no such guarantee. End every thread you start before the entry point that started it
// returns.
//
// The work folder: what the host guarantees and what a plug-in must do itself.
//   The host's copy of the input makes only folders and regular files in the work folder and
//   never writes through a link it finds there (one left from an earlier run is replaced, not
//   followed); pipes, sockets and devices in the input are skipped with a batch-log line. Every
//   path PluginWorkPath is handed is the batch root or lies below it, and the host refuses a
//   path that a plug-in hands back or asks for when it leaves the root. What the host cannot
//   promise is that a path is still what it was when the batch listed it: other combinations and
//   the programs they run (an archive unpacked into the work folder) may have put a link, a pipe
//   or a folder there meanwhile, pointing anywhere. So a plug-in that reads or writes below the
//   root, as the built-in ones do:
//     - opens relative to a descriptor of the root without following any link on the way or at
//       the end (openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
//       where the kernel answers ENOSYS, one openat per segment with O_NOFOLLOW);
//     - opens with O_NONBLOCK and checks with fstat that it got a regular file before it reads,
//       so a pipe or a device can neither hang nor flood it;
//     - replaces a file instead of writing through it: a new file beside it (O_CREAT | O_EXCL),
//       then renameat over the old name, so that a link there is replaced, never followed;
//     - reports a path it refused through ExeHandleWorkPathErrorMsgW and goes on.
//
// Binary layout: every record is packed (no padding; alignment 1), so its size and offsets are
// the ones asserted at the end of this header, for 8-byte and 4-byte pointers alike. Integers
// are little-endian; a Boolean is a uint8_t (0 false, any other value true); an enumeration is a
// uint8_t holding the ordinal of one of its named constants. Every function uses the platform's
// C calling convention.

#ifndef BRINDLE_PLUGIN_H
#define BRINDLE_PLUGIN_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The protocol version a plug-in puts into TPluginInfo.InterfaceVersion; the host passes the same
// text in TPluginExeInfo.InterfaceVersion.
#define BRINDLE_PLUGIN_INTERFACE_VERSION u"1.0.4"

// ---------------------------------------------------------------------------------------------
// Enumerations (one byte each) and bit words
// ---------------------------------------------------------------------------------------------

// The kind of a property, and with it the editor the user sets it in.
typedef uint8_t TVisualPropType;
enum {
  vptErrorOccured = 0,    // never declared
  vtpChoiceSingle = 1,    // one of a list of choices
  vtpChoiceMultiple = 2,  // any number of a list of choices
  vptTextBoxes = 3,       // labelled one-line text boxes
  vptGrid = 4,            // a table with declared columns
  vptFile = 5,            // the whole text of a file the plug-in ships as its default
  vptCustom = 6           // no editor and no data
};

typedef uint8_t TPluginCategory;
enum {
  pcMiscellaneous = 0,
  pcFileProcessing = 1,
  pcOfficeRelated = 2,
  pcMediaHandling = 3,
  pcWebDevelopment = 4
};

// Whether the host may unload the plug-in between phases.
typedef uint8_t TPluginLoadingScheme;
enum {
  plsCanDynamicAsNeeded = 0,  // may be unloaded after every phase
  plsPreferKeepInMemory = 1,  // stays loaded from discovery on
  plsRequireKeepInMemory = 2  // stays loaded from discovery on
};

// Which rows of a grid property the host leaves out of the values it passes. "Trimmed" levels
// look at each cell with its blanks at both ends removed and pass it on trimmed.
typedef uint8_t TPropGridIgnoreRowsLevel;
enum {
  pgirlNever = 0,
  pgirlAllRowCellsEmpty = 1,
  pgirlAllRowCellsEmptyWhenTrimmed = 2,
  pgirlRowHasEmptyCells = 3,
  pgirlRowHasEmptyCellsWhenTrimmed = 4
};

// TPluginInfo.CanWorkCategory: the kinds of path the plug-in accepts. Filters carry the same
// bits; a plug-in can be combined with a filter only when it has every bit of the filter.
enum {
  cwcFiles = 0x1,
  cwcFolders = 0x2,
  cwcRootFolder = 0x4  // the batch root folder itself
};

// TPluginInfo.ReleaseState. Stability: the first of buggy, usable, stable counts. Maturity:
// alpha before beta. Production: "not in parts" before "not at all".
enum {
  rsBuggy = 0x1,
  rsUsable = 0x2,
  rsStable = 0x4,
  rsAlpha = 0x8,
  rsBeta = 0x10,
  rsNotProdUseParts = 0x20,  // some parts not intended for production use
  rsNotProdUseAll = 0x40     // not intended for production use
};

// ReadyServices of ExeMakePropName: services the property's editor offers.
enum {
  rdsInsertFilePath = 0x1,  // insert a path chosen in a file dialog
  rdsOpenTextEditor = 0x2   // edit the value in a larger text editor
};

// Flags of ExeAddPropGridColumn. Other bits are kept without effect.
enum {
  gcfAlignLeft = 0x1,
  gcfAlignRight = 0x2,
  gcfAlignCenter = 0x3,
  gcfReadOnly = 0x10,
  gcfPassword = 0x20,              // values shown as "*"
  gcfMultiLine = 0x40,             // line breaks in values survive; otherwise they are removed
  gcfPickListFromDefault = 0x200,  // pick list given by the column's default cell in row 0
  gcfPickListBoolean = 0x1000,     // pick list "True,False"
  gcfPickListFilterPatterns = 0x2000,
  gcfPickFolder = 0x10000,  // the cell editor has a button that picks a folder
  gcfPickFile = 0x20000     // ... that picks a file (with gcfPickFolder: folders and files)
};

// Flags of ExeSetPropDefaultFileValue. Other bits have no effect.
enum {
  pffIni = 0x1,  // the text is an INI file: stored values are merged into a newer default
  pffHtml = 0x2  // the text is HTML
};

// ---------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------

#pragma pack(push, 1)

// What a plug-in says about itself; returned by PluginReturnInfo, owned by the plug-in.
typedef struct TPluginInfo {
  const char16_t* StrID;  // unique id, stored in projects to find the plug-in again
  const char16_t* Author;
  const char16_t* CopyRight;
  const char16_t* PluginName;  // short name, quoted in batch-log reports
  const char16_t* PluginDesc;
  const char16_t* HasCompany;
  const char16_t* HasEmail;
  const char16_t* HasUrl;
  const char16_t* CanLaunchFilesSep;   // separator of CanLaunchFilesList, e.g. ","
  const char16_t* CanLaunchFilesList;  // files of the plug-in's own folder, e.g. "help.txt"
  uint8_t CanMultiThreadWork;          // Boolean; informative: the host does not read it
  TPluginLoadingScheme PluginLoadingScheme;
  const char16_t* HasLogo;
  const char16_t* SuggestedExts;     // filters offered for the plug-in, e.g. ".htm,.html"
  const char16_t* PluginVersion;     // e.g. "1.03"
  const char16_t* InterfaceVersion;  // BRINDLE_PLUGIN_INTERFACE_VERSION; not compared
  TPluginCategory PluginCategory;
  uint32_t CanWorkCategory;  // cwc* bits
  uint32_t ReleaseState;     // rs* bits
} TPluginInfo;

// What the host says about itself and about the plug-in it calls. Passed to every set-up entry
// point; owned by the host.
typedef struct TPluginExeInfo {
  const char16_t* ExeVersion;        // "3.2.3"
  const char16_t* InterfaceVersion;  // BRINDLE_PLUGIN_INTERFACE_VERSION
  const char16_t* ExeProductName;    // a one-letter product code
  const char16_t* LanguageCulture;   // "en-us", whatever language the user chose
  const char16_t* PluginPathName;    // the plug-in's shared object, full path
  const char16_t* PluginPath;        // the folder of PluginPathName, ending with "/"
} TPluginExeInfo;

enum { kqSafePathLength = 2048 };

// The output buffer of PluginWorkPath: at most 2047 UTF-16 code units and a NUL.
typedef char16_t TSafePathLengthArr[kqSafePathLength];

typedef struct TPluginPassedReadInProps {
  // The path to work on: a full file path, or a full folder path ending with "/" (the batch root
  // folder is passed too). It may be longer than 2047 code units.
  const char16_t* WorkPathNameIn;
} TPluginPassedReadInProps;

typedef struct TPluginPassedWriteOutProps {
  // On entry: WorkPathNameIn (cut to 2047 code units), NUL-filled to the end. The plug-in
  // leaves it as it is when the path did not change, writes the path under which the item
  // exists now (NUL-terminated, at most 2047 code units), or writes a NUL as the first code unit
  // when it deleted the item itself. A deleted item, an output that names nothing and one outside
  // the batch root take the path out of the batch, and are logged.
  TSafePathLengthArr* WorkPathNameOut;
  // The advices, all false on entry. Each takes the path out of the batch and is logged.
  uint8_t AdvisePathBatchStop;     // Boolean: no further combination for this path
  uint8_t AdviseProjectBatchStop;  // Boolean: stop the whole batch
  uint8_t AdviseMainBatchStop;     // Boolean: stop the whole batch (logged as such)
} TPluginPassedWriteOutProps;

// ---------------------------------------------------------------------------------------------
// Verify callbacks
//
// Passed by the host to the verify entry points. The plug-in calls the callback once per problem
// found, from the thread of the verify call and before that call returns; never afterwards (a
// call from another thread has no effect and leaves a line, as under "Callbacks and threads"
// above). A problem refuses the user's input: the host shows ErrorMsg and AdviceMsg.
// ---------------------------------------------------------------------------------------------

// TextBoxID: the text box in question, as passed to PluginVerifyPropTextBoxValue.
typedef void TProcExeHandleEditPropTextBoxErrorMsg(const char* TextBoxID, const char16_t* ErrorMsg,
                                                   const char16_t* AdviceMsg);

// FieldInRowIndex: the 0-based column of the problem cell in the row being verified.
typedef void TProcExeHandleEditPropGridErrorMsg(int32_t FieldInRowIndex, const char16_t* ErrorMsg,
                                                const char16_t* AdviceMsg);

// CharPos: where the problem is, as the number of UTF-16 code units in front of it in the file's
// text (the caret is put there).
typedef void TProcExeHandleEditPropFileErrorMsg(int32_t CharPos, const char16_t* ErrorMsg,
                                                const char16_t* AdviceMsg);

// ---------------------------------------------------------------------------------------------
// Host callbacks
//
// Every PropName is the 8-bit name of a property the plug-in declared (unique within the
// plug-in, compared case-sensitively). None returns a value.
// ---------------------------------------------------------------------------------------------

// Entry 0. Declares a property. [main-thread] Open only during PluginSetupInit, on its thread.
// VisualPropType: any kind but vptErrorOccured. ReadyServices: rds* bits. ShownName is the
// caption of the property's tab; Hint and Help are shown with it. A name that is already
// declared is ignored (the first declaration stays).
typedef void TProcExeMakePropName(const char* PropName, const char16_t* ShownName,
                                  TVisualPropType VisualPropType, uint32_t ReadyServices,
                                  const char16_t* Hint, const char16_t* Help);

// Entry 1. Sets which rows of a grid property are ignored (pgirlNever until set).
// [main-thread] Open only during PluginSetupInit, after the property's ExeMakePropName; the
// property must be of kind vptGrid.
typedef void TProcExeSetPropMetasGrid(const char* PropName,
                                      TPropGridIgnoreRowsLevel IgnoreRowsLevel);

// Entries 2 to 10 write the defaults of the declared properties. [main-thread] Open only during
// PluginSetupPreEdit, on its thread, and each only when the plug-in declared a property of its
// kind. Each appends to the property's defaults in the order called; once PluginSetupPreEdit
// has returned, the host reads them back as a batch would, and a plug-in whose defaults do not
// read back (fewer items than a count promises) is left out. So a plug-in calls, per property:
//   vtpChoiceSingle, vtpChoiceMultiple: ExeSetPropChoiceValueCount(c), then c times
//     ExeAddPropChoiceValue;
//   vptTextBoxes: ExeSetPropTextBoxValueCount(t), then t times ExeSetPropTextBoxValue;
//   vptGrid: ExeSetPropGridColumnCount(n), n times ExeAddPropGridColumn,
//     ExeSetPropDefaultGridValueCount(m), m times ExeAddPropDefaultGridValue;
//   vptFile: ExeSetPropDefaultFileValue once;
//   vptCustom: nothing.
// Choice, text-box and column identifiers should be plain ASCII identifiers (the editors name
// their controls after them).

// Entry 2. The number of choices of a choice property.
typedef void TProcExeSetPropChoiceValueCount(const char* PropName, int32_t Count);

// Entry 3. One choice: its identifier, caption and whether it is selected by default (Boolean).
// A single-choice property should select exactly one.
typedef void TProcExeAddPropChoiceValue(const char* PropName, const char* ChoiceID,
                                        const char16_t* Caption, uint8_t Selected);

// Entry 4. The number of text boxes of a text-box property.
typedef void TProcExeSetPropTextBoxValueCount(const char* PropName, int32_t Count);

// Entry 5. One text box: its identifier, caption and default value.
typedef void TProcExeSetPropTextBoxValue(const char* PropName, const char* TextBoxID,
                                         const char16_t* Caption, const char16_t* DefaultValue);

// Entry 6. The number of columns of a grid property.
typedef void TProcExeSetPropGridColumnCount(const char* PropName, int32_t Count);

// Entry 7. One column: identifier, caption, width and gcf* flags. Width is empty (take the free
// width), a number of pixels, a number followed by "+" (at least that many, wider for the
// widest text) or a number followed by "%".
typedef void TProcExeAddPropGridColumn(const char* PropName, const char* ColID,
                                       const char16_t* Caption, const char* Width, int32_t Flags);

// Entry 8. The number of default cells that follow.
typedef void TProcExeSetPropDefaultGridValueCount(const char* PropName, int32_t Count);

// Entry 9. One default cell, by 0-based column and row.
typedef void TProcExeAddPropDefaultGridValue(const char* PropName, int32_t ColIdx, int32_t RowIdx,
                                             const char16_t* Value);

// Entry 10. The default of a file property: the text of FileName, a name relative to the
// plug-in's folder (PluginPath), which the host reads right away as UTF-8 (a leading signature
// dropped; empty when there is no such file); Flags are pff* bits.
typedef void TProcExeSetPropDefaultFileValue(const char* PropName, const char16_t* FileName,
                                             int32_t Flags);

// Entries 11 to 13 are the batch callbacks. Open from the first PluginSetupWorkStart of a batch
// to the return of its last PluginSetupWorkEnd, on the threads each names; closed in every other
// phase. Meanwhile, a call on any other thread the host calls the plug-in in (the editing
// phase's, which may run meanwhile, included) is refused with the reason, as under "Errors".

// Entry 11. Reports a problem with the path being worked on: the host writes the plug-in's path,
// the path, ErrorMsg and AdviceMsg to the batch log. The batch goes on and the path stays in it.
// The two texts may also be UTF-8: a text that is valid UTF-8 is read as UTF-8, any other in the
// 8-bit code page, so a report can name every file the plug-in was handed.
// Bounds: the host reads each text only up to 4096 UTF-16 code units and cuts a longer one
// there, marked " [cut: the text was longer than 4096 characters]"; it writes control
// characters out ("\r", "\n", "\x1B"), so a report never adds lines of its own to the log. One
// PluginWorkPath call writes at most 100 reports (paths refused by ExeRequestAddPathToBatch
// count too); the others are counted, and one line says how many were left out.
// [worker-thread] Only from inside PluginWorkPath, on the thread of that call: the host finds the
// path through the calling thread. Called from another entry point (PluginSetupWorkStart, say),
// it fails that one, and the batch log names both and says that no path is worked on in that
// thread; while closed, it fails as a closed callback does.
typedef void TProcExeHandleWorkPathErrorMsg(const char* ErrorMsg, const char* AdviceMsg);

// Entry 12. The same with wide texts, which keep every character (within the bounds above).
typedef void TProcExeHandleWorkPathErrorMsgW(const char16_t* ErrorMsg, const char16_t* AdviceMsg);

// Entry 13. Asks the host to add Path (a full file path, or a full folder path ending with "/")
// to the batch. It is queued and handed to the later combinations only, once the current one
// has ended; a path requested twice is queued twice. [engine-thread, worker-thread] On the
// thread of a PluginWorkPath call, or on the engine thread in PluginSetupWorkStart, the
// property entry points, PluginSetupWorkStartDone and PluginSetupWorkEnd. Also from a thread of
// the plug-in's own, while one of those entry points of the plug-in runs on any thread: the
// request is served as that entry point's own are, and the last of them running returns only
// once the request is queued. A path outside the batch root is then refused with a report, as
// from a worker; such reports count against 100 per plug-in and batch, then one line says how
// many were left out. Made while none of those entry points runs, such a request has no effect,
// as under "Callbacks and threads". Reports (entries 11 and 12) have no such exception: they are
// served on the thread of the PluginWorkPath call only.
typedef void TProcExeRequestAddPathToBatch(const char16_t* Path);

// The callback table: 14 function pointers in entry order, one constant of the host that lives
// as long as the host program, so a plug-in may keep the pointers it was given. Each set-up
// phase hands over a view of it that starts at an entry:
//   PluginSetupInit                        entry 0   TPluginExeCallBacks          (14 entries)
//   PluginSetupPreEdit                     entry 2   TPluginExeCallBacksDefaults  (12 entries)
//   PluginSetupEdit, PluginSetupWorkStart  entry 11  TPluginExeCallBacksBatch     (3 entries)
// Each view is the tail member of the one before, so &Table.Defaults is entry 2 and
// &Table.Defaults.Batch entry 11. Which visible entries are open is said per callback.

typedef struct TPluginExeCallBacksBatch {
  TProcExeHandleWorkPathErrorMsg* ExeHandleWorkPathErrorMsg;    // 11
  TProcExeHandleWorkPathErrorMsgW* ExeHandleWorkPathErrorMsgW;  // 12
  TProcExeRequestAddPathToBatch* ExeRequestAddPathToBatch;      // 13
} TPluginExeCallBacksBatch;

typedef struct TPluginExeCallBacksDefaults {
  TProcExeSetPropChoiceValueCount* ExeSetPropChoiceValueCount;            // 2
  TProcExeAddPropChoiceValue* ExeAddPropChoiceValue;                      // 3
  TProcExeSetPropTextBoxValueCount* ExeSetPropTextBoxValueCount;          // 4
  TProcExeSetPropTextBoxValue* ExeSetPropTextBoxValue;                    // 5
  TProcExeSetPropGridColumnCount* ExeSetPropGridColumnCount;              // 6
  TProcExeAddPropGridColumn* ExeAddPropGridColumn;                        // 7
  TProcExeSetPropDefaultGridValueCount* ExeSetPropDefaultGridValueCount;  // 8
  TProcExeAddPropDefaultGridValue* ExeAddPropDefaultGridValue;            // 9
  TProcExeSetPropDefaultFileValue* ExeSetPropDefaultFileValue;            // 10
  TPluginExeCallBacksBatch Batch;                                         // 11 to 13
} TPluginExeCallBacksDefaults;

typedef struct TPluginExeCallBacks {
  TProcExeMakePropName* ExeMakePropName;          // 0
  TProcExeSetPropMetasGrid* ExeSetPropMetasGrid;  // 1
  TPluginExeCallBacksDefaults Defaults;           // 2 to 13
} TPluginExeCallBacks;

#pragma pack(pop)

// ---------------------------------------------------------------------------------------------
// Entry points of a plug-in
//
// A plug-in must export the eight phase entry points (PluginReturnInfo, the six PluginSetup* and
// PluginWorkPath) and the property entry points of the kinds it declares; the host treats a
// missing one as an error when it comes to call it. Every PropName is
// a name the plug-in declared, in the 8-bit code page. Each entry point is declared below with
// its type, so a plug-in's definitions are checked against it and exported with default
// visibility even when the plug-in is built with -fvisibility=hidden.
// ---------------------------------------------------------------------------------------------

// Describes the plug-in. [main-thread] Discovery, first call after loading. Returns the plug-in's
// own record, which must stay valid and unchanged while the plug-in is loaded; the host copies
// it. NULL fails discovery and the plug-in is dropped.
typedef const TPluginInfo* TProcPluginReturnInfo(const TPluginExeInfo* ExeInfo);

// Declares the properties with ExeMakePropName, and the ignore-rows level of each grid property
// with ExeSetPropMetasGrid. [main-thread] Discovery, after PluginReturnInfo. Any failure drops
// the plug-in.
typedef void TProcPluginSetupInit(const TPluginExeInfo* ExeInfo,
                                  const TPluginExeCallBacks* CallBacks);

// Writes the defaults of every declared property with CallBacks (see entries 2 to 10).
// [main-thread] Defaults phase, once per discovery.
typedef void TProcPluginSetupPreEdit(const TPluginExeInfo* ExeInfo,
                                     const TPluginExeCallBacksDefaults* CallBacks);

// The user selected a combination with this plug-in; the verify entry points may follow.
// [main-thread] Editing. The batch callbacks that CallBacks shows do not serve this phase.
typedef void TProcPluginSetupEdit(const TPluginExeInfo* ExeInfo,
                                  const TPluginExeCallBacksBatch* CallBacks);

// A combination of a batch starts. RootBatchPath points to the host's variable that holds the
// batch root folder (full path ending with "/"); the variable and its string stay valid and
// unchanged until PluginSetupWorkEnd returns, and so do the strings ExeInfo points to, so the
// plug-in may keep those pointers for its PluginWorkPath calls, as it may keep CallBacks. Keep
// the string pointers rather than ExeInfo: a set-up call of the editing phase on the main thread
// may point the record at other strings meanwhile. [engine-thread]
typedef void TProcPluginSetupWorkStart(const TPluginExeInfo* ExeInfo,
                                       const char16_t* const* RootBatchPath,
                                       const TPluginExeCallBacksBatch* CallBacks);

// The stored property values have all been set; PluginWorkPath calls follow. [engine-thread]
typedef void TProcPluginSetupWorkStartDone(void);

// The combination has ended: every PluginWorkPath has returned. [engine-thread]
typedef void TProcPluginSetupWorkEnd(const TPluginExeInfo* ExeInfo);

// Works on one path; see TPluginPassedWriteOutProps for the answers. [worker-thread] Called on
// several threads at once, each with its own records, so shared state needs a lock. The records
// and WorkPathNameIn are valid during the call only. The batch callbacks identify the path
// through the calling thread.
//
// Order: the host hands a combination's paths out in the order of its path list (the batch
// root's walk, then the paths requested by earlier combinations) when the plug-in takes folders
// (cwcFolders or cwcRootFolder) or the worker limit is 1. A plug-in that takes files only, with a
// worker limit N above 1, receives them in interleaved stretches instead: the list is cut into N
// consecutive stretches of nearly equal length (the first ones one path longer; with fewer than N
// paths each is a stretch of its own), and the host hands out the first path of each stretch in
// turn, then the second of each, and so on, so that workers side by side work in different parts of
// the list. N is the limit when PluginSetupWorkStartDone has returned. Paths the filter does not
// take are passed over in that order, and calls on several threads end in any order: a plug-in that
// needs list order must not rely on the order of its calls.
typedef void TProcPluginWorkPath(const TPluginPassedReadInProps* ReadIn,
                                 TPluginPassedWriteOutProps* WriteOut);

// Property values, in the batch [engine-thread] between PluginSetupWorkStart and
// PluginSetupWorkStartDone. Strings are valid during the call only.

// vtpChoiceMultiple: the number of chosen choices, followed by that many PluginSetPropChoiceValue.
typedef void TProcPluginSetPropChoiceValueCount(const char* PropName, int32_t Count);

// A chosen choice. vtpChoiceSingle: exactly one call, without a count (ChoiceID is empty when
// none is chosen). vtpChoiceMultiple: one call per chosen choice, in choice order.
typedef void TProcPluginSetPropChoiceValue(const char* PropName, const char* ChoiceID);

// vptTextBoxes: one call per stored text box, without a count. A stored identifier may name a
// text box the plug-in no longer declares.
typedef void TProcPluginSetPropTextBoxValue(const char* PropName, const char* TextBoxID,
                                            const char16_t* PropValue);

// vptGrid: the number of PluginSetPropGridValue calls that follow.
typedef void TProcPluginSetPropGridValueCount(const char* PropName, int32_t Count);

// vptGrid: one cell, row by row. ColID is the column's identifier, carried wide but holding only
// what the 8-bit code page holds, and NULL when empty. RowIdx is the 0-based row among the rows
// that survive the ignore-rows level.
typedef void TProcPluginSetPropGridValue(const char* PropName, const char16_t* ColID,
                                         int32_t RowIdx, const char16_t* FieldValue);

// vptFile: the full path of a temporary file that holds the property's text as UTF-8 without a
// signature. The file exists until the batch ends.
typedef void TProcPluginSetPropFileValue(const char* PropName, const char16_t* FullFilePathName);

// Verification, in the editing phase [main-thread]. ExeCallBack is valid during the call only.

// Checks the text the user typed into one text box.
typedef void TProcPluginVerifyPropTextBoxValue(const char* PropName, const char* TextBoxID,
                                               const char16_t* PropValue,
                                               TProcExeHandleEditPropTextBoxErrorMsg* ExeCallBack);

// A grid row is verified as PluginPrepareVerifyGridRow, one PluginAddVerifyPropGridValue per
// cell in column order, then PluginEndVerifyGridRow, which reports the row's problems. Rows that
// the ignore-rows level drops are not verified.
typedef void TProcPluginPrepareVerifyGridRow(const char* PropName);
typedef void TProcPluginAddVerifyPropGridValue(const char* PropName, const char16_t* PropValue);
typedef void TProcPluginEndVerifyGridRow(const char* PropName,
                                         TProcExeHandleEditPropGridErrorMsg* ExeCallBack);

// Checks a file property's text, handed over in a temporary file at FullFilePathName that holds
// it as UTF-16LE without a signature and is deleted when the call returns.
typedef void TProcPluginVerifyPropFileValue(const char* PropName, const char16_t* FullFilePathName,
                                            TProcExeHandleEditPropFileErrorMsg* ExeCallBack);

#if defined(__GNUC__) || defined(__clang__)
#define BRINDLE_PLUGIN_EXPORT __attribute__((visibility("default")))
#else
#define BRINDLE_PLUGIN_EXPORT
#endif

BRINDLE_PLUGIN_EXPORT TProcPluginReturnInfo PluginReturnInfo;
BRINDLE_PLUGIN_EXPORT TProcPluginSetupInit PluginSetupInit;
BRINDLE_PLUGIN_EXPORT TProcPluginSetupPreEdit PluginSetupPreEdit;
BRINDLE_PLUGIN_EXPORT TProcPluginSetupEdit PluginSetupEdit;
BRINDLE_PLUGIN_EXPORT TProcPluginSetupWorkStart PluginSetupWorkStart;
BRINDLE_PLUGIN_EXPORT TProcPluginSetupWorkStartDone PluginSetupWorkStartDone;
BRINDLE_PLUGIN_EXPORT TProcPluginSetupWorkEnd PluginSetupWorkEnd;
BRINDLE_PLUGIN_EXPORT TProcPluginWorkPath PluginWorkPath;
BRINDLE_PLUGIN_EXPORT TProcPluginSetPropChoiceValueCount PluginSetPropChoiceValueCount;
BRINDLE_PLUGIN_EXPORT TProcPluginSetPropChoiceValue PluginSetPropChoiceValue;
BRINDLE_PLUGIN_EXPORT TProcPluginVerifyPropTextBoxValue PluginVerifyPropTextBoxValue;
BRINDLE_PLUGIN_EXPORT TProcPluginSetPropTextBoxValue PluginSetPropTextBoxValue;
BRINDLE_PLUGIN_EXPORT TProcPluginPrepareVerifyGridRow PluginPrepareVerifyGridRow;
BRINDLE_PLUGIN_EXPORT TProcPluginAddVerifyPropGridValue PluginAddVerifyPropGridValue;
BRINDLE_PLUGIN_EXPORT TProcPluginEndVerifyGridRow PluginEndVerifyGridRow;
BRINDLE_PLUGIN_EXPORT TProcPluginSetPropGridValueCount PluginSetPropGridValueCount;
BRINDLE_PLUGIN_EXPORT TProcPluginSetPropGridValue PluginSetPropGridValue;
BRINDLE_PLUGIN_EXPORT TProcPluginVerifyPropFileValue PluginVerifyPropFileValue;
BRINDLE_PLUGIN_EXPORT TProcPluginSetPropFileValue PluginSetPropFileValue;

#undef BRINDLE_PLUGIN_EXPORT

// ---------------------------------------------------------------------------------------------
// Layout checks, for 8-byte and 4-byte pointers
// ---------------------------------------------------------------------------------------------

#ifdef __cplusplus
#define BRINDLE_PLUGIN_ASSERT(Condition) static_assert(Condition, #Condition)
#else
#define BRINDLE_PLUGIN_ASSERT(Condition) _Static_assert(Condition, #Condition)
#endif
#define BRINDLE_PLUGIN_LAYOUT(Bytes64, Bytes32) (sizeof(void*) == 8 ? (Bytes64) : (Bytes32))
#define BRINDLE_PLUGIN_ENTRY(Index) ((Index) * sizeof(void*))

BRINDLE_PLUGIN_ASSERT(sizeof(void*) == 8 || sizeof(void*) == 4);
BRINDLE_PLUGIN_ASSERT(sizeof(TProcExeMakePropName*) == sizeof(void*));
BRINDLE_PLUGIN_ASSERT(sizeof(char16_t) == 2);

BRINDLE_PLUGIN_ASSERT(sizeof(TPluginInfo) == BRINDLE_PLUGIN_LAYOUT(123, 67));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginInfo, StrID) == 0);
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginInfo, Author) == BRINDLE_PLUGIN_LAYOUT(8, 4));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginInfo, CopyRight) == BRINDLE_PLUGIN_LAYOUT(16, 8));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginInfo, PluginName) == BRINDLE_PLUGIN_LAYOUT(24, 12));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginInfo, PluginDesc) == BRINDLE_PLUGIN_LAYOUT(32, 16));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginInfo, HasCompany) == BRINDLE_PLUGIN_LAYOUT(40, 20));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginInfo, HasEmail) == BRINDLE_PLUGIN_LAYOUT(48, 24));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginInfo, HasUrl) == BRINDLE_PLUGIN_LAYOUT(56, 28));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginInfo, CanLaunchFilesSep) == BRINDLE_PLUGIN_LAYOUT(64, 32));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginInfo, CanLaunchFilesList) == BRINDLE_PLUGIN_LAYOUT(72, 36));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginInfo, CanMultiThreadWork) == BRINDLE_PLUGIN_LAYOUT(80, 40));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginInfo, PluginLoadingScheme) == BRINDLE_PLUGIN_LAYOUT(81, 41));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginInfo, HasLogo) == BRINDLE_PLUGIN_LAYOUT(82, 42));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginInfo, SuggestedExts) == BRINDLE_PLUGIN_LAYOUT(90, 46));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginInfo, PluginVersion) == BRINDLE_PLUGIN_LAYOUT(98, 50));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginInfo, InterfaceVersion) == BRINDLE_PLUGIN_LAYOUT(106, 54));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginInfo, PluginCategory) == BRINDLE_PLUGIN_LAYOUT(114, 58));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginInfo, CanWorkCategory) == BRINDLE_PLUGIN_LAYOUT(115, 59));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginInfo, ReleaseState) == BRINDLE_PLUGIN_LAYOUT(119, 63));

BRINDLE_PLUGIN_ASSERT(sizeof(TPluginExeInfo) == BRINDLE_PLUGIN_LAYOUT(48, 24));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginExeInfo, ExeVersion) == BRINDLE_PLUGIN_ENTRY(0));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginExeInfo, InterfaceVersion) == BRINDLE_PLUGIN_ENTRY(1));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginExeInfo, ExeProductName) == BRINDLE_PLUGIN_ENTRY(2));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginExeInfo, LanguageCulture) == BRINDLE_PLUGIN_ENTRY(3));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginExeInfo, PluginPathName) == BRINDLE_PLUGIN_ENTRY(4));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginExeInfo, PluginPath) == BRINDLE_PLUGIN_ENTRY(5));

BRINDLE_PLUGIN_ASSERT(sizeof(TSafePathLengthArr) == 4096);

BRINDLE_PLUGIN_ASSERT(sizeof(TPluginPassedReadInProps) == BRINDLE_PLUGIN_LAYOUT(8, 4));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginPassedReadInProps, WorkPathNameIn) == 0);

BRINDLE_PLUGIN_ASSERT(sizeof(TPluginPassedWriteOutProps) == BRINDLE_PLUGIN_LAYOUT(11, 7));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginPassedWriteOutProps, WorkPathNameOut) == 0);
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginPassedWriteOutProps, AdvisePathBatchStop) ==
                      BRINDLE_PLUGIN_LAYOUT(8, 4));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginPassedWriteOutProps, AdviseProjectBatchStop) ==
                      BRINDLE_PLUGIN_LAYOUT(9, 5));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginPassedWriteOutProps, AdviseMainBatchStop) ==
                      BRINDLE_PLUGIN_LAYOUT(10, 6));

BRINDLE_PLUGIN_ASSERT(sizeof(TPluginExeCallBacks) == BRINDLE_PLUGIN_ENTRY(14));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginExeCallBacks, ExeMakePropName) == BRINDLE_PLUGIN_ENTRY(0));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginExeCallBacks, ExeSetPropMetasGrid) ==
                      BRINDLE_PLUGIN_ENTRY(1));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginExeCallBacks, Defaults) == BRINDLE_PLUGIN_ENTRY(2));

BRINDLE_PLUGIN_ASSERT(sizeof(TPluginExeCallBacksDefaults) == BRINDLE_PLUGIN_ENTRY(14 - 2));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginExeCallBacksDefaults, ExeSetPropChoiceValueCount) ==
                      BRINDLE_PLUGIN_ENTRY(2 - 2));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginExeCallBacksDefaults, ExeAddPropChoiceValue) ==
                      BRINDLE_PLUGIN_ENTRY(3 - 2));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginExeCallBacksDefaults, ExeSetPropTextBoxValueCount) ==
                      BRINDLE_PLUGIN_ENTRY(4 - 2));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginExeCallBacksDefaults, ExeSetPropTextBoxValue) ==
                      BRINDLE_PLUGIN_ENTRY(5 - 2));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginExeCallBacksDefaults, ExeSetPropGridColumnCount) ==
                      BRINDLE_PLUGIN_ENTRY(6 - 2));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginExeCallBacksDefaults, ExeAddPropGridColumn) ==
                      BRINDLE_PLUGIN_ENTRY(7 - 2));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginExeCallBacksDefaults, ExeSetPropDefaultGridValueCount) ==
                      BRINDLE_PLUGIN_ENTRY(8 - 2));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginExeCallBacksDefaults, ExeAddPropDefaultGridValue) ==
                      BRINDLE_PLUGIN_ENTRY(9 - 2));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginExeCallBacksDefaults, ExeSetPropDefaultFileValue) ==
                      BRINDLE_PLUGIN_ENTRY(10 - 2));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginExeCallBacksDefaults, Batch) == BRINDLE_PLUGIN_ENTRY(11 - 2));

BRINDLE_PLUGIN_ASSERT(sizeof(TPluginExeCallBacksBatch) == BRINDLE_PLUGIN_ENTRY(14 - 11));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginExeCallBacksBatch, ExeHandleWorkPathErrorMsg) ==
                      BRINDLE_PLUGIN_ENTRY(11 - 11));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginExeCallBacksBatch, ExeHandleWorkPathErrorMsgW) ==
                      BRINDLE_PLUGIN_ENTRY(12 - 11));
BRINDLE_PLUGIN_ASSERT(offsetof(TPluginExeCallBacksBatch, ExeRequestAddPathToBatch) ==
                      BRINDLE_PLUGIN_ENTRY(13 - 11));

#undef BRINDLE_PLUGIN_ENTRY
#undef BRINDLE_PLUGIN_LAYOUT
#undef BRINDLE_PLUGIN_ASSERT

#ifdef __cplusplus
}
#endif

#endif  // BRINDLE_PLUGIN_H
