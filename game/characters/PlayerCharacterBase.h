#pragma once
// PlayerCharacterBase: the base of every player-side character class. For now only the members
// that other code reads.
#include <cstdint>

#include "game/characters/GameCharacter.h"
#include "game/characters/HurtLoop.h"
#include "core/DynamicArray.h"
#include "core/KeyedMap.h"
#include "core/WideText.h"
#include "game/base/KeyedMapTraits.h"

// What a footstep on one surface kind leaves and sounds like. The sounds are object paths; the
// decal is the mark's look (set by code: a reflected record holds no object).
struct FootstepSound {
  uint64_t Key = 0;
  WideText Sound;
};
struct FootstepRecord {
  uint8_t SurfaceKind = 0;
  WeakObjectPtr<ObjectBase> Decal;
  // The object path of the decal a data file names: loaded into Decal on the first step.
  WideText DecalPath;
  Vector3 DecalSize = Vector3(20.0f, 10.0f, 10.0f);
  WideText DefaultSound;
  DynamicArray<FootstepSound> Sounds;
  // How many footsteps reuse this record before one is chosen afresh.
  int32_t RepeatCount = 1;
};

class PlayerCharacterBase : public GameCharacter {
  GW_CLASS(PlayerCharacterBase, GameCharacter)
 public:
  // A breath hold is in progress (the AI treats a holding target as harder to notice).
  uint8_t IsHoldingBreath = 0;

  // --- What an NPC controller driving the character reads and raises
  // While set, the character takes no target.
  uint8_t Frozen = 0;
  // A debug command flips it; player-side code may read it for its own diagnostics.
  uint8_t DebugSwitch = 0;
  // The walk speeds the controller's alert mode switches between (ours).
  float CalmSpeed = 200.0f;
  float AlertSpeed = 400.0f;
  static inline const ScriptEvent<void()> AlertBegins{"AlertBegins"};
  static inline const ScriptEvent<void()> AlertEnds{"AlertEnds"};
  static inline const ScriptEvent<void(GameCharacter*)> TargetAcquired{"TargetAcquired", {"Target"}};

  // Set by the subclasses; kept for script, no code reads them.
  float SubclassTuning[3] = {0.0f, 0.0f, 0.0f};

  // --- Sensing forwarders (bound by name to the sensing component's heard and seen lists): what
  // the sensing part notices reaches the character's NPC controller, unless the noticed character
  // hides (ScriptFlagM). The plain form also sets InteractionActive; the quiet one does not.
  void ForwardSensedCharacterAtPoint(Actor* actor, Vector3 point, float value);
  void ForwardSensedCharacter(Actor* actor);
  void ForwardSensedCharacterQuiet(Actor* actor);
  // Binds the heard forwarder and the seen one (quiet or not) to the sensing lists (once).
  void BindSensingForwarders(bool quiet);

  // --- The player's input (the action and axis names of data/config/input.ini), after the
  // character's own: charge, jump (the climb), run axis and toggle, rise, the wheel's turn, the
  // hold-to-activate and breath-hold axes. Run holds the walk speed at RunSpeedFactor times the
  // default. Interact is the control's own action (it uses the actor in reach).
  float RunSpeedFactor = 1.5f;
  void SetUpPlayerInput(InputComponent* input) override;
  // Stops the character where it stands: its current action, the movement input and a launch not
  // applied yet, and its velocity (a popup that stops play calls it).
  virtual void Halt();

