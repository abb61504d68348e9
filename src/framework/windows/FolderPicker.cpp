// The folder picker: the system's dialog unless a test installed another.

#include "framework/windows/FolderPicker.h"

#include <QFileDialog>

namespace {

TkqFolderPicker& InstalledPicker() {
  static TkqFolderPicker picker;
  return picker;
}

}  // namespace

QString PickFolder(QWidget* AParent, const QString& ATitle, const QString& AStart) {
  if (InstalledPicker()) return InstalledPicker()(AParent, ATitle, AStart);
  return QFileDialog::getExistingDirectory(AParent, ATitle, AStart);
}

void SetFolderPicker(TkqFolderPicker APicker) {
  InstalledPicker() = std::move(APicker);
}
