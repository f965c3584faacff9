#include "game/library/ThresholdTableActor.h"

#include <algorithm>

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/RoundVolume.h"

ThresholdTableActor::ThresholdTableActor() {
  primaryTick.canEverTick = true;
  Body = CreateDefaultSubobject<RoundVolume>(NameValue("Body"));
  AssignRootComponent(Body);
  Marker = CreateDefaultSubobject<PlacedComponent>(NameValue("Marker"));
  Marker->AttachInConstructor(Body);
}

void ThresholdTableActor::SetSizePair(float a, float b) {
  if (!Body) return;
  Body->SetCapsuleSize(std::max(Body->capsuleRadius, a), b);
}

GW_DESCRIBE_CLASS(ThresholdTableActor, d) {
  d.Function("SetSizePair", &ThresholdTableActor::SetSizePair, {"A", "B"});
  d.Member("Radius", &ThresholdTableActor::Radius)
      .Member("Index", &ThresholdTableActor::Index)
      .Member("NearA", &ThresholdTableActor::NearA)
      .Member("FarA", &ThresholdTableActor::FarA)
      .Member("NearB", &ThresholdTableActor::NearB)
      .Member("FarB", &ThresholdTableActor::FarB)
      .Member("Fraction", &ThresholdTableActor::Fraction)
      .Member("Step", &ThresholdTableActor::Step)
      .Member("RiseA", &ThresholdTableActor::RiseA)
      .Member("RiseB", &ThresholdTableActor::RiseB)
      .Member("Interval", &ThresholdTableActor::Interval)
      .Member("ReachA", &ThresholdTableActor::ReachA)
      .Member("ReachB", &ThresholdTableActor::ReachB);
}
