#pragma once
// NpcControllerVariantA: the stalker's controller. It drives a PlayerCharacterVariantA through a
// fourteen-state machine: it patrols, searches, hides at HidingSpotActors, chases the local
// player's character, strikes and catches it, and leaves the level after three catches. Every
// state's enter, tick and exit is a virtual operation so that script can replace any of them.
// It keeps the base's perception, walks its speeds itself (keep speeds) and hears a little
// farther. Objects it points at are held weakly; one gone reads as none.
//
// States enter one another from their enter actions (a chase that cannot start searches, a
// search without a point patrols); the machine bounds such nesting, so a chain that keeps
// failing settles in the state it reached.
#include <cstdint>
#include <memory>

#include "core/BindingHandle.h"
#include "game/characters/ControllerStateMachine.h"
#include "game/characters/NpcControllerBase.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Transform.h"
#include "runtime/reflect/ScriptEvent.h"

class HidingSpotActor;
class PlayerCharacterVariantA;
class ShapeComponent;
struct HitResult;

namespace StalkerTuning {
// All ours (the behaviour leaves them to us).
constexpr float ReSightTime = 1.0f;          // a target seen this recently is chased
constexpr float StrikeMemory = 2.0f;         // a chase strikes only a target seen this recently
constexpr float NearDistance = 300.0f;
constexpr float ReChaseDistance = 600.0f;
constexpr float ReChaseTime = 2.0f;
constexpr int ReChaseRandom = 30000;         // of the raw rand() (0..32767)
constexpr float TurnAngle = 60.0f;
constexpr float TurnThreshold = 90.0f;
constexpr float TurnDoneAngle = 10.0f;
constexpr float StrikeTime = 1.5f;
constexpr float CatchTime = 2.0f;
constexpr float SpotReachDistance = 500.0f;
constexpr float MaximumSpotDistance = 2500.0f;
constexpr float PatrolLongTime = 20.0f;
constexpr int PatrolSearchRandom = 24000;    // first threshold (raw rand())
constexpr int PatrolSpotRandom = 16000;      // second threshold
constexpr int PatrolAfterSpotRandom = 8000;  // third threshold
constexpr float SearchAgainRate = 0.1f;      // x the time in state, against a random fraction
constexpr float RandomThreshold = 0.5f;
constexpr float AcceptanceRadius = 50.0f;
constexpr float ChaseAcceptanceRadius = 100.0f;
constexpr float ChaseQueryLimit = 0.5f;      // the chase query above which the pursuit pauses
constexpr float VisitReachDistance = 150.0f;
constexpr float BoostRampConstant = 1.0f;    // K of the boost test and of the chase multiplier
constexpr float BoostBase = 1.0f;            // the chase multiplier's constant
constexpr float BoostMultiplierCap = 2.0f;   // the multiplier never exceeds this
constexpr float SpecialFlagBoostTimeFactor = 0.5f;
constexpr float ReportQuietTime = 1.0f;
constexpr float ReportAngle = 45.0f;
constexpr float ReportDistance = 2000.0f;
constexpr float AheadAngle = 60.0f;
constexpr float FrontDot = 0.5f;
constexpr float SpotApproachRate = 2.0f;     // of the remaining distance per second
constexpr float AmbushTime = 6.0f;
constexpr float ReactionTime = 2.0f;
constexpr float ReactionFrontChance = 0.7f, ReactionBehindChance = 0.3f;
constexpr float WaitSeenTime = 1.0f;
constexpr float ShortPauseTime = 1.0f;
constexpr float WatchTime = 0.5f;
constexpr float FaceTime = 3.0f;
constexpr float FaceTurnAngle = 45.0f;
constexpr float HoldTime = 3.0f;
constexpr float BlendOutTime = 0.2f;
constexpr float PushStrength = 600.0f;
constexpr int32_t CatchesToLeave = 3;
inline const Vector3 EliminationPoint{5000.0f, 5000.0f, 5000.0f};
}  // namespace StalkerTuning

class NpcControllerVariantA : public NpcControllerBase {
  GW_CLASS(NpcControllerVariantA, NpcControllerBase)

