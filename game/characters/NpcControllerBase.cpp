/*
 * Runs targeting, alertness, visits and logic suspension for the controlled pawn. ReactToCharacter
 * and ReactToCharacterAtPoint both lead to TryAcquireTarget, which fills the target slot, writes
 * the AiMemory and turns the alert mode on; ForgetTarget undoes this. Tick then ages everything in
 * a fixed order: suspension, cooldown, visit, target check, alertness, marker. OnPossess starts
 * the logic asset and makes the marker, and OnEndPlay destroys it. The AiMemory, the pawn and the
 * logic component can each be absent, so the methods test for them before use.
 */
#include "game/characters/NpcControllerBase.h"

#include <algorithm>
#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/characters/SimpleRootActor.h"
#include "game/characters/CharacterMotionComponent.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PlayerCharacterBase.h"
#include "game/characters/ObjectEntryAtTransform.h"
#include "runtime/ai/AiMemory.h"
#include "runtime/ai/LogicComponent.h"
#include "runtime/ai/SensingComponent.h"
#include "runtime/log/Log.h"
#include "runtime/log/LogHub.h"
#include "runtime/navigation/NavigationData.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/World.h"

// These spellings are the contract with whatever reads or fills the AiMemory, so a changed one
// silently detaches its entry. The methods below only read NearestCharacter and AlertHold, and
// only write NoticedCharacter.
NameValue NpcControllerBase::TargetKey() { return NameValue("Target"); }
NameValue NpcControllerBase::TargetLocationKey() { return NameValue("TargetLocation"); }
NameValue NpcControllerBase::MarkerKey() { return NameValue("Marker"); }
NameValue NpcControllerBase::NearestCharacterKey() { return NameValue("NearestCharacter"); }
NameValue NpcControllerBase::NoticedCharacterKey() { return NameValue("NoticedCharacter"); }
NameValue NpcControllerBase::VisitPointKey() { return NameValue("VisitPoint"); }
NameValue NpcControllerBase::VisitRadiusKey() { return NameValue("VisitRadius"); }
NameValue NpcControllerBase::AlertHoldKey() { return NameValue("AlertHold"); }
NameValue NpcControllerBase::MemoryObjectKeyA() { return NameValue("MemoryObjectA"); }
NameValue NpcControllerBase::MemoryObjectKeyB() { return NameValue("MemoryObjectB"); }
NameValue NpcControllerBase::MemoryObjectKeyC() { return NameValue("MemoryObjectC"); }
NameValue NpcControllerBase::MemoryObjectKeyD() { return NameValue("MemoryObjectD"); }
NameValue NpcControllerBase::PairPointKey() { return NameValue("PairPoint"); }

namespace {
// A character counts as gone when destroyed, dead or disabled.
bool IsLiveCharacter(const GameCharacter* character) {
  return character && !character->IsPendingKill() && character->Health > 0.0f && !character->IsDisabled;
}

// Bits count from 1, so bit 4 tests mask 8 and bit 5 tests mask 16. The modulo keeps the shift
// below 32; bit 0 would wrap round to the top bit.
bool HasFlagBit(const GameCharacter& character, uint32_t bit) {
  return (character.CharacterFlagBits & (1u << ((bit - 1) % 32))) != 0;
}

// While the session's saved flag is set every character counts as within sight.
bool IsSessionFlagClear() {
  return !IsProgramSavedFlagSet();
}

// Squared, to spare the root; callers must compare it with a squared limit. A character without a
// movement component counts as standing still.
float SquaredSpeed(const GameCharacter& character) {
  const CharacterMovementComponent* movement = character.GetCharacterMovement();
  return movement ? movement->velocity.LengthSquared() : 0.0f;
}
}  // namespace

NpcControllerBase::NpcControllerBase() = default;

// Only stores the time; the next Tick stops the logic. Zero is kept as zero, which Tick also
// treats as no suspension.
void NpcControllerBase::SetSuspensionTime(float seconds) {
  suspensionTime_ = (std::isfinite(seconds) && seconds >= 0.0f) ? seconds : NpcTuning::NoSuspension;
}

GameCharacter* NpcControllerBase::GetTarget() const { return CastObject<GameCharacter>(target_.Get()); }

Actor* NpcControllerBase::GetMarker() const { return CastObject<Actor>(marker_.Get()); }

