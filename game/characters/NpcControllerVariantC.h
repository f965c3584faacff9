#pragma once
// NpcControllerVariantC: the controller of a pack member (a custom-motion character of a group).
// It runs no logic asset; it carries the figures and the working state of its circling, wind-up
// and attack behaviour. Objects it points at are held weakly.
#include <cstdint>
#include <memory>

#include "core/DynamicArray.h"
#include "game/characters/ControllerStateMachine.h"
#include "game/characters/NpcControllerBase.h"
#include "runtime/world/TimerHandle.h"

class NpcControllerVariantC : public NpcControllerBase {
  GW_CLASS(NpcControllerVariantC, NpcControllerBase)

 public:
  NpcControllerVariantC();

  float WindUpExtraTime = 2.0f;
  float RecoveryTime = 1.0f;
  float EngageMemory = 10.0f;
  TimerHandle StartTimer;
  Vector3 HomePoint;
  float CirclePhase = 0.0f;
  int32_t AttemptsLeft = 5;
  int32_t HitCount = 0;
  float CircleSide = 1.0f;
  float CircleTime = 0.0f;
  Vector3 AttackPoint;
  float RecoveryTimer = 0.0f;
  float WindUpTime = 0.0f;
  Vector3 PushOrigin;
  uint8_t MoveMode = 0;
  // Made by the behaviour when it starts; none before.
  std::unique_ptr<ControllerStateMachine> StateMachine;
  WeakObjectRef ControlledPackCharacter;
  WeakObjectRef PackTarget;
  WeakObjectRef Group;
  WeakObjectRef CurrentWaypoint;
  WeakObjectRef AttachedEffect;
  Vector3 MoveGoal;
  DynamicArray<Vector3> PathPoints;
  DynamicArray<WeakObjectRef> SweepIgnoreList;
};
