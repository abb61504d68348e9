// A plug-in for the window tests: one grid, text-box and file property each, and a batch that
// writes the values it was handed into every file it works on, so a test reads back what the
// editors stored. The file becomes one line per value, "Grid/<column>=", "Boxes/<box>=" or
// "File=" and the value, in UTF-8; a character outside ASCII in a grid or box value is written
// as "?". The values are kept from PluginSetupWorkStart to PluginSetupWorkEnd.

#include <stdio.h>
#include <string.h>

#include "testutil/TestPlugin.h"

static const char PropGrid[] = "Grid";
static const char PropBoxes[] = "Boxes";
static const char PropFile[] = "File";

static TPluginInfo Info;

const TPluginInfo* PluginReturnInfo(const TPluginExeInfo* ExeInfo) {
  (void)ExeInfo;
  Info = TestPluginInfo(u"brindle_test_echo", u"Echo", cwcFiles, u".txt",
                        u"Writes the values it was handed into each file.");
  return &Info;
}

void PluginSetupInit(const TPluginExeInfo* ExeInfo, const TPluginExeCallBacks* CallBacks) {
  (void)ExeInfo;
  const uint32_t services = rdsInsertFilePath | rdsOpenTextEditor;
  CallBacks->ExeMakePropName(PropGrid, u"Grid", vptGrid, services, u"", u"");
  CallBacks->ExeMakePropName(PropBoxes, u"Boxes", vptTextBoxes, services, u"", u"");
  CallBacks->ExeMakePropName(PropFile, u"File", vptFile, services, u"", u"");
}

// The grid's columns: a line, lines, a pick list, a password and a folder picked with the
// cell's button; one row of defaults. The file
// property's default names no file, so it starts empty.
void PluginSetupPreEdit(const TPluginExeInfo* ExeInfo,
                        const TPluginExeCallBacksDefaults* CallBacks) {
  (void)ExeInfo;
  CallBacks->ExeSetPropGridColumnCount(PropGrid, 5);
  CallBacks->ExeAddPropGridColumn(PropGrid, "LINE", u"Line", "", 0);
  CallBacks->ExeAddPropGridColumn(PropGrid, "LINES", u"Lines", "", gcfMultiLine);
  CallBacks->ExeAddPropGridColumn(PropGrid, "PICK", u"Pick", "", gcfPickListFromDefault);
  CallBacks->ExeAddPropGridColumn(PropGrid, "SECRET", u"Secret", "", gcfPassword);
  CallBacks->ExeAddPropGridColumn(PropGrid, "FOLDER", u"Folder", "", gcfPickFolder);
  CallBacks->ExeSetPropDefaultGridValueCount(PropGrid, 5);
  CallBacks->ExeAddPropDefaultGridValue(PropGrid, 0, 0, u"line");
  CallBacks->ExeAddPropDefaultGridValue(PropGrid, 1, 0, u"lines");
  CallBacks->ExeAddPropDefaultGridValue(PropGrid, 2, 0, u",one,one,two");
  CallBacks->ExeAddPropDefaultGridValue(PropGrid, 3, 0, u"secret");
  CallBacks->ExeAddPropDefaultGridValue(PropGrid, 4, 0, u"/folder/");
  CallBacks->ExeSetPropTextBoxValueCount(PropBoxes, 1);
  CallBacks->ExeSetPropTextBoxValue(PropBoxes, "FIRST", u"First", u"first");
  CallBacks->ExeSetPropDefaultFileValue(PropFile, u"none.txt", 0);
}

void PluginSetupEdit(const TPluginExeInfo* ExeInfo, const TPluginExeCallBacksBatch* CallBacks) {
  (void)ExeInfo;
  (void)CallBacks;
}

// ---- Verification: the window asks about text boxes only; every text is accepted ----

void PluginVerifyPropTextBoxValue(const char* PropName, const char* TextBoxID,
                                  const char16_t* PropValue,
                                  TProcExeHandleEditPropTextBoxErrorMsg* ExeCallBack) {
  (void)PropName;
  (void)TextBoxID;
  (void)PropValue;
  (void)ExeCallBack;
}

// ---- The values of a batch ----

enum { EchoSize = 1 << 16 };
static char Echo[EchoSize];
static size_t EchoUsed;

static void Append(const char* Bytes, size_t Count) {
  if (Count > EchoSize - 1 - EchoUsed) Count = EchoSize - 1 - EchoUsed;
  memcpy(Echo + EchoUsed, Bytes, Count);
  EchoUsed += Count;
}

// Text as ASCII, "?" for any other character.
static void AppendNarrow(const char16_t* Text) {
  for (; Text != NULL && *Text != 0; ++Text) {
    const char Char = *Text < 0x80 ? (char)*Text : '?';
    Append(&Char, 1);
  }
}

// "<PropName>/<ID>=<Value>" and a line break; the ID is appended between Begin and End.
static void Begin(const char* PropName) {
  Append(PropName, strlen(PropName));
  Append("/", 1);
}

static void End(const char16_t* Value) {
  Append("=", 1);
  AppendNarrow(Value);
  Append("\n", 1);
}

// A path as the 8-bit name fopen takes; empty when it holds a character outside ASCII.
static void NarrowPath(const char16_t* Path, char* Out, size_t Size) {
  size_t Used = 0;
  for (; *Path != 0 && *Path < 0x80 && Used + 1 < Size; ++Path) Out[Used++] = (char)*Path;
  Out[*Path == 0 ? Used : 0] = 0;
}

void PluginSetupWorkStart(const TPluginExeInfo* ExeInfo, const char16_t* const* RootBatchPath,
                          const TPluginExeCallBacksBatch* CallBacks) {
  (void)ExeInfo;
  (void)RootBatchPath;
  (void)CallBacks;
  EchoUsed = 0;
}

void PluginSetupWorkStartDone(void) {}

void PluginSetupWorkEnd(const TPluginExeInfo* ExeInfo) {
  (void)ExeInfo;
}

void PluginSetPropTextBoxValue(const char* PropName, const char* TextBoxID,
                               const char16_t* PropValue) {
  Begin(PropName);
  Append(TextBoxID, strlen(TextBoxID));
  End(PropValue);
}

void PluginSetPropGridValueCount(const char* PropName, int32_t Count) {
  (void)PropName;
  (void)Count;
}

void PluginSetPropGridValue(const char* PropName, const char16_t* ColID, int32_t RowIdx,
                            const char16_t* FieldValue) {
  (void)RowIdx;
  Begin(PropName);
  AppendNarrow(ColID);
  End(FieldValue);
}

// The file's bytes as they are.
void PluginSetPropFileValue(const char* PropName, const char16_t* FullFilePathName) {
  char Path[4 * kqSafePathLength];
  NarrowPath(FullFilePathName, Path, sizeof Path);
  FILE* File = fopen(Path, "rb");
  Append(PropName, strlen(PropName));
  Append("=", 1);
  char Bytes[4096];
  for (size_t Count; File != NULL && (Count = fread(Bytes, 1, sizeof Bytes, File)) > 0;)
    Append(Bytes, Count);
  Append("\n", 1);
  if (File != NULL) fclose(File);
}

void PluginWorkPath(const TPluginPassedReadInProps* ReadIn, TPluginPassedWriteOutProps* WriteOut) {
  (void)WriteOut;
  char Path[4 * kqSafePathLength];
  NarrowPath(ReadIn->WorkPathNameIn, Path, sizeof Path);
  FILE* File = fopen(Path, "wb");
  if (File == NULL) return;
  fwrite(Echo, 1, EchoUsed, File);
  fclose(File);
}
