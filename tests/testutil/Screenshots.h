#pragma once

// Where the window tests save their pictures (build/screenshots/, or its subfolder named by
// BRINDLE_SCREENSHOTS_VARIANT for the pictures at another scale or palette), and saving one.
// Main thread only.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

inline QString ScreenshotPath(const QString& AName) {
  const QString variant = qEnvironmentVariable("BRINDLE_SCREENSHOTS_VARIANT");
  const QString folder = QStringLiteral(BRINDLE_SCREENSHOTS_DIR) +
                         (variant.isEmpty() ? QString() : QStringLiteral("/") + variant);
  QDir().mkpath(folder);
  return folder + QStringLiteral("/") + AName + QStringLiteral(".png");
}

// Saves a picture of AWidget, its layouts settled as a user sees them, as AName.png; false when
// it cannot be written.
inline bool SaveScreenshot(QWidget& AWidget, const QString& AName) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  return AWidget.grab().save(ScreenshotPath(AName));
}
