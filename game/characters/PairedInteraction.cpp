// Two characters' paired interaction: the guards of a player-steered initiator (veto, view cone,
// clear sight), then both drop what is attached to them, learn their roles and the side the
// initiator stands on, and the initiator pays for it.
#include "game/central/CentralAccess.h"
#include "game/characters/CharacterGeometry.h"
#include "game/characters/GameCharacter.h"
#include "game/state/SaveFlagTable.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/world/CollisionChannel.h"
#include "runtime/world/CollisionShape.h"

#include <limits>

namespace {
Vector3 RootLocation(const Actor* actor) {
  const PlacedComponent* root = actor ? actor->GetRootComponent() : nullptr;
  return root ? root->GetWorldLocation() : Vector3::Zero();
}
}  // namespace

// Compares cosines, so distance does not matter: a minimum of 0.5 accepts points up to 60 degrees
// off the view direction. Without a view component the actor's own location and forward are used.
bool IsPointWithinViewCone(const GameCharacter* character, const Vector3& point, float minimumCosine) {
  if (!character) return false;
  const ViewPointComponent* view = character->ViewComponent;
  const Vector3 from = view ? view->GetWorldLocation() : character->GetLocation();
  const Vector3 forward = view ? view->GetForwardVector() : character->GetForwardVector();
  const Vector3 d = (point - from).GetSafeNormal();
  return minimumCosine <= Vector3::Dot(d, forward);
}

// Tells on which side of the target the subject stands: 0 front, 1 rear, 3 right, 2 the remaining
// side.
uint8_t GetRelativeDirectionCode(const Actor* subject, const Actor* target, bool frontHalf) {
  const PlacedComponent* root = target ? target->GetRootComponent() : nullptr;
  const Vector3 up = root ? root->GetUpVector() : Vector3::Up();
  const Vector3 forward = root ? root->GetForwardVector() : Vector3::Forward();
  const Vector3 right = root ? root->GetRightVector() : Vector3::Right();
  Vector3 d = (RootLocation(subject) - RootLocation(target)).GetSafeNormal();
  // Dropping the part along the target's up axis and normalizing again keeps a height difference
  // from weakening the front and side cosines.
  d = (d - up * Vector3::Dot(d, up)).GetSafeNormal();
  const float f = Vector3::Dot(forward, d);
  const float r = Vector3::Dot(right, d);
  // With frontHalf the front widens from 60 degrees either side to 90: a cosine of 0.3 gives 0
  // with it, but goes on to the side and rear tests without it.
  if (f > 0.5f || (frontHalf && f > 0.0f)) return 0;
  if (f > CharacterTuning::PairRearCosine) return r > 0.5f ? 3 : 2;
  return 1;
}

// The refusals all come before the first change to attachments, roles or stats made here. Only a
// locally controlled initiator passes through the veto, cone and sight checks; others need just a
// valid partner.
bool GameCharacter::TryStartPairedInteraction(ObjectBase* other) {
  using namespace CharacterTuning;
  if (!other) return false;
  GameCharacter* partner = CastObject<GameCharacter>(other);
  if (IsLocallyControlled) {
    if (!CanPairWith(partner)) return false;
    if (!IsPointWithinViewCone(this, RootLocation(partner), PairViewCosine)) return false;
    const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
    HitResult hit;
    const Vector3 from = ViewComponent ? ViewComponent->GetWorldLocation() : GetLocation();
    const Quaternion rotation = ViewComponent ? ViewComponent->GetWorldTransform().rotation : Quaternion();
    if (scene)
      scene->SweepSingle(hit, from, RootLocation(partner), rotation, CollisionChannel_Visibility,
                         CollisionShape::MakeSphere(PairSweepRadius), CharacterQueryParams(this));
    // Without a collision scene nothing stands between them.
    if (scene && (!hit.blockingHit || hit.actor.Get() != partner || !partner)) return false;
  }
  if (!partner) return false;
  RemoveOrClearAttachedList(nullptr);
  partner->RemoveOrClearAttachedList(nullptr);
  // Taken before either role begins, from the initiator's place relative to the partner. A clear
  // ScriptFlagG on the partner selects the wide front.
  const uint8_t code = GetRelativeDirectionCode(this, partner, !partner->ScriptFlagG);
  partner->NoteInteractingCharacter(this);
  BeginPairedRole(0, partner);
  partner->BeginPairedRole(1, this);
  // Raised once both roles have begun, with the same code for both characters; the last argument
  // is false for the initiator and true for the partner.
  PairedInteractionStarted.Raise(this, other, this, code, false);
  PairedInteractionStarted.Raise(partner, other, this, code, true);
  if (::IsPlayerControlled(this)) {
    if (!IsDisabled) MovementStat -= GetSaveFlag(this, 17) ? PairCostFlag17 : PairCost;
    else Health = MaxHealth;
  } else {
    MovementStat = AiPairStat;
    // Has to run before MovementStatActive is cleared, since a negative limit is replaced by the
    // largest float only while that flag is still set.
    if (MovementStatLimit < 0.0f && MovementStatActive) MovementStatLimit = std::numeric_limits<float>::max();
    MovementStatActive = false;
  }
  partner->IsTargetable = false;
  return true;
}
