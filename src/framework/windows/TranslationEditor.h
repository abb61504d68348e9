#pragma once

// TkqTranslationEditor: the about box's Translation page. The native (en-us) translation files
// show read-only on the left; the files of the edited language show on the right, where the user
// changes, saves, syncs them with the native structure, or saves and switches the program to
// them. Its actions (find and replace included) serve every edit control of its window. Main
// thread only; the about box owns the page, the page owns its controls, actions and dialogs.

#include <QWidget>
#include <functional>

#include "localization/LanguageController.h"

class QAction;
class QLineEdit;
class QTimer;
class TkqRichEdit;
class TkqSearchReplace;
class TkqTabset;
struct TkqlgNativeText;

class TkqTranslationEditor : public QWidget {
  Q_OBJECT

 public:
  // Switches the running program to a language.
  using TkqChooseLanguage = std::function<void(const QString& ALanID)>;

  explicit TkqTranslationEditor(QWidget* AParent);
  ~TkqTranslationEditor() override;

  // The native tabs with the first loaded, and the edited side for ALanguage unless that is
  // the native language. The actions' shortcuts then work on every page of the window.
  void Init(TkqlgLanguageController& AController, const QString& ALanguage,
            TkqChooseLanguage AChooseLanguage);

  void TransNativeLoadFile(const QString& ARelPath);
  void TransNewLoadFile(const QString& ARelPath);
  // The three tabs of ALanID on the right, the first loaded; none for en-us or an empty id.
  void TransNewLoadLanguage(const QString& ALanID);
  // Enables the actions by the edited language and the window's focused edit.
  void TransUpdateActions();
  // The find and replace dialogs, searching the window's focused edit.
  TkqSearchReplace* SearchReplace() const { return FSearchReplace; }

  // Writes the right side's file; on failure says so and keeps the text marked modified.
  bool Save();
  // Save, then the program switches to the edited language.
  void Update();
  // Rebuilds the right side on the structure of the native file of the same tab; without that
  // file it says so and changes nothing.
  void Sync();
  // With unsaved changes on the right side: asks whether to save them. False when the user
  // cancels (or the save fails); the caller then stays where it is.
  bool AskSaveChanges();

  QString EditedLanguage() const { return FNewLinguaID; }
  TkqRichEdit* NativeEditor() const { return FreTranslationNative; }
  TkqRichEdit* NewEditor() const { return FreTranslationNew; }
  TkqTabset* NativeTabs() const { return FtabsetTranslationNative; }
  TkqTabset* NewTabs() const { return FtabsetTranslationNew; }

 private:
  QAction* AddAction(const char* AName, const QString& ACaption, const QString& AHint,
                     const QKeySequence& AShortcut);
  void BuildToolBar();
  QWidget* BuildSide(const char* APanel, const char* AHeading, const char* AEditor,
                     const char* ATabset, QLineEdit*& AHeadingEdit, TkqRichEdit*& AEditorRef,
                     TkqTabset*& ATabsetRef);
  void LoadInto(QLineEdit* AHeading, TkqRichEdit* AEditor, const QString& ARelPath);
  void NewOpen(bool AOfferNewFolder);
  void NewTabChanged(int AIndex);
  // A translation text of the page, placeholders filled.
  QString Text(const TkqlgNativeText& AText) const;
  // The window's focused widget, which keeps its focus while a dialog of the window is used.
  QWidget* ActiveControl() const;
  void EditAction(void (*AOperation)(QWidget*));

 protected:
  // Both sides are coloured as INI text from the first time the page shows.
  void showEvent(QShowEvent* AEvent) override;

 private:
  TkqlgLanguageController* FController = nullptr;
  TkqChooseLanguage FChooseLanguage;
  QString FNewLinguaID;  // the edited file's language (its metadata's Lingua_ID)
  int FNewTabIndex = -1;

  QLineEdit* FedtTranslationHeadingNative = nullptr;
  QLineEdit* FedtTranslationHeadingNew = nullptr;
  TkqRichEdit* FreTranslationNative = nullptr;
  TkqRichEdit* FreTranslationNew = nullptr;
  TkqTabset* FtabsetTranslationNative = nullptr;
  TkqTabset* FtabsetTranslationNew = nullptr;
  QAction* FALI_File_New = nullptr;
  QAction* FALI_File_Open = nullptr;
  QAction* FALI_File_Save = nullptr;
  QAction* FALI_File_Update = nullptr;
  QAction* FALI_Edit_Cut = nullptr;
  QAction* FALI_Edit_Copy = nullptr;
  QAction* FALI_Edit_Paste = nullptr;
  QAction* FALI_Edit_Delete = nullptr;
  QAction* FALI_Edit_SelectAll = nullptr;
  QAction* FALI_Edit_Undo = nullptr;
  QAction* FALI_Edit_Search_FindOpen = nullptr;
  QAction* FALI_Edit_Search_FindNext = nullptr;
  QAction* FALI_Edit_Search_ReplaceOpen = nullptr;
  QAction* FALI_Edit_Sync = nullptr;
  TkqSearchReplace* FSearchReplace = nullptr;
  QTimer* FUpdateTimer = nullptr;
  bool FUpdatingActions = false;
  bool FHighlighted = false;
};
