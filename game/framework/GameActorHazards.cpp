/*
 * Moves hazard parts back and forth or round and reacts when characters touch them, by pushing,
 * hurting, counting or stepping through stages. Constructors build the parts, OnStartPlay resolves
 * parts by name or tag and binds the overlap handlers, and from then on Tick and those handlers
 * take turns. They meet in shared members: Tick leaves the direction of motion, the timing or the
 * armed flag behind, and the next overlap reads them. The base class follows which character the
 * local player controls, and several hazards stand still while its flag is set. The describe
 * blocks at the end publish settings, functions and events by name.
 */
#include "game/framework/GameActorHazards.h"
#include "game/framework/GameActorKinds.h"
#include "game/framework/ActorUserAccess.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/base/NamedBindingList.h"
#include "game/central/CentralAccess.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "game/state/GlobalAcceptFilter.h"
#include "runtime/world/Character.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/PlainRoot.h"
#include "runtime/world/ShapeComponent.h"

namespace {

// The binding is made by name, so this text, the method and the function name described for
// ClassRefActorBase have to change together.
constexpr char16_t kControlledHandler[] = u"ClassRefActorBase::OnControlledCharacterChanged";
constexpr char16_t kDefaultDamageClass[] = u"FeedbackDamageType";
// Our choice: the contact boxes' half extents.
constexpr float kBumperContactExtent = 40.0f;
constexpr float kMultiPartContactExtent = 200.0f;

// Contact boxes overlap characters only.
void MakeCharacterContact(ShapeComponent* shape) {
  // The order matters: every channel is ignored first, then characters are let back in as
  // overlaps. The other way round, the blanket ignore would wipe the character response and no
  // contact would be heard.
  shape->SetCollisionMode(CollisionMode::QueryOnly);
  shape->SetResponseToAllChannels(CollisionResponse::Ignore);
  shape->SetResponseToChannel(CollisionChannel_Character, CollisionResponse::Overlap);
}

// A character pushed: speed along the horizontal direction and upward speed.
void PushCharacter(Actor* other, const Vector3& direction, float along, float up) {
  // Anything that is not a Character is left alone. The height of the direction is dropped before
  // it is scaled to length 1, so (3, 4, 9) with 100 along and 50 up launches at (60, 80, 50). A
  // direction with almost no horizontal part gives only the upward speed, which also avoids
  // dividing by zero.
  auto* character = CastObject<Character>(other);
  if (!character) return;
  Vector3 flat(direction.x, direction.y, 0.0f);
  const float length = flat.Length();
  flat = length > 1.0e-4f ? flat / length : Vector3{};
  character->LaunchCharacter(flat * along + Vector3(0.0f, 0.0f, up), true, true);
}

// An entry whose actor is gone resolves to null and would match a null actor, so callers reject
// null before they ask.
bool ContainsWeak(const DynamicArray<WeakObjectPtr<Actor>>& list, const Actor* actor) {
  for (const WeakObjectPtr<Actor>& entry : list)
    if (entry.Get() == actor) return true;
  return false;
}

}  // namespace

// --- ClassRefActorBase

ClassRefActorBase::ClassRefActorBase() = default;

ClassRecord* ClassRefActorBase::DefaultDamageClass() { return FindClassByName(std::u16string_view(kDefaultDamageClass)); }

void ClassRefActorBase::OnStartPlay() {
  Super::OnStartPlay();
  if (!DamageClass) DamageClass = DefaultDamageClass();
  // Without a control or a handler list at this moment nothing is bound, and PlayerUntargeted
  // keeps its value. The unique add keeps a repeated start of play from binding the handler twice.
  if (LocalPlayerControl* control = GetLocalPlayerControl(this))
    if (NamedBindingList* handlers = GetControlControlledCharacterHandlers(control))
      AddUniqueDynamicBinding(*handlers, this, HandlerNameOf(kControlledHandler));
}

void ClassRefActorBase::OnControlledCharacterChanged(ObjectBase* character) {
  PlayerUntargeted = IsUntargetedPlayerCharacter(character);
}

// --- ContactHazard

ContactHazard::ContactHazard() { HazardActive = true; }

void ContactHazard::OnStartPlay() {
  Super::OnStartPlay();
  ContactHazardPart = FirstComponentOfClass<PlacedComponent>();
  std::vector<ActorComponent*> tagged;
  GetComponentsByClassAndTag(ShapeComponent::StaticClass(), NameValue(kContactTag), tagged);
  // Only the first shape that carries the tag is heard. With none the hazard stays silent and its
  // contact count remains 0.
  if (tagged.empty()) return;
  auto* shape = static_cast<ShapeComponent*>(tagged.front());
  if (!beginBinding_.IsValid()) beginBinding_ = AddWeakMember(shape->onBeginOverlap, this, &ContactHazard::OnContactBegin);
  if (!endBinding_.IsValid()) endBinding_ = AddWeakMember(shape->onEndOverlap, this, &ContactHazard::OnContactEnd);
}

