// Tests of the platform's pickers: one whose parent goes while it is open (the editor that asked
// closed meanwhile) ends as cancelled, and nothing is freed twice; the answer of one chosen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "framework/windows/FilePickers.h"
#include "testutil/CaseName.h"
#include "testutil/QtPrint.h"

namespace {

using CaseNames::PrintTo;

struct TPickerCase {
  const char* Name;
  std::function<QString(QWidget* AParent, const QString& AFolder)> Ask;
  const char* Chosen;  // in the folder: an existing file, a new one, or the folder itself (empty)
};

const TPickerCase kPickers[] = {
    {"SelectDirectory",
     [](QWidget* AParent, const QString& AFolder) {
       return FilePickers().SelectDirectory(AParent, "Folder", false, AFolder);
     },
     ""},
    {"OpenFile",
     [](QWidget* AParent, const QString& AFolder) {
       return FilePickers().OpenFile(AParent, "Text (*.txt)|*.txt", "txt", AFolder);
     },
     "existing.txt"},
    {"SaveFile",
     [](QWidget* AParent, const QString& AFolder) {
       return FilePickers().SaveFile(AParent, "Text (*.txt)|*.txt", "txt", AFolder);
     },
     "new.txt"},
};

class FilePickersTest : public testing::TestWithParam<TPickerCase> {
 protected:
  // Runs AOnOpen once the picker is open.
  void WhenOpen(std::function<void(QFileDialog&)> AOnOpen) {
    QObject::connect(&timer_, &QTimer::timeout, [this, AOnOpen] {
      auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!picker) return;
      timer_.stop();
      AOnOpen(*picker);
    });
    timer_.start(5);
  }

  QTemporaryDir dir_;
  QTimer timer_;
};

TEST_P(FilePickersTest, AParentGoneWhileItIsOpenEndsItAsCancelled) {
  const QPointer<QWidget> parent = new QWidget;
  parent->show();
  WhenOpen([&parent](QFileDialog&) { delete parent.data(); });
  EXPECT_EQ(GetParam().Ask(parent, dir_.path()), QString());
  EXPECT_TRUE(parent.isNull());
  EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST_P(FilePickersTest, TheChosenPathIsTheAnswer) {
  QWidget parent;
  parent.show();
  QFile(dir_.filePath(QStringLiteral("existing.txt"))).open(QIODevice::WriteOnly);
  const QString chosen =
      *GetParam().Chosen ? dir_.filePath(QString::fromLatin1(GetParam().Chosen)) : dir_.path();
  WhenOpen([&chosen](QFileDialog& APicker) {
    APicker.selectFile(chosen);
    static_cast<QDialog&>(APicker).accept();
  });
  EXPECT_EQ(GetParam().Ask(&parent, dir_.path()), chosen);
}

INSTANTIATE_TEST_SUITE_P(Pickers, FilePickersTest, testing::ValuesIn(kPickers), TCaseName());

}  // namespace
