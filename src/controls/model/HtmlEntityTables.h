#pragma once

// The entity tables of the HTML utilities and of the grid's XML and HTML writers. Constants,
// safe from any thread.

#include "foundation/CommonTypes.h"

// The five core characters with their names and decimal codes, in one order ("&" first).
extern const TkqDynStringArray kqEntityCoreChars;
extern const TkqDynStringArray kqEntityCoreNames;
extern const TkqDynStringArray kqEntityCoreCodes;
// The four characters of the HTML export (the core ones less the apostrophe) and their names.
extern const TkqDynStringArray kqEntityHtmlExportChars;
extern const TkqDynStringArray kqEntityHtmlExportNames;
// The 96 HTML 4 Latin-1 entity names of U+00A0..U+00FF in code order, as written and in lower
// case.
extern const TkqDynStringArray kqEntityLatin1Names;
extern const TkqDynStringArray kqEntityLatin1NamesLower;
