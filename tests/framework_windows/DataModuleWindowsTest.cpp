// Tests of the managed windows: opening once, placement applied and saved, references cleared
// when windows go, the main window closing the others and ending the program, the windows that
// open at start waiting for the main window's place while the command line's work does not, hide
// mode, the language switch and the restore request. Fixture: WindowsTest.

#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include "WindowsTestEnv.h"
#include "framework/windows/LanguageAssistantApplication.h"
#include "rtl/IniFile.h"
#include "testutil/QtPrint.h"

namespace {

class ManagedWindowsTest : public WindowsTest {
 protected:
  ManagedWindowsTest() {
    windows_.SetFormFrontClass(FormClass<TestFrontForm>());
    windows_.SetFormAboutClass(FormClass<TestForm>());
    windows_.SetFormTipOfDayClass(FormClass<TestForm>());
  }

  // The front window as the main window, and the about box and the tip of the day.
  void OpenThree() {
    windows_.CreateFormFront_BeforeAppRun();
    windows_.CreateFormAbout_AfterAppRun();
    windows_.CreateFormTipOfDay_AfterAppRun();
    ASSERT_TRUE(windows_.FormFront() && windows_.FormAbout() && windows_.FormTipOfDay());
  }

  // Placement of the section FormTest in the options file.
  static QRect StoredBounds() {
    const TMemIniFile ini(kqAppFormsIniPath);
    const QString s = QStringLiteral("FormTest");
    return {ini.ReadInteger(s, "Left", -1), ini.ReadInteger(s, "Top", -1),
            ini.ReadInteger(s, "Width", -1), ini.ReadInteger(s, "Height", -1)};
  }
  // Where a window's frame begins, and its size inside the frame: its place as stored.
  static QRect Place(const QWidget& AForm) { return {AForm.pos(), AForm.size()}; }
};

TEST_F(ManagedWindowsTest, OpeningAnOpenWindowAgainKeepsTheOneThere) {
  windows_.CreateFormAbout_AfterAppRun();
  TkqFormGenericStruct* about = windows_.FormAbout();
  ASSERT_TRUE(about);
  EXPECT_TRUE(about->isVisible());
  EXPECT_TRUE(about->IsSubWindow());
  windows_.CreateFormAbout_AfterAppRun();
  EXPECT_EQ(windows_.FormAbout(), about);
}

TEST_F(ManagedWindowsTest, ClosingAWindowSavesItsPlacementAndClearsItsReference) {
  windows_.CreateFormAbout_AfterAppRun();
  QPointer<TkqFormGenericStruct> about = windows_.FormAbout();
  about->setGeometry(40, 50, 260, 140);
  const QRect place = Place(*about);
  about->close();
  ProcessMessages();
  EXPECT_EQ(windows_.FormAbout(), nullptr);
  EXPECT_TRUE(about.isNull());
  EXPECT_EQ(StoredBounds(), place);
  EXPECT_FALSE(module_.AppTerminated());
  // The next opening reads the placement back.
  windows_.CreateFormAbout_AfterAppRun();
  EXPECT_EQ(windows_.FormAbout()->geometry(), QRect(40, 50, 260, 140));
}

TEST_F(ManagedWindowsTest, WithoutSaveWindowsSetupPlacementsAreReadButNotWritten) {
  options_.SetSaveWindowsSetup(false);
  WriteBytes(kqAppFormsIniPath,
             "[FormTest]\nWindowState=0\nTop=60\nHeight=150\nLeft=70\nWidth=250\n");
  windows_.CreateFormAbout_AfterAppRun();
  EXPECT_EQ(Place(*windows_.FormAbout()), QRect(70, 60, 250, 150));
  windows_.FormAbout()->setGeometry(10, 10, 300, 300);
  windows_.FormAbout()->close();
  ProcessMessages();
  EXPECT_EQ(StoredBounds(), QRect(70, 60, 250, 150));
}

TEST_F(ManagedWindowsTest, TheMainWindowClosesTheOthersAndEndsTheProgram) {
  OpenThree();
  QList<QPointer<TkqFormGenericStruct>> forms{windows_.FormFront(), windows_.FormAbout(),
                                              windows_.FormTipOfDay()};
  EXPECT_TRUE(windows_.FormFront()->IsMainForm());
  EXPECT_EQ(windows_.MainForm(), windows_.FormFront());
  windows_.FormAbout()->setGeometry(33, 44, 222, 111);
  const QRect place = Place(*windows_.FormAbout());
  windows_.FormFront()->close();
  ProcessMessages();
  for (const auto& form : forms) EXPECT_TRUE(form.isNull());
  for (PkqFormGenericStruct ref : windows_.GetFormPointerToRefs_All()) EXPECT_EQ(*ref, nullptr);
  EXPECT_TRUE(windows_.IsClosingMainForm());
  EXPECT_TRUE(module_.AppTerminated());
  // All three share the section FormTest; the about box closes last and saves last.
  EXPECT_EQ(StoredBounds(), place);
}

// Without a stored place the window manager places a window (Qt's "user specified location"
// would make it take the position it has, the screen's corner).
// Without stored places: the main window is left to the window manager, the others open over it
// (centred, as far as the screen lets them).
TEST_F(ManagedWindowsTest, WithoutStoredPlacesSubWindowsOpenOverTheMainWindow) {
  OpenThree();
  const TkqFormGenericStruct* front = windows_.FormFront();
  EXPECT_FALSE(front->testAttribute(Qt::WA_Moved));
  const QRect screen = front->screen()->availableGeometry();
  for (TkqFormGenericStruct* form : {windows_.FormAbout(), windows_.FormTipOfDay()}) {
    SCOPED_TRACE(form->windowTitle().toStdString());
    EXPECT_TRUE(screen.contains(form->frameGeometry()));
    QRect centred = form->geometry();
    centred.moveCenter(front->geometry().center());
    if (screen.contains(centred)) {
      EXPECT_EQ(form->geometry(), centred);
    }
  }
  EXPECT_EQ(windows_.FormTipOfDay()->geometry().center(), front->geometry().center());
}

// A main window that the window manager keeps out of sight (on another desktop, say) until the
// test places it.
class UnplacedFrontForm : public TestFrontForm {
 protected:
  void BuildForm() override {
    TestFrontForm::BuildForm();
    setAttribute(Qt::WA_DontShowOnScreen);
  }
};

// The program's start-up with the update history due and the tip of the day wanted, its main
// window kept out of sight, "-exit" given when AExit. Records the windows made.
class StartUpWindowsTest : public ManagedWindowsTest {
 protected:
  void StartUnplaced(bool AExit) {
    windows_.SetFormFrontClass(FormClass<UnplacedFrontForm>());
    const auto recording = [this](const QString& AName) -> TkqFormGenericStructClass {
      return [this, AName] {
        made_ << AName;
        return FormClass<TestForm>()();
      };
    };
    windows_.SetFormCheckUpdatesClass(recording(QStringLiteral("updates")));
    windows_.SetFormTipOfDayClass(recording(QStringLiteral("tip")));
    options_.SetCheckUpdatesInterval(0);
    module_.SetExit(AExit);
    windows_.CreateFormFront_BeforeAppRun();
    ASSERT_TRUE(windows_.FormFront());
    module_.ModuleCreate_Done();
    ProcessMessages();
  }
  // What the window manager does late: places the main window at APlace and shows it.
  void Place(const QPoint& APlace) const {
    TkqFormGenericStruct& front = *windows_.FormFront();
    front.hide();
    front.setAttribute(Qt::WA_DontShowOnScreen, false);
    front.move(APlace);
    front.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&front));
    ProcessMessages();
  }

  QStringList made_;
};

