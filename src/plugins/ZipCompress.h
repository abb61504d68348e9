#pragma once

// TPluginInternal_ZipCompress, the built-in that packs each file or folder it is handed into a ZIP
// archive beside it. No settings and no shared state: every call writes its own archive.

#include <QString>
#include <QStringList>

#include "batch/PluginInternal.h"

// "ZipCompress": a file 'a.txt' becomes 'a.txt.zip', a folder 'pics/' becomes 'pics.zip' with
// the files directly inside it; the archive joins the batch for the later combinations.
class TPluginInternal_ZipCompress : public TPluginInternal {
 public:
  QString ClassName() const override { return QStringLiteral("TPluginInternal_ZipCompress"); }
  const TPluginInfo* PluginReturnInfo() override;
  // Writes the archive and asks the host to add it to the batch; the path goes on as it was.
  void PluginWorkPath(const TPluginPassedReadInProps* PluginPassedReadInProps,
                      TPluginPassedWriteOutProps* PluginPassedWriteOutProps) override;
};

// Registers the plug-in in InternalPluginTypes.
void PluginCore_ZipCompress_Initialize();

// Adds the files ANames of the folder ABaseFolder (ending in "/") to the archive AArchive,
// deflated, under their names; an existing archive is opened and added to, an entry of the same
// name replaced. No names and no archive: nothing is written. Raises EkqOperationNotPossible
// with libzip's reason when the archive cannot be opened or written.
void ZipAddFiles(const QString& AArchive, const QString& ABaseFolder, const QStringList& ANames);
