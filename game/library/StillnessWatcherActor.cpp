/*
 * Follows a watched character each tick and sorts the tick into moving or still. StillTime is both
 * timer and state: above 0 means stillness is already under way, so the stop and move-again events
 * are raised on a change and not on each tick. Each of those two goes first to the script event,
 * then to its binding list.
 */
#include "game/library/StillnessWatcherActor.h"

#include "game/base/NamedBindingListReflection.h"
#include "game/central/CentralAccess.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Character.h"

StillnessWatcherActor::StillnessWatcherActor() { primaryTick.canEverTick = true; }

void StillnessWatcherActor::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  Actor* character = WatchedCharacter.Get();
  if (!character) return;
  // StillTime is kept during this pause and goes on from its old value afterwards.
  if (IsGameCharacterDead(character) || IsGameCharacterDisabled(character)) return;
  if (!IsPlayerControlled(character)) {
    WatchedCharacter = nullptr;
    return;
  }
  auto* walker = CastObject<Character>(character);
  const CharacterMovementComponent* movement = walker ? walker->GetCharacterMovement() : nullptr;
  // With WatchMovement off, or without a movement component, the character counts as still.
  const bool moving = WatchMovement && movement && movement->velocity.LengthSquared() > kStillSquaredSpeed;
  if (moving) {
    if (StillTime > 0.0f) {
      OnMovedAgain.Raise(this);
      BroadcastNamedBindings(MovedAgainHandlers, nullptr);
    }
    StillTime = 0.0f;
    return;
  }
  if (StillTime <= 0.0f) {
    OnStopped.Raise(this);
    BroadcastNamedBindings(StoppedHandlers, nullptr);
  }
  StillTime += deltaSeconds;
  // With an interval of 10 and ticks of 0.5 s, tick 20 reaches exactly 10 and does not report;
  // tick 21 does. The first report carries count 0, as the counter rises after the event.
  if (StillTime > IdleReportInterval) {
    OnIdleReport.Raise(this, IdleReportCount);
    ++IdleReportCount;
    StillTime = 0.0f;
  }
}

GW_DESCRIBE_CLASS(StillnessWatcherActor, d) {
  d.Member("IdleReportCount", &StillnessWatcherActor::IdleReportCount)
      .Member("WatchedCharacter", &StillnessWatcherActor::WatchedCharacter)
      .Member("StillTime", &StillnessWatcherActor::StillTime)
      .Member("MovedAgainHandlers", &StillnessWatcherActor::MovedAgainHandlers)
      .Member("StoppedHandlers", &StillnessWatcherActor::StoppedHandlers)
      .Member("WatchMovement", &StillnessWatcherActor::WatchMovement)
      .Member("IdleReportInterval", &StillnessWatcherActor::IdleReportInterval);
  d.Event(StillnessWatcherActor::OnMovedAgain).Event(StillnessWatcherActor::OnStopped).Event(StillnessWatcherActor::OnIdleReport);
}
