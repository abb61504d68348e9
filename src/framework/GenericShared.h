#pragma once

// What every framework window and the program's own code share about the running program: its
// identity and the process-wide record. The constants may be read from any thread; the record and
// ProcessMessages are main thread only.

#include <QString>

class TkqDataModuleGenericStruct;

// The application identifier: names the running-program lock and the instance control.
inline const QString kqAppIdentifier = QStringLiteral("7C3E91A04B2D46F8A95E0D1C6B8F2A37");

// The product and its maker.
inline const QString kqAppVersionText = QStringLiteral("3.2.3");
inline const QString kqAppProductName = QStringLiteral("Tarvex");
inline const QString kqAppProductAcronym = QStringLiteral("TVX");
inline const QString kqAppCompanyUrlRoot = QStringLiteral("https://www.kestrune.example");
inline const QString kqAppCompanySupportEmail = QStringLiteral("support@kestrune.example");
inline const QString kqAppCompanyNameShort = QStringLiteral("Kestrune");
inline const QString kqAppCompanyNameLong = QStringLiteral("Kestrune Software");
inline const QString kqAppCopyrightTime = QStringLiteral("2009-2026");
inline const QString kqAppCopyrightHolders = QStringLiteral("Kestrune Software");
inline const QString kqAppAuthorName = QStringLiteral("Kestrune Software");

// The one process-wide record; cleared at start.
struct TkqGenericShared {
  // The framework data module, set by the program's module right after the framework set-up.
  TkqDataModuleGenericStruct* DataModule = nullptr;
  // True only while the main window is being created.
  bool NextFormIsMain = false;
};
extern TkqGenericShared kqGenericShared;

// kqGenericShared.DataModule.
TkqDataModuleGenericStruct* GenericDataModule();

// Runs the pending events of the main thread, then deletes the objects whose deletion was
// deferred to the event loop.
void ProcessMessages();
