#pragma once
// UntargetedPlayerCharacter: a character the AI never acts on; it counts as exempt and takes no
// damage. While the player controls it, it drops markers as it travels (one every MarkerSpacing
// of travelled distance, each spending MarkerCost of the budget); once the budget is spent the
// character is finished: it hands itself to the local player control once and destroys the
// actors that registered with it. A lethal hit spends the whole budget.
//
// Registered actors and the follow target are held weakly: one destroyed meanwhile is skipped.
#include <cstdint>
#include <vector>

#include "game/characters/GameCharacter.h"

class CharacterRegistry;
class PathPart;
class TunedActorB;

class UntargetedPlayerCharacter : public GameCharacter {
  GW_CLASS(UntargetedPlayerCharacter, GameCharacter)
 public:
  // Ours: the budget one marker spends, the pull toward the follow target, and the figures of the
  // drop-point search (its probe ahead, how far down it looks, how high it lifts the point).
  static constexpr float MarkerCost = 10.0f;
  static constexpr float FollowSpeed = 300.0f;
  static constexpr float ProbeDistance = 600.0f;
  static constexpr float FollowSightDistance = 300.0f;
  static constexpr float LiftHeight = 50.0f;
  static constexpr float FinishedSpeedLimit = 40.0f;
  static constexpr const char16_t* kFocusLabel = u"Hold now";  // the focus label's text
  // The platform event of a held character handed control outside a run.
  static constexpr const char16_t* kHeldReleasedEventName = u"HeldCharacterReleased";

  UntargetedPlayerCharacter();

  // --- Fields, with their defaults
  bool ReleaseOnArrival = false;
  bool ScriptVisibleFlag = true;
  float MarkerInterval = 5.0f;
  float MarkerSpacing = 500.0f;
  ClassRecord* MarkerClass = nullptr;  // the markers' class; no markers without one
  WeakObjectPtr<Actor> FollowTarget;
  float FollowDistance = -1.0f;     // no pull while not above 0
  float LookUpScale = 1.0f;
  float TurnScale = 1.0f;
  float PathSpeed = 250.0f;
  Vector3 LastMarkerLocation;
  float LastMarkerTime = 0.0f;
  float MarkerBudgetStart = 100.0f;
  float MarkerBudget = 100.0f;      // the character is finished at 0 or less
  float TravelledDistance = 0.0f;
  Vector3 StartPoint;
  std::vector<Vector3> RoutePoints;
  float FocusTraceLength = 2000.0f;
  uint8_t MarkersEnabled = 1;       // markers may be dropped and the budget changed
  bool Catchable = true;            // may be caught (cleared by the caught sequence)
  bool FinishedFlag = false;
  std::vector<WeakObjectPtr<Actor>> RegisteredActors;
  // The registry this character answers for: its entries' active bytes are cleared at start of
  // play and their state bytes set when the character loses its controller.
  WeakObjectPtr<CharacterRegistry> RegistryHolder;
  Vector3 DropPoint;
  bool DropPointValid = false;
  int32_t MarkersDropped = 0;

  // --- The hold (UntargetedPlayerCharacterHold.cpp). A held character is held weakly: one that
  // is gone ends the hold as a dead one does.
  bool HoldFinished = false;
  ClassRecord* LinkActorClass = nullptr;  // a TunedActorB class: made at the trail's last point
  WeakObjectPtr<TunedActorB> LinkActor;
  std::vector<WeakObjectPtr<Actor>> HoldArray;
  WeakObjectPtr<PathPart> CarrierPath;
  float PathDistance = 0.0f;
  WeakObjectPtr<GameCharacter> HeldCharacter;
  bool HoldRunning = false;  // from the start of a hold to its end, even when the held one is gone
  std::vector<Vector3> TrailPoints;       // consumed from the last point
  float StepTimeBank = 0.0f;
  Vector3 TrailDirection;
  float TrailSpeedFactor = 0.0f;
  Vector3 FocusPoint;
  int32_t TrailStepsLeft = 0;
  WeakObjectPtr<GameCharacter> FocusedCharacter;
  PlacedComponent* ViewPivot = nullptr;  // owned: carries the view component
  // The flag words of the view component and of the view pivot (bit 3 of the first is cleared
  // while holding, bit 1 of the second while on a carrier path; ours: both start set).
  uint32_t ViewComponentFlagWord = 1u << 3;
  uint32_t ViewPivotFlagWord = 1u << 1;

  static inline const ScriptEvent<void(GameCharacter*)> HoldStarted{"HoldStarted", {"Held"}};
  static inline const ScriptEvent<void()> HoldEnded{"HoldEnded"};
  // The class's answer to the second numbered status (false where no script answers).
  static inline const ScriptEvent<bool()> NumberedStatusQuery{"NumberedStatusQuery"};

  bool IsHoldingCharacter() const { return HeldCharacter.Get() != nullptr; }
  bool IsCharacterCaught() const { return IsCaught; }
  // Starts a hold of the other character (false while holding, or when it may not be held).
  bool TryHoldCharacter(GameCharacter* other);
  // Lets the held character go to this character's controller (see the .cpp).
  void ReleaseHeldCharacter();
  // The held character's forward axis, turned until a trace from its view point is free (at most
  // seven traces; the last direction tried when all are blocked).
  Vector3 FindClearDirectionFromHeld(GameCharacter* held);
  // Ends the hold the way the link actor (or the held character's state) decides.
  void ResolvePendingAction();
  void BuildHoldTrail();
  void AttachToCarrier(PathPart* path);

