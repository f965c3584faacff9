#pragma once
// GameCharacter: the root class of every character of the game. On top of the runtime
// character it keeps health with damage intake and death, a movement-driven stat, a view point
// with a damage overlay, a state component with its label, a holding component, a 32-bit flag
// word and a block of tuning values.
//
// Life: construction (components, defaults) -> OnStartPlay (health to MaxHealth, overlay, view
// angle) -> per frame TickAlive while Health > 0 -> CharacterTakeDamage lowers Health; at 0 the
// death sequence runs (kill counting, CharacterDied, the death timer, the controller lets go) ->
// the body: EnableMeshPhysicsOnDeath, then CheckBodyRestingOnGround re-arms itself until every
// body point is close enough to what lies below it, and the body freezes.
//
// Every timer the character starts is tied to it (a weak callable) and stopped when it ends
// play, so no callback reaches a character that is gone.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/characters/ActionRecord.h"
#include "game/characters/CharacterMotionQueries.h"
#include "game/characters/CharacterTuningRecord.h"
#include "runtime/math/Quaternion.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Character.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/TimerHandle.h"

class AnimationAsset;
class AudioComponent;
class CharacterMotionComponent;
class SceneCapturePart;
class SensingComponent;
class ShapeComponent;
class Controller;
class MaterialVariant;
class MutableMaterial;
class SkeletalMeshAsset;
class SoundAsset;
class ViewPointComponent;

// A level from 0 to 1 that drives a screen material of a view component: the material is listed
// in the view component's screen materials while the level is above OverlayEpsilon.
class TimedCharacterHandle : public ObjectBase {
  GW_CLASS_FLAGS(TimedCharacterHandle, ObjectBase, 0x10000000u)
 public:
  float Level = 0.0f;
  bool Active = false;
  MutableMaterial* Material = nullptr;  // owned: made with this handle as its owner
  WeakObjectPtr<ViewPointComponent> ViewComponent;

  // Drives the level from start to target over duration seconds through the local player's entry
  // list (linear); each value goes through GameCharacter::SetClampedLevel.
  void AnimateLevel(float start, float target, float duration);
  void ApplyAnimatedLevel(float level);
  static NameValue AnimatedLevelName();
};

// The view point: the character's eye, its view angle and the weighted screen materials laid
// over its view.
class ViewPointComponent : public PlacedComponent {
  GW_CLASS(ViewPointComponent, PlacedComponent)
 public:
  float ViewAngle = 90.0f;
  uint32_t ViewFlagWord = 0;
  // A colour laid over the view while bit 9 of OverrideFlags is set.
  float TintColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  uint32_t OverrideFlags = 0;
  static constexpr uint32_t TintOverrideBit = 0x200;
  float SettingA[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  struct WeightedMaterial {
    WeakObjectPtr<ObjectBase> material;
    float weight;
  };
  std::vector<WeightedMaterial> ScreenMaterials;
  // Replaces the weight of a material already listed.
  void AddScreenMaterial(ObjectBase* material, float weight);
  void RemoveScreenMaterial(ObjectBase* material);
  const WeightedMaterial* FindScreenMaterial(const ObjectBase* material) const;
};

// The tuning values that no constructor stores (ours; one table, several serve two roles).
namespace CharacterTuning {
constexpr float Unit = 1.0f;
constexpr float UnsetMarker = -1.0f;        // SavedMotionSpeed unset; also the timers' first-delay marker
constexpr float ViewHeight = 64.0f;         // the view point above the capsule's centre
constexpr float CapsuleHeightA = 96.0f;     // the capsule's first size is the larger of these two
constexpr float CapsuleHeightB = 88.0f;
constexpr float CapsuleRadius = 42.0f;
constexpr float CatchPullDistance = 50.0f;  // also the root offset's first placement (0, A, 0)
constexpr float RootOffsetB = 30.0f;        // the root offset's second placement (B, 0, 0)
constexpr float AheadMinimumDot = 0.5f;
constexpr float OverlayEpsilon = 1e-4f;
constexpr float ViewAngleMin = 60.0f;
constexpr float ViewAngleMax = 120.0f;
constexpr float ViewAngleOptionScale = 20.0f;
constexpr float ViewAngleOptionOffset = 10.0f;
constexpr float MovingSpeedSquared = 1.0f;  // also BodyCheckInterval (seconds)
constexpr float BodyCheckInterval = MovingSpeedSquared;
constexpr float StatIdleDelay = 3.0f;       // also KillerStatValue
constexpr float KillerStatValue = StatIdleDelay;
constexpr float KillerStatValueFlag17 = 6.0f;
constexpr float StatIdleRateCap = 2.0f;
constexpr float RegenerationRate = 0.02f;   // of MaxHealth per second
constexpr float OverlayBase = 0.5f;
constexpr float OverlayScale = 1.0f;
constexpr float OverlayFollowRate = 4.0f;
constexpr float LoopSoundThreshold = 0.05f;
constexpr float HeadVolumeOffset = 10.0f;
constexpr float CatchFactorA = 0.5f;
constexpr double CatchFactorD = 0.9;
constexpr float CatchFactorF = 0.9f;
constexpr float DeathTimerRate = 0.5f;      // also CatchPlacementTime
constexpr float CatchPlacementTime = DeathTimerRate;
constexpr float DeathTraceDistance = 500.0f;
constexpr float LoopSoundFadeTime = 0.5f;
constexpr float ControllerRetireTime = 2.0f;
constexpr float FallSpeedThreshold = 1000.0f;
constexpr float FallDamageScale = 0.1f;
constexpr float FallDamageExponent = 2.0f;
constexpr float SaveReductionA = 0.25f;     // under save flag 4 (flag 3 gives 0.5)
constexpr float BodyTraceDistance = 1000.0f;
constexpr float MainPlayerRestHeight = 70.0f;
constexpr float OtherRestHeight = 120.0f;
constexpr float HeldStateSeconds = 2.0f;
constexpr float FreeLookYawLimit = 90.0f;
constexpr float PairViewCosine = 0.5f;      // the paired interaction's view cone
constexpr float PairSweepRadius = 10.0f;
constexpr float PairRearCosine = -0.5f;     // behind the partner below this
constexpr float PairCost = 10.0f;           // of the initiator's movement stat; the second under save flag 17
constexpr float PairCostFlag17 = 20.0f;
constexpr float AiPairStat = 5.0f;
constexpr float HitGradeT1 = 20.0f;         // grade thresholds (the third is 0.5)
constexpr float HitGradeT2 = 5.0f;
constexpr float HitGradeT4 = 0.1f;
constexpr float MarkerCountdownReset = 15.0f;
constexpr float EngageCost = 10.0f;
constexpr float EngageCostFlag17 = 20.0f;
constexpr float CaughtStatFactor = 5.0f;
constexpr float SurfaceInputScale = 1.0f;   // k: the surface mode's move input per axis unit
constexpr float SurfacePitchMin = -80.0f;   // the surface mode's pitch clamp
constexpr float SurfacePitchMax = 80.0f;
constexpr float DisabledYawMin = -100.0f;   // the disabled character's view window against its body
constexpr float DisabledYawMax = 100.0f;
constexpr float SwimSurfaceHead = 20.0f;    // the head height above the view at the water's surface
constexpr float DirectionalJumpForward = 0.5f;  // a move less forward than this dodges instead
constexpr float InteractionPointDistance = 200.0f;  // the interaction point's reach when none is given
constexpr float InteractionPointLift = 2.0f;        // off the surface it meets
constexpr uint8_t OwnSaveKey = 20;                  // the save flag every character kind keeps for itself
constexpr float MarkSpacingFactor = 1.0f;           // of TuningFloatC: the least distance between marks
constexpr float MarkRoll = 90.0f;
constexpr float MarkOffset = 1.0f;                  // along the direction, off the surface
constexpr float MarkFadeDelay = 10.0f;
constexpr float MarkFadeTime = 5.0f;
constexpr float MarkSizeFloor = 40.0f;              // marks shrink by 2 each down to this
constexpr float MarkDepth = 20.0f;
constexpr float CollectedPopupSeconds = 3.0f;
constexpr float StowCooldown = 1.0f;
}  // namespace CharacterTuning

class GameCharacter : public Character, public CharacterMotionQueries {
  GW_CLASS_FLAGS(GameCharacter, Character, 0x10000000u)

