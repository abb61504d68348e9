// Tests of the about box's data: memory figures from /proc texts, the rows, and the files
// collected for support. Fixture: temporary program, data and output folders.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "framework/AboutData.h"
#include "testutil/Files.h"

namespace {

// The meminfo text is expected to give MemTotal as the total and MemAvailable, not MemFree, as the
// free figure, each converted from kB to bytes: 16384000 kB becomes 16777216000 bytes.
TEST(AboutDataTest, MemoryFiguresComeFromProcTexts) {
  const TkqMemoryFigures physical = PhysicalMemoryFromMeminfo(
      "MemTotal:       16384000 kB\nMemFree:         1000 kB\nMemAvailable:    8192000 kB\n");
  EXPECT_EQ(physical.Total, 16384000ull * 1024);
  EXPECT_EQ(physical.Free, 8192000ull * 1024);
  // With a limit of 1 GiB and a VmSize of 262144 kB (256 MiB), free is expected to be 1024 − 256 =
  // 768 MiB. The VmPeak line before it must not be taken for the size.
  const TkqMemoryFigures limited =
      VirtualMemoryFromStatus(1ull << 30, "VmPeak:\t 9 kB\nVmSize:\t  262144 kB\n");
  EXPECT_EQ(limited.Total, 1ull << 30);
  EXPECT_EQ(limited.Free, (1ull << 30) - (256ull << 20));
  // No limit: the whole user address space.
  EXPECT_GT(VirtualMemoryFromStatus(0, "VmSize: 1 kB\n").Total, 1ull << 31);
  // These figures come from the running machine and vary, so only a nonzero total is checked.
  EXPECT_GT(PhysicalMemory().Total, 0u);
}

// Two decimals in the user's number format, and no grouping of thousands.
TEST(AboutDataTest, MemoryTextHasTwoDecimalsAndNoGrouping) {
  const struct {
    QLocale Locale;
    const char* Small;
    const char* Large;
  } cases[] = {
      {QLocale::c(), "3.00 MB (Free: 0.50 MB)", "24103.50 MB (Free: 18055.25 MB)"},
      {QLocale(QLocale::English, QLocale::UnitedStates), "3.00 MB (Free: 0.50 MB)",
       "24103.50 MB (Free: 18055.25 MB)"},
      {QLocale(QLocale::German, QLocale::Germany), "3,00 MB (Free: 0,50 MB)",
       "24103,50 MB (Free: 18055,25 MB)"},
  };
  // The default locale is process-wide, so it is saved here and put back after the loop; otherwise
  // later tests would run in the last case's locale.
  const QLocale before;
  for (const auto& c : cases) {
    QLocale::setDefault(c.Locale);
    // 3 << 20 bytes is exactly 3 MB and 1 << 19 is half a MB, which gives 3.00 and 0.50 with the
    // locale's decimal sign.
    EXPECT_EQ(MemoryText({3ull << 20, 1ull << 19}), c.Small) << c.Locale.name().toStdString();
    // (24103·2+1) << 19 is 24103.5 MB and (18055·4+1) << 18 is 18055.25 MB. Five-digit values show
    // that no thousands separator appears, even in locales that group digits.
    EXPECT_EQ(MemoryText({(24103ull * 2 + 1) << 19, (18055ull * 4 + 1) << 18}), c.Large)
        << c.Locale.name().toStdString();
  }
  QLocale::setDefault(before);
}

TEST(AboutDataTest, RowsNameTheProgramTheSystemAndTheFolders) {
  const TkqAboutDataRows rows =
      AboutDataRows("/opt/tarvex/", "/home/u/Documents/Kestrune/Tarvex 3/");
  // Rows come in a fixed order: identification, system, two memory rows, then the two folders.
  // Only the folder rows are expected with a third member set to true. The passed folders come
  // back unchanged, trailing slash included.
  ASSERT_EQ(rows.size(), 6);
  EXPECT_EQ(rows[0], (TkqAboutDataRow{"Application identification", "Tarvex 3.2.3"}));
  EXPECT_TRUE(rows[1].Value.startsWith("Linux"));
  EXPECT_TRUE(rows[2].Value.contains(" MB (Free: "));
  EXPECT_TRUE(rows[3].Value.contains(" MB (Free: "));
  EXPECT_EQ(rows[4], (TkqAboutDataRow{"Application main directory", "/opt/tarvex/", true}));
  EXPECT_EQ(rows[5], (TkqAboutDataRow{"Application user data directory",
                                      "/home/u/Documents/Kestrune/Tarvex 3/", true}));
}

TEST(AboutDataTest, CollectingCopiesWhatExistsAndOverwrites) {
  QTemporaryDir dir;
  const QString app = dir.filePath("app/"), logs = dir.filePath("data/logs/"),
                config = dir.filePath("data/config/"), out = dir.filePath("out/");
  // The log is written under logs/misc/ but expected at the top of the output folder, so
  // collecting drops the source subfolder.
  for (const QString& folder : {app, logs + "misc/", config, out}) QDir().mkpath(folder);
  WriteBytes(logs + "misc/program.log", "log line\n");
  WriteBytes(config + "options.ini", "[New]\n");
  // A stale options.ini in the output folder shows that collecting replaces existing files rather
  // than skipping them.
  WriteBytes(out + "options.ini", "[Old]\n");
  CollectSupportFiles(out, app, logs, config);
  EXPECT_EQ(ReadBytes(out + "program.log"), "log line\n");
  EXPECT_EQ(ReadBytes(out + "options.ini"), "[New]\n");
  // The program folder has no vuq.ini yet, so none may appear in the output.
  EXPECT_FALSE(QFile::exists(out + "vuq.ini"));
  // With vuq.ini in the program folder it comes along; a missing output folder fails quietly.
  WriteBytes(app + "vuq.ini", "[Misc]\n");
  CollectSupportFiles(out, app, logs, config);
  EXPECT_EQ(ReadBytes(out + "vuq.ini"), "[Misc]\n");
  // The missing/ folder is never made; the call must not throw.
  EXPECT_NO_THROW(CollectSupportFiles(dir.filePath("missing/"), app, logs, config));
}

}  // namespace
