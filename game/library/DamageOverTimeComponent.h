#pragma once
// DamageOverTimeComponent: on a character, deals DamageRate damage per second of DamageKind to
// its owner (the owner as causer) until LifeLeft seconds have passed, then destroys itself.
#include "runtime/world/ActorComponent.h"

struct ClassRecord;

class DamageOverTimeComponent : public ActorComponent {
  GW_CLASS(DamageOverTimeComponent, ActorComponent)

 public:
  DamageOverTimeComponent();

  float LifeLeft = 5.0f;     // our default
  float DamageRate = 10.0f;  // our default, per second
  ClassRecord* DamageKind = nullptr;

  void TickComponent(float deltaSeconds) override;
};
