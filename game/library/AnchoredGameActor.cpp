/*
 * Holds one character at a time, walks it onto an anchor point and announces when it has got
 * there, while the saved progress decides the score and availability it reports. Start of play
 * fixes the anchor's transform and hooks the player control's two handler lists. Activation fills
 * Guest, the start location and the blend times, and Tick then runs two phases: the approach,
 * until the guest has arrived and the view faces the anchor, and the engaged phase, until the
 * guest's value reaches kDoneValue. A set Guest means the checkpoint is taken, and the ways out of
 * a visit in Tick and ReleaseIfHeld go through ReleaseGuest.
 */
#include "game/library/AnchoredGameActor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/base/NamedBindingList.h"
#include "game/central/CentralAccess.h"
#include "game/framework/ActorStateComponent.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/GlobalAcceptFilter.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/ActorComponent.h"
#include "runtime/world/Character.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/PlainRoot.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/ShapeComponent.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

// The handler lists bind by name, so these two texts must follow any rename of the methods.
constexpr char16_t kControlledHandler[] = u"AnchoredGameActor::OnControlledCharacterChanged";
constexpr char16_t kStateHandler[] = u"AnchoredGameActor::OnCharacterStateChanged";

// Null when there is no manager, no save data or no record, and the callers then fall back to a
// default answer. The const_cast lets const queries use a lookup that takes a mutable object.
TwoTrackProgressRecord* RecordOf(const ObjectBase* actor) {
  GameStateManager* manager = GetGameStateManager(const_cast<ObjectBase*>(actor));
  GameSaveData* save = manager ? manager->GetSaveData() : nullptr;
  return save ? GetTwoTrackProgress(*save) : nullptr;
}

NameValue LevelNameOf(const ObjectBase* actor) { return NameValue(GetCurrentLevelName(actor, true)); }

// The character an instigator stands for: itself, or the actor owning the component.
Actor* CharacterOf(ObjectBase* instigator) {
  if (auto* actor = CastObject<Actor>(instigator)) return actor;
  if (auto* component = CastObject<ActorComponent>(instigator)) return CastObject<Actor>(component->GetOwner());
  return nullptr;
}

}  // namespace

AnchoredGameActor::AnchoredGameActor() {
  primaryTick.canEverTick = true;
  // The state component is the root (the base makes it so when there is none before it).
  // Our choice: a character within 150 units (and 100 up or down) may use the checkpoint.
  StateComponent->SetReach(100.0f, 150.0f);
  // A child of the root, so the anchor that OnStartPlay reads from it follows where the actor is
  // placed.
  Marker = CreateDefaultSubobject<PlainRoot>(NameValue("Marker"));
  Marker->AttachInConstructor(StateComponent);
}

int32_t AnchoredGameActor::GetStoredScore() const {
  if (GetSessionOption13() == 0) return kDefaultScore;
  TwoTrackProgressRecord* record = RecordOf(this);
  const TrackItem* item = record ? FindTrackItem(*record, LevelNameOf(this), AnchorNumber) : nullptr;
  // The clamp keeps a negative number out of OnScore: -1 is reported as 0, which also keeps the
  // component flag off, while a missing item counts as 3.
  return item ? std::max(item->Number, 0) : kDefaultScore;
}

bool AnchoredGameActor::IsActiveAnchor() const {
  TwoTrackProgressRecord* record = RecordOf(this);
  const TrackItem* item = record ? GetCurrentTrackItem(*record) : nullptr;
  // The number alone is not enough, since two levels may each have a checkpoint with the same
  // number.
  return item && item->Name == LevelNameOf(this) && item->Number == AnchorNumber;
}

