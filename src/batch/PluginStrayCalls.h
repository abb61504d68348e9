#pragma once

// Callbacks that a plug-in makes from a thread the host did not call it in: they have no effect,
// and each leaves a line in the program log and the batch log, at most kqStrayCallLinesMax per
// plug-in and batch, then one line with the number left out. The caller's address names the
// plug-in, among the shared objects of the plug-ins loaded; code anywhere else is of no plug-in.
// The requests of such a thread that are served (PluginBatchCalls.h) have a bound of their own
// for the reports they write. Any thread; the counts live as long as the process, as such a
// thread may call while the program ends.

#include <QString>
#include <memory>

#include "batch/SharedLibrary.h"

class TReportBound;

// The most lines of stray calls a plug-in writes in one batch (or one discovery).
inline constexpr int kqStrayCallLinesMax = 10;

// Opens the shared object of the plug-in APluginPathName (LibLoad), and closes it (LibFree): an
// object opened so names its plug-in until it has left memory. It may stay after a record closes
// it: opened for another record (two may open one), kept for a thread of its own, or held by
// anyone else, and a thread of the plug-in may still run its code. Objects no record opened
// name no plug-in: the C library's code, say, which calls a callback that a plug-in started a
// thread on, is of none.
TkqLibHandle LoadPluginObject(const QString& APluginPathName);
void FreePluginObject(TkqLibHandle AModule);

// Notes a call of the callback ACallbackName, made by the code at ACaller on a thread the host
// did not call the plug-in in. When a plug-in's shared object holds ACaller, that object stays in
// memory from then on, as that thread may go on running its code; any other is left alone.
void NotePluginStrayCall(const char* ACallbackName, const void* ACaller);

// Notes a request that the code at ACaller made on a thread of the plug-in APluginPathName's own
// and that is served: the plug-in stays in memory from then on, as for a stray call. Returns the
// bound of the reports written for such requests: kqWorkPathReportsMax per plug-in and batch,
// then one line with the number left out when the count ends.
std::shared_ptr<TReportBound> NotePluginOwnThreadRequest(const QString& APluginPathName,
                                                         const void* ACaller);

// Starts the count of a batch (or of a discovery): the calls left out since the last start are
// said, one line per plug-in, and each plug-in may write kqStrayCallLinesMax lines again.
void StartPluginStrayCallCount();
// Ends the count of a batch: the calls left out so far are said, one line per plug-in. Calls
// made after it stay without lines until the next start.
void EndPluginStrayCallCount();