GameCharacter* NpcControllerBase::ControlledCharacter() const { return CastObject<GameCharacter>(GetPawn()); }

// Answers true whenever the range cannot be tested, so a missing sensing component does not blind
// the controller. Otherwise the distance runs from the sensor, not the pawn's root: a SightRange
// of 1000 at the default scale of 0.8 reaches 800.
bool NpcControllerBase::IsWithinSightRange(const Actor* other) const {
  if (!IsSessionFlagClear()) return true;
  const GameCharacter* self = ControlledCharacter();
  if (!self || !self->SensingComponent || !other) return true;
  const ::SensingComponent& sensing = *self->SensingComponent;
  return (other->GetLocation() - sensing.GetSensorLocation()).Length() <= sensing.SightRange * SightScale;
}

void NpcControllerBase::ReactToCharacter(ObjectBase* object) {
  GameCharacter* other = CastObject<GameCharacter>(object);
  GameCharacter* self = ControlledCharacter();
  if (!other || !self || !IsWithinSightRange(other) || other->IsHidden()) return;
  const float d2 = (other->GetLocation() - self->GetLocation()).LengthSquared();
  const float s2 = SquaredSpeed(*other);
  if (other != GetTarget() && !HasFlagBit(*other, NpcTuning::CrouchedHiddenFlagBit) &&
      HasFlagBit(*other, NpcTuning::StealthFlagBit)) {
    // Both sides are squared: with the defaults the character must be within 200 (d2 up to 40000)
    // and move at 10 or more (s2 from 100). A character that fails is ignored before
    // TryAcquireTarget, so it is not told that it was noticed either.
    const bool noticed = d2 <= FlaggedSightRange * FlaggedSightRange &&
                         s2 >= NpcTuning::MinimumNoticedSpeed * NpcTuning::MinimumNoticedSpeed;
    if (!noticed) return;
  }
  if (!TryAcquireTarget(other, false)) return;
  MoveMarkerTo(other->GetLocation());
}

void NpcControllerBase::ReactToCharacterAtPoint(ObjectBase* object, const Vector3& location, float volume) {
  (void)volume;
  GameCharacter* other = CastObject<GameCharacter>(object);
  GameCharacter* self = ControlledCharacter();
  if (!other || !self || VetoCharacter(other) || other->IsHidden()) return;
  // A near noise goes straight to acquisition and returns even if that is refused, so it adds no
  // alertness and leaves the marker alone.
  if ((location - self->GetLocation()).Length() < HearingReactRange) {
    TryAcquireTarget(other, false);
    return;
  }
  MoveMarkerTo(location);
  Investigate(GetMarker(), NpcTuning::InvestigateA, NpcTuning::InvestigateB);
  // One noise adds 0.25. A second one a second later gives about 0.2 + 0.25 = 0.45, still under
  // the alert threshold of 0.5, because Tick has taken 0.05 in between; a third soon after passes
  // it.
  alertness_ = std::min(alertness_ + NpcTuning::NoiseIncrement, NpcTuning::AlertnessCap);
}

// The comparison must come before the slot is set, or no change would ever be seen. Taking the
// same character again, or null, logs nothing.
void NpcControllerBase::TakeTarget(WeakObjectRef& slot, GameCharacter* character) {
  const bool taken = character && slot.Get() != character;
  slot.Set(character);
  if (taken) {
    Pawn* self = GetPawn();
    GW_LOG(LogAi, Display, "NPC %s took its target %s", self ? self->GetName().ToNarrowString().c_str() : "(none)",
           character->GetName().ToNarrowString().c_str());
  }
}

