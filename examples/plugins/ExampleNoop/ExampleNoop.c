// ExampleNoop: a plug-in that leaves every path as it is.
//
// It declares one property of each kind a plug-in can declare and writes their defaults, so that
// a host and its editors can be tried with it; it keeps none of the values. Three file names make
// it answer differently:
//   error.txt    reported through ExeHandleWorkPathErrorMsg; the path stays in the batch
//   stop.txt     AdvisePathBatchStop
//   outside.txt  the output path is the folder that holds the batch root

#include <brindle/plugin.h>
#include <stdio.h>
#include <string.h>

// Describes the plug-in through Info, declares six properties from the Properties table at set-up,
// writes their defaults before editing, and checks text boxes, grid rows and INI files on the main
// thread, while property values sent for a batch are accepted and dropped. Grid checking keeps one
// row's state in statics, so each row's cells must arrive between PluginPrepareVerifyGridRow and
// PluginEndVerifyGridRow. PluginSetupWorkStart stores the batch call-backs and the folder above
// the batch root in two statics. PluginWorkPath reads them from any worker, and PluginSetupWorkEnd
// clears them, so each work call falls between those two.
static const TPluginInfo Info = {
    .StrID = u"brindle_example_noop",
    .Author = u"Brindle developers",
    .CopyRight = u"Copyright (c) Brindle developers",
    .PluginName = u"ExampleNoop",
    .PluginDesc =
        u"Leaves every path as it is. Reports an error for files named error.txt, "
        u"advises to stop the path for stop.txt and hands back the folder that holds "
        u"the batch root for outside.txt.",
    .HasCompany = u"",
    .HasEmail = u"",
    .HasUrl = u"",
    .CanLaunchFilesSep = u",",
    .CanLaunchFilesList = u"ExampleNoop.ini",
    .CanMultiThreadWork = 1,
    .PluginLoadingScheme = plsCanDynamicAsNeeded,
    .HasLogo = NULL,
    .SuggestedExts = u".txt",
    .PluginVersion = u"1.0",
    .InterfaceVersion = BRINDLE_PLUGIN_INTERFACE_VERSION,
    .PluginCategory = pcMiscellaneous,
    .CanWorkCategory = cwcFiles | cwcFolders | cwcRootFolder,
    .ReleaseState = rsStable | rsNotProdUseAll,
};

// Each property is named only through these arrays, so the table and every check or default that
// uses a property agree on its exact name.
static const char PropSingleChoice[] = "SingleChoice";
static const char PropMultipleChoice[] = "MultipleChoice";
static const char PropTextBoxes[] = "TextBoxes";
static const char PropGrid[] = "Grid";
static const char PropFile[] = "File";
static const char PropCustom[] = "Custom";

// Each row goes, field by field, to one ExeMakePropName call in PluginSetupInit, in table order;
// Custom gets a row but no default and no check.
static const struct {
  const char* Name;
  const char16_t* ShownName;
  TVisualPropType Kind;
  uint32_t ReadyServices;
  const char16_t* Hint;
} Properties[] = {
    {PropSingleChoice, u"Single choice", vtpChoiceSingle, 0, u"One of two choices"},
    {PropMultipleChoice, u"Multiple choice", vtpChoiceMultiple, 0, u"Any of three choices"},
    {PropTextBoxes, u"Text boxes", vptTextBoxes, rdsInsertFilePath | rdsOpenTextEditor,
     u"A name, which must not be empty, and a note"},
    {PropGrid, u"Grid", vptGrid, rdsInsertFilePath | rdsOpenTextEditor,
     u"Patterns, each enabled or not; rows of blanks are ignored"},
    {PropFile, u"File", vptFile, rdsInsertFilePath, u"An INI text"},
    {PropCustom, u"Custom", vptCustom, 0, u"No editor and no data"},
};

// The grid's column count for the defaults, and the size of VerifyBlankCells; cells of a row past
// this count are not checked.
enum { GridColumnCount = 2 };

