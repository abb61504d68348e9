#pragma once

// A host without the engine: a test drives a built-in call by call in its own thread, which is
// registered as a batch worker on each path it hands over, so the plug-in's reports reach a
// recorded batch log. Fixture: FakeHostTest.

#include <QRegularExpression>

#include "batch/BatchTestSupport.h"
#include "batch/ThreadStringList.h"
#include "foundation/StringBuilder.h"
#include "foundation/Thread.h"
#include "plugins/InternalPlugins.h"

class FakeHostTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    RegisterInternalPlugins();
    BatchedFilesAndPluginsUniqueInstanceIdentifierList =
        std::make_unique<TkqThreadStringList>(true);
    SetExeBatchHandlersAssigned(true);
  }
  void TearDown() override {
    BatchedFilesAndPluginsUniqueInstanceIdentifierList.reset();
    FinalizeInternalPlugins();
    HostTest::TearDown();
  }

  // A new object of the built-in AName (the host keeps one per built-in), with a record of it
  // for the reports.
  std::unique_ptr<TPluginInternal> Create(const QString& AName) {
    Record.SetPluginPathName(kqAppDirModules + "Internal/" + AName + u'/');
    const TCollectionInternalPluginType* type = InternalPluginTypes->GetItemByNameID(AName);
    return type ? type->PluginClass()() : nullptr;
  }

  // PluginWorkPath on APath, as a worker registered on it would call it; the output path the
  // plug-in left.
  QString Work(TPluginInternal& APlugin, const QString& APath) {
    const quint32 thread = ThreadCurrentId();
    TkqThreadStringList& workers = *BatchedFilesAndPluginsUniqueInstanceIdentifierList;
    workers.LockedAdd(BatchKeyPlugins(thread), &Record);
    workers.LockedAdd(BatchKeyFiles(thread), new TkqString(APath));
    TSafePathLengthArr output{};
    std::copy_n(reinterpret_cast<const char16_t*>(APath.utf16()),
                std::min<qsizetype>(APath.size(), kqSafePathLength - 1), output);
    const TPluginPassedReadInProps readIn{reinterpret_cast<const char16_t*>(APath.utf16())};
    TPluginPassedWriteOutProps writeOut{&output, 0, 0, 0};
    APlugin.PluginWorkPath(&readIn, &writeOut);
    workers.LockedRemove(BatchKeyFiles(thread), true);
    workers.LockedRemove(BatchKeyPlugins(thread), false);
    return QString::fromUtf16(output);
  }

  // The error messages the plug-in reported, in order.
  QStringList Errors() const {
    static const QRegularExpression error(QStringLiteral("\\* Error message: \"(.*)\"\\.\r\n"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QStringList errors;
    for (const QString& entry : BatchLog) errors << error.match(entry).captured(1);
    return errors;
  }

  TPluginStoredLibInfoInternal Record;
};
