// TFrameLogsRoot: the tree of log files and the text of the chosen one.

#include "app/pages/FrameLogsRoot.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/StyleIcons.h"
#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "rtl/StringList.h"

namespace {

// Group captions shown as the two top-level nodes; they are not among any translated controls.
const QString kMisc = QStringLiteral("Misc");
const QString kBatches = QStringLiteral("Batches");
// The tree pane's starting width; FitTreeWidth also uses it as the smallest cap on how wide the
// tree may grow.
constexpr int kTreeWidth = 250;
constexpr int kMemoMargin = 4;

// The names of the "*.log" files of AFolder, in the folder walk's order.
QStringList LogFileNames(const QString& AFolder) {
  // The walk's counters are required out-arguments and are ignored; only the collected names are
  // copied out.
  TStringList names;
  int files = 0, folders = 0, deleted = 0;
  FolderWalk(AFolder, false, QStringLiteral("*.log"), nullptr, &names, false, true, false, false,
             false, files, folders, deleted, true);
  QStringList result;
  for (int i = 0; i < names.Count(); ++i) result << names[i];
  return result;
}

}  // namespace

TFrameLogsRoot::TFrameLogsRoot(const QString& ALogsFolder) : FLogsFolder(ALogsFolder) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FedtPath = new QLineEdit(this);
  FedtPath->setObjectName(QStringLiteral("edtPath"));
  FedtPath->setReadOnly(true);
  FsplSplitter = new QSplitter(Qt::Horizontal, this);
  FsplSplitter->setObjectName(QStringLiteral("splSplitter"));
  FtvLogs = new QTreeWidget(FsplSplitter);
  FtvLogs->setObjectName(QStringLiteral("tvLogs"));
  FtvLogs->setHeaderHidden(true);
  FtvLogs->setIndentation(19);
  // A name longer than the pane can hold scrolls rather than being cut.
  FtvLogs->header()->setStretchLastSection(false);
  FmemLogs = new QPlainTextEdit(FsplSplitter);
  FmemLogs->setObjectName(QStringLiteral("memLogs"));
  FmemLogs->setReadOnly(true);
  FmemLogs->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Stretch factor 1 gives the text pane all extra width on resize. The 1000 in setSizes is only a
  // starting share beside the tree's 250.
  FsplSplitter->setStretchFactor(1, 1);
  FsplSplitter->setSizes({kTreeWidth, 1000});
  layout->addWidget(FedtPath);
  layout->addWidget(FsplSplitter, 1);
  // Only the new current item matters; Qt's previous-item argument is dropped.
  connect(FtvLogs, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* ANode) { tvLogsChange(ANode); });
}

// Each group keeps its subfolder in Qt::UserRole, which LogPath joins as logs folder + subfolder +
// log name. ANewestFirst reverses the walk's order.
QTreeWidgetItem* TFrameLogsRoot::AddGroup(const QString& AText, const QString& ASubFolder,
                                          int AIndex, bool ANewestFirst) {
  QStyle* style = QApplication::style();
  auto* group = new QTreeWidgetItem(QStringList{AText});
  group->setIcon(0, StyleStandardIcon(*style, QStyle::SP_DirIcon));
  group->setData(0, Qt::UserRole, ASubFolder);
  const QIcon logIcon = StyleStandardIcon(*style, QStyle::SP_FileIcon);  // read once, not per log
  QStringList names = LogFileNames(FLogsFolder + ASubFolder);
  if (ANewestFirst) std::reverse(names.begin(), names.end());
  for (const QString& name : names) {
    auto* log = new QTreeWidgetItem(group, QStringList{name});
    log->setIcon(0, logIcon);
  }
  FtvLogs->insertTopLevelItem(AIndex, group);
  group->setExpanded(true);
  return group;
}

