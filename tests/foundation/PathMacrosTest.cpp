// Tests of the path macros: setting text constants, expanding them in texts and folding values
// back into macros.

#include <gtest/gtest.h>

#include "foundation/PathMacros.h"

namespace {

// "?($AppPath)?" and "?TVX?" get the same value, so folding has to pick one of them. The fold
// tests below show the entry set first wins.
TkqDynStringArray AppTable(const QString& ADataDir, const QString& AAppDir) {
  TkqDynStringArray table;
  SetTextConst(table, QStringLiteral("?($AppDirData)?"), ADataDir);
  SetTextConst(table, QStringLiteral("?($AppPath)?"), AAppDir);
  SetTextConst(table, QStringLiteral("?TVX?"), AAppDir);
  return table;
}

// The text is taken by value so the in-place call changes only this copy and the caller's string
// stays as it was.
QString Expanded(const TkqDynStringArray& ATable, QString AText) {
  ExpandTextConsts(ATable, AText);
  return AText;
}

QString Folded(const TkqDynStringArray& ATable, QString AText) {
  FoldTextConsts(ATable, AText);
  return AText;
}

}  // namespace

// The table is flat, with a macro name followed by its value. Setting a name already present
// replaces its value in place, and a new name appends two entries. Names compare case-sensitively,
// so "?a?" beside "?A?" makes six entries.
TEST(PathMacros, SetTextConstReplacesOrAppends) {
  TkqDynStringArray table;
  SetTextConst(table, QStringLiteral("?A?"), QStringLiteral("1"));
  SetTextConst(table, QStringLiteral("?B?"), QStringLiteral("2"));
  EXPECT_EQ(table, (TkqDynStringArray{"?A?", "1", "?B?", "2"}));
  SetTextConst(table, QStringLiteral("?A?"), QStringLiteral("3"));
  EXPECT_EQ(table, (TkqDynStringArray{"?A?", "3", "?B?", "2"}));
  SetTextConst(table, QStringLiteral("?a?"), QStringLiteral("4"));  // case-sensitive
  EXPECT_EQ(table.size(), 6);
}

// Only whole macros expand, and a lower-case "?($apppath)?" is not one. A value beginning with its
// own macro ("?S?" to "?S?s") expands once without looping. In the chain, "?A?" gives "?B?a",
// whose leading "?B?" gives "b?A?a", and the "?A?" inside is left alone.
TEST(PathMacros, ExpandsMacros) {
  const TkqDynStringArray app = AppTable(QStringLiteral("/d/"), QStringLiteral("/p/"));
  TkqDynStringArray fp;
  SetTextConst(fp, QStringLiteral("?FP?"), QStringLiteral("x"));
  TkqDynStringArray self;  // a value that begins with its own macro
  SetTextConst(self, QStringLiteral("?S?"), QStringLiteral("?S?s"));
  TkqDynStringArray chain;  // a value that begins with another macro
  SetTextConst(chain, QStringLiteral("?A?"), QStringLiteral("?B?a"));
  SetTextConst(chain, QStringLiteral("?B?"), QStringLiteral("b?A?"));
  // Each case holds a reference to one of the tables above, all of which outlive the loop.
  const struct {
    const TkqDynStringArray& table;
    const char* text;
    const char* expanded;
  } cases[] = {
      {app, "?($AppDirData)?projects/a.tvx", "/d/projects/a.tvx"},
      {app, "run ?TVX?bin and ?($AppPath)?", "run /p/bin and /p/"},
      {app, "no macro at all", "no macro at all"},
      {app, "?($apppath)?x", "?($apppath)?x"},
      {app, "", ""},
      {fp, "?FP??FP?", "xx"},
      {fp, "?FP", "?FP"},
      {self, "?S?", "?S?s"},
      {chain, "?A?", "b?A?a"},  // the chain at the start expands; text after it does not
  };
  // The case text is streamed into any failure so the message names the case that broke.
  for (const auto& c : cases)
    EXPECT_EQ(Expanded(c.table, QString::fromUtf8(c.text)), QString::fromUtf8(c.expanded))
        << c.text;
}

// Folding replaces each occurrence of a value with its macro, case-sensitively, so "/P/x" stays.
// When two macros share "/p/", the first entry wins: "?($AppDirData)?" in the "same" table and
// "?($AppPath)?" over "?TVX?" in "app". An empty value is skipped, so a trailing "/p/" still
// folds.
TEST(PathMacros, FoldsValues) {
  const TkqDynStringArray app = AppTable(QStringLiteral("/d/"), QStringLiteral("/p/"));
  const TkqDynStringArray same = AppTable(QStringLiteral("/p/"), QStringLiteral("/p/"));
  const TkqDynStringArray empty = AppTable(QString(), QStringLiteral("/p/"));
  const struct {
    const TkqDynStringArray& table;
    const char* text;
    const char* folded;
  } cases[] = {
      {app, "/p/modules/x.so", "?($AppPath)?modules/x.so"},
      {app, "/p/a;/p/b;/d/c", "?($AppPath)?a;?($AppPath)?b;?($AppDirData)?c"},
      {same, "/p/x", "?($AppDirData)?x"},
      {empty, "a/p/", "a?($AppPath)?"},
      {app, "/P/x", "/P/x"},
  };
  // The round trip works because each folded value expands back to the same text.
  for (const auto& c : cases)
    EXPECT_EQ(Folded(c.table, QString::fromUtf8(c.text)), QString::fromUtf8(c.folded)) << c.text;
  // Folding and expanding again gives the text back.
  EXPECT_EQ(Expanded(app, Folded(app, QStringLiteral("cd /d/in && /p/run"))),
            QStringLiteral("cd /d/in && /p/run"));
}
