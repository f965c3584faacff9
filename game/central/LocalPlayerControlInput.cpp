// The control's input: its bindings, the look trace, the character actions, pause, the menu keys
// and the use of the actor in reach.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/PlayerScreenOverlay.h"
#include "game/central/ProgramContext.h"
#include "game/central/WorldHub.h"
#include "game/characters/AiControlledCharacter.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/framework/ActorStateComponent.h"
#include "runtime/log/Log.h"
#include "game/framework/ModePortal.h"
#include "game/framework/RunStation.h"
#include "game/screens/ScreenManager.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/physics/TraceQueryParams.h"
#include "runtime/world/HitResult.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {
// Our choices of the action and axis names of the control's own bindings (data/config/input.ini
// maps keys to them). A press and its release share one name.
constexpr char kLookAction[] = "Look";
constexpr char kActionA[] = "ActionA";
constexpr char kActionB[] = "ActionB";
constexpr char kShowScreensAction[] = "ShowScreens";
constexpr char kUnpauseAction[] = "Unpause";
constexpr char kPauseAction[] = "Pause";
constexpr char kMenuActions[4][8] = {"MenuA", "MenuB", "MenuC", "MenuD"};
constexpr char kTuningHoldAction[] = "TuningHold";
constexpr char kResolveAction[] = "ResolveAction";
constexpr char kTrackedAxis[] = "TrackedAxis";
constexpr char kMirroredFloatAxis[] = "MirroredFloatAxis";
constexpr char kInteractAction[] = "Interact";
constexpr char kEscapeAction[] = "MenuEscape";
constexpr char kMenuPauseAction[] = "MenuPause";

float FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

bool LocalPlayerControl::UseActorInReach() {
  auto* character = CastObject<GameCharacter>(GetPawn());
  if (!character || !character->IsAlive()) return false;
  const Vector3 at = character->GetLocation();
  std::vector<Actor*> actors;
  CollectWorldActorsOfClass(this, RunStation::StaticClass(), actors);
  for (Actor* actor : actors) {
    auto* station = static_cast<RunStation*>(actor);
    if (station->IsInControlledMode() && FlatDistance(at, station->GetLocation()) <= station->UseRadius + kUseReachSlack) {
      station->RaiseStationEvent(character);
      return true;
    }
  }
  actors.clear();
  CollectWorldActorsOfClass(this, ModePortal::StaticClass(), actors);
  for (Actor* actor : actors) {
    auto* portal = static_cast<ModePortal*>(actor);
    if (IsObjectUsable(portal) && FlatDistance(at, portal->GetLocation()) <= kPortalUseReach) return portal->Use();
  }
  // Any other actor: the first ready state component in reach is used.
  if (auto* component = CastObject<ActorStateComponent>(FirstReadyEntry())) {
    component->Activate();
    return true;
  }
  return false;
}

void LocalPlayerControl::SetUpInputBase(InputComponent* input) {
  PlayerControl::SetUpInputBase(input);
  if (!input) return;
  // keepConsume: the binding keeps the input from lower components; whenPaused: it runs while
  // the game is paused.
  auto bind = [&](const char* action, InputEvent event, void (LocalPlayerControl::*handler)(), bool keepConsume,
                  bool whenPaused) {
    InputActionBinding* binding =
        input->BindActionForObject(NameValue(action), event, this, [this, handler] { (this->*handler)(); });
    if (!binding) return;
    if (!keepConsume) binding->flags &= ~InputBindingFlag::kConsumeInput;
    if (whenPaused) binding->flags |= InputBindingFlag::kExecuteWhenPaused;
  };
  using C = LocalPlayerControl;
  bind(kLookAction, InputEvent::Pressed, &C::OnLookActionPressed, false, false);
  bind(kLookAction, InputEvent::Released, &C::OnLookActionReleased, false, true);
  bind(kActionB, InputEvent::Pressed, &C::OnActionPressedB, false, false);
  bind(kActionB, InputEvent::Released, &C::OnActionReleasedB, false, true);
  bind(kActionA, InputEvent::Pressed, &C::OnActionPressedA, false, false);
  bind(kActionA, InputEvent::Released, &C::OnActionReleasedA, false, true);
  bind(kShowScreensAction, InputEvent::Pressed, &C::OnShowScreensPressed, true, false);
  bind(kUnpauseAction, InputEvent::Pressed, &C::OnUnpausePressed, true, true);
  bind(kPauseAction, InputEvent::Pressed, &C::OnPauseMenuPressed, true, false);
  bind(kMenuActions[3], InputEvent::Pressed, &C::OnMenuDPressed, true, true);
  bind(kMenuActions[2], InputEvent::Pressed, &C::OnMenuCPressed, true, true);
  bind(kMenuActions[1], InputEvent::Pressed, &C::OnMenuBPressed, true, true);
  bind(kTuningHoldAction, InputEvent::Pressed, &C::OnTuningHoldPressed, true, true);
  bind(kTuningHoldAction, InputEvent::Released, &C::OnTuningHoldReleased, true, true);
  bind(kMenuActions[0], InputEvent::Pressed, &C::OnMenuAPressed, true, true);
  bind(kResolveAction, InputEvent::Released, &C::OnResolveActionReleased, false, false);
  // The tracked axis has no handler: its value is only kept for those who read it by name.
  if (InputAxisBinding* axis = input->BindAxis(NameValue(kTrackedAxis)))
    axis->flags |= InputBindingFlag::kExecuteWhenPaused;
  // Its handler does nothing at 0, so it need not be called at rest.
  if (InputAxisBinding* axis = input->BindAxisForObject(NameValue(kMirroredFloatAxis), this,
                                                        [this](float value) { OnMirroredFloatAxis(value); }))
    axis->flags |= InputBindingFlag::kExecuteWhenPaused | InputBindingFlag::kRestsAtZero;
  // The main road's use of the actor in reach (a portal, the start trigger).
  input->BindActionForObject(NameValue(kInteractAction), InputEvent::Pressed, this, [this] { UseActorInReach(); });
  // The overlay hears the menu escape only while it is up (its input is pushed with it); in play
  // the escape reaches it from here, so the escape menu can open.
  if (InputActionBinding* escape = input->BindActionForObject(NameValue(kEscapeAction), InputEvent::Pressed, this, [this] {
        if (PlayerScreenOverlay* overlay = GetOverlayOfControl(this)) overlay->OnEscape();
      }))
    escape->flags |= InputBindingFlag::kExecuteWhenPaused;
  // The overlay's pause-menu key likewise reaches its pause toggle in play; while a menu is up the
  // overlay's own binding, above this one, hears it first.
  bind(kMenuPauseAction, InputEvent::Pressed, &C::OnPauseMenuPressed, true, true);
}

