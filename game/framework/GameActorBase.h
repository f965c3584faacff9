#pragma once
// The game's actor bases. Every placed or spawned object of the game that is not a character
// derives from one of them:
//   GameActorRoot      the lookup of the actor's saved progress;
//   GameActorBase      a state component (ActorStateComponent), its label text and the start-of-play
//                      binding of the actor's handlers to the component; activation;
//   GameActorTierOne   a collectible or rewarding actor: its own root part, a reward record and the
//                      already-recorded test against the level's saved progress;
//   GameActorTierTwo   a tier-one actor with a second visible part and a link to a source object.
#include <cstdint>

#include "core/BindingHandle.h"
#include "core/WideText.h"
#include "game/base/NamedBindingList.h"
#include "runtime/math/Vector2.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"
#include "runtime/world/TimerHandle.h"

class ActorStateComponent;
class PlayerControl;
class PlacedComponent;
class ShapeComponent;

class GameActorRoot : public Actor {
  GW_CLASS(GameActorRoot, Actor)

 public:
  GameActorRoot();

  bool TracksProgress = true;  // whether FindActorProgress looks the actor up at all
  NameValue ProgressKey;       // the outer key of the actor's entry in the level's keyed progress

  // The actor's saved progress value under the inner key, on the active track; false (out left
  // alone) when the actor does not track progress or nothing is stored.
  bool FindActorProgress(NameValue innerKey, WideText& out) const;
  // The same with a fresh output record, returned.
  WideText FindActorProgress(NameValue innerKey) const;
  // Stores the text under the inner key in the actor's entry of the level's keyed progress, on
  // the active track; nothing when the actor does not track progress.
  void RecordActorProgress(NameValue innerKey, WideText text);
  // The progress key: the level's package name, "::", the actor's name.
  void BuildProgressKey();

 protected:
  void OnStartPlay() override;
};

class GameActorBase : public GameActorRoot {
  GW_CLASS(GameActorBase, GameActorRoot)

 public:
  static inline const ScriptEvent<void(ObjectBase*)> ActivatedEvent{"ActivatedEvent", {"Instigator"}};
  static inline const ScriptEvent<void(bool)> FlagChangedEvent{"FlagChangedEvent", {"Value"}};

  GameActorBase();

  // Seconds between an activation and FinishActivation: 0 finishes at once, a negative value
  // never, a positive one on a one-shot world timer.
  float ActivationDelay = 0.0f;
  bool ExtraFlag = false;
  NamedBindingList ActivatedHandlers;  // told of the instigator of each activation
  ActorStateComponent* StateComponent = nullptr;  // owned sub-object, lives as long as the actor
  DisplayText LabelText;               // handed to the state component at the start of play
  bool ComponentOptionFlag = false;    // copied into the component's option at the start of play
  TimerHandle ActivationTimer;

  ActorStateComponent* GetStateComponent() const { return StateComponent; }

  bool DestroyOnTrigger = false;

  // The end of an activation. The base does nothing.
  virtual void FinishActivation() {}
  // A trigger of the actor: the base removes it when DestroyOnTrigger is set.
  virtual void Trigger();
  // Bound to the state component's released event.
  virtual void OnStateReleased(ObjectBase* component) { (void)component; }
  // Bound to the state component's activated event: activation by the component's owner.
  void OnStateActivated(ObjectBase* component);
  // The activation: the activated event and handlers hear of the instigator, then the activation
  // finishes by ActivationDelay.
  virtual void ActivateWithDelay(ObjectBase* instigator);

 protected:
  void OnStartPlay() override;
  void OnEndPlay(EndPlayReason reason) override;
  // The start of play's binding of the handlers (also run by derived start-of-play steps).
  void BindComponentHandlers();

 private:
  void FinishActivationFromTimer() { FinishActivation(); }
};

