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
  Vector3 DropPoint;
  bool DropPointValid = false;
  int32_t MarkersDropped = 0;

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
  void DropMarker();

  // Every hit returns 0 and reaches neither the character's nor the runtime's intake; a hit of a
  // lethal type empties the marker budget first.
  float TakeDamage(float amount, const DamageEvent& event, Actor* instigatorController, Actor* causer) override;
  void TickAlive(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;
};
