/*
 * Runs a player's screen overlay: it decides from the hub flag and level name what is visible at
 * the start, and passes menu keys and axes on to the screen manager. Its input component hears
 * them only while it is on the control's input stack, where Show pushes it and Hide pops it. Axis
 * values first go through AxisRepeatState, which turns a held stick into separate presses and
 * releases. The main widget belongs to the local player control, so the overlay reaches it through
 * Control.
 */
#include "game/central/PlayerScreenOverlay.h"

#include "game/framework/TintedWidget.h"
#include "runtime/object/Objects.h"

#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/WorldHub.h"
#include "game/screens/ScreenManager.h"
#include "runtime/world/InputComponent.h"
#include "runtime/input/InputMode.h"
#include "runtime/object/Objects.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/Widget.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

#include <cmath>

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

// Static, so the hold time and last direction are shared by all overlays and outlive each of them.
AxisRepeatState PlayerScreenOverlay::PrimaryAxisState;
AxisRepeatState PlayerScreenOverlay::SecondaryAxisState;

// The first push past the dead zone presses at once. While it is held, Held grows by magnitude
// times frame time, and nonzero Held blocks further steps; once it exceeds kRepeatPeriod it drops
// to 0 and the next press goes out. A stick at 0.5 therefore repeats at half the rate of one at
// 1.0.
void AxisRepeatState::Step(float value, double deltaSeconds, Route route, void* context) {
  const float magnitude = std::fabs(value);
  auto direction = [](float v) { return v > 0.0f ? 1 : v < 0.0f ? -1 : 0; };
  if (Active) Held = static_cast<float>(Held + magnitude * deltaSeconds);
  if (Held > kRepeatPeriod) Held = 0.0f;
  if (magnitude > kDeadZone) {
    if (Held != 0.0f) return;
    if (Active) {
      // The release names the direction of the stored value, not the new one: if the axis swung
      // from 0.8 to -0.8, direction 1 is released before -1 is pressed.
      route(context, direction(Last), true);
      Active = false;
    }
    Last = value;
    if (value > kDeadZone) route(context, 1, false);
    else if (value < kNegativeThreshold) route(context, -1, false);
    Active = true;
    return;
  }
  // Back in the dead zone, a pending press gets its one release, and clearing Held lets the next
  // push step without a wait.
  if (Active) route(context, direction(Last), true);
  Active = false;
  Held = 0.0f;
}

World* PlayerScreenOverlay::GetWorld() const {
  const PlayerControl* control = GetOwningControl();
  return control ? control->GetWorld() : FindWorldOfContext(GetOwner());
}

// Three outcomes: a hub level hides the overlay and drops the marker texture, a level with the
// first name mark leaves it shown, and any other level hides it and gives input to the game. The
// hub test comes first, so it wins when both flags are set. Every outcome clears bit 0 of the
// control's mode word if there is a control.
void PlayerScreenOverlay::OnStartPlay() {
  WorldHub* hub = GetWorldHub(this);
  HubLevelFlag = hub && hub->LevelScriptFlag;
  const std::u16string level = GetCurrentLevelName(this, true);
  LevelNameFlag = FindWideTextNoCase(level.c_str(), LocalControlText::LevelMarkA) != nullptr;
  const bool noMainWidget = FindWideTextNoCase(level.c_str(), LocalControlText::LevelMarkB) != nullptr;
  if (auto* material = CastObject<MaterialVariant>(MapMaterial.Get()))
    MapMaterialInstance = MaterialVariant::CreateMutable(material, this);
  OverlayScreens = GetHubScreenManager(hub);
  PlayerControl* control = GetOwningControl();
  // Comes before BindMenuInput because Show creates the input component, and without one nothing
  // is bound. The Hide calls further down only pop the component, so its bindings are there for
  // the next Show.
  Show(control);
  BindMenuInput();
  if (LevelNameFlag && control) control->controlModeWord &= ~1;
  if (HubLevelFlag) {
    MarkerTexture = nullptr;
    if (control) control->controlModeWord &= ~1;
    Hide(control);
    return;
  }
  if (LevelNameFlag) return;
  if (!noMainWidget)
    if (Widget* widget = GetMainWidget(true)) widget->AddToScreen(0);
  Hide(control);
  if (control) {
    control->controlModeWord &= ~1;
    control->SetInputMode(InputModeRecord::GameOnly());
  }
}

void PlayerScreenOverlay::OnEndPlay(EndPlayReason reason) {
  ScreenManager* screens = OverlayScreens.Get();
  // Only the overlay's own destruction closes the open menu; other end reasons leave the screens
  // alone.
  if (reason == EndPlayReason::Destroyed && screens && screens->IsMenuOpen()) screens->CloseAllScreens();
}

