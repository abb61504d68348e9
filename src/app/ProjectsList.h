#pragma once

// The reopen list: recently used project paths, most recent first. The list itself belongs to
// the program options; this module keeps a reference to it, its maximum count and whether
// empty paths are allowed. Main thread only.

#include <QString>

class TStringList;

// Binds AList (nullptr keeps the list bound before; raises EkqParamOutOfValidRangeError when
// there is none), drops the entries whose file does not exist, then the entries beyond
// AMaxCount.
void ProjectsListInit(int AMaxCount, bool AAllowEmpty, TStringList* AList);
// Puts APath first: an entry equal to it without regard to case moves there (keeping its own
// spelling), else APath is inserted; then the list is cut to the maximum count. An empty path
// is ignored unless allowed.
void ProjectsListAdd(const QString& APath);
// Deletes the first entry equal to APath without regard to case.
void ProjectsListRemove(const QString& APath);
// The entry, or "" for an index outside the list.
QString ProjectsListGet(int AIndex);
// The bound list; nullptr before the first ProjectsListInit.
TStringList* ProjectsListStrings();
// Forgets the bound list.
void ProjectsList_Finalize();
