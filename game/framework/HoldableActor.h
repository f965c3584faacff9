#pragma once
// HoldableActor: a game actor a character can take, hold, use, throw and release through its
// HeldObjectComponent. Each sequence (use, pick up, throw) runs in steps 1, 2 and 3 carried out
// here; the holder records the last step reached, so a step is carried out once. A released or
// thrown actor is in flight until a contact ends the flight; with EndsAfterRelease it ends after
// ReleaseLifetime seconds, unless it is equipped again first.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/EventList.h"
#include "game/base/NamedBindingList.h"
#include "game/framework/GameActorBase.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/world/HitResult.h"
#include "runtime/world/TimerHandle.h"

class ActorComponent;
class HeldObjectComponent;
class MaterialVariant;
class ShapeComponent;
class SkeletalMeshComponent;
class SphereComponent;
struct HitResult;

class HoldableActor : public GameActorBase {
  GW_CLASS(HoldableActor, GameActorBase)

 public:
  static inline const ScriptEvent<void(bool)> ReleasedEvent{"ReleasedEvent", {"Released"}};
  static inline const ScriptEvent<void(uint8_t)> UseStepEvent{"UseStepEvent", {"Step"}};
  static inline const ScriptEvent<void()> EquippedEvent{"EquippedEvent"};
  static inline const ScriptEvent<void()> ForwardEvent{"ForwardEvent"};

  HoldableActor();

  Rotation ThrowRotation;
  bool ArmedOnContact = true;
  // The re-mark countdown: a contact that ends a flight starts it; when it runs out the actor
  // marks itself again (unless marked already or Remarks is clear).
  float ContactDelay = 0.0f;
  bool Remarks = true;
  NamedBindingList EquippedHandlers;
  NamedBindingList ReleasedHandlers;  // true when released, false when thrown
  NamedBindingList ForwardHandlers;  // told (no parameters) when the actor leaves the world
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
  WeakObjectPtr<ActorComponent> EffectPart;  // an effect running while held; switched off after a release
  bool HiddenWhenHeld = false;

  // The end of a release's flight (the contact that ends it): the effect stops, a hidden actor
  // shows again, and the released event and handlers hear of it once more.
  virtual void ResetAfterRelease();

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
  void Tick(float deltaSeconds) override;
  // The holder of the state component's owning character takes the actor (staged), then the
  // activation runs; its delay of -1 never finishes it that way.
  void ActivateWithDelay(ObjectBase* instigator) override;

  Actor* GetOwningCharacter() const;
  HeldObjectComponent* GetOwnerHolder() const;

 protected:
  void OnStartPlay() override;
  // Leaving the world (our choice of the runtime handler that forwards): the script event and
  // ForwardHandlers hear of it, then the runtime's own tear-down runs.
  void TearDownInWorld() override { NotifyAndForward(); }
  void NotifyAndForward();

 private:
  BindingHandle contactBinding_;
};

// A holdable that shows a row of the progress catalogue: its label is the row's text (and a
// number), its material the row's image. A use starts a countdown; when it runs out the actor
// stops marking itself and is reset to its row.
//
// Held by a character that allows it (UserSweepsHeld) and with SweepsHits set, its sweep part
// sweeps ahead of the holder's view each frame: each actor it meets is reported once (HitEvent)
// and becomes affected; a blocking hit ends the sweeping. When a used countdown runs out the
// affected actors are scaled by their class, the actor is reset to its row, and a holder still
// holding it lets it go.
class CatalogueHoldable : public HoldableActor {
  GW_CLASS(CatalogueHoldable, HoldableActor)

 public:
  static inline const ScriptEvent<void(int32_t)> RowChangedEvent{"RowChangedEvent", {"Row"}};
  static inline const ScriptEvent<void(bool, HitResult, ObjectBase*, ObjectBase*, uint8_t)> HitEvent{
      "HitEvent", {"Blocking", "Hit", "Component", "Actor", "ActorFlags"}};
  // Our choices: the sweep's reach ahead of the sweep part and its sphere's radius.
  static constexpr float kSweepLength = 100.0f;
  static constexpr float kSweepRadius = 10.0f;
  // Our choices: the countdown a use starts, and the material's parameter names.
  static constexpr float kCountdownSeconds = 45.0f;
  static constexpr const char* kImageParameter = "RowImage";
  static constexpr const char* kShownParameter = "RowShown";

  CatalogueHoldable();

  static constexpr float kRestingTimer = 3.402823466e+38f;  // the largest float
  float Timer = kRestingTimer;
  PlacedComponent* UpdatePart = nullptr;  // owned sub-object: turned to the holder's view
  int32_t RowIndex = -1;
  WeakObjectPtr<ObjectBase> RowObject;
  DisplayText RowLabel;
  bool ShowsNumber = false;
  uint8_t Number = 0;
  SkeletalMeshComponent* MaterialSource = nullptr;  // owned sub-object
  WeakObjectPtr<MaterialVariant> RowMaterial;
  float Scales[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  WeakObjectPtr<ObjectBase> ReferenceObject;
  int32_t UseCount = 0;
  bool SweepsHits = false;                        // the sweep flag
  SphereComponent* SweepPart = nullptr;           // owned sub-object under UpdatePart: sweeps ahead
  uint8_t SweepState[2] = {0, 0};                 // both set while a sweep ran
  DynamicArray<WeakObjectPtr<Actor>> SweepIgnored;  // met once, never reported again
  DynamicArray<WeakObjectPtr<Actor>> Affected;      // scaled when the countdown runs out
  // The update component's value: while above 0 a run-out countdown keeps scaling the affected
  // actors and waits; 0 (the default) resets the actor at once.
  float UpdateValue = 0.0f;
  // The tracked parts (the row's mesh) take the two blend values as their scale (x and y from
  // the first, z from the second); the values move toward their targets at one unit a second.
  DynamicArray<WeakObjectPtr<PlacedComponent>> TrackedParts;
  float BlendValues[2] = {1.0f, 1.0f};
  float BlendTargets[2] = {1.0f, 1.0f};
  bool ReleasePending = false;  // a used countdown ran out: a holder still holding it lets it go

  // The reset to the row: the number hidden, the row shown again, the sweep's records cleared.
  void ResetToRow();
  // The release test: a run-out countdown and the owning character's holder holds this actor.
  bool ShouldRelease() const;
  // The scaling of an affected actor by its class: a character by the first scale, another pawn
  // by the second, any other actor by the third (uniform world scale).
  void ScaleAffected(Actor* actor) const;
  // One sweep ahead of the sweep part (the owner and the actors met before are passed by).
  void SweepAhead(Actor* owner);

  void ResetAfterRelease() override;
  void StartCountdown();
  void SetRow(int32_t row);
  void SetScalesFor(float a, float b, ObjectBase* object);
  void SetNumberParameter(MaterialVariant* material, NameValue parameter, uint8_t value);
  // A use counts and starts the countdown.
  void Use(uint8_t mode) override;
  void Tick(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;
};
