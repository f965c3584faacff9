#include "game/library/TimedPartActor.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/PlacedComponent.h"

namespace {
// The event the effect raises on its current part (our choice of name).
constexpr const char* kTimedPartEventName = "TimedPartReached";
}  // namespace

TimedPartActor::TimedPartActor() : EventName(kTimedPartEventName) {
  primaryTick.canEverTick = false;
  Body = CreateDefaultSubobject<BoxVolume>(NameValue("Body"));
  AssignRootComponent(Body);
  Body->SetBoxExtent(Vector3(kPropBodyWidth, kPropBodyWidth, kPropBodyHeight));
  Body->collisionEnabled = false;
  Marker = CreateDefaultSubobject<PlacedComponent>(NameValue("Marker"));
  Marker->AttachInConstructor(Body);
}

void TimedPartActor::RaiseToggleEventIfArmed(bool on) {
  if (!Armed && on) return;
  OnToggled.Raise(this, on);
}

GW_DESCRIBE_CLASS(TimedPartActor, d) {
  d.Event(TimedPartActor::OnToggled);
  d.Function("RaiseToggleEventIfArmed", &TimedPartActor::RaiseToggleEventIfArmed, {"On"});
  d.Member("Stage", &TimedPartActor::Stage)
      .Member("Armed", &TimedPartActor::Armed)
      .Member("EventName", &TimedPartActor::EventName)
      .Member("Interval", &TimedPartActor::Interval)
      .Member("IsCurrent", &TimedPartActor::IsCurrent);
}
