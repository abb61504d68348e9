// Tests of the system facts: the OS release name, the OS version and the browsers and editor
// found on PATH (a temporary folder of stand-in programs).

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/SystemInfo.h"
#include "testutil/Env.h"
#include "testutil/Files.h"

// The expected results show double quotes with backslash escapes for quote, backslash and dollar
// undone, a backslash before n kept as written, single quotes taken literally, and a commented-out
// or absent key giving an empty string.
TEST(SystemInfo, PrettyNameOfOsReleaseUndoesQuoting) {
  struct Case {
    const char* text;
    const char* expected;
  };
  for (const Case& c : {
           Case{"NAME=x\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
                "Debian GNU/Linux 12 (bookworm)"},
           Case{"PRETTY_NAME='Single $quoted'\n", "Single $quoted"},
           Case{"PRETTY_NAME=Plain\n", "Plain"},
           Case{"PRETTY_NAME=\"Say \\\"hi\\\" \\\\ \\$HOME\"\n", "Say \"hi\" \\ $HOME"},
           Case{"PRETTY_NAME=\"keep \\n\"\n", "keep \\n"},
           Case{"# PRETTY_NAME=\"commented\"\nNAME=Other\n", ""},
           Case{"", ""},
       }) {
    // Streaming the input names the failing case.
    EXPECT_EQ(OSReleasePrettyName(QByteArray(c.text)), QString::fromUtf8(c.expected)) << c.text;
  }
}

TEST(SystemInfo, VersionIsLinuxWithPerUserDataFolders) {
  QFile file(QStringLiteral("/etc/os-release"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString pretty = OSReleasePrettyName(file.readAll());
  // Needs a readable /etc/os-release with a pretty name on the test machine.
  ASSERT_FALSE(pretty.isEmpty());

  const TkqOS_Version version = GetOSVersion();
  // For example "Linux Debian GNU/Linux 12 (bookworm)".
  EXPECT_EQ(version.Version_Str, QStringLiteral("Linux ") + pretty);
  TkqOS_Version_Set expected;
  expected.set(vosLinux).set(vosWin_UserDataPathsSupport);
  EXPECT_EQ(version.Version_Set, expected);
}

TEST(SystemInfo, BrowsersAndEditorComeFromPath) {
  QTemporaryDir bin;
  ASSERT_TRUE(bin.isValid());
  auto place = [&](const char* name, bool executable) {
    const QString path = bin.filePath(QString::fromLatin1(name));
    WriteBytes(path, "#!/bin/sh\n");
    // Read-only without the execute bit, so gedit must be passed over.
    QFile::setPermissions(path, executable ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner);
    return path;
  };
  const QString firefox = place("firefox", true);
  place("gedit", false);  // not a program: skipped
  const QString kate = place("kate", true);
  place("xed", true);
  // For this scope PATH holds only the temporary folder, so no real program is found.
  ScopedEnv path("PATH", bin.path().toLocal8Bit());

  EXPECT_EQ(BrowserPathFirefox(), firefox);
  EXPECT_EQ(BrowserPathOpera(), QString());
  // Kate is expected although xed is also executable.
  EXPECT_EQ(NotepadPath(), kate);
}
