// Tests of the URI model's constant tables: extensions are distinct, lower-case and without dots.

#include <gtest/gtest.h>

#include <set>

#include "controls/model/UriTables.h"

namespace {

// The template over N lets one check take tables of any size.
template <size_t N>
void ExpectPlainDistinctExts(const std::array<std::string_view, N>& AExts) {
  std::set<std::string_view> seen;
  for (std::string_view ext : AExts) {
    // insert().second is false when the extension was already seen.
    EXPECT_TRUE(seen.insert(ext).second) << ext;
    EXPECT_FALSE(ext.empty());
    // Only dots and ASCII capitals are rejected. Other characters are not checked.
    EXPECT_EQ(ext.find_first_of(".ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string_view::npos) << ext;
  }
}

TEST(UriTables, ExtensionsAreDistinctLowerCaseAndWithoutDots) {
  ExpectPlainDistinctExts(kqUriSourceFileExts);
  ExpectPlainDistinctExts(kqUriVideoFileExts);
  ExpectPlainDistinctExts(kqUriFlashFileExts);
  // For the language names, only non-emptiness is checked.
  for (std::string_view language : kqUriSourceFileLanguages) EXPECT_FALSE(language.empty());
  EXPECT_EQ(kqUriDefaultIndexPageNames.front(), "index.html");
  EXPECT_EQ(kqUriDefaultIndexPageNames.back(), "default.aspx");
}

}  // namespace
