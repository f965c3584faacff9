/*
 * Moves a character along tagged surfaces on top of the ordinary movement. A tick may run a
 * throttled overlap check that switches the surface mode, then runs at most one of two steps: the
 * main player's rolling step, which keeps its own position, or the stick step, which turns the
 * body onto the surface and presses it there. Both search for SurfaceNormal, pointing from the
 * body into the surface, and both use an anchor component attached to the surface to learn how far
 * it moved since the last step.
 */
#include "game/characters/CharacterMotionComponent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/TextEncoding.h"
#include "game/characters/CharacterGeometry.h"
#include "game/characters/CharacterMotionQueries.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/characters/SurfaceAnchorComponent.h"
#include "game/framework/HoldableActor.h"
#include "runtime/log/Log.h"
#include "runtime/math/MathConstants.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/world/PhysicsVolume.h"
#include "runtime/physics/TraceQueryParams.h"
#include "runtime/world/Character.h"
#include "runtime/world/Controller.h"
#include "runtime/world/RoundVolume.h"
#include "game/characters/PlayerCharacterMain.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/WorldQueries.h"

namespace {

// The shortest turn that takes the unit vector from onto the unit vector to.
Quaternion TurnBetween(const Vector3& from, const Vector3& to) {
  const float dot = std::clamp(Vector3::Dot(from, to), -1.0f, 1.0f);
  Vector3 axis = Vector3::Cross(from, to);
  // Parallel and opposite vectors both give no axis, so the sign of the dot tells them apart. For
  // from = (1, 0, 0) the opposite case crosses with Right, because Forward would be parallel and
  // give zero again.
  if (axis.LengthSquared() < 1e-12f) {
    if (dot > 0.0f) return Quaternion::Identity();
    // Opposite: half a turn about any axis square to from.
    axis = Vector3::Cross(from, std::fabs(from.x) < 0.9f ? Vector3::Forward() : Vector3::Right());
  }
  return Quaternion::FromAxisAngle(axis, std::acos(dot) * kRadiansToDegrees);
}

}  // namespace

bool GetMotionFlag(const Character* character) {
  const auto* motion = character ? CastObject<CharacterMotionComponent>(character->GetCharacterMovement()) : nullptr;
  return motion && motion->SurfaceModeActive;
}

NameValue CharacterMotionComponent::SurfaceTag() { return NameValue("MotionSurface"); }
NameValue CharacterMotionComponent::CarrierTag() { return NameValue("MotionCarrier"); }

CharacterMotionComponent::CharacterMotionComponent() = default;

CharacterMotionQueries* CharacterMotionComponent::Queries() const {
  return dynamic_cast<CharacterMotionQueries*>(GetOwnerActor());
}

// The owner when it is one of the game's characters with a controller.
Pawn* CharacterMotionComponent::ControlledOwner() const {
  auto* pawn = CastObject<Pawn>(GetOwnerActor());
  return pawn && Queries() && pawn->GetController() ? pawn : nullptr;
}

bool CharacterMotionComponent::MainPlayerActive() const {
  const auto* queries = dynamic_cast<const CharacterMotionQueries*>(MainPlayerOwner.Get());
  return queries && queries->IsActiveForMotion() && queries->GetHealthForMotion() > 0.0f;
}

void CharacterMotionComponent::CacheShape() { MovedShape = CastObject<RoundVolume>(GetUpdatedComponent()); }

void CharacterMotionComponent::OnStartPlay() {
  Super::OnStartPlay();
  const CharacterMotionQueries* queries = Queries();
  OwnerIsMainPlayer = CastObject<PlayerCharacterMain>(GetOwnerActor()) || (queries && queries->IsMainPlayerCharacter());
  MainPlayerOwner = OwnerIsMainPlayer ? GetOwnerActor() : nullptr;
}