void ContactHazard::OnContactBegin(ShapeComponent*, Actor* other, ShapeComponent*) {
  // An actor already in the list is not added again, so a second overlap by the same actor leaves
  // the count unchanged.
  if (!other || !HazardActive || ContainsWeak(Touching, other)) return;
  Touching.Add(WeakObjectPtr<Actor>(other));
  ContactCount = Touching.Num();
}

void ContactHazard::OnContactEnd(ShapeComponent*, Actor* other, ShapeComponent*) {
  // HazardActive is not asked here, so a character that entered while the hazard was active is
  // still removed after it is switched off. The walk runs backward because RemoveAt shifts the
  // later entries down. Entries whose actor is gone are dropped on the way, which brings the count
  // up to date.
  for (int32_t i = Touching.Num() - 1; i >= 0; --i)
    if (!Touching[i] || Touching[i].Get() == other) Touching.RemoveAt(i);
  ContactCount = Touching.Num();
}

// --- PistonBumper

PistonBumper::PistonBumper() {
  HazardActive = true;
  primaryTick.canEverTick = true;
  BumperRoot = CreateDefaultSubobject<PlainRoot>(NameValue("BumperRoot"));
  AssignRootComponent(BumperRoot);
  BumperMovingPart = CreateDefaultSubobject<PlainRoot>(NameValue("BumperMovingPart"));
  BumperMovingPart->AttachInConstructor(BumperRoot);
  // The direction part hangs on the root and not on the moving part, so its relative rotation and
  // the moving part's relative location are in the same frame. The contact box hangs on the moving
  // part and travels with it.
  BumperDirectionPart = CreateDefaultSubobject<PlainRoot>(NameValue("BumperDirectionPart"));
  BumperDirectionPart->AttachInConstructor(BumperRoot);
  BumperContactPart = CreateDefaultSubobject<BoxVolume>(NameValue("BumperContactPart"));
  BumperContactPart->AttachInConstructor(BumperMovingPart);
  BumperContactPart->SetBoxExtent(Vector3(kBumperContactExtent, kBumperContactExtent, kBumperContactExtent));
  MakeCharacterContact(BumperContactPart);
}

void PistonBumper::OnStartPlay() {
  Super::OnStartPlay();
  if (!pushBinding_.IsValid())
    pushBinding_ = AddWeakMember(BumperContactPart->onBeginOverlap, this, &PistonBumper::OnBumperContact);
}

// Joins the curve's points by straight lines and holds the first and last values outside them.
// With points (0, 0), (0.5, 0.8), (1, 1), a phase of 0.25 gives 0.4. The points must be in
// increasing phase, since the first one at or beyond the phase ends the search; a leftover number
// without a partner is ignored.
float PistonBumper::CurveValue(float phase) const {
  const int32_t points = BumperCurve.Num() / 2;
  if (points == 0) return std::clamp(phase / kPhaseEnd, 0.0f, 1.0f);
  if (phase <= BumperCurve[0]) return BumperCurve[1];
  for (int32_t i = 1; i < points; ++i) {
    const float x0 = BumperCurve[2 * (i - 1)], y0 = BumperCurve[2 * (i - 1) + 1];
    const float x1 = BumperCurve[2 * i], y1 = BumperCurve[2 * i + 1];
    if (phase <= x1) return x1 > x0 ? y0 + (y1 - y0) * (phase - x0) / (x1 - x0) : y1;
  }
  return BumperCurve[2 * (points - 1) + 1];
}

void PistonBumper::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  // The amplitude is a divisor below, so 0 has to leave here. A paused bumper keeps its phase and
  // goes on from the same place.
  if (!HazardActive || PlayerUntargeted || BumperAmplitude == 0.0f) return;
  // True only for the tick in which the part turns round.
  BumperAtEnd = false;
  if (BumperPhase >= kPhaseEnd || BumperPhase <= 0.0f) {
    // A turn at either end (also at the start when placed there): the direction flips once.
    if ((BumperPhase >= kPhaseEnd && BumperSpeed > 0.0f) || (BumperPhase <= 0.0f && BumperSpeed < 0.0f)) {
      BumperSpeed = -BumperSpeed;
      BumperAtEnd = true;
      TurnedEvent.Raise(this);
    }
  }
  // The clamp lands the phase exactly on an end, which is what the turn test of the next tick
  // looks for. With the defaults the phase gains 40 / 60 a second, so one pass takes 1.5 seconds;
  // with no curve the part covers 120 units in that time.
  BumperPhase = std::clamp(BumperPhase + BumperSpeed / BumperAmplitude * deltaSeconds, 0.0f, kPhaseEnd);
  // Maps the curve's 0..1 to both sides of the rest position: with amplitude 60, a value of 0
  // gives -60, 0.5 gives 0 and 0.75 gives 30.
  const float offset = BumperAmplitude * (2.0f * CurveValue(BumperPhase) - 1.0f);
  BumperMovingPart->SetRelativeLocation(BumperDirectionPart->GetRelativeRotation().GetForwardVector() * offset);
}

