#pragma once

// TFrameLogsRoot: the logs page: the program's other logs ("Misc") and the batch logs
// ("Batches") in a tree, and the chosen log's text. Main thread only; the frame owns its controls.

#include "app/frames/FrameCommon.h"

class QLineEdit;
class QPlainTextEdit;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

// The tree is read anew each time the page is about to be shown: the "*.log" files of the logs
// folder's "misc/" folder in the folder walk's order, and of its "batches/" folder newest first
// (their names begin with the batch's start). The log shown stays shown; a batch log that is
// new since the page was last shown is shown instead, and without either the newest batch log,
// the first other log or "Misc". The tree is as wide as its longest name needs.
class TFrameLogsRoot : public TFrameCommon {
  Q_OBJECT

 public:
  // ALogsFolder ends with "/".
  explicit TFrameLogsRoot(const QString& ALogsFolder);

  void SoonShowFrame() override;
  void JustShownFrame() override;
  // AControl is the page's log viewer.
  bool IsViewer(const QWidget* AControl) const;
  // Shows the log APath when the tree lists it.
  void SelectLog(const QString& APath);

 private:
  // A group node and its logs, found in the logs folder's ASubFolder (newest first with
  // ANewestFirst).
  QTreeWidgetItem* AddGroup(const QString& AText, const QString& ASubFolder, int AIndex,
                            bool ANewestFirst);
  // The node of the log APath; nullptr when the tree does not list it.
  QTreeWidgetItem* LogNode(const QString& APath) const;
  QString LogPath(const QTreeWidgetItem* ANode) const;
  // The tree's pane as wide as its names need, up to half the page.
  void FitTreeWidth();
  // Shows the chosen log: its path and its text (empty for a group or none).
  void tvLogsChange(QTreeWidgetItem* ANode);

  QString FLogsFolder;
  QLineEdit* FedtPath;
  QTreeWidget* FtvLogs;
  QPlainTextEdit* FmemLogs;
  QTreeWidgetItem* FBatchLogsNodeRef = nullptr;
  QTreeWidgetItem* FMiscLogsNodeRef = nullptr;
  QSplitter* FsplSplitter;
  QString FNewestBatchLog;  // the newest batch log when the page was last shown
};
