#pragma once

// Path macros: tables of pairs, element 2k a macro (such as "?($AppPath)?") and 2k + 1 its
// value, expanded or folded in texts. Macros compare case-sensitively; the earlier pair wins a
// tie. Safe from any thread on a table that no thread changes meanwhile.

#include <QString>

#include "foundation/CommonTypes.h"

// The program's table, filled once at start-up and only read afterwards.
extern TkqDynStringArray kqAppTextConsts;

// Replaces the value of AMacro, or appends the pair when the table has no such macro.
void SetTextConst(TkqDynStringArray& ATable, const QString& AMacro, const QString& AValue);
// Replaces macros by their values, scanning positions from the end of the text to its start.
// Text put in at a position is looked at only from its start again, and each pair is applied
// at most once per position.
void ExpandTextConsts(const TkqDynStringArray& ATable, QString& AText);
// Replaces values by their macros in the same way; pairs with an empty value are skipped.
void FoldTextConsts(const TkqDynStringArray& ATable, QString& AText);
