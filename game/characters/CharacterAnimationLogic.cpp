/*
 * Measures a character's movement each frame for its animation to read, and raises script events
 * when the local player's character comes near or goes away. UpdateLogic first binds the mesh's
 * owner, then derives direction and turn, and in some modes speed, from the location and facing
 * kept from the frame before, and ends with the proximity test. The angle, aim and look-ahead
 * queries use that bound owner, so they give fixed answers until it is set. The montage queries
 * read the running plays instead, and CollectAnimationPoints turns the logic's point names into
 * mesh indices.
 */
#include "game/characters/CharacterAnimationLogic.h"

#include "game/framework/ActorUserAccess.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/framework/HoldableActor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/central/CentralAccess.h"
#include "game/characters/CharacterGeometry.h"
#include "game/characters/CharacterUnitRecords.h"
#include "game/characters/CharacterMotionComponent.h"
#include "game/characters/CharacterMotionQueries.h"
#include "game/library/GameScriptLibrary.h"
#include "runtime/math/MathConstants.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/world/AnimationAsset.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Character.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/World.h"

// The working values of the update (LastLocation, LastForward, MoveDirection, ProximityTimer) are
// not registered, nor is PointNames, whose checks live in SetPointNameActive.
GW_DESCRIBE_CLASS(CharacterAnimationLogic, d) {
  d.Event(CharacterAnimationLogic::PairLinkStateChanged);
  d.Member("HoldLevel", &CharacterAnimationLogic::HoldLevel)
      .Member("ExtraLevel", &CharacterAnimationLogic::ExtraLevel)
      .Member("MeterFraction", &CharacterAnimationLogic::MeterFraction)
      .Member("PlayerNearRadius", &CharacterAnimationLogic::PlayerNearRadius)
      .Member("PlayerProximityEnabled", &CharacterAnimationLogic::PlayerProximityEnabled)
      .Member("GaugeValue", &CharacterAnimationLogic::GaugeValue)
      .Member("HasInteractionTarget", &CharacterAnimationLogic::HasInteractionTarget)
      .Member("HasFollowedActor", &CharacterAnimationLogic::HasFollowedActor)
      .Member("ProgressLevel", &CharacterAnimationLogic::ProgressLevel)
      .Member("CurrentAction", &CharacterAnimationLogic::CurrentAction)
      .Member("PlayerNear", &CharacterAnimationLogic::PlayerNear)
      .Member("MoveSpeed", &CharacterAnimationLogic::MoveSpeed)
      .Member("TurnAmount", &CharacterAnimationLogic::TurnAmount)
      .Member("Mode", &CharacterAnimationLogic::Mode);
  d.Function("SetAnimationLogicMode", &CharacterAnimationLogic::SetAnimationLogicMode, {"Mode"});
  d.Event(CharacterAnimationLogic::AnimationLogicLockQueryA)
      .Event(CharacterAnimationLogic::AnimationLogicLockQueryB)
      .Event(CharacterAnimationLogic::RaiseAnimationLogicResetEvent)
      .Event(CharacterAnimationLogic::RaiseAnimationLogicArrivalEvent)
      .Event(CharacterAnimationLogic::RaiseAnimationLogicCueEvent)
      .Event(CharacterAnimationLogic::RaisePlayerNearEvent)
      .Event(CharacterAnimationLogic::RaisePlayerLeftEvent)
      .Event(CharacterAnimationLogic::RaiseAnimationLogicModeEvent)
      .Event(CharacterAnimationLogic::RaiseAnimationLogicIntEvent)
      .Event(CharacterAnimationLogic::RaiseAnimationLogicStepEvent)
      .Event(CharacterAnimationLogic::RaiseAnimationLogicNamedEvent)
      .Event(CharacterAnimationLogic::RaiseAnimationLogicNamedValueEvent)
      .Event(CharacterAnimationLogic::RaiseAnimationLogicPairEvent)
      .Event(CharacterAnimationLogic::RaiseAnimationLogicActionEvent)
      .Event(CharacterAnimationLogic::ActionRecordPlayed);
}