void PistonBumper::OnBumperContact(ShapeComponent*, Actor* other, ShapeComponent*) {
  if (!HazardActive || PlayerUntargeted || !other || other == this) return;
  // The push goes the way the part is moving now, because Tick flips the sign of the speed at a
  // turn. A speed of 0 counts as forward.
  const float sign = BumperSpeed >= 0.0f ? 1.0f : -1.0f;
  PushCharacter(other, BumperDirectionPart->GetForwardVector() * sign, BumperPushSpeedA, BumperPushSpeedB);
}

// --- MultiPartHazard

MultiPartHazard::MultiPartHazard() {
  MultiPartRoot = CreateDefaultSubobject<PlainRoot>(NameValue("MultiPartRoot"));
  AssignRootComponent(MultiPartRoot);
  MultiPartContactPart = CreateDefaultSubobject<BoxVolume>(NameValue("MultiPartContactPart"));
  MultiPartContactPart->AttachInConstructor(MultiPartRoot);
  MultiPartContactPart->SetBoxExtent(Vector3(kMultiPartContactExtent, kMultiPartContactExtent, kMultiPartContactExtent));
  MakeCharacterContact(MultiPartContactPart);
}

void MultiPartHazard::OnStartPlay() {
  Super::OnStartPlay();
  // The two arrays are walked together: only the records present in both are bound.
  const int32_t count = std::min(PartRecordsA.Num(), PartRecordsB.Num());
  for (int32_t i = 0; i < count; ++i) {
    for (HazardPartRecord* record : {&PartRecordsA[i], &PartRecordsB[i]}) {
      // Both records take the push speed from the seventh value, 300 by default, in place of
      // whatever they held.
      record->Value = MultiPartValues[6];
      record->Owner = this;
      // A part that is already set is kept. The search does not stop at a match, so with two
      // components of the same name the last one is used, and a name that is not found leaves the
      // part empty.
      if (!record->Part)
        for (ActorComponent* component : GetComponents())
          if (component->GetName() == record->PartName) record->Part = CastObject<PlacedComponent>(component);
    }
    // Contacts are heard through the second array's parts only, and only where the part is a
    // shape.
    if (auto* shape = CastObject<ShapeComponent>(PartRecordsB[i].Part.Get()))
      partBindings_.Add(AddWeakMember(shape->onBeginOverlap, this, &MultiPartHazard::OnPartContact));
  }
  if (!touchBinding_.IsValid())
    touchBinding_ = AddWeakMember(MultiPartContactPart->onBeginOverlap, this, &MultiPartHazard::AddTouchingCharacter);
}

void MultiPartHazard::AddTouchingCharacter(ShapeComponent*, Actor* other, ShapeComponent*) {
  if (!other || !IsGameCharacterObject(other) || IsPlayerControlled(other)) return;
  if (!ContainsWeak(TouchingCharacters, other)) TouchingCharacters.Add(WeakObjectPtr<Actor>(other));
}

void MultiPartHazard::OnPartContact(ShapeComponent* self, Actor* other, ShapeComponent*) {
  if (PlayerUntargeted || !self || !other) return;
  // The touched shape is traced back to its record to find the speed; if two records share a part,
  // the first one decides. A value of 300 pushes at 300 away from the part and 150 upward.
  for (const HazardPartRecord& record : PartRecordsB) {
    if (record.Part.Get() != self) continue;
    PushCharacter(other, other->GetLocation() - self->GetWorldLocation(), record.Value, record.Value * 0.5f);
    return;
  }
}

// --- Turning hazards

TurningHazardBase::TurningHazardBase() { primaryTick.canEverTick = true; }

void TurningHazardBase::Turn(float degrees) {
  // Without a root there is no rotation to read, so the turn starts from the default one.
  Rotation rotation = GetRootComponent() ? GetRotation() : Rotation{};
  rotation.yaw += degrees;
  SetRotation(rotation);
}

void TurningHazardBase::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  // The base class never sets TurnStarted itself; TurningHazardA and TurningHazardB set it at the
  // start of play.
  if (!HazardActive || !TurnStarted || PlayerUntargeted) return;
  // A TurnCurrent other than 0 takes precedence over TurnRateA. At 400 degrees a second, a tick of
  // 0.01 seconds turns by 4 degrees.
  Turn((TurnCurrent != 0.0f ? TurnCurrent : TurnRateA) * deltaSeconds);
}

TurningHazardA::TurningHazardA() {
  TurnBasePart = CreateDefaultSubobject<PlainRoot>(NameValue("TurnBasePart"));
  AssignRootComponent(TurnBasePart);
  TurningPart = CreateDefaultSubobject<PlainRoot>(NameValue("TurningPart"));
  TurningPart->AttachInConstructor(TurnBasePart);
  TurnRateA = 400.0f;
  TurnValueB = 5.0f;
  TurnValueC = 2.0f;
  TurnValueD = 350.0f;
}

