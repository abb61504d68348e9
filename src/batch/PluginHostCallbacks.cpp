// The host information, the batch root as plug-ins see it, the open flags, the batch state and the
// callbacks: as routines of the program, and as the C entry points of the table that shared objects
// get, which never let an exception unwind into the plug-in.

#include "batch/PluginHostCallbacks.h"

#include <cxxabi.h>

#include <array>
#include <atomic>
#include <mutex>
#include <thread>

#include "batch/BatchEngine.h"
#include "batch/BatchLogSink.h"
#include "batch/PluginBatchCalls.h"
#include "batch/PluginBoundary.h"
#include "batch/PluginProperties.h"
#include "batch/PluginStoredLibInfo.h"
#include "batch/PluginStrayCalls.h"
#include "foundation/Errors.h"
#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/ResolvedPaths.h"
#include "foundation/SealedFolder.h"
#include "foundation/StreamValues.h"
#include "foundation/StringBuilder.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringPrimitives.h"
#include "rtl/CodePage.h"

// ---- Host information ----------------------------------------------------------------------

TPluginExeInfo PluginExeInfo = {u"", u"", u"", u"", u"", u""};

namespace {

const char16_t* WideOf(const QString& AText) {
  return reinterpret_cast<const char16_t*>(AText.utf16());
}

QString& ExeVersionText() {
  static QString text;
  return text;
}

}  // namespace

void SetPluginExeInfoHost(const QString& AExeVersion) {
  ExeVersionText() = AExeVersion;
  PluginExeInfo.ExeVersion = WideOf(ExeVersionText());
  PluginExeInfo.InterfaceVersion = BRINDLE_PLUGIN_INTERFACE_VERSION;
  PluginExeInfo.ExeProductName = u"T";
  PluginExeInfo.LanguageCulture = u"en-us";
}

void SetPluginExeInfoPaths(const QString& APluginPathName, const QString& APluginPath) {
  PluginExeInfo.PluginPathName = WideOf(APluginPathName);
  PluginExeInfo.PluginPath = WideOf(APluginPath);
}

void ClearPluginExeInfoPaths() {
  PluginExeInfo.PluginPathName = u"";
  PluginExeInfo.PluginPath = u"";
}

// ---- Batch root ----------------------------------------------------------------------------

QString GetPluginExeRootBatchPath() {
  const TBatchRun* run = CurrentBatchRun;
  return run ? run->RootPath() : QString();
}

const char16_t* const* PluginExeRootBatchPathAddress() {
  static const char16_t* const kNoRoot = u"";
  const TBatchRun* run = CurrentBatchRun;
  return run ? run->RootPathAddress() : &kNoRoot;
}

std::shared_ptr<const TkqSealedFolder> PluginExeRootBatchFolder() {
  const TBatchRun* run = CurrentBatchRun;
  if (!run) throw EFOpenError(QStringLiteral("There is no batch root outside a running batch."));
  return run->RootFolder();
}

bool PluginPathIsInsideRoot(const QString& ANormalisedPath, const QString& ARoot) {
  return !ARoot.isEmpty() && ANormalisedPath.startsWith(ARoot) &&
         PathIsWithinFolder(ANormalisedPath, ARoot);
}

// ---- Open flags ----------------------------------------------------------------------------