 public:
  GameCharacter();
  // For subclasses that move with a motion class of their own (a CharacterMotionComponent subclass).
  explicit GameCharacter(MovementClassChosen motionClass);

  static inline const ScriptEvent<void()> CharacterDied{"CharacterDied"};
  static inline const ScriptEvent<void()> MarkerCountdownExpired{"MarkerCountdownExpired"};
  static inline const ScriptEvent<void(int32_t)> FlagBitCleared{"FlagBitCleared", {"Bit"}};
  static inline const ScriptEvent<void(bool, float)> BodyPhysicsRequested{"BodyPhysicsRequested", {"Flag", "Value"}};

  // Fixed names (ours).
  static NameValue ViewPointSocketName();   // the mesh socket the view point is taken from
  static NameValue StateSocketName();       // where the state component sits on the mesh
  static NameValue AttachedSocketName();    // where the socket-attached part sits on the mesh
  static NameValue DeathProfileCheck();
  static NameValue DeathProfileSet();
  static NameValue RagdollProfile();
  // The keyed event of the local player's control that a feedback hit plays.
  static NameValue FeedbackEventName();
  // The hub meter that counts the computer-controlled creatures a player killed.
  static NameValue CreatureKillMeterName();
  static NameValue BodyPointName(int32_t index);  // 1..8

