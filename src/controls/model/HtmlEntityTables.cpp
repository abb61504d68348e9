// The entity tables.

#include "controls/model/HtmlEntityTables.h"

// Defines the entity tables as constant string arrays. The core characters, names and codes match
// by index, and the export tables are the first four of each. The Latin-1 names have a lower-case
// copy derived from them at start-up.
const TkqDynStringArray kqEntityCoreChars = {"&", "<", ">", "\"", "'"};
const TkqDynStringArray kqEntityCoreNames = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
const TkqDynStringArray kqEntityCoreCodes = {"&#38;", "&#60;", "&#62;", "&#34;", "&#39;"};
const TkqDynStringArray kqEntityHtmlExportChars = {"&", "<", ">", "\""};
const TkqDynStringArray kqEntityHtmlExportNames = {"&amp;", "&lt;", "&gt;", "&quot;"};

// clang-format off
const TkqDynStringArray kqEntityLatin1Names = {
    "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect",
    "uml", "copy", "ordf", "laquo", "not", "shy", "reg", "macr",
    "deg", "plusmn", "sup2", "sup3", "acute", "micro", "para", "middot",
    "cedil", "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest",
    "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig", "Ccedil",
    "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml",
    "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times",
    "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig",
    "agrave", "aacute", "acirc", "atilde", "auml", "aring", "aelig", "ccedil",
    "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml",
    "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide",
    "oslash", "ugrave", "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml"};
// clang-format on

const TkqDynStringArray kqEntityLatin1NamesLower = [] {
  // Lowering each name keeps the index order of kqEntityLatin1Names. This relies on that table
  // being defined above in this file, since dynamic initialization within one file runs in order.
  // Pairs such as "Agrave" and "agrave" become equal here.
  TkqDynStringArray lower;
  for (const QString& name : kqEntityLatin1Names) lower.append(name.toLower());
  return lower;
}();
