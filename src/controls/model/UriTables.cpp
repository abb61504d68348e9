// The constant tables of the URI data model.

#include "controls/model/UriTables.h"

// Entries are whole file names in lower case, in the order listed.
const std::array<std::string_view, 18> kqUriDefaultIndexPageNames = std::to_array<std::string_view>(
    {"index.html", "index.htm", "default.html", "default.htm", "index.shtml", "index.php",
     "index.php3", "index.asp", "index.aspx", "index.jsp", "index.cgi", "index.pl", "home.html",
     "home.htm", "welcome.html", "default.php", "default.asp", "default.aspx"});

// This array runs parallel to kqUriSourceFileLanguages: the language of the extension at index i
// is at index i there, e.g. "cpp" and "C++" are both at index 2. Both arrays have size 47 in their
// type, so a list of a different length does not compile. Adding an extension means adding its
// language at the same place.
const std::array<std::string_view, 47> kqUriSourceFileExts = std::to_array<std::string_view>(
    {"c",    "h",   "cpp", "cc",  "cxx", "hpp",  "cs",  "java",  "js",   "ts",    "pas", "dpr",
     "pp",   "inc", "py",  "rb",  "pl",  "pm",   "php", "php3",  "php4", "php5",  "asp", "aspx",
     "jsp",  "vb",  "vbs", "bas", "sh",  "bash", "bat", "cmd",   "sql",  "xml",   "xsl", "xslt",
     "html", "htm", "css", "tcl", "lua", "go",   "rs",  "swift", "kt",   "scala", "f90"});

// Several extensions share a language, e.g. "c" and "h" both give "C".
const std::array<std::string_view, 47> kqUriSourceFileLanguages = std::to_array<std::string_view>(
    {"C",      "C",          "C++",        "C++",    "C++",          "C++",      "C#",
     "Java",   "JavaScript", "TypeScript", "Pascal", "Pascal",       "Pascal",   "Pascal",
     "Python", "Ruby",       "Perl",       "Perl",   "PHP",          "PHP",      "PHP",
     "PHP",    "ASP",        "ASP.NET",    "JSP",    "Visual Basic", "VBScript", "BASIC",
     "Shell",  "Shell",      "Batch",      "Batch",  "SQL",          "XML",      "XSLT",
     "XSLT",   "HTML",       "HTML",       "CSS",    "Tcl",          "Lua",      "Go",
     "Rust",   "Swift",      "Kotlin",     "Scala",  "Fortran"});

// Extensions are lower case without the dot, like those of kqUriSourceFileExts.
const std::array<std::string_view, 12> kqUriVideoFileExts = std::to_array<std::string_view>(
    {"avi", "mpg", "mpeg", "mpe", "mp4", "m4v", "mov", "qt", "wmv", "asf", "mkv", "webm"});

const std::array<std::string_view, 2> kqUriFlashFileExts =
    std::to_array<std::string_view>({"swf", "flv"});