 public:
  // The fourteen states in registration order (index 0 is state 1).
  static NameValue StateName(int32_t number);
  // The state number (1..14) of a name; 0 for none or another name.
  static int32_t StateNumber(NameValue name);
  // The meter filled from the third catch on.
  static NameValue CaughtMeterName();
  // Raised when a chase begins from the re-sight test, with the target.
  static inline const ScriptEvent<void(GameCharacter*)> TargetSpotted{"TargetSpotted", {"Target"}};
  // Raised once the leaving character stands at its exit point.
  static inline const ScriptEvent<void()> NotifyScriptNoArgs{"NotifyScriptNoArgs"};

  NpcControllerVariantA();

  float SpotOffset = 130.0f;
  float CloseSpotOffset = 80.0f;
  float MinimumSearchDistance = 400.0f;
  float SearchRadius = 1800.0f;
  float GiveUpTime = 5.0f;
  float NoticeDistance = 1000.0f;
  float RareStrikeChance = 0.02f;
  float SpotReactionChance = 1.0f;
  float SpeedBoostFactor = 0.2f;
  float BoostTimePerCatch = 35.0f;
  float WaitTime = 3.0f;
  float WalkSpeed = 80.0f;
  float LastCatchTime = 0.0f;
  float AttackRange = 250.0f;
  int32_t CatchCount = 0;
  int32_t ReservedInt = 0;
  bool SpotClaimed = false;
  bool HoldPointPending = false;
  float LastStrikeTime = 0.0f;
  float LastReportTime = 0.0f;
  Vector3 HoldPoint;
  // Made by the behaviour when it starts; none before.
  std::unique_ptr<ControllerStateMachine> StateMachine;
  WeakObjectRef ControlledVariantCharacter;
  WeakObjectRef CurrentSpot;
  WeakObjectRef PreviousSpot;
  WeakObjectRef VisitActor;
  Vector3 MovePoint;
  Rotation FacingRotation;

  float ReactionTimer = 0.0f;
  float LastPushTime = -1000.0f;
  // The current move request's id (0: none), for pausing it while turning.
  uint32_t MoveRequestId = 0;

  // --- Behaviour
  PlayerCharacterVariantA* GetControlledCharacter() const;
  HidingSpotActor* GetCurrentSpot() const;
  HidingSpotActor* GetPreviousSpot() const;
  void BuildStateMachine();
  void Tick(float deltaSeconds) override;
  void OnMoveFinished(uint32_t requestId, uint32_t result) override;
  void VisitActorNow(Actor* actor);
  void StartStateTwelve();
  void TakeSpot(HidingSpotActor* spot);
  void OnObjectReported(ObjectBase* character, ObjectBase* object);
  // Takes the stalker out of play: forgotten, moved to the elimination point and destroyed.
  void EliminatePlayerCharacter();
  // A touched actor: characters run by the AI are pushed away; the local player's only while leaving.
  void OnTouchedActor(Actor* other);
  NameValue GetCurrentStateName() const;
  NameValue GetPreviousStateName() const;
  void SetTransitionFlag(uint8_t value);
  float GetTimeInState() const;

  bool GoToState(NameValue name);
  bool GoToState(int32_t number) { return GoToState(StateName(number)); }
  bool InState(int32_t number) const;
  bool HasLiveTarget() const;
  bool IsBoostActive() const;
  float BoostMultiplier() const;
  float TimeSinceTargetSeen() const;
  float TimeSinceReport() const;
  void ResetCharacterAction();
  HidingSpotActor* FindNearestFreeSpot(const HidingSpotActor* excluded);
  Transform ChooseSpotSide(const HidingSpotActor* spot, const Actor* character) const;
  Vector3 GetSpotPoint(const HidingSpotActor* spot) const;
  Rotation GetFacingRotation(bool useCached) const;
  bool IsPointAhead(const Vector3& point) const;
  bool FindSearchPoint(const Vector3& origin, Vector3& out, float radius) const;
  float SignedAngleToFacing() const;

