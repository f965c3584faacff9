/*
 * Switches an actor's hidden state, the collision of its shape components and a script event
 * together. Play begins in the off state, and the actor registers with the rules object only after
 * that, so the rules receive it already hidden.
 */
#include "game/library/RulesToggledActor.h"

#include "game/central/CentralAccess.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/world/ShapeComponent.h"
#include "runtime/world/World.h"

RulesToggledActor::RulesToggledActor() { primaryTick.canEverTick = false; }

void RulesToggledActor::SetShapesColliding(bool on) {
  for (ActorComponent* component : GetComponents())
    if (auto* shape = CastObject<ShapeComponent>(component)) shape->SetCollisionEnabled(on);
}

void RulesToggledActor::RaiseVisibilityChanged(bool visible) { OnVisibilityChanged.Raise(this, visible); }

void RulesToggledActor::SetVisibleAndNotify(bool visible) {
  SetShapesColliding(visible);
  SetHidden(!visible);
  RaiseVisibilityChanged(visible);
}

void RulesToggledActor::OnStartPlay() {
  Super::OnStartPlay();
  SetShapesColliding(false);
  SetHidden(true);
  RaiseVisibilityChanged(false);
  World* world = GetWorld();
  // The function is found by name at run time, so renaming it on the rules object would break this
  // call without a compile error.
  if (world && WorldRulesIsRunRules(this))
    CallFunctionByName<void, ObjectBase*>(world->GetRulesObject(), NameValue("SetPortalExtra"), this);
}

GW_DESCRIBE_CLASS(RulesToggledActor, d) {
  d.Event(RulesToggledActor::OnVisibilityChanged);
  d.Function("SetVisibleAndNotify", &RulesToggledActor::SetVisibleAndNotify, {"Visible"})
      .Function("RaiseVisibilityChanged", &RulesToggledActor::RaiseVisibilityChanged, {"Visible"});
}
