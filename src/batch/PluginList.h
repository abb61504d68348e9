#pragma once

// The plug-in lists: every discovered plug-in record, the display names and the property ids.
// Filled and freed in the main thread while no batch runs, only read meanwhile; AllPluginLibs owns
// the records.

#include <QString>
#include <memory>
#include <vector>

class TPluginStoredLibInfo;
class TStringList;

using TPluginStoredLibInfoList = std::vector<std::unique_ptr<TPluginStoredLibInfo>>;

// Every plug-in that passed discovery; owns the records. Ordered by path name once discovery is
// finished.
extern TPluginStoredLibInfoList* AllPluginLibs;
// One entry per plug-in, in display order: its path name relative to the modules folder
// ("Internal/NoOp/", "External/Foo/foo.so"), with the record as object (not owned).
extern TStringList* AllPluginLibsShownNames;
// The identification string of every declared property, plug-ins in list order.
extern TStringList* AllPluginLibsPropIDs;

// Create and free the three lists (the finalization frees the records first).
void PluginList_Initialize();
void PluginList_Finalize();

// Finishes discovery once every plug-in has passed its set-up: orders AllPluginLibs by path
// name, runs the defaults phase of each plug-in in that order (a plug-in that raises in it is
// said, LogPluginLeftOut, and left out of the list), collects the property identification strings
// and fills AllPluginLibsShownNames in display order.
void inpAllPluginLibInited();
// The first plug-in whose StrID equals AStrID exactly; nullptr when none.
TPluginStoredLibInfo* FindPluginByStrID(const QString& AStrID);
// Frees every plug-in record and empties the three lists.
void FreeAllPlugins();

// The order of AllPluginLibs: the path names, compared case-sensitively.
int ComparePluginPathNames(const TPluginStoredLibInfo& A, const TPluginStoredLibInfo& B);
// Puts shown names into the order of AllPluginLibsShownNames: by the lower-cased names, so shared
// objects (below "External/") come before the built-ins (below "Internal/"), built-ins go by name
// without regard to case, and shared objects of one folder by their file names.
void SortPluginDisplayNames(TStringList& AList);

// The display form of a plug-in path name: with CutPlugDir its folder part without the final
// "/"; with CutAppPluginsRootPath the modules folder cut off the front. CutPlugName keeps the
// shared object's file name (a loose one would otherwise show as its folder), and
// MakeSlashUrlLike has nothing to do, as paths use "/" already.
QString FixPluginPN(const QString& PathName, bool CutPlugName, bool CutPlugDir,
                    bool CutAppPluginsRootPath, bool MakeSlashUrlLike);