void TurningHazardA::OnStartPlay() {
  Super::OnStartPlay();
  // Set even when the hazard is inactive, so switching HazardActive on later makes Tick turn it at
  // once, without a started event.
  TurnStarted = true;
  if (HazardActive) StartedEvent.Raise(this);
}

// Only the turning part is rotated, relative to its base, so the actor and its other parts keep
// their rotation.
void TurningHazardA::Turn(float degrees) {
  if (!TurningPart) return;
  Rotation rotation = TurningPart->GetRelativeRotation();
  rotation.yaw += degrees;
  TurningPart->SetRelativeRotation(rotation);
}

TurningHazardB::TurningHazardB() {
  TurnBasePart = CreateDefaultSubobject<PlainRoot>(NameValue("TurnBasePart"));
  AssignRootComponent(TurnBasePart);
  TurnSecondPart = CreateDefaultSubobject<PlainRoot>(NameValue("TurnSecondPart"));
  TurnSecondPart->AttachInConstructor(TurnBasePart);
  TurningPart = CreateDefaultSubobject<PlainRoot>(NameValue("TurningPart"));
  TurningPart->AttachInConstructor(TurnSecondPart);
  TurnRateA = 300.0f;
  TurnValueB = std::numeric_limits<float>::max();
  TurnValueC = 0.0f;
  TurnValueD = 350.0f;
}

void TurningHazardB::OnStartPlay() {
  Super::OnStartPlay();
  TurnStarted = true;
  if (HazardActive) StartedEvent.Raise(this);
  const Vector3 at = TurningPart->GetWorldLocation();
  SavedHeight = at.z;
  SavedX = at.x;
  // From here on Tick uses this copy, so a later change of TurnRateA has no effect while
  // TurnCurrent is not 0.
  TurnCurrent = TurnRateA;
  StartedEvent.Raise(this);
}

void TurningHazardB::Turn(float degrees) {
  if (!TurningPart) return;
  Rotation rotation = TurningPart->GetRelativeRotation();
  rotation.yaw += degrees;
  TurningPart->SetRelativeRotation(rotation);
}

// --- ZoneHazardActor

ZoneHazardActor::ZoneHazardActor() {
  AssignRootComponent(CreateDefaultSubobject<PlainRoot>(NameValue("ZoneRoot")));
}

void ZoneHazardActor::OnStartPlay() {
  Super::OnStartPlay();
  // Triggers of both arrays share one handler, which finds the zone again by its trigger. Binding
  // does not look at ZoneCount, so a trigger beyond that count is bound but its overlaps find no
  // zone and are ignored.
  for (DynamicArray<HazardZoneRecord>* records : {&ZoneRecordsA, &ZoneRecordsB}) {
    for (HazardZoneRecord& record : *records) {
      record.Owner = this;
      if (!record.Trigger)
        for (ActorComponent* component : GetComponents())
          if (component->GetName() == record.TriggerName) record.Trigger = CastObject<ShapeComponent>(component);
      if (ShapeComponent* trigger = record.Trigger.Get())
        zoneBindings_.Add(AddWeakMember(trigger->onBeginOverlap, this, &ZoneHazardActor::OnZoneOverlap));
    }
  }
}

// ZoneCount limits the index within each array, not the total. With a count of 2, one record in
// the first array and two in the second, the order is A0, B0, B1. The result points into the
// array, so it must not be kept across a change of that array.
HazardZoneRecord* ZoneHazardActor::FindZone(const ShapeComponent* trigger) {
  // One count for two arrays: each index is checked against the array it reads.
  for (int32_t i = 0; i < ZoneCount; ++i) {
    if (i < ZoneRecordsA.Num() && ZoneRecordsA[i].Trigger.Get() == trigger) return &ZoneRecordsA[i];
    if (i < ZoneRecordsB.Num() && ZoneRecordsB[i].Trigger.Get() == trigger) return &ZoneRecordsB[i];
  }
  return nullptr;
}