namespace {

// Written by the main or the engine thread while no plug-in runs; read by callbacks anywhere.
std::array<std::atomic<bool>, pehCount> HandlersAssigned{};
std::atomic<TPluginStoredLibInfo*> CurLib{nullptr};
// The thread that sets CurLib up, and the engine's thread in its combination loop.
std::atomic<std::thread::id> SetupThread;
std::atomic<std::thread::id> BatchThread;

const char* const HandlerNames[pehCount] = {
    "ExeMakePropName",
    "ExeSetPropMetasGrid",
    "ExeSetPropChoiceValueCount",
    "ExeAddPropChoiceValue",
    "ExeSetPropTextBoxValueCount",
    "ExeSetPropTextBoxValue",
    "ExeSetPropGridColumnCount",
    "ExeAddPropGridColumn",
    "ExeSetPropDefaultGridValueCount",
    "ExeAddPropDefaultGridValue",
    "ExeSetPropDefaultFileValue",
    "ExeHandleWorkPathErrorMsg",
    "ExeRequestAddPathToBatch",
};

QString HandlerName(TPluginExeHandler AHandler) {
  return QString::fromLatin1(HandlerNames[AHandler]);
}

// The plug-in name and the input path that the calling worker registered.
std::optional<TWorkPathOrigin> WorkerRegistration() {
  const TBatchRun* run = CurrentBatchRun;
  return run ? run->Worker() : std::nullopt;
}

// Whether the calling thread is one the host calls plug-ins in while AHandler is open: the set-up
// thread for the declarations and defaults; a registered worker for a report, and for a request
// also the engine's thread in its combination loop.
bool OnItsPhasesThread(TPluginExeHandler AHandler) {
  const std::thread::id self = std::this_thread::get_id();
  if (AHandler < pehHandleWorkPathErrorMsg) return SetupThread.load() == self;
  if (AHandler == pehRequestAddPathToBatch && BatchThread.load() == self) return true;
  return WorkerRegistration().has_value();
}

const char kNoWorkPathHere[] =
    "No path is worked on in this thread: a path's plugin and input path are known only in the "
    "thread of its PluginWorkPath call";

// Why AHandler, open, refuses the calling thread, which is none of its phase's.
QString WrongThreadReason(TPluginExeHandler AHandler) {
  if (AHandler == pehHandleWorkPathErrorMsg) return QLatin1String(kNoWorkPathHere);
  if (AHandler == pehRequestAddPathToBatch)
    return QStringLiteral(
               "No batch call of a plugin runs in this thread: \"%1\" serves only the "
               "threads the program calls the plugin in during a batch")
        .arg(HandlerName(AHandler));
  return QStringLiteral(
             "No plugin is set up in this thread: \"%1\" serves only the thread that "
             "sets the plugin up")
      .arg(HandlerName(AHandler));
}

// A closed callback raises RaiseExeHandlerUnassigned; an open one called on a thread that is not
// its phase's, EkqValueOutOfValidRangeError with the reason.
void RequireAssigned(TPluginExeHandler AHandler) {
  if (!IsExeHandlerAssigned(AHandler)) RaiseExeHandlerUnassigned(HandlerName(AHandler));
  if (!OnItsPhasesThread(AHandler)) throw EkqValueOutOfValidRangeError(WrongThreadReason(AHandler));
}

// The plug-in an open set-up callback works on.
TPluginStoredLibInfo& CallbackLib(TPluginExeHandler AHandler) {
  RequireAssigned(AHandler);
  TPluginStoredLibInfo* lib = CurLib;
  if (!lib)
    throw EkqPointerRefNotAssigned(
        QStringLiteral("PluginExeCurLib (%1)").arg(HandlerName(AHandler)));
  return *lib;
}

// The end of the init stream of a declared property, for a defaults callback.
TMemoryStream& InitStreamEnd(TPluginExeHandler AHandler, const QString& APropName) {
  TPluginStoredLibInfo& lib = CallbackLib(AHandler);
  const QString tail = QStringLiteral("Could not \"%1\"").arg(HandlerName(AHandler));
  TMemoryStream& stream = lib.Properties().Find(APropName, tail).InitStreamData();
  stream.Seek(0, soEnd);
  return stream;
}

void WriteStrA(TStream& AStream, const QString& AText) {
  StreamWriteStrA(AStream, StrToCodePage(AText));
}

void WriteStrUtf8(TStream& AStream, const QString& AText) {
  StreamWriteStrUtf8Bom(AStream, AText.toUtf8());
}

// Refuses a count or an index below 0 that AHandler was given, before anything is written.
void RequireNotNegative(TPluginExeHandler AHandler, const char* AWhat, int AValue) {
  if (AValue < 0)
    throw EkqParamOutOfValidRangeError(QStringLiteral("The %1 %2 is negative. \r\nCould not \"%3\"")
                                           .arg(QLatin1String(AWhat))
                                           .arg(AValue)
                                           .arg(HandlerName(AHandler)));
}

// The end of the init stream of APropName after its count, checked.
TMemoryStream& InitStreamCount(TPluginExeHandler AHandler, const QString& APropName, int ACount) {
  TMemoryStream& stream = InitStreamEnd(AHandler, APropName);
  RequireNotNegative(AHandler, "count", ACount);
  StreamWriteInt32(stream, ACount);
  return stream;
}

// The end of a property's init stream after a new item's id and caption.
TMemoryStream& InitStreamItem(TPluginExeHandler AHandler, const QString& APropName,
                              const QString& AID, const QString& ACaption) {
  TMemoryStream& stream = InitStreamEnd(AHandler, APropName);
  WriteStrA(stream, AID);
  WriteStrUtf8(stream, ACaption);
  return stream;
}

}  // namespace

