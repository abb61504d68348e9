// Tests of the window bases: the order of the creation hooks, texts translated before the
// window's own start, a window that cannot be made, the caption and sub-window buttons, the font
// rule and the screen rule. Fixture: WindowsTest.

#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include "WindowsTestEnv.h"
#include "foundation/Errors.h"
#include "testutil/QtPrint.h"

namespace {

// Records the creation steps as they run, and the label's text when the window starts.
class RecordingForm : public TestFrontForm {
 public:
  // These are static because the windows registry creates the form from its class; the fixture
  // clears Calls before each test.
  static inline QStringList Calls;
  static inline QString LabelAtStart;

  // Each hook records its name and then calls the base, so Calls lists the hooks in the order the
  // base runs them.
  void OwnCreatePre() override {
    Calls << "OwnCreatePre";
    TestFrontForm::OwnCreatePre();
  }
  void OwnCreatePost() override { Calls << "OwnCreatePost"; }
  void OwnCaptionUpdate() override {
    Calls << "OwnCaptionUpdate";
    TestFrontForm::OwnCaptionUpdate();
  }
  void OwnCreatePostDelayed() override { Calls << "OwnCreatePostDelayed"; }
  void LanguageCulture_SetNativeOnce() override {
    // Records whether Label exists yet. The expected "controls: 0" shows this hook runs before
    // BuildForm makes the controls.
    Calls << QStringLiteral("SetNativeOnce, controls: %1").arg(Label != nullptr);
  }
  void LanguageCulture_SetNativeOnce_GUI() override {
    Calls << "SetNativeOnce_GUI";
    TestFrontForm::LanguageCulture_SetNativeOnce_GUI();
  }
  void LanguageCulture_LoadCurrent_GUI() override {
    Calls << "LoadCurrent_GUI";
    TestFrontForm::LanguageCulture_LoadCurrent_GUI();
  }