  // --- Fields, in member order
  WeakObjectPtr<ObjectBase> NavigationQueryFilter;
  bool IgnoreDamage = false;
  float RestorableValue = 0.02f;
  int32_t RestorableValueExtra = 0;
  bool BodyFreezeOnRest = true;
  bool MeterOnActionEnabled = true;
  WeakObjectPtr<AnimationAsset> RiddenObject;
  NameValue RiddenStartName;
  float RiddenPlayRate = 1.0f;
  bool ScriptFlagA = false;
  bool ScriptFlagB = false;
  bool PlayerSideFlag = false;
  bool IsDisabled = false;
  bool NotExemptAtStart = false;
  bool UntargetedAtStart = false;
  WeakObjectPtr<ObjectBase> CarrierObject;
  CharacterTuningRecord Tuning;
  ClassRecord* GaugeClass = nullptr;
  float RepeatInterval = 0.0f;
  float LastRepeatTime = 0.0f;
  float LastMovedTime = 0.0f;
  uint8_t HitGrade = 0;
  float LastLinkTime = 0.0f;
  bool ScriptFlagC = false;
  ClassRecord* FallDamageType = nullptr;
  PlacedComponent* StateComponent = nullptr;  // owned sub-object; destroyed and cleared at death
  ActorComponent* AuxComponentB = nullptr;  // owned sub-object
  bool ScriptFlagD = false;
  bool ScriptFlagE = false;
  bool ScriptFlagF = true;
  int32_t CharacterKind = 0;
  std::vector<ClassRecord*> AcceptedClasses;
  WeakObjectPtr<SoundAsset> LoopSound;
  WeakObjectPtr<SoundAsset> HurtSound;
  WeakObjectPtr<SoundAsset> HurtSoundInVolume;
  AudioComponent* LoopSoundPlayer = nullptr;  // owned: made by PlaySoundInSlot
  AudioComponent* HurtSoundPlayer = nullptr;  // owned: made by PlaySoundInSlot
  float ViewAngleOffsetA = 0.0f;
  float ViewAngleOffsetB = 0.0f;
  float ViewAngleOffsetC = 0.0f;
  float TuningFloatA = 0.6f;
  float TuningFloatB = 0.5f;
  bool DeathTimerEnabled = true;
  bool ScriptFlagG = false;
  bool IsTargetable = false;
  bool IsHeld = false;
  float TurnRate = 45.0f;
  bool ScriptFlagH = false;
  float LookUpRate = 45.0f;
  float SpeedScale = 1.0f;
  bool ScriptFlagI = false;
  float WalkSpeed = 510.0f;
  bool ScriptFlagJ = false;
  ActorComponent* HeldObjects = nullptr;  // owned sub-object
  bool ScriptFlagK = false;
  float MaxHealth = 1000.0f;
  float CatchScaledValue = 0.5f;
  float MovementStatLimit = -1.0f;
  bool IsCaught = false;
  bool ScriptFlagL = false;
  float ContactCooldown = 0.0f;
  WeakObjectPtr<Actor> FollowedActor;
  WeakObjectPtr<Actor> ZoneActor;
  WeakObjectPtr<ObjectBase> ScriptObjectRef;
  bool InteractionActive = false;
  // The state component this character would use now: the best of the control's nearby entries
  // for its view, written by the components' updates (null while none is).
  WeakObjectPtr<ObjectBase> CurrentStateComponent;
  ObjectBase* GetCurrentStateComponent() const { return CurrentStateComponent.Get(); }
  bool RunInputHeld = false;
  // What a checkpoint shows and blends while the character rests at it, and whether it does.
  float CheckpointDisplayValue = 0.0f;
  uint8_t AtCheckpoint = 0;
  bool AlternateMovement = false;
  // The AI control that last held the character: it takes the character back when a player
  // lets it go, unless it has gone meanwhile.
  WeakObjectPtr<Controller> AiController;
  bool InRunLevel = false;
  bool IsLocallyControlled = false;
  uint32_t CharacterFlagBits = 0;
  bool BodyPhysicsOn = false;
  float TuningFloatC = 100.0f;
  std::vector<Vector3> MarkPoints;
  PlacedComponent* SocketAttachedComponent = nullptr;  // owned sub-object; destroyed and cleared at death
  float MarkerCountdown = -1.0f;
  Vector3 StartLocation;
  ViewPointComponent* ViewComponent = nullptr;  // owned sub-object
  PlacedComponent* RootOffsetComponent = nullptr;  // owned sub-object
  float Health = 1000.0f;
  float DamageMultiplier = 1.0f;
  bool ScriptFlagM = false;
  // A visiting character (GameCharacterVariantD) may pick this one as a visit target.
  bool IsVisitable = true;
  float MovementStat = 0.0f;
  int32_t ControlCount = 0;
  float MovementStatBonus = 0.0f;
  bool MovementStatActive = true;
  ActorComponent* AuxComponentA = nullptr;  // owned sub-object
  ::SensingComponent* SensingComponent = nullptr;  // owned sub-object
  int32_t CharacterState = 0;
  float OverlayCountdown = 0.0f;
  float OverlayInterval = 1.0f;
  bool OverlayActive = false;
  float OverlayFade = 0.0f;
  float OverlayTimeLeft = -1.0f;
  bool GaugeSuppressed = false;
  std::vector<WeakObjectPtr<ObjectBase>> AttachedObjects;
  WeakObjectPtr<MaterialVariant> OverlayMaterial;
  MutableMaterial* OverlayMaterialInstance = nullptr;  // owned: made with this character as owner
  WeakObjectPtr<MaterialVariant> WarpMaterial;
  MutableMaterial* WarpMaterialInstance = nullptr;  // owned: made with this character as owner
  bool WarpActive = false;
  float WarpProgress = 0.0f;
  float WarpDuration = 0.0f;
  WeakObjectPtr<Actor> WarpTarget;
  Vector3 WarpOffset;
  Vector3 WarpStartLocation;
  WeakObjectPtr<MaterialVariant> DamageOverlayMaterial;
  TimedCharacterHandle* DamageOverlay = nullptr;  // owned: made inside this character
  WeakObjectPtr<Actor> GaugeActor;
  uint8_t ShotStage = 0;  // the charged shot's stage while one is held
  float RegenerationThreshold = 0.3f;
  TimerHandle LookAtTimer;
  TimerHandle BodyCheckTimer;
  WeakObjectPtr<ObjectBase> LastMarkedBy;
  // The value-blend zones move ZoneBlendValue toward their value (less ZoneBlendOffset unless
  // the zone is absolute) while ZoneBlendEnabled is set.
  uint8_t ZoneBlendEnabled = 0;
  float ZoneBlendOffset = 0.0f;
  float ZoneBlendValue = 0.0f;
  WeakObjectPtr<ObjectBase> SoleDamager;
  WeakObjectPtr<CharacterMotionComponent> CachedMotionComponent;
  // The ProgramContext (read through the central access), taken at start of play.
  WeakObjectPtr<ObjectBase> ProgramSession;
  float BaseViewAngle = 0.0f;
  bool TickHookEnabled = true;
  bool PoseLocked = false;
  WeakObjectPtr<Actor> LookAtTarget;
  float LookAtSpeed = 3.0f;
  // The prompt component's fade weight on its character (its Fade x 5.0: 0 closed, 5.0 fully open),
  // for the animation and scripts to read.
  float PromptFadeWeight = 0.0f;
  bool InputGateA = true;
  bool LookInputBlocked = false;
  bool TurnInputBlocked = false;
  bool InputGateD = false;
  bool MotionFlagCopy = false;
  bool ScriptFlagO = false;
  TimerHandle DeathTimer;
  uint8_t PendingActionCode = 0;
  TimerHandle PendingActionTimer;
  TimerHandle HeldStateTimer;
  float SavedMotionSpeed = -1.0f;
  float DefaultWalkSpeed = 510.0f;
  float SavedRestorableValue = 0.0f;
  // The object path of the mesh a character class file gives its kind (sockets, body points),
  // loaded onto the mesh part when the character is placed.
  WideText BodyMesh;

  // --- Flag word: bit n counts from 1 and wraps modulo 32.
  void SetCharacterFlagBit(uint32_t n);
  void ClearCharacterFlagBit(uint32_t n);
  // Every bit of the mask is set in the low byte (a zero mask: true).
  bool HasCharacterFlagBits(uint8_t mask) const;
  virtual void ClearFlagBitNotify(int32_t n);
  virtual void ReapplyFlagBits();
  virtual void ApplyFlagBit(uint32_t mask) { (void)mask; }

