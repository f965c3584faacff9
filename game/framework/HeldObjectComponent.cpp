/*
 * Moves holdable actors between a waiting queue and the owner's hand. Take makes room, replaces
 * the actor by a copy where needed, starts its pick-up steps and queues it; SetHeld does the
 * attaching and tells the actors and the owner. The release and consume calls empty the hand,
 * remove the actor from the queue and then bring in the front one. While HasPendingTarget is set,
 * takes, uses and unforced releases are refused. Actor callbacks may destroy the actor, so weak
 * pointers are kept across them.
 */
#include "game/framework/HeldObjectComponent.h"

#include "game/central/CentralAccess.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/ActorUserAccess.h"
#include "game/framework/HoldableActor.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Character.h"
#include "runtime/world/Level.h"
#include "runtime/world/PlacedComponentStateSwitch.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/World.h"

namespace {

// The owner's held-object event: true when its hand is free or holds a special-hold actor.
const ScriptEvent<void(bool)> HeldObjectChangedEvent{"HeldObjectChangedEvent", {"Value"}};

}  // namespace

// Ticking is required, because TickComponent completes pick-ups that are under way.
HeldObjectComponent::HeldObjectComponent() { componentTick.canEverTick = true; }

NameValue HeldObjectComponent::HandSocketName() { return NameValue("HandSocket"); }

void HeldObjectComponent::OnStartPlay() {
  Super::OnStartPlay();
  Actor* owner = GetOwnerActor();
  // Stays null for an owner that is no game character, and TickComponent then does nothing.
  OwnerCharacter = IsGameCharacterObject(owner) ? owner : nullptr;
}

// Runs backwards so that a removal does not shift slots still to be checked. It also drops slots
// whose actor is gone, so afterwards the front of a non-empty queue is a living actor. Comparing
// with GetEvenIfDestroying still finds an actor in the middle of its destruction.
void HeldObjectComponent::RemoveFromQueue(const HoldableActor* actor) {
  for (int32_t i = Queue.Num() - 1; i >= 0; --i)
    if (Queue[i].GetEvenIfDestroying() == actor || !Queue[i]) Queue.RemoveAt(i);
}

// An owner that is no pawn yields the default transform.
void HeldObjectComponent::GetOwnerViewPoint(Vector3& location, Rotation& rotation) const {
  const auto* pawn = CastObject<Pawn>(GetOwnerActor());
  const Transform view = pawn ? pawn->GetViewPointTransform() : Transform();
  location = view.GetLocation();
  rotation = view.GetRotation();
}

// A staged take begins at pick-up step 1 and respects a held actor that cannot be dropped. An
// unstaged one begins at step 2 and forces the held actor out when the queue is full.
void HeldObjectComponent::Take(HoldableActor* actor, bool staged) {
  if (!actor || !IsObjectUsable(actor) || HasPendingTarget) return;
  if (Queue.Num() >= QueueLimit) {
    if (HoldableActor* held = Held.Get()) {
      if (staged && !held->Droppable) return;
      ReleaseCurrent(!staged, true);
    }
  }
  // Only an actor that the main level of the holder's world owns is taken as it is; one of a
  // streamed level (which may go while the actor is held) or of another world is replaced by a
  // copy made in the holder's world. A copy that cannot be made takes nothing and leaves the
  // given actor as it is.
  World* world = GetWorld();
  const auto* ownerLevel = CastObject<Level>(actor->GetOwner());
  if (world && !(ownerLevel && ownerLevel->GetWorld() == world && ownerLevel->IsPersistentLevel())) {
    Actor* made = world->CreateActorAt(actor->GetClass(), Vector3{}, Rotation{});
    auto* copy = CastObject<HoldableActor>(made);
    if (!copy) {
      if (made) made->Destroy();
      return;
    }
    // The state is copied while the original still exists; only then is the original destroyed.
    copy->CopyFrom(*actor);
    actor->Destroy();
    actor = copy;
  }
  if (ActorStateComponent* component = actor->GetStateComponent())
    component->SetComponentOwner(IsGameCharacterObject(GetOwnerActor()) ? GetOwnerActor() : nullptr);
  // The pick-up step can destroy the actor, so it is queued only if it survives. During that step
  // it is not in the queue yet.
  const WeakObjectPtr<HoldableActor> taken(actor);
  actor->SetPickUpStep(staged ? 1 : 2);
  if (taken) Queue.Add(taken);
}

