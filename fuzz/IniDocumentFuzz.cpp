// An INI document from any text: its values read back, and its text reads as the same
// document.
#include <cstdlib>

#include "FuzzSupport.h"
#include "foundation/IniHelpers.h"
#include "rtl/IniFile.h"
#include "rtl/StringList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  TMemIniFile ini;
  IniFromText(ini, FuzzText(AData, ASize));
  TStringList sections;
  ini.ReadSections(sections);
  for (int i = 0; i < sections.Count(); ++i) {
    TStringList keys;
    ini.ReadSection(sections[i], keys);
    for (int k = 0; k < keys.Count(); ++k) {
      ini.ReadBool(sections[i], keys[k], false);
      ini.ReadInteger(sections[i], keys[k], 0);
      IniReadEscaped(ini, sections[i], keys[k], QString());
    }
  }
  IniTidy(ini);
  const QString text = IniToText(ini);
  TMemIniFile again;
  IniFromText(again, text);
  if (IniToText(again) != text) std::abort();
  return 0;
}
