/*
 * Carries a holdable from pick-up through hand and throw to its flight's end, and adds a variant
 * that shows a catalogue row, counts down and affects actors it meets. The step methods are driven
 * from outside with 1, 2, 3; the owner's HeldObjectComponent stores the last step and the pending
 * target, so both sides change together. A throw or release sets InFlight, which lets root
 * contacts reach the handler that ends the flight and starts the re-mark countdown in Tick. Many
 * calls here run outside handlers that may remove the actor, hence the weak self references tested
 * afterwards.
 */
#include "game/framework/HoldableActor.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <string>

#include "game/central/CentralAccess.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/ActorUserAccess.h"
#include "game/framework/HeldObjectComponent.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Pawn.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/world/Character.h"
#include "runtime/world/CollisionShape.h"
#include "game/base/NamedBindingListReflection.h"
#include "game/base/ShowScreenMessage.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/world/PlainRoot.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/SphereComponent.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

// Our choices of the tuning values.
constexpr float kWalkUpEpsilon = 1.0f;      // closer than this horizontally: no walk-up direction
// Also keeps a walk that starts almost at its goal from getting a duration near zero.
constexpr float kMinWalkUpDistance = 10.0f; // the shortest walk-up counted
constexpr float kThrowSpeed = 1200.0f;      // units a second of an aimed throw at factor 1
constexpr float kOwnerlessThrowFactor = 0.5f;
// The notice the holder's character hears when the actor comes into its hand (the others are
// NoticeNames). The characters have no busy value that would hold the notices back.
constexpr const char* kInHandNotice = "HoldableInHand";
// The root part's collision: while the holder walks up to it, it only overlaps (the walk is not
// blocked); thrown or released it blocks what it flies into, so its contacts end the flight.
constexpr const char* kTakenProfile = "OverlapAll";
constexpr const char* kFlyingProfile = "BlockAllDynamic";
// A thrown actor whose way back to the hand is blocked starts this far before the hit point.
constexpr float kThrowHitClearance = 5.0f;

}  // namespace

// The sphere serves as both scene root and RootPart, so the physics and collision switches in the
// step methods act on the whole actor. It has to exist before the state component can be attached
// to it.
HoldableActor::HoldableActor() {
  StateComponent->SetComponentLabelText(DisplayText(WideText(u"Take")));  // our label
  ActivationDelay = -1.0f;
  StateComponent->SetReach(130.0f, 130.0f);
  auto* root = CreateDefaultSubobject<SphereComponent>(NameValue("HoldableRoot"));
  root->SetSphereRadius(20.0f);  // our choice: a hand-sized body
  AssignRootComponent(root);
  RootPart = root;
  StateComponent->AttachInConstructor(root);
  // Our choices of the four notice names sent to the owner.
  NoticeNames[0] = NameValue("HoldablePickUp");
  NoticeNames[1] = NameValue("HoldableThrowStart");
  NoticeNames[2] = NameValue("HoldableReleased");
  NoticeNames[3] = NameValue("HoldableUse");
}

// The contact handler is bound once; the validity test keeps a repeated start from binding it
// twice and handling each hit double.
void HoldableActor::OnStartPlay() {
  StateComponent->ForcedUsable = false;
  Super::OnStartPlay();
  if (RootPart && !contactBinding_.IsValid()) contactBinding_ = AddWeakMember(RootPart->onHit, this, &HoldableActor::OnHoldableContact);
}

// Listeners are told before the parent's tear-down, while the actor is still in the world and can
// be queried.
void HoldableActor::NotifyAndForward() {
  ForwardEvent.Raise(this);
  BroadcastNamedBindings(ForwardHandlers, nullptr);
  Super::TearDownInWorld();
}

Actor* HoldableActor::GetOwningCharacter() const { return StateComponent ? StateComponent->OwningCharacter.Get() : nullptr; }