  // --- Meters: stamina and breath, spent and regained every frame (TickAlive)
  uint8_t IgnoresVolumeBreath = 0;  // set: the flagged volume does not drain breath
  float BreathDrainRate = 0.3f;            // per second in the flagged volume
  float BreathDrainRateSprinting = 0.6f;   // the same while sprinting fast enough
  float StaminaDrainRateSprinting = 0.5f;  // per second while sprinting
  float BreathDrainRateHolding = 0.17f;    // per second while holding breath
  float StaminaDrainRateAlternate = 0.0f;  // per second while AlternateMovement is set
  float StaminaMaximum = 6.66f;
  float BreathMaximum = 6.66f;
  float Stamina = 6.66f;
  float StaminaRegenRate = 1.0f;
  float BreathRegenRate = 1.0f;
  float Breath = 6.66f;
  // While either is set both meters are held at their maxima.
  uint8_t KeepMetersFull = 0;
  uint8_t KeepMetersFullByController = 0;
  // 1 while the player stands in a zone-flag zone.
  uint8_t ZoneFlag = 0;
  // The breath hold: requested while its input is held; holding once requested long enough.
  uint8_t BreathHoldRequested = 0;
  float BreathHoldRequestTime = 0.0f;
  float BreathHeldTime = 0.0f;
  // Played into BreathSoundSlot when a hold starts and ends.
  WeakObjectPtr<SoundAsset> HoldStartSound;
  WeakObjectPtr<SoundAsset> HoldEndSound;
  AudioComponent* BreathSoundSlot = nullptr;  // owned: a component of this character
  static NameValue BreathHeldMeterName();
  // The platform statistic a finished hold reports its length under.
  static WideText BreathHeldStatName();
  // The periodic breath sound: Low while MarkerCountdown is at or below 0, High while above;
  // none at all while Low is unset. The timer counts down to the next one.
  WeakObjectPtr<SoundAsset> BreathSoundLow;
  WeakObjectPtr<SoundAsset> BreathSoundHigh;
  float BreathSoundTimer = 5.0f;
  // The noises the character makes (times NoiseScale): breathing every frame while not holding
  // the breath, moving (at most once per LowHealthCap seconds) walking or sprinting.
  float BreathingNoiseLoudness = 0.3f;
  float MovementNoiseLoudness = 0.666f;
  float SprintNoiseLoudness = 1.0f;
  float LastNoiseTime = -1.0f;  // world seconds of the last movement noise
  float BreathDrainScale = 1.0f;
  float StaminaDrainScale = 1.0f;
  float NoiseScale = 1.0f;
  // The screen materials of the two overlay handles (none: a handle without a material).
  WeakObjectPtr<MaterialVariant> HoldOverlayClass;
  WeakObjectPtr<MaterialVariant> VolumeExitOverlayClass;
  // Rises while the breath is held, falls otherwise.
  WeakObjectPtr<TimedCharacterHandle> HoldOverlay;
  // Full on leaving the flagged volume, fading afterwards.
  WeakObjectPtr<TimedCharacterHandle> VolumeExitOverlay;

  void TickAlive(float deltaSeconds) override;
  virtual void UpdateBreathHold(float deltaSeconds);
  // The breath-hold axis.
  void OnBreathHoldInput(float value);
  // Meter over maximum; 0 for a maximum of 0.
  float GetStaminaFraction() const;
  float GetBreathFraction() const;
  // The save data's upgrade keys lower the drains and the noise (key 1 before 0, 7 before 6),
  // after the damage reduction of every character.
  void ApplyUpgradeScales(bool flag);
  void SetDamageReductionFromSave(bool enabled) override { ApplyUpgradeScales(enabled); }
  // The ViewComponent's volume (the one the character is in) has its first flag bit set.
  bool IsInFlaggedVolume() const;
  // The character's volume changed: falling into a flagged one swims; a damaging one hurts
  // (OnDamagingVolumeEntered); the exit overlay is emptied on entering a flagged volume and
  // filled on leaving one for an unflagged one.
  void OnVolumeChanged(PhysicsVolume* volume);
  void OnPhysicsVolumeChanged(PhysicsVolume* volume) override { OnVolumeChanged(volume); }
  // A damaging volume deals its parameter as damage of its class, itself the causer.
  virtual void OnDamagingVolumeEntered(PhysicsVolume* volume);
  // Not locally controlled, the character does not swim (it falls instead); leaving the swim
  // stands it up, and entering it ends a requested breath hold.
  void OnMovementModeChanged(MovementMode previousMode, uint8_t previousCustomMode) override;
  // No damage while an interaction target is set; a dead character's breath sound fades out.
  float TakeDamage(float amount, const DamageEvent& event, Actor* instigatorController, Actor* causer) override;