bool IsExeHandlerAssigned(TPluginExeHandler AHandler) {
  return HandlersAssigned[AHandler].load(std::memory_order_relaxed);
}

void SetExeHandlerAssigned(TPluginExeHandler AHandler, bool AAssigned) {
  HandlersAssigned[AHandler].store(AAssigned, std::memory_order_relaxed);
}

void SetExeInitHandlersAssigned(bool AAssigned) {
  SetExeHandlerAssigned(pehMakePropName, AAssigned);
  SetExeHandlerAssigned(pehSetPropMetasGrid, AAssigned);
}

void SetExeBatchHandlersAssigned(bool AAssigned) {
  BatchThread = AAssigned ? std::this_thread::get_id() : std::thread::id();
  SetExeHandlerAssigned(pehHandleWorkPathErrorMsg, AAssigned);
  SetExeHandlerAssigned(pehRequestAddPathToBatch, AAssigned);
  try {
    if (AAssigned)
      StartPluginStrayCallCount();
    else
      EndPluginStrayCallCount();
  } catch (...) {
    // the closing runs in a destructor; the logs' own errors went to the program log
  }
}

TPluginStoredLibInfo* PluginExeCurLib() {
  return CurLib;
}

void SetPluginExeCurLib(TPluginStoredLibInfo* ALib) {
  SetupThread = ALib ? std::this_thread::get_id() : std::thread::id();
  CurLib = ALib;
}

// ---- The callbacks as routines -------------------------------------------------------------

void ExeMakePropName(const QString& PropName, const QString& ShownName,
                     TVisualPropType VisualPropType, quint32 ReadyServices, const QString& Hint,
                     const QString& Help) {
  TPluginStoredLibInfo& lib = CallbackLib(pehMakePropName);
  if (PropName.isEmpty())
    throw EkqParamOutOfValidRangeError(
        QStringLiteral("A property has no name: \"%1\". \r\nCould not \"%2\"")
            .arg(lib.PluginPathName(), HandlerName(pehMakePropName)));
  if (VisualPropType < vtpChoiceSingle || VisualPropType > vptCustom)
    throw EkqParamOutOfValidRangeError(
        QStringLiteral("Property: \"%1\" has no valid type (%2): \"%3\". \r\nCould not \"%4\"")
            .arg(PropName)
            .arg(VisualPropType)
            .arg(lib.PluginPathName(), HandlerName(pehMakePropName)));
  lib.Properties().AddProperty(PropName, VisualPropType, ReadyServices, ShownName, Hint, Help);
}

