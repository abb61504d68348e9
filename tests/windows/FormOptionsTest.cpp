// Tests of the options window against the option rows: every row's control on its page, its
// help, a user's change stored on OK, written to the options file and read back.

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QToolButton>
#include <map>
#include <variant>

#include "app/ProgramOptionRow.h"
#include "rtl/IniFile.h"
#include "windows/FormFrontFixture.h"

namespace {

class FormOptionsTest : public FormFrontTest {
 protected:
  QWidget& OpenOptions() {
    Action("ALI_Tools_Options")->trigger();
    QWidget* window = windows_.FormOptions();
    EXPECT_TRUE(window);
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    return *window;
  }
};

// An option's value as text, whatever its type.
QString ValueText(const TProgramOptions& AOptions, const TProgramOptionRow& ARow) {
  return std::visit(
      [&](auto AField) {
        const auto& value = AOptions.*AField;
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int>)
          return QString::number(value);
        else if constexpr (std::is_same_v<T, QString>)
          return value;
        else
          return value.ToQStringList().join(u'|');
      },
      ARow.Field);
}

// The longest run of a help text without placeholders or line breaks: what the help box shows
// of it whatever the placeholders become.
QString HelpFragment(const TkqlgNativeText& AHelp) {
  QString longest;
  for (const QString& part : QString::fromUtf16(AHelp.Value)
                                 .split(QRegularExpression(QStringLiteral("\\{[^}]*\\}|\r\n"))))
    if (part.size() > longest.size()) longest = part;
  return longest;
}

// Each row as a user meets it: its control and the one beside it on the row's page, both showing
// the row's help; a change there stored on OK, in the file under the row's section and key, and
// read back from it. Rows without a control are set as the program sets them.
TEST_F(FormOptionsTest, EveryOptionReachesItsControlTheFileAndBack) {
  ShowActive();
  TProgramOptions& options = module_.ProgramOptions();
  QWidget& window = OpenOptions();
  auto* pages = window.findChild<QTabWidget*>("pgcOptions");
  auto* help = window.findChild<QPlainTextEdit*>("memHelp");
  std::map<const TProgramOptionRow*, QString> expected;
  for (const TProgramOptionRow& row : ProgramOptionRows()) {
    if (row.Editor == TOptionEditor::None) continue;
    SCOPED_TRACE(row.Control.toString().toStdString());
    QWidget* page = window.findChild<QWidget*>(row.Tab.toString());
    QWidget* control = window.findChild<QWidget*>(row.Control.toString());
    ASSERT_TRUE(page && control);
    pages->setCurrentWidget(page);
    ASSERT_TRUE(page->isAncestorOf(control));
    QList<QWidget*> focusable = {control};
    if (row.Editor != TOptionEditor::CheckBox) {
      focusable << window.findChild<QWidget*>(row.Companion.toString());
      ASSERT_TRUE(focusable.last() && page->isAncestorOf(focusable.last()));
    }
    for (QWidget* widget : focusable) {
      window.findChild<QWidget*>("btnOK")->setFocus();
      EXPECT_EQ(help->toPlainText(), "No help available for this topic.");
      widget->setFocus();
      EXPECT_TRUE(help->toPlainText().contains(HelpFragment(row.Help)))
          << help->toPlainText().toStdString();
      if (row.Editor == TOptionEditor::NumberBar) {
        EXPECT_TRUE(help->toPlainText().contains(QStringLiteral("0 and %1").arg(row.Max)));
      }
    }

    control->setFocus();
    switch (row.Editor) {
      case TOptionEditor::CheckBox: {
        auto* box = static_cast<QCheckBox*>(control);
        EXPECT_EQ(box->isChecked(), row.In<bool>(options));
        QTest::keyClick(box, Qt::Key_Space);
        expected[&row] = QString::number(!row.In<bool>(options));
        break;
      }
      case TOptionEditor::NumberBar: {
        auto* edit = static_cast<QLineEdit*>(control);
        EXPECT_EQ(edit->text(), QString::number(row.In<int>(options)));
        edit->selectAll();
        QTest::keyClicks(edit, QString::number(row.In<int>(options) + 3));
        expected[&row] = QString::number(row.In<int>(options) + 3);
        break;
      }
      case TOptionEditor::ProjectPath: {
        auto* edit = static_cast<QLineEdit*>(control);
        EXPECT_EQ(edit->text(), row.In<QString>(options));
        expected[&row] = "/t/" + row.Key.toString() + ".tvx";
        edit->selectAll();
        QTest::keyClicks(edit, expected[&row]);
        break;
      }
      case TOptionEditor::None:
        break;
    }
  }
  window.findChild<QPushButton*>("btnOK")->click();
  ProcessMessages();
  ASSERT_FALSE(windows_.FormOptions());

  for (const TProgramOptionRow& row : ProgramOptionRows()) {
    if (row.Editor != TOptionEditor::None) {
      EXPECT_EQ(ValueText(options, row), expected[&row]) << row.Control.toString().toStdString();
    } else if (std::holds_alternative<TStringList TProgramOptions::*>(row.Field)) {
      row.In<TStringList>(options).SetText(QStringLiteral("/t/a.tvx\n/t/b.tvx"));
      expected[&row] = QStringLiteral("/t/a.tvx|/t/b.tvx");
    } else {
      row.In<QString>(options) = "/t/" + row.Key.toString() + ".tvx";
      expected[&row] = "/t/" + row.Key.toString() + ".tvx";
    }
  }
  ASSERT_TRUE(module_.SaveProgramOptions());

  const TMemIniFile file(home_.DocumentsRoot() + "config/options.ini");
  TProgramOptions read;
  read.LoadSharedFromIni(file);
  read.LoadProgramFromIni(file);
  for (const TProgramOptionRow& row : ProgramOptionRows()) {
    const QString key = row.Key.isEmpty() ? QStringLiteral("1") : row.Key.toString();
    EXPECT_TRUE(file.ValueExists(row.Section.toString(), key)) << key.toStdString();
    EXPECT_EQ(ValueText(read, row), expected[&row]) << key.toStdString();
  }
}

