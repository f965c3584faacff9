/*
 * Sets up three small actors and their links to the running game. Two of them act at the start of
 * play, after their base class: one attaches itself to the world's rules, the other may add itself
 * to every player control.
 */
#include "game/library/SmallPropActors.h"

#include "game/central/CentralAccess.h"
#include "game/framework/ActorStateComponent.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/PlacedComponent.h"

GameActorRootChildA::GameActorRootChildA() { primaryTick.canEverTick = true; }

GameActorSmallA::GameActorSmallA() {
  Display = CreateDefaultSubobject<PlacedComponent>(NameValue("Display"));
  Display->AttachInConstructor(StateComponent);
}

void GameActorSmallA::OnStartPlay() {
  Super::OnStartPlay();
  AttachItemToWorldRules(this);
}

OutsideBaseActorD::OutsideBaseActorD() = default;

void OutsideBaseActorD::OnStartPlay() {
  Super::OnStartPlay();
  // The flag is read once, at the start of play, so setting it later does not add the actor here.
  if (ListWithControls) AddActorToEveryPlayerControl(this);
}

GW_DESCRIBE_CLASS(GameActorRootChildA, d) {
  d.Member("StateByte", &GameActorRootChildA::StateByte)
      .Member("FirstLink", &GameActorRootChildA::FirstLink)
      .Member("SecondLink", &GameActorRootChildA::SecondLink);
  d.Event(GameActorRootChildA::OnFlagSet);
}
GW_DESCRIBE_CLASS(GameActorSmallA, d) {
  d.Member("FirstLink", &GameActorSmallA::FirstLink).Member("SecondLink", &GameActorSmallA::SecondLink);
}
GW_DESCRIBE_CLASS(OutsideBaseActorD, d) { d.Member("ListWithControls", &OutsideBaseActorD::ListWithControls); }