// What a tier-one actor gives or records. Its first five members have the layout of the level
// records (TwoTextEntry). Reflected as ActorRewardRecord: the rules table's RewardRecord is
// another struct.
struct ActorRewardRecord {
  WideText EntryText;   // the record's key in the level's progress (compared without case)
  WideText DetailText;
  uint8_t DetailFlag = 0;
  NameValue DetailKey;
  uint8_t EntryKind = 0;
  uint8_t Kind = 1;     // what kind of reward the actor stands for
  int32_t Amount = 0;
  int32_t Extra = 0;    // a second amount
};

class GameActorTierOne : public GameActorBase {
  GW_CLASS(GameActorTierOne, GameActorBase)

 public:
  GameActorTierOne();

  WeakObjectPtr<ObjectBase> PendingObject;
  int32_t SlotIndex = -1;
  bool OptionA = true;
  uint8_t OptionB = 0;
  ShapeComponent* RootPart = nullptr;    // owned sub-object: its contacts collect the actor
  ObjectBase* SideObject = nullptr;      // owned sub-object, not attached
  bool NeedsOwner = true;
  bool OptionC = false;  // activation goes on to the owning character
  WeakObjectPtr<ObjectBase> LinkedObject;
  bool RemoveWhenCollected = true;
  int32_t CounterIndex = 0;
  ActorRewardRecord Reward;
  bool RecordsCollection = true;
  bool EnableUpdatesAtStart = false;
  bool ClearFlagWhenCollected = false;
  bool AddsToSavedTotal = false;
  NamedBindingList CollectedHandlers;
  NamedBindingList SecondHandlers;
  NameValue RewardName;
  Vector3 SpawnLocation;
  WeakObjectPtr<ObjectBase> PopupWidget;
  bool Started = false;
  bool Activating = false;
  bool Notified = false;
  NamedBindingList NotifyHandlers;  // told once of the actor
  bool BobEnabled = false;          // while both are set the actor turns and bobs at its home
  bool BobArmed = false;
  Vector3 HomeLocation;             // taken from the root on the first bob when still zero
  // The bobbing's time, shared by every tier-one actor (each adds its own frame).
  static inline float SharedBobTime = 0.0f;

  // Tells the notify handlers of the actor, the first time only.
  virtual void NotifyOnce();
  void Tick(float deltaSeconds) override;

  // Whether the reward's entry text is among the records of the current level.
  bool IsAlreadyRecorded() const;
  // The collection: handlers told, the reward recorded and paid once per level, the actor
  // removed (kinds 3 and 4 stay).
  virtual void Collect();
  // Whether the start of play rebuilds the record's entry text from the actor's names.
  virtual bool WantsRecordText() const { return false; }
  // Bound to the root part's contacts: a user that the state component accepts collects the
  // actor when it needs an owner and one is known.
  virtual void OnRootContact(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent);
  // Told of each character the local player control takes: one standing on the actor touches it.
  void OnControlledCharacterChanged(ObjectBase* character);
  void ActivateWithDelay(ObjectBase* instigator) override;
  uint8_t GetKind() const { return Reward.Kind; }

 protected:
  void OnStartPlay() override;

 private:
  BindingHandle contactBinding_;
};

// The plain currency: its amount goes to the saved total.
class TierOneCurrency : public GameActorTierOne {
  GW_CLASS(TierOneCurrency, GameActorTierOne)

 public:
  TierOneCurrency();
  bool UsesAltKind = false;

 protected:
  void OnStartPlay() override;
};

class TierOnePlain : public GameActorTierOne {
  GW_CLASS(TierOnePlain, GameActorTierOne)
};

// A purchase of an option level paid from the saved progress level.
class TierOneLevelPurchase : public GameActorTierOne {
  GW_CLASS(TierOneLevelPurchase, GameActorTierOne)

 public:
  TierOneLevelPurchase();
  void Collect() override;
};

class GameActorTierTwo : public GameActorTierOne {
  GW_CLASS(GameActorTierTwo, GameActorTierOne)

 public:
  GameActorTierTwo();