float CharacterMotionComponent::GetMaxSpeed() const {
  const float base = Super::GetMaxSpeed();
  if (movementFlagsA & kFixedSpeedFlag) return kFlaggedMaxSpeed;
  const CharacterMotionQueries* queries = Queries();
  if (queries && queries->IsRunInputHeld()) {
    switch (GetMovementMode()) {
      case MovementMode::Walking:
      case MovementMode::NavWalking: {
        // The runtime test: the floor under the capsule is walkable.
        const bool useWalkSpeed = !GetCurrentFloor().walkable || queries->IsDisabledForMotion();
        // The run input keeps the base speed on a walkable floor; on other floors, or when the
        // character is disabled, the walk speed replaces it. MotionSpeedFactor scales either one.
        return (useWalkSpeed ? queries->GetWalkSpeed() : base) * MotionSpeedFactor;
      }
      case MovementMode::Swimming:
        return base * kSwimRunFactor;
      default:
        return base * MotionSpeedFactor;
    }
  }
  return base * MotionSpeedFactor;
}

// Cancels a move whose end has no ground within a step's height, which keeps the character from
// walking off an edge. SurfaceFlagC lifts this.
Vector3 CharacterMotionComponent::QueryMoveVector(const Vector3& baseResult) const {
  if (SurfaceFlagC) return baseResult;
  return ProbeAtOffset(baseResult) ? baseResult : Vector3::Zero();
}

bool CharacterMotionComponent::IsHeldStill() const { return InDragVolume && GetPendingInputVector() == Vector3::Zero(); }

bool CharacterMotionComponent::ProbeAtOffset(const Vector3& offset) const {
  const auto* shape = CastObject<RoundVolume>(GetUpdatedComponent());
  const Vector3 foot = shape ? shape->GetWorldLocation() - Vector3(0, 0, shape->GetScaledCapsuleHalfHeight()) : Vector3();
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (!scene) return false;
  // With the capsule's centre at z 100, half height 88 and step height 45, the foot is at 12 and
  // the line runs from 57 down to -33.
  const Vector3 point = foot + offset;
  HitResult hit;
  return scene->LineTraceSingle(hit, point + Vector3(0, 0, maxStepHeight), point - Vector3(0, 0, maxStepHeight),
                                CollisionChannel_Visibility, CharacterQueryParams(GetOwnerActor())) &&
         hit.blockingHit;
}

Rotation CharacterMotionComponent::GetSurfaceRotation() const { return SurfaceOrientation.ToRotation(); }
Vector3 CharacterMotionComponent::GetSurfaceForward() const { return SurfaceOrientation.RotateVector(Vector3::Forward()); }
Vector3 CharacterMotionComponent::GetSurfaceRight() const { return SurfaceOrientation.RotateVector(Vector3::Right()); }
Vector3 CharacterMotionComponent::GetSurfaceUp() const { return SurfaceOrientation.RotateVector(Vector3::Up()); }

// The surface check comes before the step, so a mode switched on by it is acted on in the same
// tick. The tick that uses up StepDelay still runs no step.
void CharacterMotionComponent::TickComponent(float dt) {
  Super::TickComponent(dt);
  if (!MovedShape) CacheShape();
  if (PlayerSurfaceMode && OwnerIsMainPlayer && MainPlayerActive()) RunSurfaceCheck();

  if (StepDelay > 0.0f) {
    StepDelay -= dt;
  } else if (OwnerIsMainPlayer && PlayerSurfaceMode) {
    if (MainPlayerActive()) RollingStep(dt);
  } else {
    StickStep(dt);
  }

  auto* volume = GetPhysicsVolume();
  if (DragVolumeEnabled && movementFlagsB == kDragMovementFlags && volume && volume->volumeKind == PhysicsVolume::kDragKind) {
    InDragVolume = true;
    // DragVelocity closes the share f of the gap to the wanted velocity: from 0 toward 300 with f
    // = 0.1 it gives 30, then 57. Just x and y are written back, so vertical movement stays with
    // the base class.
    const float f = dt * kDragConstant * volume->dragFactor;
    DragVelocity = DragVelocity + (GetPendingInputVector() * kDragInputScale - DragVelocity) * f;
    velocity.x = DragVelocity.x;
    velocity.y = DragVelocity.y;
    return;
  }
  // Outside the volume it follows the real velocity, so entering one starts from the current speed
  // without a jump.
  DragVelocity = velocity;
  InDragVolume = false;
}

