#pragma once

// The constant tables of the URI data model: default index page names, source-file extensions
// with their languages, and video and Flash extensions. Constants, safe from any thread.

#include <array>
#include <string_view>

// The names a web server commonly answers a folder address with.
extern const std::array<std::string_view, 18> kqUriDefaultIndexPageNames;
// Source-file extensions (without dot) and, at the same index, the language of each.
extern const std::array<std::string_view, 47> kqUriSourceFileExts;
extern const std::array<std::string_view, 47> kqUriSourceFileLanguages;
// Extensions (without dot) of video and of Flash files.
extern const std::array<std::string_view, 12> kqUriVideoFileExts;
extern const std::array<std::string_view, 2> kqUriFlashFileExts;
