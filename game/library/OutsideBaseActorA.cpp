/*
 * Sets up a physics volume with a default box extent of (500, 500, 100) and one extra volume flag.
 */
#include "game/library/OutsideBaseActorA.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"

OutsideBaseActorA::OutsideBaseActorA() {
  if (BoxVolume* box = GetVolumeBox()) box->SetBoxExtent(Vector3(kDefaultWidth, kDefaultWidth, kDefaultHeight));
  // Or-ed in so that flags already set stay.
  volumeFlags |= kModeFlagA;
}

GW_DESCRIBE_CLASS(OutsideBaseActorA, d) { (void)d; }
