// TFrameProgramSetupGeneral: the folder edits and pickers, the switches and the worker count,
// bound to the open project's settings.

#include "app/pages/FrameProgramSetupGeneral.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/BatchControl.h"
#include "app/FrontMainTexts.h"
#include "app/ModuleShared.h"
#include "app/Project.h"
#include "controls/EdtLinked.h"
#include "foundation/Paths.h"
#include "framework/windows/FilePickers.h"

namespace {

// Only the two group boxes, the two labels and the check boxes are translated; the folder edits
// and the "..." buttons keep their texts.
const QString kProgramGeneralSection = QStringLiteral("__FrontMain_ProgramSetupGeneral");
const QStringList kProgramGeneralTranslated = {"gbPathes",
                                               "lblInputDir",
                                               "lblWorkDir",
                                               "chkOnlyCopyBatchedPaths",
                                               "chkDeleteWorkFiles",
                                               "chkMakeInputWorkSame",
                                               "chkIncludeSubDirs",
                                               "gbRuntime",
                                               "lblMWT"};
const QString kDirHint = QStringLiteral("Be careful choosing the correct input from directory");

// The folder AField names, else its nearest existing parent; empty for an empty or relative
// field.
QString ExistingFolderOf(const QString& AField) {
  // Only a field starting with the path delimiter, an absolute path, is followed. An empty or
  // relative field gives an empty start folder to the picker.
  if (!AField.startsWith(kqPathDelim)) return {};
  // Parents are taken until an existing folder is met. For example, "/home/u/gone/x" with only
  // "/home/u" existing gives "/home/u/".
  QString folder = QDir::cleanPath(AField);
  while (!QFileInfo(folder).isDir()) folder = QFileInfo(folder).path();
  return PathAddDelim(folder);
}

// The object name is what the translation list and btnSelectDirClick find a control by.
QCheckBox* NewCheckBox(QWidget* AParent, const char* AName, const QString& ACaption) {
  auto* box = new QCheckBox(ACaption, AParent);
  box->setObjectName(QLatin1String(AName));
  return box;
}

}  // namespace

TFrameProgramSetupGeneral::TFrameProgramSetupGeneral(TModuleShared& AModule) : FModule(AModule) {
  auto* paths = new QGroupBox(QStringLiteral("Paths"), this);
  paths->setObjectName(QStringLiteral("gbPathes"));
  auto* pathsLayout = new QGridLayout(paths);
  // A label above its edit and "..." button.
  const auto addFolderRow = [&](int ARow, const char* ALabel, const QString& ACaption,
                                const char* AEdit, const char* AButton) {
    // Each folder row uses two grid rows: the label spans both columns in grid row 2*ARow, and the
    // edit and button sit in row 2*ARow+1. So rows 0 and 1 fill grid rows 0 to 3.
    auto* label = new QLabel(ACaption, paths);
    label->setObjectName(QLatin1String(ALabel));
    label->setWordWrap(true);
    auto* edit = new QLineEdit(paths);
    edit->setObjectName(QLatin1String(AEdit));
    edit->setToolTip(kDirHint);
    // As the buddy, the edit gets the focus when the label's shortcut is used.
    label->setBuddy(edit);
    auto* button = new QPushButton(QStringLiteral("..."), paths);
    button->setObjectName(QLatin1String(AButton));
    // The button is only as wide as "..." plus 16 pixels, so the edit takes the rest of the row.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    pathsLayout->addWidget(label, ARow * 2, 0, 1, 2);
    pathsLayout->addWidget(edit, ARow * 2 + 1, 0);
    pathsLayout->addWidget(button, ARow * 2 + 1, 1);
    // Every keystroke goes straight into the project's settings through StoreSettings.
    connect(edit, &QLineEdit::textChanged, this, &TFrameProgramSetupGeneral::StoreSettings);
    // Both buttons share one slot, which tells them apart by the sender.
    connect(button, &QPushButton::clicked, this, &TFrameProgramSetupGeneral::btnSelectDirClick);
    return edit;
  };
  FedtInputDir = addFolderRow(0, "lblInputDir", QStringLiteral("Input directory:"), "edtInputDir",
                              "btnInputDir");
  FedtWorkDir = addFolderRow(
      1, "lblWorkDir",
      QStringLiteral("Work directory (files from input directory will be copied into this "
                     "before batch starts):"),
      "edtWorkDir", "btnWorkDir");
  FchkOnlyCopyBatchedPaths = NewCheckBox(
      paths, "chkOnlyCopyBatchedPaths",
      QStringLiteral(
          "Only copy processed paths (files and directories) instead of the entire directory"));
  FchkDeleteWorkFiles = NewCheckBox(
      paths, "chkDeleteWorkFiles",
      QStringLiteral("Delete files (to the Trash) in work directory before batch starts"));
  FchkMakeInputWorkSame = NewCheckBox(
      paths, "chkMakeInputWorkSame",
      QStringLiteral(
          "Make input directory function as work directory (makes the 3 above settings ignored)"));
  FchkIncludeSubDirs = NewCheckBox(
      paths, "chkIncludeSubDirs", QStringLiteral("Include subdirectories for both input and work"));
  // Grid row 4 is the first row after the two folder rows; each check box spans both columns.
  int row = 4;
  for (QCheckBox* box :
       {FchkOnlyCopyBatchedPaths, FchkDeleteWorkFiles, FchkMakeInputWorkSame, FchkIncludeSubDirs}) {
    pathsLayout->addWidget(box, row++, 0, 1, 2);
    connect(box, &QCheckBox::toggled, this, &TFrameProgramSetupGeneral::StoreSettings);
  }
  // This connection comes after the StoreSettings one above, so the setting is stored before the
  // work-folder controls are greyed or enabled.
  connect(FchkMakeInputWorkSame, &QCheckBox::toggled, this,
          &TFrameProgramSetupGeneral::UpdateWorkDirControls);
  FWorkers = NewWorkerCountGroup(this, QStringLiteral("gbRuntime"), QStringLiteral("Concurrency"),
                                 TProjectSettings::kqMaxWorkerThreadsDefault);
  // Typing moves the track bar without its signal; the edit's change is the one to follow.
  connect(FWorkers.Edit, &QLineEdit::textChanged, this, &TFrameProgramSetupGeneral::StoreSettings);
  connect(FWorkers.TrackBar, &QSlider::valueChanged, this,
          &TFrameProgramSetupGeneral::StoreSettings);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(paths);
  layout->addWidget(FWorkers.Group);
  layout->addStretch();
  // The defaults are shown until the first SoonShowFrame. FShowing keeps this from writing them
  // into the project's settings.
  ShowSettings(TProjectSettings::Defaults());
}