  // --- What the motion part and the animation logic read of the character
  bool IsRunInputHeld() const override { return RunInputHeld; }
  float GetWalkSpeed() const override { return WalkSpeed; }
  bool IsDisabledForMotion() const override { return IsDisabled; }
  float GetHealthForMotion() const override { return Health; }
  bool IsLocallyControlledCharacter() const override { return IsLocallyControlled; }
  // ScriptFlagB is the script's switch that holds the animation's movement speed at 0 (our
  // choice of the flag: no other behaviour reads it).
  bool IsMovementSuppressed() const override { return ScriptFlagB; }
  PlacedComponent* GetViewComponentForMotion() const override { return ViewComponent; }

  // --- Queries
  virtual bool IsAlive() const { return Health > 0.0f; }
  // Its own consent to use objects (asked after the state component's own tests); every kind of
  // character consents.
  virtual bool MayUseObjects() const { return true; }
  // The motion component when it is a CharacterMotionComponent (cached on the first success).
  CharacterMotionComponent* GetCachedMotionComponent();
  // The controller is a LocalPlayerControl that passes its activity test.
  bool IsControlledByActivePlayer() const;
  // PoseLocked, or the animation logic reports itself locked.
  bool IsPoseLocked() const;
  // The mesh point names of the animation logic: false / nothing without a CharacterAnimationLogic.
  bool HasAnimationPointName(NameValue name) const;
  void SetAnimationPointNames(const DynamicArray<NameValue>& names, bool on);
  float GetSpeedScaled() const;
  Transform GetViewPointTransform() const override;
  Vector3 GetViewPointLocation() const;
  Vector3 GetFootLocation() const override;
  // The free-look limits of the pitch and of the yaw.
  virtual float GetFreeLookLimit() const { return CharacterTuning::ViewAngleMin; }
  virtual float GetFreeLookYawLimit() const { return CharacterTuning::FreeLookYawLimit; }
  // The live, (unless includeUntargetable) targetable character ahead that lies most nearly in
  // the view direction (a dot above AheadMinimumDot); the earlier hit wins a tie.
  virtual GameCharacter* FindCharacterAhead(float radius, float length, bool includeUntargetable);
  bool IsHeadInFlaggedVolume() const;
  void SetCharacterFloat96C(float value) { ContactCooldown = value; }

  // --- Start of play, control, per frame
  void OnControllerAssigned(Controller* controller) override;
  void OnControllerRemoved() override;
  void Tick(float deltaSeconds) final { TickAlive(deltaSeconds); }
  virtual void TickAlive(float deltaSeconds);
  void UpdateMovementStat(float deltaSeconds);
  virtual float GetMovementStatRemaining() const;
  void AdjustMovementStat(float amount, bool set);
  virtual float GetViewAngle() const;
  virtual float GetLoopSoundLevel() const;
  void RequestBodyPhysics(bool flag, float value);
  TimedCharacterHandle* CreateTimedCharacterHandle(MaterialVariant* material, ViewPointComponent* viewComponent,
                                                   float level);
  static void SetClampedLevel(TimedCharacterHandle* handle, float level);
  virtual void PlaySoundInSlot(AudioComponent*& slot, SoundAsset* sound, bool fadeOld, bool onlyForLocalPlayer);

  // --- Damage
  float TakeDamage(float amount, const DamageEvent& event, Actor* instigatorController, Actor* causer) override;
  float CharacterTakeDamage(float damage, const DamageEvent& event, Actor* instigator, Actor* causer);
  void OnLanded(const HitResult& hit, float verticalSpeed) override;
  virtual void SetDamageReductionFromSave(bool enabled);

  // --- The body after death
  void OnDeathTimer();
  void EnableMeshPhysicsOnDeath();
  void CheckBodyRestingOnGround();
  virtual void ResetControlOnDeath();
  // Set while the reset runs from this character's own removal: a computer controller is then
  // left standing, as what removes the character may be that controller's own step.
  bool DeferControllerRemoval = false;

