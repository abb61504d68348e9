// The example C plug-in, opened by path and driven through its phases by test doubles of the
// host callbacks (they record what the plug-in passes; they are not the host).
#include <brindle/plugin.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "testutil/CaseName.h"

namespace {

using CaseNames::PrintTo;

// The test uses this list both ways: each name must resolve through dlsym, and no other name
// outside the "_" ones may appear in the dynamic symbol table.
const char* const ExportNames[] = {
    "PluginReturnInfo",
    "PluginSetupInit",
    "PluginSetupPreEdit",
    "PluginSetupEdit",
    "PluginSetupWorkStart",
    "PluginSetupWorkStartDone",
    "PluginSetupWorkEnd",
    "PluginWorkPath",
    "PluginSetPropChoiceValueCount",
    "PluginSetPropChoiceValue",
    "PluginVerifyPropTextBoxValue",
    "PluginSetPropTextBoxValue",
    "PluginPrepareVerifyGridRow",
    "PluginAddVerifyPropGridValue",
    "PluginEndVerifyGridRow",
    "PluginSetPropGridValueCount",
    "PluginSetPropGridValue",
    "PluginVerifyPropFileValue",
    "PluginSetPropFileValue",
};

// Null arguments are recorded as empty strings, so a callback given nullptr still leaves a record
// the checks can read.
std::u16string Text(const char16_t* s) {
  return s ? std::u16string(s) : std::u16string();
}
std::string Text(const char* s) {
  return s ? std::string(s) : std::string();
}

// Widens ASCII (the test's own paths); other bytes do not occur there.
std::u16string Wide(const std::string& s) {
  // Each byte becomes one code unit, which is exact only for ASCII.
  return std::u16string(s.begin(), s.end());
}

bool IsPrintableAscii(const std::string& s) {
  // Bytes of 0x80 and above are rejected whether char is signed (negative, so below 0x20) or
  // unsigned (above 0x7e).
  for (char c : s)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

template <typename T>
T ReadAt(const std::vector<char>& image, size_t offset) {
  T value{};
  // Reads past the image give a zero value instead, so a missing or truncated file yields e_shnum
  // 0 and an empty set.
  if (offset + sizeof(T) <= image.size()) std::memcpy(&value, image.data() + offset, sizeof(T));
  return value;
}

// The names of the defined functions and objects in a shared object's dynamic symbol table.
std::set<std::string> DynamicSymbols(const char* path) {
  std::ifstream file(path, std::ios::binary);
  // The whole file is read into memory. ElfW from link.h selects the 32- or 64-bit structures of
  // the host.
  const std::vector<char> image{std::istreambuf_iterator<char>(file), {}};
  const auto header = ReadAt<ElfW(Ehdr)>(image, 0);
  std::set<std::string> names;
  for (size_t i = 0; i < header.e_shnum; ++i) {
    const auto section = ReadAt<ElfW(Shdr)>(image, header.e_shoff + i * header.e_shentsize);
    if (section.sh_type != SHT_DYNSYM) continue;
    // A dynamic symbol section's sh_link is the index of its string table section, whose header is
    // read from the same header table.
    const auto strings =
        ReadAt<ElfW(Shdr)>(image, header.e_shoff + section.sh_link * header.e_shentsize);
    for (size_t at = section.sh_offset; at < section.sh_offset + section.sh_size;
         at += sizeof(ElfW(Sym))) {
      const auto symbol = ReadAt<ElfW(Sym)>(image, at);
      // Undefined entries, which are imports from other objects, are skipped, and a name offset
      // outside the string table is ignored.
      if (symbol.st_shndx != SHN_UNDEF && symbol.st_name < strings.sh_size)
        names.insert(image.data() + strings.sh_offset + symbol.st_name);
    }
  }
  return names;
}

// ---- Recording test doubles of the host callbacks ----

struct Declaration {
  // Holds one ExeMakePropName call, with its arguments kept as passed apart from null strings.
  std::string PropName;
  std::u16string ShownName;
  TVisualPropType Kind;
  uint32_t ReadyServices;
  std::u16string Hint;
  std::u16string Help;
};

// One defaults or batch callback call, by the callback's name.
struct Call {
  std::string Callback;
  std::string PropName;
  int32_t Number = 0;  // a count, flags, or a column index
  int32_t Row = 0;
  std::string Id{};  // choice, text-box or column identifier; width; 8-bit message
  std::u16string Text{};
  uint8_t Selected = 0;
};

struct Recording {
  std::vector<Declaration> Declarations;
  // The map is keyed by property name, so a repeated call for the same property keeps only the
  // last level.
  std::map<std::string, TPropGridIgnoreRowsLevel> GridLevels;
  std::vector<Call> Calls;
  std::vector<std::pair<int32_t, std::string>> VerifyErrors;  // position or 0, text-box id
};

// The callbacks carry no context; the plug-in calls them on the test's thread.
Recording* Recorder = nullptr;

extern "C" {

void RecordMakePropName(const char* PropName, const char16_t* ShownName, TVisualPropType Kind,
                        uint32_t ReadyServices, const char16_t* Hint, const char16_t* Help) {
  // Every callback dereferences Recorder, so it may run only between SetUp and TearDown.
  Recorder->Declarations.push_back(
      {Text(PropName), Text(ShownName), Kind, ReadyServices, Text(Hint), Text(Help)});
}
void RecordSetPropMetasGrid(const char* PropName, TPropGridIgnoreRowsLevel Level) {
  Recorder->GridLevels[Text(PropName)] = Level;
}
void RecordSetPropChoiceValueCount(const char* PropName, int32_t Count) {
  Recorder->Calls.push_back({"ChoiceCount", Text(PropName), Count});
}
void RecordAddPropChoiceValue(const char* PropName, const char* ChoiceID, const char16_t* Caption,
                              uint8_t Selected) {
  Recorder->Calls.push_back(
      {"Choice", Text(PropName), 0, 0, Text(ChoiceID), Text(Caption), Selected});
}
void RecordSetPropTextBoxValueCount(const char* PropName, int32_t Count) {
  Recorder->Calls.push_back({"TextBoxCount", Text(PropName), Count});
}
void RecordSetPropTextBoxValue(const char* PropName, const char* TextBoxID, const char16_t* Caption,
                               const char16_t* DefaultValue) {
  // Caption and default value are stored as one text, "caption=default".
  Recorder->Calls.push_back({"TextBox", Text(PropName), 0, 0, Text(TextBoxID),
                             Text(Caption) + u"=" + Text(DefaultValue)});
}
void RecordSetPropGridColumnCount(const char* PropName, int32_t Count) {
  Recorder->Calls.push_back({"ColumnCount", Text(PropName), Count});
}
void RecordAddPropGridColumn(const char* PropName, const char* ColID, const char16_t* Caption,
                             const char* Width, int32_t Flags) {
  // Number carries the column flags, and Id joins the column id and the width with "|".
  Recorder->Calls.push_back(
      {"Column", Text(PropName), Flags, 0, Text(ColID) + "|" + Text(Width), Text(Caption)});
}
void RecordSetPropDefaultGridValueCount(const char* PropName, int32_t Count) {
  Recorder->Calls.push_back({"CellCount", Text(PropName), Count});
}
void RecordAddPropDefaultGridValue(const char* PropName, int32_t ColIdx, int32_t RowIdx,
                                   const char16_t* Value) {
  // The column index goes in Number and the row index in Row, where the grid checks read them.
  Recorder->Calls.push_back({"Cell", Text(PropName), ColIdx, RowIdx, "", Text(Value)});
}
void RecordSetPropDefaultFileValue(const char* PropName, const char16_t* FileName, int32_t Flags) {
  Recorder->Calls.push_back({"File", Text(PropName), Flags, 0, "", Text(FileName)});
}
void RecordHandleWorkPathErrorMsg(const char* ErrorMsg, const char* AdviceMsg) {
  // Both 8-bit messages are stored in Id joined by "|", the form the work test compares against.
  Recorder->Calls.push_back({"Error", "", 0, 0, Text(ErrorMsg) + "|" + Text(AdviceMsg)});
}
void RecordHandleWorkPathErrorMsgW(const char16_t* ErrorMsg, const char16_t* AdviceMsg) {
  Recorder->Calls.push_back({"ErrorW", "", 0, 0, "", Text(ErrorMsg) + u"|" + Text(AdviceMsg)});
}
void RecordRequestAddPathToBatch(const char16_t* Path) {
  Recorder->Calls.push_back({"AddPath", "", 0, 0, "", Text(Path)});
}
void RecordTextBoxError(const char* TextBoxID, const char16_t*, const char16_t*) {
  // The verify callbacks keep only the text-box id or the position and ignore both message texts.
  Recorder->VerifyErrors.emplace_back(0, Text(TextBoxID));
}
void RecordGridError(int32_t FieldInRowIndex, const char16_t*, const char16_t*) {
  Recorder->VerifyErrors.emplace_back(FieldInRowIndex, "");
}
void RecordFileError(int32_t CharPos, const char16_t*, const char16_t*) {
  Recorder->VerifyErrors.emplace_back(CharPos, "");
}

}  // extern "C"

// The nesting lets each phase get just its part: SetupInit gets the whole table, SetupPreEdit gets
// &Defaults, and SetupWorkStart gets &Defaults.Batch.
const TPluginExeCallBacks RecordingCallBacks = {
    .ExeMakePropName = RecordMakePropName,
    .ExeSetPropMetasGrid = RecordSetPropMetasGrid,
    .Defaults =
        {
            .ExeSetPropChoiceValueCount = RecordSetPropChoiceValueCount,
            .ExeAddPropChoiceValue = RecordAddPropChoiceValue,
            .ExeSetPropTextBoxValueCount = RecordSetPropTextBoxValueCount,
            .ExeSetPropTextBoxValue = RecordSetPropTextBoxValue,
            .ExeSetPropGridColumnCount = RecordSetPropGridColumnCount,
            .ExeAddPropGridColumn = RecordAddPropGridColumn,
            .ExeSetPropDefaultGridValueCount = RecordSetPropDefaultGridValueCount,
            .ExeAddPropDefaultGridValue = RecordAddPropDefaultGridValue,
            .ExeSetPropDefaultFileValue = RecordSetPropDefaultFileValue,
            .Batch =
                {
                    .ExeHandleWorkPathErrorMsg = RecordHandleWorkPathErrorMsg,
                    .ExeHandleWorkPathErrorMsgW = RecordHandleWorkPathErrorMsgW,
                    .ExeRequestAddPathToBatch = RecordRequestAddPathToBatch,
                },
        },
};

class ExampleNoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // RTLD_NOW resolves every import at load, so an unresolved symbol fails here. RTLD_LOCAL keeps
    // the plug-in's exports out of the global namespace. A failed ASSERT ends SetUp before
    // Recorder is set.
    Library = dlopen(BRINDLE_EXAMPLE_NOOP_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(Library, nullptr) << dlerror();
    Recorder = &Recorded;
  }
  void TearDown() override {
    // Recorder is cleared before unloading so no callback outlives the fixture's recording.
    Recorder = nullptr;
    if (Library) dlclose(Library);
  }

  template <typename Proc>
  Proc* Export(const char* name) {
    auto* address = reinterpret_cast<Proc*>(dlsym(Library, name));
    // The check is non-fatal: a missing export adds a failure naming the symbol, and the address
    // is returned as found.
    EXPECT_NE(address, nullptr) << name;
    return address;
  }

  void SetupInit() {
    Export<TProcPluginSetupInit>("PluginSetupInit")(&ExeInfo, &RecordingCallBacks);
  }

  // The defaults calls of each property, in call order.
  std::map<std::string, std::vector<Call>> DefaultsByProperty() {
    // Earlier calls are cleared so the map holds only SetupPreEdit's. Grouping keeps call order
    // within each property.
    Recorded.Calls.clear();
    Export<TProcPluginSetupPreEdit>("PluginSetupPreEdit")(&ExeInfo, &RecordingCallBacks.Defaults);
    std::map<std::string, std::vector<Call>> calls;
    for (const Call& call : Recorded.Calls) calls[call.PropName].push_back(call);
    return calls;
  }

  void* Library = nullptr;
  Recording Recorded;
  // Declaration order matters: PluginPathName and PluginPath are built before ExeInfo, which
  // stores their c_str pointers.
  const std::filesystem::path PluginFile{BRINDLE_EXAMPLE_NOOP_PATH};
  const std::u16string PluginPathName = Wide(PluginFile.string());
  const std::u16string PluginPath = Wide(PluginFile.parent_path().string() + "/");
  const TPluginExeInfo ExeInfo = {u"3.2.3", BRINDLE_PLUGIN_INTERFACE_VERSION, u"T",
                                  u"en-us", PluginPathName.c_str(),           PluginPath.c_str()};
};

TEST_F(ExampleNoopTest, ExportsExactlyTheNineteenEntryPoints) {
  // This half only proves each listed name resolves; the symbol-table comparison below also
  // catches extra exports.
  for (const char* name : ExportNames) EXPECT_NE(dlsym(Library, name), nullptr) << name;

  // Names that begin with "_" belong to the toolchain (_init, _fini, sanitizer hooks).
  std::set<std::string> exported;
  for (const std::string& name : DynamicSymbols(BRINDLE_EXAMPLE_NOOP_PATH))
    if (name[0] != '_') exported.insert(name);
  EXPECT_EQ(exported, std::set<std::string>(std::begin(ExportNames), std::end(ExportNames)));
}

TEST_F(ExampleNoopTest, ReturnInfoGivesTheSameValidRecordEachTime) {
  auto* returnInfo = Export<TProcPluginReturnInfo>("PluginReturnInfo");
  const TPluginInfo* info = returnInfo(&ExeInfo);
  ASSERT_NE(info, nullptr);
  // The second call must return the same pointer, so the record has to outlive each call.
  EXPECT_EQ(returnInfo(&ExeInfo), info);

  EXPECT_EQ(Text(info->PluginName), u"ExampleNoop");
  EXPECT_FALSE(Text(info->StrID).empty());
  EXPECT_EQ(Text(info->InterfaceVersion), BRINDLE_PLUGIN_INTERFACE_VERSION);
  EXPECT_EQ(uint32_t{info->CanWorkCategory}, uint32_t{cwcFiles | cwcFolders | cwcRootFolder});
  EXPECT_LE(info->PluginLoadingScheme, plsRequireKeepInMemory);
  EXPECT_LE(info->PluginCategory, pcWebDevelopment);
  // Only the low seven bits may be set, and at least one of the buggy, usable and stable bits must
  // be set.
  EXPECT_EQ(info->ReleaseState & ~uint32_t{0x7f}, 0u);
  EXPECT_NE(info->ReleaseState & (rsBuggy | rsUsable | rsStable), 0u);

  // The files it names live in its folder.
  EXPECT_EQ(Text(info->CanLaunchFilesSep), u",");
  EXPECT_TRUE(std::filesystem::exists(PluginFile.parent_path() / "ExampleNoop.ini"));
  EXPECT_EQ(Text(info->CanLaunchFilesList), u"ExampleNoop.ini");
}

TEST_F(ExampleNoopTest, SetupInitDeclaresOnePropertyOfEachKind) {
  SetupInit();

  std::map<TVisualPropType, int> kinds;
  std::set<std::string> names;
  for (const Declaration& declared : Recorded.Declarations) {
    SCOPED_TRACE(declared.PropName);
    ++kinds[declared.Kind];
    // insert reports false on a repeat, so a name declared twice fails here.
    EXPECT_TRUE(names.insert(declared.PropName).second) << "declared twice";
    EXPECT_FALSE(declared.PropName.empty());
    EXPECT_TRUE(IsPrintableAscii(declared.PropName)) << "names travel in the 8-bit code page";
    EXPECT_FALSE(declared.ShownName.empty());
    EXPECT_FALSE(declared.Hint.empty());
    EXPECT_FALSE(declared.Help.empty());
    // No ready-service bits other than inserting a file path and opening the text editor are
    // allowed.
    EXPECT_EQ(declared.ReadyServices & ~uint32_t{rdsInsertFilePath | rdsOpenTextEditor}, 0u);
  }
  const std::map<TVisualPropType, int> oneOfEach = {{vtpChoiceSingle, 1}, {vtpChoiceMultiple, 1},
                                                    {vptTextBoxes, 1},    {vptGrid, 1},
                                                    {vptFile, 1},         {vptCustom, 1}};
  EXPECT_EQ(kinds, oneOfEach);

  // The ignore-rows level is set for the grid property only.
  ASSERT_EQ(Recorded.GridLevels.size(), 1u);
  const auto& [gridName, level] = *Recorded.GridLevels.begin();
  EXPECT_EQ(gridName, "Grid");
  EXPECT_EQ(level, pgirlAllRowCellsEmptyWhenTrimmed);
  // SetupInit must not write defaults; those belong to SetupPreEdit.
  EXPECT_TRUE(Recorded.Calls.empty());
}

// Checks that calls[at] is the count callback and that exactly that many item callbacks follow;
// returns the index after them.
size_t ExpectCounted(const std::vector<Call>& calls, size_t at, const std::string& count,
                     const std::string& item) {
  // On failure, calls.size() is returned so the caller stops reading there. For [ColumnCount 2,
  // Column, Column, CellCount 1, Cell], starting at 0 returns 3 and starting at 3 returns 5.
  if (at >= calls.size() || calls[at].Callback != count) {
    ADD_FAILURE() << "expected " << count << " at call " << at;
    return calls.size();
  }
  // The expected item count is taken from the count call's Number field.
  const size_t end = at + 1 + calls[at].Number;
  for (size_t i = at + 1; i < end; ++i)
    if (i >= calls.size() || calls[i].Callback != item) {
      ADD_FAILURE() << "expected " << item << " at call " << i;
      return calls.size();
    }
  return end;
}

std::set<std::string> Ids(const std::vector<Call>& calls, const std::string& callback) {
  std::set<std::string> ids;
  for (const Call& call : calls)
    if (call.Callback == callback) {
      // Ids must be unique, non-empty and printable ASCII, since they travel as 8-bit strings.
      EXPECT_TRUE(ids.insert(call.Id).second) << call.Id << " twice";
      EXPECT_TRUE(IsPrintableAscii(call.Id) && !call.Id.empty()) << call.Id;
    }
  return ids;
}

TEST_F(ExampleNoopTest, SetupPreEditWritesTheDefaultsInTheLayoutOfEachKind) {
  SetupInit();
  auto calls = DefaultsByProperty();

  for (const Declaration& declared : Recorded.Declarations) {
    SCOPED_TRACE(declared.PropName);
    // Each declared property's calls are copied out and erased, so whatever remains at the end
    // belongs to no declaration. Indexing creates an empty entry for a property with no calls, and
    // erase removes it again.
    const std::vector<Call> own = calls[declared.PropName];
    calls.erase(declared.PropName);
    switch (declared.Kind) {
      case vtpChoiceSingle:
      case vtpChoiceMultiple: {
        EXPECT_EQ(ExpectCounted(own, 0, "ChoiceCount", "Choice"), own.size());
        // Ids plus one for the count call must equal all calls, so every choice id is distinct.
        EXPECT_EQ(Ids(own, "Choice").size() + 1, own.size());
        int selected = 0;
        for (const Call& call : own) selected += call.Selected != 0;
        // A single choice needs exactly one selected item; a multiple choice may have any number.
        if (declared.Kind == vtpChoiceSingle) {
          EXPECT_EQ(selected, 1);
        }
        break;
      }
      case vptTextBoxes:
        EXPECT_EQ(ExpectCounted(own, 0, "TextBoxCount", "TextBox"), own.size());
        EXPECT_EQ(Ids(own, "TextBox").size() + 1, own.size());
        break;
      case vptGrid: {
        const size_t cellsAt = ExpectCounted(own, 0, "ColumnCount", "Column");
        EXPECT_EQ(ExpectCounted(own, cellsAt, "CellCount", "Cell"), own.size());
        // There must be as many distinct column ids as the declared column count, taken from the
        // first call's Number.
        EXPECT_EQ(Ids(own, "Column").size(), size_t(own.at(0).Number));
        for (const Call& call : own)
          if (call.Callback == "Cell") {
            EXPECT_GE(call.Number, 0);
            // Each cell's column index must lie in 0..count-1, and its row must not be negative.
            EXPECT_LT(call.Number, own.at(0).Number);
            EXPECT_GE(call.Row, 0);
          }
        break;
      }
      case vptFile:
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(own[0].Callback, "File");
        EXPECT_EQ(own[0].Number, pffIni);
        // The file name is narrowed unit by unit, which is exact for ASCII, and is resolved
        // against the plug-in's folder.
        EXPECT_TRUE(std::filesystem::exists(PluginFile.parent_path() /
                                            std::string(own[0].Text.begin(), own[0].Text.end())));
        break;
      default:
        // The remaining kinds, the custom property among them, must write no defaults.
        EXPECT_TRUE(own.empty());
    }
  }
  EXPECT_TRUE(calls.empty()) << "defaults for an undeclared property";
}

// ---- Work phase ----

struct WorkCase {
  const char* Name;
  const char16_t* Root;
  const char16_t* Path;
  const char16_t* Output;  // nullptr: the buffer stays as it was
  // These are the expected AdvisePathBatchStop and whether exactly one 8-bit Error call is
  // expected.
  bool PathStop;
  bool ReportsError;
};

class ExampleNoopWorkTest : public ExampleNoopTest,
                            public ::testing::WithParamInterface<WorkCase> {};

TEST_P(ExampleNoopWorkTest, AnswersForThePath) {
  const WorkCase& c = GetParam();
  // The phases run in order: work start with the root passed by the address of its pointer, start
  // done, one path, then work end.
  Export<TProcPluginSetupWorkStart>("PluginSetupWorkStart")(&ExeInfo, &c.Root,
                                                            &RecordingCallBacks.Defaults.Batch);
  Export<TProcPluginSetupWorkStartDone>("PluginSetupWorkStartDone")();

  // The buffer is zero-filled so that copy, which writes no terminator, still leaves a terminated
  // path. before snapshots it for the unchanged case.
  TSafePathLengthArr buffer = {};
  std::u16string path = c.Path;
  path.copy(buffer, path.size());
  TSafePathLengthArr before;
  std::memcpy(before, buffer, sizeof buffer);
  const TPluginPassedReadInProps readIn = {path.c_str()};
  // All three stop advices start at 0, so any one the plug-in sets shows up below.
  TPluginPassedWriteOutProps writeOut = {&buffer, 0, 0, 0};
  Export<TProcPluginWorkPath>("PluginWorkPath")(&readIn, &writeOut);

  Export<TProcPluginSetupWorkEnd>("PluginSetupWorkEnd")(&ExeInfo);

  // Without an expected output, the whole buffer must match the snapshot byte for byte.
  if (c.Output)
    EXPECT_EQ(std::u16string(buffer), c.Output);
  else
    EXPECT_EQ(std::memcmp(before, buffer, sizeof buffer), 0) << "buffer changed";
  EXPECT_EQ(writeOut.AdvisePathBatchStop, c.PathStop ? 1 : 0);
  EXPECT_EQ(writeOut.AdviseProjectBatchStop, 0);
  EXPECT_EQ(writeOut.AdviseMainBatchStop, 0);
  // The ASSERT stops the test before Calls[0] is read when the count is wrong.
  ASSERT_EQ(Recorded.Calls.size(), c.ReportsError ? 1u : 0u);
  if (c.ReportsError) {
    EXPECT_EQ(Recorded.Calls[0].Callback, "Error");
    EXPECT_EQ(Recorded.Calls[0].Id,
              "The example plug-in reports every error.txt.|"
              "Nothing to do: the file stays in the batch.");
  }
}

// These cases expect the following: only a file named error.txt is reported, and a trailing "/"
// marks a folder; stop.txt advises a path stop; outside.txt gets the folder above the root
// ("/data/batch/work/" gives "/data/batch/", "/work/" gives "/"), and a root of "/" leaves the
// buffer untouched.
INSTANTIATE_TEST_SUITE_P(
    Paths, ExampleNoopWorkTest,
    ::testing::Values(WorkCase{"PlainFile", u"/data/batch/work/", u"/data/batch/work/a.txt",
                               nullptr, false, false},
                      WorkCase{"TheRootItself", u"/data/batch/work/", u"/data/batch/work/", nullptr,
                               false, false},
                      WorkCase{"ErrorFileReported", u"/data/batch/work/",
                               u"/data/batch/work/sub/error.txt", nullptr, false, true},
                      WorkCase{"FolderNamedErrorIgnored", u"/data/batch/work/",
                               u"/data/batch/work/error.txt/", nullptr, false, false},
                      WorkCase{"StopFileAdvisesStop", u"/data/batch/work/",
                               u"/data/batch/work/stop.txt", nullptr, true, false},
                      WorkCase{"OutsideGivesTheFolderAboveTheRoot", u"/data/batch/work/",
                               u"/data/batch/work/sub/outside.txt", u"/data/batch/", false, false},
                      WorkCase{"OutsideGivesSlashForATopFolderRoot", u"/work/",
                               u"/work/outside.txt", u"/", false, false},
                      WorkCase{"OutsideUnchangedWhenTheRootIsSlash", u"/", u"/outside.txt", nullptr,
                               false, false}),
    TCaseName());

// ---- Verification ----

TEST_F(ExampleNoopTest, VerifyRefusesABlankNameOnly) {
  auto* verify = Export<TProcPluginVerifyPropTextBoxValue>("PluginVerifyPropTextBoxValue");
  // An empty NOTE is accepted, so only NAME must be non-blank, and a lone space counts as blank.
  verify("TextBoxes", "NAME", u"example", RecordTextBoxError);
  verify("TextBoxes", "NOTE", u"", RecordTextBoxError);
  EXPECT_TRUE(Recorded.VerifyErrors.empty());

  verify("TextBoxes", "NAME", u" ", RecordTextBoxError);
  ASSERT_EQ(Recorded.VerifyErrors.size(), 1u);
  EXPECT_EQ(Recorded.VerifyErrors[0].second, "NAME");
}

TEST_F(ExampleNoopTest, VerifyGridRowReportsEachBlankCell) {
  auto* prepare = Export<TProcPluginPrepareVerifyGridRow>("PluginPrepareVerifyGridRow");
  auto* add = Export<TProcPluginAddVerifyPropGridValue>("PluginAddVerifyPropGridValue");
  auto* end = Export<TProcPluginEndVerifyGridRow>("PluginEndVerifyGridRow");
  // Each row has a pattern cell then an enabled cell, and each error gives the 0-based index of a
  // blank cell. Spaces alone count as blank, as "  " shows.
  const auto verifyRow = [&](const char16_t* pattern, const char16_t* enabled) {
    Recorded.VerifyErrors.clear();
    prepare("Grid");
    add("Grid", pattern);
    add("Grid", enabled);
    end("Grid", RecordGridError);
    std::vector<int32_t> columns;
    for (const auto& [column, id] : Recorded.VerifyErrors) columns.push_back(column);
    return columns;
  };

  EXPECT_EQ(verifyRow(u"*.txt", u"True"), std::vector<int32_t>{});
  EXPECT_EQ(verifyRow(u"", u"True"), std::vector<int32_t>{0});
  EXPECT_EQ(verifyRow(u"  ", u""), (std::vector<int32_t>{0, 1}));
  // "False" is not blank, so it is accepted like "True".
  EXPECT_EQ(verifyRow(u"*.txt", u"False"), std::vector<int32_t>{});
}

// The text comes in a UTF-16LE file; the first line that is no INI line is reported at its start.
TEST_F(ExampleNoopTest, VerifyFileReportsTheFirstLineThatIsNoIniLine) {
  auto* verify = Export<TProcPluginVerifyPropFileValue>("PluginVerifyPropFileValue");
  // The folder name holds non-ASCII characters, including one that takes two units, plus the
  // process id, so the plug-in must handle such paths and runs in separate processes do not share
  // a folder.
  const std::u16string folder = Wide(std::filesystem::temp_directory_path().string()) +
                                u"/brindle \u00e9\u20ac\U0001F600 " +
                                Wide(std::to_string(getpid()));
  std::filesystem::create_directories(std::filesystem::path(folder));
  const std::u16string file = folder + u"/temp.tmp";
  const auto verifyText = [&](const std::u16string& text) {
    std::ofstream out(std::filesystem::path(file), std::ios::binary | std::ios::trunc);
    // Each unit is written low byte first, with no byte-order mark.
    for (char16_t unit : text) out.put(char(unit & 0xFF)).put(char(unit >> 8));
    out.close();
    Recorded.VerifyErrors.clear();
    verify("File", file.c_str(), RecordFileError);
    std::vector<int32_t> positions;
    for (const auto& [position, id] : Recorded.VerifyErrors) positions.push_back(position);
    return positions;
  };

  EXPECT_EQ(verifyText(u""), std::vector<int32_t>{});
  // Blank lines, whitespace-only lines and ";" lines are accepted, and a key and value may be
  // non-ASCII.
  EXPECT_EQ(verifyText(u"[s]\r\nk=v\r\n; note\r\n\r\n \t\r\n\u00e9=\U0001F600"),
            std::vector<int32_t>{});
  // Positions are 0-based code units from the start of the file: "[s]\n" and "k=v\n" take 4 units
  // each, so the bad line starts at 8.
  EXPECT_EQ(verifyText(u"[s]\nk=v\nnot a key\nx\n"), std::vector<int32_t>{8});
  // "[s]\r\n" takes 5 units, so the line of non-ASCII text without "=" starts at 5.
  EXPECT_EQ(verifyText(u"[s]\r\n\u00e9\U0001F600\r\n"), std::vector<int32_t>{5});
  EXPECT_EQ(verifyText(u"no key"), std::vector<int32_t>{0});

  std::filesystem::remove_all(std::filesystem::path(folder));
  // Once the folder is gone, the stream cannot create the file, and an unreadable file is expected
  // to be reported at position 0.
  EXPECT_EQ(verifyText(u"lost"), std::vector<int32_t>{0});  // the folder is gone: unreadable
  Recorded.VerifyErrors.clear();
  // No error is expected for a property other than "File", even though the file cannot be read.
  verify("Grid", file.c_str(), RecordFileError);
  EXPECT_TRUE(Recorded.VerifyErrors.empty());
}

}  // namespace
