// The choice property editors: buttons made from the init data, the selection kept in the
// choices' data.

#include "app/editors/FramePluginsSetupOptionChoice.h"

#include <QVBoxLayout>

#include "controls/WrappingButton.h"
#include "rtl/CodePage.h"

namespace {

// Builds a choice editor's buttons from the init data and keeps them in step with the TPropChoices
// selection. DoInitData inserts one button per choice above the layout's stretch; each toggle
// writes to the data and emits Changed. Loading init or persisted data updates the data first, and
// ShowChoices then sets the buttons. FShowingChoices mutes the toggle handlers meanwhile, so
// loading never reads as a user edit.
constexpr int kChoiceHeight = 30;

}  // namespace

TFramePluginsSetupOptionChoice::TFramePluginsSetupOptionChoice(bool AMultiple)
    : FChoices(AMultiple) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The stretch stays last; buttons are inserted before it at index i, so they stack from the top.
  layout->addStretch();
}

void TFramePluginsSetupOptionChoice::DoInitData(TMemoryStream& AStream, const QString& APropName,
                                                TPluginStoredLibInfo* ACurPSLI) {
  // The base reads its part of the stream first; the choices follow at the position it leaves.
  TFrameCommonPlugin::DoInitData(AStream, APropName, ACurPSLI);
  FChoices.LoadInitData(AStream);
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  for (int i = 0; i < FChoices.Items().size(); ++i) {
    const TPropChoice& choice = FChoices.Items()[i];
    QAbstractButton* button = FChoices.Multiple()
                                  ? static_cast<QAbstractButton*>(new TkqWrappingCheckBox(this))
                                  : new TkqWrappingRadioButton(this);
    button->setObjectName(Get_PP_Control_Name(CodePageToStr(choice.ID)));
    button->setText(choice.Caption);
    button->setMinimumHeight(kChoiceHeight);
    // i is captured by value and names the same choice in FChoices and FButtons.
    connect(button, &QAbstractButton::toggled, this, [this, i](bool AChecked) {
      // Checks made by ShowChoices must not reach the data or emit Changed.
      if (FShowingChoices) return;
      FChoices.SetSelected(i, AChecked);
      emit Changed();
    });
    layout->insertWidget(i, button);
    FButtons.append(button);
  }
  ShowChoices();
}

void TFramePluginsSetupOptionChoice::SavePerstStreamData_Memory(TMemoryStream& AMemoryStream) {
  FChoices.SavePerstData(AMemoryStream);
}

void TFramePluginsSetupOptionChoice::LoadPerstStreamData_Memory(TMemoryStream& AMemoryStream) {
  FChoices.LoadPerstData(AMemoryStream);
  ShowChoices();
}

void TFramePluginsSetupOptionChoice::ShowChoices() {
  FShowingChoices = true;
  // Relies on FButtons matching FChoices.Items() index for index, as DoInitData builds them.
  for (int i = 0; i < FButtons.size(); ++i) FButtons[i]->setChecked(FChoices.Items()[i].Selected);
  FShowingChoices = false;
}