// Looked up afresh on each call, so it follows the state component's current owner. The result can
// be null, and callers have to test it.
HeldObjectComponent* HoldableActor::GetOwnerHolder() const { return GetUserHolder(GetOwningCharacter()); }

void HoldableActor::ActivateWithDelay(ObjectBase* instigator) {
  if (HeldObjectComponent* holder = GetOwnerHolder()) holder->Take(this, true);
  Super::ActivateWithDelay(instigator);
}

// --- Steps

void HoldableActor::SetUseStep(uint8_t step) {
  // Without a holder there is nowhere to record the step, so nothing happens at all. The step is
  // stored before the event is raised, so a handler asking for the same step again returns at
  // once.
  HeldObjectComponent* holder = GetOwnerHolder();
  if (!holder) return;
  if (holder->UseStep == step) return;
  holder->UseStep = step;
  UseStepEvent.Raise(this, step);
  if (step == 1) {
    // Not ready from step 1 until step 3, which holds off an unforced release while the use is
    // under way.
    Droppable = false;
    Use(2);
  } else if (step == 2) {
    RaiseUserAnimationEvent(GetOwningCharacter(), NoticeNames[3], this);
  } else if (step == 3) {
    Droppable = true;
  }
}

// Step 1 reserves the actor and starts the approach, step 2 puts it into the hand, step 3 frees
// the holder for the next take. With a holder a repeated step is dropped; without one there is no
// record to compare with.
void HoldableActor::SetPickUpStep(uint8_t step) {
  Actor* owner = GetOwningCharacter();
  HeldObjectComponent* holder = GetOwnerHolder();
  if (holder) {
    if (holder->PickUpStep == step) return;
    holder->PickUpStep = step;
  }
  if (step == 1 || step == 2) {
    Droppable = false;
    Usable = false;
    if (owner) {
      // Physics has to stop before the actor goes into the hand, or the simulation would keep
      // moving the body. Making it the pending target blocks other takes and uses until step 3.
      RootPart->SetSimulatePhysics(false);
      SetActorComponentFlag(this, false);
      if (holder) holder->SetPendingTarget(this);
    }
  }
  if (step == 1 && owner) {
    // The local player's character walks up to the actor; the sequence goes on when it arrives.
    // Another character's holder completes the take in its own update.
    World* world = GetWorld();
    const auto* pawn = CastObject<Pawn>(owner);
    const bool local = pawn && world && pawn->GetController() == world->GetFirstLocalPlayerControl();
    if (local) {
      // One duration feeds both the placement entry and the timer, so the two run equally long.
      // The timer holds the actor weakly and does not fire into a removed one.
      const float duration = WalkUpDuration(WalkUpTime);
      AddContextPlacementEntry(this, owner, GetWalkUpPoint(), duration, 2);
      if (TimerService* timers = GetWorldTimerService(this))
        timers->StartTimer(WalkUpTimer, TimerCallable::Weak(this, &HoldableActor::OnWalkUpFinished), duration);
      RaiseUserAnimationEvent(owner, NoticeNames[0], this);
    }
    RootPart->SetCollisionProfileName(NameValue(kTakenProfile));
  } else if (step == 2) {
    if (!owner) return;
    RaiseUserAnimationEvent(owner, NameValue(kInHandNotice), this);
    if (holder) {
      // Preparation comes first because SetHeld equips the actor right away, and equipping should
      // find it ready for the hand.
      PrepareForHand();
      holder->SetHeld(this);
    }
    // Closes the activation that ActivateWithDelay began; the negative delay set in the
    // constructor does not close it.
    FinishActivation();
  } else if (step == 3) {
    if (!owner) return;
    if (holder) holder->ClearPendingTarget();
    Droppable = true;
    Usable = true;
  }
}

void HoldableActor::OnWalkUpFinished() {
  // Arrived: into the hand, then ready.
  HeldObjectComponent* holder = GetOwnerHolder();
  // The take may have been cancelled or replaced while the timer ran. Only the actor that is still
  // the pending target goes on, so a late timer cannot force a stale one into the hand.
  if (!holder || holder->PendingTarget.Get() != this) return;
  SetPickUpStep(2);
  SetPickUpStep(3);
}

