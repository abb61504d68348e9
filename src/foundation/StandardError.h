#pragma once

// The program's lines on standard error, for what a user running it unattended has to know.
// Any thread.

#include <QString>

// Writes "brindle: " and AText as one line to standard error: line breaks become blanks, other
// control characters are written out ("\x1B"), and a long text is cut as the program log cuts
// one.
void WriteStandardErrorLine(const QString& AText);
