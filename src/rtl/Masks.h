#pragma once

// Wildcard matching of names: full masks with sets, and folder-search masks. Plain functions,
// safe from any thread.

#include <QStringView>

// Wildcard match of a whole name, without regard to case: "*" any run of characters, "?" any
// one character, "[...]" one character of a set of characters and ranges ("[a-c_]"), "[!...]"
// one character outside it. A "[" without a closing "]" stands for itself.
bool MatchesMask(QStringView name, QStringView mask);

// The match of a folder search, without regard to case: "*" and "?" only ("[" is an ordinary
// character); an empty mask and "*.*" take every name, a mask ending in ".*" also takes the
// names without "." that match the rest, and a mask ending in "." takes only names without ".".
bool MatchesFindMask(QStringView name, QStringView mask);