  // --- Hooks for subclasses and script (empty here)
  virtual void InteractionInput(bool flag) { (void)flag; }
  virtual void StopCurrentAction() {}
  virtual bool CanInteractNow() const { return true; }
  // Whether a staged take of this character completes at once even while the active player
  // drives it. Our choice: no character allows it; the player's own character walks up itself.
  virtual bool AllowsTakeAtOnce() const { return false; }
  virtual void OnDeathStarted() {}
  virtual void OnDeathFinished() {}
  // The character's own state component, bound at the start of play outside the menus: its
  // release reaches the signal hook, its activation the named hook (both with the component).
  virtual void OnStateComponentSignal(ObjectBase* component) { (void)component; }
  virtual void OnStateComponentNamedEvent(ObjectBase* component) { (void)component; }
  static inline const ScriptEvent<void()> CaughtStateEntered{"CaughtStateEntered"};
  virtual void EnterCaughtState();
  // The caught player has been placed in front of the character that caught it.
  virtual void OnCatchPlacementDone() {}
  // A holding character reached the end of its hold trail and lets the held one go.
  virtual void OnHoldArrival() {}
  // Back to flying under the local player's input (the timer a let-go hold starts runs it).
  void RestoreControlCallback();
  // The character leaving the world (CharacterControlRestore.cpp): the runtime ends it, and when
  // the local player's control had it, the current level starts again (kRestartFallbackLevel
  // when the level has no name).
  void OnOutOfWorld(ClassRecord* damageType) override;
  void RestartLevelOnEnd(ClassRecord* damageType);
  static constexpr const char16_t* kRestartFallbackLevel = u"Hub";  // our choice: the hub level
  // A blow that carries the character off: launched away from the attacker, horizontally, at the
  // strength as speed (CharacterControlRestore.cpp).
  virtual void ReactToHit(Actor* attacker, float strength);
  float SpawnTime = 0.0f;  // world seconds at the character's start of play
  // What a chasing controller compares with its limit: above it, it stops pursuing the character.
  // An ordinary character never escapes a chase this way (0).
  virtual float GetChaseQuery() const { return 0.0f; }
  virtual void OnViewUpdated(bool isLocallyControlled) { (void)isLocallyControlled; }
  virtual void OnPlayStartHook() {}
  virtual void OnDefeated() {}
  // A notice of the global notice list (GlobalNoticeList.h).
  virtual void OnGlobalNotice() {}
  // At the end of start of play: a character with ScriptFlagA or PlayerSideFlag whose name the
  // local player's control has recorded destroys itself.
  virtual void RemoveIfRecordedByPlayer();
  // Switching on while disabled stops the current action first.
  virtual void SetInteractionActive(bool value);
  virtual void TickHook(float deltaSeconds) { (void)deltaSeconds; }
  virtual void TickStep(float deltaSeconds) { UpdateMovementStat(deltaSeconds); }
  virtual void OnFlagBitCleared(int32_t bit, int32_t extra) { (void)bit, (void)extra; }
  // An NPC controller that tells the characters it tests as targets noticed this one.
  virtual void OnNoticedByController(Controller* controller) { (void)controller; }
  // Whether this character refuses to be acted on by a computer-controlled character right now;
  // the character classes that can refuse override it.
  virtual bool VetoesBeingActedOn() const { return false; }
  // The code script shows for the character's kind: 1 -> 15, 2 -> 14, 3 -> 16, any other -> 11.
  int32_t GetCharacterKindCode() const;
  // The run axis: the run state follows the axis being above 0, changed only when that flips
  // (ScriptFlagO latches the last state).
  void RunAxis(float value);
  // The walk speed, of the character and of its motion component (nothing without one).
  void SetWalkSpeed(float value);
  // Set: the character's NPC controller calls OnLogicResumed when its suspension ends.
  bool NotifyOnLogicResumed = false;
  virtual void OnLogicResumed(float value) { (void)value; }

  // --- Player input (CharacterInput.cpp): the bindings a player's control asks the character
  // for, and the handlers of move, look and turn.
  static inline const ScriptEvent<void(int32_t)> DirectionalJumpRequested{"DirectionalJumpRequested", {"Direction"}};
  void SetUpPlayerInput(InputComponent* input) override;
  void MoveForwardAxis(float value);
  void MoveRightAxis(float value);
  void LookUpRateAxis(float value);
  void RiseAxis(float value);
  void ToggleRunAction() { SetInteractionActive(!InteractionActive); }
  void JumpAction();
  virtual void AddLookUpInput(float value);
  virtual void AddTurnInput(float value);
  virtual void AddMoveInput(const Vector3& direction, float scale, bool force);
  // The character's two action operations (the Grab action's press and release).
  virtual bool OnGrabPressed(uint8_t kind) {
    (void)kind;
    return false;
  }
  virtual bool OnGrabReleased(uint8_t kind) {
    (void)kind;
    return false;
  }

  // --- Small operations (CharacterOperations.cpp)
  static inline const ScriptEvent<void(NameValue)> HitGraded{"HitGraded", {"Other"}};
  static inline const ScriptEvent<void(ObjectBase*)> EngagedByCharacter{"EngagedByCharacter", {"Other"}};
  static inline const ScriptEvent<void(int32_t)> ReactionTriggered{"ReactionTriggered", {"Argument"}};
  static inline const ScriptEvent<void(bool)> GaugeSuppressionChanged{"GaugeSuppressionChanged", {"Suppressed"}};
  static NameValue AnimationEventNameD() { return NameValue("AnimationEventD"); }
  static NameValue AnimationEventNameE() { return NameValue("AnimationEventE"); }
  // Ignored for an untargeted player; a local control's character-state handlers hear it first.
  void SetCharacterState(int32_t value);
  void SetLastMarkedBy(ObjectBase* object) { LastMarkedBy = object; }
  // The target is looked at with the speed; a positive duration clears it again by its timer.
  void SetLookAtTarget(Actor* target, float speed, float duration);
  virtual void ClearLookAtTarget() { LookAtTarget = nullptr; }
  // The character's state bits, look point and rotation, and linked object, which the game's
  // rules write.
  uint32_t StateBits = 0;
  Vector3 LookPoint;
  uint8_t HasLookPoint = 0;
  Quaternion LookRotation;
  uint8_t HasLookRotation = 0;
  WeakObjectPtr<ObjectBase> LinkedObject;
  void SetCharacterStateBits(int32_t bits) { StateBits |= static_cast<uint32_t>(bits); }
  void ClearCharacterStateBits() { StateBits = 0; }
  void SetCharacterLookPoint(Vector3 point) {
    LookPoint = point;
    HasLookPoint = 1;
  }
  void SetCharacterLookRotation(const Quaternion& rotation) {
    LookRotation = rotation;
    HasLookRotation = 1;
  }
  void SetCharacterLinkedObject(ObjectBase* object) { LinkedObject = object; }
  void SetPendingActionCode(uint8_t code);
  uint8_t GetPendingActionCode() const { return PendingActionCode; }
  ::SensingComponent* GetSensingComponent() const { return SensingComponent; }
  bool IsHeldStill();
  void RaiseAnimationEvent(NameValue name, ObjectBase* object);
  void RaiseAnimationEventD() { RaiseAnimationEvent(AnimationEventNameD(), this); }
  void RaiseAnimationEventE() { RaiseAnimationEvent(AnimationEventNameE(), this); }
  virtual void LeaveCaughtState();
  virtual void LeaveCaughtStateKeepingStat();
  virtual void ClearCaughtState() { IsCaught = false; }
  // Every live character of the context's world runs its start-of-play hook again.
  static void ForEachCharacterInWorld(ObjectBase* context);
  // The grade of a physical hit (5 at or above HitGradeT1, 4 above HitGradeT2, 3 from 0.5, 2 from
  // HitGradeT4, else 1) unless one is given; the other character notes the hit.
  void GradeHit(ObjectBase* other, float impulse, uint8_t grade);
  // Another character engaged this one: an active main player costs an enabled engager its stat.
  virtual void OnEngagedByCharacter(ObjectBase* other);
  // One reaction per MarkerCountdownReset seconds; every call restarts the countdown.
  virtual void TriggerReactionCooldown(int32_t argument);
  // Status 1 shows the gauge (none while suppressed), status 2 sets flag bit 1; both end here.
  virtual bool StartNumberedStatus(uint8_t kind);
  virtual bool EndNumberedStatus(uint8_t kind);
  void SetGaugeSuppressed(float value);