bool NpcControllerBase::TryAcquireTarget(ObjectBase* object, bool forced) {
  (void)forced;
  GameCharacter* other = CastObject<GameCharacter>(object);
  if (!other) return false;
  // Comes before the refusals below, so a character is told it was noticed even when a cooldown or
  // veto then keeps it from becoming the target.
  if (NotifySeenCharacters) other->OnNoticedByController(this);
  if (TargetCooldown > 0.0f) return false;
  // The frozen, disabled and health tests apply only to a PlayerCharacterBase pawn; with another
  // kind of pawn they are skipped, as is the event at the end.
  PlayerCharacterBase* self = CastObject<PlayerCharacterBase>(GetPawn());
  if (self && (self->Frozen || self->IsDisabled || self->Health <= 0.0f)) return false;
  if (VetoCharacter(other) || other->IsDisabled) return false;
  World* world = GetWorld();
  const float now = world ? world->GetTimeSeconds() : 0.0f;
  // The slot, location and time are set before SetAlertMode, so a handler of the alert events
  // already finds the new target. Acquiring the current target again refreshes all three and
  // raises TargetAcquired again, but not AlertBegins while the alert mode is on.
  TakeTarget(target_, other);
  LastTargetLocation = other->GetLocation();
  TargetSeenTime = now;
  SetAlertMode(true);
  if (AiMemory* memory = GetAiMemory()) {
    memory->SetObjectValue(TargetKey(), other);
    memory->SetValueB(TargetLocationKey(), LastTargetLocation);
  }
  if (self) PlayerCharacterBase::TargetAcquired.Raise(self, other);
  return true;
}

// The alert mode ends first, so its handlers can still ask for the old target. If alertness is
// kept and stands at 0.5 or more, the next Tick with active logic turns the alert mode on again.
void NpcControllerBase::ForgetTarget(bool resetAlertness) {
  SetAlertMode(false);
  target_ = WeakObjectRef();
  if (resetAlertness) alertness_ = 0.0f;
  if (AiMemory* memory = GetAiMemory()) {
    memory->SetObjectValue(TargetKey(), nullptr);
    memory->ClearValue(TargetLocationKey());
  }
}

// The early return makes the events and the count follow real changes only. The new mode is stored
// before the events are raised, so a handler that asks for the same mode again returns at once.
void NpcControllerBase::SetAlertMode(bool on) {
  if (alertMode_ == on) return;
  alertMode_ = on;
  ++alertChanges_;
  if (auto* self = CastObject<PlayerCharacterBase>(GetPawn())) {
    if (!KeepSpeeds) self->SetWalkSpeed(on ? self->AlertSpeed : self->CalmSpeed);
    (on ? PlayerCharacterBase::AlertBegins : PlayerCharacterBase::AlertEnds).Raise(self);
  }
  OnAlertModeChanged(on);
}

// Reuses a living marker and makes a new one only when the weak slot resolves to nothing. The key
// is written on each call that has an AiMemory, with null if no marker could be made; without an
// AiMemory the answer is false even if a marker exists.
bool NpcControllerBase::EnsureTargetMarker() {
  AiMemory* memory = GetAiMemory();
  World* world = GetWorld();
  if (!memory) return false;
  if (!GetMarker() && world) {
    ActorSpawnParameters params;
    params.owner = this;
    params.collisionHandling = SpawnCollisionHandling::AdjustIfPossibleButAlwaysSpawn;
    marker_.Set(world->CreateActorAt(SimpleRootActor::StaticClass(), Vector3(), Rotation(), params));
  }
  memory->SetObjectValue(MarkerKey(), GetMarker());
  return GetMarker() != nullptr;
}

// Makes the marker on demand; when that fails the location is dropped.
void NpcControllerBase::MoveMarkerTo(const Vector3& location) {
  if (!GetMarker() && !EnsureTargetMarker()) return;
  GetMarker()->SetLocation(location);
}

// Only the current target moves the marker, and only while both sensing tests hold, so the marker
// stays where the target was last seen. LastTargetLocation is not touched and keeps the place of
// the last acquisition.
void NpcControllerBase::TrackPerceivedTarget(ObjectBase* object, const Vector3& location) {
  GameCharacter* self = ControlledCharacter();
  Actor* actor = CastObject<Actor>(object);
  if (!actor || actor != GetTarget() || !self || !self->SensingComponent) return;
  if (!self->SensingComponent->CouldSeeActor(actor) || !self->SensingComponent->HasLineOfSightTo(actor)) return;
  MoveMarkerTo(location);
}

void NpcControllerBase::SetComponentActive(bool active) {
  if (LogicComponent* logic = GetLogic()) {
    if (active) {
      logic->Resume();
    } else {
      logic->Stop(0);
      StopMovement();
    }
  }
  // Recorded even without a logic component, since Tick and TickVisit go by this flag.
  logicActive_ = active;
}

// Alertness is kept. The cooldown runs down only while the logic is active, so a suspension
// lengthens it in real time.
void NpcControllerBase::SetTargetCooldown(float seconds) {
  ForgetTarget(false);
  TargetCooldown = seconds;
}

