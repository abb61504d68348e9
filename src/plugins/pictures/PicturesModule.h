#pragma once

// The pictures module: the picture work of the image built-ins on the codecs and helpers of this
// folder. The program opens it as a shared object at its first picture; the tests link it.

#include "plugins/common/PictureWork.h"

// The module's table (its entry, kPicturesModuleEntry); the same one at every call.
extern "C" const TPictureWork* BrindlePictureWork();
// Makes this table the picture work (programs that link the library: tests, benchmarks).
void UseLinkedPictureWork();
