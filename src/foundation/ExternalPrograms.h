#pragma once

// Running programs and handing documents, folders and web addresses to the desktop. Programs
// get an argument list and never pass through a shell; the desktop's opener (xdg-open on PATH)
// runs on its own and nothing waits for it. Show modes and elevation are ignored. Safe from any
// thread; ShellRunAndWait blocks its caller.

#include <QString>
#include <QStringList>

// Splits a parameter text into arguments by the Windows command-line rules: blanks (space,
// tab) separate; double quotes group, and inside a group a doubled quote is a literal one;
// 2n backslashes before a quote give n backslashes and the quote groups, 2n+1 give n
// backslashes and a literal quote; other backslashes are literal.
QStringList ShellSplitParams(const QString& AParams);

// Starts AFile with the arguments of AParams in AFolder (the folder part of AFile when
// empty) and does not wait; AFile may also be a program name found on PATH. A file that is
// not a program is opened by the desktop instead. True when the start succeeded.
bool ShellRun(const QString& AFile, const QString& AParams, const QString& AFolder, int AShowMode,
              bool AElevate);

// As ShellRun, then waits without a time limit until the program has ended; True when it
// started. A document is handed to the desktop and not waited for.
bool ShellRunAndWait(const QString& AFile, const QString& AParams, const QString& AFolder,
                     int AShowMode);

// How a program run by ProgramRunAndWait went.
struct TProgramRunResult {
  bool Started = false;
  int ExitCode = -1;  // -1 also when the program crashed
};

// Starts the program AFile (an executable file, or a name found on PATH) with the argument list
// AArgs in AFolder (the program's own folder when empty), writes AInput to its standard input
// and closes it, and waits without a time limit until it has ended. Its output and errors go to
// /dev/null. Nothing but a program is started. It runs in a process group of its own, joined
// before it starts, while it is waited for (TkqChildGroup): the program's first stop signal
// reaches it, and its sudden end (a second stop signal, a crash) kills it.
TProgramRunResult ProgramRunAndWait(const QString& AFile, const QStringList& AArgs,
                                    const QString& AFolder, const QByteArray& AInput = {});

// Opens an existing file or folder, or a web address, with the desktop; True when the opener
// started. A missing local path gives False.
bool OpenWithShellExec(const QString& APath);

// Opens a new mail to ATo in the desktop's mail program. All three texts are percent-encoded,
// so none of them can add fields to the address.
void MailTo(const QString& ATo, const QString& ASubject, const QString& ABody);