// Only records the visit; the move itself is left to the logic that reads the keys. TickVisit
// watches for the arrival.
void NpcControllerBase::StartVisit(ObjectBase* point, float radius, float waitSeconds) {
  AiMemory* memory = GetAiMemory();
  if (!memory) return;
  memory->SetObjectValue(VisitPointKey(), point);
  memory->SetFloatValue(VisitRadiusKey(), radius);
  WaitTimeLeft = waitSeconds;
  HeadingToPoint = true;
  Waiting = false;
}

void NpcControllerBase::SetWaitTime(float seconds) {
  WaitTimeLeft = seconds;
  // After an arrival, zero or less makes the next TickVisit with a positive frame time fall below
  // zero and end the visit.
  if (seconds <= 0.0f) {
    Waiting = true;
    WaitingAtPoint = false;
  }
}

void NpcControllerBase::TickVisit(float deltaSeconds) {
  AiMemory* memory = GetAiMemory();
  if (!logicActive_ || !memory) return;
  if (HeadingToPoint && !Waiting) {
    const Actor* point = CastObject<Actor>(memory->GetObjectValue(VisitPointKey()));
    const float radius = memory->GetFloatValue(VisitRadiusKey());
    const Pawn* pawn = GetPawn();
    // The test is strict, so a radius of 0 never counts as arrived. A point that no longer
    // resolves cannot be reached either.
    if (pawn && point && (point->GetLocation() - pawn->GetLocation()).Length() < radius) {
      HeadingToPoint = false;
      // Arriving with no wait time leaves Waiting off and the keys in place until SetWaitTime is
      // called with zero or less.
      if (WaitTimeLeft > 0.0f) WaitingAtPoint = Waiting = true;
    }
  }
  // Runs in the arrival frame too. A wait of 2 s at 0.5 s a frame leaves 1.5, 1.0, 0.5 and 0.0,
  // and the visit ends on the fifth frame, when the time falls below zero.
  if (Waiting && !HeadingToPoint) {
    WaitTimeLeft -= deltaSeconds;
    if (WaitTimeLeft < 0.0f) {
      memory->SetObjectValue(VisitPointKey(), nullptr);
      memory->SetFloatValue(VisitRadiusKey(), 0.0f);
      WaitTimeLeft = 0.0f;
      HeadingToPoint = Waiting = WaitingAtPoint = false;
    }
  }
}

void NpcControllerBase::RememberNearestCharacter(ObjectBase* object) {
  AiMemory* memory = GetAiMemory();
  const GameCharacter* otherCharacter = CastObject<GameCharacter>(object);
  // For an object that is no GameCharacter the veto receives null, so an override must accept
  // null.
  if (!memory || !object || VetoCharacter(otherCharacter)) return;
  if (otherCharacter && otherCharacter->Health <= 0.0f) return;
  const Actor* other = CastObject<Actor>(object);
  const Pawn* self = GetPawn();
  const GameCharacter* nearest = CastObject<GameCharacter>(memory->GetObjectValue(NearestCharacterKey()));
  if (nearest && other && self) {
    const Vector3 at = self->GetLocation();
    // A tie keeps the remembered character.
    if ((nearest->GetLocation() - at).LengthSquared() <= (other->GetLocation() - at).LengthSquared()) return;
  }
  memory->SetObjectValue(NoticedCharacterKey(), object);
}

// Unlike SetComponentActive(true), this also sends a walking character that stands off the
// navigation back to it.
void NpcControllerBase::ActivateLogic() {
  if (LogicComponent* logic = GetLogic()) logic->Resume();
  logicActive_ = true;
  ConfigureCharacterMovement(false);
}

void NpcControllerBase::DeactivateLogic() {
  if (LogicComponent* logic = GetLogic()) logic->Stop(0);
  StopMovement();
  logicActive_ = false;
}

const NavigationData* NpcControllerBase::AgentNavigation() const {
  const Pawn* pawn = GetPawn();
  const PathFollowingComponent* follower = GetPathFollowing();
  return pawn && follower ? follower->FindNavigationData(*pawn) : nullptr;
}