  // --- The 42 state actions, in the order 1, 14, 2, 3, 4, 5, 6, 7, 8, 9, 11, 10, 12, 13
  virtual void StartEnter(NameValue from);
  virtual void StartTick(float deltaSeconds);
  virtual void StartExit(NameValue to) { (void)to; }
  virtual void VisitEnter(NameValue from);
  virtual void VisitTick(float deltaSeconds);
  virtual void VisitExit(NameValue to) { (void)to; }
  virtual void IdleEnter(NameValue from);
  virtual void IdleTick(float deltaSeconds);
  virtual void IdleExit(NameValue to) { (void)to; }
  virtual void TurnEnter(NameValue from);
  virtual void TurnTick(float deltaSeconds);
  virtual void TurnExit(NameValue to);
  virtual void PatrolEnter(NameValue from);
  virtual void PatrolTick(float deltaSeconds) { (void)deltaSeconds; }
  virtual void PatrolExit(NameValue to) { (void)to; }
  virtual void GoToSpotEnter(NameValue from);
  virtual void GoToSpotTick(float deltaSeconds);
  virtual void GoToSpotExit(NameValue to) { (void)to; }
  virtual void FaceEnter(NameValue from);
  virtual void FaceTick(float deltaSeconds);
  virtual void FaceExit(NameValue to) { (void)to; }
  virtual void ChaseEnter(NameValue from);
  virtual void ChaseTick(float deltaSeconds);
  virtual void ChaseExit(NameValue to);
  virtual void SearchEnter(NameValue from);
  virtual void SearchTick(float deltaSeconds);
  virtual void SearchExit(NameValue to) { (void)to; }
  virtual void WaitAtSpotEnter(NameValue from);
  virtual void WaitAtSpotTick(float deltaSeconds);
  virtual void WaitAtSpotExit(NameValue to);
  virtual void CatchEnter(NameValue from);
  virtual void CatchTick(float deltaSeconds);
  virtual void CatchExit(NameValue to) { (void)to; }
  virtual void StrikeEnter(NameValue from);
  virtual void StrikeTick(float deltaSeconds);
  virtual void StrikeExit(NameValue to);
  virtual void HoldEnter(NameValue from);
  virtual void HoldTick(float deltaSeconds);
  virtual void HoldExit(NameValue to);
  virtual void LeaveEnter(NameValue from);
  virtual void LeaveTick(float deltaSeconds);
  virtual void LeaveExit(NameValue to) { (void)to; }

  // --- Scoring of the player-side character it drives
  // Set while the behaviour lets its character score.
  uint8_t ScoreReady = 0;
  // The behaviour's state name (none without a state machine): what the character's score test reads.
  NameValue GetDecisionState() const;
  // After a score: the state machine's transition flag clears and it goes to the scored state.
  void ScoreStep(NameValue scoredState);
  // Hands the controller a target outright: it becomes the target (the noticed character is
  // forgotten), the script flag is set, the chase state is entered and the actor it was to visit
  // is dropped.
  void AssignTarget(GameCharacter* character);

 protected:
  void OnStartPlay() override;
  void OnPossess(Pawn* pawn) override;

 private:
  // The controller's diagnostic texts go to the on-screen message facility (shown only where
  // screen messages are enabled).
  static void Diagnose(const std::u16string& text);
  // The three per-frame texts: each goes out only when it differs from the one it last sent and
  // at least a second after it, so they do not flood the messages at the frame rate.
  void DiagnoseEachFrame();
  std::u16string SentFrameText[3];
  float SentFrameTime[3] = {-1.0e9f, -1.0e9f, -1.0e9f};
  std::u16string StateText() const;
  float WorldTime() const;
  // The spot-or-strike choice several states share: 11 at a usable nearest spot, else 10 or 11.
  void StrikeOrCatch(bool rareByChance);
  // The controlled character's capsule ran into (or was run into by) another actor.
  void OnCharacterShapeHit(ShapeComponent* self, Actor* other, ShapeComponent* otherShape, const Vector3& impulse,
                           const HitResult& hit);
  BindingHandle TouchBinding;
  uint32_t RequestMove(const Vector3& point, float radius);
  uint32_t RequestMoveToTarget(Actor* goal, float radius);
};
