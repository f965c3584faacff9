/*
 * Puts an actor's input on a control's stack or takes it off, with both hooks choosing the path
 * through one shared lookup made afresh at each call.
 */
#include "runtime/world/ActorControlHooks.h"

#include "runtime/world/Pawn.h"
#include "runtime/world/PlayerControl.h"

namespace {

// Also null for a possessed pawn without an input component, which then takes the actor input
// path.
InputComponent* PossessedInput(Actor* actor, PlayerControl* control) {
  auto* pawn = CastObject<Pawn>(actor);
  return pawn && pawn->GetController() == control ? pawn->GetPawnInputComponent() : nullptr;
}

}  // namespace

void ActorControlHookA(Actor* actor, PlayerControl* control) {
  if (!actor || !control) return;
  if (InputComponent* input = PossessedInput(actor, control)) control->PushInputComponent(input);
  else control->EnableInputFor(actor);
}

void ActorControlHookB(Actor* actor, PlayerControl* control) {
  if (!actor || !control) return;
  if (InputComponent* input = PossessedInput(actor, control)) control->PopInputComponent(input);
  else control->DisableInputFor(actor);
}
