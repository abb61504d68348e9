#pragma once

// Which paths of a batch reach which plug-in: the two questions a run asks of its filters, in one
// place. Plain functions of their arguments (the combination rule asks the disk once); any thread.
//
// They differ on purpose:
//   - FiltersMayTakePath: the copy with "only copy handled paths" asks it of each input path
//     before any combination runs. The path is not in the work folder yet, so the walk's naming
//     gives its kind (folders end with "/"), and any filter will do: a plug-in's kinds, and what
//     an earlier combination will make of the path, are not known then.
//   - CombinationTakesPath: the count and each hand-out ask it of one combination, for the path
//     as it lies in the work folder at that moment (an earlier plug-in may have renamed it or put
//     a folder in its place), and the plug-in must work on the path's kind. The count asks it
//     once per path and combination, as the hand-outs will, so the progress total matches; it
//     gives the kind the root's walk has just read instead of asking the disk again.

#include <QString>

#include "foundation/Paths.h"

class TStringList;
class TkqFolderAnchor;

// Whether any filter of APatterns (filter patterns, compared without regard to case) would take
// APath below the batch root ARoot, judged by syntax alone: by its kind as a walk lists it (the
// root and paths ending in "/" are folders, the others files), else by a mask matching the
// path's last name (folder masks begin with "/").
bool FiltersMayTakePath(const QString& APath, const TStringList& APatterns, const QString& ARoot);

// Whether a plug-in working on the kinds APluginKinds (cwc* bits) works on APath: the root, a
// folder (ends with "/") or a file. A filter's mask also matches folders whose names hold a "."
// ("*.*" matches "a.b/"): these kinds decide.
bool PluginKindsTakePath(quint32 APluginKinds, const QString& ARoot, const QString& APath);

// Whether the combination of the filter APattern and a plug-in of the kinds APluginKinds hands
// APath, below the batch root ARoot, to its plug-in now; the disk is asked from ARootAnchor.
bool CombinationTakesPath(const QString& APattern, quint32 APluginKinds, const QString& ARoot,
                          const QString& APath, const TkqFolderAnchor& ARootAnchor);
// The same for a path whose kind AKind is known, as the root's walk has just listed it.
bool CombinationTakesPath(const QString& APattern, quint32 APluginKinds, const QString& ARoot,
                          const QString& APath, TkqPathKind AKind);