void ZoneHazardActor::OnZoneOverlap(ShapeComponent* self, Actor* other, ShapeComponent*) {
  if (!ZoneEnabled || !Armed || ZoneCount <= 0) return;
  HazardZoneRecord* zone = FindZone(self);
  // A capacity of 0 or less is turned away before it is divided by. Written as a negated
  // comparison, the test also rejects a value that is not a number.
  if (!zone || zone->Spent || !(zone->Capacity > 0.0f)) return;
  const float fraction = zone->Fill / zone->Capacity;
  // Both ends are excluded: a fill of 0.5 in a capacity of 1 acts, while an empty or a full zone
  // does nothing.
  if (!(fraction > kFillLowerBound && fraction < 1.0f)) return;
  if (!other || !IsGameCharacterObject(other) || IsGameCharacterDead(other)) return;
  // Damage can run code that removes the character or this hazard. The weak pointers are taken
  // before it, so the steps after it can tell whether either one still exists.
  const WeakObjectPtr<Actor> character(other);
  const WeakObjectPtr<ZoneHazardActor> hazard(this);
  ApplyDamageToActor(other, ZoneDamage, HazardInstigator.Get(), this);
  if (!hazard) return;
  TouchedEvent.Raise(this, other);
  // The hazard acts once over all its zones, as this class never sets Armed back to true. It is
  // disarmed even if the character died from the damage; only the throw is skipped then.
  Armed = false;
  if (!character || IsGameCharacterDead(other)) return;
  PushCharacter(other, other->GetLocation() - GetLocation(), LaunchStrength, 0.0f);
}

// --- PushHazardActor

PushHazardActor::PushHazardActor() {
  primaryTick.canEverTick = true;
  AssignRootComponent(CreateDefaultSubobject<PlainRoot>(NameValue("PushRoot")));
  DirectionPart = CreateDefaultSubobject<PlainRoot>(NameValue("DirectionPart"));
  DirectionPart->AttachInConstructor(GetRootComponent());
  PushPart = CreateDefaultSubobject<BoxVolume>(NameValue("PushPart"));
  PushPart->AttachInConstructor(GetRootComponent());
  PushPart->SetBoxExtent(Vector3(kBumperContactExtent, kBumperContactExtent, kBumperContactExtent));
  MakeCharacterContact(PushPart);
  // The numbers are read as pairs: (0, 0) and (1, 1).
  PhaseCurve.Add(0.0f);
  PhaseCurve.Add(0.0f);
  PhaseCurve.Add(kPhaseEnd);
  PhaseCurve.Add(1.0f);
}

void PushHazardActor::OnStartPlay() {
  Super::OnStartPlay();
  if (!pushBinding_.IsValid()) pushBinding_ = AddWeakMember(PushPart->onBeginOverlap, this, &PushHazardActor::OnPushOverlap);
}

// Hands its argument back unchanged. The noted answer stops both the motion and the pushes until a
// call with another character changes it.
Actor* PushHazardActor::NoteToucher(Actor* character) {
  LastTouchUntargeted = IsUntargetedPlayerCharacter(character);
  return character;
}

void PushHazardActor::OnPushOverlap(ShapeComponent*, Actor* other, ShapeComponent*) {
  // Timing is the distance from the middle of the phase: 0 halfway and 0.5 at the ends. The quiet
  // window of 0.45 to 0.55 therefore covers phases below 0.05 and above 0.95, so nothing is pushed
  // close to a turn.
  if ((Timing > kQuietLow && Timing < kQuietHigh) || !Armed || !Active || LastTouchUntargeted) return;
  if (!other || !IsGameCharacterObject(other) || IsGameCharacterDead(other)) return;
  Vector3 away = other->GetLocation() - PushPart->GetWorldLocation();
  // The height is replaced before scaling, so it tilts the push only slightly. A character 40
  // units away along x, with the direction part facing y and a side of 1, gets about (1, 1,
  // 0.0125), which at strength 800 becomes about (566, 566, 7).
  away.z = kPushHeight;
  const float length = away.Length();
  away = length > 1.0e-4f ? away / length : Vector3{};
  // A SideSign of 0 takes the sideways part out and leaves only the way away from the part.
  const float side = SideSign > 0.0f ? 1.0f : (SideSign < 0.0f ? -1.0f : 0.0f);
  Vector3 push = away * kAwayFactor + DirectionPart->GetForwardVector() * side;
  const float pushLength = push.Length();
  push = (pushLength > 1.0e-4f ? push / pushLength : Vector3{}) * PushStrength;
  auto* character = CastObject<Character>(other);
  const bool untargeted = IsUntargetedPlayerCharacter(other);
  // The untargeted character gets the push written straight into its movement velocity instead of
  // being launched, and the damage below passes it by.
  if (untargeted) {
    if (CharacterMovementComponent* movement = character ? character->GetCharacterMovement() : nullptr) movement->velocity = push;
  } else if (character) {
    character->LaunchCharacter(push, true, true);
  }
  // Damage may destroy this hazard, so its members are touched again only after the weak pointer
  // has been checked.
  const WeakObjectPtr<PushHazardActor> self(this);
  if (IsPlayerControlled(other) && !untargeted) {
    ApplyDamageToActor(other, PushDamage, HazardInstigator.Get(), this);
    if (!self) return;
    // Only a hit that damages disarms the hazard, and Tick arms it again at the next turn, so the
    // player is hurt at most once per pass. Other characters are pushed without using it up.
    Armed = false;
  }
  TouchedEvent.Raise(this, other);
}

