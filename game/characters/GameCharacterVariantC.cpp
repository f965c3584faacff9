/*
 * Steers a watcher from one behaviour state byte. In state 0 a tick only measures how far off the
 * local player's pawn is, and goes to state 1 once it is near enough; in other states it turns the
 * path into a facing angle and that into a walk speed. Further state changes come from callers of
 * SetBehaviourState. Beside this runs a record of when the player was seen holding an object:
 * OnStartPlay binds a handler, the handler looks at the pawn again, and WasPlayerHoldingWithin
 * compares the stored time.
 */
#include "game/characters/GameCharacterVariantC.h"

#include <algorithm>
#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/characters/AiWandering.h"
#include "game/characters/CharacterGeometry.h"
#include "game/base/NamedBindingList.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/framework/HoldableActor.h"
#include "runtime/ai/AiControl.h"
#include "runtime/ai/PathFollowingComponent.h"
#include "runtime/math/Vector2.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"

GW_DESCRIBE_CLASS(GameCharacterVariantC, d) {
  d.Member("DetectRadius", &GameCharacterVariantC::DetectRadius)
      .Member("ScaleSpeedByFacing", &GameCharacterVariantC::ScaleSpeedByFacing);
  d.Function("SetBehaviourState", &GameCharacterVariantC::SetBehaviourState, {"State"});
  d.Function("IsStateOtherThan", &GameCharacterVariantC::IsStateOtherThan, {"State"});
  d.Function("IsPreviousStateOtherThan", &GameCharacterVariantC::IsPreviousStateOtherThan, {"State"});
  d.Function("GetStateSpeed", &GameCharacterVariantC::GetStateSpeed, {"Key"});
  d.Function("GetFacingRotation", &GameCharacterVariantC::GetFacingRotation);
  d.Function("GetRandomPoolEntry", &GameCharacterVariantC::GetRandomPoolEntry);
  d.Function("GetTimeSincePlayerHold", &GameCharacterVariantC::GetTimeSincePlayerHold)
      .Function("NotePlayerHolding", &GameCharacterVariantC::NotePlayerHolding, {"Character"})
      .Function("NotePlayerHoldingB", &GameCharacterVariantC::NotePlayerHolding, {"Character"})
      .Function("WasPlayerHoldingWithin", &GameCharacterVariantC::WasPlayerHoldingWithin, {"Seconds"})
      .Function("IsCharacterHoldingObject", &GameCharacterVariantC::IsCharacterHoldingObject, {"Character"})
      .Function("OnPlayerCharacterState", &GameCharacterVariantC::OnPlayerCharacterState, {"State"});
  d.Function("ForwardWatcherEvent", &GameCharacterVariantC::ForwardWatcherEvent, {"First", "Second"});
  d.Event(GameCharacterVariantC::WatcherStateChanged)
      .Event(GameCharacterVariantC::WatcherUpdate)
      .Event(GameCharacterVariantC::WatcherNotified);
}

GameCharacterVariantC::GameCharacterVariantC() {
  // Keys 0 to 8 start at 0, then 2 to 5 get a walking speed. State 1, entered on noticing the
  // player, keeps 0, so an alerted watcher has no walk speed until the table or the state is
  // changed.
  for (uint8_t key = 0; key <= 8; ++key) AddKeyedFlagValue(StateSpeeds, key, 0.0f);
  AddKeyedFlagValue(StateSpeeds, 2, 100.0f);
  AddKeyedFlagValue(StateSpeeds, 3, 100.0f);
  AddKeyedFlagValue(StateSpeeds, 5, 300.0f);
  AddKeyedFlagValue(StateSpeeds, 4, 100.0f);
}

void GameCharacterVariantC::SetBehaviourState(uint8_t state) {
  // The old state must be saved before it is overwritten, and the event comes last so that its
  // handlers read the new pair. An equal state is not filtered out: setting 2 twice leaves both
  // fields at 2 and raises the event twice.
  PreviousBehaviourState = BehaviourState;
  BehaviourState = state;
  WatcherStateChanged.Raise(this, BehaviourState, PreviousBehaviourState);
}

float GameCharacterVariantC::GetStateSpeed(uint8_t key) const {
  const float* speed = StateSpeeds.Find(key);
  return speed ? *speed : 0.0f;
}

Rotation GameCharacterVariantC::GetFacingRotation() const {
  const Rotation root = GetRootComponent() ? GetRootComponent()->GetWorldRotation() : Rotation();
  const AiControl* controller = WatcherController.Get();
  const PathFollowingComponent* path = controller ? controller->GetPathFollowing() : nullptr;
  if (!path || path->GetStatusValue() == 0) return root;
  const std::vector<Vector3>& points = path->GetPathPoints();
  const int32_t segment = path->GetCurrentSegment();
  // Must come before the index is used; on an empty path segment 0 fails it too, and the root's
  // rotation is the answer.
  if (segment < 0 || segment >= static_cast<int32_t>(points.size())) return root;
  Vector3 d = points[static_cast<size_t>(segment)] - AiLocationOf(this);
  // Height is dropped so that a path point above or below turns the watcher without tilting it.
  d.z = 0.0f;
  return Rotation::FromDirection(d);
}

