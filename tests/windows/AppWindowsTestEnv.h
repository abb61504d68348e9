#pragma once

// What the program's window tests share: the program started as its entry starts it, in a copy
// of the window tests' program folder (the program's data and the C example plug-in) with the
// demo project as the last one; pickers, message boxes and string editors answered by the test.
// Test thread only; the fixture owns the module, its window half and the temporary home folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/ModuleShared.h"
#include "app/ProjectsList.h"
#include "app/windows/FormFront.h"
#include "app/windows/ModuleSharedWindows.h"
#include "batch/PluginBatchDataConversion.h"
#include "batch/PluginInternal.h"
#include "batch/PluginList.h"
#include "controls/StrEditorDialog.h"
#include "foundation/Files.h"
#include "foundation/StringPrimitives.h"
#include "framework/FrameworkTestEnv.h"
#include "framework/windows/FilePickers.h"
#include "localization/MessageDialogs.h"
#include "plugins/common/InternalPlugins.h"

// Pickers that answer from a queue (an empty answer is a cancel) and remember what they were
// asked; OnAsked runs while a picker is open, before it answers.
class TestFilePickers : public TkqFilePickers {
 public:
  QStringList Answers;
  QStringList Asked;          // "dir:<caption>", "open:<filter>" or "save:<filter>"
  QStringList DirsStartedIn;  // where each folder picker started
  std::function<void()> OnAsked;

  QString SelectDirectory(QWidget*, const QString& ACaption, bool,
                          const QString& AInitialDir) override {
    DirsStartedIn << AInitialDir;
    return Answer(QStringLiteral("dir:") + ACaption);
  }
  QString OpenFile(QWidget*, const QString& AFilter, const QString&, const QString&) override {
    return Answer(QStringLiteral("open:") + AFilter);
  }
  QString SaveFile(QWidget*, const QString& AFilter, const QString&, const QString&) override {
    return Answer(QStringLiteral("save:") + AFilter);
  }

 private:
  QString Answer(const QString& AQuestion) {
    Asked << AQuestion;
    if (OnAsked) OnAsked();
    return Answers.isEmpty() ? QString() : Answers.takeFirst();
  }
};

// Message dialogs answered with the given results in turn (then the default button), their
// texts kept; OnAsked runs while a message is open, before it is answered.
class TestMessagePresenter : public TkqlgMessagePresenter {
 public:
  QList<int> Answers;
  QStringList Messages;
  std::function<void()> OnAsked;

  int ShowMessageForm(const TkqlgMessageForm& AForm) override {
    Messages << AForm.Msg;
    if (OnAsked) OnAsked();
    return Answers.isEmpty() ? AForm.DefaultResult() : Answers.takeFirst();
  }
};

// Answers each string editor dialog that opens while it lives: OnOpen runs first, then the text
// is replaced by Text and OK pressed, or Cancel when Ok is false (a dialog gone meanwhile is not
// answered). Titles keeps the dialogs' titles, Buttons their OK and Cancel captions, Texts the
// texts they opened with.
class StrEditorAnswerer {
 public:
  StrEditorAnswerer(const QString& AText, bool AOk) {
    QObject::connect(&FTimer, &QTimer::timeout, [this, AText, AOk] {
      const QPointer<TkqStrEditorDialog> dialog =
          dynamic_cast<TkqStrEditorDialog*>(QApplication::activeModalWidget());
      if (!dialog || FAnswering) return;
      const QScopedValueRollback<bool> answering(FAnswering, true);
      if (OnOpen) OnOpen();
      if (!dialog) return;
      Titles << dialog->windowTitle();
      Buttons << dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->text() + u'|' +
                     dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"))->text();
      auto* text = dialog->findChild<QPlainTextEdit*>(QStringLiteral("memEditor"));
      Texts << text->toPlainText();
      text->setPlainText(AText);
      if (AOk)
        dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
      else
        static_cast<QDialog*>(dialog)->reject();
    });
    FTimer.start(5);
  }
  std::function<void()> OnOpen;
  QStringList Titles;
  QStringList Buttons;
  QStringList Texts;

 private:
  QTimer FTimer;
  bool FAnswering = false;
};

// The program's path in this process's copy of the window tests' program folder: tests change
// its translation files, and ctest runs the tests of one program in processes side by side.
inline QString WindowsTestProgramExe() {
  static const QTemporaryDir copy;
  static const bool copied =
      (FolderCopyTree(QStringLiteral(BRINDLE_PROGRAM_DIR), copy.path(), fcmOverwriteAll), true);
  Q_UNUSED(copied);
  return copy.path() + QStringLiteral("/brindle");
}

// The program-wide modules that main() sets up around its one module, here around each test's
// module: the plug-in list is filled by a module's start and must be empty at the next one.
struct TProgramModules {
  TProgramModules() {
    UkqSysStrXPAL_Initialize();
    LUkqSLC_pluginInternal_Initialize();
    RegisterInternalPlugins();
    PluginList_Initialize();
  }
  ~TProgramModules() {
    ProjectsList_Finalize();
    PluginList_Finalize();
    FinalizeInternalPlugins();
    LUkqSLC_pluginInternal_Finalize();
    UkqSysStrXPAL_Finalize();
  }
  TProgramModules(const TProgramModules&) = delete;
  TProgramModules& operator=(const TProgramModules&) = delete;
};

class AppWindowsTest : public testing::Test {
 protected:
  // The options open the demo project at start-up.
  AppWindowsTest()
      : AppWindowsTest(
            "[ProgramOptions.General]\nLoadLastProject=1\n[ReopenList]\n"
            "1=?($AppDirData)?demos/Demo.tvx\n") {}
  // AOptions: the text of options.ini before the start; empty: no options file.
  explicit AppWindowsTest(const QByteArray& AOptions) {
    // Earlier tests closed main windows, which ends the program: an event loop (a batch's, a
    // modal window's) then returns at once until the application's own loop has run again.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    if (!AOptions.isEmpty())
      ProgramFolder::WriteFileMakingFolders(home_.DocumentsRoot() + "config/options.ini", AOptions);
    MessageDlgPresenter_Register(nullptr);
    module_.ModuleCreate();
    MessageDlgPresenter_Register(&messages_);
    FilePickers_Register(&pickers_);
  }
  ~AppWindowsTest() override {
    windows_.CloseAllForms();
    FilePickers_Register(nullptr);
    module_.ModuleDestroy();
    UkqSysLan_TransCore_Dialogs_Vcl_Finalize();
  }

  TProgramModules modules_;
  TempHome home_;
  TModuleShared module_{WindowsTestProgramExe()};
  TModuleSharedWindows windows_{module_};
  TestFilePickers pickers_;
  TestMessagePresenter messages_;
};
