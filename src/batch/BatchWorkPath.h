#pragma once

// TBatchWorkPath: the work of one plug-in on one path, in a pool thread or the engine's; the end
// handler reads its results in the same thread once Execute has returned. It owns nothing it
// points to: the combination, the root's anchor and the run belong to the batch. The worker
// registration around a plug-in call lives in the calling thread.

#include <QString>
#include <exception>

#include "rtl/Classes.h"

class TBatchPluginProps;
class TkqFolderAnchor;
class TBatchRun;

// One path of a batch handed to one plug-in. Execute runs in a worker thread: it registers the
// calling thread so that the plug-in's callbacks find their plug-in and path, calls the
// plug-in's PluginWorkPath, reads the output path back, checks it and writes what went wrong
// to the batch log. The engine's end handler then takes UpdatedOutPath and the stop advices.
class TBatchWorkPath : public TObject {
 public:
  // ARootAnchor holds AOrgBatchRootPath open for the output check.
  TBatchWorkPath(const QString& APath, int AUpdatePathAtIndex, const QString& AOrgBatchRootPath,
                 const TkqFolderAnchor* ARootAnchor, TBatchPluginProps* ABatchPluginProps,
                 TBatchRun* ARun);
  QString ClassName() const override { return QStringLiteral("TBatchWorkPath"); }

  // Works on the path in the calling thread; raises nothing.
  void Execute();

  // The path handed in ended with "/".
  bool WorkedOnFolder() const { return FWorkedOnFolder; }

  // The path under which the item goes on; empty when it leaves the run.
  QString UpdatedOutPath;
  // The index of the path in the engine's path list.
  int UpdatePathAtIndex;
  // The plug-in's stop advices, passed on to the engine.
  bool PluginAdviseProjectBatchStop = false;
  bool PluginAdviseMainBatchStop = false;

 private:
  // Calls the plug-in; False, with the error written to the batch log, when it raised.
  bool CallPlugin(bool& AAdvisePathBatchStop);
  // True, with a batch-log entry, when the output path or an advice takes the path out.
  bool CheckWorkPathOutput(bool AAdvisePathBatchStop);
  // The plug-in's name and identifier as the entries quote them: "name" (StrID), control
  // characters written out.
  QString PluginNamed() const;
  // The batch-log entry's head: the halt line, the input path and the plug-in.
  QString EventHead() const;

  QString FOrgBatchRootPath;
  const TkqFolderAnchor* FRootAnchor;
  bool FWrongPathOutput_NonExisting = false;
  bool FWrongPathOutput_NonExisting_BecauseDeleted = false;
  bool FWrongPathOutput_RootChanged = false;
  QString FInPath;
  QString FOutPath;
  TBatchPluginProps* FBatchPluginProps;
  TBatchRun* FRun;
  bool FWorkedOnFolder;
};

// The message of an error caught as AError, whatever its type.
QString ExceptionMessage(const std::exception_ptr& AError);
