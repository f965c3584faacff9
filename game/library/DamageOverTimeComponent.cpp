/*
 * Deals damage in proportion to the frame time on each tick, then counts the remaining life down
 * and destroys the component. Life also runs down while the owner is not a Character.
 */
#include "game/library/DamageOverTimeComponent.h"

#include "runtime/object/Objects.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Character.h"
#include "runtime/world/DamageEvent.h"

DamageOverTimeComponent::DamageOverTimeComponent() { componentTick.canEverTick = true; }

void DamageOverTimeComponent::TickComponent(float deltaSeconds) {
  ActorComponent::TickComponent(deltaSeconds);
  if (auto* owner = CastObject<Character>(GetOwnerActor())) {
    DamageEvent event;
    event.damageTypeClass = DamageKind;
    // The hit may kill the owner and take this component with it.
    const WeakObjectPtr<DamageOverTimeComponent> self(this);
    // At a rate of 10, a frame of 0.5 seconds deals 5 damage.
    owner->TakeDamage(deltaSeconds * DamageRate, event, nullptr, owner);
    if (!self) return;
  }
  LifeLeft -= deltaSeconds;
  // A life of exactly 0 still gets one more tick.
  if (LifeLeft < 0.0f) DestroyComponent();
}

GW_DESCRIBE_CLASS(DamageOverTimeComponent, d) {
  d.Member("LifeLeft", &DamageOverTimeComponent::LifeLeft)
      .Member("DamageRate", &DamageOverTimeComponent::DamageRate)
      .Member("DamageKind", &DamageOverTimeComponent::DamageKind);
}