// The command line's work waits for no window manager: "-exit" ends the program while the main
// window is out of sight, and the windows that waited for its place then never open.
TEST_F(StartUpWindowsTest, TheCommandLinesWorkRunsWhileTheMainWindowIsOutOfSight) {
  StartUnplaced(true);
  EXPECT_TRUE(module_.AppTerminated());
  EXPECT_TRUE(made_.isEmpty());
  Place({200, 150});
  EXPECT_TRUE(made_.isEmpty());
}

// Placed late, the main window gets the update history and then the tip of the day over it, each
// centred on it.
TEST_F(StartUpWindowsTest, TheStartUpWindowsOpenCentredOnTheMainWindowOnceItIsPlaced) {
  StartUnplaced(false);
  EXPECT_FALSE(module_.AppTerminated());
  EXPECT_TRUE(made_.isEmpty());
  Place({200, 150});
  EXPECT_EQ(made_, QStringList({"updates", "tip"}));
  const QPoint centre = windows_.FormFront()->geometry().center();
  for (const TkqFormGenericStruct* form : {windows_.FormCheckUpdates(), windows_.FormTipOfDay()}) {
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->geometry().center(), centre);
  }
}

TEST_F(ManagedWindowsTest, EscClosesASubWindowButNeverTheMainWindow) {
  OpenThree();
  QPointer<TkqFormGenericStruct> front = windows_.FormFront();
  QPointer<TkqFormGenericStruct> about = windows_.FormAbout();
  QTest::keyClick(about->findChild<QLabel*>(), Qt::Key_Escape);
  ProcessMessages();
  EXPECT_TRUE(about.isNull());
  QTest::keyClick(front->findChild<QLabel*>(), Qt::Key_Escape);
  ProcessMessages();
  EXPECT_FALSE(front.isNull());
  EXPECT_FALSE(module_.AppTerminated());
}

