#pragma once
// HoldableActor: a game actor a character can take, hold, use, throw and release through its
// HeldObjectComponent. Each sequence (use, pick up, throw) runs in steps 1, 2 and 3 carried out
// here; the holder records the last step reached, so a step is carried out once. A released or
// thrown actor is in flight until a contact ends the flight; with EndsAfterRelease it ends after
// ReleaseLifetime seconds, unless it is equipped again first.
#include <cstdint>

#include "core/EventList.h"
#include "game/base/NamedBindingList.h"
#include "game/framework/GameActorBase.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/world/TimerHandle.h"

class HeldObjectComponent;
class ShapeComponent;
struct HitResult;

class HoldableActor : public GameActorBase {
  GW_CLASS(HoldableActor, GameActorBase)

 public:
  static inline const ScriptEvent<void(bool)> ReleasedEvent{"ReleasedEvent", {"Released"}};
  static inline const ScriptEvent<void(uint8_t)> UseStepEvent{"UseStepEvent", {"Step"}};
  static inline const ScriptEvent<void()> EquippedEvent{"EquippedEvent"};

  HoldableActor();

  Rotation ThrowRotation;
  bool ArmedOnContact = true;
  float ContactDelay = 0.0f;
  NamedBindingList EquippedHandlers;
  NamedBindingList ReleasedHandlers;  // true when released, false when thrown
  NamedBindingList ForwardHandlers;
  bool EndsAfterRelease = true;
  float ReleaseLifetime = 60.0f;
  float WalkUpTime = 0.6f;       // longest time of the local player's walk up to the actor
  float WalkUpDistance = 60.0f;  // distance from the actor of the point walked up to
  bool Droppable = false;        // ready: an unforced release and a keeping take require it
  bool Usable = false;
  bool OptionD = true;
  bool NotifiesAllCharacters = false;
  bool SpecialHold = false;
  bool InFlight = false;
  NameValue NoticeNames[4];
  Vector3 LaunchVelocity;        // when not zero, the next throw uses it instead of aiming
  ShapeComponent* RootPart = nullptr;  // owned sub-object
  TimerHandle WalkUpTimer;

  // The step operations.
  virtual void SetUseStep(uint8_t step);
  virtual void SetPickUpStep(uint8_t step);
  virtual void SetThrowStep(uint8_t step);

  virtual void OnDropped(const Vector3& location, const Rotation& rotation);
  virtual void PrepareForHand() {}
  virtual void OnEquipped();
  virtual void OnUnequipped() {}
  virtual void OnReleased();
  virtual void Use(uint8_t mode) { (void)mode; }
  virtual void OnWalkUpFinished();
  virtual void CopyFrom(const HoldableActor& other);
  void OnHoldableContact(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent, const Vector3& impulse,
                         const HitResult& hit);

  Vector3 GetWalkUpPoint() const;
  float WalkUpDuration(float longestTime) const;
  bool IsHeldByPlayer() const;
  // The holder of the state component's owning character takes the actor (staged), then the
  // activation runs; its delay of -1 never finishes it that way.
  void ActivateWithDelay(ObjectBase* instigator) override;

  Actor* GetOwningCharacter() const;
  HeldObjectComponent* GetOwnerHolder() const;

 protected:
  void OnStartPlay() override;

 private:
  BindingHandle contactBinding_;
};