// One call in eight does the work, when the counter wraps to 0. With the checks enabled, switching
// on takes two finds in a row and switching off two misses in a row, so a single stray result does
// not flip the mode. Disabled checks switch the main player's mode off.
void CharacterMotionComponent::RunSurfaceCheck() {
  SurfaceCheckCounter = SurfaceCheckCounter >= 7 ? 0 : SurfaceCheckCounter + 1;
  if (SurfaceCheckCounter != 0) return;
  ++surfaceChecksRun_;
  SurfaceFoundBefore = SurfaceFound;
  if (SurfaceChecksEnabled) {
    if (!MovedShape) {
      CacheShape();
      return;
    }
    RoundVolume* const shape_ = MovedShape.Get();
    bool found = false;
    if (const PhysicsScene* scene = PhysicsScene::Find(GetWorld())) {
      const float k = SmallestAbsoluteScale(*shape_);
      const Vector3 centre = shape_->GetWorldLocation() - shape_->GetUpVector() * (shape_->capsuleRadius * k);
      const CollisionShape shape = CollisionShape::MakeCapsule(shape_->capsuleRadius * k * kSurfaceQueryRadiusScale,
                                                               shape_->capsuleHalfHeight * k * kSurfaceQueryHeightScale);
      std::vector<OverlapResult> overlaps;
      scene->OverlapMulti(overlaps, centre, shape_->GetWorldQuaternion(), CollisionChannel_Visibility, shape,
                          CharacterQueryParams(GetOwnerActor()));
      for (const OverlapResult& overlap : overlaps) {
        const auto* component = overlap.component.GetAs<ActorComponent>();
        if (component && component->HasTag(SurfaceTag())) {
          found = true;
          break;
        }
      }
    }
    SurfaceFound = found;
    if (found && SurfaceFoundBefore && !SurfaceModeActive) SetSurfaceMode(true);
  }
  if (OwnerIsMainPlayer && SurfaceModeActive && (!SurfaceChecksEnabled || (!SurfaceFound && !SurfaceFoundBefore)))
    SetSurfaceMode(false);
}

void CharacterMotionComponent::ClearOwnerBodyFlag() const {
  auto* character = CastObject<Character>(GetOwnerActor());
  if (character && Queries() && character->GetMesh()) character->GetMesh()->bodyFlagWord &= ~kSurfaceBodyFlag;
}

void CharacterMotionComponent::EnterMode(Pawn& owner) {
  (void)owner;
  ClearOwnerBodyFlag();
  if (PlayerSurfaceMode) orientRotationToMovement = false;
  SetMovementMode(MovementMode::Custom);
  // The capsule here never simulates a body, so its physics switch has nothing to turn off; the
  // mode's own steps move it from now on.
  velocity *= kEnterVelocityScale;
}

// Asking for the current state still has effects: the timer, the cached shape and the blend rate
// are handled before the early return. Without a controlled owner the flag changes, but no
// movement mode is set and no turn starts.
void CharacterMotionComponent::SetSurfaceMode(bool on) {
  ModeChangeValue = 0.0f;
  if (RearmReady) {
    // Cleared before the timer starts, so further switches leave the running timer alone until
    // RearmReady is set again.
    RearmReady = false;
    if (TimerService* timers = GetWorldTimerService(this)) {
      timers->StopTimer(RearmTimer);
      timers->StartTimer(RearmTimer, TimerCallable::Weak(this, &CharacterMotionComponent::RearmCallback), kRearmDelay,
                         false, kRearmDelay);
    }
  }
  CacheShape();
  OrientationBlendRate = kBlendRateAfterChange;
  if (on == SurfaceModeActive) return;

  if (Pawn* owner = ControlledOwner()) {
    if (!on && JustPlaced) {
      // A switch-off right after a placement is refused once: the mode stays on.
      JustPlaced = false;
      on = true;
    }
    if (on) {
      EnterMode(*owner);
    } else {
      const PlacedComponent* root = owner->GetRootComponent();
      LeaveStartRotation = root ? root->GetWorldQuaternion() : Quaternion::Identity();
      const Vector3 forward = owner->GetForwardVector();
      LeaveTargetRotation = Rotation(0.0f, std::atan2(forward.y, forward.x) * kRadiansToDegrees, 0.0f).ToQuaternion();
      if (PerObjectEntryList* list = GetPerObjectEntryList(owner)) {
        // LeaveTurnStep restores walking when its progress reaches 1. Until then the movement mode
        // stays as it was, although SurfaceModeActive is already false.
        AddValueCallbackEntry(list, this, &CharacterMotionComponent::LeaveTurnStep, NameValue("MotionLeaveTurn"), 0.0f,
                              1.0f, kLeaveTurnSeconds, PerObjectEntryList::kCurveEaseInOut, 0);
      } else {
        // Without the player's list nothing would finish the turn: it is made at once.
        LeaveTurnStep(1.0f);
      }
    }
  }
  // Zero stands for no recorded carrier position; keeping the old one could turn the distance
  // travelled since then into a jump.
  CarrierOffset = Vector3::Zero();
  SurfaceModeActive = on;
}

