#include "game/characters/AiControlledCharacter.h"

#include <algorithm>
#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/base/NamedBindingList.h"
#include "game/characters/AiWandering.h"
#include "game/characters/CharacterAiController.h"
#include "runtime/ai/SensingComponent.h"
#include "runtime/object/Objects.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

using namespace AiTuning;

GW_DESCRIBE_CLASS(AiControlledCharacter, d) {
  d.Member("RequiresPath", &AiControlledCharacter::RequiresPath)
      .Member("CanClimb", &AiControlledCharacter::CanClimb)
      .Member("UsePath", &AiControlledCharacter::UsePath)
      .Member("CanLeap", &AiControlledCharacter::CanLeap)
      .Member("StayNearHome", &AiControlledCharacter::StayNearHome)
      .Member("LongReach", &AiControlledCharacter::LongReach)
      .Member("PatrolTag", &AiControlledCharacter::PatrolTag)
      .Member("ShowDebug", &AiControlledCharacter::ShowDebug)
      .Member("MaxLeapDistance", &AiControlledCharacter::MaxLeapDistance)
      .Member("LeashRadius", &AiControlledCharacter::LeashRadius);
  d.Function("ForwardSensedCharacterAtPoint", &AiControlledCharacter::ForwardSensedCharacterAtPoint,
             {"Actor", "Point", "Value"});
  d.Function("ForwardSensedCharacter", &AiControlledCharacter::ForwardSensedCharacter, {"Actor"});
  d.Function("OnCharacterDied", &AiControlledCharacter::OnCharacterDied, {"Character"});
}