  void EnterCaughtState() override;
  void LeaveCaughtState() override;
  void ClearCaughtState() override;
  void LeaveCaughtStateKeepingStat() override;
  void AddLookUpInput(float value) override;
  void AddTurnInput(float value) override;
  // Kind 1: the gauge as the character's own (none while one is held or a drop point is kept),
  // without the flag bit; kind 2 answers the class's script query; other kinds false.
  bool StartNumberedStatus(uint8_t kind) override;
  // The local control's reach becomes the focus trace's length, markers start, and on a level
  // that starts finished the character is handed back at once.
  void OnControllerAssigned(Controller* controller) override;
  // Losing its controller: no longer holdable (ScriptFlagJ), its registry's entries are left,
  // its registered actors destroyed; then the base, and the character goes OverlayScale later.
  void OnControllerRemoved() override;
  // The base's repeat test, with no flag bit set and no drop point kept.
  bool HasRepeatIntervalPassed() const override;

  // Sets the budget to value (adds value with add); nothing while markers are disabled.
  void SetOrAddMarkerBudget(float value, bool add);
  // MarkerBudget / MarkerBudgetStart; 0 when the start budget is not positive.
  float GetMarkerFraction() const;
  // StartPoint, every route point in order, then the current location.
  std::vector<Vector3> GetRoutePoints() const;
  // StartPoint, the location of every registered actor still there, then the current location.
  std::vector<Vector3> GetRegisteredPoints() const;
  // A free ground point behind or beside the character (behind, back-right, back-left, right,
  // left); the character's own location when none is found.
  Vector3 FindDropPoint();
  // Once: the speed limit drops to 40, the registered actors are destroyed, the local player
  // control takes the character over (HandleNpcController) and the level counts it.
  void MarkCharacterFinished();
  void ReleaseRegisteredActors();
  // Appends the actor (a registering actor at its start of play); nothing for null or twice.
  void RegisterActor(Actor* actor);
  // A marker of MarkerClass (a moving shape) sent off along the view (or the facing) direction;
  // it spends MarkerCost of the budget.
  void DropMarker();
  // Makes the marker at the character and sends it along the direction; while the character is
  // the local player's, the marker registers with it.
  virtual void LaunchMarker(const Vector3& direction);

  // Every hit returns 0 and reaches neither the character's nor the runtime's intake; a hit of a
  // lethal type empties the marker budget first.
  float TakeDamage(float amount, const DamageEvent& event, Actor* instigatorController, Actor* causer) override;
  void TickAlive(float deltaSeconds) override;

  // Ours: the hold's tuning. The fixed step of both step loops, and the most steps one frame takes
  // (the rest of a long frame's time is dropped, so a long delta never hangs).
  static constexpr float kHoldStep = 1.0f / 60.0f;
  static constexpr int32_t kMaxStepsPerFrame = 10;
  static constexpr float kTrailNear = 150.0f;   // k1
  static constexpr float kTrailFar = 300.0f;    // k2
  static constexpr float kTrailSide = 150.0f;
  static constexpr float kArrivalRadius = 40.0f;
  static constexpr float kArrivalRadiusFinished = 20.0f;
  static constexpr float kSpeedDefault = 400.0f;
  static constexpr float kSpeedTwoLeft = 250.0f;
  static constexpr float kSpeedOneLeft = 120.0f;
  static constexpr float kSteerDefault = 4.0f;
  static constexpr float kSpeedBlend = 0.1f;
  static constexpr float kMovementScale = 1.0f;
  static constexpr float kTurnFractionMoving = 0.1f;
  static constexpr float kTurnFractionFacing = 0.2f;
  static constexpr float kWobbleBase = 5.0f;
  static constexpr float kWobbleSpan = 10.0f;
  static constexpr float kWobbleThreshold = 0.0f;
  static constexpr float kWobbleCone = 30.0f;
  static constexpr float kClearLength = 300.0f;
  static constexpr float kClearTurn = 30.0f;
  static constexpr int32_t kClearRetries = 6;
  static constexpr float kClearCapsuleScale = 0.8f;
  static constexpr int32_t kFocusChannel = 4;
  static constexpr float kClearPlacementSeconds = 0.5f;  // the move next to the let-go character
  // The view angle (each of its three, in degrees) within which a marker follows the view rather
  // than the character's facing.
  static constexpr float kMarkerViewBound = 45.0f;
  TimerHandle RestoreTimer;

 private:
  void TickFocus();
  void TickCarrier(float dt);
  // False when the frame's update ends with the hold.
  bool TickHold(float dt);
  // One fixed step of the hold; false when the frame's update ends with it.
  bool RunHoldStep(GameCharacter* held, float dt);
  void TickMarkers();
  // The fixed steps the bank holds (at most kMaxStepsPerFrame; the rest of the bank is dropped).
  int32_t TakeSteps(float dt);

 protected:
  void OnStartPlay() override;
};