// The track bars end where their options do, the reopen list at 20 and the batch logs at 100:
// End and PageUp, pressed until nothing moves, reach that and no more, and OK stores it.
TEST_F(FormOptionsTest, TheTrackBarsStopAtTheirOptionsLimits) {
  ShowActive();
  QWidget& window = OpenOptions();
  auto* pages = window.findChild<QTabWidget*>("pgcOptions");
  const auto press = [](Qt::Key AKey) {
    QTest::keyClick(QApplication::focusWidget(), AKey);
    QCoreApplication::processEvents();
  };
  auto* reopen = window.findChild<QSlider*>("tbrReopenListSizeGP");
  reopen->setFocus(Qt::TabFocusReason);
  press(Qt::Key_End);
  EXPECT_EQ(reopen->value(), 20);
  EXPECT_EQ(window.findChild<QLineEdit*>("edtReopenListSizeGP")->text(), "20");

  pages->setCurrentWidget(window.findChild<QWidget*>("tsLogging"));
  auto* logs = window.findChild<QSlider*>("tbrLogCountLB");
  logs->setFocus(Qt::TabFocusReason);
  for (int previous = -1; logs->value() != previous;) {
    previous = logs->value();
    press(Qt::Key_PageUp);
  }
  EXPECT_EQ(logs->value(), 100);
  EXPECT_EQ(window.findChild<QLineEdit*>("edtLogCountLB")->text(), "100");

  press(Qt::Key_Return);
  ProcessMessages();
  ASSERT_FALSE(windows_.FormOptions());
  EXPECT_EQ(module_.ProgramOptions().ProjectReopenListSize(), 20);
  EXPECT_EQ(module_.ProgramOptions().BatchLogCount(), 100);
}

}  // namespace
