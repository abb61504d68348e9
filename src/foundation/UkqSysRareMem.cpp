/*
 * Builds pointer arrays, either from the non-null pointers of a list or by joining two arrays.
 */
#include "foundation/UkqSysRareMem.h"

TkqDynPointerArray PtrArrCollect(std::initializer_list<void*> APtrs) {
  TkqDynPointerArray result;
  for (void* p : APtrs) {
    if (p != nullptr) result.append(p);
  }
  return result;
}

TkqDynPointerArray PtrArrConcat(const TkqDynPointerArray& A, const TkqDynPointerArray& B) {
  return A + B;
}