  // --- View effects of the local player's character (ViewEffects.cpp): the overlay re-captures
  // the scene every OverlayInterval and fades between captures; the warp shows what a capture at
  // the target sees and at its end moves the character there (in place when the target is gone).
  // Both run on the local control's scene capture and advance in the per-frame step.
  WeakObjectPtr<SceneCapturePart> CachedRenderObject;
  SceneCapturePart* GetCaptureComponent();
  void StartOverlayEffect(float duration);
  void StopOverlayEffect();
  void StartWarpView(Actor* target, float duration);
  void UpdateViewEffects(float seconds);
  static NameValue EffectTextureName() { return NameValue("CaptureTexture"); }
  static NameValue EffectFadeName() { return NameValue("Fade"); }
  static NameValue EffectProgressName() { return NameValue("Progress"); }

  // --- Pairs, rides and sensing (the player-side classes build on these)
  // Paired interaction (PairedInteraction.cpp): the veto a player-steered initiator asks, and each
  // side's role (0 initiator, 1 partner).
  static inline const ScriptEvent<void(ObjectBase*, GameCharacter*, int32_t, bool)> PairedInteractionStarted{
      "PairedInteractionStarted", {"Other", "Initiator", "Direction", "Partner"}};
  virtual bool CanPairWith(GameCharacter* partner) const { return partner != nullptr; }
  virtual void BeginPairedRole(uint8_t role, GameCharacter* other) { (void)role, (void)other; }
  bool TryStartPairedInteraction(ObjectBase* other);
  // Links (CharacterLinks.cpp): the ridden animation again, the attached objects (owned: a null
  // object empties the list and destroys them last first), the followed actor and the carrier.
  void ReenterRiddenObject(NameValue startName);
  void AddAttachedObject(ObjectBase* object) { AttachedObjects.push_back(object); }
  void RemoveOrClearAttachedList(ObjectBase* object);
  void SetFollowedActor(Actor* actor);
  void SetCarrierObject(ObjectBase* object) { CarrierObject = object; }
  // The pair link (CharacterPairLink.h): set while a link holds this character as its first; the
  // factor grows and the counter counts at each pairing as the second.
  bool PairedInLink = false;
  float PairLinkFactor = 1.0f;
  int32_t PairLinkCount = 0;
  static inline const ScriptEvent<void(uint8_t)> PairLinkStateChanged{"PairLinkStateChanged", {"State"}};
  static inline const ScriptEvent<void(float)> PairLinkMeterShown{"PairLinkMeterShown", {"Meter"}};
  static inline const ScriptEvent<void(float)> PairLinkReaction{"PairLinkReaction", {"Value"}};
  static inline const ScriptEvent<void(GameCharacter*)> PairLinkBegun{"PairLinkBegun", {"Other"}};
  // The link's meter display, the seized character's reaction to a refused start, and the first
  // character's own start of a pairing: script shows them.
  virtual void ShowPairLinkMeter(float meter) { PairLinkMeterShown.Raise(this, meter); }
  virtual void ReactToPairLink(float value) { PairLinkReaction.Raise(this, value); }
  virtual void BeginPairLink(GameCharacter* other) { PairLinkBegun.Raise(this, other); }
  // Another character acted on this one (grabbed, threw or paired with it); the classes that keep
  // track of it override this.
  virtual void NoteInteractingCharacter(GameCharacter* other) { (void)other; }
  // Whether the sensing of the world's AI may report this character (the game's sensing handlers
  // ask it of each sensed character). Every character may be sensed; a class that hides in some
  // state answers for itself.
  virtual bool CanBeSensed() const;
  // Stops riding: the ridden animation ends and the character stands where the mesh's ride
  // socket (RideSocketName) puts it; nothing while it rides nothing.
  void LeaveRiddenObject();
  static NameValue RideSocketName();
  // Another character holds this one (held set), or an object in hand does: IsHeld until
  // HeldStateTimer fires after HeldStateSeconds; a holder is the only one whose damage counts.
  virtual void BeginHeldState(bool held, GameCharacter* holder);
  void EndHeldState() { IsHeld = false; }
  // The death sequence on its own, without a hit (no causer): what the damage intake runs when
  // health runs out. A debug command ends a character this way.
  void RunDeath();

  // --- Small queries and reactions (CharacterQueries.cpp)
  static inline const ScriptEvent<void(Actor*, float)> Touched{"Touched", {"Other", "Amount"}};
  // Nothing while held or following; the holding component finishes its pending steps first.
  virtual void OnTouchedBy(Actor* other, float amount);
  virtual bool HasRepeatIntervalPassed() const;
  bool HasRepeatIntervalPassedIdle() const { return HasRepeatIntervalPassed() && !InteractionActive; }
  // The object's class is, or derives from, a GameCharacter class of AcceptedClasses.
  bool IsOfAcceptedClass(const ObjectBase* object) const;
  bool IsLabelReady() const { return Health > 0.0f && MovementStatActive && StateComponent; }
  bool CanTargetForInteraction(const GameCharacter* other) const;
  virtual bool CanUseActionNow() const;
  virtual void DropHeldObjects();
  // The holding component lets go by the code (0: one by one, else it empties its queue); the
  // character ending play passes its reason.
  void ReleaseHeldAndForward(int32_t code);
  // The point the view meets within distance (InteractionPointDistance when 0 or less), along the
  // given direction or else the view's; lifted off a surface it hits. Always true.
  bool GetInteractionPoint(Vector3& out, const Vector3& direction, float distance) const;
  virtual void AddDownInput(float value) { AddMovementInput(Vector3::Up(), -value, false); }
  virtual void AddUpInput(float value) { AddMovementInput(Vector3::Up(), value, false); }
  ObjectBase* GetHeldObject() const;
  static bool IsNotPlayerMain(const ObjectBase* object);
  // The save flag the character's kind keeps for itself.
  virtual uint8_t GetOwnSaveKey() const { return CharacterTuning::OwnSaveKey; }
  bool HasOwnSaveFlag();
  bool HasOwnSaveFlagOrRun();
  // The local player's character is asked whether it would pair with this one.
  bool AskPlayerCharacterAbout();

