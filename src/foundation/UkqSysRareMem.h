#pragma once

#include <initializer_list>

#include "foundation/CommonTypes.h"

// The non-null pointers of APtrs, in order.
TkqDynPointerArray PtrArrCollect(std::initializer_list<void*> APtrs);

// A new array holding A's entries followed by B's.
TkqDynPointerArray PtrArrConcat(const TkqDynPointerArray& A, const TkqDynPointerArray& B);
