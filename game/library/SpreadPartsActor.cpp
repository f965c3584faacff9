/*
 * Places a list of weakly held parts at a scaled distance from their parents' origins, whenever
 * SetSpread is called; the actor itself does not tick.
 */
#include "game/library/SpreadPartsActor.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

SpreadPartsActor::SpreadPartsActor() {
  primaryTick.canEverTick = false;
  AssignRootComponent(CreateDefaultSubobject<PlacedComponent>(NameValue("SpreadRoot")));
}

void SpreadPartsActor::SetSpread(float spread) {
  for (const WeakObjectPtr<PlacedComponent>& entry : Parts) {
    PlacedComponent* part = entry.Get();
    // A part that has since been destroyed is skipped.
    if (!part) continue;
    const Vector3 forward = part->GetWorldRotation().RotateVector(Vector3(1.0f, 0.0f, 0.0f));
    // A relative yaw of 270 is written back as -90.
    const Rotation turned = part->GetRelativeRotation().Normalized();
    // The location is set, not added to, so repeating a spread does not move parts further; spread
    // 20 at scale 0.5 gives 10 units.
    part->SetRelativeLocation(forward * (spread * SpreadScale));
    part->SetRelativeRotation(turned);
  }
  CurrentSpread = spread;
}

GW_DESCRIBE_CLASS(SpreadPartsActor, d) {
  d.Member("CurrentSpread", &SpreadPartsActor::CurrentSpread)
      .Member("SpreadScale", &SpreadPartsActor::SpreadScale)
      .Member("Parts", &SpreadPartsActor::Parts);
  d.Function("SetSpread", &SpreadPartsActor::SetSpread, {"Spread"});
}
