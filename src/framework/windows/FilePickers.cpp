// The platform's folder and file dialogs, and the registration of the pickers in use.

#include "framework/windows/FilePickers.h"

#include <QFileDialog>
#include <QStringList>

#include "controls/ModalDialog.h"

namespace {

// The path the user chose in a picker, or empty.
QString Chosen(TkqModalDialog<QFileDialog>& ADialog) {
  // A dialog that was not accepted gives an empty text. Of the selected paths only the first is
  // taken, and value(0) on an empty list also gives an empty text.
  return ADialog.Accepted() ? ADialog->selectedFiles().value(0) : QString();
}

// The platform implementation. Each picker wraps a new QFileDialog in a TkqModalDialog and reads
// the answer through Chosen.
class TkqFilePickersDialogs : public TkqFilePickers {
 public:
  QString SelectDirectory(QWidget* AParent, const QString& ACaption, bool AShowFiles,
                          const QString& AInitialDir) override {
    TkqModalDialog dialog(new QFileDialog(AParent, ACaption, AInitialDir));
    dialog->setFileMode(QFileDialog::Directory);
    // ShowDirsOnly is set exactly when files are not to be listed.
    dialog->setOption(QFileDialog::ShowDirsOnly, !AShowFiles);
    return Chosen(dialog);
  }
  QString OpenFile(QWidget* AParent, const QString& AFilter, const QString& ADefaultExt,
                   const QString& AInitialDir) override {
    return Run(AParent, QFileDialog::AcceptOpen, AFilter, ADefaultExt, AInitialDir);
  }
  QString SaveFile(QWidget* AParent, const QString& AFilter, const QString& ADefaultExt,
                   const QString& AInitialDir) override {
    return Run(AParent, QFileDialog::AcceptSave, AFilter, ADefaultExt, AInitialDir);
  }

 private:
  // Shared by OpenFile and SaveFile. The caption stays empty, and the "|" filter is turned into
  // Qt's form before the dialog sees it.
  static QString Run(QWidget* AParent, QFileDialog::AcceptMode AMode, const QString& AFilter,
                     const QString& ADefaultExt, const QString& AInitialDir) {
    TkqModalDialog dialog(
        new QFileDialog(AParent, QString(), AInitialDir, FilePickerFilterToQt(AFilter)));
    dialog->setAcceptMode(AMode);
    // Opening demands a file that already exists, while saving accepts any name.
    dialog->setFileMode(AMode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                         : QFileDialog::AnyFile);
    // With ".html", a typed name "report" comes back as "report.html", because Qt drops the
    // leading dot and adds the suffix only to names without one.
    dialog->setDefaultSuffix(ADefaultExt);
    return Chosen(dialog);
  }
};

// The fallback that FilePickers returns while nothing is registered.
TkqFilePickersDialogs PlatformPickers;
// Not owned. A registered object must stay alive until nullptr or another object is registered.
TkqFilePickers* RegisteredPickers = nullptr;

}  // namespace

TkqFilePickers& FilePickers() {
  return RegisteredPickers ? *RegisteredPickers : PlatformPickers;
}

void FilePickers_Register(TkqFilePickers* APickers) {
  RegisteredPickers = APickers;
}

QString FilePickerFilterToQt(const QString& AFilter) {
  const QStringList parts = AFilter.split(u'|');
  QStringList filters;
  // Parts are read in pairs, so a lone trailing part is skipped. For example, "Text
  // (*.a;*.b)|*.a;*.b" cuts the description at its last "(" to "Text", turns the patterns into
  // "*.a *.b" and gives "Text (*.a *.b)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    const qsizetype open = description.lastIndexOf(u'(');
    if (open >= 0) description.truncate(open);
    filters << description.trimmed() + QStringLiteral(" (") +
                   QString(parts[i + 1]).replace(u';', u' ') + u')';
  }
  // An empty AFilter splits into one part, which forms no pair, so the result is an empty text.
  return filters.join(QStringLiteral(";;"));
}