  PlacedComponent* SecondPart = nullptr;  // owned sub-object under RootPart
  bool SetsMotionMode = false;
  float DockTime = 10.0f;
  float DockTargetValue = -30.0f;
  float DockElapsed = 0.0f;
  bool DockOptionA = true;
  bool SkipsWalkUp = false;
  bool DockOptionB = false;
  WeakObjectPtr<Actor> SourceActor;
  WeakObjectPtr<ObjectBase> SourceObject;
  int32_t SourceIndex = 0;
  WeakObjectPtr<ObjectBase> ResolvedObject;
  NameValue LinkName;
  float EffectDuration = 0.0f;
  bool DockPending = false;
  bool DockTimerActive = false;
  float DockTimeLeft = 0.0f;
  float SavedHealth = 0.0f;
  WeakObjectPtr<PlayerControl> LocalControl;  // the world's first local player control

  // The dock: the local player's character walks to the link part, its view offset blends to
  // DockTargetValue and it is marked docked.
  void ActivateWithDelay(ObjectBase* instigator) override;
  // The end of the dock (the state component's release): the character's offset blends back and
  // control returns to it, at once or after the undock timer.
  void OnStateReleased(ObjectBase* component) override;
  void OnDockArrived();
  void OnUndockTimer();

  // The dock's per-frame step. DockTimeLeft is the dock's countdown: while it runs the screen
  // manager's timed overlay and the parameter target show the docked fraction, and the docked
  // character's view turns toward the station (its state component, or LookPart when LooksAtPart
  // is clear; not while HoldsLook is set and ReleasesLook clear). A blocked character (BlockingTest)
  // ends the dock at once; the countdown's end finishes it and then ends the step.
  bool LooksAtPart = true;
  bool HoldsLook = false;
  bool ReleasesLook = false;
  WeakObjectPtr<PlacedComponent> LookPart;
  WeakObjectPtr<ObjectBase> ParameterTarget;  // a material: the docked fraction goes to ParameterName
  NameValue ParameterName;
  float LastParameterValue = 0.0f;
  float BlockingHealth = 0.0f;  // a character with less health than this is blocked
  // Above 0: the dock waits on the player's hold instead of its countdown; once the character's
  // second hold byte is set with no hold time left, the dock finishes and the parameter target
  // eases from the docked fraction to kHoldEndParameterValue.
  float DelayValue = 0.0f;
  // Our choices: the eased parameter's end value and its seconds.
  static constexpr float kHoldEndParameterValue = 0.0f;
  static constexpr float kHoldEndParameterSeconds = 1.0f;
  // Our choice: the value the one-time notification sets on the parameter target.
  static constexpr float kNotifiedParameterValue = 1.0f;
  void Tick(float deltaSeconds) override;
  // Whether the character may not go on docking: none, held or pose-locked, accepted by the
  // global filter, its motion flag set, its health below BlockingHealth, or the game paused.
  bool BlockingTest(Actor* character) const;
  // The finish: the dock ends (the state component released, or OnStateReleased at once).
  virtual void FinishDock(ActorStateComponent* component);
  // The end of the step: the per-frame update goes off.
  virtual void EndDockStep();
  // The value pair the overlay shows, before it is normalised over (0, DockTime): the seconds
  // docked, and 0.
  virtual Vector2 GetDockValue() const;
  // ParameterName on the parameter target (made mutable, owned by the actor, when it is not),
  // and the value kept as LastParameterValue.
  void SetParameterValue(float value);
  void NotifyOnce() override;

 protected:
  void OnStartPlay() override;

 private:
  TimerHandle walkTimer_;
};

// Sets the flag of the actor's state component (the component's flag byte and its two runtime
// bits) and raises the actor's flag-changed event; an item holder that is no game actor sets its
// own component flag.
void SetActorComponentFlag(ObjectBase* actor, bool on);
// The actor's state component works its flag out again (ActorStateComponent::RefreshComponentFlag);
// nothing for an actor that is no game actor.
void RefreshActorComponentFlag(ObjectBase* actor);