TEST_F(ManagedWindowsTest, FreeingAWindowNoReferenceHoldsChangesNothing) {
  windows_.CreateFormAbout_AfterAppRun();
  TkqFormGenericStruct* stranger = TkqFormGenericStruct::Create(FormClass<TestForm>());
  windows_.FormBeingFreed(stranger);
  delete stranger;
  EXPECT_NE(windows_.FormAbout(), nullptr);
}

TEST_F(ManagedWindowsTest, InHideModeNoFrontWindowIsBuiltAndOthersArePlacedButNeverShown) {
  module_.SetHide(true);
  WriteBytes(kqAppFormsIniPath,
             "[FormTest]\nWindowState=2\nTop=60\nHeight=150\nLeft=70\nWidth=250\n");
  windows_.CreateFormFront_BeforeAppRun();
  EXPECT_EQ(windows_.FormFront(), nullptr);
  windows_.CreateFormAbout_AfterAppRun();
  windows_.CreateFormTipOfDay_AfterAppRun();
  ASSERT_TRUE(windows_.FormAbout() && windows_.FormTipOfDay());
  for (PkqFormGenericStruct ref : windows_.GetFormPointerToRefs_All()) {
    if (*ref) {
      EXPECT_FALSE((*ref)->isVisible());
    }
  }
  EXPECT_TRUE(windows_.FormAbout()->isMaximized());
  EXPECT_EQ(windows_.FormAbout()->normalGeometry(), QRect(70, 60, 250, 150));
}

TEST_F(ManagedWindowsTest, FormFrontIsFrontBaseOnceAFrontBaseWindowExists) {
  EXPECT_FALSE(windows_.FormFrontIsFrontBase());
  windows_.CreateFormFront_BeforeAppRun();
  EXPECT_TRUE(windows_.FormFrontIsFrontBase());
}

TEST_F(ManagedWindowsTest, ChoosingAnotherLanguageRetranslatesOpenWindows) {
  WriteTranslation("de", "UTF8_program.ini",
                   "[StrsGui____Controls__Test]\nlblName.Caption=Name (de)\n");
  WriteTranslation("de", "UTF8_shared.ini",
                   "[StrsGui____Application__Module]\nApplication.BiDiMode=RightToLeft\n");
  OpenThree();
  auto* tip = static_cast<TestForm*>(windows_.FormTipOfDay());
  tip->move(-400, 10);
  windows_.LanguageCulture_ChooseNew(QStringLiteral("de"), false);
  EXPECT_EQ(tip->Label->text(), "Name (de)");
  EXPECT_EQ(static_cast<TestFrontForm*>(windows_.FormFront())->Label->text(), "Name (de)");
  EXPECT_EQ(options_.LanguageCulture(), "de");
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
  EXPECT_GE(tip->frameGeometry().left(), 0);  // the screen rule ran again
  windows_.LanguageCulture_ChooseNew(QStringLiteral("en-us"), false);
  EXPECT_EQ(tip->Label->text(), "Name");
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

TEST_F(ManagedWindowsTest, ARestoreRequestBringsTheFrontWindowBack) {
  windows_.CreateFormFront_BeforeAppRun();
  windows_.CreateFormAbout_AfterAppRun();
  TkqFormGenericStruct* front = windows_.FormFront();
  TkqFormGenericStruct* about = windows_.FormAbout();
  const auto activate = [](QWidget* AWindow) {
    AWindow->activateWindow();
    return QTest::qWaitForWindowActive(AWindow);
  };
  ASSERT_TRUE(activate(about));
  front->hide();
  windows_.RestoreInstance();
  EXPECT_TRUE(front->isVisible());
  EXPECT_TRUE(QTest::qWaitForWindowActive(front));
  ASSERT_TRUE(activate(about));
  front->showMinimized();
  windows_.RestoreInstance();
  EXPECT_FALSE(front->isMinimized());
  EXPECT_TRUE(QTest::qWaitForWindowActive(front));
}

}  // namespace