void ExeSetPropMetasGrid(const QString& PropName, TPropGridIgnoreRowsLevel IgnoreRowsLevel) {
  TPluginStoredLibInfo& lib = CallbackLib(pehSetPropMetasGrid);
  auto* grid = static_cast<TPluginPropertyGrid*>(lib.Properties().GetPropertyByNameAndValType(
      PropName, vptGrid, true, QStringLiteral("Could not \"ExeSetPropMetasGrid\"")));
  grid->SetPropGridIgnoreRowsLevel(IgnoreRowsLevel > pgirlRowHasEmptyCellsWhenTrimmed
                                       ? TPropGridIgnoreRowsLevel(pgirlNever)
                                       : IgnoreRowsLevel);
}

void ExeSetPropChoiceValueCount(const QString& PropName, int Count) {
  InitStreamCount(pehSetPropChoiceValueCount, PropName, Count);
}

void ExeAddPropChoiceValue(const QString& PropName, const QString& ChoiceID, const QString& Caption,
                           quint8 Selected) {
  StreamWriteByte(InitStreamItem(pehAddPropChoiceValue, PropName, ChoiceID, Caption), Selected);
}

void ExeSetPropTextBoxValueCount(const QString& PropName, int Count) {
  InitStreamCount(pehSetPropTextBoxValueCount, PropName, Count);
}

void ExeSetPropTextBoxValue(const QString& PropName, const QString& TextBoxID,
                            const QString& Caption, const QString& DefaultValue) {
  WriteStrUtf8(InitStreamItem(pehSetPropTextBoxValue, PropName, TextBoxID, Caption), DefaultValue);
}

void ExeSetPropGridColumnCount(const QString& PropName, int Count) {
  InitStreamCount(pehSetPropGridColumnCount, PropName, Count);
}

void ExeAddPropGridColumn(const QString& PropName, const QString& ColID, const QString& Caption,
                          const QString& Width, int Flags) {
  TMemoryStream& stream = InitStreamItem(pehAddPropGridColumn, PropName, ColID, Caption);
  WriteStrA(stream, Width);
  StreamWriteInt32(stream, Flags);
}

void ExeSetPropDefaultGridValueCount(const QString& PropName, int Count) {
  InitStreamCount(pehSetPropDefaultGridValueCount, PropName, Count);
}

void ExeAddPropDefaultGridValue(const QString& PropName, int ColIdx, int RowIdx,
                                const QString& Value) {
  TMemoryStream& stream = InitStreamEnd(pehAddPropDefaultGridValue, PropName);
  RequireNotNegative(pehAddPropDefaultGridValue, "column index", ColIdx);
  RequireNotNegative(pehAddPropDefaultGridValue, "row index", RowIdx);
  StreamWriteInt32(stream, ColIdx);
  StreamWriteInt32(stream, RowIdx);
  WriteStrUtf8(stream, Value);
}

void ExeSetPropDefaultFileValue(const QString& PropName, const QString& FileName, int Flags) {
  TMemoryStream& stream = InitStreamEnd(pehSetPropDefaultFileValue, PropName);
  // InitStreamEnd has made sure of PluginExeCurLib; the file lies in its folder.
  StreamWriteStrUtf8Bom(stream, FileLoadStrUtf8(PluginExeCurLib()->PluginPath() + FileName));
  StreamWriteInt32(stream, Flags);
}

void ExeHandleWorkPathErrorMsg(const QString& ErrorMsg, const QString& AdviceMsg) {
  RequireAssigned(pehHandleWorkPathErrorMsg);
  LogWorkPathError(ErrorMsg, AdviceMsg);
}

void ExeHandleWorkPathErrorMsgW(const QString& ErrorMsg, const QString& AdviceMsg) {
  ExeHandleWorkPathErrorMsg(ErrorMsg, AdviceMsg);
}

void ExeRequestAddPathToBatch(const QString& Path) {
  RequireAssigned(pehRequestAddPathToBatch);
  AddRequestedPath(Path);
}