// Blends between the two rotations stored when the mode was left, so the pose depends on progress
// alone and a skipped call loses nothing, as long as the last one reaches 1.
void CharacterMotionComponent::LeaveTurnStep(float progress) {
  auto* owner = CastObject<Pawn>(GetOwnerActor());
  if (!owner) return;
  owner->SetRotation(Quaternion::Slerp(LeaveStartRotation, LeaveTargetRotation, progress).Normalized());
  CharacterMotionQueries* queries = Queries();
  if (PlayerSurfaceMode && queries && owner->GetController())
    if (const PlacedComponent* view = queries->GetViewComponentForMotion())
      owner->GetController()->SetControlRotation(view->GetWorldRotation());
  if (progress >= 1.0f) FinishLeaving();
}

void CharacterMotionComponent::FinishLeaving() {
  SetMovementMode(MovementMode::Walking);
  if (CharacterMotionQueries* queries = Queries()) queries->OnSurfaceModeLeft();
}

// Does nothing for an owner without a controller. The order at the end matters: the counter and
// RearmReady are set before the check, because the check and a mode switch it makes read them.
void CharacterMotionComponent::PlaceOnSurface(const Transform& placement) {
  Pawn* owner = ControlledOwner();
  if (!owner) return;
  ClearOwnerBodyFlag();
  if (PlayerSurfaceMode) orientRotationToMovement = false;
  SetMovementMode(MovementMode::Custom);
  SurfaceNormal = placement.rotation.RotateVector(Vector3::Up()) * kSurfaceNormalFactor;
  owner->SetRotation(placement.rotation);
  owner->GetController()->SetControlRotation(placement.GetRotation());
  owner->SetLocation(placement.translation);
  CacheShape();
  velocity *= kEnterVelocityScale;
  RearmReady = false;
  const PlacedComponent* root = owner->GetRootComponent();
  SurfaceOrientation = root ? root->GetWorldQuaternion() : Quaternion::Identity();
  // At 7 the next call wraps to 0 and does its work at once instead of being counted off.
  SurfaceCheckCounter = 7;
  RearmReady = true;
  RunSurfaceCheck();
  SurfaceChecksEnabled = true;
  // Set after the check, so that the check cannot use it up. The rolling step clears it once it
  // has placed the body, while a sticking character keeps it until a switch-off is refused.
  JustPlaced = true;
}

SurfaceAnchorComponent* CharacterMotionComponent::MakeAnchor() {
  Actor* owner = GetOwnerActor();
  if (!owner || owner->IsPendingKill()) return nullptr;
  auto* anchor = owner->CreateComponent<SurfaceAnchorComponent>();
  if (anchor) anchor->RegisterComponent();
  return anchor;
}

