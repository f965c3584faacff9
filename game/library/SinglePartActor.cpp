/*
 * Builds the box in the constructor, makes it the root and then sizes it, with ticking left on and
 * no members described.
 */
#include "game/library/SinglePartActor.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"

SinglePartActor::SinglePartActor() {
  primaryTick.canEverTick = true;
  Body = CreateDefaultSubobject<BoxVolume>(NameValue("Body"));
  AssignRootComponent(Body);
  Body->SetBoxExtent(Vector3(kExtentX, kExtentY, kExtentZ));
}

GW_DESCRIBE_CLASS(SinglePartActor, d) { (void)d; }
