// A plug-in for the host's tests. It exports neither PluginSetupEdit nor any property entry
// point, and environment variables steer it:
//   BRINDLE_PROBE_LOG     a file to which loading appends "load" and unloading "unload"
//   BRINDLE_PROBE_SCHEME  its loading scheme: 0, 1 or 2 (default 0)
//   BRINDLE_PROBE_MODE    null-info       PluginReturnInfo returns NULL
//                         null-strings    every string of its information is NULL
//                         bad-kind        declares a property of kind 7
//                         bad-defaults    writes a negative count as its defaults
//                         short-defaults  writes a count of 2 choices and one choice
//                         closed-callback PluginSetupWorkStart calls ExeRequestAddPathToBatch
//                         thread-request  PluginWorkPath asks for its path from a thread of its
//                                         own, which it waits for
//                         callback-thread the same from a thread started right on the host's
//                                         ExeRequestAddPathToBatch: the C library calls it
//                         (default: declares one single-choice property "Choice")
// It also exports ProbeAskForPath, which asks for a path from the probe's code on the calling
// thread, as a thread the probe started would.

#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "testutil/TestPlugin.h"

static void Trace(const char* Event) {
  const char* path = getenv("BRINDLE_PROBE_LOG");
  if (path == NULL) return;
  FILE* file = fopen(path, "a");
  if (file == NULL) return;
  fprintf(file, "%s\n", Event);
  fclose(file);
}

__attribute__((constructor)) static void OnLoad(void) {
  Trace("load");
}

__attribute__((destructor)) static void OnUnload(void) {
  Trace("unload");
}

static int InMode(const char* Mode) {
  return TestPluginEnvIs("BRINDLE_PROBE_MODE", Mode);
}

static TPluginInfo Info;

const TPluginInfo* PluginReturnInfo(const TPluginExeInfo* ExeInfo) {
  (void)ExeInfo;
  if (InMode("null-info")) return NULL;
  if (InMode("null-strings")) {
    memset(&Info, 0, sizeof Info);
  } else {
    Info = TestPluginInfo(u"brindle_test_probe", u"Probe", cwcFiles, u"",
                          u"Answers the host's tests.");
  }
  const char* scheme = getenv("BRINDLE_PROBE_SCHEME");
  Info.PluginLoadingScheme = (TPluginLoadingScheme)(scheme != NULL ? atoi(scheme) : 0);
  return &Info;
}

void PluginSetupInit(const TPluginExeInfo* ExeInfo, const TPluginExeCallBacks* CallBacks) {
  (void)ExeInfo;
  if (InMode("bad-kind")) {
    CallBacks->ExeMakePropName("Broken", u"Broken", 7, 0, u"", u"");
    return;
  }
  CallBacks->ExeMakePropName("Choice", u"Choice", vtpChoiceSingle, 0, u"", u"");
}

void PluginSetupPreEdit(const TPluginExeInfo* ExeInfo,
                        const TPluginExeCallBacksDefaults* CallBacks) {
  (void)ExeInfo;
  if (InMode("bad-defaults")) {
    CallBacks->ExeSetPropChoiceValueCount("Choice", -1);
    return;
  }
  CallBacks->ExeSetPropChoiceValueCount("Choice", InMode("short-defaults") ? 2 : 1);
  CallBacks->ExeAddPropChoiceValue("Choice", "ONLY", u"Only", 1);
}

static const TPluginExeCallBacksBatch* Batch;

void PluginSetupWorkStart(const TPluginExeInfo* ExeInfo, const char16_t* const* RootBatchPath,
                          const TPluginExeCallBacksBatch* CallBacks) {
  (void)ExeInfo;
  Batch = CallBacks;
  if (InMode("closed-callback")) CallBacks->ExeRequestAddPathToBatch(*RootBatchPath);
}

__attribute__((visibility("default"))) void ProbeAskForPath(
    const TPluginExeCallBacksBatch* CallBacks, const char16_t* Path);
static atomic_int Asked;

void ProbeAskForPath(const TPluginExeCallBacksBatch* CallBacks, const char16_t* Path) {
  CallBacks->ExeRequestAddPathToBatch(Path);
  atomic_fetch_add(&Asked, 1);  // no tail call: the host's callback returns into the probe
}

static void* AskForPath(void* APath) {
  ProbeAskForPath(Batch, APath);
  return NULL;
}

void PluginSetupWorkStartDone(void) {}

void PluginSetupWorkEnd(const TPluginExeInfo* ExeInfo) {
  (void)ExeInfo;
}

void PluginWorkPath(const TPluginPassedReadInProps* ReadIn, TPluginPassedWriteOutProps* WriteOut) {
  (void)WriteOut;
  void* (*start)(void*) = NULL;
  if (InMode("thread-request")) start = AskForPath;
  // The callback's one argument fits a start routine's; what it returns is not read.
  if (InMode("callback-thread"))
    start = (void* (*)(void*))(void (*)(void))Batch->ExeRequestAddPathToBatch;
  pthread_t helper;
  if (start != NULL && pthread_create(&helper, NULL, start, (void*)ReadIn->WorkPathNameIn) == 0)
    pthread_join(helper, NULL);
}
