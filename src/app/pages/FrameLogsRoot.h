#pragma once

// TFrameLogsRoot: the logs page: the program's other logs ("Misc") and the batch logs
// ("Batches") in a tree, and the chosen log's text. Main thread only; the frame owns its controls.

#include "app/pages/FrameCommon.h"

class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The tree is read anew each time the page is about to be shown: the "*.log" files of the logs
// folder's "misc/" and "batches/" folders, each in the folder walk's order.
class TFrameLogsRoot : public TFrameCommon {
  Q_OBJECT

 public:
  // ALogsFolder ends with "/".
  explicit TFrameLogsRoot(const QString& ALogsFolder);

  void SoonShowFrame() override;
  void JustShownFrame() override;
  // AControl is the page's log viewer.
  bool IsViewer(const QWidget* AControl) const;

 private:
  // A group node and its logs, found in the logs folder's ASubFolder.
  QTreeWidgetItem* AddGroup(const QString& AText, const QString& ASubFolder, int AIndex);
  // Shows the chosen log: its path and its text (empty for a group or none).
  void tvLogsChange(QTreeWidgetItem* ANode);

  QString FLogsFolder;
  QLineEdit* FedtPath;
  QTreeWidget* FtvLogs;
  QPlainTextEdit* FmemLogs;
  QTreeWidgetItem* FBatchLogsNodeRef = nullptr;
  QTreeWidgetItem* FMiscLogsNodeRef = nullptr;
};
