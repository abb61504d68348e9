// A plug-in that misbehaves on purpose, for the end-to-end tests. It works on files and folders,
// declares no property unless a mode says so, is named BRINDLE_HOSTILE_NAME when that is set,
// and BRINDLE_HOSTILE_MODE steers it:
//   crash     writes through a null pointer
//   abort     calls abort()
//   output    hands back BRINDLE_HOSTILE_PATH (UTF-8) as the output path
//   request   asks the host to add BRINDLE_HOSTILE_PATH to the batch
//   error     reports an error for the path
//   slow      creates the file BRINDLE_HOSTILE_PATH on its first call, then takes 200 ms a path;
//             with BRINDLE_HOSTILE_RELEASE set, each path waits until that file exists instead
//             (a minute at most), so that the batch outlasts whatever a test does meanwhile
//   crash-info        writes through a null pointer when the host reads its information
//   crash-work-start  writes through a null pointer when its work phase starts
//   bad-defaults      declares a grid property and writes its defaults with a null property
//                     name and negative counts
//   setup-in-batch    declares a property and a column count again when its work phase starts
//   report-in-work-start, report-in-work-end
//                     reports an error from PluginSetupWorkStart (8-bit) or PluginSetupWorkEnd
//                     (wide), where no path is worked on
//   stray-thread      when its work phase starts, declares a property and reports from a thread
//                     of its own
//   stray-declare     declares a grid property from a thread of its own while it declares its
//                     properties
//   callback-thread   in its work on a path, asks for that path from a thread started right on
//                     the host's ExeRequestAddPathToBatch, which it waits for
//   stray-flood       on its first path, asks from a thread of its own BRINDLE_HOSTILE_REPORTS
//                     times (default 300) to add that path to the batch and reports it as many
//                     times; with BRINDLE_HOSTILE_JOIN set it waits for that thread before it
//                     returns, else it waits for the thread's first calls only (from then on
//                     the host keeps it in memory), and the thread makes its next calls, one
//                     each millisecond and outliving the batch, once the file
//                     BRINDLE_HOSTILE_PATH is gone (a later combination deletes it)
//   bad-grid-count    declares a grid property whose defaults promise 2147483647 cells and
//                     give none
//   text-boxes        declares a text-box property "Boxes" with two boxes
//   flood     reports BRINDLE_HOSTILE_REPORTS errors for the path (default 1), each error and
//             advice BRINDLE_HOSTILE_REPORT_BYTES long (default 16)
// Any other mode leaves every path as it is.

#include <pthread.h>
#include <stdatomic.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "testutil/TestPlugin.h"

static TPluginInfo Info;

static const TPluginExeCallBacksBatch* Batch;

static int InMode(const char* Mode) {
  return TestPluginEnvIs("BRINDLE_HOSTILE_MODE", Mode);
}

static char16_t Name[256];

// The variable AName as UTF-16 (ASCII and two-byte UTF-8 sequences are enough here).
static void EnvArg(const char* AName, char16_t* AOut, size_t ASize) {
  const unsigned char* in = (const unsigned char*)getenv(AName);
  size_t n = 0;
  while (in != NULL && *in != 0 && n + 1 < ASize) {
    if (*in < 0x80) {
      AOut[n++] = *in++;
    } else {
      AOut[n++] = (char16_t)(((in[0] & 0x1F) << 6) | (in[1] & 0x3F));
      in += 2;
    }
  }
  AOut[n] = 0;
}

static void CrashIn(const char* Mode) {
  if (InMode(Mode)) *(volatile int*)(getenv("BRINDLE_HOSTILE_NO_SUCH_VARIABLE")) = 1;
}

const TPluginInfo* PluginReturnInfo(const TPluginExeInfo* ExeInfo) {
  (void)ExeInfo;
  CrashIn("crash-info");
  EnvArg("BRINDLE_HOSTILE_NAME", Name, sizeof Name / sizeof *Name);
  Info = TestPluginInfo(u"brindle_test_hostile", Name[0] != 0 ? Name : u"Hostile",
                        cwcFiles | cwcFolders, u"", u"Misbehaves for the end-to-end tests.");
  return &Info;
}

// Declares a grid property "Stray" as a thread the host never called into.
static void* StrayDeclare(void* ACallBacks) {
  const TPluginExeCallBacks* table = ACallBacks;
  table->ExeMakePropName("Stray", u"Stray", vptGrid, 0, u"", u"");
  return NULL;
}

