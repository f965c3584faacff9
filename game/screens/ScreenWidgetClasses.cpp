// The small widget classes of the screens whose only role is the class the manager tests for.
#include "game/central/CentralAccess.h"
#include "game/framework/OptionRow.h"
#include "game/screens/AnimatedWidget.h"
#include "game/screens/BlockingChildWidget.h"
#include "game/screens/FixedViewScreen.h"
#include "game/screens/LabelPanelWidget.h"
#include "game/screens/ListPanelWidget.h"
#include "game/screens/MenuOverlayWidget.h"
#include "game/state/GameStateManager.h"
#include "game/screens/ModalMenuScreen.h"
#include "game/screens/NoticeDataScreenWidget.h"
#include "game/screens/NoticeScreenWidget.h"
#include "game/screens/PauseMenuWidget.h"
#include "game/screens/PromptScreenWidget.h"
#include "game/screens/ScreenVariantC.h"
#include "game/screens/TimedOverlayWidget.h"
#include "game/screens/TransientMenuScreen.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/ImageWidget.h"

// Passes the address of the option integer inside the current save data. Without save data no call
// is made, so the child keeps what it showed before.
void MenuOverlayWidget::ShowBalance() {
  const GameSaveData* save = GetCurrentSaveData();
  if (save) ShowIntInChild(&save->Options.OptionInt);
}

GW_DESCRIBE_CLASS(MenuOverlayWidget, d) { d.Function("ShowBalance", &MenuOverlayWidget::ShowBalance); }
// Changes the mode and adjusts the selection to it before raising the event, so a listener reads
// the new MenuMode and runs after the selection step.
void NoticeScreenWidget::SetMenuMode(uint8_t mode) {
  // Setting the current mode again does nothing: no selection change and no event.
  if (mode == MenuMode) return;
  // The old mode is copied first because the event at the end needs it after MenuMode is
  // overwritten.
  const uint8_t old = MenuMode;
  MenuMode = mode;
  if (ModeKeepsASelection(mode)) {
    // A live active entry is kept; the first entry is chosen when there is none, and an empty list
    // leaves the menu without a selection.
    if (!ActiveEntry.Get() && Entries.Num() > 0) SelectEntry(Entries[0].Get());
  } else if (OptionRow* active = ActiveEntry.Get()) {
    // The deselected event is raised while ActiveEntry still names the row; the field is cleared
    // afterwards.
    OptionRow::FireEntryDeselectedEvent.Raise(active);
    ActiveEntry = nullptr;
  }
  ModeChangedEvent.Raise(this, mode, old);
}

GW_DESCRIBE_CLASS(NoticeScreenWidget, d) {
  d.Member("MenuMode", &NoticeScreenWidget::MenuMode).Member("PausedGame", &NoticeScreenWidget::PausedGame);
  d.Event(NoticeScreenWidget::ModeChangedEvent);
}
GW_DESCRIBE_CLASS(LabelPanelWidget, d) {
  d.Member("Lines", &LabelPanelWidget::Lines).Member("Label", &LabelPanelWidget::Label);
  // Both events of this class are registered together with a member method, unlike
  // ModeChangedEvent above, which is registered alone.
  d.Event(LabelPanelWidget::ListEvent, &LabelPanelWidget::OnList);
  d.Event(LabelPanelWidget::LabelEvent, &LabelPanelWidget::OnLabel);
}
GW_DESCRIBE_CLASS(TransientMenuScreen, d) { d.Event(TransientMenuScreen::ArrivalEvent); }
// The cast to void marks the parameter as used; the class is described without members of its own.
GW_DESCRIBE_CLASS(ModalMenuScreen, d) { (void)d; }
GW_DESCRIBE_CLASS(BlockingChildWidget, d) { (void)d; }
GW_DESCRIBE_CLASS(NoticeDataScreenWidget, d) { d.Member("Data", &NoticeDataScreenWidget::Data); }

GW_DESCRIBE_CLASS(AnimatedWidget, d) {
  d.Member("StepRate", &AnimatedWidget::StepRate).Member("FadeRate", &AnimatedWidget::FadeRate);
  d.Member("Spacing", &AnimatedWidget::Spacing).Member("Animated", &AnimatedWidget::Animated);
  d.Member("HoldSeconds", &AnimatedWidget::HoldSeconds).Member("ShowSeconds", &AnimatedWidget::ShowSeconds);
  d.Member("MinimumOpacity", &AnimatedWidget::MinimumOpacity).WeakMemberOfClass("Control", &AnimatedWidget::Control, LocalPlayerControlClass());
  d.Member("Elapsed", &AnimatedWidget::Elapsed).Member("Phase", &AnimatedWidget::Phase);
}
GW_DESCRIBE_CLASS(PromptScreenWidget, d) { d.Member("Text", &PromptScreenWidget::Text); }
// Progress is stored before the image lookup, so it holds the new value even when there is no
// image child.
void TimedOverlayWidget::SetOverlayProgress(float value) {
  Progress = value;
  auto* image = CastObject<ImageWidget>(FindChildByName(NameValue(kOverlayImageName)));
  if (!image) return;
  // The material is optional: without one the parameter is skipped and the tint below is still
  // set.
  if (MaterialVariant* material = image->GetMutableMaterial()) material->SetNamedScalar(NameValue(kProgressParameter), value);
  // The tint runs from red to green as the value goes from 0 to 1: 0 gives (1, 0, 0), 0.25 gives
  // (0.75, 0.25, 0) and 1 gives (0, 1, 0), with alpha fixed at 1.
  image->SetColour(1.0f - value, value, 0.0f, 1.0f);
}

GW_DESCRIBE_CLASS(TimedOverlayWidget, d) { d.Member("Progress", &TimedOverlayWidget::Progress); }
GW_DESCRIBE_CLASS(ListPanelWidget, d) { d.Member("Value", &ListPanelWidget::Value); }
GW_DESCRIBE_CLASS(ScreenVariantC, d) { (void)d; }
