// Saving and loading window placements.

#include "controls/FormPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "rtl/IniFile.h"

namespace {

constexpr int kStateNormal = 0;
constexpr int kStateMaximised = 2;  // 1, minimised, is never stored

// ARect made to fit inside AArea: shrunk to its size, then moved in.
QRect FitInto(QRect ARect, const QRect& AArea) {
  ARect.setWidth(std::min(ARect.width(), AArea.width()));
  ARect.setHeight(std::min(ARect.height(), AArea.height()));
  ARect.moveLeft(std::clamp(ARect.left(), AArea.left(), AArea.right() + 1 - ARect.width()));
  ARect.moveTop(std::clamp(ARect.top(), AArea.top(), AArea.bottom() + 1 - ARect.height()));
  return ARect;
}

QRect AvailableArea(const QWidget& AForm, const QRect& ABounds) {
  const QScreen* screen = QGuiApplication::screenAt(ABounds.center());
  if (!screen) screen = AForm.screen();
  return screen ? screen->availableGeometry() : ABounds;
}

}  // namespace

TkqFormPlacement FormPlacementGet(const QWidget& AForm) {
  const QRect bounds =
      AForm.isMaximized() || AForm.isFullScreen() ? AForm.normalGeometry() : AForm.geometry();
  return {AForm.isMaximized() ? kStateMaximised : kStateNormal, bounds.top(), bounds.height(),
          bounds.left(), bounds.width()};
}

void SaveFormPlacement(const QString& AFileName, const QString& ASection, const QWidget& AForm) {
  const TkqFormPlacement placement = FormPlacementGet(AForm);
  TMemIniFile ini(AFileName);
  ini.WriteInteger(ASection, QStringLiteral("WindowState"), placement.WindowState);
  ini.WriteInteger(ASection, QStringLiteral("Top"), placement.Top);
  ini.WriteInteger(ASection, QStringLiteral("Height"), placement.Height);
  ini.WriteInteger(ASection, QStringLiteral("Left"), placement.Left);
  ini.WriteInteger(ASection, QStringLiteral("Width"), placement.Width);
  ini.UpdateFile();
}

void LoadFormPlacement(const QString& AFileName, const QString& ASection, QWidget& AForm) {
  const TMemIniFile ini(AFileName);
  const TkqFormPlacement current = FormPlacementGet(AForm);
  const int state = ini.ReadInteger(ASection, QStringLiteral("WindowState"), current.WindowState);
  const QRect stored(ini.ReadInteger(ASection, QStringLiteral("Left"), current.Left),
                     ini.ReadInteger(ASection, QStringLiteral("Top"), current.Top),
                     ini.ReadInteger(ASection, QStringLiteral("Width"), current.Width),
                     ini.ReadInteger(ASection, QStringLiteral("Height"), current.Height));
  const Qt::WindowStates normal =
      AForm.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  AForm.setWindowState(normal);
  AForm.setGeometry(FitInto(stored, AvailableArea(AForm, stored)));
  if (state == kStateMaximised) AForm.setWindowState(normal | Qt::WindowMaximized);
}
