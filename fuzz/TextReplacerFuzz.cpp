// An expression, a modifier string, a replacement text and a text, separated by NUL bytes: the
// text replacer's row replaces in the text or raises its error, and the facade steps through the
// matches with positions inside the text's UTF-8 bytes and replaces the first.
#include <cstdlib>

#include "FuzzSupport.h"
#include "foundation/Regex_PerlRegEx.h"
#include "plugins/TextReplacer/TextReplacerRegex.h"
#include "rtl/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  const QList<QByteArray> parts = FuzzBytes(AData, ASize).split('\0');
  if (parts.size() != 4) return 0;
  const auto text = [&](int AIndex) {
    return FuzzText(reinterpret_cast<const uint8_t*>(parts[AIndex].constData()),
                    size_t(parts[AIndex].size()));
  };
  const QString expression = text(0), modifiers = text(1), replace = text(2), input = text(3);
  try {
    TTextReplacerRegex(expression, modifiers).ReplaceAll(input, replace);
  } catch (const Exception&) {
  }

  TkqRegex_PerlRegEx regex;
  regex.SetModifierStr(modifiers);
  regex.SetExpression(expression);
  const qsizetype bytes = input.toUtf8().size();
  int steps = 0;
  for (bool found = regex.ExecStr(input); found && steps < 1000; found = regex.ExecNext(), ++steps)
    for (int group = 0; group < regex.MatchCount(); ++group)
      if (regex.GetMatchPos(group) > 0 &&
          regex.GetMatchPos(group) - 1 + regex.GetMatchLen(group) > bytes)
        std::abort();
  regex.Replace(input, replace);
  return 0;
}
