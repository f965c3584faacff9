// The small queries and reactions of every character: touch, repeat interval, class acceptance,
// targeting and action tests, the interaction point, vertical input and the holding component.
#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/characters/CharacterGeometry.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/framework/HoldableActor.h"
#include "game/state/SaveFlagTable.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/CollisionShape.h"
#include "runtime/world/Controller.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/World.h"

bool WorldRulesIsRunRules(const ObjectBase* context);

namespace {
HeldObjectComponent* HoldingOf(const GameCharacter& character) { return CastObject<HeldObjectComponent>(character.HeldObjects); }
}  // namespace

// A held or following character ignores touches, and so does one touched by a held character.
// Otherwise the toucher is noted first, if it is a character, then the step messages are shown,
// and the Touched listeners hear last. A null toucher skips the noting but still raises the event.
void GameCharacter::OnTouchedBy(Actor* other, float amount) {
  if (IsHeld || FollowedActor) return;
  if (other) {
    if (const auto* character = CastObject<GameCharacter>(other); character && character->IsHeld) return;
    if (auto* character = CastObject<GameCharacter>(other)) NoteInteractingCharacter(character);
  }
  if (HeldObjectComponent* holding = HoldingOf(*this)) holding->ShowStepMessages();
  Touched.Raise(this, other, amount);
}

// True just for a character that is neither held nor on the ground. The comparison is strict: with
// an interval of 0.5 and a last time of 10.0, the answer is still false at 10.5. Without a world
// the current time counts as 0.
bool GameCharacter::HasRepeatIntervalPassed() const {
  if (IsHeld) return false;
  const CharacterMovementComponent* motion = GetCharacterMovement();
  if (motion && motion->IsMovingOnGround()) return false;
  const World* world = GetWorld();
  const float now = world ? world->GetTimeSeconds() : 0.0f;
  return now - LastRepeatTime > RepeatInterval;
}

bool GameCharacter::IsOfAcceptedClass(const ObjectBase* object) const {
  if (!object) return false;
  // An entry counts when it derives from GameCharacter itself, so null or unrelated classes in the
  // list are skipped. An empty list accepts nothing.
  for (ClassRecord* cls : AcceptedClasses)
    if (cls && ClassDerivesFrom(cls, GameCharacter::StaticClass()) && ClassChainTest(object, cls)) return true;
  return false;
}

bool GameCharacter::CanTargetForInteraction(const GameCharacter* other) const {
  // These two tests concern the asking character; the next line judges the other one, which must
  // be alive and targetable.
  if (CharacterFlagBits != 0 || IsHeld) return false;
  if (!other || other->Health <= 0.0f || !other->IsTargetable) return false;
  return !IsUntargetedPlayerCharacter(this);
}

bool GameCharacter::CanUseActionNow() const {
  if (ContactCooldown > 0.0f) return false;
  LocalPlayerControl* control = AsLocalPlayerControl(GetController());
  if (!control || !ScriptFlagK) return false;
  // The runtime's "taking part" bit of an actor: it has begun play.
  if (!HasBegunPlay()) return false;
  Actor* selection = GetControlSelectedObject(control);
  // With nothing selected the action is allowed. A selected actor must carry a state component
  // with a nonzero byte, so one without that component refuses the action.
  if (!selection) return true;
  // The selection's ready byte: its interaction part may be used now.
  const auto* state = selection->FirstComponentOfClass<ActorStateComponent>();
  return state && state->GetComponentStateByte() != 0;
}

void GameCharacter::DropHeldObjects() {
  if (HeldObjectComponent* holding = HoldingOf(*this)) holding->ReleaseAll();
}

void GameCharacter::ReleaseHeldAndForward(int32_t code) {
  if (HeldObjectComponent* holding = HoldingOf(*this)) holding->ReleaseHeld(code);
}

// The result is true on every path. The plain end point is written to out before the physics scene
// is looked up, so a caller gets a usable point even without a scene, a capsule or a hit.
bool GameCharacter::GetInteractionPoint(Vector3& out, const Vector3& direction, float distance) const {
  // A distance of 0 or less asks for the default reach.
  const float reach = distance > 0.0f ? distance : CharacterTuning::InteractionPointDistance;
  const Controller* controller = GetController();
  Vector3 way = (controller ? controller->GetControlRotation() : GetRotation()).GetForwardVector();
  // An all-zero direction means the control rotation's forward, or the character's own without a
  // controller. Any other vector is used unnormalised, so its length multiplies the reach: length
  // 2 with distance 100 ends 200 away.
  if (!(direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f)) way = direction;
  const Vector3 start = ViewComponent ? ViewComponent->GetWorldLocation() : GetLocation();
  const Vector3 end = start + way * reach;
  out = end;
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  const RoundVolume* capsule = GetCapsuleComponent();
  if (!scene || !capsule) return true;
  const float k = SmallestAbsoluteScale(*capsule);
  // The swept capsule keeps the full radius but half the half height: 90 at scale 1 becomes 45.
  const CollisionShape shape = CollisionShape::MakeCapsule(capsule->capsuleRadius * k, capsule->capsuleHalfHeight * 0.5f * k);
  const PlacedComponent* root = GetRootComponent();
  const Quaternion rotation = root ? root->GetWorldQuaternion() : Quaternion::Identity();
  HitResult hit;
  // On a blocking hit the point moves to the impact and is lifted along the surface normal, so it
  // does not lie in the surface.
  if (scene->SweepSingle(hit, start, end, rotation, CollisionChannel_Weapon, shape, CharacterQueryParams(this)) &&
      hit.blockingHit)
    out = hit.impactPoint + hit.impactNormal * CharacterTuning::InteractionPointLift;
  return true;
}

ObjectBase* GameCharacter::GetHeldObject() const {
  const HeldObjectComponent* holding = HoldingOf(*this);
  return holding ? holding->Held.Get() : nullptr;
}

bool GameCharacter::IsNotPlayerMain(const ObjectBase* object) { return !CastObject<PlayerCharacterMain>(object); }

bool GameCharacter::HasOwnSaveFlag() { return GetSaveFlag(this, GetOwnSaveKey()); }

// Run rules answer first, so the save flag is not read while they apply.
bool GameCharacter::HasOwnSaveFlagOrRun() { return WorldRulesIsRunRules(this) || HasOwnSaveFlag(); }

// More than a query: the control's input may be switched on before the pairing question is put,
// and it stays on even when the answer is no.
bool GameCharacter::AskPlayerCharacterAbout() {
  LocalPlayerControl* local = GetLocalPlayerControl(this);
  auto* player = local ? CastObject<GameCharacter>(GetLocalControlPawn(local)) : nullptr;
  // The same control as the runtime's player control (the game's control is one).
  auto* control = local ? CastObject<PlayerControl>(GetWorld()->GetFirstLocalPlayerControl()) : nullptr;
  if (!player || !control) return false;
  // Unless bit 2 of the control's flag word holds it back, the control takes its own input again.
  if (!(control->controlModeWord & (1 << 2))) control->EnableInputFor(control);
  return player->CanPairWith(this);
}