// A NULL Name never matches; Expected must not be NULL.
static int SameName(const char* Name, const char* Expected) {
  return Name != NULL && strcmp(Name, Expected) == 0;
}

// Compares unit by unit and is case-sensitive; the loop stops at the first difference or at Text's
// end, so "stop.txt" against "stop.txtx" ends on 0 against 'x' and gives 0. Neither pointer may be
// NULL.
static int SameText(const char16_t* Text, const char16_t* Expected) {
  while (*Text != 0 && *Text == *Expected) {
    ++Text;
    ++Expected;
  }
  return *Text == *Expected;
}

// NULL, empty, and spaces or tabs only count as blank; a newline or other white space does not.
static int IsBlank(const char16_t* Text) {
  if (Text == NULL) return 1;
  while (*Text == u' ' || *Text == u'\t') ++Text;
  return *Text == 0;
}

// The text after the last "/": empty for a folder path.
static const char16_t* FileNameOf(const char16_t* Path) {
  // For "a/b/c.txt" Name ends at "c.txt"; a path with no "/" is its own name.
  const char16_t* Name = Path;
  for (; *Path != 0; ++Path)
    if (*Path == u'/') Name = Path + 1;
  return Name;
}

// Writes the folder that holds Folder (a path ending with "/") into Above, or empty when there is
// none or it does not fit.
static void FolderAbove(const char16_t* Folder, TSafePathLengthArr* Above) {
  // For "/x/root/", End is 8, drops to 7 for the last "/", and walks back to 3, giving "/x/";
  // "root/" walks to 0, giving empty. A path of kqSafePathLength units or more is taken as empty,
  // so at most kqSafePathLength - 1 units are copied before the terminator.
  size_t End = 0;
  while (Folder[End] != 0) ++End;
  if (End >= kqSafePathLength) End = 0;
  if (End > 0 && Folder[End - 1] == u'/') --End;
  while (End > 0 && Folder[End - 1] != u'/') --End;
  memcpy(*Above, Folder, End * sizeof(char16_t));
  (*Above)[End] = 0;
}

// Info is static, so the returned pointer stays valid after the call.
const TPluginInfo* PluginReturnInfo(const TPluginExeInfo* ExeInfo) {
  (void)ExeInfo;
  return &Info;
}

// ---- Set-up ----

void PluginSetupInit(const TPluginExeInfo* ExeInfo, const TPluginExeCallBacks* CallBacks) {
  (void)ExeInfo;
  // The count comes from the table, so adding a row declares one more property; every property
  // gets the same long description.
  for (size_t i = 0; i < sizeof Properties / sizeof Properties[0]; ++i)
    CallBacks->ExeMakePropName(Properties[i].Name, Properties[i].ShownName, Properties[i].Kind,
                               Properties[i].ReadyServices, Properties[i].Hint,
                               u"Example property: the plug-in does not use its value.");
  // Set for PropGrid after the loop above has declared it.
  CallBacks->ExeSetPropMetasGrid(PropGrid, pgirlAllRowCellsEmptyWhenTrimmed);
}

static void WriteChoiceDefaults(const TPluginExeCallBacksDefaults* CallBacks) {
  // Each count equals the number of adds that follow it; the last argument is 1 for FIRST, RED and
  // BLUE and 0 for the others.
  CallBacks->ExeSetPropChoiceValueCount(PropSingleChoice, 2);
  CallBacks->ExeAddPropChoiceValue(PropSingleChoice, "FIRST", u"First", 1);
  CallBacks->ExeAddPropChoiceValue(PropSingleChoice, "SECOND", u"Second", 0);

  CallBacks->ExeSetPropChoiceValueCount(PropMultipleChoice, 3);
  CallBacks->ExeAddPropChoiceValue(PropMultipleChoice, "RED", u"Red", 1);
  CallBacks->ExeAddPropChoiceValue(PropMultipleChoice, "GREEN", u"Green", 0);
  CallBacks->ExeAddPropChoiceValue(PropMultipleChoice, "BLUE", u"Blue", 1);
}