  // --- Charge: builds while its input is held, from ChargeMinimum up to ChargeMaximum at
  // ChargeRate per second; the animation logic's HoldLevel shows it from 0 to 1. A charge needs a
  // linked object or a held one that may be let go; released, the held one leaves the hand with the
  // charge as its throw scale.
  WeakObjectPtr<ObjectBase> LinkedObject;
  uint8_t IsCharging = 0;
  float ChargeMinimum = 1.0f;
  float ChargeMaximum = 3.0f;
  float ChargeRate = 1.0f;
  float ChargeLevel = 1.0f;
  virtual void StartCharge();
  virtual void CancelCharge();
  virtual void ReleaseCharge();
  // Lets a linkable character go (cancelled), else releases everything held: the player's way of
  // dropping what it has, so DropHeldObjects runs it.
  virtual void ReleaseLinkedOrHeld();
  void DropHeldObjects() override;
  void SetLinkedObject(ObjectBase* object) { LinkedObject = object; }
  ObjectBase* GetLinkedObject() const { return LinkedObject.Get(); }
  // (ChargeLevel - 1) / (ChargeMaximum - 1); 0 for a maximum of 1, which leaves nothing to show.
  float GetHoldLevelOfCharge() const;

  // --- Footsteps (PlayFootstep): a trace under the foot picks the record of the surface kind
  // (kind 0 when the surface has none or no record of its own).
  NameValue FootSocketNames[2];
  DynamicArray<FootstepRecord> FootstepRecords;
  // Surface kind to the index in FootstepRecords; built at the start of play (first record wins).
  KeyedMap<uint8_t, int32_t, ByteKeyTraits> FootstepRecordMap;
  int32_t CurrentFootstepRecord = -1;  // index in FootstepRecords
  int32_t FootstepRepeatsLeft = 0;
  static inline const ScriptEvent<void()> FootstepTraced{"FootstepTraced"};
  void PlayFootstep(int32_t foot, bool suppressVisual, uint64_t soundKey);
  const FootstepRecord* SelectFootstepRecord(uint8_t kind);

  // --- Climb: the jump action of player characters (TryClimbOrJump). Ahead of the character a
  // ledge is looked for in up to 15 steps of ClimbStepHeight; the character is placed on the
  // first one it fits on, and launched upward at ClimbLaunchSpeed when there is none.
  float ClimbLaunchSpeed = 400.0f;
  float LastClimbTime = 0.0f;
  virtual void TryClimbOrJump();
  virtual bool VetoesClimb() const { return false; }
  bool IsClimbCoolingDown() const;

  // --- Free look: the rotation and offset laid on the ViewComponent (ApplyFreeLook); dirty after
  // the free-look input changed. The offset is mutable because the view-angle query of the main
  // player relaxes it (the update asks for the angle once per frame).
  Rotation FreeLookRotation;
  mutable Vector3 FreeLookOffset;
  uint8_t FreeLookDirty = 0;
  // Laid on the ViewComponent at the end of every update, within the two free-look limits; a
  // rotation of whole turns leaves it where it is.
  void ApplyFreeLook();
  // Four traces from the view point ahead (ViewProbe tables) all hit; false at once while the
  // hold-to-activate runs or a charge builds.
  bool AreAllViewProbesBlocked(uint8_t kind) const;
  // While disabled, a busy character (breath, run, interaction, a linked object, no move) does not
  // jump; otherwise the character's own test.
  bool CanJump() const override;
  // Not while the hold-to-activate runs, a charge builds or a character state is set.
  bool CanUseActionNow() const override;

  // --- Held by another character: the breath hold, the run and the hold-to-activate end first.
  void BeginHeldState(bool held, GameCharacter* holder) override;

  // --- View: the hold overlay narrows the view angle; the loop sound follows the stronger of the
  // hold and damage overlays.
  float GetViewAngle() const override;
  float GetLoopSoundLevel() const override;

  // --- Stamina tests and operations
  virtual bool CanSprint() const;
  // The run starts only with more than the action's share (t2) of the stamina left.
  bool CanStartRunAction() const override;
  float ConsumeStaminaForAction();
  // Empties the stamina and tells a local player's control that its character is exhausted.
  void EmptyStamina();

  // The hold-to-activate axis (HurtLoop.h): it drives ViewAngleOffsetA; no start while the breath
  // is held, the holder is in a sequence or the pose is locked. A start blocks the holder (its
  // pending target set to nothing) and a stop clears that; while an actor is held the script hears
  // of each (HurtLoopChanged).
  HurtLoopState HurtLoop;
  void SetHurtLoopActive(float value);
  static inline const ScriptEvent<void(bool)> HurtLoopChanged{"HurtLoopChanged", {"Active"}};