bool NpcControllerBase::IsOnNavigation() const {
  const NavigationData* navigation = AgentNavigation();
  if (!navigation) return false;
  Vector3 found;
  const Vector3 extent(NavigationData::kDefaultExtentHorizontal, NavigationData::kDefaultExtentHorizontal,
                       NavigationData::kDefaultExtentVertical);
  // GetPawn() cannot be null here: AgentNavigation has already answered null without a pawn.
  return navigation->ProjectPoint(GetPawn()->GetLocation(), extent, found);
}

void NpcControllerBase::ConfigureCharacterMovement(bool forced) {
  GameCharacter* self = ControlledCharacter();
  const auto* motion = self ? CastObject<CharacterMotionComponent>(self->GetCharacterMovement()) : nullptr;
  if (!motion) return;
  const MovementMode mode = motion->GetMovementMode();
  // Walking passes either way; forced admits the other modes except Falling.
  if (mode != MovementMode::Walking && !(forced && mode != MovementMode::Falling)) return;
  if (IsOnNavigation()) return;
  const NavigationData* navigation = AgentNavigation();
  Vector3 found;
  // A second, wider search than the one in IsOnNavigation, to find a point to walk to. If it finds
  // none, no move is requested.
  const Vector3 extent(1000.0f, 1000.0f, NpcTuning::NavigationExtentHeight);
  if (!navigation || !navigation->ProjectPoint(self->GetLocation(), extent, found)) return;
  RequestMoveTo(found, NpcTuning::NavigationAcceptanceRadius, false, false, true, true, true, false);
}

void NpcControllerBase::CountAndDrop(bool count) {
  DropCounter = count ? DropCounter + 1 : 0;
  Pawn* pawn = GetPawn();
  // The count is raised before the test, so the 67th call in a row is the first to drop an entry.
  // A reset gives 0 and also leaves here.
  if (DropCounter <= NpcTuning::DropCounterLimit || !pawn) return;
  Transform at = pawn->GetRootComponent() ? pawn->GetTransform() : Transform::Identity();
  // Forward follows the pawn's rotation while up is the world's: an unrotated, unscaled pawn at
  // the origin drops at (100, 0, 50).
  at.translation += at.TransformDirection(Vector3(1, 0, 0)) * NpcTuning::DropForwardOffset +
                    Vector3(0, 0, NpcTuning::DropUpOffset);
  AddObjectEntryAtTransform(this, pawn, at, Vector3(), 1.0f, 2, 1, 0);
}

void NpcControllerBase::SetMemoryObject(NameValue key, ObjectBase* object) {
  if (AiMemory* memory = GetAiMemory()) memory->SetObjectValue(key, object);
}

void NpcControllerBase::SetMemoryObjectA(ObjectBase* object) { SetMemoryObject(MemoryObjectKeyA(), object); }
void NpcControllerBase::SetMemoryObjectB(ObjectBase* object) { SetMemoryObject(MemoryObjectKeyB(), object); }
void NpcControllerBase::SetMemoryObjectC(ObjectBase* object) { SetMemoryObject(MemoryObjectKeyC(), object); }
void NpcControllerBase::ClearMemoryObjectD() { SetMemoryObject(MemoryObjectKeyD(), nullptr); }

bool NpcControllerBase::GetAttitudeTowards(const ObjectBase* other) const {
  // The side comes from a separate base class, so this is a cross-cast; it yields null for a null
  // object as well.
  const auto* agent = dynamic_cast<const AffiliationAgent*>(other);
  if (!agent) return true;
  const AttitudeHook hook = GetAttitudeHook();
  return hook ? hook(GetAffiliation(), agent->GetAffiliation()) : true;
}

Vector3 NpcControllerBase::GetMarkerLocation() const {
  const Actor* marker = GetMarker();
  return marker ? marker->GetLocation() : Vector3();
}

void NpcControllerBase::OnStartPlay() {
  Super::OnStartPlay();
  if (LogHub* log = GetLogHub()) log->WriteText(StartPlayText);
}

void NpcControllerBase::OnEndPlay(EndPlayReason reason) {
  // The weak slot does not own the marker, so it has to be destroyed explicitly.
  if (Actor* marker = GetMarker()) marker->Destroy(false, true);
  Super::OnEndPlay(reason);
}