// Empties the hand and brings in the next actor from the queue. Without force, a pending target or
// an actor that is not droppable stops it; with force, the pending target is cleared as well.
void HeldObjectComponent::ReleaseCurrent(bool force, bool inPlace) {
  HoldableActor* held = Held.Get();
  if (!held) return;
  if (!force && (HasPendingTarget || !held->Droppable)) return;
  const WeakObjectPtr<HoldableActor> released(held);
  // The hand is emptied first, so the actor is unequipped before it hears that it was released or
  // dropped.
  SetHeld(nullptr);
  if (force && HasPendingTarget) ClearPendingTarget();
  Vector3 location;
  Rotation rotation;
  GetOwnerViewPoint(location, rotation);
  if (HoldableActor* actor = released.Get()) {
    if (inPlace) actor->OnReleased();
    else actor->OnDropped(location, rotation);
  }
  // Must come before the refill, or the released actor could be at the front and return to the
  // hand.
  RemoveFromQueue(released.GetEvenIfDestroying());
  if (Queue.Num() > 0) SetHeld(Queue[0].Get());
}

// Reason 0 lets the held actors go into the world; any other value destroys the queued ones and
// leaves the queue empty.
void HeldObjectComponent::ReleaseHeld(int32_t reason) {
  if (reason == 0) ReleaseAll();
  else ResetQueue(true);
}

// Destroys every queued actor and, unless keepEmpty is set, fills the queue anew from StartClasses
// in their order.
void HeldObjectComponent::ResetQueue(bool keepEmpty) {
  ClearPendingTarget();
  World* world = GetWorld();
  while (Queue.Num() > 0) {
    if (HoldableActor* actor = Queue[0].Get()) {
      actor->DetachFromActor(DetachmentRules::KeepWorld());
      actor->Destroy();
    }
    Queue.RemoveAt(0);
  }
  if (keepEmpty || !world) return;
  for (ClassRecord* cls : StartClasses) {
    // An unstaged take into a full queue would force out the held actor, so creation stops at the
    // limit. With a limit of 2 and three start classes, the third is not made once two are queued.
    if (Queue.Num() >= QueueLimit) break;
    if (!cls || !ClassDerivesFrom(cls, HoldableActor::StaticClass())) continue;
    if (auto* actor = CastObject<HoldableActor>(world->CreateActorAt(cls, Vector3{}, Rotation{}))) Take(actor, false);
  }
}

// CanUseHeld does not look at the pending target, so it is tested here separately.
void HeldObjectComponent::UseHeld() {
  if (!CanUseHeld() || HasPendingTarget) return;
  if (HoldableActor* held = Held.Get()) held->Use(1);
}

void HeldObjectComponent::ClearPendingTarget() {
  HasPendingTarget = false;
  PendingTarget = nullptr;
}

// The flag is kept apart from the pointer: if the target goes away, the flag still blocks until
// ClearPendingTarget runs.
void HeldObjectComponent::SetPendingTarget(HoldableActor* actor) {
  HasPendingTarget = true;
  PendingTarget = actor;
}

// Swaps the hand's content and tells both actors and the owner. Held is assigned last, so every
// callback in here still reads the previous actor. If the old actor is already gone, passing null
// matches the empty hand and returns without an event.
void HeldObjectComponent::SetHeld(HoldableActor* actor) {
  HoldableActor* current = Held.Get();
  if (actor == current) return;
  if (current) {
    // Out of the hand while another comes in: it waits in the queue unseen.
    if (PlacedComponent* root = actor ? current->GetRootComponent() : nullptr) SetFlagModeB(*root, false, 2);
    current->OnUnequipped();
  }
  Actor* owner = GetOwnerActor();
  if (actor) {
    if (PlacedComponent* root = actor->GetRootComponent()) {
      auto* character = CastObject<Character>(owner);
      // A character's mesh is preferred as the hand; other owners, or a character without a mesh,
      // use their root component.
      PlacedComponent* hand = character && character->GetMesh() ? character->GetMesh() : (owner ? owner->GetRootComponent() : nullptr);
      if (hand) root->AttachTo(hand, AttachmentRules::SnapToTarget(), HandSocketName());
      SetFlagModeB(*root, true, 2);
    }
    actor->OnEquipped();
    // The value is false for an ordinary actor and true for a special-hold one, the same as for a
    // free hand.
    if (owner) HeldObjectChangedEvent.Raise(owner, !actor->SpecialHold);
  } else if (owner) {
    HeldObjectChangedEvent.Raise(owner, true);
    StopUserHurtLoop(owner);
  }
  Held = actor;
}