void TFrameProgramSetupGeneral::SoonShowFrame() {
  // The settings are read again each time the page is about to be shown, so changes made elsewhere
  // appear.
  ShowSettings(FModule.Project().Settings());
}

void TFrameProgramSetupGeneral::ShowSettings(const TProjectSettings& ASettings) {
  // Each setText and setChecked below emits a signal that reaches StoreSettings. Without this
  // guard, the first change would write the controls' other, stale values back over the settings,
  // which may be the very object ASettings refers to.
  FShowing = true;
  FedtInputDir->setText(ASettings.InputDir);
  FedtWorkDir->setText(ASettings.WorkDir);
  FchkOnlyCopyBatchedPaths->setChecked(ASettings.OnlyCopyHandledPaths);
  FchkDeleteWorkFiles->setChecked(ASettings.DeleteWorkDirFiles);
  FchkMakeInputWorkSame->setChecked(ASettings.InputDirIsWorkDir);
  FchkIncludeSubDirs->setChecked(ASettings.IncludeSubDirs);
  FWorkers.Linked->LoadValue(ASettings.MaxWorkerThreads);
  // This is called directly because setChecked emits toggled only when the state changes, and a
  // state left unchanged would otherwise keep old greying.
  UpdateWorkDirControls();
  FShowing = false;
}

void TFrameProgramSetupGeneral::StoreSettings() {
  if (FShowing) return;
  // The settings are changed in place. With a stored worker count of 100 shown as 81, a folder
  // edit leaves 100, because the control still equals the clamped value; moving the count to 80
  // stores 80.
  TProjectSettings& settings = FModule.Project().Settings();
  settings.InputDir = FedtInputDir->text();
  settings.WorkDir = FedtWorkDir->text();
  settings.OnlyCopyHandledPaths = FchkOnlyCopyBatchedPaths->isChecked();
  settings.DeleteWorkDirFiles = FchkDeleteWorkFiles->isChecked();
  settings.InputDirIsWorkDir = FchkMakeInputWorkSame->isChecked();
  settings.IncludeSubDirs = FchkIncludeSubDirs->isChecked();
  // A stored count beyond the range stays as it is until the user moves it.
  if (FWorkers.Linked->Value() != settings.MaxWorkerThreadsClamped())
    settings.MaxWorkerThreads = FWorkers.Linked->Value();
  emit Changed();
}

void TFrameProgramSetupGeneral::UpdateWorkDirControls() {
  // The subfolder switch stays enabled in both cases, since it applies to the input and the work
  // folder alike.
  const bool separate = !FchkMakeInputWorkSame->isChecked();
  FchkOnlyCopyBatchedPaths->setEnabled(separate);
  FchkDeleteWorkFiles->setEnabled(separate);
  FedtWorkDir->setEnabled(separate);
}

void TFrameProgramSetupGeneral::btnSelectDirClick() {
  // A sender other than the input button, including none, is taken as the work-folder button.
  const bool input = sender() == findChild<QPushButton*>(QStringLiteral("btnInputDir"));
  // A guarded pointer, so a field deleted while the picker or the checks run is seen as null, not
  // used.
  const QPointer<QLineEdit> field = input ? FedtInputDir : FedtWorkDir;
  const QString caption = FrontMainMessageText(
      *FModule.LanguageComposite().Core(),
      input ? FrontMainText::DialogSelectInputDir : FrontMainText::DialogSelectWorkDir);
  // The picker starts at the field's folder, or its nearest existing parent; it starts at an empty
  // folder for an empty or relative field.
  const QString folder = FilePickers().SelectDirectory(this, caption, false,
                                                       ExistingFolderOf(field->text().trimmed()));
  // The picker and the check's questions run their own event loops: the edit may go meanwhile.
  if (folder.isEmpty() || !field) return;
  if (!FModule.BatchControl().CheckPickedFolder(input, folder) || !field) return;
  // setText emits textChanged, so the picked folder reaches the settings through StoreSettings
  // like a typed one.
  field->setText(PathAddDelim(folder));
}

bool TFrameProgramSetupGeneral::QueryCloseFrame() {
  // The validation may correct the stored folders, so the controls are refreshed from the settings
  // whatever the result.
  const bool valid = FModule.BatchControl().ValFrameProgramSetupGeneral();
  ShowSettings(FModule.Project().Settings());
  return valid;
}

void TFrameProgramSetupGeneral::LanguageCulture_SetNativeOnce_GUI() {
  SaveTransControls(kProgramGeneralSection, kProgramGeneralTranslated);
}

void TFrameProgramSetupGeneral::LanguageCulture_LoadCurrent_GUI() {
  LoadTransControls(kProgramGeneralSection, kProgramGeneralTranslated);
}
