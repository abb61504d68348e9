#pragma once

// Where the window tests save their pictures (build/screenshots/), and saving one. Main thread
// only.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

inline QString ScreenshotPath(const QString& AName) {
  QDir().mkpath(QStringLiteral(BRINDLE_SCREENSHOTS_DIR));
  return QStringLiteral(BRINDLE_SCREENSHOTS_DIR "/") + AName + QStringLiteral(".png");
}

// Saves a picture of AWidget, its layouts settled as a user sees them, as AName.png; false when
// it cannot be written.
inline bool SaveScreenshot(QWidget& AWidget, const QString& AName) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  return AWidget.grab().save(ScreenshotPath(AName));
}