// With an owner, step 1 only reserves the actor and sends the start notice; the launch waits for a
// separate call with step 2. Without an owner nobody would make that call, so step 1 runs straight
// on into step 2.
void HoldableActor::SetThrowStep(uint8_t step) {
  Actor* owner = GetOwningCharacter();
  HeldObjectComponent* holder = GetOwnerHolder();
  if (holder) {
    if (holder->ThrowStep == step) return;
    holder->ThrowStep = step;
  }
  if (step == 1) {
    Droppable = false;
    Usable = false;
    if (owner) {
      if (holder) holder->SetPendingTarget(this);
      RaiseUserAnimationEvent(owner, NoticeNames[1], this);
      return;
    }
    DetachFromActor(DetachmentRules::KeepWorld());
    step = 2;
  }
  if (step == 2) {
    // Detached first, keeping its world position, so the body simulates from where the hand held
    // it rather than following the hand.
    DetachFromActor(DetachmentRules::KeepWorld());
    RootPart->SetCollisionProfileName(NameValue(kFlyingProfile));
    RootPart->SetSimulatePhysics(true);
    // A preset velocity replaces the aim completely: no wall test is made, and the holder's
    // ThrowScale stays stored for a later aimed throw.
    if (LaunchVelocity.x != 0.0f || LaunchVelocity.y != 0.0f || LaunchVelocity.z != 0.0f) {
      RootPart->SetLinearVelocity(LaunchVelocity);
    } else {
      // The factor scales kThrowSpeed: no holder gives 0.5 * 1200 = 600 units a second, a
      // ThrowScale of 1.5 gives 1800. The scale counts for one aimed throw and goes back to 1 once
      // read.
      float factor = kOwnerlessThrowFactor;
      if (holder) {
        factor = holder->ThrowScale;
        holder->ThrowScale = 1.0f;
      }
      const Vector3 direction = ThrowRotation.GetForwardVector();
      // The way from the holder's hand to the actor: a throw from behind a wall starts before it.
      const Vector3 location = RootPart->GetWorldLocation();
      const auto* character = CastObject<Character>(owner);
      const PlacedComponent* hand = character && character->GetMesh() ? character->GetMesh() : nullptr;
      // Zero when the owner is no character or has no mesh, which skips the wall test below.
      const float distance = hand ? Vector3::Distance(hand->GetSocketLocation(HeldObjectComponent::HandSocketName()), location) : 0.0f;
      if (const PhysicsScene* scene = PhysicsScene::Find(GetWorld()); scene && distance > 0.0f) {
        TraceQueryParams params = TraceQueryParams::Construct(NameValue("HoldableThrow"), this);
        params.ExcludeActor(owner);
        HitResult hit;
        // The line starts behind the actor along the throw, as far back as the hand is away, and
        // ends at the actor. With the hand 40 units away and a wall hit 25 units behind the actor,
        // the actor moves to 30 units behind its old place, 5 short of the wall.
        if (scene->LineTraceSingle(hit, location - direction * distance, location, CollisionChannel_Visibility, params)) {
          RootPart->SetLinearVelocity(Vector3{});
          RootPart->SetWorldLocation(hit.impactPoint - direction * kThrowHitClearance, false, nullptr, true);
        }
      }
      // Set after the possible move, which zeroes the velocity. The forward vector has length 1,
      // so the factor alone decides the speed.
      RootPart->SetLinearVelocity(direction * (kThrowSpeed * factor));
    }
    // Cleared so that a preset velocity serves one throw and the next one aims again.
    LaunchVelocity = Vector3{};
    if (EndsAfterRelease && ReleaseLifetime > 0.0f) SetLifeSpan(ReleaseLifetime);
    ReleasedEvent.Raise(this, false);
    bool released = false;
    BroadcastNamedBindings(ReleasedHandlers, &released);
    InFlight = true;
  } else if (step == 3) {
    if (!owner) return;
    if (holder) holder->ClearPendingTarget();
    RaiseUserAnimationEvent(owner, NoticeNames[2], this);
  }
}