namespace {
NameValue HeardHandlerName() { return NameValue("ForwardSensedCharacterAtPoint"); }
NameValue SeenHandlerName() { return NameValue("ForwardSensedCharacter"); }

// The rotation whose forward axis is forward and whose up axis is up (both unit, at right angles).
Quaternion FrameFromAxes(const Vector3& forward, const Vector3& up) {
  const Vector3 right = Vector3::Cross(up, forward);
  // Columns: forward, right, up (the images of X, Y and Z).
  const float m00 = forward.x, m01 = right.x, m02 = up.x;
  const float m10 = forward.y, m11 = right.y, m12 = up.y;
  const float m20 = forward.z, m21 = right.z, m22 = up.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = Quaternion((m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s);
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = Quaternion(0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s);
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = Quaternion((m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s);
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = Quaternion((m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s);
  }
  return q.Normalized();
}

TraceQueryParams IgnoringSelf(const AiControlledCharacter& creature) {
  return AiQueryParams(&creature, creature.GetController());
}

bool ForwardsFrom(const Actor* actor) {
  const auto* character = CastObject<GameCharacter>(actor);
  return !(character && character->ScriptFlagM);
}
}  // namespace

AiControlledCharacter::AiControlledCharacter() {
  autoPossessAi = 3;
  aiControllerClass = CharacterAiController::StaticClass();
  MovementStatActive = false;
  // The stand-in for the steering's turn: the creature faces where it moves.
  if (CharacterMovementComponent* motion = GetCharacterMovement()) motion->orientRotationToMovement = true;
}

Actor* AiControlledCharacter::GetAnchor() const { return Anchor.Get(); }

Vector3 AiControlledCharacter::GetLeashCenter() const {
  const Actor* anchor = GetAnchor();
  if (!anchor) return HomePoint;
  return anchor->GetRootComponent() ? anchor->GetLocation() : Vector3::Zero();
}

bool AiControlledCharacter::IsWithinLeash(const Vector3& point) const {
  if (!GetAnchor()) return true;
  return LeashRadius * LeashRadius > (GetLeashCenter() - point).LengthSquared();
}

void AiControlledCharacter::MoveToward(const Vector3& point) {
  if (!IsMoving) return;
  Vector3 direction = point - GetLocation();
  direction.z = 0.0f;
  direction = AiUnitVector(direction);
  if (direction == Vector3::Zero()) return;
  AddMovementInput(direction);
}

void AiControlledCharacter::StopMoving() {
  ConsumeMovementInputVector();
  if (CharacterMovementComponent* motion = GetCharacterMovement()) motion->StopActiveMovement();
}

void AiControlledCharacter::RestoreSpeedLimits() {
  if (CharacterMovementComponent* motion = GetCharacterMovement()) motion->maxWalkSpeed = RestoreSpeed;
}

bool AiControlledCharacter::IsUprightAndClear() const {
  if (Vector3::Dot(GetUpVector(), Vector3::Up()) <= UprightCosine) return false;
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (!scene) return true;
  HitResult hit;
  const Vector3 from = GetLocation();
  return !scene->LineTraceSingle(hit, from, from + Vector3::Up() * ShortStep, CollisionChannel_Visibility,
                                 IgnoringSelf(*this));
}

bool AiControlledCharacter::FindSurfacePointInCone(Transform& out, const Vector3& direction, float distance,
                                                   float coneDegrees, const Actor* ignore, bool force) {
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  const Vector3 self = GetLocation();
  if (scene) {
    const TraceQueryParams params = IgnoringSelf(*this);
    for (int tries = SurfaceTries; tries > 0; --tries) {
      const Vector3 d = AiRandomDirectionInCone(direction, coneDegrees * DegreesToRadians);
      HitResult hit;
      if (!scene->SweepSingle(hit, self, self + d * distance, Rotation::FromDirection(d).ToQuaternion(),
                              CollisionChannel_Visibility, CollisionShape::MakeSphere(SurfaceSweepRadius), params))
        continue;
      const Actor* actor = CastObject<Actor>(hit.actor.Get());
      if (!actor || actor == ignore || CastObject<Character>(actor)) continue;
      const bool near = !ignore || (hit.location - ignore->GetLocation()).Length() > MinLeapDistance;
      const bool steep = Vector3::Dot(hit.impactNormal, Vector3::Up() * -1.0f) <= CeilingCosine;
      const bool good = steep && (hit.location - self).Length() > MinSurfaceDistance && near &&
                        std::fabs(hit.location.z - self.z) > LiftDistance;
      if (!force && !good) continue;
      const Vector3 toHit = hit.impactPoint - self;
      Vector3 along = AiUnitVector(toHit - hit.impactNormal * Vector3::Dot(toHit, hit.impactNormal));
      if (along == Vector3::Zero()) along = AiUnitVector(Vector3::Cross(hit.impactNormal, Vector3::Right()));
      out = Transform::Identity();
      out.rotation = FrameFromAxes(along, hit.impactNormal);
      out.translation = hit.impactPoint + hit.impactNormal * SurfaceOffset;
      if (force || IsWithinLeash(out.translation)) return true;
    }
  }
  out = GetRootComponent() ? GetRootComponent()->GetWorldTransform() : Transform::Identity();
  out.translation = self + GetForwardVector() * ShortStep;
  return false;
}

bool AiControlledCharacter::FindLeapLandingPoint(Vector3& out, const Vector3& direction, float distance,
                                                 const Actor* ignore) const {
  if (!IsUprightAndClear()) return false;
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (!scene) return false;
  TraceQueryParams params = IgnoringSelf(*this);
  params.ExcludeActor(ignore);
  const Vector3 self = GetLocation();
  const Vector3 end = self + direction * distance;
  HitResult hit;
  const bool blocked = scene->SweepSingle(hit, self, end, Quaternion(), CollisionChannel_Visibility,
                                          CollisionShape::MakeCapsule(LandingSweepRadius, LandingSweepHalfHeight), params);
  const Vector3 probeStart = blocked && hit.actor.Get() ? hit.location - direction * LiftHeight : end;
  const Vector3 probeEnd = probeStart - Vector3(0.0f, 0.0f, CatchDistance);
  const ObjectQueryParams everything{CollisionChannel_StaticGeometry, CollisionChannel_Dynamic, CollisionChannel_Character};
  HitResult ground;
  if (!scene->LineTraceSingleByObjectType(ground, probeStart, probeEnd, everything, params) || !ground.actor.Get())
    return false;
  out = Vector3(ground.location.x, ground.location.y, self.z);
  return (self - out).Length() >= MinLeapDistance;
}

void AiControlledCharacter::ForwardSensedCharacterAtPoint(Actor* actor, Vector3 point, float value) {
  auto* controller = CastObject<NpcControllerBase>(GetController());
  if (controller && ForwardsFrom(actor)) controller->ReactToCharacterAtPoint(actor, point, value);
}

void AiControlledCharacter::ForwardSensedCharacter(Actor* actor) {
  auto* controller = CastObject<NpcControllerBase>(GetController());
  if (!controller || !ForwardsFrom(actor)) return;
  InteractionActive = true;
  controller->ReactToCharacter(actor);
}

void AiControlledCharacter::OnCharacterDied(ObjectBase* character) {
  if (!::IsPlayerControlled(character)) return;
  RestorableValue = SavedRestorableValue;
  RestorableValueExtra = 0;
}

void AiControlledCharacter::OnControllerAssigned(Controller* controller) {
  GameCharacter::OnControllerAssigned(controller);
  if (auto* ai = CastObject<CharacterAiController>(controller))
    if (!StayNearHome) ai->RoamAroundSelf = true;
}

void AiControlledCharacter::OnStartPlay() {
  GameCharacter::OnStartPlay();
  if (::SensingComponent* sensing = SensingComponent) {
    sensing->HeardList.AddUnique({WeakObjectRef(this), HeardHandlerName()});
    sensing->SeenList.AddUnique({WeakObjectRef(this), SeenHandlerName()});
  }
  if (!PatrolTag.IsNone()) {
    std::vector<Actor*> tagged;
    CollectWorldActorsWithTag(this, PatrolTag, tagged);
    PatrolPoints.assign(tagged.begin(), tagged.end());
  }
  if (const CharacterMovementComponent* motion = GetCharacterMovement()) RestoreSpeed = motion->maxWalkSpeed;
  HomePoint = GetLocation();
  if (const PhysicsScene* scene = PhysicsScene::Find(GetWorld())) {
    HitResult hit;
    if (scene->LineTraceSingle(hit, HomePoint, HomePoint - Vector3::Up() * HomeProbeDepth, CollisionChannel_Visibility,
                               TraceQueryParams::Construct(NameValue(), this)))
      HomePoint = hit.location + Vector3::Up() * HomeLift;
  }
  if (NamedBindingList* handlers = GetControlCharacterDiedHandlers(GetLocalPlayerControl(this)))
    AddUniqueDynamicBinding(*handlers, this, HandlerNameOf(u"AiControlledCharacter::OnCharacterDied"));
  // The controller was taken during the base start of play, before the patrol points were known.
  if (auto* ai = CastObject<CharacterAiController>(GetController())) ai->ApplyCharacterSettings();
}