void PushHazardActor::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  // An amplitude of 0 would be divided by below, and a curve needs at least one pair to give a
  // position.
  if (PhaseCurve.Num() < 2 || !Active || LastTouchUntargeted || Amplitude == 0.0f) return;
  if (Phase >= kPhaseEnd || Phase <= 0.0f) {
    // The speed must still point outward for a turn. Once it has flipped, a phase that is still on
    // the end cannot turn a second time.
    if ((Phase >= kPhaseEnd && Speed > 0.0f) || (Phase <= 0.0f && Speed < 0.0f)) {
      Speed = -Speed;
      Armed = true;
      TurnedEvent.Raise(this);
    }
  }
  Phase = std::clamp(Phase + Speed / Amplitude * deltaSeconds, 0.0f, kPhaseEnd);
  // Kept in step with the phase, because overlaps between ticks judge the quiet window by it.
  Timing = std::fabs(Phase - 0.5f * kPhaseEnd);
  const float offset = Amplitude * (2.0f * PairCurveValue(PhaseCurve, Phase, Phase / kPhaseEnd) - 1.0f);
  PushPart->SetRelativeLocation(DirectionPart->GetRelativeRotation().GetForwardVector() * offset);
}

// --- StagedPresenceActor

StagedPresenceActor::StagedPresenceActor() {
  primaryTick.canEverTick = true;
  Trigger = CreateDefaultSubobject<BoxVolume>(NameValue("PresenceTrigger"));
  AssignRootComponent(Trigger);
  Trigger->SetBoxExtent(Vector3(kTriggerExtent, kTriggerExtent, kTriggerExtent));
  MakeCharacterContact(Trigger);
}

void StagedPresenceActor::OnStartPlay() {
  Super::OnStartPlay();
  if (!beginBinding_.IsValid()) beginBinding_ = AddWeakMember(Trigger->onBeginOverlap, this, &StagedPresenceActor::OnBeginOverlap);
  if (!endBinding_.IsValid()) endBinding_ = AddWeakMember(Trigger->onEndOverlap, this, &StagedPresenceActor::OnEndOverlap);
}

// The time is reset and the stage stored before the event, so a listener that sets another stage
// from inside it has the last word.
void StagedPresenceActor::SetStage(uint8_t stage) {
  Stage = stage;
  StageTime = 0.0f;
  StageEvent.Raise(this, stage);
}

void StagedPresenceActor::OnBeginOverlap(ShapeComponent*, Actor* other, ShapeComponent* otherComponent) {
  // Only the character's root component counts, so its other shapes entering the trigger do not
  // restart the stage.
  if (!Enabled || !other || otherComponent != other->GetRootComponent()) return;
  if (!IsUserPlayerCharacter(other) || !IsPlayerControlled(other) || IsUserInAction(other) ||
      IsAcceptedByGlobalFilter(other))
    return;
  PresentCharacter = other;
  SetStage(1);
}

void StagedPresenceActor::OnEndOverlap(ShapeComponent*, Actor* other, ShapeComponent*) {
  if (!other || !IsUserPlayerCharacter(other) || !IsPlayerControlled(other)) return;
  PresentCharacter = nullptr;
  // Leaving during stage 1 changes no stage here; Tick sees the missing character when that
  // stage's time is up and returns to 0.
  if (Stage == 2) SetStage(3);
}

void StagedPresenceActor::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  StageTime += deltaSeconds;
  // A character that goes into an action leaves the presence: back to the first stage.
  if (Actor* present = PresentCharacter.Get(); present && IsUserInAction(present)) {
    SetStage(0);
    PresentCharacter = nullptr;
  }
  // The table has four entries, for stages 0 to 3. Stage 4 gets a negative time and so lasts until
  // something else sets a stage.
  const float duration = Stage < 4 ? StageDurations[Stage] : -1.0f;
  // With the default times, entering starts stage 1, which becomes 2 after more than 3 seconds.
  // Stage 2 has no time limit and waits for the character to leave, and the stage 3 that follows
  // becomes 4 after 3 more seconds.
  if (duration > 0.0f && duration < StageTime)
    SetStage(Stage == 1 && !PresentCharacter ? static_cast<uint8_t>(0) : static_cast<uint8_t>(Stage + 1));
}

// --- SpinnerActor

SpinnerActor::SpinnerActor() {
  primaryTick.canEverTick = true;
  AssignRootComponent(CreateDefaultSubobject<PlainRoot>(NameValue("SpinnerRoot")));
  SpinPart = CreateDefaultSubobject<PlainRoot>(NameValue("SpinPart"));
  SpinPart->AttachInConstructor(GetRootComponent());
}

void SpinnerActor::SetActiveMode(uint8_t mode) {
  HazardActive = mode == 1 ? true : (mode == 2 ? false : !HazardActive);
  StateChangedEvent.Raise(this);
}

void SpinnerActor::Spin(float degrees) {
  Rotation rotation = SpinPart->GetRelativeRotation();
  // Kept within one turn, so the angle does not grow and lose precision over a long run.
  rotation.yaw = Rotation::NormalizeAxis(rotation.yaw + degrees);
  SpinPart->SetRelativeRotation(rotation);
}