bool AnchoredGameActor::IsAheadOfProgress() const {
  const NameValue level = LevelNameOf(this);
  if (!IsCatalogueTrackedLevel(level)) return false;
  TwoTrackProgressRecord* record = RecordOf(this);
  const TrackItem* item = record ? GetCurrentTrackItem(*record) : nullptr;
  if (!item) return false;
  // The comparison is strict: for AnchorNumber 3 a current item 2 of this level gives true and
  // item 3 gives false. An item of another level gives true whatever its number.
  return item->Name != level || item->Number < AnchorNumber;
}

void AnchoredGameActor::OnStartPlay() {
  Super::OnStartPlay();
  const std::u16string level = GetCurrentLevelName(this, true);
  if (!FindWideTextNoCase(level.c_str(), kCheckpointMarker)) {
    // AnchorHeldObject tests this, so an activation that still arrives takes no guest. The return
    // below also leaves the player control's handlers unbound.
    Inert = 1;
    SetTickEnabled(false);
    StateComponent->SetVisibility(false, true);
    for (ActorComponent* component : GetComponents())
      if (auto* shape = CastObject<ShapeComponent>(component)) shape->SetCollisionEnabled(false);
    OnAvailability.Raise(this, true);
    return;
  }
  if (World* world = GetWorld()) PlayerControl = world->GetFirstLocalPlayerControl();
  // Read once: moving the marker later does not change where guests are walked to.
  AnchorPoint = Marker->GetWorldLocation();
  AnchorRotation = Marker->GetWorldRotation();
  LocalPlayerControl* control = GetLocalPlayerControl(this);
  if (NamedBindingList* handlers = GetControlControlledCharacterHandlers(control))
    AddUniqueDynamicBinding(*handlers, this, HandlerNameOf(kControlledHandler));
  if (NamedBindingList* handlers = GetControlCharacterStateHandlers(control))
    AddUniqueDynamicBinding(*handlers, this, HandlerNameOf(kStateHandler));
  const int32_t score = GetStoredScore();
  OnScore.Raise(this, score);
  // This can only raise the flag; when the test fails the flag keeps its value, whereas
  // RefreshScore writes it both ways.
  if (score >= 1 && !IsActiveAnchor()) SetActorComponentFlag(this, true);
  OnAvailability.Raise(this, IsActiveAnchor());
}

void AnchoredGameActor::RefreshScore() {
  const int32_t score = GetStoredScore();
  OnScore.Raise(this, score);
  // The flag is on for a checkpoint that has a score but is not the current one, so becoming
  // active turns it off at the next refresh.
  SetActorComponentFlag(this, score > 0 && !IsActiveAnchor());
}

void AnchoredGameActor::OnControlledCharacterChanged(ObjectBase* other) {
  if (other == this) return;
  RefreshScore();
}

void AnchoredGameActor::OnCharacterStateChanged(uint8_t state) {
  (void)state;
  // Only the active checkpoint gets past here, so unless an OnScore handler moves the progress,
  // the refresh below ends by clearing the component flag.
  if (GetSessionOption13() == 0 || !IsActiveAnchor()) return;
  // A shown marker flag stays as it is.
  if (StateComponent && StateComponent->FlagState) return;
  RefreshScore();
}

void AnchoredGameActor::ActivateWithDelay(ObjectBase* instigator) {
  // The base activation may end with this actor removed; the weak pointer then keeps the hold step
  // from touching it.
  const WeakObjectPtr<AnchoredGameActor> self(this);
  Super::ActivateWithDelay(instigator);
  if (self) AnchorHeldObject(instigator);
}

