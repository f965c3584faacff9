#pragma once
// HeldObjectComponent: the component through which a character holds game actors. It keeps the
// queue of taken HoldableActors (at most QueueLimit before a take must release one), the one in
// the hand (Held), the actor whose sequence is under way (PendingTarget) and the last step of each
// of the three sequences (use, pick up, throw), which the holdable carries out itself. While a
// target is pending nothing can be taken or used and only a forced release releases. Every actor
// is held weakly: one removed from the world reads null and is never called.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/ActorComponent.h"

class HoldableActor;
struct ClassRecord;

class HeldObjectComponent : public ActorComponent {
  GW_CLASS(HeldObjectComponent, ActorComponent)

 public:
  HeldObjectComponent();

  bool HasPendingTarget = false;
  DynamicArray<WeakObjectPtr<HoldableActor>> Queue;  // in the order taken; the first is equipped next
  WeakObjectPtr<HoldableActor> Held;
  WeakObjectPtr<Actor> OwnerCharacter;  // the owner when it is a GameCharacter
  uint8_t UseStep = 0;
  uint8_t PickUpStep = 0;
  uint8_t ThrowStep = 0;
  DynamicArray<ClassRecord*> StartClasses;  // class records live as long as the program
  int32_t QueueLimit = 1;
  float ThrowScale = 1.0f;
  WeakObjectPtr<HoldableActor> PendingTarget;

  // Puts the actor into the queue and starts its take: staged, the pick-up sequence starts at
  // step 1 (the player walks up to it); else at step 2 (into the hand at once).
  void Take(HoldableActor* actor, bool staged);
  // Releases the held actor: in place (where the hand is) or dropped at the owner's view point.
  // Without force, nothing while a sequence is pending or the held actor is not ready.
  void ReleaseCurrent(bool force, bool inPlace);
  // A reason of 0 releases everything one by one; another empties the queue.
  void ReleaseHeld(int32_t reason);
  // Removes every queued actor from the world and, unless asked to stay empty, refills the queue
  // from StartClasses up to QueueLimit.
  void ResetQueue(bool keepEmpty);
  void UseHeld();
  // The held actor is used up: released, out of the hand, removed from the world and the queue;
  // the next queued actor comes into the hand. Nothing without a held actor.
  void ConsumeHeld();
  void ClearPendingTarget();
  void SetPendingTarget(HoldableActor* actor);
  // Makes the actor, or nothing, the held actor (unequips the one before, equips the new one).
  void SetHeld(HoldableActor* actor);
  void ReleaseAll();
  // Finishes the pending sequences (throw, then pick up) up to step 3.
  void ShowStepMessages();

  bool CanUseHeld() const;
  bool CanUseHeldAlt() const;
  bool IsHeldObject(const ObjectBase* object) const;
  bool HeldObjectIsA(ClassRecord* cls) const;
  bool IsPickUpStepActive() const { return PickUpStep == 1 || PickUpStep == 2; }
  bool IsThrowStepActive() const { return ThrowStep == 1 || ThrowStep == 2; }
  bool IsStateOneOrTwo() const { return UseStep == 1 || UseStep == 2; }

  void TickComponent(float deltaSeconds) override;

  // Our choice: the socket of the owner's mesh that holds the actor in the hand.
  static NameValue HandSocketName();

 protected:
  void OnStartPlay() override;

 private:
  void RemoveFromQueue(const HoldableActor* actor);
  void GetOwnerViewPoint(Vector3& location, Rotation& rotation) const;
};
