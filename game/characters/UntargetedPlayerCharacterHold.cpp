// The untargeted character's hold: the focus trace that picks a character it may hold, the ride
// along a carrier path, the trail it follows in fixed steps to the held character, and the three
// ways a hold ends.
#include <algorithm>
#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/characters/AiWandering.h"
#include "game/characters/AttachedGaugeActor.h"
#include "game/characters/CharacterGeometry.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/characters/TunedActorB.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/framework/ActorStateComponent.h"
#include "game/library/GameScriptLibrary.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/platform/Random.h"
#include "runtime/world/ActorControlHooks.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/PathPart.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

// The trail wobble: one value and one timer for every untargeted character of the program.
Vector3 gTrailWobble;
// Starts at 0 and is counted down in RunHoldStep. Because it is shared, two characters hovering at
// once both run it down and follow the same wobble.
float gTrailWobbleTimer = 0.0f;

// Guards the division: a vector shorter than 0.0001 (squared 1e-8) has no usable direction and
// gives the fallback. For example (3, 0, 4) has squared length 25 and comes back as (0.6, 0, 0.8).
Vector3 UnitOr(const Vector3& v, const Vector3& fallback) {
  const float lengthSquared = v.LengthSquared();
  if (lengthSquared < 1e-8f) return fallback;
  return lengthSquared == 1.0f ? v : v / std::sqrt(lengthSquared);
}

// A direction inside the cone of the given half angle about the axis.
Vector3 RandomDirectionInCone(const Vector3& axis, float coneDegrees) {
  Rotation r = Rotation::FromDirection(axis);
  r.yaw += (PlatformRandFraction() * 2.0f - 1.0f) * coneDegrees;
  r.pitch += (PlatformRandFraction() * 2.0f - 1.0f) * coneDegrees;
  return r.GetForwardVector();
}

PlayerControl* FirstLocalControl(const Actor* actor) {
  World* world = actor->GetWorld();
  return world ? world->GetFirstLocalPlayerControl() : nullptr;
}

// The start two of the endings share: the hold's end is told, the held character gets the same
// ending (forward), and the holder flies again, back at its drop point where that is clear, with
// the local control's hook run. Gives the held character (null when none).
GameCharacter* EndHold(UntargetedPlayerCharacter& self, void (GameCharacter::*forward)()) {
  // Raised while HeldCharacter is still set, so listeners can read who was held. The callers clear
  // the reference after EndHold returns.
  UntargetedPlayerCharacter::HoldEnded.Raise(&self);
  self.MarkersEnabled = 1;
  GameCharacter* held = self.HeldCharacter.Get();
  if (held) (held->*forward)();
  self.IsCaught = false;
  // TryHoldCharacter cleared this flag. Set again, it lets TickMarkers resume.
  self.ScriptFlagJ = true;
  if (Controller* controller = self.GetController()) controller->SetControlRotation(self.GetRotation());
  HitResult sweep;
  // TickHold stored the drop point at the latest place where this same sweep met no blocking hit.
  // The holder goes back there when the sweep is blocked now, and otherwise stays where it is.
  if (self.DropPointValid && SweepScaledCapsule(&self, sweep, UntargetedPlayerCharacter::kClearCapsuleScale).blockingHit)
    self.SetLocation(self.DropPoint, false, nullptr, true);
  if (CharacterMovementComponent* motion = self.GetCharacterMovement()) motion->SetMovementMode(MovementMode::Flying, 0);
  ActorControlHookA(&self, FirstLocalControl(&self));
  return held;
}

}  // namespace

void UntargetedPlayerCharacter::AddLookUpInput(float value) { GameCharacter::AddLookUpInput(value * LookUpScale); }
void UntargetedPlayerCharacter::AddTurnInput(float value) { GameCharacter::AddTurnInput(value * TurnScale); }

void UntargetedPlayerCharacter::OnControllerAssigned(Controller* controller) {
  GameCharacter::OnControllerAssigned(controller);
  float reach = 0.0f;
  // When this fails, the base assignment above is all that happens: markers, overlay and the
  // finished mark are left alone.
  if (!GetLocalControlReach(controller, reach)) return;
  // A control without a reach of its own (0, its default) leaves the character's length.
  if (reach > 0.0f) FocusTraceLength = reach;
  MarkersEnabled = 1;
  ResetContextOverlayViewingComponent(this);
  if (StartsFinishedOnCurrentLevel(this)) MarkCharacterFinished();
}

