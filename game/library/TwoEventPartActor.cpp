/*
 * Turns the overlaps of a trigger box into one inside/outside event for player-controlled pawns.
 * StageState is the shared state: start of play reads it to decide whether to bind the overlap
 * handlers, and each handler accepts only the state the other one leaves behind, so the true and
 * false events alternate.
 */
#include "game/library/TwoEventPartActor.h"

#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/PlacedComponent.h"

namespace {

// A null or non-pawn actor gives false, so props crossing the box are ignored.
bool IsPlayerControlledActor(const Actor* actor) {
  const auto* pawn = CastObject<Pawn>(actor);
  return pawn && pawn->IsPlayerControlled();
}

}  // namespace

TwoEventPartActor::TwoEventPartActor() {
  primaryTick.canEverTick = false;
  auto* root = CreateDefaultSubobject<PlacedComponent>(NameValue("State"));
  AssignRootComponent(root);
  Display = CreateDefaultSubobject<PlacedComponent>(NameValue("Display"));
  Display->AttachInConstructor(root);
  Trigger = CreateDefaultSubobject<BoxVolume>(NameValue("Trigger"));
  Trigger->AttachInConstructor(root);
  Trigger->collisionEnabled = true;
}

void TwoEventPartActor::OnStartPlay() {
  Super::OnStartPlay();
  // Returning before the binding means that changing StageState later does not wake the part up.
  if (StageState == kSwitchedOff) {
    InteractionOn = 0;
    return;
  }
  AddWeakMember(Trigger->onBeginOverlap, this, &TwoEventPartActor::OnEnter);
  AddWeakMember(Trigger->onEndOverlap, this, &TwoEventPartActor::OnLeave);
}

void TwoEventPartActor::OnEnter(ShapeComponent*, Actor* other, ShapeComponent*) {
  if (StageState != kNobodyInside || !IsPlayerControlledActor(other)) return;
  // Written before the event is raised, so a script that reads StageState in its handler sees the
  // new value; OnLeave keeps the same order.
  StageState = kPlayerInside;
  OnPlayerInside.Raise(this, true);
}

void TwoEventPartActor::OnLeave(ShapeComponent*, Actor* other, ShapeComponent*) {
  if (StageState != kPlayerInside || !IsPlayerControlledActor(other)) return;
  StageState = kNobodyInside;
  OnPlayerInside.Raise(this, false);
}

GW_DESCRIBE_CLASS(TwoEventPartActor, d) {
  d.Member("HoldTime", &TwoEventPartActor::HoldTime).Member("StageState", &TwoEventPartActor::StageState);
  d.Event(TwoEventPartActor::OnPlayerInside);
}
