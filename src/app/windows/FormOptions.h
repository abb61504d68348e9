#pragma once

// TFormOptions: the options window, which edits the user-facing program options and stores
// them on OK. Its controls are built from the rows of ProgramOptionRows. Main thread only; the
// application owns the window, which frees itself when closed.

#include <vector>

#include "framework/windows/FormGenericStructEx.h"

class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TProgramOptions;
class TkqEdtLinked;
struct TProgramOptionRow;

class TFormOptions : public TkqFormGenericStructEx {
  Q_OBJECT

 public:
  // The active page under "pgcOptions.ActivePageIndex" in the window's section.
  void SaveMiscGUI(const QString& AIniFileNamePath) override;
  void LoadMiscGUI(const QString& AIniFileNamePath) override;
  void LanguageCulture_SetNativeOnce() override;
  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;

 protected:
  void BuildForm() override;
  void FormCreate() override;

 private:
  // An option's control and the control beside it (track bar, browse button).
  struct TOptionControl {
    const TProgramOptionRow* Row;
    QWidget* Control;
    QWidget* Companion = nullptr;
    TkqEdtLinked* Link = nullptr;  // a number's link to its track bar, a child of the edit
  };

  void BuildPages(QTabWidget* APages);
  void AddOptionControl(const TProgramOptionRow& ARow, QWidget* APage, QFormLayout* AForm);
  void LoadOptionControl(const TOptionControl& AControl) const;
  void StoreOptionControl(const TOptionControl& AControl) const;
  const TOptionControl* FindOptionControl(const QWidget* AWidget) const;
  void btnOKClick();
  void btnDefaultProjectGPClick(QLineEdit* AEdit);
  void FocusPageControl();
  // The dynamic help for the focused control.
  void OnEnterExit(QWidget* AControl);
  TProgramOptions& Options() const;

  QTabWidget* FpgcOptions = nullptr;
  QPlainTextEdit* FmemHelp = nullptr;
  std::vector<TOptionControl> FOptionControls;  // in the rows' order
};