void RaiseExeHandlerUnassigned(const QString& ACallbackName) {
  if (const TPluginStoredLibInfo* lib = CurLib)
    RaisePluginHandlerUnassigned(lib->PluginAttributesSet().Contains(paInternal) ? 1 : 2,
                                 ACallbackName, lib->PluginPathName());
  RaisePluginHandlerUnassigned(2, ACallbackName, QString());
}

void LogWorkPathError(const QString& AErrorMsg, const QString& AAdviceMsg) {
  // The first report, always written, has counted the path as failed.
  const TWorkPathOrigin origin = CurrentWorkPathOrigin();
  if (TPluginReportScope::TakeReport()) LogWorkPathErrorOf(origin, AErrorMsg, AAdviceMsg);
}

TWorkPathOrigin CurrentWorkPathOrigin() {
  std::optional<TWorkPathOrigin> origin = WorkerRegistration();
  if (!origin) throw EkqValueOutOfValidRangeError(QLatin1String(kNoWorkPathHere));
  return *origin;
}

void LogWorkPathErrorOf(const TWorkPathOrigin& AOrigin, const QString& AErrorMsg,
                        const QString& AAdviceMsg) {
  NoteBatchPathFailed(AOrigin.WorkPath);
  // A report without advice has no advice line.
  const QString advice = AAdviceMsg.isEmpty()
                             ? QString()
                             : QStringLiteral("\r\n    * Advice message: \"") +
                                   WorkPathReportText(AAdviceMsg) + QStringLiteral("\".");
  WriteBatchLog(QStringLiteral("  Plugin path: \"%1\".\r\n"
                               "  Work path: \"%2\".\r\n"
                               "  Reported following:\r\n"
                               "    * Error message: \"%3\".%4")
                    .arg(StrEscapeControlChars(AOrigin.PluginPathName),
                         StrEscapeControlChars(AOrigin.WorkPath), WorkPathReportText(AErrorMsg),
                         advice));
}

namespace {

// Whether APath lies in the batch root as written and is found there without passing a link (a
// path not there yet counts as a file); AFolder tells whether it is a folder.
bool FindRequestedPath(const TkqSealedFolder& ARoot, const QString& APath, bool& AFolder) {
  AFolder = false;
  try {
    const TkqSealedEntry entry = ARoot.Find(APath);
    AFolder = entry.Kind == TkqSealedEntry::Folder;
    return entry.Kind != TkqSealedEntry::Link;
  } catch (const EkqSealedPathError& E) {
    return E.Reason() == TkqSealedRefusal::Missing;
  }
}

// The plug-in and the path a request is made for: the calling worker's, else the plug-in whose
// batch call runs (the engine's call, or the one a thread of the plug-in's own is served in),
// without a path.
TWorkPathOrigin RequestOrigin() {
  if (std::optional<TWorkPathOrigin> origin = WorkerRegistration()) return *origin;
  const TPluginStoredLibInfo* lib = PluginOfBatchCall();
  return {lib ? lib->PluginPathName() : QString(), QString()};
}

// The line that names AWorkPath in an entry; none without a path.
QString WorkPathLine(const QString& AWorkPath) {
  return AWorkPath.isEmpty()
             ? QString()
             : QStringLiteral("  Work path: \"%1\".\r\n").arg(StrEscapeControlChars(AWorkPath));
}

}  // namespace

void AddRequestedPath(const QString& APath) {
  TBatchRun* run = CurrentBatchRun;
  if (!run) throw EkqPointerRefNotAssigned(QStringLiteral("CurrentBatchRun"));
  const QString path = PathNormalised(APath);
  const std::shared_ptr<const TkqSealedFolder> root = PluginExeRootBatchFolder();
  bool folder = false;
  if (!FindRequestedPath(*root, path, folder)) {
    const TWorkPathOrigin origin = RequestOrigin();
    run->NotePathFailed(path);
    if (!TPluginReportScope::TakeReport()) return;
    TryWriteBatchLog(QStringLiteral("  Requested path was not added to the batch.\r\n"
                                    "  Plugin path: \"%1\".\r\n"
                                    "%2"
                                    "    * Error message: \"The requested path \"%3\" does not "
                                    "lie inside the batch root \"%4\".\".\r\n")
                         .arg(StrEscapeControlChars(origin.PluginPathName),
                              WorkPathLine(origin.WorkPath), WorkPathReportText(APath),
                              StrEscapeControlChars(root->Path())));
    return;
  }
  // A folder joins the run as the walk lists folders, with its "/".
  run->AddRequestedPath(folder && !path.endsWith(kqPathDelim) ? path + kqPathDelim : path);
}

