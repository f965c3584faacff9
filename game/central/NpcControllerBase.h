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

#include "runtime/ai/AiControl.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectRef.h"

class Actor;
class GameCharacter;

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
// Character flag bits (GameCharacter::CharacterFlagBits, counted from 1) that carry the
// stealth flag and the crouched-hidden posture.
constexpr uint32_t StealthFlagBit = 4;
constexpr uint32_t CrouchedHiddenFlagBit = 5;
}  // namespace NpcTuning

class NpcControllerBase : public AiControl {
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
  ObjectBase* LogicAsset = nullptr;
  float TargetSeenTime = 0.0f;
  Vector3 LastTargetLocation;
  float WaitTimeLeft = 0.0f;
  bool HeadingToPoint = false;
  bool Waiting = false;
  int32_t DropCounter = 0;
  float TargetCooldown = 0.0f;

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
  bool IsWithinSightRange(const Actor* other) const;
  void TrackPerceivedTarget(ObjectBase* object, const Vector3& location);

  void SetAlertMode(bool on);
  bool EnsureTargetMarker();
  void SetComponentActive(bool active);
  void SetTargetCooldown(float seconds);
  // Visits: the logic sends the controller to a point (an actor) and it waits there for a time.
  void StartVisit(ObjectBase* point, float radius, float waitSeconds);
  void SetWaitTime(float seconds);

  void Tick(float deltaSeconds) override;

 protected:
  void OnPossess(Pawn* pawn) override;
  // The alert mode changed (the character's alert events; subclasses hook them).
  virtual void OnAlertModeChanged(bool on) { (void)on; }

 private:
  GameCharacter* ControlledCharacter() const;
  void MoveMarkerTo(const Vector3& location);
  void TickVisit(float deltaSeconds);

  WeakObjectRef target_;
  WeakObjectRef marker_;
  float alertness_ = 0.0f;
  float suspensionTime_ = NpcTuning::NoSuspension;
  int32_t alertChanges_ = 0;
  bool alertMode_ = false;
  bool logicActive_ = true;
};