// A valid drop point means a hold has been under way and ResolvePendingAction has not yet cleared
// it, so the repeat is refused until then.
bool UntargetedPlayerCharacter::HasRepeatIntervalPassed() const {
  return GameCharacter::HasRepeatIntervalPassed() && CharacterFlagBits == 0 && !DropPointValid;
}

bool UntargetedPlayerCharacter::StartNumberedStatus(uint8_t kind) {
  if (kind == 2) return NumberedStatusQuery.Raise(this);
  if (kind != 1) return false;
  // One gauge at a time, and none while a hold still has its drop point.
  if (GaugeActor || DropPointValid) return false;
  if (!GaugeClass || !ClassRecordChainTest(GaugeClass, AttachedGaugeActor::StaticClass()))
    GaugeClass = FindControlWidgetClass(GetLocalPlayerControl(this), NameValue("AttachedGaugeActor"));
  GaugeActor = SpawnAttachedGaugeActor(this, GaugeClass, 1.0f, 1.0f, 0x3F800000, NameValue("StatusGauge"));
  RaiseAnimationEventE();
  return true;
}

void UntargetedPlayerCharacter::EnterCaughtState() {
  IsCaught = true;
  if (GameCharacter* held = HeldCharacter.Get()) held->EnterCaughtState();
}

// The ride starts at the beginning of the path with an empty time bank, so time left over from
// earlier steps cannot push the first frame ahead. TickCarrier then moves the character until the
// path ends.
void UntargetedPlayerCharacter::AttachToCarrier(PathPart* path) {
  CarrierPath = path;
  PathDistance = 0.0f;
  StepTimeBank = 0.0f;
}

bool UntargetedPlayerCharacter::TryHoldCharacter(GameCharacter* other) {
  if (HeldCharacter) return false;
  // ReleaseOnArrival skips the tests on the other character's state, and with them the null test,
  // which is why null is tested again on its own below.
  if (!ReleaseOnArrival && (!other || !other->ScriptFlagJ || !other->IsAlive() || !other->CanInteractNow())) return false;
  if (!other) return false;
  if (CharacterMovementComponent* motion = GetCharacterMovement()) motion->SetMovementMode(MovementMode::Custom, 0);
  MarkersEnabled = 0;
  // A finished hold makes TickAlive stop early and turns two of the endings into no-ops, so a new
  // hold has to reset this first.
  HoldFinished = false;
  TrailSpeedFactor = 0.0f;
  StepTimeBank = 0.0f;
  ScriptFlagJ = false;
  HeldCharacter = other;
  ViewComponentFlagWord &= ~(1u << 3);
  HoldRunning = true;
  // The trail drives the character now: the player's input waits until the hold ends.
  ActorControlHookB(this, FirstLocalControl(this));
  // Does nothing while a carrier path is set; TickCarrier then builds the trail when the ride is
  // over.
  BuildHoldTrail();
  if (CarrierPath) Catchable = false;
  // Raised last, so listeners find the held character and the flags already in place.
  HoldStarted.Raise(this, other);
  return true;
}

// Starts with the held character's forward direction and turns it about the up axis by kClearTurn
// until a trace of kClearLength meets nothing. After kClearRetries turns the last direction is
// returned even if it is blocked, so callers get a best effort and not a promise. Without a scene
// the forward direction comes back untested.
Vector3 UntargetedPlayerCharacter::FindClearDirectionFromHeld(GameCharacter* held) {
  Vector3 d = held && held->GetRootComponent() ? held->GetRootComponent()->GetForwardVector() : Vector3(1.0f, 0.0f, 0.0f);
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (!held || !scene) return d;
  const Vector3 from = held->ViewComponent ? held->ViewComponent->GetWorldLocation() : held->GetLocation();
  const TraceQueryParams params = AiQueryParams(this, held);
  HitResult hit;
  for (int32_t tries = 0; scene->LineTraceSingle(hit, from, from + d * kClearLength, CollisionChannel_Visibility, params) &&
                          tries < kClearRetries;
       ++tries) {
    Vector3 turned;
    RotateVectorAboutAxis(d, turned, kClearTurn, Vector3::Up());
    d = turned;
  }
  return d;
}

