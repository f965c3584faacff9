#include "game/central/PlayerScreenOverlay.h"

#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/Widget.h"
#include "runtime/world/ViewingObject.h"

GW_DESCRIBE_CLASS(PlayerScreenOverlay, d) {
  d.Member("ShowPicture", &PlayerScreenOverlay::ShowPicture)
      .Member("MapLineWidth", &PlayerScreenOverlay::MapLineWidth)
      .Member("ShowMapView", &PlayerScreenOverlay::ShowMapView)
      .Member("ShowPlayerMarker", &PlayerScreenOverlay::ShowPlayerMarker)
      .Member("ShowStatusLines", &PlayerScreenOverlay::ShowStatusLines)
      .Member("ShowSubLevelPanel", &PlayerScreenOverlay::ShowSubLevelPanel)
      .Member("SubLevelScroll", &PlayerScreenOverlay::SubLevelScroll)
      .Member("MarkerTexture", &PlayerScreenOverlay::MarkerTexture)
      .Member("ShowNpcLabels", &PlayerScreenOverlay::ShowNpcLabels)
      .Member("ShowModulePoint", &PlayerScreenOverlay::ShowModulePoint)
      .Member("ShowActorLabels", &PlayerScreenOverlay::ShowActorLabels)
      .Member("MapMaterial", &PlayerScreenOverlay::MapMaterial)
      .Member("HubLevelFlag", &PlayerScreenOverlay::HubLevelFlag)
      .Member("LevelNameFlag", &PlayerScreenOverlay::LevelNameFlag)
      .Member("MapScale", &PlayerScreenOverlay::MapScale);
}

namespace {
// The colour the viewing object fades from when the overlay resets it (it also tints the picture).
constexpr ViewColour kResetColour{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

PlayerControl* PlayerScreenOverlay::GetOwningControl() const { return owningControl_.GetAs<PlayerControl>(); }
void PlayerScreenOverlay::SetOwningControl(PlayerControl* control) { owningControl_.Set(control); }

LocalPlayerControl* PlayerScreenOverlay::Control() {
  if (!CachedControl) CachedControl = GetLocalPlayerControl(GetOwningControl());
  return CachedControl;
}

Widget* PlayerScreenOverlay::GetMainWidget(bool create) {
  LocalPlayerControl* control = Control();
  if (!control) return nullptr;
  if (!control->MainWidget && create) {
    ClassRecord* cls = LocalPlayerControl::FindWidgetClassByName(control, NameValue(kMainWidgetClassName));
    control->MainWidget = cls ? CreateWidgetOfClass(cls, 0, control, control) : nullptr;
  }
  return control->MainWidget;
}

void PlayerScreenOverlay::RemoveMainWidget() {
  LocalPlayerControl* control = Control();
  if (!control || !control->MainWidget) return;
  control->MainWidget->RemoveWidgetFromParent();
  control->MainWidget = nullptr;
}

void PlayerScreenOverlay::ResetViewingComponent() {
  PlayerControl* control = GetOwningControl();
  if (ViewingObject* view = control ? control->GetViewingObject() : nullptr)
    view->StartFade(kOverlayTextScale, 0.0f, kOverlayTextScale, kResetColour, false, false);
}

void PlayerScreenOverlay::MarkEntryDone(const ObjectBase* owner) {
  for (TimedTextEntry& entry : TimedTextEntries)
    if (entry.Owner == owner) entry.Done = true;
}

void PlayerScreenOverlay::SetEntryText(const ObjectBase* owner, DisplayText text) {
  for (TimedTextEntry& entry : TimedTextEntries)
    if (entry.Owner == owner) entry.Text.Assign(text);
}

void PlayerScreenOverlay::AddTextEntry(ObjectBase*, DisplayText, Vector2, LinearColour, float) {}