void SpinnerActor::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  const float d = deltaSeconds;
  if (!HazardActive) {
    // Runs once per switch-off, as Running is false afterwards. The phase time is set to OnTime,
    // so with equal on and off times the off wait already counts as served when the spinner is
    // switched on again.
    if (Running) {
      StoppedEvent.Raise(this);
      PhaseTime = OnTime;
      CurrentSpinRate = kStoppedRate;
      Running = false;
    }
    return;
  }
  // PausedState remembers the last tick's answer, so OnPauseChanged is called only on a change,
  // with true when the spinner resumes. While paused the phase time stands still and the part
  // coasts down, because Running is cleared.
  if (Paused) {
    if (!PausedState) OnPauseChanged(false);
    Running = false;
    PausedState = true;
  } else {
    if (PausedState) OnPauseChanged(true);
    PausedState = false;
    PhaseTime += d;
  }
  if (Running) {
    // Closes a share of the gap to the target that grows with the tick length. From -12 toward
    // 400, a tick of 0.1 seconds adds 412 * 0.1 * 2 and gives 70.4.
    CurrentSpinRate += (TargetSpinRate - CurrentSpinRate) * d * kSpinUpRate;
    Spin(CurrentSpinRate * d);
    if (PhaseTime >= OnTime) {
      Running = false;
      // No event is raised for a phase in which no time has passed.
      if (PhaseTime > 0.0f) StoppedEvent.Raise(this);
      PhaseTime = 0.0f;
    }
  } else {
    if (CurrentSpinRate > kCoastFloor) {
      // A tick of 0.1 seconds leaves 80 percent of the rate, so 400 becomes 320. At or below the
      // floor the part stands still and the rate is parked at its stopped value, from which the
      // next start climbs.
      CurrentSpinRate = (kCoastFactor - 2.0f * d) * CurrentSpinRate;
      Spin(CurrentSpinRate * d);
    } else {
      CurrentSpinRate = kStoppedRate;
    }
    if (!Paused && PhaseTime >= OffTime) {
      Running = true;
      if (PhaseTime > 0.0f) StartedEvent.Raise(this);
      PhaseTime = 0.0f;
    }
  }
}

// --- SpinnerMoverActor

SpinnerMoverActor::SpinnerMoverActor() {
  MovedPart = CreateDefaultSubobject<PlainRoot>(NameValue("MovedPart"));
  MovedPart->AttachInConstructor(GetRootComponent());
}

void SpinnerMoverActor::SetMode(uint8_t mode) {
  if (mode != 0) Mode = mode;
  StateChangedEvent.Raise(this);
}

void SpinnerMoverActor::Tick(float deltaSeconds) {
  // Replaces the spinner's own update.
  Actor::Tick(deltaSeconds);
  const float d = deltaSeconds;
  // The spin part moves while the mover runs and stands while it is paused.
  if (!Paused && CurrentSpinRate <= 0.0f) {
    // The current rate doubles as the running mark, so the event and the activation happen once
    // per start. This needs a SpinRate above 0; otherwise the mark is never set and they repeat on
    // each unpaused tick.
    StartedEvent.Raise(this);
    CurrentSpinRate = SpinRate;
    SpinPart->SetActive(true);
  } else if (Paused) {
    if (CurrentSpinRate > 0.0f) {
      StoppedEvent.Raise(this);
      CurrentSpinRate = 0.0f;
      SpinPart->SetActive(false);
    }
    return;
  }
  Spin(d * SpinRate);
  Vector3 at = MovedPart->GetWorldLocation();
  // A reference into the local copy of the location: the changes below take effect only when that
  // copy is written back at the end.
  float& coordinate = Vertical ? at.z : at.x;
  if (Mode == 1) {
    // Vertically the bound is also the target; along x the part heads for the base plus Travel but
    // stops moving once it reaches the base plus HorizontalStop.
    const float bound = BasePosition + (Vertical ? Travel : HorizontalStop);
    if (!(coordinate < bound)) return;
    // Each step covers a share of the remaining way, so the part slows as it nears the target.
    // With a target of 130 and a height of 30, a tick of 0.1 seconds moves it to 50.
    coordinate += (BasePosition + Travel - coordinate) * 2.0f * d;
  } else if (Mode == 2) {
    // In this mode Travel and HorizontalStop are world coordinates themselves, with no base added.
    const float bound = Vertical ? Travel : HorizontalStop;
    if (!(coordinate > bound)) return;
    coordinate += (Travel - coordinate) * 2.0f * d;
  } else {
    return;
  }
  MovedPart->SetWorldLocation(at);
}