static void WriteTextBoxDefaults(const TPluginExeCallBacksDefaults* CallBacks) {
  // NAME's default is not blank, so it passes PluginVerifyPropTextBoxValue; NOTE may stay empty.
  CallBacks->ExeSetPropTextBoxValueCount(PropTextBoxes, 2);
  CallBacks->ExeSetPropTextBoxValue(PropTextBoxes, "NAME", u"Name", u"example");
  CallBacks->ExeSetPropTextBoxValue(PropTextBoxes, "NOTE", u"Note", u"");
}

static void WriteGridDefaults(const TPluginExeCallBacksDefaults* CallBacks) {
  // The two default cells, "*.txt" and "True", are both non-blank, so the default row passes
  // PluginEndVerifyGridRow.
  CallBacks->ExeSetPropGridColumnCount(PropGrid, GridColumnCount);
  CallBacks->ExeAddPropGridColumn(PropGrid, "PATTERN", u"Pattern", "80+", 0);
  CallBacks->ExeAddPropGridColumn(PropGrid, "ENABLED", u"Enabled", "", gcfPickListBoolean);
  CallBacks->ExeSetPropDefaultGridValueCount(PropGrid, 2);
  CallBacks->ExeAddPropDefaultGridValue(PropGrid, 0, 0, u"*.txt");
  CallBacks->ExeAddPropDefaultGridValue(PropGrid, 1, 0, u"True");
}

// The file default uses the same name as CanLaunchFilesList in Info.
void PluginSetupPreEdit(const TPluginExeInfo* ExeInfo,
                        const TPluginExeCallBacksDefaults* CallBacks) {
  (void)ExeInfo;
  WriteChoiceDefaults(CallBacks);
  WriteTextBoxDefaults(CallBacks);
  WriteGridDefaults(CallBacks);
  CallBacks->ExeSetPropDefaultFileValue(PropFile, u"ExampleNoop.ini", pffIni);
}

// Verification needs nothing prepared.
void PluginSetupEdit(const TPluginExeInfo* ExeInfo, const TPluginExeCallBacksBatch* CallBacks) {
  (void)ExeInfo;
  (void)CallBacks;
}

// ---- Verification (main thread) ----

void PluginVerifyPropTextBoxValue(const char* PropName, const char* TextBoxID,
                                  const char16_t* PropValue,
                                  TProcExeHandleEditPropTextBoxErrorMsg* ExeCallBack) {
  // Only PropTextBoxes' NAME box is checked; NOTE and every other property accept any text.
  if (SameName(PropName, PropTextBoxes) && SameName(TextBoxID, "NAME") && IsBlank(PropValue))
    ExeCallBack(TextBoxID, u"The name must not be empty.", u"Type a name.");
}

// The row being verified: which of its cells are blank.
static int32_t VerifyCellCount;
// One flag per column of the row being checked, 1 where the cell is blank.
static uint8_t VerifyBlankCells[GridColumnCount];

// Must run before a row's first cell, or the previous row's count and flags carry over.
void PluginPrepareVerifyGridRow(const char* PropName) {
  (void)PropName;
  VerifyCellCount = 0;
  memset(VerifyBlankCells, 0, sizeof VerifyBlankCells);
}

void PluginAddVerifyPropGridValue(const char* PropName, const char16_t* PropValue) {
  // Cells of other properties and cells past GridColumnCount are dropped, which keeps the write
  // inside VerifyBlankCells.
  if (!SameName(PropName, PropGrid) || VerifyCellCount >= GridColumnCount) return;
  VerifyBlankCells[VerifyCellCount++] = (uint8_t)IsBlank(PropValue);
}

