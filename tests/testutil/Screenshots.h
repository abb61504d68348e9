#pragma once

// Where the window tests save their pictures (build/screenshots/), and saving one. Main thread
// only.

#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

inline QString ScreenshotPath(const QString& AName) {
  QDir().mkpath(QStringLiteral(BRINDLE_SCREENSHOTS_DIR));
  return QStringLiteral(BRINDLE_SCREENSHOTS_DIR "/") + AName + QStringLiteral(".png");
}

// Saves a picture of AWidget as AName.png; false when it cannot be written.
inline bool SaveScreenshot(QWidget& AWidget, const QString& AName) {
  return AWidget.grab().save(ScreenshotPath(AName));
}
