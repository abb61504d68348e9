#pragma once

// TFormOptions: the options window, which edits the user-facing program options and stores
// them on OK. Main thread only; the application owns the window, which frees itself when closed.

#include "framework/windows/FormGenericStructEx.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QSlider;
class QTabWidget;
class TProgramOptions;
class TkqEdtLinked;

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
  void BuildPages(QTabWidget* APages);
  void btnOKClick();
  void btnDefaultProjectGPClick();
  void FocusPageControl();
  // The dynamic help for the focused control.
  void OnEnterExit(QWidget* AControl);
  TProgramOptions& Options() const;

  QTabWidget* FpgcOptions = nullptr;
  QLineEdit* FedtDefaultProjectGP = nullptr;
  QCheckBox* FchkLoadLastProjectGP = nullptr;
  QLineEdit* FedtReopenListSizeGP = nullptr;
  QSlider* FtbrReopenListSizeGP = nullptr;
  QCheckBox* FchkWindowsVU = nullptr;
  QCheckBox* FchkToolbarsVU = nullptr;
  QCheckBox* FchkMiscVU = nullptr;
  QCheckBox* FchkHumanSafeModeSB = nullptr;
  QLineEdit* FedtLogCountLB = nullptr;
  QSlider* FtbrLogCountLB = nullptr;
  QPlainTextEdit* FmemHelp = nullptr;
  TkqEdtLinked* FReopenListSizeLink = nullptr;  // children of their edits
  TkqEdtLinked* FLogCountLink = nullptr;
};
