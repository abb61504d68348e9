#pragma once

// TkqFormAbout: the about box: product, version, maker and address at the top, and the pages
// Credits, Translation (the translation editor), Data (facts about the program and the
// computer, saved, printed or collected with the settings and log for support) and Logs (the
// program log). Main thread only; the window owns its controls.

#include "framework/windows/FormGenericStructEx.h"

class QLabel;
class QTabWidget;
class TkqRichEdit;
class TkqStringGridView;
class TkqTranslationEditor;

class TkqFormAbout : public TkqFormGenericStructEx {
  Q_OBJECT

 public:
  // Saves the data grid as data.html and copies the settings and the log into AFolder (ending
  // with "/").
  void CollectData(const QString& AFolder);
  // Asks for a folder and collects into it.
  void btnCollectDataClick();
  TkqTranslationEditor* TranslationEditor() const { return FTranslationEditor; }

  void SaveMiscGUI(const QString& AIniFileNamePath) override;
  void LoadMiscGUI(const QString& AIniFileNamePath) override;
  void LanguageCulture_SetNativeOnce() override;
  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;

 protected:
  void BuildForm() override;
  void FormCreate() override;
  // An unsaved translation is saved, dropped or kept open, as the user answers.
  void closeEvent(QCloseEvent* AEvent) override;

 private:
  // The window, its pages and buttons: the controls whose texts are translated. The data,
  // the headings and the translation editor's tabs show data and stay as they are.
  QList<QWidget*> TranslatedControls();
  QWidget* BuildDataPage();
  void FillDataGrid();
  void btnSaveClick();
  void btnPrintClick();

  QLabel* FLabelSum = nullptr;
  QLabel* FLabelCop = nullptr;
  QLabel* FLabelDis = nullptr;
  QLabel* FLabelUrl = nullptr;
  QTabWidget* FpgcAbout = nullptr;
  TkqRichEdit* FreCredits = nullptr;
  TkqRichEdit* FreLogs = nullptr;
  TkqStringGridView* FsgData = nullptr;
  TkqTranslationEditor* FTranslationEditor = nullptr;
};

// The about box's credits: who made the program and the outside projects it uses.
QString AboutCreditsText();
