// TkqFormGenericStruct: creation steps, font choice, screen rule and modal showing.

#include "framework/windows/FormGenericStruct.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <memory>

#include "foundation/AppGlobals.h"
#include "framework/GenericShared.h"

namespace {

// The application's main window among the open windows; nullptr when there is none.
const TkqFormGenericStruct* MainForm() {
  for (const QWidget* window : QApplication::topLevelWidgets())
    if (const auto* form = qobject_cast<const TkqFormGenericStruct*>(window);
        form && form->IsMainForm())
      return form;
  return nullptr;
}

}  // namespace

TkqFormGenericStruct::TkqFormGenericStruct() {
  setAttribute(Qt::WA_DeleteOnClose);
}

TkqFormGenericStruct* TkqFormGenericStruct::Create(const TkqFormGenericStructClass& AClass) {
  std::unique_ptr<TkqFormGenericStruct> form(AClass());
  form->OwnCreatePre();
  form->BuildForm();
  form->OwnCreatePost();
  form->OwnCreatePostGUI();
  form->FormCreate();
  return form.release();
}

void TkqFormGenericStruct::ShowModal() {
  QPointer<TkqFormGenericStruct> self(this);
  QEventLoop loop;
  connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
  setWindowModality(Qt::ApplicationModal);
  show();
  loop.exec();
  if (self) self->setWindowModality(Qt::NonModal);
}

void TkqFormGenericStruct::OwnCreatePre() {
  FIsMainForm = kqGenericShared.NextFormIsMain;
  FGenericInitData = nullptr;
}

QString TkqFormGenericStruct::WindowFontName(const QStringList& APreferred,
                                             const QString& ASystemFamily,
                                             const QStringList& AInstalled) {
  QStringList candidates;
  for (const QString& name : APreferred + QStringList{ASystemFamily})
    if (!candidates.contains(name, Qt::CaseInsensitive)) candidates.append(name);
  for (const QString& name : candidates)
    if (AInstalled.contains(name, Qt::CaseInsensitive)) return name;
  return ASystemFamily;
}

void TkqFormGenericStruct::OwnCreatePostGUI() {
  const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  QFont chosen = font();
  chosen.setFamily(WindowFontName(kqAppFontsPreferred, system.family(), QFontDatabase::families()));
  chosen.setPointSizeF(system.pointSizeF());
  setFont(chosen);
}

void TkqFormGenericStruct::UpdateVisuals() {
  // The main window stays on the primary screen; the others go with the main window.
  const QWidget* main = FIsMainForm ? nullptr : MainForm();
  QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  const QRect frame = frameGeometry();
  if (area.contains(frame)) return;
  move(pos() + screen->availableGeometry().center() - frame.center());
}
