#pragma once

// Opening shared objects by path and looking up their exports. Safe from any thread; the last load
// error is kept per thread. A handle belongs to whoever opened it, until LibFree.

#include <QString>
#include <QtGlobal>

// Shared objects opened by path. A handle is 0 while nothing is open.
using TkqLibHandle = quintptr;

// Opens the shared object at APath, made absolute first so that it is never searched for, with
// every symbol bound at once and none made visible to other objects. 0 on failure; the reason is
// then LibLastError().
TkqLibHandle LibLoad(const QString& APath);
// The address of the exported symbol AName (converted to the system code page); nullptr when the
// object has no such export or AModule is 0.
void* LibGetProc(TkqLibHandle AModule, const QString& AName);
// Whether the code or data at AAddress lies in the object AModule opened (its link map is the
// one the address belongs to); False for 0.
bool LibHoldsAddress(TkqLibHandle AModule, const void* AAddress);
// Closes what LibLoad opened; 0 is ignored.
void LibFree(TkqLibHandle AModule);
// Why the calling thread's last LibLoad failed; empty after one that succeeded.
QString LibLastError();