// ---- Bounds of the reports -----------------------------------------------------------------

QString WorkPathReportText(const QString& AText) {
  if (AText.size() <= kqWorkPathReportMaxChars) return StrEscapeControlChars(AText);
  qsizetype end = kqWorkPathReportMaxChars;
  if (AText.at(end - 1).isHighSurrogate()) --end;
  return StrEscapeControlChars(AText.first(end)) + QLatin1String(kqWorkPathReportCutMark);
}

namespace {

thread_local TPluginReportScope* CurrentReportScope = nullptr;

}  // namespace

TPluginReportScope::TPluginReportScope(QString APluginPathName, QString AWorkPath)
    : FPluginPathName(std::move(APluginPathName)),
      FWorkPath(std::move(AWorkPath)),
      FOuter(CurrentReportScope),
      FReports(FOwnReports) {
  CurrentReportScope = this;
}

TPluginReportScope::TPluginReportScope(TReportBound& ABound)
    : FOuter(CurrentReportScope), FReports(ABound) {
  CurrentReportScope = this;
}

TPluginReportScope::~TPluginReportScope() {
  CurrentReportScope = FOuter;
  if (&FReports != &FOwnReports || FReports.LeftOut() == 0) return;
  try {
    TryWriteBatchLog(ReportsLeftOutText(
        FPluginPathName, FWorkPath, FReports.LeftOut(), QStringLiteral("report(s)"),
        QStringLiteral("a call of a plugin writes at most %1").arg(FReports.Max())));
  } catch (...) {
    // nothing may leave a destructor; the log's own errors went to the program log
  }
}

bool TPluginReportScope::TakeReport() {
  TPluginReportScope* scope = CurrentReportScope;
  return !scope || scope->FReports.Take();
}

QString ReportsLeftOutText(const QString& APluginPathName, const QString& AWorkPath, int ALeftOut,
                           const QString& AWhat, const QString& ABound) {
  return QStringLiteral("  Plugin path: \"%1\".\r\n%2  %3 more %4 were left out: %5.\r\n")
      .arg(StrEscapeControlChars(APluginPathName), WorkPathLine(AWorkPath))
      .arg(ALeftOut)
      .arg(AWhat, ABound);
}

// ---- The C entry points of the callback table ----------------------------------------------