// Trigger and Owner are not described, since the start of play fills them in from the name and the
// hazard.
GW_DESCRIBE_STRUCT(HazardZoneRecord, d) {
  d.Member("TriggerName", &HazardZoneRecord::TriggerName)
      .Member("Capacity", &HazardZoneRecord::Capacity)
      .Member("Fill", &HazardZoneRecord::Fill)
      .Member("Spent", &HazardZoneRecord::Spent);
}
GW_DESCRIBE_CLASS(ZoneHazardActor, d) {
  d.Member("ZoneRecordsA", &ZoneHazardActor::ZoneRecordsA)
      .Member("ZoneRecordsB", &ZoneHazardActor::ZoneRecordsB)
      .Member("ZoneCount", &ZoneHazardActor::ZoneCount)
      .Member("ZoneDamage", &ZoneHazardActor::ZoneDamage)
      .Member("LaunchStrength", &ZoneHazardActor::LaunchStrength);
  d.Event(ZoneHazardActor::TouchedEvent);
}
// The settings are described, while the running state, such as the phase, the timing and the armed
// flag, is not.
GW_DESCRIBE_CLASS(PushHazardActor, d) {
  d.Member("PushStrength", &PushHazardActor::PushStrength)
      .Member("PushDamage", &PushHazardActor::PushDamage)
      .Member("SideSign", &PushHazardActor::SideSign)
      .Member("Amplitude", &PushHazardActor::Amplitude)
      .Member("PhaseCurve", &PushHazardActor::PhaseCurve)
      .Member("Speed", &PushHazardActor::Speed)
      .Function("NoteToucher", &PushHazardActor::NoteToucher, {"Character"});
  d.Event(PushHazardActor::TouchedEvent).Event(PushHazardActor::TurnedEvent);
}
GW_DESCRIBE_CLASS(StagedPresenceActor, d) {
  d.Member("Enabled", &StagedPresenceActor::Enabled).Member("StageDurations", &StagedPresenceActor::StageDurations);
  d.Event(StagedPresenceActor::StageEvent);
}
GW_DESCRIBE_CLASS(SpinnerActor, d) {
  d.Member("TargetSpinRate", &SpinnerActor::TargetSpinRate)
      .Member("OnTime", &SpinnerActor::OnTime)
      .Member("OffTime", &SpinnerActor::OffTime)
      .Function("SetActiveMode", &SpinnerActor::SetActiveMode, {"Mode"});
  d.Event(SpinnerActor::StartedEvent).Event(SpinnerActor::StoppedEvent).Event(SpinnerActor::StateChangedEvent);
}

// The part is described by its name only; the pointer is found from it at the start of play.
GW_DESCRIBE_STRUCT(HazardPartRecord, d) {
  d.Member("PartName", &HazardPartRecord::PartName).Member("Value", &HazardPartRecord::Value);
}

GW_DESCRIBE_CLASS(ClassRefActorBase, d) {
  d.Member("HazardActive", &ClassRefActorBase::HazardActive)
      .Function("OnControlledCharacterChanged", &ClassRefActorBase::OnControlledCharacterChanged, {"Character"});
}
GW_DESCRIBE_CLASS(ContactHazard, d) { (void)d; }
GW_DESCRIBE_CLASS(PistonBumper, d) {
  d.Member("BumperAmplitude", &PistonBumper::BumperAmplitude)
      .Member("BumperSpeed", &PistonBumper::BumperSpeed)
      .Member("BumperPushSpeedA", &PistonBumper::BumperPushSpeedA)
      .Member("BumperPushSpeedB", &PistonBumper::BumperPushSpeedB)
      .Member("BumperCurve", &PistonBumper::BumperCurve)
      .Member("BumperPhase", &PistonBumper::BumperPhase);
  d.Event(PistonBumper::TurnedEvent);
}
GW_DESCRIBE_CLASS(MultiPartHazard, d) {
  d.Member("PartRecordsA", &MultiPartHazard::PartRecordsA)
      .Member("PartRecordsB", &MultiPartHazard::PartRecordsB)
      .Member("MultiPartOption", &MultiPartHazard::MultiPartOption);
}
GW_DESCRIBE_CLASS(TurningHazardBase, d) {
  d.Member("TurnRateA", &TurningHazardBase::TurnRateA);
  d.Event(TurningHazardBase::StartedEvent);
}
GW_DESCRIBE_CLASS(TurningHazardA, d) { (void)d; }
GW_DESCRIBE_CLASS(TurningHazardB, d) { d.Member("TurnMode", &TurningHazardB::TurnMode); }
GW_DESCRIBE_CLASS(SpinnerMoverActor, d) {
  d.Member("SpinRate", &SpinnerMoverActor::SpinRate)
      .Member("Vertical", &SpinnerMoverActor::Vertical)
      .Member("BasePosition", &SpinnerMoverActor::BasePosition)
      .Member("Travel", &SpinnerMoverActor::Travel)
      .Member("Mode", &SpinnerMoverActor::Mode)
      .Function("SetMode", &SpinnerMoverActor::SetMode, {"Mode"});
}
