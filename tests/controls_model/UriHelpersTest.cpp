// Tests of the web helpers: the FTP transfer mode of an extension, and the extension and viewer
// pattern of a web address, as tables of cases.

#include <gtest/gtest.h>

#include "controls/model/UriHelpers.h"
#include "testutil/QtPrint.h"

namespace {

TEST(UriHelpers, FtpTransferModeForExt) {
  const std::pair<QString, QString> cases[] = {
      {"HTM", "ascii"},   {"htm", "ascii"},    {"Java", "ascii"},  {"c", "ascii"},
      {"php3", "ascii"},  {"png", "binary"},   {"", "binary"},     {"html5", "binary"},
      {".txt", "binary"}, {"txt,c", "binary"}, {"jpeg", "binary"}, {"ÀSP", "binary"},
  };
  for (const auto& [ext, mode] : cases)
    EXPECT_EQ(FtpTransferModeForExt(ext), mode) << ext.toStdString();
}

TEST(UriHelpers, UrlPathExtensionAndViewerPattern) {
  const struct {
    QString url, ext, pattern;
  } cases[] = {
      {"http://www.example.com/a/b.html?x=1", ".html", "*.html"},
      {"https://www.example.com/dir.old/page", "", "/"},
      {"www.example.com/file.txt#top", ".txt", "*.txt"},
      {"file.txt", "", "/"},
      {"", "", "/"},
      {"http://www.example.com/x.pdf", ".pdf", "*.pdf"},
      {"http://www.example.com/", "", "/"},
      {"http://www.example.com", "", "/"},
      {"HTTPS://host/Doc.PDF", ".PDF", "*.PDF"},
      {"ftp://host/a.zip", ".zip", "*.zip"},  // only http drops its scheme: "ftp:" is the host
      {"http://host/a.b/c.d.e", ".e", "*.e"},
      {"http://host/a?b.c", "", "/"},
      {"http://host/a#x.y", "", "/"},
      {"http://host/user@x.y", "", "/"},
      {"http://host/p.q@x.y#z", ".q", "*.q"},
      {"http:/host/dir.d/", "", "/"},  // no scheme: "http:" is the host, "host/dir.d/" the path
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UrlPathExtension(c.url), c.ext) << c.url.toStdString();
    EXPECT_EQ(UrlViewerPattern(c.url), c.pattern) << c.url.toStdString();
  }
}

}  // namespace