void TFrameLogsRoot::SoonShowFrame() {
  // The shown log's path is taken before clear() destroys every item. Paths survive the rebuild;
  // item pointers do not.
  const QString shown = LogPath(FtvLogs->currentItem());
  FtvLogs->setUpdatesEnabled(false);
  FtvLogs->clear();
  // Both groups are inserted at index 0, so Misc, inserted second, ends up above Batches.
  FBatchLogsNodeRef = AddGroup(kBatches, QStringLiteral("batches/"), 0, true);
  FMiscLogsNodeRef = AddGroup(kMisc, QStringLiteral("misc/"), 0, false);
  FtvLogs->setUpdatesEnabled(true);
  // The first child of Batches after the reversal; null when there are no batch logs, which makes
  // newestPath empty.
  QTreeWidgetItem* newest = FBatchLogsNodeRef->child(0);
  const QString newestPath = LogPath(newest);
  // A newest batch log different from the last rebuild's wins, so a new batch's log is shown.
  // Otherwise the previously shown log is reselected by path.
  QTreeWidgetItem* select = newestPath != FNewestBatchLog ? newest : LogNode(shown);
  FNewestBatchLog = newestPath;
  // Takes the first non-null of: newest batch log, first misc log, then the Misc group node
  // itself.
  for (QTreeWidgetItem* fallback : {newest, FMiscLogsNodeRef->child(0), FMiscLogsNodeRef})
    if (!select) select = fallback;
  FtvLogs->setCurrentItem(select);
  FitTreeWidth();
}

void TFrameLogsRoot::SelectLog(const QString& APath) {
  if (QTreeWidgetItem* node = LogNode(APath)) FtvLogs->setCurrentItem(node);
}

// Top-level groups have no parent and give an empty path. A log "a.log" under Batches gives
// FLogsFolder + "batches/a.log".
QString TFrameLogsRoot::LogPath(const QTreeWidgetItem* ANode) const {
  const QTreeWidgetItem* group = ANode ? ANode->parent() : nullptr;
  return group ? FLogsFolder + group->data(0, Qt::UserRole).toString() + ANode->text(0) : QString();
}

// Misc is searched before Batches; a null group (before the first rebuild) is skipped.
QTreeWidgetItem* TFrameLogsRoot::LogNode(const QString& APath) const {
  for (const QTreeWidgetItem* group : {FMiscLogsNodeRef, FBatchLogsNodeRef})
    for (int i = 0; group && i < group->childCount(); ++i)
      if (LogPath(group->child(i)) == APath) return group->child(i);
  return nullptr;
}

void TFrameLogsRoot::FitTreeWidth() {
  const QList<int> sizes = FsplSplitter->sizes();
  const int total = sizes.value(0) + sizes.value(1);
  // Before the splitter is shown and laid out, the pane sizes sum to 0. SoonShowFrame runs before
  // the first show(), so that first fit is skipped.
  if (!FsplSplitter->isVisible() || total <= 0) return;  // not laid out yet
  FtvLogs->resizeColumnToContents(0);
  const int wanted = FtvLogs->columnWidth(0) + 2 * FtvLogs->frameWidth() +
                     FtvLogs->verticalScrollBar()->sizeHint().width();
  // The tree grows to fit its names but never shrinks. It is capped at half the total or
  // kTreeWidth, whichever is larger. For example, total 1000, current 250, wanted 600 gives
  // min(600, 500) = 500.
  const int tree = std::min(std::max(sizes.value(0), wanted), std::max(total / 2, kTreeWidth));
  if (tree != sizes.value(0)) FsplSplitter->setSizes({tree, total - tree});
}

void TFrameLogsRoot::JustShownFrame() {
  // Applied after the frame is shown, together with the other measuring work of JustShownFrame.
  FmemLogs->document()->setDocumentMargin(kMemoMargin);
}

void TFrameLogsRoot::tvLogsChange(QTreeWidgetItem* ANode) {
  const QString path = LogPath(ANode);
  // A group node, or a log file deleted since the rebuild, clears both the path and the text.
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    FedtPath->clear();
    FmemLogs->clear();
    return;
  }
  FedtPath->setText(path);
  FmemLogs->setPlainText(FileLoadText(path));
}

bool TFrameLogsRoot::IsViewer(const QWidget* AControl) const {
  // A null control never matches, even while the viewer exists.
  return AControl && AControl == FmemLogs;
}