void NpcControllerBase::OnPossess(Pawn* pawn) {
  Super::OnPossess(pawn);
  if (ObjectBase* asset = LogicAsset.Get()) RunLogicAsset(asset);
  // Needs the AiMemory, so it follows the start of the logic asset. If it fails here, MoveMarkerTo
  // tries again later.
  EnsureTargetMarker();
  ConfigureCharacterMovement(false);
}

void NpcControllerBase::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  if (suspensionTime_ > 0.0f) {
    if (logicActive_) SetComponentActive(false);
    suspensionTime_ -= deltaSeconds;
    GameCharacter* self = ControlledCharacter();
    // With 1 s set and frames of 0.5 s, the first frame stops the logic and the second resumes it.
    // A dead or disabled character stays stopped when the time runs out.
    if (suspensionTime_ <= 0.0f && IsLiveCharacter(self)) {
      SetComponentActive(true);
      if (self->NotifyOnLogicResumed) self->OnLogicResumed(0.0f);
    }
  }
  if (logicActive_) TargetCooldown = std::max(0.0f, TargetCooldown - deltaSeconds);
  TickVisit(deltaSeconds);
  // A target set but no longer resolvable was destroyed: drop it like a dead one.
  if (!target_.IsEmpty() && !IsLiveCharacter(GetTarget())) {
    // Also clears the alertness, so the dead target's alert does not come back through the
    // threshold below.
    ForgetTarget(true);
  } else if (logicActive_ && alertness_ >= NpcTuning::AlertThreshold) {
    SetAlertMode(true);
  }
  if (alertness_ > 0.0f) {
    // Alert starts at 0.5 and ends at 0.1, a gap that stops the mode from flickering; that fall
    // takes 8 s at 0.05 a second. An object under AlertHold keeps the mode on. With alertness
    // already at 0 this block is skipped, so an alert raised by a target alone lasts until
    // ForgetTarget.
    alertness_ = std::max(0.0f, alertness_ - deltaSeconds * NpcTuning::DecayRate);
    AiMemory* memory = GetAiMemory();
    if (alertness_ <= NpcTuning::CalmThreshold && alertMode_ && memory &&
        !memory->GetObjectValue(AlertHoldKey()))
      SetAlertMode(false);
  }
  if (GameCharacter* target = GetTarget()) TrackPerceivedTarget(target, target->GetLocation());
}

// Scripts and assets would refer to these strings, so renaming a C++ member need not change them;
// argument names follow the parameter order.
GW_DESCRIBE_CLASS(NpcControllerBase, d) {
  d.Member("NotifySeenCharacters", &NpcControllerBase::NotifySeenCharacters)
      .Member("PairSearchRadius", &NpcControllerBase::PairSearchRadius)
      .Member("FlaggedSightRange", &NpcControllerBase::FlaggedSightRange)
      .Member("RangeSettingB", &NpcControllerBase::RangeSettingB)
      .Member("HearingReactRange", &NpcControllerBase::HearingReactRange)
      .Member("SightScale", &NpcControllerBase::SightScale)
      .Member("KeepSpeeds", &NpcControllerBase::KeepSpeeds)
      .Member("LogicAsset", &NpcControllerBase::LogicAsset);
  d.Function("StartVisit", &NpcControllerBase::StartVisit, {"Point", "Radius", "WaitSeconds"})
      .Function("SetWaitTime", &NpcControllerBase::SetWaitTime, {"Seconds"})
      .Function("SetTargetCooldown", &NpcControllerBase::SetTargetCooldown, {"Seconds"})
      .Function("SetMemoryObjectA", &NpcControllerBase::SetMemoryObjectA, {"Object"})
      .Function("SetMemoryObjectB", &NpcControllerBase::SetMemoryObjectB, {"Object"})
      .Function("SetMemoryObjectC", &NpcControllerBase::SetMemoryObjectC, {"Object"})
      .Function("ClearMemoryObjectD", &NpcControllerBase::ClearMemoryObjectD)
      .Function("CountAndDrop", &NpcControllerBase::CountAndDrop, {"Count"})
      .Function("IsScriptFlagSet", &NpcControllerBase::IsScriptFlagSet)
      .Function("SetScriptFlag", &NpcControllerBase::SetScriptFlag)
      .Function("ClearScriptFlag", &NpcControllerBase::ClearScriptFlag)
      .Function("StopMoving", &NpcControllerBase::StopMoving)
      .Function("SetComponentActive", &NpcControllerBase::SetComponentActive, {"Active"});
}
