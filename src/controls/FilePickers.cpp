// TkqFilePickers: the QFileDialog pickers and the installed one.

#include "controls/FilePickers.h"

#include <QFileDialog>

namespace {

class TkqFilePickersDialogs : public TkqFilePickers {
 public:
  QString PickOpenFile(QWidget* AParent, const TkqFilePickRequest& ARequest) override {
    return QFileDialog::getOpenFileName(AParent, ARequest.Caption, ARequest.InitialPath,
                                        ARequest.Filter);
  }
  QString PickSaveFile(QWidget* AParent, const TkqFilePickRequest& ARequest) override {
    // A dialog object rather than the static call, so that the accept mode and the default suffix
    // can be set; DefaultExt is added to a typed name that has no extension.
    QFileDialog dialog(AParent, ARequest.Caption, ARequest.InitialPath, ARequest.Filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(ARequest.DefaultExt);
    // Cancel, or an accept with nothing selected, gives the empty string the interface promises.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
  }
  QString PickFolder(QWidget* AParent, const TkqFilePickRequest& ARequest) override {
    const QString folder =
        QFileDialog::getExistingDirectory(AParent, ARequest.Caption, ARequest.InitialPath);
    // An empty result (cancel) stays empty, and a "/" is added only when it is missing: "/home/a"
    // becomes "/home/a/", and "/" stays "/".
    if (folder.isEmpty() || folder.endsWith(u'/')) return folder;
    return folder + u'/';
  }
};

TkqFilePickersDialogs gDialogs;
TkqFilePickers* gInstalled = nullptr;

}  // namespace

TkqFilePickers& FilePickers() {
  // The QFileDialog pickers serve whenever no picker is installed, including after
  // FilePickers_Install(nullptr).
  return gInstalled ? *gInstalled : gDialogs;
}

void FilePickers_Install(TkqFilePickers* APickers) {
  gInstalled = APickers;
}