void PlayerScreenOverlay::OnMarkedForDestruction() {
  ScreenOverlayBase::OnMarkedForDestruction();
  if (InputComponent* input = input_.Get()) {
    // Popped before it is destroyed, so the control's stack is not left holding a dead component.
    if (PlayerControl* control = GetOwningControl()) control->PopInputComponent(input);
    input->DestroyComponent();
  }
}

void PlayerScreenOverlay::BindMenuInput() {
  if (!input_) return;
  // The bound callables hold the overlay weakly: a binding that outlives it calls nothing.
  const WeakObjectPtr<PlayerScreenOverlay> self(this);
  auto action = [this, self](const char* name, void (PlayerScreenOverlay::*handler)()) {
    InputActionBinding* binding = input_->BindActionForObject(NameValue(name), InputEvent::Pressed, this, [self, handler] {
      if (PlayerScreenOverlay* overlay = self.Get()) (overlay->*handler)();
    });
    // Without this flag the binding would be silent in a paused game, and the pause key could not
    // close the menu again.
    if (binding) binding->flags |= InputBindingFlag::kExecuteWhenPaused;
  };
  auto axis = [this, self](const char* name, void (PlayerScreenOverlay::*handler)(float)) {
    InputAxisBinding* binding = input_->BindAxisForObject(NameValue(name), this, [self, handler](float v) {
      if (PlayerScreenOverlay* overlay = self.Get()) (overlay->*handler)(v);
    });
    if (binding) binding->flags |= InputBindingFlag::kExecuteWhenPaused;
  };
  action(OverlayInputNames::Escape, &PlayerScreenOverlay::OnEscape);
  action(OverlayInputNames::Confirm, &PlayerScreenOverlay::OnConfirm);
  action(OverlayInputNames::Back, &PlayerScreenOverlay::OnBack);
  axis(OverlayInputNames::SecondaryAxis, &PlayerScreenOverlay::OnSecondaryAxis);
  axis(OverlayInputNames::PrimaryAxis, &PlayerScreenOverlay::OnPrimaryAxis);
  action(OverlayInputNames::PauseMenu, &PlayerScreenOverlay::TogglePauseMenu);
}

void PlayerScreenOverlay::Show(ObjectBase* playerControl) {
  auto* control = CastObject<PlayerControl>(playerControl);
  if (!control) return;
  ScreenOverlayBase::Show(control);
  // Created once, on the first Show, and then reused, so repeated Show and Hide calls keep the
  // same bindings.
  if (!input_) {
    input_ = control->CreateComponent<InputComponent>(NameValue("OverlayInput"));
    if (input_) input_->RegisterComponent();
    // The menu bindings are heard while a menu holds the input.
    if (input_) input_->receivesInUiMode = true;
  }
  if (input_) control->PushInputComponent(input_.Get());
}

void PlayerScreenOverlay::Hide(ObjectBase* playerControl) {
  ScreenOverlayBase::Hide(playerControl);
  // Only the pop needs a control; the base Hide above runs even when the cast fails. The component
  // itself is kept.
  if (auto* control = CastObject<PlayerControl>(playerControl); control && input_) control->PopInputComponent(input_.Get());
}

InputComponent* PlayerScreenOverlay::GetInputComponent() const { return input_.Get(); }

void PlayerScreenOverlay::CallShowOrHide(bool show) { show ? Show(GetOwningControl()) : Hide(GetOwningControl()); }

void PlayerScreenOverlay::OnEscape() {
  ScreenManager* screens = OverlayScreens.Get();
  if (screens && !screens->IsOwnerInMenuMode()) screens->HandleEscapeKey();
}

void PlayerScreenOverlay::OnConfirm() {
  if (ScreenManager* screens = OverlayScreens.Get()) screens->RouteConfirmAction();
}

void PlayerScreenOverlay::OnBack() {
  if (ScreenManager* screens = OverlayScreens.Get()) screens->RouteBackAction();
}

void PlayerScreenOverlay::TogglePauseMenu() {
  ScreenManager* screens = OverlayScreens.Get();
  if (!screens || screens->IsOwnerInMenuMode()) return;
  // One press does one thing: if an open menu uses it as a back step, the pause menu is not
  // toggled as well. While something blocks, neither happens.
  if (screens->IsNothingBlocking() && !screens->HandleBackInOpenMenu())
    screens->SetPauseMenuOpen(!screens->IsPauseMenuOpen());
}