namespace {

// One tolerance serves the directions normalized here: 1e-8 as a squared length is a length of
// 0.0001 units.
Vector3 SafeNormal(const Vector3& v) { return SafeUnitVector(v, CharacterAnimationLogic::kNormalTolerance); }

// Halves toward positive infinity.
float RoundHalfUp(float value) { return std::floor(value + 0.5f); }

// These three fall back to the world axes for a null actor or one without a root component, so
// callers may pass an owner that is not bound yet.
Vector3 ForwardOf(const Actor* a) { return a && a->GetRootComponent() ? a->GetForwardVector() : Vector3::Forward(); }
Vector3 RightOf(const Actor* a) { return a && a->GetRootComponent() ? a->GetRightVector() : Vector3::Right(); }
Vector3 UpOf(const Actor* a) { return a && a->GetRootComponent() ? a->GetUpVector() : Vector3::Up(); }

// The actors the animation knows to look at. Ours of the runtime's classes: characters (the
// player classes are characters too).
bool IsKnownActorKind(const ObjectBase* actor) { return CastObject<Character>(actor) != nullptr; }

// Null also when the character moves with another kind of movement component, so callers test the
// result before using the game's own motion fields.
CharacterMotionComponent* MotionOf(const Character* character) {
  return character ? CastObject<CharacterMotionComponent>(character->GetCharacterMovement()) : nullptr;
}

}  // namespace

// The two pose slots exist from construction on, zero-filled.
CharacterAnimationLogic::CharacterAnimationLogic() { PoseSlots.AddDefaulted(2); }

// Null while no owner is bound. UpdateLogic binds only a character that also implements this
// interface, which is why a cast across the two types is used.
CharacterMotionQueries* CharacterAnimationLogic::OwnerQueries() const {
  return dynamic_cast<CharacterMotionQueries*>(OwnerCharacter.Get());
}

CharacterAnimationLogic* GetAnimationLogic(const Character* character) {
  const SkeletalMeshComponent* mesh = character ? character->GetMesh() : nullptr;
  return mesh ? CastObject<CharacterAnimationLogic>(mesh->GetAnimationLogic()) : nullptr;
}

void GameScriptLibrary::HandleHelperArrival(Actor* helper, Actor* arrivedAt) {
  CharacterAnimationLogic* first = GetAnimationLogic(CastObject<Character>(helper));
  CharacterAnimationLogic* second = GetAnimationLogic(CastObject<Character>(arrivedAt));
  if (first) CharacterAnimationLogic::RaiseAnimationLogicArrivalEvent.Raise(first);
  // Both arguments may name the same character; the comparison keeps its logic from getting the
  // arrival twice.
  if (second && second != first) CharacterAnimationLogic::RaiseAnimationLogicArrivalEvent.Raise(second);
}

void CharacterAnimationLogic::UpdateLogic(float dt) {
  // The frame that binds the owner measures nothing. A character without the motion queries is
  // never bound here, so the attempt repeats each frame and the values keep their defaults.
  if (!OwnerCharacter) {
    auto* owner = CastObject<Character>(GetOwningActor());
    OwnerCharacter = dynamic_cast<CharacterMotionQueries*>(owner) ? owner : nullptr;
    return;
  }
  Character* owner = OwnerCharacter.Get();
  const Vector3 location = owner->GetLocation();
  const Vector3 delta = location - LastLocation;
  const Vector3 up = UpOf(owner);
  // The part of the step along the character's own up is taken out, so rising or falling does not
  // count as speed when it is measured from locations. MoveDirection keeps the full step, and
  // GetMoveDirectionAngle flattens it later.
  const Vector3 planar = delta - up * Vector3::Dot(delta, up);
  MoveDirection = SafeNormal(delta);

  const CharacterMotionQueries* queries = OwnerQueries();
  const CharacterMotionComponent* motion = MotionOf(owner);
  // Inside a drag volume only an exactly zero velocity counts as standing still; any drift goes on
  // to the cases below.
  const bool heldStill = motion && motion->InDragVolume && motion->velocity == Vector3::Zero();
  if ((queries && queries->IsMovementSuppressed()) || heldStill) {
    MoveSpeed = 0.0f;
  } else if (motion && motion->GetMovementMode() == MovementMode::Walking) {
    // The order of these cases matters: suppression wins over any velocity, walking ignores the
    // vertical part, and the flagged motion counts all three axes. Only what is left is measured
    // from the change of location.
    MoveSpeed = motion->velocity.Length2D();
  } else if (GetMotionFlag(owner)) {
    MoveSpeed = motion->velocity.Length();
  } else if (dt > 0.0f) {  // a zero delta measures nothing (and would make the speed NaN for good)
    // The measured speed is approached by a share of dt and rounded to a whole number, while
    // differences of up to 1 unit per second are ignored. With MoveSpeed 100, a measured 400 and
    // dt 0.02, the result is 100 + 300 * 0.02 = 106.
    const float measured = planar.Length() / dt;
    if (std::fabs(measured - MoveSpeed) > kSpeedChangeThreshold)
      MoveSpeed = RoundHalfUp(MoveSpeed + (measured - MoveSpeed) * dt);
  }

  const Vector3 right = RightOf(owner);
  const Vector3 up2 = UpOf(owner);
  // The old facing is flattened into the plane of the present up, so that a tilt of the character
  // does not read as a turn.
  const Vector3 lastForward = SafeNormal(LastForward - up2 * Vector3::Dot(LastForward, up2));
  // This is the sine of the turn since the last frame, negative to the right: after turning 30
  // degrees right, the old forward lies to the left and the value is -0.5.
  TurnAmount = Vector3::Dot(right, lastForward);

  // Stored only after the differences above are taken; any earlier, direction and turn would
  // compare the frame with itself.
  LastLocation = location;
  LastForward = ForwardOf(owner);
  UpdatePlayerProximity(dt);
}

