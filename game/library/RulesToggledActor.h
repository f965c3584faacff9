#pragma once
// RulesToggledActor: an actor the run's rules show later. It starts hidden and without collision
// and, in a run, hands itself to the rules as the extra a portal of the second kind shows
// (RunRules::SetPortalExtra); SetVisibleAndNotify shows or hides it with its collision and tells
// script through OnVisibilityChanged.
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"

class RulesToggledActor : public Actor {
  GW_CLASS(RulesToggledActor, Actor)

 public:
  static inline const ScriptEvent<void(bool)> OnVisibilityChanged{"OnVisibilityChanged", {"Visible"}};

  RulesToggledActor();

  // Collision follows the value, the hidden state its inverse; then RaiseVisibilityChanged.
  void SetVisibleAndNotify(bool visible);
  void RaiseVisibilityChanged(bool visible);

 protected:
  void OnStartPlay() override;

 private:
  void SetShapesColliding(bool on);
};
