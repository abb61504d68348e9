#pragma once

// What the framework's window tests share: a data module set up in a temporary program folder
// whose data stays in it (options and translation store included) with its window half, and a
// small window made the framework's way. Use on the test's thread only; the fixture owns the
// module, its window half and the folders.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/AppGlobals.h"
#include "framework/DataModuleGenericStruct.h"
#include "framework/FrameworkTestEnv.h"
#include "framework/GenericShared.h"
#include "framework/SharedProgramOptions.h"
#include "framework/windows/DataModuleWindows.h"
#include "framework/windows/FormFrontBase.h"
#include "framework/windows/LanguageAssistantControls.h"
#include "framework/windows/LanguageCompositeAll.h"
#include "localization/LanguageController.h"
#include "localization/MessageDialogs.h"

// Ending the program (the main window closed) makes every later event loop return at once until
// the application's own loop has run again: this runs it once.
inline void RestartEventLoops() {
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  QCoreApplication::exec();
}

// A data module whose options, language and hide switch the test sets.
class WindowsTestModule : public TkqDataModuleGenericStruct {
 public:
  using TkqDataModuleGenericStruct::TkqDataModuleGenericStruct;
  void SetOptions(TkqSharedProgramOptions* AOptions) { FProgramOptionsRef = AOptions; }
  void SetLanguage(TkqlgLanguageComposite* AComposite) { FLanguageCompositeRef = AComposite; }
  void SetHide(bool AHide) { FAppParam_HideAppGUI = AHide; }
  void SetExit(bool AExit) { FAppParam_ExitAppWhenDone = AExit; }
};

// A window with a label and a button whose texts go through the controls assistant, section
// "__Test" of "UTF8_program.ini".
template <typename TBase>
class TestFormOf : public TBase {
 public:
  void LanguageCulture_SetNativeOnce_GUI() override {
    this->LanguageComposite().Controls()->Save_Trans_Controls(kqlgTransIDProgram,
                                                              QStringLiteral("__Test"), this);
  }
  void LanguageCulture_LoadCurrent_GUI() override {
    this->LanguageComposite().Controls()->Load_Trans_Controls(kqlgTransIDProgram,
                                                              QStringLiteral("__Test"), this);
  }

  QLabel* Label = nullptr;

 protected:
  void BuildForm() override {
    this->setObjectName(QStringLiteral("FormTest"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    Label = new QLabel(QStringLiteral("Name"), central);
    Label->setObjectName(QStringLiteral("lblName"));
    auto* button = new QPushButton(QStringLiteral("Close"), central);
    button->setObjectName(QStringLiteral("btnClose"));
    layout->addWidget(Label);
    layout->addWidget(button);
    this->setCentralWidget(central);
    this->resize(240, 120);
  }
};
using TestForm = TestFormOf<TkqFormGenericStructEx>;
using TestFrontForm = TestFormOf<TkqFormFrontBase>;

class WindowsTest : public testing::Test {
 protected:
  WindowsTest() {
    program_.Write(QStringLiteral("vuq.ini"), "[Misc]\nDataAccess=app\n");
    module_.ModuleCreate_Init();
    module_.SetOptions(&options_);
    module_.SetLanguage(&language_);
    kqGenericShared.DataModule = &module_;
    TkqlgLanguageController& core = *language_.Core();
    core.Config_WorkRoot(kqAppDirTrans);
    core.Config_WorkRules(lgrTryAvoidTransBackendIfNative | lgrIgnoreEmptyGUIStrs);
    // No message box waits for a click in a test.
    MessageDlgPresenter_Register(nullptr);
  }
  ~WindowsTest() override {
    windows_.CloseAllForms();
    // Windows opened without a main window go too.
    for (PkqFormGenericStruct ref : windows_.GetFormPointerToRefs_All())
      if (*ref) (*ref)->close();
    ProcessMessages();
    // A window that kept unsaved work refused to close; nothing may outlive the language and the
    // module it uses.
    for (PkqFormGenericStruct ref : windows_.GetFormPointerToRefs_All()) delete *ref;
    if (module_.AppTerminated()) RestartEventLoops();
    kqGenericShared.DataModule = nullptr;
  }

  QString OptionsText() const { return QString::fromUtf8(ReadBytes(kqAppFormsIniPath)); }
  // Writes a translation file of a language below the program's translation folder.
  static void WriteTranslation(const QString& ALanID, const QString& AFile, const QString& AText) {
    ProgramFolder::WriteFileMakingFolders(kqAppDirTrans + ALanID + u'/' + AFile, AText.toUtf8());
  }

  TempHome home_;
  ProgramFolder program_;
  TkqSharedProgramOptions options_;
  TkqlgLanguageComposite language_;
  WindowsTestModule module_{program_.ExePathName()};
  TkqDataModuleWindows windows_{module_};
};
