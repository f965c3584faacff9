#pragma once
// NpcControllerBase: the base of every controller that drives a computer-controlled character.
// On the runtime AI controller it adds perception and targeting: characters seen or heard
// through the character's sensing component may become the target, noises raise an alertness
// that decays every frame and switches the alert mode, a target that dies or goes away is
// dropped on the next frame, and target and points are written into the AiMemory under fixed
// keys for the decision logic to read. The logic can be suspended for a time.
//
// Every object the controller keeps (target, marker) is held weakly, so one destroyed while it
// is tracked or remembered reads as gone and is never dereferenced.
#include <cstdint>

#include "runtime/ai/AffiliationAgent.h"
#include "runtime/ai/AiControl.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/object/WeakObjectRef.h"

class Actor;
class GameCharacter;
class NavigationData;

namespace NpcTuning {
// The figures the controller runs on (ours unless noted).
constexpr float PairSearchRadius = 10000.0f;
constexpr float FlaggedSightRange = 200.0f;
constexpr float RangeSettingB = 1500.0f;
constexpr float HearingReactRange = 300.0f;
constexpr float SightScale = 0.8f;
// The "no suspension" value; any negative or non-finite time given is stored as it.
constexpr float NoSuspension = -1.0f;
constexpr float MinimumNoticedSpeed = 10.0f;  // a stealthy character slower than this goes unseen
constexpr float NoiseIncrement = 0.25f;
constexpr float AlertnessCap = 1.0f;
constexpr float AlertThreshold = 0.5f;
constexpr float CalmThreshold = 0.1f;
constexpr float DecayRate = 0.05f;            // alertness lost per second
constexpr float MinimumTargetAge = 0.0f;      // seconds a character must have been in play
constexpr float InvestigateA = 1.0f;          // the two figures handed to Investigate
constexpr float InvestigateB = 0.0f;
// Putting the character back on the navigation: the projection box's height (its horizontal
// half size is 1000 x 1000) and how close the move counts as arrived.
constexpr float NavigationExtentHeight = 500.0f;
constexpr float NavigationAcceptanceRadius = 50.0f;
// CountAndDrop: calls beyond this drop an object entry ahead of the character, this far forward
// and up from its root.
constexpr int32_t DropCounterLimit = 66;
constexpr float DropForwardOffset = 100.0f;
constexpr float DropUpOffset = 50.0f;
// Character flag bits (GameCharacter::CharacterFlagBits, counted from 1) that carry the
// stealth flag and the crouched-hidden posture.
constexpr uint32_t StealthFlagBit = 4;
constexpr uint32_t CrouchedHiddenFlagBit = 5;
}  // namespace NpcTuning

class NpcControllerBase : public AiControl, public AffiliationAgent {
  GW_CLASS(NpcControllerBase, AiControl)

 public:
  // AiMemory keys.
  static NameValue TargetKey();
  static NameValue TargetLocationKey();
  static NameValue MarkerKey();
  static NameValue NearestCharacterKey();
  static NameValue NoticedCharacterKey();
  static NameValue VisitPointKey();
  static NameValue VisitRadiusKey();
  static NameValue AlertHoldKey();
  static NameValue MemoryObjectKeyA();
  static NameValue MemoryObjectKeyB();
  static NameValue MemoryObjectKeyC();
  static NameValue MemoryObjectKeyD();
  static NameValue PairPointKey();
  // The line written to the log when a controller starts play.
  static constexpr const char16_t* StartPlayText = u"NPC controller starts to play";

  NpcControllerBase();

  // --- Members and their defaults
  bool NotifySeenCharacters = false;
  float PairSearchRadius = NpcTuning::PairSearchRadius;
  float FlaggedSightRange = NpcTuning::FlaggedSightRange;
  float RangeSettingB = NpcTuning::RangeSettingB;
  float HearingReactRange = NpcTuning::HearingReactRange;
  bool SubclassFlag = false;
  float SightScale = NpcTuning::SightScale;
  bool KeepSpeeds = false;
  bool WaitingAtPoint = false;
  bool ScriptFlag = false;
  WeakObjectPtr<ObjectBase> LogicAsset;
  float TargetSeenTime = 0.0f;
  Vector3 LastTargetLocation;
  float WaitTimeLeft = 0.0f;
  bool HeadingToPoint = false;
  bool Waiting = false;
  int32_t DropCounter = 0;
  float TargetCooldown = 0.0f;
  // The side this controller is on for attitudes (255: no side, our choice).
  uint8_t Affiliation = 255;

