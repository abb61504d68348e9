#pragma once

// Pushing a combination's batch data into its plug-in: the plug-in's setter calls of each
// property kind, and the files a file property's text goes to. The engine's thread, between the
// plug-in's work start and its work start done, while no worker runs.

#include <QList>
#include <QString>

#include "rtl/RegularFiles.h"

class TMemoryStream;
class TPluginStoredLibInfo;

// Reads a batch stream of ALib's property APropName from its position and makes the plug-in's
// setter calls of its kind; then rewinds the stream. A file property's text goes to a new
// "propN.val" in the temp folder, made where nothing stood and added to ATempFiles when given; a
// file that cannot be written is reported to the batch log and not kept (the plug-in still gets
// its path). A property ALib did not declare raises the not-found error; a stream that ends
// early, EReadError.
void SetPluginWorkData(TPluginStoredLibInfo& ALib, const QString& APropName,
                       TMemoryStream& AWorkStreamData, QList<TkqMadeFile>* ATempFiles = nullptr);
