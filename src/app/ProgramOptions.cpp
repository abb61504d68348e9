// TProgramOptions: the defaults and the program's keys in "options.ini", both from the rows of
// ProgramOptionRows.

#include "app/ProgramOptions.h"

#include <type_traits>

#include "app/ProgramOptionRow.h"
#include "foundation/IniHelpers.h"
#include "framework/GenericShared.h"
#include "rtl/IniFile.h"
#include "rtl/SysUtils.h"

namespace {

// The type of the field that a pointer to a member of TProgramOptions names.
template <typename TField>
struct TFieldType;
// The primary template has no definition, so only pointers to members of TProgramOptions yield a
// type; the visitors below fail to compile for anything else.
template <typename T>
struct TFieldType<T TProgramOptions::*> {
  using Type = T;
};
template <typename TField>
using FieldType = typename TFieldType<TField>::Type;

// std::visit calls the lambda with the variant's active member pointer, and if constexpr picks the
// write that matches the field's type.
void SaveRow(const TProgramOptions& AOptions, TMemIniFile& AIni, const TProgramOptionRow& ARow) {
  const QString section = ARow.Section.toString();
  const QString key = ARow.Key.toString();
  std::visit(
      [&](auto AField) {
        using T = FieldType<decltype(AField)>;
        const T& value = AOptions.*AField;
        if constexpr (std::is_same_v<T, bool>) {
          AIni.WriteBool(section, key, value);
        } else if constexpr (std::is_same_v<T, int>) {
          AIni.WriteInteger(section, key, value);
        } else if constexpr (std::is_same_v<T, QString>) {
          AIni.WriteString(section, key, value);
        } else {
          // The section is erased before the entries are written, so a list that shrank from five
          // entries to three leaves no keys 4 and 5 behind.
          AIni.EraseSection(section);
          IniWriteStringList(AIni, section, value);
        }
      },
      ARow.Field);
}

void LoadRow(TProgramOptions& AOptions, const TMemIniFile& AIni, const TProgramOptionRow& ARow) {
  // A row with its own Load replaces the plain read entirely. Each plain read passes the field's
  // current value as its default, so a key missing from the file leaves the field as the
  // constructor or an earlier load set it.
  if (ARow.Load) return ARow.Load(AOptions, AIni, ARow);
  const QString section = ARow.Section.toString();
  const QString key = ARow.Key.toString();
  std::visit(
      [&](auto AField) {
        using T = FieldType<decltype(AField)>;
        T& value = AOptions.*AField;
        if constexpr (std::is_same_v<T, bool>) {
          value = AIni.ReadBool(section, key, value);
        } else if constexpr (std::is_same_v<T, int>) {
          value = AIni.ReadInteger(section, key, value);
        } else if constexpr (std::is_same_v<T, QString>) {
          value = AIni.ReadString(section, key, value);
        } else {
          IniReadStringList(AIni, section, value, true, false);
        }
      },
      ARow.Field);
}

// Only Boolean and integer fields take Default, a Boolean as Default != 0; text and list fields
// stay as constructed, empty.
void SetDefault(TProgramOptions& AOptions, const TProgramOptionRow& ARow) {
  std::visit(
      [&](auto AField) {
        using T = FieldType<decltype(AField)>;
        if constexpr (std::is_same_v<T, bool>)
          AOptions.*AField = ARow.Default != 0;
        else if constexpr (std::is_same_v<T, int>)
          AOptions.*AField = ARow.Default;
      },
      ARow.Field);
}

}  // namespace

TProgramOptions::TProgramOptions() : FProjectData_SavedVersion(kqAppVersionText) {
  for (const TProgramOptionRow& row : ProgramOptionRows()) SetDefault(*this, row);
  FProjectData_CreatedDT = Now();
  FProjectData_ModifiedDT = FProjectData_CreatedDT;
}

void TProgramOptions::SetProjectCurrentFilePath(const QString& AValue) {
  FProjectCurrentFilePath = AValue;
  // Example: "/p/a.tvx" gives the folder "/p/a/"; an empty path gives an empty folder rather than
  // "/".
  FProjectCurrentDirPath = AValue.isEmpty() ? QString() : ChangeFileExt(AValue, QString()) + u'/';
}

void TProgramOptions::SaveProgramToIni(TMemIniFile& AIni) const {
  // Shared rows are left to TkqSharedProgramOptions, which writes and reads them before these
  // keys.
  for (const TProgramOptionRow& row : ProgramOptionRows())
    if (!row.Shared) SaveRow(*this, AIni, row);
}

void TProgramOptions::LoadProgramFromIni(const TMemIniFile& AIni) {
  for (const TProgramOptionRow& row : ProgramOptionRows())
    if (!row.Shared) LoadRow(*this, AIni, row);
}