// Reports each blank cell counted for the row by its column index; cells "*.txt" and " " give one
// call, with index 1.
void PluginEndVerifyGridRow(const char* PropName, TProcExeHandleEditPropGridErrorMsg* ExeCallBack) {
  (void)PropName;
  for (int32_t i = 0; i < VerifyCellCount; ++i)
    if (VerifyBlankCells[i])
      ExeCallBack(i, u"The cell must not be empty.", u"Fill in the cell or empty the whole row.");
}

// Writes Text as UTF-8 into Out; 0 when it does not fit or holds a lone surrogate.
static int Utf8Of(const char16_t* Text, char* Out, size_t Size) {
  size_t Used = 0;
  for (; *Text != 0; ++Text) {
    uint32_t Code = *Text;
    // A high surrogate followed by a low one forms one code point: D83D DE00 gives 0x10000 +
    // 0xF400 + 0x200 = 0x1F600. Reading Text[1] is always in range, since Text[0] is not the
    // terminator. A surrogate without its partner fails the whole conversion.
    if (Code >= 0xD800 && Code < 0xDC00 && Text[1] >= 0xDC00 && Text[1] < 0xE000)
      Code = 0x10000 + ((Code - 0xD800) << 10) + (*++Text - 0xDC00);
    else if (Code >= 0xD800 && Code < 0xE000)
      return 0;
    const size_t Length = Code < 0x80 ? 1 : Code < 0x800 ? 2 : Code < 0x10000 ? 3 : 4;
    // The ">=" keeps one byte for the terminator: with Size 4, a 3-byte character at Used 0 fits,
    // and 0 goes to Out[3].
    if (Used + Length >= Size) return 0;
    if (Length == 1) {
      Out[Used++] = (char)Code;
      continue;
    }
    // Indexed by Length; the entries for 0 and 1 are never used.
    static const unsigned char Lead[] = {0, 0, 0xC0, 0xE0, 0xF0};
    // Fills continuation bytes from last to second, six bits each: U+00E9 gives Out[1] = 0x80 |
    // 0x29 = 0xA9, Code becomes 3, and Out[0] = 0xC0 | 3 = 0xC3.
    for (size_t i = Length; i-- > 1;) {
      Out[Used + i] = (char)(0x80 | (Code & 0x3F));
      Code >>= 6;
    }
    Out[Used] = (char)(Lead[Length] | Code);
    Used += Length;
  }
  Out[Used] = 0;
  return 1;
}

// A line (its first unit First) is blank, a comment, a section or a key.
static int IsIniLine(char16_t First, int HasEquals) {
  // First is the line's first unit other than a space or tab, or 0 when there is none. Any "="
  // makes the line a key, even "=x".
  return First == 0 || First == u';' || First == u'[' || HasEquals;
}

// The file's text (UTF-16LE) must be INI text: every line blank, a ";" comment, a "[section]" or
// a key with "=". The first other line is reported at its start.
void PluginVerifyPropFileValue(const char* PropName, const char16_t* FullFilePathName,
                               TProcExeHandleEditPropFileErrorMsg* ExeCallBack) {
  // Four bytes per UTF-16 unit cover any conversion. A path that does not convert, or another
  // property, returns with no report.
  char Path[4 * kqSafePathLength];
  if (!SameName(PropName, PropFile) || !Utf8Of(FullFilePathName, Path, sizeof Path)) return;
  FILE* File = fopen(Path, "rb");
  if (File == NULL) {
    // An unopened file is reported at position 0.
    ExeCallBack(0, u"The text could not be read.", u"Try again.");
    return;
  }
  int32_t Position = 0, LineStart = 0, HasEquals = 0;
  char16_t First = 0;
  unsigned char Unit[2];
  // Position counts UTF-16 units read little-endian. At the end, or on a lone last byte, a made-up
  // newline closes the last line. For "[a]\r\nx": "\r" at 3 ends "[a]", "\n" at 4 ends an empty
  // line, and the end at 6 reports "x" at 5. A leading byte-order mark counts as the first line's
  // first unit.
  for (int AtEnd = 0; !AtEnd; ++Position) {
    AtEnd = fread(Unit, 1, 2, File) != 2;
    const char16_t Char = AtEnd ? u'\n' : (char16_t)(Unit[0] | Unit[1] << 8);
    if (Char == u'\r' || Char == u'\n') {
      if (!IsIniLine(First, HasEquals)) {
        ExeCallBack(LineStart, u"A line is neither a section, a key nor a comment.",
                    u"Write a key as name=value, or begin a comment with \";\".");
        // Only the first bad line is reported.
        break;
      }
      LineStart = Position + 1;
      First = 0;
      HasEquals = 0;
    } else {
      if (First == 0 && Char != u' ' && Char != u'\t') First = Char;
      HasEquals |= Char == u'=';
    }
  }
  fclose(File);
}