void CharacterMotionComponent::StickStep(float dt) {
  Actor* owner = GetOwnerActor();
  if (!SurfaceModeActive || !owner) {
    if (StickAnchor && MovedShape) StickAnchor->SetWorldTransform(MovedShape->GetWorldTransform());
    return;
  }
  SetMovementMode(MovementMode::Flying);
  if (!MovedShape) {
    CacheShape();
    return;
  }
  RoundVolume* const shape_ = MovedShape.Get();  // stays readable for the rest of the step
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  const float k = SmallestAbsoluteScale(*shape_);
  const Vector3 up = shape_->GetUpVector();

  // The sweep runs in one step out of kStickSearchEvery; the steps between reuse the stored normal
  // and surface.
  const bool search = StickFrameCounter % kStickSearchEvery == 0;
  ++StickFrameCounter;
  if (search && scene) {
    ++stickSearchesRun_;
    const Vector3 start = shape_->GetWorldLocation();
    const Vector3 end = start - up * (shape_->capsuleRadius * k * kStickDownFactor) +
                        shape_->GetForwardVector() * kStickForwardDistance;
    const CollisionShape sphere = CollisionShape::MakeSphere(k * shape_->capsuleHalfHeight * kStickSphereFactor);
    std::vector<HitResult> hits;
    scene->SweepMulti(hits, start, end, shape_->GetWorldQuaternion(), CollisionChannel_Visibility, sphere,
                      CharacterQueryParams(owner));
    Vector3 sum;
    int count = 0;
    const PlacedComponent* surface = nullptr;
    for (const HitResult& hit : hits) {
      // Faces turned too far from the body's up are left out, and so are characters, so nobody
      // sticks to another character.
      if (!hit.blockingHit || Vector3::Dot(hit.normal, up) <= kStickNormalThreshold) continue;
      if (CastObject<Character>(hit.actor.Get())) continue;
      // Subtracting makes the mean point into the surface: a floor with normal (0, 0, 1) gives (0,
      // 0, -1). Without accepted hits the normal is set straight down, which turns the body
      // upright again.
      sum -= hit.normal;
      surface = hit.component.GetAs<PlacedComponent>();
      ++count;
    }
    stickSurfaceFound_ = count > 0;
    SurfaceNormal = stickSurfaceFound_ ? (sum / static_cast<float>(count)).GetSafeNormal() : -Vector3::Up();
    stickSurface_.Set(surface);
  }

  Vector3 carrierMove;
  Quaternion carrierTurn = Quaternion::Identity();
  if (stickSurfaceFound_) {
    if (!StickAnchor) StickAnchor = MakeAnchor();
    auto* surface = stickSurface_.GetAs<PlacedComponent>();
    // A new surface gets a fresh baseline, so the first step on it measures no movement.
    if (StickAnchor && surface && StickAnchor->GetAttachParent() != surface) {
      StickAnchor->AttachTo(surface, AttachmentRules::KeepWorld());
      StickAnchor->SetWorldTransform(shape_->GetWorldTransform());
      stickAnchorLocation_ = StickAnchor->GetWorldLocation();
      stickAnchorRotation_ = StickAnchor->GetWorldQuaternion();
    }
    if (StickAnchor) {
      // The anchor has moved with its surface since the last step ended: recorded at x 100 and now
      // at 105, it gives a carry of 5. As it sits where the shape is, a turning surface carries
      // the character round as well.
      carrierMove = StickAnchor->GetWorldLocation() - stickAnchorLocation_;
      carrierTurn = StickAnchor->GetWorldQuaternion() * stickAnchorRotation_.Inverse();
    }
  }

  const Quaternion shapeRotation = shape_->GetWorldQuaternion();
  const Quaternion target = TurnBetween(up, -SurfaceNormal.GetSafeNormal()) * shapeRotation;
  const float alpha = std::clamp(dt * kStickTurnRate, 0.0f, 1.0f);
  // The carrier's turn is applied in full and the lean toward the surface is blended; blending
  // both would let the character lag behind a turning surface.
  owner->SetRotation((carrierTurn * Quaternion::Slerp(shapeRotation, target, alpha)).Normalized());
  if (carrierMove != Vector3::Zero()) owner->AddOffset(carrierMove, true);
  owner->AddOffset(-owner->GetUpVector() * (dt * kStickHoldSpeed), true);
  ClearOwnerBodyFlag();
  if (auto* pawn = CastObject<Pawn>(owner); pawn && pawn->GetController() && Queries())
    pawn->GetController()->SetControlRotation(owner->GetRotation());

  // Recorded after the character's own moves, so the next difference holds the surface's movement
  // alone.
  if (StickAnchor) {
    StickAnchor->SetWorldTransform(shape_->GetWorldTransform());
    stickAnchorLocation_ = StickAnchor->GetWorldLocation();
    stickAnchorRotation_ = StickAnchor->GetWorldQuaternion();
  }
}