// --- Hand and release

void HoldableActor::OnEquipped() {
  SetLifeSpan(0.0f);  // equipping cancels the timed end
  EquippedEvent.Raise(this);
  BroadcastNamedBindings(EquippedHandlers, nullptr);
}

// Unlike a throw, a release gives the body no velocity of its own; it falls from where it was let
// go.
void HoldableActor::OnReleased() {
  DetachFromActor(DetachmentRules::KeepWorld());
  RootPart->SetSimulatePhysics(true);
  RootPart->SetCollisionProfileName(NameValue(kFlyingProfile));
  // The owner's character reacts to the notice and may remove this actor, so the rest runs only if
  // it still exists.
  const WeakObjectPtr<HoldableActor> self(this);
  RaiseUserAnimationEvent(GetOwningCharacter(), NoticeNames[2], this);
  if (!self) return;
  if (EndsAfterRelease && ReleaseLifetime > 0.0f) SetLifeSpan(ReleaseLifetime);
  InFlight = true;
  ReleasedEvent.Raise(this, true);
  bool released = true;
  BroadcastNamedBindings(ReleasedHandlers, &released);
}

// The release goes first because it detaches the actor; placed earlier, it would still be attached
// to the hand.
void HoldableActor::OnDropped(const Vector3& location, const Rotation& rotation) {
  OnReleased();
  PlaceAt(location, rotation);
}

// Copies settings, readiness and place, but no state of a running throw such as InFlight or
// LaunchVelocity. A source without a root component leaves this actor at the default transform.
void HoldableActor::CopyFrom(const HoldableActor& other) {
  EndsAfterRelease = other.EndsAfterRelease;
  ReleaseLifetime = other.ReleaseLifetime;
  WalkUpTime = other.WalkUpTime;
  WalkUpDistance = other.WalkUpDistance;
  Droppable = other.Droppable;
  OptionD = other.OptionD;
  for (int i = 0; i < 4; ++i) NoticeNames[i] = other.NoticeNames[i];
  SetTransform(other.GetRootComponent() ? other.GetTransform() : Transform());
}

// Decides whether a hit ends the flight. Contacts outside a flight are ignored, so resting against
// the ground afterwards does not restart the countdown.
void HoldableActor::OnHoldableContact(ShapeComponent*, Actor* other, ShapeComponent*, const Vector3&, const HitResult&) {
  if (!InFlight) return;
  const WeakObjectPtr<HoldableActor> self(this);
  const WeakObjectPtr<Actor> otherRef(other);
  if (NotifiesAllCharacters) {
    TellCharactersHoldableLanded(this);
    if (!self) return;
  }
  const HeldObjectComponent* holder = GetOwnerHolder();
  // Equipping does not clear InFlight, so an actor caught again in mid-flight still gets here;
  // while it is in the hand its contacts end nothing.
  if (holder && holder->Held.Get() == this) return;
  if (!other) return;
  World* world = GetWorld();
  const PlayerControl* local = world ? world->GetFirstLocalPlayerControl() : nullptr;
  const Actor* localCharacter = local ? local->GetPawn() : nullptr;
  // Touching the local player's own character does not end the flight, so a throw that brushes the
  // thrower goes on.
  if (other == localCharacter) return;
  // An armed actor ends its flight on the first contact that gets this far, be it floor, wall or
  // character. An unarmed one flies on until the call below returns true.
  if (ArmedOnContact) {
    ContactDelay = 2.0f;
    SetTickEnabled(true);  // the countdown runs in the update
    InFlight = false;
    ResetAfterRelease();
    if (!self) return;
  }
  // Runs after the armed case and overwrites its delay: an armed actor that hits a user who takes
  // notice waits 5 seconds before marking itself again, not 2.
  if (TellUserHitByHoldable(otherRef.Get(), this) && self) {
    ContactDelay = 5.0f;
    SetTickEnabled(true);
    InFlight = false;
  }
}