// ---- Property values of a batch: a no-op keeps none ----

void PluginSetPropChoiceValueCount(const char* PropName, int32_t Count) {
  (void)PropName;
  (void)Count;
}

void PluginSetPropChoiceValue(const char* PropName, const char* ChoiceID) {
  (void)PropName;
  (void)ChoiceID;
}

void PluginSetPropTextBoxValue(const char* PropName, const char* TextBoxID,
                               const char16_t* PropValue) {
  (void)PropName;
  (void)TextBoxID;
  (void)PropValue;
}

void PluginSetPropGridValueCount(const char* PropName, int32_t Count) {
  (void)PropName;
  (void)Count;
}

void PluginSetPropGridValue(const char* PropName, const char16_t* ColID, int32_t RowIdx,
                            const char16_t* FieldValue) {
  (void)PropName;
  (void)ColID;
  (void)RowIdx;
  (void)FieldValue;
}

void PluginSetPropFileValue(const char* PropName, const char16_t* FullFilePathName) {
  (void)PropName;
  (void)FullFilePathName;
}

// ---- Work ----

// Set by the engine thread while no worker runs; the workers only read them.
static const TPluginExeCallBacksBatch* BatchCallBacks;
// Empty when the root has no folder above it; outside.txt then keeps its path.
static TSafePathLengthArr OutsidePath;

void PluginSetupWorkStart(const TPluginExeInfo* ExeInfo, const char16_t* const* RootBatchPath,
                          const TPluginExeCallBacksBatch* CallBacks) {
  (void)ExeInfo;
  BatchCallBacks = CallBacks;
  // A root without a final "/" gives the same folder: "/x/root" also yields "/x/".
  FolderAbove(*RootBatchPath, &OutsidePath);
}

void PluginSetupWorkStartDone(void) {}

// Clears both, so the next batch takes its folder from its own root.
void PluginSetupWorkEnd(const TPluginExeInfo* ExeInfo) {
  (void)ExeInfo;
  BatchCallBacks = NULL;
  OutsidePath[0] = 0;
}

// Only the last path part counts, compared case-sensitively, so "Error.txt" or a folder path
// (empty name) is left alone. The error report leaves WriteOut unchanged. For outside.txt the
// whole array, terminator included, replaces the output path.
void PluginWorkPath(const TPluginPassedReadInProps* ReadIn, TPluginPassedWriteOutProps* WriteOut) {
  const char16_t* Name = FileNameOf(ReadIn->WorkPathNameIn);
  if (SameText(Name, u"error.txt"))
    BatchCallBacks->ExeHandleWorkPathErrorMsg("The example plug-in reports every error.txt.",
                                              "Nothing to do: the file stays in the batch.");
  else if (SameText(Name, u"stop.txt"))
    WriteOut->AdvisePathBatchStop = 1;
  else if (SameText(Name, u"outside.txt") && OutsidePath[0] != 0)
    memcpy(*WriteOut->WorkPathNameOut, OutsidePath, sizeof OutsidePath);
}