// Repeats because each round ends by equipping the next queued actor. With A, B and C queued and A
// held, all three are released in turn and the hand ends empty.
void HeldObjectComponent::ReleaseAll() {
  while (HoldableActor* held = Held.Get()) {
    const WeakObjectPtr<HoldableActor> released(held);
    held->OnUnequipped();
    if (Actor* owner = GetOwnerActor()) HeldObjectChangedEvent.Raise(owner, true);
    // Cleared before OnReleased, so the actor's callback finds the hand empty.
    Held = nullptr;
    if (HasPendingTarget) ClearPendingTarget();
    if (HoldableActor* actor = released.Get()) actor->OnReleased();
    RemoveFromQueue(released.GetEvenIfDestroying());
    if (Queue.Num() > 0) SetHeld(Queue[0].Get());
  }
}

// Uses up the held actor: it is released, taken out of the hand and destroyed, and the next queued
// one takes its place.
void HeldObjectComponent::ConsumeHeld() {
  HoldableActor* held = Held.Get();
  if (!held) return;
  const WeakObjectPtr<HoldableActor> consumed(held);
  held->OnReleased();
  // The hand is emptied while the actor still reads as held, so the owner hears of it; a
  // destroyed actor no longer would.
  SetHeld(nullptr);
  if (HoldableActor* actor = consumed.Get()) actor->Destroy();
  RemoveFromQueue(consumed.GetEvenIfDestroying());
  if (Queue.Num() > 0) SetHeld(Queue[0].Get());
}

// Runs the remaining steps of a throw or pick-up at once: a current step of 1 leads to 2 and 3,
// while 0 means none is under way. The target is read anew for each step because a step may end
// it.
void HeldObjectComponent::ShowStepMessages() {
  if (ThrowStep != 0)
    for (uint8_t step = ThrowStep + 1; step <= 3; ++step)
      if (HoldableActor* target = PendingTarget.Get()) target->SetThrowStep(step);
  if (PickUpStep != 0)
    for (uint8_t step = PickUpStep + 1; step <= 3; ++step)
      if (HoldableActor* target = PendingTarget.Get()) target->SetPickUpStep(step);
}

bool HeldObjectComponent::CanUseHeld() const {
  const HoldableActor* held = Held.Get();
  return held && !IsUserHeldOrPoseLocked(OwnerCharacter.Get()) && held->Usable;
}

// Differs from CanUseHeld in asking for Droppable instead of Usable and in refusing while a target
// is pending.
bool HeldObjectComponent::CanUseHeldAlt() const {
  const HoldableActor* held = Held.Get();
  return held && !IsUserHeldOrPoseLocked(OwnerCharacter.Get()) && !HasPendingTarget && held->Droppable;
}

// The null test keeps an empty hand from matching a null object.
bool HeldObjectComponent::IsHeldObject(const ObjectBase* object) const { return object && Held.Get() == object; }

bool HeldObjectComponent::HeldObjectIsA(ClassRecord* cls) const {
  const HoldableActor* held = Held.Get();
  // A class above HoldableActor gives false, although the held actor does derive from it.
  if (!held || !cls || !ClassDerivesFrom(cls, HoldableActor::StaticClass())) return false;
  return ClassChainTest(held, cls);
}

void HeldObjectComponent::TickComponent(float deltaSeconds) {
  Super::TickComponent(deltaSeconds);
  Actor* owner = OwnerCharacter.Get();
  // Only a character that a local player's control has taken over completes takes here.
  if (!owner || !IsUserLocallyControlled(owner) || !IsPickUpStepActive()) return;
  // While the active local player drives a free character, it walks up and takes the actor
  // itself (unless it allows the take at once); otherwise the take completes at once.
  if (!GetUserBusyReference(owner) && !UserAllowsTakeAtOnce(owner) && IsUserControlledByActivePlayer(owner)) return;
  // The remaining steps all run within this one tick.
  for (uint8_t step = PickUpStep + 1; step <= 3; ++step)
    if (HoldableActor* target = PendingTarget.Get()) target->SetPickUpStep(step);
}

GW_DESCRIBE_CLASS(HeldObjectComponent, d) {
  // QueueLimit is read at each take, so a lowered value does not push anything out until the next
  // one.
  d.Member("StartClasses", &HeldObjectComponent::StartClasses)
      .Member("QueueLimit", &HeldObjectComponent::QueueLimit)
      .Member("ThrowScale", &HeldObjectComponent::ThrowScale)
      .Function("ClearPendingTarget", &HeldObjectComponent::ClearPendingTarget)
      .Function("ConsumeHeld", &HeldObjectComponent::ConsumeHeld)
      .Function("ShowStepMessages", &HeldObjectComponent::ShowStepMessages)
      .Function("UseHeld", &HeldObjectComponent::UseHeld);
}