void CharacterAnimationLogic::UpdatePlayerProximity(float dt) {
  const CharacterMotionQueries* queries = OwnerQueries();
  // A character the local player controls does not watch for itself. The return also leaves
  // PlayerNear and the timer as they were.
  if (!PlayerProximityEnabled || (queries && queries->IsLocallyControlledCharacter())) return;
  LocalPlayerControl* control = AsLocalPlayerControl(PlayerControl.Get());
  if (!control) {
    // The control is looked up once and kept as a weak reference, so it is found again after it
    // goes away. The test itself starts on the next frame.
    if (OwnerCharacter && OwnerCharacter->GetWorld())
      PlayerControl.Set(LocalControlObject(GetLocalPlayerControl(OwnerCharacter.Get())));
    return;
  }
  Pawn* player = GetLocalControlPawn(control);
  if (!player) return;
  // The timer starts at 0, so the first test runs at once and later ones about every 0.8 seconds.
  // It only counts down on frames that reach the end of this method, that is, while the player has
  // a pawn.
  if (ProximityTimer <= 0.0f) {
    ProximityTimer = kProximityPeriod;
    auto* playerCharacter = CastObject<Character>(player);
    const auto* playerQueries = dynamic_cast<const CharacterMotionQueries*>(player);
    const Actor* self = GetOwningActor();
    const Vector3 here = self ? self->GetLocation() : Vector3::Zero();
    // Squared distances avoid the root: the default radius of 400 compares against 160000, and
    // exactly on the radius is not near. A player without health counts as gone, so dying beside
    // the character raises the left event.
    const bool near = Vector3::DistanceSquared(here, player->GetLocation()) < PlayerNearRadius * PlayerNearRadius &&
                      playerQueries && playerCharacter && playerQueries->GetHealthForMotion() > 0.0f;
    Character* reported = playerQueries ? playerCharacter : nullptr;
    // Events are raised on changes only, and PlayerNear is written first so that a handler reads
    // the new value.
    if (!PlayerNear && near) {
      PlayerNear = true;
      RaisePlayerNearEvent.Raise(this, reported);
    } else if (PlayerNear && !near) {
      PlayerNear = false;
      RaisePlayerLeftEvent.Raise(this, reported);
    }
  }
  ProximityTimer -= dt;
}

void CharacterAnimationLogic::SetAnimationLogicMode(uint8_t mode) {
  constexpr uint8_t kRaiseOnlyMode = 6;
  // Stored before the event, so handlers see the new Mode. Setting the same mode again still
  // raises it.
  if (mode != kRaiseOnlyMode) Mode = mode;
  RaiseAnimationLogicModeEvent.Raise(this, mode);
}

