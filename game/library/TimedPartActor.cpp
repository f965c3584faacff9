#include "game/library/TimedPartActor.h"

#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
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

void TimedPartActor::ResetMarker() {
  OnMarkerReset.Raise(this, false);
  if (Marker) Marker->SetRelativeScale(Vector3(1.0f, 1.0f, 1.0f));
}

void TimedPartActor::OnStartPlay() {
  Super::OnStartPlay();
  if (Body) Body->SetCollisionEnabled(Armed != 0);
  if (SelfReference.Get() == this) {
    // Our choice of the two texts (61 and 27 characters).
    WideText first(u"A timed part refers to itself; its chain stops at this part: ");
    first.Append(GetName().ToText().View());
    ShowScreenMessage(ScreenMessageWarningColour, first);
    WideText second(u"Mend the self reference of ");
    second.Append(GetName().ToText().View());
    ShowScreenMessage(ScreenMessageWarningColour, second);
  }
  const NameValue current = GetCurrentVariantName(this);
  if (!current.IsNone()) IsCurrent = current == EventName ? 1 : 0;
  if (IsCurrent) SelectObjectForLocalPlayer(this, this);
}

GW_DESCRIBE_CLASS(TimedPartActor, d) {
  d.Event(TimedPartActor::OnToggled).Event(TimedPartActor::OnMarkerReset);
  d.Function("ResetMarker", &TimedPartActor::ResetMarker, {});
  d.Function("RaiseToggleEventIfArmed", &TimedPartActor::RaiseToggleEventIfArmed, {"On"});
  d.Member("Stage", &TimedPartActor::Stage)
      .Member("Armed", &TimedPartActor::Armed)
      .Member("EventName", &TimedPartActor::EventName)
      .Member("Interval", &TimedPartActor::Interval)
      .Member("IsCurrent", &TimedPartActor::IsCurrent)
      .Member("SelfReference", &TimedPartActor::SelfReference);
}
