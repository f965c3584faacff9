#pragma once
// OwnerLinkComponent: a component that points at its own owner once play starts, so script code
// holding the component can reach the actor it sits on.
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/ActorComponent.h"

class Actor;

class OwnerLinkComponent : public ActorComponent {
  GW_CLASS(OwnerLinkComponent, ActorComponent)

 public:
  void OnStartPlay() override;

  WeakObjectPtr<Actor> Target;
};
