// TFrameProjectSetupRoot: two groups of the project's file and time information.

#include "app/pages/FrameProjectSetupRoot.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/ProgramOptions.h"
#include "app/pages/KeyValueRows.h"
#include "rtl/DateUtils.h"

namespace {

// Fills the project information page. The constructor builds two key/value groups and keeps their
// value labels; SoonShowFrame refills those labels from the options before each showing. The
// translation methods save and load the texts of the groups and key labels listed below under one
// section. Each key label's name is its row stem plus "K" (as NewKeyValueGroup names it), so
// "lblPK" is the key of row "lblP".
const QString kProjectRootSection = QStringLiteral("__FrontMain_ProjectSetupRoot");

// The groups and the key labels.
const QStringList kProjectRootTranslated = {"gbFileInfo",     "lblPK",  "lblSWVK",
                                            "gbDateTimeInfo", "lblPCK", "lblPLMK"};

}  // namespace

TFrameProjectSetupRoot::TFrameProjectSetupRoot(const TProgramOptions& AOptions)
    : FOptions(AOptions) {
  auto* layout = new QVBoxLayout(this);
  // NewKeyValueGroup writes each row's value label into the given member, so all four labels exist
  // once the constructor returns.
  QGroupBox* file =
      NewKeyValueGroup(this, QStringLiteral("gbFileInfo"), QStringLiteral("File information"),
                       {{"lblP", "Path:", &FlblPV}, {"lblSWV", "Saved with version:", &FlblSWVV}});
  QGroupBox* times = NewKeyValueGroup(
      this, QStringLiteral("gbDateTimeInfo"), QStringLiteral("Date and time information"),
      {{"lblPC", "Project created:", &FlblPCV}, {"lblPLM", "Project last modified:", &FlblPLMV}});
  layout->addWidget(file);
  layout->addWidget(times);
  // The stretch holds both groups at the top when the page is taller than they need.
  layout->addStretch();
}

void TFrameProjectSetupRoot::SoonShowFrame() {
  const QString path = FOptions.ProjectCurrentFilePath();
  // An empty path means no project is loaded, so a fixed note replaces it.
  FlblPV->setText(path.isEmpty()
                      ? QStringLiteral("N/A - no project loaded - settings copied from default "
                                       "project")
                      : QDir::toNativeSeparators(path));
  FlblSWVV->setText(FOptions.ProjectData_SavedVersion());
  FlblPCV->setText(DateTimeToStr(FOptions.ProjectData_CreatedDT()));
  FlblPLMV->setText(DateTimeToStr(FOptions.ProjectData_ModifiedDT()));
}

void TFrameProjectSetupRoot::LanguageCulture_SetNativeOnce_GUI() {
  SaveTransControls(kProjectRootSection, kProjectRootTranslated);
}

void TFrameProjectSetupRoot::LanguageCulture_LoadCurrent_GUI() {
  LoadTransControls(kProjectRootSection, kProjectRootTranslated);
}
