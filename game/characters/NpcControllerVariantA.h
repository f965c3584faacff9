#pragma once
// NpcControllerVariantA: the controller of the hiding-spot seeker. It keeps the base's
// perception, walks its speeds itself (keep speeds), hears a little farther, and carries the
// figures of its search and catch behaviour. Objects it points at are held weakly.
#include <cstdint>
#include <memory>

#include "game/characters/ControllerStateMachine.h"
#include "game/characters/NpcControllerBase.h"
#include "runtime/math/Rotation.h"

class NpcControllerVariantA : public NpcControllerBase {
  GW_CLASS(NpcControllerVariantA, NpcControllerBase)

 public:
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

  // --- Scoring of the player-side character it drives
  // Set while the behaviour lets its character score.
  uint8_t ScoreReady = 0;
  // The behaviour's state name (none without a state machine): what the character's score test reads.
  NameValue GetDecisionState() const;
  // After a score: the state machine's transition flag clears and it goes to the scored state.
  void ScoreStep(NameValue scoredState);
};
