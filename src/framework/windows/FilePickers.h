#pragma once

// TkqFilePickers: the folder and file pickers every window asks, behind one small interface so
// tests can answer them. Main thread only; the registered pickers are not owned.

#include <QString>

class QWidget;

// A filter is written "Text (*.a;*.b)|*.a;*.b|Other (*.c)|*.c": pairs of a description and its
// patterns. Every picker returns the chosen path, or an empty text when the user cancelled. A
// picker runs its own event loop: whatever the caller holds may go meanwhile, the parent too,
// which takes the picker along as cancelled.
class TkqFilePickers {
 public:
  virtual ~TkqFilePickers() = default;

  // A folder, without a trailing "/"; with AShowFiles the picker lists files too. It starts in
  // AInitialDir (empty: where the platform's dialog starts).
  virtual QString SelectDirectory(QWidget* AParent, const QString& ACaption, bool AShowFiles,
                                  const QString& AInitialDir) = 0;
  // An existing file to read.
  virtual QString OpenFile(QWidget* AParent, const QString& AFilter, const QString& ADefaultExt,
                           const QString& AInitialDir) = 0;
  // A file to write (an existing one is replaced after the picker's own question).
  virtual QString SaveFile(QWidget* AParent, const QString& AFilter, const QString& ADefaultExt,
                           const QString& AInitialDir) = 0;
};

// The pickers in use: the registered ones, else the platform's dialogs.
TkqFilePickers& FilePickers();
// Registers the pickers to use (not owned); nullptr returns to the platform's dialogs.
void FilePickers_Register(TkqFilePickers* APickers);

// The Qt form of a filter: "Text (*.a *.b);;Other (*.c)".
QString FilePickerFilterToQt(const QString& AFilter);