// The countdown fires once: 0.01 left and a frame of 0.016 gives -0.006, the mark is set, and
// later frames leave at the first test. A catalogue holdable whose own countdown ran out has
// cleared Remarks and stays unmarked.
void HoldableActor::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  if (ContactDelay <= 0.0f) return;
  ContactDelay -= deltaSeconds;
  if (ContactDelay <= 0.0f && StateComponent && !StateComponent->FlagState && Remarks) SetActorComponentFlag(this, true);
}

// The handlers get a null parameter here, while a release or throw passes them a bool, so a
// handler has to test the pointer before reading it.
void HoldableActor::ResetAfterRelease() {
  if (ActorComponent* effect = EffectPart.Get()) effect->Deactivate();
  if (HiddenWhenHeld) SetHidden(false);
  ReleasedEvent.Raise(this, true);
  BroadcastNamedBindings(ReleasedHandlers, nullptr);
}

// --- CatalogueHoldable

CatalogueHoldable::CatalogueHoldable() {
  primaryTick.canEverTick = true;
  UpdatePart = CreateDefaultSubobject<PlainRoot>(NameValue("UpdatePart"));
  // A separate part takes the view rotation, so turning the sweep toward the view leaves the
  // actor's body as it is.
  UpdatePart->AttachInConstructor(GetRootComponent());
  MaterialSource = CreateDefaultSubobject<SkeletalMeshComponent>(NameValue("MaterialSource"));
  MaterialSource->AttachInConstructor(GetRootComponent());
  SweepPart = CreateDefaultSubobject<SphereComponent>(NameValue("SweepPart"));
  SweepPart->SetSphereRadius(kSweepRadius);
  SweepPart->SetCollisionMode(CollisionMode::None);  // it only gives the sweep its shape and place
  SweepPart->AttachInConstructor(UpdatePart);
}

void CatalogueHoldable::OnStartPlay() {
  Super::OnStartPlay();
  if (TrackedParts.IsEmpty()) TrackedParts.Add(MaterialSource);
  // A negative row means none was chosen, which leaves label and material as they were set up.
  if (RowIndex >= 0) SetRow(RowIndex);
  if (SweepsHits) SetTickEnabled(true);
}

// The contact that ends the flight also cancels a running countdown and a waiting release.
// Affected and SweepIgnored are kept; ResetToRow clears those.
void CatalogueHoldable::ResetAfterRelease() {
  HoldableActor::ResetAfterRelease();
  SetTickEnabled(true);
  UpdatePart->Activate();
  Timer = kRestingTimer;
  ReleasePending = false;
}

void CatalogueHoldable::StartCountdown() {
  // The resting value is above 0, so a first use starts at 45 seconds and another use during the
  // countdown starts it over. Once the timer is below 0 and waits on UpdateValue, a use no longer
  // restarts it and the number is hidden.
  if (UseCount > 0 && Timer > 0.0f) {
    Timer = kCountdownSeconds;
    ShowsNumber = true;
    SetTickEnabled(true);  // the countdown runs in the update
  } else {
    ShowsNumber = false;
  }
}

// The count goes up first because StartCountdown refuses to start while UseCount is 0.
void CatalogueHoldable::Use(uint8_t mode) {
  HoldableActor::Use(mode);
  ++UseCount;
  StartCountdown();
}