// The trail is used as a stack: RunHoldStep heads for the last point and pops it on arrival. The
// points are therefore pushed in reverse order of travel, with the near and far points by the held
// character at indices 0 and 1. With four points the way is between, side, far, near.
void UntargetedPlayerCharacter::BuildHoldTrail() {
  GameCharacter* held = HeldCharacter.Get();
  if (CarrierPath || !held) return;
  const PlacedComponent* view = held->ViewComponent;
  TrailDirection = view ? view->GetForwardVector() : held->GetForwardVector();
  TrailPoints.clear();
  const Vector3 c = FindClearDirectionFromHeld(held);
  const Vector3 v = view ? view->GetWorldLocation() : held->GetLocation();
  TrailPoints.push_back(v + c * kTrailNear);
  TrailPoints.push_back(v + c * kTrailFar);
  const Vector3 forward = held->GetForwardVector();
  const Vector3 toThis = GetLocation() - held->GetLocation();
  // Only a character in front of the held one gets the side point. With forward (1, 0, 0) and
  // toThis (100, 50, 0) the dot product is 100, so the point is added, and the cross product has z
  // = 50, so the sign is 1.
  if (Vector3::Dot(forward, toThis) >= 0.0f) {
    Vector3 side = held->GetRightVector();
    // Flattened so that the point lies at the held character's height. A right vector with no
    // horizontal part becomes zero, and the point falls on the held character's location.
    side.z = 0.0f;
    side = UnitOr(side, Vector3::Zero());
    // The side where this character stands: the sign of the triple product up . (forward x toThis).
    const float sign = Vector3::Dot(Vector3::Up(), Vector3::Cross(forward, toThis)) >= 0.0f ? 1.0f : -1.0f;
    TrailPoints.push_back(held->GetLocation() + side * (kTrailSide * sign));
  }
  if (HoldArray.empty() || CarrierPath) {
    // Between the two: as far toward the held character as this capsule gets.
    Vector3 between = (GetLocation() + held->GetLocation()) * 0.5f;
    if (const PhysicsScene* scene = PhysicsScene::Find(GetWorld()))
      if (const RoundVolume* capsule = GetCapsuleComponent()) {
        HitResult hit;
        if (scene->SweepSingle(hit, GetLocation(), between, Quaternion::Identity(), CollisionChannel_Visibility,
                               capsule->GetCollisionShape(), AiQueryParams(this, held)))
          between = hit.location;
      }
    TrailPoints.push_back(between);
  }
  // Kept beside the array: RunHoldStep lowers it with each pop and uses it to choose the steering
  // gain and where to look.
  TrailStepsLeft = static_cast<int32_t>(TrailPoints.size());
}

// Ends a hold according to the linked actor's result: state 4 keeps the held character for
// ReleaseHeldCharacter, state 3 clears the hold and tells the rules true, and other states simply
// leave it. Without a link, a hold that is still running is left the same way. Nothing is resolved
// during a carrier ride.
void UntargetedPlayerCharacter::ResolvePendingAction() {
  if (CarrierPath) return;
  ObjectBase* rules = GetWorld() ? GetWorld()->GetRulesObject() : nullptr;
  auto tellRules = [&](bool value) {
    BroadcastRulesFlag(rules, value);
  };
  if (TunedActorB* link = LinkActor.Get()) {
    const uint8_t state = link->Resolve();
    if (state == 4) {
      LeaveCaughtStateKeepingStat();
      Catchable = true;
      tellRules(false);
    } else if (state == 3) {
      ClearCaughtState();
      tellRules(true);
    } else {
      LeaveCaughtState();
      Catchable = true;
      tellRules(false);
    }
    LinkActor = nullptr;
  } else if (HeldCharacter || HoldRunning) {
    LeaveCaughtState();
    Catchable = true;
    tellRules(false);
  }
  // Must come after the endings, because EndHold still reads the drop point.
  DropPointValid = false;
}