  // --- Forwards, script natives and marks (CharacterForwarders.cpp)
  static inline const ScriptEvent<void(int32_t)> ActionReported{"ActionReported", {"Argument"}};
  // The keyed meter every reported action of a counted character adds one to.
  static NameValue ActionMeterName();
  float GetMotionSpeedValue();
  // The view component's first setting; the second is its tint, which turns its override on.
  void SetViewSettingA(float a, float b, float c, float d);
  void SetViewSettingB(float r, float g, float b, float a);
  bool IsAcceptedByGlobalFilter(const ObjectBase* object) const;
  float GetInputAxisValueA() const;
  float GetInputAxisValueB() const;
  static NameValue InputAxisNameA();
  static NameValue InputAxisNameB();
  void AssignTargetToController(GameCharacter* character);
  void ControllerHookA(ObjectBase* argument);
  void ControllerHookB(ObjectBase* object, float a, float b);
  void ControllerHookC();
  void ControllerFloatHookA(float value);
  void ControllerFloatHookB(float value);
  void ConfigureControllerMovement(bool forced);
  void TickPlayerControlState();
  void SetAnimationFloat(float value);
  void SetAnimationPointActive(NameValue name, bool on);
  void RaiseAnimationTripleEvent(NameValue name, ObjectBase* other, float value);
  virtual void ReportActionToMeter(int32_t argument);
  // Asks the NPC controller about the other character (while ScriptFlagJ is set).
  virtual bool AskControllerAboutCharacter(GameCharacter* other);
  // Stands up from a crouch, or crouches on the ground (the first crouch marks its hint).
  virtual void TogglePosture();
  // The pending action runs now (an AI's character only when it may stand where it is).
  bool ResumePendingAction();
  virtual void RunPendingAction(uint8_t code) { SetPendingActionCode(code); }
  // An animation notification of the character's mesh passed on (OwnerForwardingNotify): script
  // hears the three values through ForwardedNotifyEvent; answers that it was taken.
  static inline const ScriptEvent<void(int32_t, int32_t, int32_t)> ForwardedNotifyEvent{
      "ForwardedNotifyEvent", {"First", "Second", "Third"}};
  virtual bool ReceiveForwardedNotify(int64_t first, int64_t second, int64_t third) {
    ForwardedNotifyEvent.Raise(this, static_cast<int32_t>(first), static_cast<int32_t>(second),
                               static_cast<int32_t>(third));
    return true;
  }
  // A mark on a surface the body touched: none closer than the spacing to one before; each makes
  // the next smaller down to a floor.
  void LeaveBodyMark(const Vector3& location, const Vector3& direction, const DynamicArray<ObjectBase*>& marks);
  void PlaceStateComponentAt(Actor* other);

  // --- Collected objects (CollectedObjects.cpp): the local player's character keeps what it
  // collects in its control's two lists; CarriedSlots[0] is the last collected, [1] the last taken
  // out. Nothing happens without a LocalPlayerControl.
  static inline const ScriptEvent<void(ObjectBase*)> HeldObjectStowed{"HeldObjectStowed", {"Object"}};
  ActionRecord CarriedSlots[2];
  void SendActionRecordToAnimationLogic(ObjectBase* object, WideText message, int32_t value, const Rotation& rotation,
                                        const Vector3& location, uint64_t valueA, uint64_t valueB, bool raise);
  bool PlayMatchingActionRecord(NameValue tag, PlacedComponent* home, float delay, ObjectBase* extra);
  void StowHeldActionRecord();
  void ConsumeHeldActionRecord();
  void ResetAnimationLogicLinks(NameValue tag);
  DynamicArray<const ActionRecord*> CollectFirstBarRecords() const;
  DynamicArray<const ActionRecord*> CollectSecondBarRecords() const;
  static NameValue HeldActorSocketName();
  // A collected actor of another level with a component of this tag respawns: a copy takes its
  // place in hand and the component goes.
  static NameValue RespawnTag();
  static NameValue HeldComponentSocketName();
  // The tags the two segment bars count (the second also any record whose joined tags contain
  // SecondBarText).
  static NameValue BarTag(int32_t index);  // 0..5: A to F
  // The in-game display's first bar (unless disabled) and second bar show the two counts.
  void RefreshCollectedBars();
  // Told whenever the character's hands change what they carry (collect, take out, stow), with
  // its player control (null under any other controller); raises ControllerChanged for script.
  static inline const ScriptEvent<void(ObjectBase*)> ControllerChanged{"ControllerChanged", {"Controller"}};
  virtual void NotifyControllerChanged(Controller* controller);

  // --- Player-control forwards (CharacterForwarders.cpp): nothing unless the controller is a
  // LocalPlayerControl. A takes the character into the control's input, B takes it out.
  void NotifyPlayerControlA();
  void NotifyPlayerControlB();
  void ControllerHookD();
  // The socket part's vector parameter (SocketVectorName): the first vector while
  // UsesFirstSocketVector holds, else the second. Run when a controller comes or goes.
  virtual void UpdateSocketComponentVector();
  virtual bool UsesFirstSocketVector() const;
  static NameValue SocketVectorName();
  static const Vector3& FirstSocketVector();
  static const Vector3& SecondSocketVector();
  // Whether what the character holds may sweep for hits. On by default, so a held actor's own
  // sweep flag decides (no held actor sweeps unless it asks to).
  bool SweepsHeld = true;
  // Told of a thrown holdable that landed (every character, when the holdable asks for that) and
  // of one that hit this character; each raises its script event with the holdable.
  static inline const ScriptEvent<void(ObjectBase*)> HoldableLandedEvent{"HoldableLandedEvent", {"Holdable"}};
  static inline const ScriptEvent<void(ObjectBase*)> HitByHoldableEvent{"HitByHoldableEvent", {"Holdable"}};
  virtual void OnObjectLanded(ObjectBase* holdable) { HoldableLandedEvent.Raise(this, holdable); }
  virtual void OnHitByHoldable(ObjectBase* holdable) { HitByHoldableEvent.Raise(this, holdable); }

