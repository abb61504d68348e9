// TkqFormFrontBase: icon, caption and bringing the main window back.

#include "framework/windows/FormFrontBase.h"

#include <QIcon>

#include "framework/GenericShared.h"
#include "framework/windows/DataModuleWindows.h"

QString TkqFormFrontBase::GenericCaption() {
  // Joins the product name and version text with one space between them.
  return kqAppProductName + u' ' + kqAppVersionText;
}

QIcon TkqFormFrontBase::ProgramIcon() {
  return QIcon(QStringLiteral(":/brindle/MainIcon.png"));
}

void TkqFormFrontBase::OwnCreatePostGUI() {
  TkqFormGenericStructEx::OwnCreatePostGUI();
  // The window registers as the module's front window before its caption is set.
  Windows().FormFrontRef() = this;
  // The flags change during creation, before the window is first shown.
  if (IsSubWindow())
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint));
  OwnCaptionUpdate();
}

void TkqFormFrontBase::OwnCaptionUpdate() {
  setWindowTitle(GenericCaption());
}

void TkqFormFrontBase::TaskAndTray_BringBack() {
  // Only the minimised bit is cleared, so a window that was maximised before it was minimised
  // comes back maximised.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  if (isHidden()) show();
}