// Builds the label first, then the material, then tells listeners. It raises the event even when
// the row is the same, as ResetToRow does through it; without a material source it stops after the
// label and raises nothing.
void CatalogueHoldable::SetRow(int32_t row) {
  RowIndex = row;
  const WideText number = WideText::FromUtf8(std::to_string(Number));
  if (ObjectBase* object = RowObject.Get()) {
    WideText text(object->GetName().ToString());
    // The object's name is used only from two characters up: "Ab" with Number 7 gives "Ab7", while
    // "A" gives just "7". Without an object the label is the row index and Number plays no part.
    if (text.Length() > 1) {
      text += number.View();
      RowLabel = DisplayText(text);
    } else {
      RowLabel = DisplayText(number);
    }
  } else {
    RowLabel = DisplayText(WideText::FromUtf8(std::to_string(row)));
  }
  StateComponent->SetComponentLabelText(RowLabel);
  if (!MaterialSource) {
    ShowScreenMessage(0xffffffffu, WideText(u"Catalogue holdable: no image"));
    return;
  }
  // The first call puts a changeable material of this actor's own into slot 0, so the parameters
  // do not alter the shared one. Later calls find it there and reuse it.
  MaterialVariant* material = CastObject<MutableMaterial>(MaterialSource->GetMaterial(0));
  if (!material) {
    material = MaterialVariant::CreateMutable(CastObject<MaterialVariant>(MaterialSource->GetMaterial(0)), this);
    MaterialSource->SetMaterial(0, material);
  }
  RowMaterial = material;
  ObjectBase* image = RowObject.Get() ? RowObject.Get() : GetCatalogRowObject(row);
  material->SetNamedTexture(NameValue(kImageParameter), image);
  material->SetNamedScalar(NameValue(kShownParameter), 1.0f);
  RowChangedEvent.Raise(this, row);
}

// No object puts both scales back to 1, and the reference object leaves them as they are.
// Scales[1], used for pawns that are no characters, is not touched here.
void CatalogueHoldable::SetScalesFor(float a, float b, ObjectBase* object) {
  if (!object) {
    Scales[0] = Scales[2] = 1.0f;
  } else if (object != ReferenceObject.Get()) {
    Scales[0] = a;
    Scales[2] = b;
  }
}

// Number is stored even without a material. The label takes it up at the next SetRow.
void CatalogueHoldable::SetNumberParameter(MaterialVariant* material, NameValue parameter, uint8_t value) {
  Number = value;
  if (material) material->SetNamedScalar(parameter, static_cast<float>(value));
}

// ReleasePending is left alone on purpose of order: Tick calls this first and then needs the flag,
// together with the emptied Affected list, to let the holder release the actor.
void CatalogueHoldable::ResetToRow() {
  Timer = kRestingTimer;
  ShowsNumber = false;
  Affected.Empty();
  SweepIgnored.Empty();
  SweepState[0] = SweepState[1] = 0;
  SetRow(RowIndex);
}

bool CatalogueHoldable::ShouldRelease() const {
  const HeldObjectComponent* holder = GetOwnerHolder();
  return ReleasePending && holder && holder->Held.Get() == this;
}

void CatalogueHoldable::ScaleAffected(Actor* actor) const {
  // Character is tested before Pawn because every character is also a pawn and would otherwise get
  // the second scale.
  const float factor = actor->IsA<Character>() ? Scales[0] : actor->IsA<Pawn>() ? Scales[1] : Scales[2];
  actor->SetScale(Vector3(factor, factor, factor));
}