void AnchoredGameActor::AnchorHeldObject(ObjectBase* instigator) {
  // A second activation during a visit is dropped; it would overwrite the guest and the record of
  // whose input was taken, which ReleaseGuest needs.
  if (Guest || Inert) return;
  Actor* guest = CharacterOf(instigator);
  if (!guest) return;
  Engaged = 0;
  Finished = 0;
  if (::PlayerControl* control = PlayerControl.Get()) {
    // The character stopped is the one the player controls, which need not be the instigator.
    if (auto* character = CastObject<Character>(control->GetControlledCharacter()))
      if (CharacterMovementComponent* movement = character->GetCharacterMovement()) movement->StopMovementImmediately();
    // The guest's own input goes off the player's stack (a possessed pawn's, else the one the
    // player lent it); the release puts back only what was taken.
    auto* pawn = CastObject<Pawn>(guest);
    InputComponent* input = pawn ? pawn->GetPawnInputComponent() : nullptr;
    GuestInputTaken = input ? control->PopInputComponent(input) : 0;
  }
  Guest = guest;
  StartLocation = guest->GetRootComponent() ? guest->GetLocation() : Vector3{};
  // The level IgnoresCharacter compares with: losing any health during the visit ends it, gaining
  // some does not.
  GuestHealth = GetGameCharacterHealth(guest);
  BlendTime = 0.0f;
  // Height is left out of the duration: an anchor 300 units away in x and 400 in y takes 500 *
  // 0.01 = 5 s, and one straight above takes 0 s, so the guest is put there by the first blend.
  const Vector3 flat(AnchorPoint.x - StartLocation.x, AnchorPoint.y - StartLocation.y, 0.0f);
  BlendDuration = flat.Length() * kBlendSecondsPerUnit;
}

float AnchoredGameActor::BlendPose(float dt) {
  // Busy reports arrival without moving the guest, turning the view or advancing the time.
  if (Busy) return 1.0f;
  // The view closes a fraction dt of the remaining turn each frame, so it slows as it nears the
  // anchor's rotation; the clamp stops a frame longer than a second from overshooting.
  if (::PlayerControl* control = PlayerControl.Get())
    control->SetControlRotation(Rotation::Lerp(control->GetControlRotation(), AnchorRotation, std::clamp(dt, 0.0f, 1.0f)));
  // A guest already standing on the anchor has arrived (no division by a zero duration).
  const float t = BlendDuration > 0.0f ? std::min(BlendTime / BlendDuration, 1.0f) : 1.0f;
  if (Actor* guest = Guest.Get())
    guest->SetLocation(StartLocation + (AnchorPoint - StartLocation) * t);
  // Advanced after use, so the first step of a walk leaves the guest at its start, and 1 is
  // returned once the earlier frames add up to the duration.
  BlendTime += dt;
  return t;
}

bool AnchoredGameActor::IgnoresCharacter(Actor* character) const {
  // The null test comes first because the tests below take the character as given.
  if (!character) return true;
  if (IsGameCharacterDisabled(character)) return true;
  if (IsAcceptedByGlobalFilter(character)) return true;
  if (GetGameCharacterHealth(character) < GuestHealth) return true;
  if (IsGameCharacterPoseLocked(character)) return true;
  const World* world = GetWorld();
  return world && world->IsPaused();
}

void AnchoredGameActor::ReleaseIfHeld() {
  if (Guest) ReleaseGuest();
}

void AnchoredGameActor::ReleaseGuest() {
  // The guest takes the player's input back (a guest removed meanwhile has none to take).
  if (auto* pawn = CastObject<Pawn>(Guest.Get()); pawn && GuestInputTaken)
    if (::PlayerControl* control = PlayerControl.Get())
      if (InputComponent* input = pawn->GetPawnInputComponent()) control->PushInputComponent(input);
  // Cleared even when nothing was pushed, so a later release cannot push input for a visit that
  // took none.
  GuestInputTaken = 0;
  // The guest leaves the checkpoint with its value back at rest, so each visit starts alike.
  if (float* value = GetCharacterDisplayValue(Guest.Get())) *value = 0.0f;
  SetCharacterCheckpointByte(Guest.Get(), 0);
  // Cleared after the steps that still need the guest and before the release and the score event,
  // so that whatever these two set off finds the checkpoint free.
  Guest = nullptr;
  if (StateComponent) StateComponent->Release();
  RefreshScore();
}

