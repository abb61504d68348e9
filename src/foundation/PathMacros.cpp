// The program's macro table and the one scan that expands or folds macros. No other state.

#include "foundation/PathMacros.h"

#include <QStringView>

TkqDynStringArray kqAppTextConsts;

namespace {

// Replaces, at AAt, the searched text of the first pair not applied there yet that matches.
bool ApplyFirstPair(const TkqDynStringArray& ATable, QString& AText, qsizetype AAt, int ASearched,
                    QList<bool>& AApplied) {
  for (qsizetype k = 0; k < AApplied.size(); ++k) {
    const QString& searched = ATable[2 * k + ASearched];
    if (AApplied[k] || searched.isEmpty() || !QStringView(AText).sliced(AAt).startsWith(searched))
      continue;
    AText.replace(AAt, searched.size(), ATable[2 * k + 1 - ASearched]);
    AApplied[k] = true;
    return true;
  }
  return false;
}

// The one scan behind expanding and folding: ASearched is 0 to look for macros and put in
// values, 1 to look for values and put in macros.
void ReplaceTextConsts(const TkqDynStringArray& ATable, QString& AText, int ASearched) {
  QList<bool> applied(ATable.size() / 2);
  QString firsts;  // the first characters of the searched texts: no pair applies elsewhere
  for (qsizetype k = 0; k < applied.size(); ++k)
    if (const QString& searched = ATable[2 * k + ASearched]; !searched.isEmpty())
      firsts += searched.front();
  for (qsizetype n = AText.size(); n > 0; --n) {
    if (!firsts.contains(AText[n - 1])) continue;
    applied.fill(false);
    while (ApplyFirstPair(ATable, AText, n - 1, ASearched, applied)) {
    }
  }
}

}  // namespace

void SetTextConst(TkqDynStringArray& ATable, const QString& AMacro, const QString& AValue) {
  for (qsizetype i = 0; i + 1 < ATable.size(); i += 2)
    if (ATable[i] == AMacro) {
      ATable[i + 1] = AValue;
      return;
    }
  ATable << AMacro << AValue;
}

void ExpandTextConsts(const TkqDynStringArray& ATable, QString& AText) {
  ReplaceTextConsts(ATable, AText, 0);
}

void FoldTextConsts(const TkqDynStringArray& ATable, QString& AText) {
  ReplaceTextConsts(ATable, AText, 1);
}