// Needs UpdatePart turned to the view beforehand, since the sweep runs along the forward direction
// SweepPart takes from it.
void CatalogueHoldable::SweepAhead(Actor* owner) {
  SweepState[0] = SweepState[1] = 1;
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (!scene) return;
  const Vector3 start = SweepPart->GetWorldLocation();
  const Vector3 end = start + SweepPart->GetForwardVector() * kSweepLength;
  TraceQueryParams params = TraceQueryParams::Construct(NameValue("CatalogueSweep"), this);
  params.ExcludeActor(owner);
  // Actors met in earlier frames are left out of the query itself, so they neither report again
  // nor block what lies behind them.
  for (const WeakObjectPtr<Actor>& each : SweepIgnored)
    if (const Actor* ignored = each.Get()) params.ExcludeActor(ignored);
  std::vector<HitResult> hits;
  scene->SweepMulti(hits, start, end, SweepPart->GetWorldQuaternion(), CollisionChannel_Dynamic,
                    CollisionShape::MakeSphere(SweepPart->GetScaledSphereRadius()), params);
  const WeakObjectPtr<CatalogueHoldable> self(this);
  for (const HitResult& hit : hits) {
    Actor* other = hit.actor.GetAs<Actor>();
    // One sweep can return several hits on the same actor, one for each of its components. The
    // actor is added below while the loop runs, so this test lets only its first hit through.
    if (!other || other == this || other == owner || SweepIgnored.Contains(other)) continue;
    auto* component = hit.component.GetAs<ShapeComponent>();
    if (hit.blockingHit) {
      // Stops sweeps from the next frame on; the hits already collected in this one are still
      // worked through.
      SweepsHits = false;
      SweepPart->onHit.Broadcast(SweepPart, other, component, Vector3{}, hit);
      if (!self) return;
    }
    // Recorded before the event, so a handler sees the actor in both lists.
    SweepIgnored.Add(other);
    if (!Affected.Contains(other)) Affected.Add(other);
    HitEvent.Raise(this, hit.blockingHit, hit, component, other, other->actorFlagByte);
    if (!self) return;
  }
}

void CatalogueHoldable::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  const WeakObjectPtr<CatalogueHoldable> self(this);
  Actor* owner = GetOwningCharacter();
  Vector3 viewLocation;
  Rotation viewRotation;
  if (!GetCharacterViewPoint(owner, viewLocation, viewRotation)) viewRotation = Rotation();
  // Has to come before the sweep, which would otherwise look along last frame's view.
  UpdatePart->SetWorldRotation(viewRotation);
  if (SweepsHits && UserSweepsHeld(owner)) {
    SweepAhead(owner);
    if (!self) return;
  }
  if (Timer != kRestingTimer) {
    // Run out this frame; a countdown that lands on 0 exactly runs out too.
    if (Timer > 0.0f && Timer - deltaSeconds <= 0.0f) {
      SetActorComponentFlag(this, false);
      Remarks = false;
      ReleasePending = true;
    }
    Timer -= deltaSeconds;
    if (Timer < 0.0f) {
      // Walks backwards so that removing a vanished actor does not shift the entries still to be
      // visited.
      for (int32_t i = Affected.Num() - 1; i >= 0; --i) {
        if (Actor* actor = Affected[i].Get()) ScaleAffected(actor);
        else Affected.RemoveAt(i);
      }
      // Resetting sets the timer to rest and ends the scaling. With another UpdateValue the timer
      // keeps falling and the remaining actors are scaled again each frame.
      if (UpdateValue == 0.0f) ResetToRow();
    }
  } else {
    bool changed = false;
    for (int i = 0; i < 2; ++i) {
      // The step is limited to the frame time in both directions: from 1.0 toward 1.05 with frames
      // of 0.02 it goes 1.02, 1.04, 1.05 and stops on the target without overshooting.
      const float step = std::clamp(BlendTargets[i] - BlendValues[i], -deltaSeconds, deltaSeconds);
      changed = changed || step != 0.0f;
      BlendValues[i] += step;
    }
    if (changed)
      for (const WeakObjectPtr<PlacedComponent>& each : TrackedParts)
        if (PlacedComponent* part = each.Get()) part->SetRelativeScale(Vector3(BlendValues[0], BlendValues[0], BlendValues[1]));
  }
  // The release waits until no affected actor is left, normally right after ResetToRow. The flag
  // is cleared first so the release happens once, and it is forced so that a pending sequence or
  // an unready actor cannot hold it up.
  if (Affected.IsEmpty() && ShouldRelease()) {
    ReleasePending = false;
    GetOwnerHolder()->ReleaseCurrent(true, false);
  }
}

// --- Walk-up