void CharacterAnimationLogic::SetPointNameActive(NameValue name, bool on) {
  if (!on) {
    // Walks backwards because RemoveAt moves the later entries down; every match goes. Removal
    // needs neither an owner nor a mesh.
    for (int32_t i = PointNames.Num() - 1; i >= 0; --i)
      if (PointNames[i] == name) PointNames.RemoveAt(i);
    return;
  }
  // A name is kept at most once, and below only if the mesh has a socket of that name at this
  // moment.
  if (HasPointName(name)) return;
  auto* owner = CastObject<Character>(GetOwningActor());
  if (!owner || !dynamic_cast<CharacterMotionQueries*>(owner)) return;
  const SkeletalMeshComponent* mesh = owner->GetMesh();
  if (mesh && mesh->DoesSocketExist(name)) PointNames.Add(name);
}

float CharacterAnimationLogic::GetMoveDirectionAngle() const {
  const Vector3 f = ForwardOf(OwnerCharacter.Get());
  const Vector3 r = RightOf(OwnerCharacter.Get());
  const Vector3 u = UpOf(OwnerCharacter.Get());
  if (MoveDirection == Vector3::Zero()) return 0.0f;
  // Movement and facing are compared in the plane across the character's up, so climbing or
  // dropping does not bend the angle.
  const Vector3 d = SafeNormal(MoveDirection - u * Vector3::Dot(MoveDirection, u));
  float a = std::acos(std::clamp(Vector3::Dot(f, d), -1.0f, 1.0f)) * kRadiansToDegrees;
  const float b = std::acos(std::clamp(Vector3::Dot(r, d), -1.0f, 1.0f)) * kRadiansToDegrees;
  // The first arc cosine gives only the size of the angle; the one against the right vector gives
  // the side. Moving 45 degrees to the left gives a = 45 and b = 135, so the result is -45; to the
  // right b is 45 and the sign stays.
  if (b > kRightAngle) a = -a;
  return RoundHalfUp(a);
}

Rotation CharacterAnimationLogic::GetAimRotation() const {
  if (!OwnerCharacter) return Rotation(0.0f, 90.0f, 0.0f);
  const CharacterMotionComponent* motion = MotionOf(OwnerCharacter.Get());
  if (!motion) return OwnerCharacter->GetViewRotation();
  // The flagged motion aims along its surface, ahead of any target. Without a target or followed
  // actor the plain view rotation is enough.
  if (GetMotionFlag(OwnerCharacter.Get())) return motion->SurfaceOrientation.ToRotation();
  if (!HasInteractionTarget && !HasFollowedActor) return OwnerCharacter->GetViewRotation();
  const Vector3 v = OwnerCharacter->GetViewRotation().GetForwardVector();
  // The cross product with the reversed up points to the character's right, so the roll below
  // follows the character's own up rather than the world's.
  const Vector3 s = Vector3::Cross(v, UpOf(OwnerCharacter.Get()) * kAimSideFactor);
  // The frame whose first axis is v and whose second is s: v gives pitch and yaw, s the roll.
  Rotation frame = Rotation::FromDirection(v);
  const Vector3 right0 = frame.GetRightVector();
  const Vector3 up0 = frame.GetUpVector();
  // Looking straight along the up axis leaves no side vector; the roll then stays as FromDirection
  // gave it.
  if (s.LengthSquared() > kNormalTolerance)
    frame.roll = std::atan2(Vector3::Dot(s, -up0), Vector3::Dot(s, right0)) * kRadiansToDegrees;
  return frame;
}

bool CharacterAnimationLogic::IsKnownActorAhead() const {
  if (!OwnerCharacter) return false;
  const CharacterMotionQueries* queries = OwnerQueries();
  const PlacedComponent* view = queries ? queries->GetViewComponentForMotion() : nullptr;
  // The line starts at the view component when there is one, else at the character's location, and
  // runs 300 units along its forward axis.
  const Vector3 start = view ? view->GetWorldLocation() : OwnerCharacter->GetLocation();
  const Quaternion facing = view ? view->GetWorldQuaternion() : OwnerCharacter->GetQuaternion();
  const Vector3 end = start + facing.RotateVector(Vector3::Forward()) * kAheadReach;
  const PhysicsScene* scene = PhysicsScene::Find(OwnerCharacter->GetWorld());
  if (!scene) return false;
  std::vector<HitResult> hits;
  TraceQueryParams params = CharacterQueryParams(OwnerCharacter.Get());
  // The object in the owner's hand is never what lies ahead.
  if (const HeldObjectComponent* holder = GetUserHolder(OwnerCharacter.Get())) params.ExcludeActor(holder->Held.Get());
  scene->LineTraceMulti(hits, start, end, CollisionChannel_Dynamic, params);
  // Any character among the hits is enough, also one behind other things the trace reported.
  for (const HitResult& hit : hits)
    if (IsKnownActorKind(hit.actor.Get())) return true;
  return false;
}

