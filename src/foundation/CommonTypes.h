#pragma once

// Types and constants shared by every subsystem: dynamic array aliases, document access kinds,
// filter-pattern constants and reserved component names. No state.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TStringList;

// Value-like dynamic arrays shared by every subsystem, indexed from 0.
using TkqDynStringArray = QStringList;
using TkqDynTypeStringStringArray = QList<TkqDynStringArray>;
using TkqDynTypeStringStringStringArray = QList<TkqDynTypeStringStringArray>;
using TkqDynIntegerArray = QList<int>;
using TkqDynPointerArray = QList<void*>;
using TkqDynTHandleArray = QList<quintptr>;
using TkqDynByteArray = QByteArray;
using TkqDynBooleanArray = QList<bool>;
using TkqDynCharArray = QList<QChar>;
using TkqDynAnsiCharArray = QByteArray;
using TkqDynCStringsArray = QList<TStringList*>;

// Where a document comes from.
enum TkqPathDataAccessType : quint8 { pdaNone, pdaMemory, pdaDisk, pdaHttp };

// Filter patterns and masks.
inline const QString kqPatternRootDirectory = QStringLiteral(":");
inline const QString kqPatternAnyPath = QStringLiteral("/.*");
inline const QString kqPatternAllDirectories = QStringLiteral("/");
inline const QString kqPatternAllFiles = QStringLiteral("*.*");
inline const QString kqPatternUntypedFile = QStringLiteral("*.");
inline const QString kqPatternDirPrefix = QStringLiteral("/");
inline const QString kqMaskRootDirectory = QString();
inline const QString kqMaskAllFiles = QStringLiteral("*.*");
inline const QString kqMaskUntypedFile = QString();

// Reserved component names.
inline const QString kqNameTempText = QStringLiteral("__TEMPTEXT__");
inline const QString kqNameNew = QStringLiteral("__NEW__");
inline const QString kqNameTempCopy = QStringLiteral("__TEMPCOPY__");
inline const QString kqNamePrinting = QStringLiteral("__PRINTING__");
