#pragma once
// PartsActorC: a damage zone. Characters whose root enters its volume are kept as occupants
// (players always, others with AcceptAll); while anyone is inside, a looping timer of random
// period hits every occupant that is not exempt (all of them with HitExempt) with DamageAmount,
// the zone being the causer.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/EventList.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"
#include "runtime/world/TimerHandle.h"

class BoxVolume;
class ShapeComponent;
struct ClassRecord;

class PartsActorC : public Actor {
  GW_CLASS(PartsActorC, Actor)

 public:
  PartsActorC();

  ClassRecord* DamageType = nullptr;
  float DamageAmount = 150.0f;
  float MinPeriod = 2.0f;
  float MaxPeriod = 5.0f;
  DynamicArray<WeakObjectPtr<Actor>> Occupants;  // characters inside; they may die meanwhile
  BoxVolume* Volume = nullptr;                   // owned sub-object, the root
  uint8_t AcceptAll = 0;
  uint8_t HitExempt = 0;  // exempt characters are hit too
  TimerHandle HitTimer;
  double NotBefore = 0.0;  // no hits while the world's time is not above it

  EventList<Actor*> OnPlayerEntered;
  EventList<Actor*> OnPlayerLeft;

  void OnEnter(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
  void OnLeave(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
  void OnHitTimer();
  int32_t CountOccupants() const;

 protected:
  void OnStartPlay() override;
  void OnEndPlay(EndPlayReason reason) override;

 private:
  void StartHitTimer();
};

// The zone's default half size (our choice).
inline constexpr float kDamageZoneHalfSize = 200.0f;