  // --- The named status effect (one at a time, shared with whoever reads it). Starting the one
  // that runs while its time is above 0 does nothing; another ends the running one first. One
  // that disables control switches an NPC controller's component off while it runs.
  struct StatusRecord {
    NameValue Name;
    float Time = 0.0f;
    int32_t DisablesControl = 0;
    WeakObjectPtr<ObjectBase> Causer;
  };
  std::shared_ptr<const StatusRecord> SharedStateRecord;
  void StartStatusEffect(NameValue name, float time, int32_t disablesControl, ObjectBase* causer);
  void EndStatusEffect();
  static NameValue DamageStatusName();  // the effect a hit of the immune damage class starts
  static inline const ScriptEvent<void(NameValue)> StatusEffectStarted{"StatusEffectStarted", {"Name"}};
  static inline const ScriptEvent<void(NameValue)> StatusEffectEnded{"StatusEffectEnded", {"Name"}};
  // Status 2's own step (with the two status-2 tuning values and 1); its answer goes out with
  // NumberedStatusTwoStarted. Ours: the base answers the first value, the status's seconds.
  virtual float StartStatusTwo(float seconds, float level, int32_t flag);
  static inline const ScriptEvent<void(float)> NumberedStatusTwoStarted{"NumberedStatusTwoStarted", {"Value"}};

  // --- The zone the character stands in: a TriggerZone its capsule overlaps (ZoneActor), null
  // once it leaves one (whichever it was).
  virtual void OnZoneEntered(Actor* other);
  virtual void OnZoneLeft(Actor* other);
  void OnCapsuleOverlapBegins(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
  void OnCapsuleOverlapEnds(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
  // A level left the character's world: unless it is the character's own level, the character is
  // locally controlled or the run rules hold, a character with no ground ahead any more goes back
  // to its StartLocation, and its NPC controller starts afresh.
  void RecoverFromFall(Level* level, World* world);

  // --- As the holder of a hold encounter (TunedActorB::Start reads these). The four tuning
  // values it hands the encounter (its resting distance, input damping, gaze speed and the
  // longest attention, seconds), whether its stare can fill the encounter's meter, and its hold
  // point: the offset in its own frame where the encounter stands. The defaults are the
  // encounter's own, so a plain holder leaves it as it is set; the hold point is the holder itself.
  float HoldDistance = 200.0f;
  float HoldInputDamping = 0.96f;
  float HoldGazeSpeed = 20.0f;
  float HoldAttentionSeconds = 5.0f;
  uint8_t HoldStareCapable = 1;
  Vector3 HoldPointOffset;
  // The holder's resolved byte: cleared when an encounter starts, set when it is resolved.
  uint8_t HoldResolved = 0;
  bool CanStareInHold() const { return HoldStareCapable != 0; }
  // The holder's own sequence of a hold encounter: 1 holding, 2 the stare won, 3 the player got
  // away or the holder's code ended it (script plays it).
  static inline const ScriptEvent<void(int32_t)> HoldSequenceStep{"HoldSequenceStep", {"Step"}};
  virtual void OnHoldSequenceStep(int32_t step) { HoldSequenceStep.Raise(this, step); }
  Vector3 GetHoldPoint() const { return GetLocation() + GetRotation().RotateVector(HoldPointOffset); }

 protected:
  // The runtime character's own intake, last step of every hit that is not refused.
  virtual float PassHitToRuntime(float damage, const DamageEvent& event, Actor* instigator, Actor* causer) {
    return Character::TakeDamage(damage, event, instigator, causer);
  }
  void OnConstruction(const Transform& transform) override;
  void OnStartPlay() override;
  void OnEndPlay(EndPlayReason reason) override;

 private:
  void RunDeathSequence(Actor* causer, const DamageEvent& event);
  void CountDeathInSaveData();
  void RecordPlayerFall();
  void EnterCaughtSequence();
  void StopCharacterTimers();
  // A dead body goes to the world's FallenBodyKeeper, which brings it to rest.
  void HandBodyToKeeper();
};

// Class and state tests of the characters. IsLocalPlayerControl: the object is a LocalPlayerControl
// (the game's control of the local player); IsRuntimePlayerController: any runtime player control.
bool IsLocalPlayerControl(const ObjectBase* object);
bool IsRuntimePlayerController(const ObjectBase* object);
// A player control, or a pawn a player control holds.
bool IsPlayerControlled(const ObjectBase* object);
// True for null; a main player character's IsDisabled; false for the untargeted and plain player
// classes and for an actor that carries the exemption tag (ExemptTag).
bool IsNotExemptCharacter(const ObjectBase* object);
NameValue ExemptTag();
// A PlayerCharacterMain that is not disabled.
bool IsPlayerMainActive(const ObjectBase* object);
bool IsUntargetedPlayerCharacter(const ObjectBase* object);

// The unit direction from the character's view to the point, against its view's forward, reaches
// the minimum cosine (a point at the view itself has no direction: only a cosine of at most 0).
bool IsPointWithinViewCone(const GameCharacter* character, const Vector3& point, float minimumCosine);
// Where the subject stands around the target: 0 in front, 1 behind, 2 or 3 at the sides (3 on
// the right); with frontHalf the whole front half-space counts as front.
uint8_t GetRelativeDirectionCode(const Actor* subject, const Actor* target, bool frontHalf);
