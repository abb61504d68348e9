// TFrameLogsRoot: the tree of log files and the text of the chosen one.

#include "app/pages/FrameLogsRoot.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "rtl/StringList.h"

namespace {

const QString kMisc = QStringLiteral("Misc");
const QString kBatches = QStringLiteral("Batches");
constexpr int kTreeWidth = 250;
constexpr int kMemoMargin = 4;

// The names of the "*.log" files of AFolder, in the folder walk's order.
QStringList LogFileNames(const QString& AFolder) {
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
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("splSplitter"));
  FtvLogs = new QTreeWidget(splitter);
  FtvLogs->setObjectName(QStringLiteral("tvLogs"));
  FtvLogs->setHeaderHidden(true);
  FtvLogs->setIndentation(19);
  FmemLogs = new QPlainTextEdit(splitter);
  FmemLogs->setObjectName(QStringLiteral("memLogs"));
  FmemLogs->setReadOnly(true);
  FmemLogs->setLineWrapMode(QPlainTextEdit::NoWrap);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({kTreeWidth, 1000});
  layout->addWidget(FedtPath);
  layout->addWidget(splitter, 1);
  connect(FtvLogs, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* ANode) { tvLogsChange(ANode); });
}

QTreeWidgetItem* TFrameLogsRoot::AddGroup(const QString& AText, const QString& ASubFolder,
                                          int AIndex) {
  QStyle* style = QApplication::style();
  auto* group = new QTreeWidgetItem(QStringList{AText});
  group->setIcon(0, style->standardIcon(QStyle::SP_DirIcon));
  group->setData(0, Qt::UserRole, ASubFolder);
  const QIcon logIcon = style->standardIcon(QStyle::SP_FileIcon);  // read once, not per log
  for (const QString& name : LogFileNames(FLogsFolder + ASubFolder)) {
    auto* log = new QTreeWidgetItem(group, QStringList{name});
    log->setIcon(0, logIcon);
  }
  FtvLogs->insertTopLevelItem(AIndex, group);
  group->setExpanded(true);
  return group;
}

void TFrameLogsRoot::SoonShowFrame() {
  FtvLogs->setUpdatesEnabled(false);
  FtvLogs->clear();
  FBatchLogsNodeRef = AddGroup(kBatches, QStringLiteral("batches/"), 0);
  FMiscLogsNodeRef = AddGroup(kMisc, QStringLiteral("misc/"), 0);
  FtvLogs->setUpdatesEnabled(true);
  QTreeWidgetItem* first = FMiscLogsNodeRef->child(0);
  FtvLogs->setCurrentItem(first ? first : FMiscLogsNodeRef);
}

void TFrameLogsRoot::JustShownFrame() {
  FmemLogs->document()->setDocumentMargin(kMemoMargin);
}

void TFrameLogsRoot::tvLogsChange(QTreeWidgetItem* ANode) {
  QTreeWidgetItem* group = ANode ? ANode->parent() : nullptr;
  const QString path =
      group ? FLogsFolder + group->data(0, Qt::UserRole).toString() + ANode->text(0) : QString();
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    FedtPath->clear();
    FmemLogs->clear();
    return;
  }
  FedtPath->setText(path);
  FmemLogs->setPlainText(FileLoadText(path));
}

bool TFrameLogsRoot::IsViewer(const QWidget* AControl) const {
  return AControl && AControl == FmemLogs;
}