void PluginSetupInit(const TPluginExeInfo* ExeInfo, const TPluginExeCallBacks* CallBacks) {
  (void)ExeInfo;
  if (InMode("bad-defaults") || InMode("bad-grid-count"))
    CallBacks->ExeMakePropName("Grid", u"Grid", vptGrid, 0, u"", u"");
  if (InMode("text-boxes"))
    CallBacks->ExeMakePropName("Boxes", u"Boxes", vptTextBoxes, 0, u"", u"");
  pthread_t stray;
  if (InMode("stray-declare") && pthread_create(&stray, NULL, StrayDeclare, (void*)CallBacks) == 0)
    pthread_join(stray, NULL);
}

void PluginSetupPreEdit(const TPluginExeInfo* ExeInfo,
                        const TPluginExeCallBacksDefaults* CallBacks) {
  (void)ExeInfo;
  if (InMode("bad-defaults")) {
    CallBacks->ExeSetPropGridColumnCount("Grid", -1);
    CallBacks->ExeAddPropGridColumn(NULL, "COL", u"Column", "", 0);
    CallBacks->ExeSetPropDefaultGridValueCount("Grid", -5);
  } else if (InMode("bad-grid-count")) {
    CallBacks->ExeSetPropGridColumnCount("Grid", 1);
    CallBacks->ExeAddPropGridColumn("Grid", "COL", u"Column", "", 0);
    CallBacks->ExeSetPropDefaultGridValueCount("Grid", 2147483647);
  } else if (InMode("text-boxes")) {
    CallBacks->ExeSetPropTextBoxValueCount("Boxes", 2);
    CallBacks->ExeSetPropTextBoxValue("Boxes", "A", u"A", u"a");
    CallBacks->ExeSetPropTextBoxValue("Boxes", "B", u"B", u"b");
  }
}

// The whole callback table, of which the batch view is the tail.
static const TPluginExeCallBacks* WholeTable(const TPluginExeCallBacksBatch* ABatch) {
  return (const TPluginExeCallBacks*)((const char*)ABatch -
                                      offsetof(TPluginExeCallBacks, Defaults.Batch));
}

// Calls back from a thread that the host never called into.
static void* StrayCalls(void* ACallBacks) {
  const TPluginExeCallBacks* table = ACallBacks;
  table->ExeMakePropName("Stray", u"Stray", vptGrid, 0, u"", u"");
  table->Defaults.Batch.ExeHandleWorkPathErrorMsg("stray", "");
  return NULL;
}

void PluginSetupWorkStart(const TPluginExeInfo* ExeInfo, const char16_t* const* RootBatchPath,
                          const TPluginExeCallBacksBatch* CallBacks) {
  (void)ExeInfo;
  (void)RootBatchPath;
  Batch = CallBacks;
  CrashIn("crash-work-start");
  if (InMode("setup-in-batch")) {
    const TPluginExeCallBacks* table = WholeTable(CallBacks);
    table->ExeMakePropName("Late", u"Late", vptGrid, 0, u"", u"");
    table->Defaults.ExeSetPropGridColumnCount("Late", 2);
  }
  pthread_t stray;
  if (InMode("stray-thread") &&
      pthread_create(&stray, NULL, StrayCalls, (void*)WholeTable(CallBacks)) == 0)
    pthread_join(stray, NULL);
  if (InMode("report-in-work-start")) CallBacks->ExeHandleWorkPathErrorMsg("no path", "");
}

void PluginSetupWorkStartDone(void) {}

void PluginSetupWorkEnd(const TPluginExeInfo* ExeInfo) {
  (void)ExeInfo;
  if (InMode("report-in-work-end")) Batch->ExeHandleWorkPathErrorMsgW(u"no path", u"");
}

// The path of the first PluginWorkPath, which the stray flood asks for again and again.
static char16_t FloodPath[kqSafePathLength];
static atomic_flag FloodStarted = ATOMIC_FLAG_INIT;
static atomic_int FloodCalled;

static long EnvCount(const char* AName, long ADefault) {
  const char* value = getenv(AName);
  return value != NULL ? atol(value) : ADefault;
}

