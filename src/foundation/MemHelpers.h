#pragma once

// Small memory helpers: zero-filling, strings of one character, pointer arrays. Plain
// functions, safe from any thread.

#include <QString>
#include <initializer_list>

#include "foundation/CommonTypes.h"

// Fills ACount bytes at APtr with 0.
void MemZero(void* APtr, int ACount);

// A string of ACount copies of AChar (empty when ACount < 1).
QString MemStrOfChar(int ACount, QChar AChar);

// The non-null pointers of APtrs, in order.
TkqDynPointerArray PtrArrCollect(std::initializer_list<void*> APtrs);

// A new array holding A's entries followed by B's.
TkqDynPointerArray PtrArrConcat(const TkqDynPointerArray& A, const TkqDynPointerArray& B);
