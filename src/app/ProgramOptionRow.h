#pragma once

// TProgramOptionRow and ProgramOptionRows: the program's options as one table, read by their
// save and load, by the options window and by the tests. Constant data: any thread may read it.

#include <QString>
#include <span>
#include <variant>

#include "app/ProgramOptions.h"
#include "localization/NativeTextTable.h"

// How the options window edits an option.
enum class TOptionEditor {
  None,         // not in the window
  CheckBox,     // Control: a check box with the text Caption
  NumberBar,    // Control: a number edit after the label Caption; Companion: its track bar
  ProjectPath,  // Control: a path edit after the label Caption; Companion: its browse button
};

// The option's field in TProgramOptions.
using TProgramOptionField =
    std::variant<bool TProgramOptions::*, int TProgramOptions::*, QString TProgramOptions::*,
                 TStringList TProgramOptions::*>;

// One option: where "options.ini" keeps it, its default, and where the options window edits it.
struct TProgramOptionRow {
  QStringView Section = {};
  QStringView Key = {};  // empty for a list: one key per entry, "1" upwards, nothing else
  TProgramOptionField Field = {};
  int Default = 0;      // of a Boolean or an integer; texts and lists start empty
  bool Shared = false;  // written and read by TkqSharedProgramOptions, before the program's keys
  // Reads the value where the plain read does not do (nullptr: the plain read).
  void (*Load)(TProgramOptions& AOptions, const TMemIniFile& AIni,
               const TProgramOptionRow& ARow) = nullptr;

  TOptionEditor Editor = TOptionEditor::None;
  QStringView Tab = {};        // objectName of the window's page
  QStringView Control = {};    // objectName of the control that edits it
  QStringView Companion = {};  // objectName of the track bar or browse button beside it
  QStringView Caption = {};    // text of the check box or of the label before the control
  QStringView Hint = {};       // the control's tool tip
  int Max = 0;                 // a track bar's range is 0 to Max
  int Ticks = 0;               // a track bar's tick interval
  TkqlgNativeText Help = {nullptr, nullptr};  // the dynamic help while the control has the focus

  // The field in AOptions; T is the field's type.
  template <typename T>
  T& In(TProgramOptions& AOptions) const {
    return AOptions.*std::get<T TProgramOptions::*>(Field);
  }
  template <typename T>
  const T& In(const TProgramOptions& AOptions) const {
    return AOptions.*std::get<T TProgramOptions::*>(Field);
  }
};

// The options in the order of the window's controls and, the shared ones left out, of the
// program's keys in "options.ini".
std::span<const TProgramOptionRow> ProgramOptionRows();