// Hands this character's controller over to the held one. If that one is missing or dead there is
// nothing to possess, and the hold ends through LeaveCaughtStateKeepingStat instead.
void UntargetedPlayerCharacter::ReleaseHeldCharacter() {
  GameCharacter* held = HeldCharacter.Get();
  if (!held) {
    LeaveCaughtStateKeepingStat();
    return;
  }
  // Takes back the bit that LeaveCaughtStateKeepingStat set on this mesh.
  if (SkeletalMeshComponent* mesh = held->GetMesh()) mesh->meshFlagWord &= ~(1u << 1);
  if (held->Health <= 0.0f) {
    LeaveCaughtStateKeepingStat();
    return;
  }
  ResetContextOverlayViewingComponent(this);
  if (!InRunLevel) {
    GameStateManager* manager = GetGameStateManager(this);
    if (GameSaveData* data = manager ? manager->GetSaveData() : nullptr) {
      KeyedProgressEntry& entry = FindOrAddKeyedProgress(*data, WideText(GetCurrentLevelName(this, true)));
      if (IsNotExemptCharacter(held))
        entry.Counter2 += 1;
      else
        entry.Counter1 += 1;
    }
    Controller* own = GetController();
    GameScriptLibrary::RecordPlatformEvent(IsLocalPlayerControl(own) ? own : nullptr, WideText(kHeldReleasedEventName),
                                           PlatformEventValue{1.0, {}, false});
  }
  // Possession follows the event above, which needs the controller while it still belongs to this
  // character.
  if (Controller* controller = GetController()) controller->Possess(held);
  HeldCharacter = nullptr;
  HoldRunning = false;
  StepTimeBank = 0.0f;
  TrailSpeedFactor = 0.0f;
}

// --- The three endings. Each forwards to the held character's own version of the same ending.
void UntargetedPlayerCharacter::LeaveCaughtState() {
  // Once LeaveCaughtStateKeepingStat or an arrival has finished the hold, this ending does nothing
  // until TryHoldCharacter starts a new one.
  if (HoldFinished) return;
  EndHold(*this, &GameCharacter::LeaveCaughtState);
  HeldCharacter = nullptr;
  HoldRunning = false;
  TrailPoints.clear();
}

void UntargetedPlayerCharacter::ClearCaughtState() {
  if (HoldFinished) return;
  GameCharacter* held = EndHold(*this, &GameCharacter::ClearCaughtState);
  if (held) {
    // EndHold has just set flying. Custom mode takes over again while the entry below places the
    // character at the clear point, and the timer runs for the same kClearPlacementSeconds before
    // it calls RestoreControlCallback.
    if (CharacterMovementComponent* motion = GetCharacterMovement()) motion->SetMovementMode(MovementMode::Custom, 0);
    Vector3 clear;
    FindClearPointNearTarget(this, clear, held->GetLocation(), kTrailNear, held);
    if (PerObjectEntryList* list = GetPerObjectEntryList(this))
      AddObjectEntryAtPlace(list, this, Transform(GetRotation(), clear), Vector3::Zero(), kClearPlacementSeconds, 1, 0, 0,
                            0, 1);
    if (World* world = GetWorld())
      world->GetTimerService().StartTimer(RestoreTimer,
                                          TimerCallable::Weak(static_cast<GameCharacter*>(this), &GameCharacter::RestoreControlCallback),
                                          kClearPlacementSeconds, false);
  }
  HeldCharacter = nullptr;
  HoldRunning = false;
  TrailPoints.clear();
}

// Unlike the other two endings this one raises no HoldEnded and leaves HeldCharacter set, so that
// ReleaseHeldCharacter can still possess it. HoldFinished stops the work in TickAlive after its
// base call.
void UntargetedPlayerCharacter::LeaveCaughtStateKeepingStat() {
  IsCaught = false;
  HoldRunning = false;
  HoldFinished = true;
  MarkersEnabled = 1;
  GameCharacter* held = HeldCharacter.Get();
  if (!held) return;
  held->LeaveCaughtStateKeepingStat();
  const Vector3 point = held->GetViewPointLocation();
  // Worked out before the move to the view point below; afterwards the difference would be zero
  // and give no direction.
  const Rotation facing = Rotation::FromDirection(point - GetLocation());
  SetRotation(facing);
  if (Controller* controller = GetController()) controller->SetControlRotation(facing);
  if (SkeletalMeshComponent* mesh = held->GetMesh()) mesh->meshFlagWord |= 1u << 1;
  SetLocation(point, false, nullptr, true);
}

