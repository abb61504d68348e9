#pragma once

// TFrontProjectCommands: the main window's own project commands, which the application module
// uses for the project named on the command line while the window exists. Main thread only;
// the window implements it and outlives its registration.

#include <QString>

class TFrontProjectCommands {
 public:
  // Offers to save changes, then closes the project; False when the user cancels.
  virtual bool ExitProject(bool ADataOnly) = 0;
  // Opens the project and shows it. False when it could not be read: the error was shown and
  // a new project is open.
  virtual bool LoadProject(const QString& AFilePathName, bool AMakeNewProject) = 0;
  // The Start action: the folder checks, then the whole batch. False when the checks failed.
  virtual bool StartBatch() = 0;

 protected:
  ~TFrontProjectCommands() = default;
};