namespace {

QString AnsiArg(const char* AText) {
  return AText ? CodePageToStr(QByteArray(AText)) : QString();
}

QString WideArg(const char16_t* AText) {
  return AText ? QString::fromUtf16(AText) : QString();
}

// ALength less a UTF-8 sequence that the end of the first ALength bytes of AText cuts.
qsizetype WithoutCutSequence(const char* AText, qsizetype ALength) {
  qsizetype lead = ALength;
  while (lead > 0 && ALength - lead < 4 && (quint8(AText[lead - 1]) & 0xC0) == 0x80) --lead;
  if (lead == 0) return ALength;
  const quint8 byte = quint8(AText[lead - 1]);
  const qsizetype need = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
  return ALength - (lead - 1) < need ? lead - 1 : ALength;
}

// An 8-bit report text: strict UTF-8, else the code page, so no character of it is lost. Only
// as many bytes are read as make one code unit more than a report keeps.
QString ReportArg(const char* AText) {
  if (!AText) return QString();
  constexpr qsizetype kMaxBytes = 4 * (kqWorkPathReportMaxChars + 1);
  qsizetype length = qstrnlen(AText, kMaxBytes);
  if (length == kMaxBytes) length = WithoutCutSequence(AText, length);
  return Utf8OrAnsiToStr(QByteArray(AText, length));
}

// A wide report text, read as far as one code unit more than a report keeps.
QString WideReportArg(const char16_t* AText) {
  if (!AText) return QString();
  qsizetype length = 0;
  while (length <= kqWorkPathReportMaxChars && AText[length] != 0) ++length;
  return QString::fromUtf16(AText, length);
}

// Runs ABody; what it raises is kept for the host (or, on a thread that runs no entry point,
// logged), never unwound into the plug-in.
template <typename Body>
void KeepingErrors(Body&& ABody) {
  try {
    ABody();
  } catch (abi::__forced_unwind&) {
    throw;
  } catch (...) {
    KeepPluginCallbackError(std::current_exception());
  }
}

// Runs ABody, the callback ACallbackName, for a shared object: what it raises is kept for the
// host, never unwound into the plug-in. On a thread that runs no call into a shared object the
// call is a stray one (ACaller, the callback's return address, names the plug-in) and ABody does
// not run.
template <typename Body>
void Guarded(const char* ACallbackName, Body&& ABody,
             const void* ACaller = __builtin_return_address(0)) {
  if (!PluginExportCallRuns()) {
    NotePluginStrayCall(ACallbackName, ACaller);
    return;
  }
  KeepingErrors(ABody);
}

// A request for APath from a thread of the plug-in's own (ACaller is its code): while one of the
// plug-in's batch calls runs, served as that call's own request is, but on the open flag alone
// and with its refusals bounded per plug-in and batch; else a stray call. No entry point is left
// to fail, so what it raises goes to the program log.
void RequestFromOwnThread(const QString& APath, const void* ACaller) {
  const bool served = ServePluginOwnThreadCall(ACaller, [&](const TPluginStoredLibInfo& ALib) {
    KeepingErrors([&] {
      const std::shared_ptr<TReportBound> bound =
          NotePluginOwnThreadRequest(ALib.PluginPathName(), ACaller);
      const TPluginReportScope reports(*bound);
      if (!IsExeHandlerAssigned(pehRequestAddPathToBatch))
        RaiseExeHandlerUnassigned(HandlerName(pehRequestAddPathToBatch));
      AddRequestedPath(APath);
    });
  });
  if (!served) NotePluginStrayCall(HandlerNames[pehRequestAddPathToBatch], ACaller);
}

}  // namespace

