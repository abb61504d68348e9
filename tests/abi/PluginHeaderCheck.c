// The plug-in header as strict C11 (built, never linked): a callback table filled with functions
// of the callback types, the views a host hands to each phase, and the records as a host fills
// them.
#include <brindle/plugin.h>

// Each line declares, without a body, a function of one of the header's callback types, so the
// table below is checked against exactly those types; since the file is only compiled, no
// definitions are needed.
TProcExeMakePropName CheckMakePropName;
TProcExeSetPropMetasGrid CheckSetPropMetasGrid;
TProcExeSetPropChoiceValueCount CheckSetPropChoiceValueCount;
TProcExeAddPropChoiceValue CheckAddPropChoiceValue;
TProcExeSetPropTextBoxValueCount CheckSetPropTextBoxValueCount;
TProcExeSetPropTextBoxValue CheckSetPropTextBoxValue;
TProcExeSetPropGridColumnCount CheckSetPropGridColumnCount;
TProcExeAddPropGridColumn CheckAddPropGridColumn;
TProcExeSetPropDefaultGridValueCount CheckSetPropDefaultGridValueCount;
TProcExeAddPropDefaultGridValue CheckAddPropDefaultGridValue;
TProcExeSetPropDefaultFileValue CheckSetPropDefaultFileValue;
TProcExeHandleWorkPathErrorMsg CheckHandleWorkPathErrorMsg;
TProcExeHandleWorkPathErrorMsgW CheckHandleWorkPathErrorMsgW;
TProcExeRequestAddPathToBatch CheckRequestAddPathToBatch;

// The designated initializers follow the table's nesting, and CheckCallPhases hands each phase one
// level of it: the whole table, then Defaults, then Defaults.Batch.
const TPluginExeCallBacks CheckCallBacks = {
    .ExeMakePropName = CheckMakePropName,
    .ExeSetPropMetasGrid = CheckSetPropMetasGrid,
    .Defaults =
        {
            .ExeSetPropChoiceValueCount = CheckSetPropChoiceValueCount,
            .ExeAddPropChoiceValue = CheckAddPropChoiceValue,
            .ExeSetPropTextBoxValueCount = CheckSetPropTextBoxValueCount,
            .ExeSetPropTextBoxValue = CheckSetPropTextBoxValue,
            .ExeSetPropGridColumnCount = CheckSetPropGridColumnCount,
            .ExeAddPropGridColumn = CheckAddPropGridColumn,
            .ExeSetPropDefaultGridValueCount = CheckSetPropDefaultGridValueCount,
            .ExeAddPropDefaultGridValue = CheckAddPropDefaultGridValue,
            .ExeSetPropDefaultFileValue = CheckSetPropDefaultFileValue,
            .Batch =
                {
                    .ExeHandleWorkPathErrorMsg = CheckHandleWorkPathErrorMsg,
                    .ExeHandleWorkPathErrorMsgW = CheckHandleWorkPathErrorMsgW,
                    .ExeRequestAddPathToBatch = CheckRequestAddPathToBatch,
                },
        },
};

// Every text field is a char16_t literal, matching the UTF-16 strings the header uses; PluginPath
// is the folder of PluginPathName, ending in a slash.
const TPluginExeInfo CheckExeInfo = {
    .ExeVersion = u"3.2.3",
    .InterfaceVersion = BRINDLE_PLUGIN_INTERFACE_VERSION,
    .ExeProductName = u"T",
    .LanguageCulture = u"en-us",
    .PluginPathName = u"/opt/brindle/modules/External/Example/Example.so",
    .PluginPath = u"/opt/brindle/modules/External/Example/",
};

// Declares an entry point for each of the four plug-in phases and calls them in their order: init
// gets the whole callback table, pre-edit gets its Defaults part, work start gets the
// Defaults.Batch part, and the work path call gets the read-in and write-out records.
void CheckCallPhases(TProcPluginSetupInit* SetupInit, TProcPluginSetupPreEdit* SetupPreEdit,
                     TProcPluginSetupWorkStart* SetupWorkStart, TProcPluginWorkPath* WorkPath) {
  // Work start receives the address of this pointer rather than the string, so it is kept static.
  static const char16_t* const Root = u"/tmp/work/";
  // Starting with the input path, this static path-length buffer is where a plug-in writes its
  // output path in place.
  static TSafePathLengthArr Buffer = u"/tmp/work/a.txt";
  // Fields not named here are zero-initialised, as C requires for designated initializers.
  const TPluginPassedReadInProps ReadIn = {.WorkPathNameIn = u"/tmp/work/a.txt"};
  // WorkPathNameOut holds the address of the whole array; a plug-in dereferences it and writes
  // into the buffer.
  TPluginPassedWriteOutProps WriteOut = {.WorkPathNameOut = &Buffer};

  SetupInit(&CheckExeInfo, &CheckCallBacks);
  SetupPreEdit(&CheckExeInfo, &CheckCallBacks.Defaults);
  SetupWorkStart(&CheckExeInfo, &Root, &CheckCallBacks.Defaults.Batch);
  WorkPath(&ReadIn, &WriteOut);
}