// --- The per-frame parts.
int32_t UntargetedPlayerCharacter::TakeSteps(float dt) {
  // A delta that is not a finite positive number adds nothing to the bank.
  if (std::isfinite(dt) && dt > 0.0f) StepTimeBank += dt;
  int32_t steps = 0;
  // Whole steps are taken out of the bank and the rest waits for the next frame. If the step were
  // 0.01, a frame of 0.025 would give two steps and leave 0.005.
  while (StepTimeBank >= kHoldStep && steps < kMaxStepsPerFrame) {
    StepTimeBank -= kHoldStep;
    ++steps;
  }
  if (StepTimeBank >= kHoldStep) StepTimeBank = 0.0f;  // a long frame's rest is dropped
  return steps;
}

void UntargetedPlayerCharacter::TickFocus() {
  auto* state = CastObject<ActorStateComponent>(StateComponent);
  if (!state) return;
  GameCharacter* hitCharacter = nullptr;
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  // Nothing is traced while a character is held, so the branch below also switches the usable
  // state off during a hold.
  if (!HeldCharacter && scene && ViewComponent) {
    const Vector3 from = ViewComponent->GetWorldLocation();
    HitResult hit;
    TraceQueryParams params = TraceQueryParams::Construct(NameValue("HoldFocus"), this);
    if (scene->LineTraceSingle(hit, from, from + ViewComponent->GetForwardVector() * FocusTraceLength, kFocusChannel,
                               params))
      hitCharacter = hit.actor.GetAs<GameCharacter>();
  }
  if (hitCharacter && hitCharacter->ScriptFlagJ && Catchable && hitCharacter->IsAlive() &&
      hitCharacter->CanInteractNow()) {
    FocusedCharacter = hitCharacter;
    if (hitCharacter->StateComponent) FocusPoint = hitCharacter->StateComponent->GetWorldLocation();
    if (!state->UsableState) {
      state->AlwaysActive = true;
      state->UsableState = true;
    }
  } else if (state->UsableState) {
    state->AlwaysActive = false;
    state->UsableState = false;
  }
  // The focus is kept while the label fades and, beyond that, while the trace still finds it: a
  // label fully shown (no longer fading) would otherwise drop the character looked at.
  GameCharacter* focused = FocusedCharacter.Get();
  if (focused && focused->StateComponent && (state->IsLabelFading() || focused == hitCharacter))
    FocusPoint = focused->StateComponent->GetWorldLocation();
  else
    FocusedCharacter = nullptr;
  // Until a first focus the component stays where the character carries it.
  if (FocusPoint != Vector3::Zero()) state->SetWorldLocation(FocusPoint);
}

// Moves along the path in fixed steps, then hands over either to the hold trail or to free flight
// at path speed.
void UntargetedPlayerCharacter::TickCarrier(float dt) {
  PathPart* path = CarrierPath.Get();
  if (!path) return;
  ViewPivotFlagWord &= ~(1u << 1);
  const float length = path->GetLength();
  for (int32_t steps = TakeSteps(dt); steps > 0; --steps) {
    // The clamp makes the end exact, which the test after the loop relies on: at 498 of 500, a
    // step of 5 gives 500 and ends the ride.
    PathDistance = std::clamp(PathDistance + PathSpeed * kHoldStep, 0.0f, length);
    SetLocation(path->GetLocationAtDistance(PathDistance));
    // Each step closes only a fraction of the gap, so the pivot trails behind the path's rotation.
    // The controller is later given the pivot's own rotation, which avoids a jump in the view.
    if (ViewPivot)
      ViewPivot->SetWorldRotation(Quaternion::Slerp(ViewPivot->GetWorldQuaternion(),
                                                    path->GetRotationAtDistance(PathDistance).ToQuaternion(), kHoldStep)
                                      .Normalized());
  }
  if (PathDistance < length) return;
  const Rotation last = ViewPivot ? ViewPivot->GetWorldRotation() : path->GetRotationAtDistance(length);
  if (Controller* controller = GetController()) controller->SetControlRotation(last);
  // Has to be cleared before BuildHoldTrail, which returns at once while a carrier path is set.
  CarrierPath = nullptr;
  ViewPivotFlagWord |= 1u << 1;
  if (HeldCharacter) {
    BuildHoldTrail();
  } else {
    if (CharacterMovementComponent* motion = GetCharacterMovement())
      motion->velocity = last.GetForwardVector() * PathSpeed;
    ActorControlHookA(this, FirstLocalControl(this));
  }
}

