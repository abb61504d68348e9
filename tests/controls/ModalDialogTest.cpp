// Tests of the modal dialogs run on the heap (TkqModalDialog): the print and string editor dialogs
// end as cancelled when their parent goes while they are open (the editor that opened them closed
// meanwhile), and nothing is freed twice.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPrinter>
#include <QTimer>
#include <functional>

#include "controls/Printing.h"
#include "controls/StrEditorDialog.h"
#include "testutil/CaseName.h"

namespace {

using CaseNames::PrintTo;

struct TModalCase {
  const char* Name;
  // Runs the dialog over AParent: True when it was accepted.
  std::function<bool(QWidget* AParent)> Run;
};

const TModalCase kDialogs[] = {
    {"Print", [](QWidget* AParent) { return PrintDialogs().Print(AParent, DefaultPrinter()); }},
    {"StrEditor",
     [](QWidget* AParent) {
       QString text = QStringLiteral("kept");
       const bool accepted =
           TkqStrEditorDialog::Execute(AParent, "Edit", "OK", "Cancel", text, QFont(), false);
       return accepted || text != QStringLiteral("kept");
     }},
};

class ModalDialogTest : public testing::TestWithParam<TModalCase> {};

TEST_P(ModalDialogTest, AParentGoneWhileItIsOpenEndsItAsCancelled) {
  const QPointer<QWidget> parent = new QWidget;
  parent->show();
  QTimer meanwhile;
  QObject::connect(&meanwhile, &QTimer::timeout, [&] {
    if (!QApplication::activeModalWidget()) return;
    meanwhile.stop();
    delete parent.data();
  });
  meanwhile.start(5);
  EXPECT_FALSE(GetParam().Run(parent));
  EXPECT_TRUE(parent.isNull());
  EXPECT_FALSE(QApplication::activeModalWidget());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ModalDialogTest, testing::ValuesIn(kDialogs), TCaseName());

}  // namespace
