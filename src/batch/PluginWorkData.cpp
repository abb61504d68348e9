// Pushing batch data into a plug-in: a property's batch stream read and turned into the
// plug-in's setter calls.

#include "batch/PluginWorkData.h"

#include "batch/BatchLogSink.h"
#include "batch/PluginStoredLibInfo.h"
#include "foundation/AppGlobals.h"
#include "foundation/Errors.h"
#include "foundation/StreamValues.h"
#include "foundation/StringHelpers.h"
#include "rtl/RegularFiles.h"
#include "rtl/Streams.h"

namespace {

// Writes the text of a file property's batch stream to a new "propN.val" in the temp folder and
// gives its path; the file made goes to ATempFiles when given. A file that cannot be written is
// reported to the batch log and not left behind; its path is given all the same.
QString WritePropertyFile(const TPluginStoredLibInfo& ALib, const QString& APropName,
                          TMemoryStream& AStream, QList<TkqMadeFile>* ATempFiles) {
  TkqMadeFile file;
  if (WriteNewNumberedFile(kqAppDirTemp + QStringLiteral("prop"), QStringLiteral(".val"),
                           StreamReadStrUtf8Raw(AStream), file)) {
    if (ATempFiles) ATempFiles->append(file);
  } else {
    WriteBatchLog(QStringLiteral("  Property file could not be written.\r\n"
                                 "  Plugin path: \"%1\".\r\n"
                                 "  Property: \"%2\".\r\n"
                                 "  File path: \"%3\".\r\n")
                      .arg(StrEscapeControlChars(ALib.PluginPathName()),
                           StrEscapeControlChars(APropName), StrEscapeControlChars(file.Path)));
  }
  return file.Path;
}

}  // namespace

void SetPluginWorkData(TPluginStoredLibInfo& ALib, const QString& APropName,
                       TMemoryStream& AWorkStreamData, QList<TkqMadeFile>* ATempFiles) {
  const TPluginProperty& property =
      ALib.Properties().Find(APropName, QStringLiteral("Plugin work data could not be set"));
  TMemoryStream& stream = AWorkStreamData;
  switch (property.VisualPropType()) {
    case vtpChoiceSingle:
      ALib.DoPluginSetPropChoiceValue(APropName, StreamReadStrA(stream));
      break;
    case vtpChoiceMultiple: {
      const int count = StreamReadItemCount(stream);
      ALib.DoPluginSetPropChoiceValueCount(APropName, count);
      for (int i = 0; i < count; ++i)
        ALib.DoPluginSetPropChoiceValue(APropName, StreamReadStrA(stream));
      break;
    }
    case vptTextBoxes: {
      const int count = StreamReadItemCount(stream);
      for (int i = 0; i < count; ++i) {
        const QString textBoxID = StreamReadStrA(stream);
        ALib.DoPluginSetPropTextBoxValue(APropName, textBoxID, StreamReadStrUtf8(stream));
      }
      break;
    }
    case vptGrid: {
      const int count = StreamReadItemCount(stream);
      ALib.DoPluginSetPropGridValueCount(APropName, count);
      for (int i = 0; i < count; ++i) {
        const QString colID = StreamReadStrA(stream);
        StreamReadInt32(stream);  // the column index is not passed
        const int rowIdx = StreamReadInt32(stream);
        ALib.DoPluginSetPropGridValue(APropName, colID, rowIdx, StreamReadStrUtf8(stream));
      }
      break;
    }
    case vptFile:
      ALib.DoPluginSetPropFileValue(APropName,
                                    WritePropertyFile(ALib, APropName, stream, ATempFiles));
      break;
    case vptCustom:
      break;
    default:
      throw EkqParamOutOfValidRangeError(QStringLiteral("SetPluginWorkData"));
  }
  stream.SetPosition(0);
}