bool LocalPlayerControl::InputKey(NameValue key, InputEvent event, float amount, bool gamepad) {
  WorldHub* hub = GetWorldHub(this);
  if (hub && hub->InputDeviceFlag != gamepad) {
    hub->InputDeviceFlag = gamepad;
    hub->InputDeviceChanged.Broadcast(gamepad);
  }
  return PlayerControl::InputKey(key, event, amount, gamepad);
}

// --- Look trace and character actions

void LocalPlayerControl::OnLookActionPressed() {
  if (!GetControlledCharacter() || lookBlockingByte) return;
  // In helper mode the look action drives the overview helper, never the character.
  if (HelperMode) return;
  auto* character = GetCharacter();
  if (!character) return;
  // A creature the player drives leaps to the surface it looks at.
  if (auto* creature = CastObject<AiControlledCharacter>(character)) creature->TryMoveToTargetPoint();
  if (character->LookInputBlocked) return;
  const ViewingObject* view = GetViewingObject();
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (!view || !scene) return;
  const Vector3 start = view->GetViewLocation();
  const Vector3 end = start + view->GetViewRotation().GetForwardVector() * TraceDistance;
  HitResult hit;
  hit.time = ProgramContext::K;
  if (!scene->LineTraceSingle(hit, start, end, CollisionChannel_Visibility, TraceQueryParams::Construct(NameValue(), character)))
    return;
  if (auto* looked = CastObject<GameCharacter>(hit.actor.Get())) LookedAtCharacter.Raise(character, looked);
}

void LocalPlayerControl::OnLookActionReleased() {
  // The helper's value event belongs to the overview helper's mode.
  if (HelperMode) return;
  auto* character = CastObject<UntargetedPlayerCharacter>(GetControlledCharacter());
  if (character && character->PendingActionCode) ResolvePendingAction.Raise(character);
}

bool LocalPlayerControl::PressCharacterAction(uint8_t mode) {
  auto* character = GetCharacter();
  if (!character || !character->CanInteractNow() || CastObject<UntargetedPlayerCharacter>(character)) return false;
  if (ActionMayStart.Raise(character, mode)) {
    character->SetCharacterFlagBit(mode);
    ActionPressed.Raise(character, mode);
  }
  return true;
}

void LocalPlayerControl::ReleaseCharacterAction(uint8_t mode) {
  auto* character = GetCharacter();
  if (!character || !character->HasCharacterFlagBits(mode) || !ActionMayEnd.Raise(character, mode)) return;
  character->ClearCharacterFlagBit(mode);
  ActionReleased.Raise(character, mode);
  if (const World* world = GetWorld()) ActionReleaseTime = world->GetTimeSeconds();
}

void LocalPlayerControl::OnResolveActionReleased() {
  auto* character = CastObject<UntargetedPlayerCharacter>(GetControlledCharacter());
  if (character && !character->PendingActionTimer.IsValid()) ResolvePendingAction.Raise(character);
}

// --- Screens, pause and menus

void LocalPlayerControl::OnShowScreensPressed() {
  PlayerScreenOverlay* overlay = GetOverlayOfControl(this);
  ScreenManager* manager = overlay ? overlay->OverlayScreens.Get() : nullptr;
  if (manager && !manager->IsOwnerInMenuMode()) manager->ShowOpenScreens();
}

void LocalPlayerControl::OnUnpausePressed() {
  if (IsGamePaused(this)) SetGamePaused(this, false);
}

void LocalPlayerControl::OnPauseMenuPressed() {
  if (PlayerScreenOverlay* overlay = GetOverlayOfControl(this)) overlay->TogglePauseMenu();
}

void LocalPlayerControl::OnMenuAPressed() {
  if (CachedScreenManager) CachedScreenManager->ToggleMenuKeyA();
}
void LocalPlayerControl::OnMenuBPressed() {
  if (CachedScreenManager) CachedScreenManager->ToggleMenuKeyB();
}
void LocalPlayerControl::OnMenuCPressed() {
  if (CachedScreenManager) CachedScreenManager->ToggleMenuKeyC();
}
void LocalPlayerControl::OnMenuDPressed() {
  if (CachedScreenManager) CachedScreenManager->ToggleMenuKeyD();
}

void LocalPlayerControl::OnMirroredFloatAxis(float value) {
  if (value == 0.0f || std::isnan(value)) return;  // at rest, every frame: nothing to look up
  const World* world = GetWorld();
  ProgramContext* session = GetProgramSession();
  if (!world || !session) return;
  const float slider = session->GetMirroredEngineFloat(false);
  const float moved = std::clamp(value * static_cast<float>(world->GetDeltaSeconds()) + slider, 0.0f, ProgramContext::K);
  session->SetMirroredEngineFloat(moved, false);
}