// While the mode is active, RollingPosition leads and the shape follows: it is pushed out of
// overlaps, carried along and written to the owner, and the velocity is added at the end for the
// next step.
void CharacterMotionComponent::RollingStep(float dt) {
  Actor* owner = GetOwnerActor();
  if (!owner) return;
  if (SurfaceModeActive) {
    SetMovementMode(MovementMode::Flying);
    if (!MovedShape) {
      CacheShape();
      return;
    }
    RoundVolume* const shape_ = MovedShape.Get();  // stays readable for the rest of the step
    if (RollingPosition != Vector3::Zero())
      LastShapeLocation = shape_->GetWorldLocation();
    else
      RollingPosition = shape_->GetWorldLocation();
    RollingOrientation = shape_->GetWorldQuaternion();

    const float k = SmallestAbsoluteScale(*shape_);
    const float R = shape_->capsuleRadius * k;
    const float r = shape_->capsuleHalfHeight * k * kRollFraction;
    const TraceQueryParams params = CharacterQueryParams(owner);
    SurfaceNormal = -Vector3::Up();
    const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
    const Vector3 up = RollingOrientation.GetUpVector();
    // The smaller sphere is lowered so that its lowest point matches that of a sphere of radius R:
    // with R 40 and r 30 it goes down 10 and still ends 40 below the position.
    auto lowered = [&] { return RollingPosition - up * (R - r); };
    // A short sweep down the shape's axis: a sphere that starts inside something reports it.
    auto probe = [&](HitResult& hit, float radius) {
      const Vector3 centre = lowered();
      return scene && scene->SweepSingle(hit, centre, centre - up * 0.5f, RollingOrientation, CollisionChannel_Visibility,
                                         CollisionShape::MakeSphere(radius), params) &&
             hit.blockingHit && hit.startPenetrating;
    };

    // Depenetration, bounded.
    const Vector3 before = RollingPosition;
    HitResult hit;
    int sweeps = 0;
    bool blocked = probe(hit, r);
    // Each pass pushes along the hit's normal, or along up when there is none, and probes again.
    // The cap keeps a body wedged between two faces from holding the loop forever.
    while (blocked && sweeps < kMaxDepenetrationSweeps) {
      // A holdable actor pushes the body nowhere (and never holds it stuck).
      if (CastObject<HoldableActor>(hit.actor.Get())) {
        blocked = false;
        break;
      }
      const Vector3 push = hit.normal.IsNearlyZero() ? up : hit.normal.GetSafeNormal();
      RollingPosition += push * (kDepenetrationSpeed * dt);
      ++sweeps;
      blocked = probe(hit, r);
    }
    lastDepenetrationSweeps_ = sweeps;
    if (blocked) {
      // A failed escape is undone as a whole, so a stuck body does not creep further with every
      // step.
      RollingPosition = before;
      if (!stuckWarned_)
        GW_LOG(LogCharacter, Warning, "%s is stuck in the surface; it stays where it was",
               Utf16ToUtf8(owner->GetName().ToString()).c_str());
      stuckWarned_ = true;
    } else {
      stuckWarned_ = false;
    }

    // Contact search around the lowered centre.
    if (scene) {
      std::vector<HitResult> contacts;
      const Vector3 centre = lowered();
      scene->SweepMulti(contacts, centre, centre - up * 0.5f, RollingOrientation, CollisionChannel_Visibility,
                        CollisionShape::MakeSphere(r * kContactFactor), params);
      Vector3 sum;
      int count = 0;
      for (const HitResult& contact : contacts) {
        if (!contact.blockingHit || CastObject<Character>(contact.actor.Get()) ||
            CastObject<HoldableActor>(contact.actor.Get()))
          continue;
        sum += contact.impactPoint;
        // A contact at the exact origin adds nothing to the sum, so counting it would pull the
        // mean toward the world's origin.
        if (contact.impactPoint != Vector3::Zero()) ++count;
      }
      if (count > 0) {
        // Around a centre at the origin, contacts at (10, 0, -20) and (-10, 0, -20) average to (0,
        // 0, -20), so the normal is (0, 0, -1). A mean on the centre itself has no direction and
        // falls back to the body's down.
        SurfaceNormal = (sum / static_cast<float>(count) - centre).GetSafeNormal();
        if (SurfaceNormal == Vector3::Zero()) SurfaceNormal = -up;
      }
    }

    // Ground toward the surface.
    HitResult ground;
    // The sphere's front reaches R plus the margin from the position: with R 40, r 30 and a margin
    // of 2 the centre travels 12 and the front ends at 42.
    const bool onGround = scene && scene->SweepSingle(ground, RollingPosition,
                                                      RollingPosition + SurfaceNormal * (R + kGroundMargin - r),
                                                      RollingOrientation, CollisionChannel_Visibility,
                                                      CollisionShape::MakeSphere(r), params) &&
                          ground.blockingHit;
    RollingAirborne = !onGround;
    if (onGround) {
      // The speed drops by one step with contact and rises by one without, between its floor and
      // its cap, so the pull toward a lost surface builds up gradually.
      FallSpeed = std::max(FallSpeed - kFallStep, kFallFloor);
      Actor* hitActor = ground.actor.GetAs<Actor>();
      auto* hitComponent = ground.component.GetAs<PlacedComponent>();
      if (hitActor && hitActor->HasTag(CarrierTag())) {
        // Without a recorded position this step can just attach the anchor. The end of the step
        // records where it stands, and a later step measures from there.
        if (CarrierOffset == Vector3::Zero()) {
          if (!RollingAnchor) RollingAnchor = MakeAnchor();
          if (RollingAnchor && hitComponent && CarrierComponent.Get() != hitComponent) {
            RollingAnchor->AttachTo(hitComponent, AttachmentRules::KeepWorld());
            RollingAnchor->SetWorldTransform(Transform(RollingOrientation, RollingPosition));
            CarrierComponent.Set(hitComponent);
          }
        } else if (RollingAnchor) {
          RollingPosition += RollingAnchor->GetWorldLocation() - CarrierOffset;
          RollingOrientation = (RollingAnchor->GetWorldQuaternion() * CarrierRotation.Inverse()) * RollingOrientation;
        }
      }
    } else {
      FallSpeed = std::min(FallSpeed + kFallStep, kFallCap);
      RollingPosition += SurfaceNormal * (FallSpeed * dt);
      CarrierOffset = Vector3::Zero();
    }

    // The velocity turned into the surface frame: what walks forward on the ground walks along
    // the surface the character stands on.
    SurfaceVelocity = TurnBetween(Vector3::Up(), -SurfaceNormal).RotateVector(velocity);
    // The rate starts from the value SetSurfaceMode gives it and nears its target by a bounded
    // amount per step, so the strength of the turn changes gradually after a switch.
    OrientationBlendRate += std::clamp(kBlendRateTarget - OrientationBlendRate, -kBlendRateApproach * dt,
                                       kBlendRateApproach * dt);
    const Quaternion upright = TurnBetween(RollingOrientation.GetUpVector(), -SurfaceNormal) * RollingOrientation;
    RollingOrientation =
        Quaternion::Slerp(RollingOrientation, upright, std::clamp(OrientationBlendRate * dt, 0.0f, 1.0f)).Normalized();
    shape_->SetWorldRotation(RollingOrientation);
    owner->SetLocation(RollingPosition);

    ClearOwnerBodyFlag();
    if (JustPlaced) {
      // The first step after a placement starts from this fixed pitch; after that the look-up
      // input moves it.
      PlacedRotation[0] = kFirstPlacedPitch;
      JustPlaced = false;
    }
    // The body part keeps the placement's first angle against the shape.
    if (auto* character = CastObject<Character>(owner); character && Queries() && character->GetMesh())
      character->GetMesh()->SetRelativeRotation(Rotation(PlacedRotation[0], 0.0f, 0.0f));
    RollingOrientation = shape_->GetWorldQuaternion();
    // Added after the owner was placed, so the move shows in the next step, once the overlap probe
    // has seen it. On a wall with outward normal (1, 0, 0), a velocity of (-100, 0, 0) has been
    // turned into (0, 0, 100) and climbs the wall.
    RollingPosition += SurfaceVelocity * dt;
  } else {
    if (MovedShape) {
      // While the mode is off the stored pose follows the shape, so switching on starts from where
      // the character is.
      RollingPosition = MovedShape->GetWorldLocation();
      RollingOrientation = MovedShape->GetWorldQuaternion();
    }
    SurfaceVelocity = velocity;
  }
  if (RollingAnchor) {
    // The anchor goes to the owner's final pose and that pose is recorded, so what differs at the
    // next step is the carrier's movement and not the character's.
    RollingAnchor->SetWorldTransform(Transform(owner->GetQuaternion(), owner->GetLocation()));
    CarrierOffset = owner->GetLocation();
    CarrierRotation = owner->GetQuaternion();
  }
}
