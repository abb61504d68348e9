#pragma once

// EntriesJoinIntoAPath: whether an entry an earlier run wrote to the path lister's list held the
// separator, found on disk. Any thread; it reads folders, through the sealed batch root below it.

#include <QString>
#include <QStringList>

// Whether some neighbouring entries of AEntries, joined again by ASeparator, name a file or
// folder (a relative one below ARoot, which ends with "/"): then an entry that held the
// separator was cut apart when the list was split, however many times it held it. Each folder is
// listed at most once, and a run of entries is joined on only while its text begins a name in
// its folder, so the check stays near one look-up per entry.
bool EntriesJoinIntoAPath(const QStringList& AEntries, const QString& ASeparator,
                          const QString& ARoot);