  bool IsAlertMode() const { return alertMode_; }
  float GetAlertness() const { return alertness_; }
  void SetAlertness(float value) { alertness_ = value; }
  bool IsLogicActive() const { return logicActive_; }
  float GetSuspensionTime() const { return suspensionTime_; }
  // A negative or non-finite time means no suspension.
  void SetSuspensionTime(float seconds);
  // The target, or null once it is destroyed.
  GameCharacter* GetTarget() const;
  Actor* GetMarker() const;
  // Times SetAlertMode actually changed the mode (the alert events raised).
  int32_t GetAlertChangeCount() const { return alertChanges_; }

  // --- Perception and targeting
  virtual void ReactToCharacterAtPoint(ObjectBase* other, const Vector3& location, float volume);
  virtual void ReactToCharacter(ObjectBase* other);
  virtual bool TryAcquireTarget(ObjectBase* other, bool forced);
  virtual void ForgetTarget(bool resetAlertness);
  virtual void Investigate(ObjectBase* object, float a, float b) { (void)object, (void)a, (void)b; }
  virtual bool VetoCharacter(const GameCharacter* character) const { (void)character; return false; }
  // Remembers other under the noticed-character key unless the nearest character remembered is
  // a character at least as close.
  virtual void RememberNearestCharacter(ObjectBase* other);
  bool IsWithinSightRange(const Actor* other) const;
  void TrackPerceivedTarget(ObjectBase* object, const Vector3& location);

  // --- Hooks other objects call; the base gives them no behaviour. A false QueryA or VetoCharacter
  // means no objection.
  virtual bool QueryA() { return false; }
  // A TwoLimitObject alerts the controllers of characters near its owning actor.
  virtual void NoticeActor(Actor* actor) { (void)actor; }
  virtual void HookA() {}
  virtual void HookB() {}
  // A VolumeNpcNotifier reports the controlled character leaving or entering its volume.
  virtual void OnLeftVolume() {}
  virtual void OnEnteredVolume() {}
  virtual void HookFloatA(float value) { (void)value; }
  // An actor offers itself (after QueryA).
  virtual void OfferObject(ObjectBase* object) { (void)object; }
  virtual void HookC() {}
  virtual void HookFloatB(float value) { (void)value; }
  virtual void HookObject(ObjectBase* object) { (void)object; }

  // --- Logic and movement
  virtual void ActivateLogic();
  virtual void DeactivateLogic();
  // Puts a walking character that stands off the navigation back on it (forced: also a
  // character in any mode but falling).
  void ConfigureCharacterMovement(bool forced);
  bool IsOnNavigation() const;
  void StopMoving() { StopMovement(); }

  void SetAlertMode(bool on);
  bool EnsureTargetMarker();
  void SetComponentActive(bool active);
  void SetTargetCooldown(float seconds);
  // Visits: the logic sends the controller to a point (an actor) and it waits there for a time.
  void StartVisit(ObjectBase* point, float radius, float waitSeconds);
  void SetWaitTime(float seconds);
  // Counts calls (false resets); past DropCounterLimit each call drops an object entry ahead of
  // the character.
  void CountAndDrop(bool count);
  void SetMemoryObjectA(ObjectBase* object);
  void SetMemoryObjectB(ObjectBase* object);
  void SetMemoryObjectC(ObjectBase* object);
  void ClearMemoryObjectD();
  bool IsScriptFlagSet() const { return ScriptFlag; }
  void SetScriptFlag() { ScriptFlag = true; }
  void ClearScriptFlag() { ScriptFlag = false; }

  // --- Attitude and marker
  uint8_t GetAffiliation() const override { return Affiliation; }
  // True (friendly) for null or an object without a side; else the attitude hook's answer.
  bool GetAttitudeTowards(const ObjectBase* other) const;
  // The marker's location; zero without a marker.
  Vector3 GetMarkerLocation() const;

  void Tick(float deltaSeconds) override;

 protected:
  // The target slot takes the character; a new target is logged (an NPC took its target).
  void TakeTarget(WeakObjectRef& slot, GameCharacter* character);
  // The target slot itself (no tests, no alert): what an outright assignment sets.
  void SetTargetNow(GameCharacter* character) { TakeTarget(target_, character); }
  void OnStartPlay() override;
  void OnEndPlay(EndPlayReason reason) override;
  void OnPossess(Pawn* pawn) override;
  // The alert mode changed (the character's alert events; subclasses hook them).
  virtual void OnAlertModeChanged(bool on) { (void)on; }

 private:
  GameCharacter* ControlledCharacter() const;
  // The navigation the controlled pawn moves on; null without a pawn or navigation.
  const NavigationData* AgentNavigation() const;
  void MoveMarkerTo(const Vector3& location);
  void SetMemoryObject(NameValue key, ObjectBase* object);
  void TickVisit(float deltaSeconds);

  WeakObjectRef target_;
  WeakObjectRef marker_;
  float alertness_ = 0.0f;
  float suspensionTime_ = NpcTuning::NoSuspension;
  int32_t alertChanges_ = 0;
  bool alertMode_ = false;
  bool logicActive_ = true;
};
