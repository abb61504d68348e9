// End-to-end test of the web page optimizer: the real program runs a project that optimizes the
// pages of a small site with the shipped settings. Fixture: E2eTest, a temporary home folder.

#include "E2eSupport.h"

namespace {

TEST_F(E2eTest, TheWebPageOptimizerShrinksPagesAndReportsOneItCannotRead) {
  const QString input = Data("temp/input/");
  const QByteArray broken = "<p>  a</p>\r\n<!-- note\r\n";
  WriteTree(input, "index.html",
            "<html>\r\n  <body>\r\n    <!-- menu -->\r\n    <p>  Zoë  </p>\r\n"
            "    <pre>\r\n  kept  </pre>\r\n  </body>\r\n</html>\r\n");
  WriteTree(input, "sub/broken.html", broken);
  WriteTree(input, "notes.txt", "left  alone");
  const QByteArray conf =
      Hex(CombinationList({Combination("*.html", "kestrune_WebPageOptimizer")}));
  const QString project = WriteProject(
      "site.tvx",
      "InputDirPath=?($AppDirData)?temp/input/\r\nWorkDirPath=?($AppDirData)?temp/work/"
      "\r\nOnlyCopyHandledPaths=0\r\nDeleteWorkDirFiles=1\r\nIncludeSubDirs=1\r\n"
      "ModulesConf=" +
          conf + "\r\n");

  const RunResult result = Run({":" + project, "-hide"});
  // The batch ran, and the page it cannot read is a failed path.
  ASSERT_EQ(result.ExitCode, 6) << result.Output.data() << ProgramLog().toStdString();
  EXPECT_TRUE(result.Output.contains("brindle: the batch ran, but 1 path(s) failed"))
      << result.Output.data();

  const QString work = Data("temp/work/");
  EXPECT_EQ(QString::fromUtf8(ReadBytes(work + "index.html")),
            QStringLiteral("<html><body>\r\n<p> Zoë </p><pre>\r\n  kept  </pre></body></html>"));
  EXPECT_EQ(ReadBytes(work + "sub/broken.html"), broken);
  EXPECT_EQ(ReadBytes(work + "notes.txt"), "left  alone");
  const QStringList logs = BatchLogs();
  ASSERT_EQ(logs.size(), 1);
  const QString log = QString::fromUtf8(ReadBytes(Data("logs/batches/") + logs[0]));
  EXPECT_TRUE(log.contains("  Work path: \"" + work +
                           "sub/broken.html\".\r\n"
                           "  Reported following:\r\n"
                           "    * Error message: \"Found \"<!--\", but not \"-->\"\".\r\n"))
      << log.toStdString();
  EXPECT_TRUE(log.contains("  Batch items done: 2.\r\n")) << log.toStdString();
}

}  // namespace
