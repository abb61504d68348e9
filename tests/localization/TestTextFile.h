#pragma once

// The translation file, section and default text that the translation store's tests register.

#include <QString>

inline const QString kFile = QStringLiteral("UTF8_program.ini");
inline const QString kSection = QStringLiteral("__Test");
inline const QString kDefault = QStringLiteral("(default)");
