#pragma once
// StillnessWatcherActor: watches one player-controlled character and tells its script when the
// character stops, when it moves again, and every IdleReportInterval seconds it stays still (with
// a counter of those reports). It lets a character go that is no longer player controlled; it
// pauses while the character is dead or disabled.
#include <cstdint>

#include "game/base/NamedBindingList.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"

class StillnessWatcherActor : public Actor {
  GW_CLASS(StillnessWatcherActor, Actor)

 public:
  // Squared speeds up to this count as standing still (ours: 1 unit/s).
  static constexpr float kStillSquaredSpeed = 1.0f;
  static inline const ScriptEvent<void()> OnMovedAgain{"OnMovedAgain"};
  static inline const ScriptEvent<void()> OnStopped{"OnStopped"};
  static inline const ScriptEvent<void(int32_t)> OnIdleReport{"OnIdleReport", {"Count"}};

  StillnessWatcherActor();

  int32_t IdleReportCount = 0;
  WeakObjectPtr<Actor> WatchedCharacter;
  float StillTime = 0.0f;
  NamedBindingList MovedAgainHandlers;
  NamedBindingList StoppedHandlers;
  uint8_t WatchMovement = 1;  // ours: watching is on unless a placed instance turns it off
  float IdleReportInterval = 10.0f;  // ours

  void Tick(float deltaSeconds) override;
};