float AnchoredGameActor::GuestValue() const {
  const float* value = GetCharacterDisplayValue(Guest.Get());
  // The sign drops out: a value of 3 with Pitch -30 gives 0.1.
  return value && Pitch != 0.0f ? std::fabs(*value / Pitch) : 0.0f;
}

void AnchoredGameActor::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  if (!Guest) return;
  Actor* guest = Guest.Get();
  if (IgnoresCharacter(guest)) {
    ReleaseGuest();
    if (StateComponent) StateComponent->RefreshComponentFlag();
    return;
  }
  // Taken before this frame changes anything, so the arrival step below works with the value the
  // guest came with.
  const float a = GuestValue();
  if (Engaged) {
    if (a >= kDoneValue) {
      Finished = 1;
      // The last pose step has to precede the release, which clears the Guest it moves.
      BlendPose(deltaSeconds);
      ReleaseGuest();
      return;
    }
    if (!Busy) BlendPose(deltaSeconds);
    ShowContextTimedOverlay(this, a);
    OnGuestValue.Raise(this, a);
    return;
  }
  bool facing = Busy != 0;
  if (!facing) {
    const ::PlayerControl* control = PlayerControl.Get();
    // A dot product above 0.9 means within about 26 degrees. The view is the one left by the
    // previous frame, as BlendPose turns it only afterwards.
    facing = control &&
             Vector3::Dot(AnchorRotation.GetForwardVector(), control->GetControlRotation().GetForwardVector()) > kFacingDot;
  }
  // BlendPose is called for its effect too: it must run even while the view is not facing yet,
  // since it does the turning.
  const bool arrived = Busy || BlendPose(deltaSeconds) >= 1.0f;
  if (arrived && facing) {
    // Arrived and facing: the overlay shows the guest's value, which blends toward its rest
    // value (Pitch is the entry's duration: the shipped -30 sets it on the next update).
    Engaged = 1;
    ShowContextTimedOverlay(this, a);
    if (float* value = GetCharacterDisplayValue(guest)) {
      // A guest at rest has a = 0 and gets the full Delay, 3; one with a = 0.5 gets 1.5.
      const float target = (1.0f - a) * Delay;
      // If no blend entry can be added the target is written at once, so the engaged phase still
      // sees the value change.
      if (!TryAddContextFloatEntry(this, guest, value, *value, target, Pitch, 2, 0)) *value = target;
    }
    SetCharacterCheckpointByte(guest, 1);
    // Raised once per visit, since Engaged sends later frames to the branch above.
    OnMarkerReached.Raise(this, a);
  }
}

GW_DESCRIBE_CLASS(AnchoredGameActor, d) {
  // Set-up values only; the state of a running visit, such as Guest, Engaged and the blend times,
  // is not described.
  d.Member("Active", &AnchoredGameActor::Active)
      .Member("Delay", &AnchoredGameActor::Delay)
      .Member("Pitch", &AnchoredGameActor::Pitch)
      .Member("AnchorNumber", &AnchoredGameActor::AnchorNumber)
      .Member("Limit", &AnchoredGameActor::Limit)
      .Member("Busy", &AnchoredGameActor::Busy);
  d.Function("GetStoredScore", &AnchoredGameActor::GetStoredScore, {})
      .Function("IsActiveAnchor", &AnchoredGameActor::IsActiveAnchor, {})
      .Function("IsAheadOfProgress", &AnchoredGameActor::IsAheadOfProgress, {})
      .Function("OnControlledCharacterChanged", &AnchoredGameActor::OnControlledCharacterChanged, {"Other"})
      .Function("OnCharacterStateChanged", &AnchoredGameActor::OnCharacterStateChanged, {"State"});
  d.Event(AnchoredGameActor::OnScore).Event(AnchoredGameActor::OnAvailability).Event(AnchoredGameActor::OnMarkerReached);
  d.Event(AnchoredGameActor::OnGuestValue);
}
