#pragma once

// TPluginInternal_ZipCompress, the built-in that packs each file or folder it is handed into a ZIP
// archive beside it. No settings and no shared state: every call writes its own archive.

#include <QString>

#include "batch/PluginInternal.h"

// "ZipCompress": a file 'a.txt' becomes 'a.txt.zip', a folder 'pics/' becomes 'pics.zip' with
// the regular files directly inside it (links, pipes, sockets and devices are left out with a
// line in the batch log); an existing archive is added to. The archive joins the batch for the
// later combinations. A file that is no regular file, or a path through a link, is reported.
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