Vector3 HoldableActor::GetWalkUpPoint() const {
  // The point lies on the line toward the owner at the actor's own height: with the actor at the
  // origin, the owner at (100, 0, 50) and a distance of 60 it is (60, 0, 0). An owner right above
  // or on the actor gives no direction, and the point is the actor's own location.
  const Vector3 here = GetLocation();
  const Actor* owner = GetOwningCharacter();
  if (!owner) return here;
  Vector3 d = owner->GetLocation() - here;
  d.z = 0.0f;
  const float length = d.Length();
  const Vector3 direction = length < kWalkUpEpsilon ? Vector3{} : d / length;
  return here + direction * WalkUpDistance;
}

float HoldableActor::WalkUpDuration(float longestTime) const {
  const Actor* owner = GetOwningCharacter();
  // A distance of 0 or less returns early because it is the divisor below.
  if (!owner || WalkUpDistance <= 0.0f) return 0.0f;
  Vector3 d = owner->GetLocation() - GetWalkUpPoint();
  d.z = 0.0f;
  const float distance = d.Length();
  // With the defaults, 40 units to go take 40 / 60 * 0.6 = 0.4 seconds, 300 units are capped at 60
  // and take 0.6, and 4 units count as 10 and take 0.1.
  const float counted = distance < kMinWalkUpDistance ? kMinWalkUpDistance : std::fmin(distance, WalkUpDistance);
  return counted / WalkUpDistance * longestTime;
}

// Asks the local player's holder rather than this actor's owner, so an actor in another
// character's hand gives false.
bool HoldableActor::IsHeldByPlayer() const {
  World* world = GetWorld();
  const PlayerControl* local = world ? world->GetFirstLocalPlayerControl() : nullptr;
  const HeldObjectComponent* holder = local ? GetUserHolder(local->GetPawn()) : nullptr;
  return holder && holder->Held.Get() == this;
}

GW_DESCRIBE_CLASS(HoldableActor, d) {
  d.Member("ThrowRotation", &HoldableActor::ThrowRotation)
      .Member("ArmedOnContact", &HoldableActor::ArmedOnContact)
      .Member("EndsAfterRelease", &HoldableActor::EndsAfterRelease)
      .Member("ReleaseLifetime", &HoldableActor::ReleaseLifetime)
      .Member("WalkUpTime", &HoldableActor::WalkUpTime)
      .Member("WalkUpDistance", &HoldableActor::WalkUpDistance)
      .Member("NotifiesAllCharacters", &HoldableActor::NotifiesAllCharacters)
      .Member("SpecialHold", &HoldableActor::SpecialHold)
      .Member("LaunchVelocity", &HoldableActor::LaunchVelocity)
      .Member("HiddenWhenHeld", &HoldableActor::HiddenWhenHeld)
      .Member("Remarks", &HoldableActor::Remarks)
      .Function("ResetAfterRelease", &HoldableActor::ResetAfterRelease);
  d.Event(HoldableActor::ReleasedEvent).Event(HoldableActor::UseStepEvent).Event(HoldableActor::EquippedEvent);
  d.Event(HoldableActor::ForwardEvent);
}

GW_DESCRIBE_CLASS(CatalogueHoldable, d) {
  d.Member("RowIndex", &CatalogueHoldable::RowIndex)
      .Member("Number", &CatalogueHoldable::Number)
      .Member("UseCount", &CatalogueHoldable::UseCount)
      .Member("Timer", &CatalogueHoldable::Timer)
      .Function("SetRow", &CatalogueHoldable::SetRow, {"Row"})
      .Function("StartCountdown", &CatalogueHoldable::StartCountdown)
      .Function("SetScalesFor", &CatalogueHoldable::SetScalesFor, {"A", "B", "Object"})
      .Function("SetNumberParameter", &CatalogueHoldable::SetNumberParameter, {"Material", "Parameter", "Value"})
      .Member("SweepsHits", &CatalogueHoldable::SweepsHits)
      .Member("UpdateValue", &CatalogueHoldable::UpdateValue);
  d.Event(CatalogueHoldable::RowChangedEvent).Event(CatalogueHoldable::HitEvent);
}
