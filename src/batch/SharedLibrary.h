#pragma once

// Opening shared objects by path and looking up their exports. Safe from any thread; the last load
// error is kept per thread. A handle belongs to whoever opened it, until LibFree.

#include <QByteArray>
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
// The loaded object that holds the code or data at AAddress, as an identity to compare with
// LibObjectOf's (never read through); nullptr when no loaded object holds it. AFile, when given,
// receives the object's file as LibObjectFile names it.
const void* LibObjectHolding(const void* AAddress, QByteArray* AFile = nullptr);
// The identity of the object AModule opened; nullptr for 0.
const void* LibObjectOf(TkqLibHandle AModule);
// The file of the object AModule opened, as the loader names it; empty for 0.
QByteArray LibObjectFile(TkqLibHandle AModule);
// Whether AObject (an identity from LibObjectOf) is still loaded from AFile (LibObjectFile's),
// held open by anyone or kept in memory.
bool LibObjectLoaded(const QByteArray& AFile, const void* AObject);
// Keeps the object that holds AAddress in memory until the process ends, whoever closes it.
void LibKeepForGood(const void* AAddress);
// Closes what LibLoad opened; 0 is ignored.
void LibFree(TkqLibHandle AModule);
// Why the calling thread's last LibLoad failed; empty after one that succeeded.
QString LibLastError();
