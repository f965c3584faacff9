/*
 * Builds a box actor whose root raises overlap events, attaches a plain component to that root so
 * that it moves along, and registers Count and Enabled with the class description.
 */
#include "game/library/PartsActorE.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/PlacedComponent.h"

PartsActorE::PartsActorE() {
  primaryTick.canEverTick = false;
  Body = CreateDefaultSubobject<BoxVolume>(NameValue("Body"));
  AssignRootComponent(Body);
  Body->SetBoxExtent(Vector3(kBoxWidth, kBoxWidth, kBoxHeight));
  Body->generateOverlapEvents = true;
  Part = CreateDefaultSubobject<PlacedComponent>(NameValue("Part"));
  Part->AttachInConstructor(Body);
}

GW_DESCRIBE_CLASS(PartsActorE, d) { d.Member("Count", &PartsActorE::Count).Member("Enabled", &PartsActorE::Enabled); }