ObjectBase* GameCharacterVariantC::GetRandomPoolEntry() const {
  if (RandomPool.empty()) return nullptr;
  const auto n = static_cast<int32_t>(RandomPool.size());
  // A fraction of 1.0 would give index n, hence the cap. With 4 entries 0.6 gives 2.4, so index 2,
  // and 1.0 gives 4, cut to 3. The entry is weak, so the result is null once its object is gone.
  const int32_t index = std::min(n - 1, static_cast<int32_t>(PlatformRandFraction() * static_cast<float>(n)));
  return RandomPool[static_cast<size_t>(index)].Get();
}

float GameCharacterVariantC::GetTimeSincePlayerHold() const {
  const World* world = GetWorld();
  return (world ? world->GetTimeSeconds() : 0.0f) - LastPlayerHoldTime;
}

bool GameCharacterVariantC::IsCharacterHoldingObject(const GameCharacter* character) {
  if (!character || character->Health <= 0.0f || character->IsDisabled || character->IsCaught) return false;
  const auto* held = CastObject<HeldObjectComponent>(character->HeldObjects);
  return held && held->Held.Get() != nullptr;
}

void GameCharacterVariantC::NotePlayerHolding(GameCharacter* character) {
  const World* world = GetWorld();
  // The whole && is the condition of the ?:, so the time is read only when there is a world.
  LastPlayerHoldTime = IsCharacterHoldingObject(character) && world ? world->GetTimeSeconds() : 0.0f;
}

bool GameCharacterVariantC::WasPlayerHoldingWithin(float seconds) const {
  const World* world = GetWorld();
  PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  const auto* character = CastObject<GameCharacter>(control ? control->GetPawn() : nullptr);
  // The world needs no test of its own: a non-null character can only have come through it, and
  // the holding test refuses null first. Last seen at 10.0 and now 12.5, a window of 3 seconds
  // gives true and one of 2.5 gives false.
  return IsCharacterHoldingObject(character) && world->GetTimeSeconds() - LastPlayerHoldTime < seconds;
}

void GameCharacterVariantC::OnPlayerCharacterState(uint8_t) {
  const World* world = GetWorld();
  PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  NotePlayerHolding(CastObject<GameCharacter>(control ? control->GetPawn() : nullptr));
}

void GameCharacterVariantC::ForwardWatcherEvent(ObjectBase* first, ObjectBase* second) {
  WatcherNotified.Raise(this, first, second);
}

void GameCharacterVariantC::OnStartPlay() {
  GameCharacter::OnStartPlay();
  LastPlayerHoldTime = -100.0f;
  WatcherStartLocation = AiLocationOf(this);
  if (NamedBindingList* handlers = GetControlCharacterStateHandlers(GetLocalPlayerControl(this)))
    AddUniqueDynamicBinding(*handlers, this, NameValue("OnPlayerCharacterState"));
}

void GameCharacterVariantC::OnControllerAssigned(Controller* controller) {
  GameCharacter::OnControllerAssigned(controller);
  WatcherController = CastObject<AiControl>(controller);
}

void GameCharacterVariantC::TickAlive(float dt) {
  GameCharacter::TickAlive(dt);
  if (!WatcherController.Get()) return;
  // Raised before BehaviourState is read, so a handler that changes the state here decides what
  // the rest of this tick does.
  WatcherUpdate.Raise(this, dt, BehaviourState, PreviousBehaviourState);
  if (BehaviourState != 0) {
    FacingRotation = GetFacingRotation();
    const Vector3 facing = FacingRotation.GetForwardVector();
    FacingAngle = GetSignedAngleToDirection(this, Vector2(facing.x, facing.y));
    if (CharacterMovementComponent* motion = GetCharacterMovement()) {
      float speed = GetStateSpeed(BehaviourState);
      if (ScaleSpeedByFacing && speed > 0.0f) {
        // An angle of 90 gives c = 0.5, squared 0.25, so a speed of 100 falls to 25; at 180 it is
        // 0. Without the lower bound a negative c would turn positive again when squared.
        const float c = std::max(1.0f - std::fabs(FacingAngle * FacingFactor), 0.0f);
        speed *= std::pow(c, FacingPower);
      }
      motion->maxWalkSpeed = speed;
    }
    return;
  }
  World* world = GetWorld();
  PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  const Actor* player = control ? control->GetPawn() : nullptr;
  if (!player) return;
  // Squares are compared to avoid a root, and a player exactly DetectRadius away is still too far.
  // A radius of 0 or less skips the test, so a player's pawn at any distance alerts the watcher.
  if (DetectRadius > 0.0f && (AiLocationOf(player) - AiLocationOf(this)).LengthSquared() >= DetectRadius * DetectRadius)
    return;
  SetBehaviourState(1);
}