void PlayerScreenOverlay::RouteAxisStep(bool primary, int direction, bool released) {
  ScreenManager* screens = OverlayScreens.Get();
  if (!screens || direction == 0) return;
  if (primary)
    direction > 0 ? screens->RoutePrimaryPositive(released) : screens->RoutePrimaryNegative(released);
  else
    direction > 0 ? screens->RouteSecondaryPositive(released) : screens->RouteSecondaryNegative(released);
}

namespace {
// Carries the overlay and the axis through Step's untyped context pointer. It lives on the
// handler's stack, which is enough because Step calls the route before it returns.
struct AxisRoute {
  PlayerScreenOverlay* overlay;
  bool primary;
};
void RouteThrough(void* context, int direction, bool released) {
  auto* route = static_cast<AxisRoute*>(context);
  if (direction != 0) route->overlay->RouteAxisStep(route->primary, direction, released);
}
// Without a world the time is 0, so the hold time does not grow.
double FrameSeconds(const ObjectBase* object) {
  const World* world = object->GetWorld();
  return world ? world->GetDeltaSeconds() : 0.0;
}
}  // namespace

void PlayerScreenOverlay::OnPrimaryAxis(float value) {
  AxisRoute route{this, true};
  PrimaryAxisState.Step(value, FrameSeconds(this), &RouteThrough, &route);
}

void PlayerScreenOverlay::OnSecondaryAxis(float value) {
  AxisRoute route{this, false};
  SecondaryAxisState.Step(value, FrameSeconds(this), &RouteThrough, &route);
}

PlayerControl* PlayerScreenOverlay::GetOwningControl() const { return owningControl_.GetAs<PlayerControl>(); }
void PlayerScreenOverlay::SetOwningControl(PlayerControl* control) { owningControl_.Set(control); }

LocalPlayerControl* PlayerScreenOverlay::Control() {
  // A failed lookup leaves the cache null, so the next call tries again.
  if (!CachedControl) CachedControl = GetLocalPlayerControl(GetOwningControl());
  return CachedControl.Get();
}

// Returns the widget already on the control, whoever made it; a new one is made only if there is
// none and create is true. The result is null without a control, without the widget class, or when
// the class is not a TintedWidget.
TintedWidget* PlayerScreenOverlay::GetMainWidget(bool create) {
  LocalPlayerControl* control = Control();
  if (!control) return nullptr;
  if (!control->MainWidget && create) {
    ClassRecord* cls = LocalPlayerControl::FindWidgetClassByName(control, NameValue(kMainWidgetClassName));
    Widget* made = cls ? CreateWidgetOfClass(cls, 0, control, control) : nullptr;
    // Only a status display is kept; another kind of widget is not left behind.
    control->MainWidget = CastObject<TintedWidget>(made);
    if (made && !control->MainWidget) Destroy(made);
  }
  return control->MainWidget.Get();
}

void PlayerScreenOverlay::RemoveMainWidget() {
  LocalPlayerControl* control = Control();
  TintedWidget* widget = control ? control->MainWidget.Get() : nullptr;
  if (!widget) return;
  widget->RemoveWidgetFromParent();
  // Cleared so that GetMainWidget(true) makes a new widget; otherwise it would hand back the one
  // just taken off the screen.
  control->MainWidget = nullptr;
}

void PlayerScreenOverlay::ResetViewingComponent() {
  PlayerControl* control = GetOwningControl();
  if (ViewingObject* view = control ? control->GetViewingObject() : nullptr)
    view->StartFade(kOverlayTextScale, 0.0f, kOverlayTextScale, kResetColour, false, false);
}

// A hub level refuses the layer even when paused. Elsewhere a nonzero PopupPaused is enough,
// though the game itself is still running.
bool PlayerScreenOverlay::IsPauseLayerWanted() const {
  if (HubLevelFlag) return false;
  if (IsGamePaused(this)) return true;
  return OverlayScreens && OverlayScreens->PopupPaused != 0;
}

// Marks every entry of the owner, since one owner can have several. Entries are flagged and not
// removed, so the array keeps its size during the loop.
void PlayerScreenOverlay::MarkEntryDone(const ObjectBase* owner) {
  for (TimedTextEntry& entry : TimedTextEntries)
    if (entry.Owner == owner) entry.Done = true;
}

void PlayerScreenOverlay::SetEntryText(const ObjectBase* owner, DisplayText text) {
  for (TimedTextEntry& entry : TimedTextEntries)
    if (entry.Owner == owner) entry.Text.Assign(text);
}

void PlayerScreenOverlay::AddTextEntry(ObjectBase*, DisplayText, Vector2, LinearColour, float) {}
