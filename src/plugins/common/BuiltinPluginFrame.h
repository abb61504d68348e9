#pragma once

// What the built-in plug-ins share: the common part of their information records, the error
// guard of their work on a path, the output path, the settings and checks of grid properties,
// and the reading and rewriting of text files below the batch root.

#include <brindle/plugin.h>

#include <QString>
#include <QStringList>
#include <vector>

#include "batch/PluginHostCallbacks.h"
#include "foundation/Files.h"
#include "rtl/Exception.h"

class TkqDeferredCloses;

// What sets one built-in apart in its information record.
struct TBuiltinPluginFacts {
  const char16_t* StrID;  // "kestrune_" + PluginName
  const char16_t* PluginName;
  const char16_t* PluginDesc;
  const char16_t* PluginVersion;
  TPluginCategory PluginCategory = pcMiscellaneous;
  uint32_t CanWorkCategory = cwcFiles;
  uint32_t ReleaseState = rsStable;
  const char16_t* SuggestedExts = u"";
  const char16_t* CanLaunchFilesSep = u"";
  const char16_t* CanLaunchFilesList = u"";
  const char16_t* HasLogo = u"";
};

// The information record of a built-in: the maker's texts, no multi-threading claim and the
// dynamic loading scheme, with AFacts for the rest.
constexpr TPluginInfo BuiltinPluginInfo(const TBuiltinPluginFacts& AFacts) {
  return TPluginInfo{
      .StrID = AFacts.StrID,
      .Author = u"Kestrune Software",
      .CopyRight = u"Copyright (c) Kestrune Software",
      .PluginName = AFacts.PluginName,
      .PluginDesc = AFacts.PluginDesc,
      .HasCompany = u"Kestrune Software",
      .HasEmail = u"support@kestrune.example",
      .HasUrl = u"https://www.kestrune.example",
      .CanLaunchFilesSep = AFacts.CanLaunchFilesSep,
      .CanLaunchFilesList = AFacts.CanLaunchFilesList,
      .CanMultiThreadWork = 0,
      .PluginLoadingScheme = plsCanDynamicAsNeeded,
      .HasLogo = AFacts.HasLogo,
      .SuggestedExts = AFacts.SuggestedExts,
      .PluginVersion = AFacts.PluginVersion,
      .InterfaceVersion = BRINDLE_PLUGIN_INTERFACE_VERSION,
      .PluginCategory = AFacts.PluginCategory,
      .CanWorkCategory = AFacts.CanWorkCategory,
      .ReleaseState = AFacts.ReleaseState,
  };
}

// Runs AWork, a built-in's work on one path. An Exception it raises is reported through
// ExeHandleWorkPathErrorMsg with its message and an empty advice, and the batch goes on.
template <typename Work>
void GuardWorkPath(Work&& AWork) {
  try {
    AWork();
  } catch (const Exception& E) {
    ExeHandleWorkPathErrorMsg(E.Message(), QString());
  }
}

// The path a plug-in was handed.
inline QString WorkPathIn(const TPluginPassedReadInProps* AReadIn) {
  return QString::fromUtf16(AReadIn->WorkPathNameIn);
}

// Zeroes the write-out record's path buffer and puts APath in it. A path that does not fit
// (kqSafePathLength units with the closing NUL) raises EkqValueOutOfValidRangeError.
void SetWorkPathOut(TPluginPassedWriteOutProps* AWriteOut, const QString& APath);

// The settings of one grid property, one value list per column: each pushed value is appended
// to the list of its column, so entry i of every list belongs to row i. Filled in the engine's
// thread before the work and only read while the workers run.
class TGridSettings {
 public:
  TGridSettings(QString APropName, QStringList AColumnIDs);
  // Appends AValue to the list of AColID when APropName is this grid's; else nothing happens.
  void Add(const QString& APropName, const QString& AColID, const QString& AValue);
  void Clear();
  // The number of values of the column at AColumn (an index into the column IDs).
  int RowCount(int AColumn) const;
  // The value of the column at AColumn in row ARow; empty when the column has no such row.
  QString Value(int ARow, int AColumn) const;

 private:
  QString FPropName;
  QStringList FColumnIDs;
  std::vector<QStringList> FValues;
};

// The values of one grid row under verification, collected in the main thread.
class TGridRowCheck {
 public:
  explicit TGridRowCheck(QString APropName) : FPropName(std::move(APropName)) {}
  void Start() { FValues.clear(); }
  // Appends AValue when APropName is this grid's.
  void Add(const QString& APropName, const QString& AValue);
  // The row's values when APropName is this grid's (empty otherwise), and the list emptied.
  QStringList Take(const QString& APropName);

 private:
  QString FPropName;
  QStringList FValues;
};

// Marks the cell at AColumn of the row under verification wrong, with AError and AAdvice.
void ReportGridError(TProcExeHandleEditPropGridErrorMsg* ACallBack, int AColumn,
                     const QString& AError, const QString& AAdvice);

// The text file APath below the batch root, read through the sealed root: its bytes, the
// encoding they were decoded in and their text. Raises EkqSealedPathError for a path the root
// refuses (a link, a pipe, a folder, a missing file) and EReadError when reading fails.
TkqFileText ReadWorkText(const QString& APath);
// The text of ABytes, a file's bytes, decoded as ReadWorkText does.
TkqFileText WorkTextOf(const QByteArray& ABytes);
// AText in the encoding APath was read in (ARead), to replace APath's bytes. Raises
// EkqOperationNotPossible when that encoding could not give back the bytes read or cannot hold
// AText (a Windows-1252 file and a character beyond it).
QByteArray WorkTextBytes(const QString& APath, const TkqFileText& ARead, const QString& AText);
// Replaces the file APath, read as ARead, by WorkTextBytes through the sealed root; with ADurable
// the bytes reach the disk before the new file takes the old one's place; ACloses, when given,
// frees the old file. Raises as WorkTextBytes and TkqSealedFolder::WriteReplacing do; the file
// then stays as it was.
void WriteWorkText(const QString& APath, const TkqFileText& ARead, const QString& AText,
                   bool ADurable, TkqDeferredCloses* ACloses = nullptr);
