#pragma once

// A stand-in for the engine around one built-in, for tests that call its work path by path in
// the test's own thread: a run on the batch root, the batch callbacks open, the thread registered
// as the plug-in's worker during each call, reported errors in the batch log writer and
// requested paths kept.

#include <QList>
#include <QPair>
#include <QStringList>

#include "PluginTestSupport.h"
#include "batch/BatchRun.h"
#include "batch/BatchWorkPath.h"
#include "batch/PluginWorkData.h"
#include "foundation/SealedFolder.h"
#include "foundation/Thread.h"
#include "rtl/StringList.h"

// The batch stream of a grid: each row's cells in column order.
inline QByteArray GridBatch(const QStringList& AColumns, const QList<QStringList>& ARows) {
  QByteArray cells;
  int count = 0;
  for (int row = 0; row < ARows.size(); ++row)
    for (int column = 0; column < AColumns.size(); ++column, ++count)
      cells += S8(AColumns[column].toLatin1()) + Int32(column) + Int32(row) +
               U8(ARows[row].value(column));
  return Int32(count) + cells;
}

// The errors the plug-in reports while the host verifies the grid rows ARows of APropName, as
// "column|error|advice", in row order.
inline QStringList VerifyGridRows(TPluginStoredLibInfo& APlugin, const QString& APropName,
                                  const QList<QStringList>& ARows) {
  static QStringList errors;
  errors.clear();
  const auto keep = [](int32_t AColumn, const char16_t* AError, const char16_t* AAdvice) {
    errors << QStringLiteral("%1|%2|%3")
                  .arg(AColumn)
                  .arg(QString::fromUtf16(AError), QString::fromUtf16(AAdvice));
  };
  APlugin.LoadPlugin();
  for (const QStringList& row : ARows) {
    APlugin.NP_PrepareVerifyGridRow(APropName);
    for (const QString& value : row) APlugin.NP_AddVerifyPropGridValue(APropName, value);
    APlugin.NP_EndVerifyGridRow(APropName, keep);
  }
  APlugin.UnloadPlugin();
  return errors;
}

class TFakeHost {
 public:
  // Makes a run on the folder ARoot, starts the plug-in's work phase and pushes the batch streams
  // AProps (name, stream).
  TFakeHost(const QString& ARoot, TPluginStoredLibInfo& APlugin,
            const QList<QPair<QString, QByteArray>>& AProps)
      : FRun(TkqSealedFolder::Hold(ARoot, TkqFolderIdentity())), FPlugin(APlugin) {
    SetExeBatchHandlersAssigned(true);
    FPlugin.LoadPlugin();
    FPlugin.SP_SetupWorkStart();
    for (const auto& [name, bytes] : AProps) {
      TMemoryStream stream;
      stream.WriteBuffer(bytes.constData(), bytes.size());
      stream.SetPosition(0);
      SetPluginWorkData(FPlugin, name, stream);
    }
    FPlugin.SP_SetupWorkStartDone();
  }
  ~TFakeHost() {
    FPlugin.SP_SetupWorkEnd();
    FPlugin.UnloadPlugin();
    SetExeBatchHandlersAssigned(false);
  }
  TFakeHost(const TFakeHost&) = delete;
  TFakeHost& operator=(const TFakeHost&) = delete;

  // The plug-in's work on APath; returns the path it hands on.
  QString Work(const QString& APath) {
    TSafePathLengthArr out{};
    std::copy_n(reinterpret_cast<const char16_t*>(APath.utf16()), APath.size(), out);
    TPluginPassedReadInProps readIn{};
    readIn.WorkPathNameIn = reinterpret_cast<const char16_t*>(APath.utf16());
    TPluginPassedWriteOutProps writeOut{};
    writeOut.WorkPathNameOut = &out;
    TBatchWorkerRegistration registration(FRun, FPlugin, APath);
    FPlugin.NP_WorkPath(&readIn, &writeOut);
    return QString::fromUtf16(out);
  }

  // The paths the plug-in asked to add since the last call.
  QStringList Requested() { return FRun.TakeRequestedPaths(); }

 private:
  TBatchRun FRun;
  TPluginStoredLibInfo& FPlugin;
};
