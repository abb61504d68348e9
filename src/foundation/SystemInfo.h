#pragma once

// What the program knows about the system it runs on: the OS version, system folders, programs
// found on PATH. Plain functions, safe from any thread.

#include <QByteArray>
#include <QString>
#include <bitset>

enum TkqOS_Version_Items {
  vosDotNet1_1,
  vosDotNet2_0,
  vosLinux,
  vosWin,
  vosWin32s,
  vosWin32,
  vosWin64,
  vosWinDotNet,
  vosWin95,
  vosWin95OSR2,
  vosWin98,
  vosWin98SE,
  vosWinME,
  vosWinNT4,
  vosWinNT4SP6,
  vosWin2000,
  vosWinXP,
  vosWin2003,
  vosWinVista,
  vosWin7,
  vosWin_G_All,
  vosWin_EG_WinNT,
  vosWin_EG_Win2000,
  vosWin_EG_WinXP,
  vosWin_EG_WinVista,
  vosWin_EG_Win7,
  vosWin_UserDataPathsSupport,
};

// A set of version items, indexed by their ordinal.
using TkqOS_Version_Set = std::bitset<vosWin_UserDataPathsSupport + 1>;

struct TkqOS_Version {
  QString Version_Str;
  TkqOS_Version_Set Version_Set;
};

// "Linux " + the distribution's PRETTY_NAME, with vosLinux and vosWin_UserDataPathsSupport
// (per-user data folders are always available).
TkqOS_Version GetOSVersion();

// The PRETTY_NAME value of an os-release file's content (shell-style quoting undone);
// empty when it has none.
QString OSReleasePrettyName(const QByteArray& AOsRelease);

// There is no Windows or System folder: both are empty.
QString OSWindowsFolder();
QString OSSystemFolder();

// There is no window ghosting to disable: does nothing.
void OSDisableWindowsGhosting();

// Executables found on PATH; empty when there is none.
QString BrowserPathFirefox();
QString BrowserPathOpera();
// The first of gedit, kate, mousepad and xed.
QString NotepadPath();

// There is no Internet Explorer: both are empty.
QString BrowserPathIE();
QString BrowserUserAgentIE();

// Floating-point exceptions stay masked on Linux and nothing changes the modes: both do nothing.
void FpuMaskForBrowser();
void FpuRestoreAfterBrowser();
