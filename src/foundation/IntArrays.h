#pragma once

// Integer arrays with free slots, and the size of a packed block. Plain functions.

#include "foundation/CommonTypes.h"

// Integer arrays with free slots: entries below 0 are free, and the free ones form the tail.
// Puts AValue (when not negative) into the first entry after the last used one, growing the
// array by the list step with the new entries free.
void IntArrAddInFreeSlot(TkqDynIntegerArray& AArr, int AValue);
// Drops the free tail.
void IntArrTrimFree(TkqDynIntegerArray& AArr);

// Byte size of a packed block whose first byte is its item count and second its item size.
int PackedArrSize(const void* ABlock);