// Returns false when TickAlive should skip the markers: the hold was just resolved, or a linked
// actor is in charge.
bool UntargetedPlayerCharacter::TickHold(float dt) {
  GameCharacter* held = HeldCharacter.Get();
  // A held character that is gone ends the hold as a dead one does.
  if (!held || held->Health <= 0.0f) {
    ResolvePendingAction();
    return false;
  }
  // Refreshed once a frame, and no longer once a linked actor exists, so the last clear place
  // before the link is what EndHold can return to.
  if (!TrailPoints.empty() && !LinkActor) {
    HitResult sweep;
    if (!SweepScaledCapsule(this, sweep, kClearCapsuleScale).blockingHit) {
      DropPoint = GetLocation();
      DropPointValid = true;
    }
  }
  for (int32_t steps = TakeSteps(dt); steps > 0; --steps) {
    // Read again before each step, since a step can call OnHoldArrival and the held character may
    // be gone afterwards.
    held = HeldCharacter.Get();
    if (!held) break;
    if (!RunHoldStep(held, dt)) return false;
  }
  return true;
}

// One fixed step: refresh the trail's end, start the catch when few points remain, pop a reached
// point, then ease speed, direction and view. Returns false when a linked actor has taken over,
// which leaves the character where it is.
bool UntargetedPlayerCharacter::RunHoldStep(GameCharacter* held, float dt) {
  const float s = kHoldStep;
  const Vector3 p = held->GetViewPointLocation();
  const Vector3 viewFrom = ViewComponent ? ViewComponent->GetWorldLocation() : GetLocation();
  const Vector3 D = UnitOr(p - viewFrom, Vector3::Zero());
  const Quaternion Qv = GetViewRotation().ToQuaternion();
  const Vector3 c = FindClearDirectionFromHeld(held);
  // The held character may move, so the last two points follow its view point; earlier ones stay
  // where BuildHoldTrail put them.
  if (!TrailPoints.empty()) TrailPoints[0] = p + c * kTrailNear;
  if (TrailPoints.size() >= 2) TrailPoints[1] = p + c * kTrailFar;
  Vector3 T = TrailPoints.empty() ? p : TrailPoints.back();
  const size_t left = TrailPoints.size();
  // The held character is told with two points left, one point before this character counts as
  // caught itself.
  if (!held->IsCaught && left <= 2 && !HoldFinished) held->EnterCaughtState();
  if (left == 1 && !IsCaught && !HoldFinished) {
    if (ReleaseOnArrival) {
      held->MovementStatLimit = -1.0f;
      // Set before OnHoldArrival, so LeaveCaughtState or ClearCaughtState called from there would
      // return at once.
      HoldFinished = true;
      TrailPoints.clear();
      OnHoldArrival();
    } else if (LinkActorClass && ClassRecordChainTest(LinkActorClass, TunedActorB::StaticClass())) {
      World* world = GetWorld();
      auto* link = world ? CastObject<TunedActorB>(world->CreateActorWithTransform(LinkActorClass, Transform())) : nullptr;
      LinkActor = link;
      if (link) link->Start(held);
    }
    IsCaught = !ReleaseOnArrival;
  }
  if (TrailPoints.size() <= 2 && IsCaught) {
    if (LinkActor) return false;
    gTrailWobbleTimer -= dt;  // the frame's delta at every step, as the shared timer always has
    if (gTrailWobbleTimer <= kWobbleThreshold) {
      // The fraction spreads the next change over 0.5 to 1.5, so the hovering does not repeat at
      // an even beat.
      gTrailWobbleTimer = 0.5f + PlatformRandFraction();
      gTrailWobble = RandomDirectionInCone(held->GetForwardVector(), kWobbleCone) *
                     (kWobbleBase + PlatformRandFraction() * kWobbleSpan);
    }
    T = T + gTrailWobble;
  }
  float a = kSpeedDefault;
  float r = kSteerDefault;
  if (TrailPoints.size() == 2) a = kSpeedTwoLeft;
  if (TrailPoints.size() == 1) r = a = kSpeedOneLeft;
  const float radius = HoldFinished ? kArrivalRadiusFinished : kArrivalRadius;
  // Once caught, the last two points are no longer popped, and the character hovers there. From
  // four points it pops down to one; the next step sets IsCaught, and that point stays.
  if (!TrailPoints.empty() && Vector3::Distance(GetLocation(), T) < radius && (TrailPoints.size() > 2 || !IsCaught)) {
    TrailPoints.pop_back();
    --TrailStepsLeft;
  }
  // Starts from the 0 set by TryHoldCharacter, so the character gathers speed over several steps
  // instead of jumping to full speed.
  TrailSpeedFactor += (a - TrailSpeedFactor) * kSpeedBlend;
  const Vector3 M = UnitOr(T - GetLocation(), Vector3::Zero());
  // A finished hold heads straight for the target. Otherwise the direction is blended, at double
  // gain while points remain; the result is not normalized again, so a sharp turn can also shorten
  // the move.
  if (HoldFinished)
    TrailDirection = M;
  else
    TrailDirection = TrailDirection + (M - TrailDirection) * (r * s * (TrailStepsLeft < 1 ? 1.0f : 2.0f));
  SetLocation(GetLocation() + TrailDirection * (kMovementScale * s * TrailSpeedFactor));
  if (Controller* controller = GetController()) {
    // Looks along the travel direction while points remain, and at the held character's view point
    // once none do. Qv and D were taken before the move above.
    const Quaternion toward = TrailStepsLeft > 0
                                  ? Quaternion::Slerp(Qv, Rotation::FromDirection(TrailDirection).ToQuaternion(),
                                                      kTurnFractionMoving)
                                  : Quaternion::Slerp(Qv, Rotation::FromDirection(D).ToQuaternion(), kTurnFractionFacing);
    controller->SetControlRotation(toward.Normalized().ToRotation());
  }
  return true;
}