extern "C" {

static void CallExeMakePropName(const char* PropName, const char16_t* ShownName,
                                TVisualPropType VisualPropType, uint32_t ReadyServices,
                                const char16_t* Hint, const char16_t* Help) {
  Guarded("ExeMakePropName", [&] {
    ExeMakePropName(AnsiArg(PropName), WideArg(ShownName), VisualPropType, ReadyServices,
                    WideArg(Hint), WideArg(Help));
  });
}

static void CallExeSetPropMetasGrid(const char* PropName, TPropGridIgnoreRowsLevel Level) {
  Guarded("ExeSetPropMetasGrid", [&] { ExeSetPropMetasGrid(AnsiArg(PropName), Level); });
}

static void CallExeSetPropChoiceValueCount(const char* PropName, int32_t Count) {
  Guarded("ExeSetPropChoiceValueCount",
          [&] { ExeSetPropChoiceValueCount(AnsiArg(PropName), Count); });
}

static void CallExeAddPropChoiceValue(const char* PropName, const char* ChoiceID,
                                      const char16_t* Caption, uint8_t Selected) {
  Guarded("ExeAddPropChoiceValue", [&] {
    ExeAddPropChoiceValue(AnsiArg(PropName), AnsiArg(ChoiceID), WideArg(Caption), Selected);
  });
}

static void CallExeSetPropTextBoxValueCount(const char* PropName, int32_t Count) {
  Guarded("ExeSetPropTextBoxValueCount",
          [&] { ExeSetPropTextBoxValueCount(AnsiArg(PropName), Count); });
}

static void CallExeSetPropTextBoxValue(const char* PropName, const char* TextBoxID,
                                       const char16_t* Caption, const char16_t* DefaultValue) {
  Guarded("ExeSetPropTextBoxValue", [&] {
    ExeSetPropTextBoxValue(AnsiArg(PropName), AnsiArg(TextBoxID), WideArg(Caption),
                           WideArg(DefaultValue));
  });
}

static void CallExeSetPropGridColumnCount(const char* PropName, int32_t Count) {
  Guarded("ExeSetPropGridColumnCount",
          [&] { ExeSetPropGridColumnCount(AnsiArg(PropName), Count); });
}

static void CallExeAddPropGridColumn(const char* PropName, const char* ColID,
                                     const char16_t* Caption, const char* Width, int32_t Flags) {
  Guarded("ExeAddPropGridColumn", [&] {
    ExeAddPropGridColumn(AnsiArg(PropName), AnsiArg(ColID), WideArg(Caption), AnsiArg(Width),
                         Flags);
  });
}

static void CallExeSetPropDefaultGridValueCount(const char* PropName, int32_t Count) {
  Guarded("ExeSetPropDefaultGridValueCount",
          [&] { ExeSetPropDefaultGridValueCount(AnsiArg(PropName), Count); });
}

static void CallExeAddPropDefaultGridValue(const char* PropName, int32_t ColIdx, int32_t RowIdx,
                                           const char16_t* Value) {
  Guarded("ExeAddPropDefaultGridValue",
          [&] { ExeAddPropDefaultGridValue(AnsiArg(PropName), ColIdx, RowIdx, WideArg(Value)); });
}

static void CallExeSetPropDefaultFileValue(const char* PropName, const char16_t* FileName,
                                           int32_t Flags) {
  Guarded("ExeSetPropDefaultFileValue",
          [&] { ExeSetPropDefaultFileValue(AnsiArg(PropName), WideArg(FileName), Flags); });
}

static void CallExeHandleWorkPathErrorMsg(const char* ErrorMsg, const char* AdviceMsg) {
  Guarded("ExeHandleWorkPathErrorMsg",
          [&] { ExeHandleWorkPathErrorMsg(ReportArg(ErrorMsg), ReportArg(AdviceMsg)); });
}

static void CallExeHandleWorkPathErrorMsgW(const char16_t* ErrorMsg, const char16_t* AdviceMsg) {
  Guarded("ExeHandleWorkPathErrorMsgW",
          [&] { ExeHandleWorkPathErrorMsgW(WideReportArg(ErrorMsg), WideReportArg(AdviceMsg)); });
}

static void CallExeRequestAddPathToBatch(const char16_t* Path) {
  const void* caller = __builtin_return_address(0);
  if (!PluginExportCallRuns()) {
    RequestFromOwnThread(WideArg(Path), caller);
    return;
  }
  Guarded(
      "ExeRequestAddPathToBatch", [&] { ExeRequestAddPathToBatch(WideArg(Path)); }, caller);
}

}  // extern "C"

const TPluginExeCallBacks PluginExeCallBacks = {
    CallExeMakePropName,
    CallExeSetPropMetasGrid,
    {
        CallExeSetPropChoiceValueCount,
        CallExeAddPropChoiceValue,
        CallExeSetPropTextBoxValueCount,
        CallExeSetPropTextBoxValue,
        CallExeSetPropGridColumnCount,
        CallExeAddPropGridColumn,
        CallExeSetPropDefaultGridValueCount,
        CallExeAddPropDefaultGridValue,
        CallExeSetPropDefaultFileValue,
        {
            CallExeHandleWorkPathErrorMsg,
            CallExeHandleWorkPathErrorMsgW,
            CallExeRequestAddPathToBatch,
        },
    },
};