bool CharacterAnimationLogic::IsLockedByScript() {
  if (IsMarkedForDestruction(this)) return false;
  // The second query is not raised when the first already answers true, so a handler of B cannot
  // count on being called.
  return AnimationLogicLockQueryA.Raise(this) || AnimationLogicLockQueryB.Raise(this);
}

bool CharacterAnimationLogic::IsRuntimeTrackPlaying(NameValue name) const {
  for (const MontageInstance& play : GetMontages()) {
    const auto* asset = play.asset.GetAs<AnimationAsset>();
    // Being owned by the temporary package is what marks an asset as made at run time; saved
    // assets are passed over.
    if (!asset || play.weight == 0.0f || play.stopping || asset->GetOwner() != GetTemporaryPackage()) continue;
    const auto sections = std::count_if(asset->sections.begin(), asset->sections.end(),
                                        [name](const AnimationMark& mark) { return mark.name == name; });
    // A name carried by two sections does not match this play, and the search goes on with the
    // next one.
    if (sections == 1) return true;
  }
  return false;
}

float CharacterAnimationLogic::GetAssetFloat(const ObjectBase* context, const ObjectBase* host, NameValue name) {
  const auto* asset = CastObject<AnimationAsset>(host);
  const AnimationLogic* logic = CastObject<AnimationLogic>(context);
  if (const auto* mesh = CastObject<SkeletalMeshComponent>(context)) logic = mesh->GetAnimationLogic();
  // A character decides by its mesh alone, and one without a mesh leaves no logic, which answers
  // 0.
  if (const auto* character = CastObject<Character>(context))
    logic = character->GetMesh() ? character->GetMesh()->GetAnimationLogic() : nullptr;
  if (!asset || !logic) return 0.0f;
  for (const MontageInstance& play : logic->GetMontages()) {
    // The first play of the asset decides, even if the asset is playing more than once.
    if (play.asset.Get() != asset) continue;
    if (name.IsNone()) return play.position;
    return std::max(asset->FindSection(name), 0.0f);  // an unknown section answers -1
  }
  return 0.0f;
}

void CollectAnimationPoints(AnimationPointList& list, const SkeletalMeshComponent* context,
                            const SkeletalMeshComponent* host) {
  list.Logic = host ? CastObject<CharacterAnimationLogic>(host->GetAnimationLogic()) : nullptr;
  if (!list.Logic) return;
  // Counts all names of the logic, also those the context mesh lacks, so it can be larger than the
  // number of Points.
  list.NameCount = list.Logic->PointNames.Num();
  // Emptied before the early return below, so a mesh that has none of the names leaves an empty
  // list and not the old one.
  list.Points.Empty();
  std::vector<AnimationPointReference> found;
  for (NameValue name : list.Logic->PointNames) {
    AnimationPointReference point{name, -1, 0, -1};
    point.Index = context ? context->GetSocketIndex(name) : -1;
    if (point.Index >= 0) found.push_back(point);
  }
  if (found.empty()) return;
  // The shared keyed sort orders positions in found by the resolved index.
  std::vector<KeyedRecord24> keyed(found.size());
  for (size_t i = 0; i < found.size(); ++i) {
    keyed[i].Head = i;
    keyed[i].Key = found[i].Index;
  }
  SortRecordsByKey(keyed.data(), static_cast<int32_t>(keyed.size()));
  // Head leads back to the full record: indices 7, 2 and 5 in found come out as heads 1, 2, 0, so
  // the points are added as 2, 5, 7.
  for (const KeyedRecord24& k : keyed) list.Points.Add(found[k.Head]);
}