void UntargetedPlayerCharacter::TickMarkers() {
  // False from TryHoldCharacter until EndHold, so movement during a hold adds no distance and
  // drops no markers.
  if (!ScriptFlagJ) return;
  const Vector3 here = GetLocation();
  // A zero location means there is no earlier one: the first call only records where the character
  // is.
  if (LastMarkerLocation != Vector3::Zero()) TravelledDistance += (here - LastMarkerLocation).Length();
  LastMarkerLocation = here;
  if (const Actor* follow = FollowTarget.Get(); follow && FollowDistance > 0.0f &&
                                               (AiLocationOf(follow) - here).Length() > FollowDistance)
    if (CharacterMovementComponent* motion = GetCharacterMovement())
      motion->velocity = AiUnitVector(AiLocationOf(follow) - here) * FollowSpeed;
  // Besides every MarkerSpacing of travel, a character that has moved since its last marker
  // drops one each MarkerInterval seconds (ours: the interval counts only while moving on).
  const World* world = GetWorld();
  const bool due = MarkerInterval > 0.0f && TravelledDistance > 0.0f && world &&
                   world->GetTimeSeconds() - LastMarkerTime >= MarkerInterval;
  // With a spacing of 100 and moves of 40, the total reaches 120 on the third call and a marker is
  // dropped. Counting then restarts at 0, so the extra 20 is not carried over.
  if (TravelledDistance > MarkerSpacing || due) {
    RoutePoints.push_back(here);
    DropMarker();
    // The route keeps its spacing where no marker could be made (no moving-shape class).
    TravelledDistance = 0.0f;
    if (world) LastMarkerTime = world->GetTimeSeconds();
  }
  if (!FinishedFlag && MarkerBudget <= 0.0f && !ReleaseOnArrival) MarkCharacterFinished();
}

// The parts exclude one another in this order: a finished hold or missing controller stops after
// the base call, a carrier ride skips hold and markers, and a hold can skip the markers.
// HoldRunning is tested too, so a held character that has vanished still reaches TickHold and gets
// resolved.
void UntargetedPlayerCharacter::TickAlive(float dt) {
  GameCharacter::TickAlive(dt);
  if (HoldFinished || !GetController()) return;
  TickFocus();
  if (CarrierPath) {
    TickCarrier(dt);
    return;
  }
  if ((HeldCharacter || HoldRunning) && !TickHold(dt)) return;
  TickMarkers();
}