// Asks for FloodPath and reports, BRINDLE_HOSTILE_REPORTS times each, as a thread the host never
// called into; AInterval nanoseconds apart, and when they are apart, the calls after the first
// once the file BRINDLE_HOSTILE_PATH is gone.
static void* StrayFlood(void* AInterval) {
  const long interval = *(const long*)AInterval;
  const long calls = EnvCount("BRINDLE_HOSTILE_REPORTS", 300);
  const char* mark = getenv("BRINDLE_HOSTILE_PATH");
  const struct timespec pause = {0, interval};
  for (long i = 0; i < calls; ++i) {
    Batch->ExeRequestAddPathToBatch(FloodPath);
    Batch->ExeHandleWorkPathErrorMsgW(u"stray", u"");
    atomic_store(&FloodCalled, 1);
    if (interval == 0) continue;
    nanosleep(&pause, NULL);
    while (mark != NULL && access(mark, F_OK) == 0) nanosleep(&pause, NULL);
  }
  return NULL;
}

static void StartStrayFlood(const char16_t* APath) {
  static const long NoPause = 0;
  static const long Millisecond = 1000 * 1000;
  if (atomic_flag_test_and_set(&FloodStarted)) return;
  size_t n = 0;
  while (APath[n] != 0 && n + 1 < kqSafePathLength) FloodPath[n] = APath[n], ++n;
  FloodPath[n] = 0;
  const int join = getenv("BRINDLE_HOSTILE_JOIN") != NULL;
  pthread_t stray;
  if (pthread_create(&stray, NULL, StrayFlood, (void*)(join ? &NoPause : &Millisecond)) != 0)
    return;
  if (join) {
    pthread_join(stray, NULL);
    return;
  }
  pthread_detach(stray);
  const struct timespec step = {0, 1000 * 1000};
  while (!atomic_load(&FloodCalled)) nanosleep(&step, NULL);
}

// BRINDLE_HOSTILE_REPORTS reports of BRINDLE_HOSTILE_REPORT_BYTES bytes each.
static void Flood(void) {
  const char* count = getenv("BRINDLE_HOSTILE_REPORTS");
  const char* bytes = getenv("BRINDLE_HOSTILE_REPORT_BYTES");
  const long reports = count != NULL ? atol(count) : 1;
  const size_t size = bytes != NULL ? (size_t)atol(bytes) : 16;
  char* text = malloc(size + 1);
  if (text == NULL) return;
  memset(text, 'x', size);
  text[size] = 0;
  for (long i = 0; i < reports; ++i) Batch->ExeHandleWorkPathErrorMsg(text, text);
  free(text);
}

void PluginWorkPath(const TPluginPassedReadInProps* ReadIn, TPluginPassedWriteOutProps* WriteOut) {
  char16_t path[kqSafePathLength];
  CrashIn("crash");
  if (InMode("abort")) {
    abort();
  } else if (InMode("output")) {
    EnvArg("BRINDLE_HOSTILE_PATH", *WriteOut->WorkPathNameOut, kqSafePathLength);
  } else if (InMode("request")) {
    EnvArg("BRINDLE_HOSTILE_PATH", path, kqSafePathLength);
    Batch->ExeRequestAddPathToBatch(path);
  } else if (InMode("error")) {
    Batch->ExeHandleWorkPathErrorMsg("It went wrong", "Try again");
  } else if (InMode("flood")) {
    Flood();
  } else if (InMode("stray-flood")) {
    StartStrayFlood(ReadIn->WorkPathNameIn);
  } else if (InMode("callback-thread")) {
    // The callback's one argument fits a start routine's; what it returns is not read.
    pthread_t thread;
    if (pthread_create(&thread, NULL,
                       (void* (*)(void*))(void (*)(void))Batch->ExeRequestAddPathToBatch,
                       (void*)ReadIn->WorkPathNameIn) == 0)
      pthread_join(thread, NULL);
  } else if (InMode("slow")) {
    const char* mark = getenv("BRINDLE_HOSTILE_PATH");
    FILE* file = mark != NULL ? fopen(mark, "a") : NULL;
    if (file != NULL) fclose(file);
    const char* release = getenv("BRINDLE_HOSTILE_RELEASE");
    if (release == NULL) {
      const struct timespec pause = {0, 200 * 1000 * 1000};
      nanosleep(&pause, NULL);
    } else {
      const struct timespec step = {0, 10 * 1000 * 1000};
      for (int i = 0; i < 6000 && access(release, F_OK) != 0; ++i) nanosleep(&step, NULL);
    }
  }
}

void PluginSetPropTextBoxValue(const char* PropName, const char* TextBoxID,
                               const char16_t* PropValue) {
  (void)PropName;
  (void)TextBoxID;
  (void)PropValue;
}
