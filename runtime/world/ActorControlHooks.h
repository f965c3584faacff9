#pragma once
// The two input hooks of an actor with a player control: A puts the actor's input on the
// control's stack, B takes it off. A pawn the control possesses moves its own input component
// (the one its possession pushed); any other actor moves its actor input
// (PlayerControl::EnableInputFor / DisableInputFor). Nothing without an actor or a control.
class Actor;
class PlayerControl;

void ActorControlHookA(Actor* actor, PlayerControl* control);
void ActorControlHookB(Actor* actor, PlayerControl* control);