 protected:
  void BuildForm() override {
    Calls << "BuildForm";
    TestFrontForm::BuildForm();
  }
  void FormCreate() override {
    Calls << "FormCreate";
    // The German caption is already here, which shows the texts were translated before this hook.
    LabelAtStart = Label->text();
  }
};

class FormGenericStructTest : public WindowsTest {
 protected:
  FormGenericStructTest() { RecordingForm::Calls.clear(); }
};

TEST_F(FormGenericStructTest, CreationRunsTheHooksInOrderWithTextsTranslatedBeforeTheStart) {
  WriteTranslation("de", "UTF8_program.ini",
                   "[StrsGui____Controls__Test]\nlblName.Caption=Name (de)\n");
  // Making "de" the primary language lets the translated caption from the file above apply.
  language_.Core()->Config_Language_Primary(QStringLiteral("de"), false);
  windows_.SetFormFrontClass(FormClass<RecordingForm>());
  windows_.CreateFormFront_BeforeAppRun();
  windows_.AfterAppRun_FrontForm();
  EXPECT_EQ(RecordingForm::Calls,
            QStringList({"OwnCreatePre", "SetNativeOnce, controls: 0", "BuildForm", "OwnCreatePost",
                         "SetNativeOnce_GUI", "LoadCurrent_GUI", "OwnCaptionUpdate", "FormCreate",
                         "OwnCreatePostDelayed"}));
  EXPECT_EQ(RecordingForm::LabelAtStart, "Name (de)");
}

TEST_F(FormGenericStructTest, TheFrontBaseCaptionIconAndSubWindowButtons) {
  windows_.SetFormFrontClass(FormClass<TestFrontForm>());
  windows_.CreateFormFront_BeforeAppRun();
  TkqFormGenericStruct* main = windows_.FormFront();
  EXPECT_EQ(main->windowTitle(), "Tarvex 3.2.3");
  EXPECT_FALSE(main->windowIcon().isNull());
  EXPECT_TRUE(main->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  // A second front-base window is a sub window: no minimise or close button.
  TkqFormGenericStruct* sub = TkqFormGenericStruct::Create(FormClass<TestFrontForm>());
  // The front window already exists, so a second front-base window becomes a sub window.
  EXPECT_TRUE(sub->IsSubWindow());
  EXPECT_FALSE(sub->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(sub->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  // Deleting the sub window clears the front pointer; it does not go back to the first window.
  EXPECT_EQ(windows_.FormFront(), sub);  // it made itself the front window
  delete sub;
  EXPECT_EQ(windows_.FormFront(), nullptr);
}

TEST_F(FormGenericStructTest, AWindowOfTheModuleCannotBeMadeWithoutTheModule) {
  // Without the data module, creation throws. The unchanged top-level count shows no half-made
  // window remains.
  kqGenericShared.DataModule = nullptr;
  const int before = int(QApplication::topLevelWidgets().size());
  EXPECT_THROW(TkqFormGenericStruct::Create(FormClass<TestForm>()), EkqPointerRefNotAssigned);
  EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
}

TEST_F(FormGenericStructTest, TheWindowFontIsTheFirstInstalledPreferredFont) {
  const QStringList installed{"DejaVu Sans", "DejaVu Serif", "Sans Serif"};
  const struct {
    QStringList Preferred;
    const char* Expected;
  } cases[] = {
      {{"No Such Font", "DejaVu Serif"}, "DejaVu Serif"},
      {{}, "Sans Serif"},
      {{"No Such Font"}, "Sans Serif"},
      {{"dejavu sans", "DejaVu Serif"}, "dejavu sans"},
  };
  // A preferred font is picked when it is installed, with its case ignored and its given spelling
  // returned ("dejavu sans"). With none installed, the fallback is the system's family, "Sans
  // Serif".
  for (const auto& c : cases)
    EXPECT_EQ(TkqFormGenericStruct::WindowFontName(c.Preferred, "Sans Serif", installed),
              c.Expected)
        << c.Preferred.join(", ").toStdString();
  // The system's family wins when nothing preferred is installed, even when it is missing.
  EXPECT_EQ(TkqFormGenericStruct::WindowFontName({"Nope"}, "Missing", installed), "Missing");

  // The preferred list is global and read when a window is made, so it is set only around Create.
  // The size stays the system's general font size.
  kqAppFontsPreferred = {"No Such Font", "DejaVu Serif"};
  TkqFormGenericStruct* form = TkqFormGenericStruct::Create(FormClass<TestForm>());
  kqAppFontsPreferred.clear();
  EXPECT_EQ(form->font().family(), "DejaVu Serif");
  EXPECT_EQ(form->font().pointSizeF(),
            QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSizeF());
  delete form;
}

TEST_F(FormGenericStructTest, AWindowReachingOffTheScreenIsCentred) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  TkqFormGenericStruct* form = TkqFormGenericStruct::Create(FormClass<TestForm>());
  form->setGeometry(20, 30, 240, 120);
  form->UpdateVisuals();
  // A window fully on screen at (20, 30) keeps its place.
  EXPECT_EQ(form->pos(), QPoint(20, 30));
  // A left edge at -5, or a top 50 above the screen's bottom with a height of 120, reaches off the
  // screen, so the frame's centre moves to the centre of the available area.
  for (const QPoint& pos : {QPoint(-5, 30), QPoint(20, screen.bottom() - 50)}) {
    form->move(pos);
    form->UpdateVisuals();
    EXPECT_EQ(form->frameGeometry().center(),
              QGuiApplication::primaryScreen()->availableGeometry().center())
        << pos.x() << "," << pos.y();
  }
  delete form;
}

TEST_F(FormGenericStructTest, ShowModalReturnsOnceTheWindowIsClosed) {
  // Earlier tests closed main windows, which ends the program: an event loop then returns at
  // once until the application's own loop has run again.
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  // Quit is queued first, so exec runs the loop once and returns; later loops then run normally.
  QCoreApplication::exec();
  QPointer<TkqFormGenericStruct> form = TkqFormGenericStruct::Create(FormClass<TestForm>());
  bool closedWhileModal = false;
  QTimer::singleShot(0, form, [&] {
    // The timer fires inside ShowModal's loop, so the modality seen here belongs to the open modal
    // window. The close then ends ShowModal.
    closedWhileModal = form->windowModality() == Qt::ApplicationModal;
    form->close();
  });
  form->ShowModal();
  EXPECT_TRUE(closedWhileModal);
  ProcessMessages();
  // The closed form is deleted once pending events run, which clears the guarded pointer.
  EXPECT_TRUE(form.isNull());
}

}  // namespace