  // --- The object the character interacts with (the path ride it is on); readable by script.
  // Setting one ends the run state and a requested breath hold; the animation logic mirrors it.
  WeakObjectPtr<ObjectBase> InteractionTarget;
  void SetInteractionTarget(ObjectBase* object);
  // Set: the character may board a path ride. The ride it left last (kept when it was released).
  uint8_t RideEnabled = 1;
  WeakObjectPtr<Actor> LastInteraction;

 protected:
  void OnStartPlay() override;

 private:
  bool ChargeTrackPlaying() const;
  void PlayPeriodicBreathSound(float dt);
  void ReportMovementNoise();
  void LaunchFromVisitorBase();
  WeakObjectPtr<PhysicsVolume> CurrentVolume;  // the volume of the last change notice
  Vector3 ViewBaseLocation;  // the ViewComponent's own relative location, under the free-look offset

 public:
  // What a docking station with a delay reads: the time the player's hold has left, and whether a
  // second hold is on (with no time left it ends the dock).
  float HoldTime = 0.0f;
  uint8_t HoldByteB = 0;
};

namespace PlayerBaseTuning {
// Our choices of the values the design leaves open.
constexpr float SprintSpeedSquared = 100.0f;    // the squared horizontal speed that counts as sprinting
constexpr float RegenerationRate = 0.1f;        // r: of the maximum per second
constexpr float LowHealthCap = 0.5f;            // K: the regeneration cap at low health, also the
                                                // exit overlay's fade per second
constexpr float BreathEmptyThreshold = 0.01f;   // below it the breath reads as empty
constexpr float BreathEmptyDamage = 0.05f;      // of MaxHealth per frame in the flagged volume
constexpr float BreathHoldDelay = 0.2f;         // seconds the hold input is held before the hold
constexpr float BreathHoldMinimum = 0.1f;       // f: of the maximum needed to start a hold
constexpr float HoldOverlayRate = 1.0f;         // g: the hold overlay's level per second
constexpr float OverlayEpsilon = 1e-4f;
constexpr float UpgradeScale0 = 0.0f;           // u0, u1, u2: the drain cut of no, the first and
constexpr float UpgradeScale1 = 0.25f;          // the second upgrade
constexpr float UpgradeScale2 = 0.5f;
constexpr float UpgradeNoiseFactor = 0.5f;      // n
constexpr char ChargeBlockingTrack[] = "ChargeBlocked";  // a playing track of this name stops a charge
constexpr char ChargeStartedEvent[] = "ChargeStarted";
constexpr char ChargeCancelledEvent[] = "ChargeCancelled";
constexpr float FootTraceLength = 60.0f;
constexpr float FootstepDecalDelay = 5.0f;
constexpr float FootstepDecalFade = 2.0f;
constexpr float FootstepHoldVolumeFactor = 0.5f;  // v: the hold overlay quietens the steps
constexpr float HoldViewAngleNarrowing = 10.0f;  // degrees at a full hold overlay
constexpr int ClimbSteps = 15;
constexpr float ClimbStepHeight = 20.0f;
constexpr float ClimbReach = 30.0f;             // ahead of the capsule's front
constexpr float ClimbClearance = 2.0f;          // above the ledge the capsule lands on
constexpr float ClimbCoolDown = 1.0f;           // seconds
constexpr float ClimbPlacementSeconds = 1.0f;
constexpr float SprintStaminaFraction = 0.2f;   // t: the stamina a sprint needs to start
constexpr float ActionStaminaFraction = 0.1f;   // t2
constexpr float ActionStaminaFractionRun = 0.2f;  // t3
constexpr float BreathSoundSpread = 3.0f;       // a: the periodic breath sound's random part
constexpr float BreathSoundMinimum = 2.0f;      // b: and its least interval, in seconds
constexpr float BreathSoundFastFactor = 2.0f;   // the timer runs this much faster when pressed
constexpr float BaseLaunchFactor = 1.0f;        // of the carrying character's base velocity
constexpr float ViewProbeLength = 100.0f;
constexpr float ViewProbeUp[4] = {20.0f, 20.0f, -20.0f, -20.0f};
constexpr float ViewProbeRight[4] = {-20.0f, 20.0f, -20.0f, 20.0f};
}  // namespace PlayerBaseTuning
