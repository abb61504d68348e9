#pragma once

// TkqFilePickers: the one way windows ask the user for a file or a folder, so tests can answer
// instead of a dialog. Main thread only; the installed picker is not owned.

#include <QString>

class QWidget;

// What a file dialog is asked: its caption, the filter ("Name (*.ext)", several joined by
// ";;"), the default extension (without "."; added to a typed name that has none) and the
// folder or file it starts at.
struct TkqFilePickRequest {
  QString Caption;
  QString Filter;
  QString DefaultExt;
  QString InitialPath;
};

// Asks for a file to open, a file to save or a folder; each returns the chosen path, or an
// empty string when the user cancels. A folder comes back with a trailing "/".
class TkqFilePickers {
 public:
  virtual ~TkqFilePickers() = default;
  virtual QString PickOpenFile(QWidget* AParent, const TkqFilePickRequest& ARequest) = 0;
  virtual QString PickSaveFile(QWidget* AParent, const TkqFilePickRequest& ARequest) = 0;
  virtual QString PickFolder(QWidget* AParent, const TkqFilePickRequest& ARequest) = 0;
};

// The installed picker: the QFileDialog one unless another was installed.
TkqFilePickers& FilePickers();
// Installs APickers (nullptr: the QFileDialog one again). The caller keeps it alive while
// installed.
void FilePickers_Install(TkqFilePickers* APickers);
