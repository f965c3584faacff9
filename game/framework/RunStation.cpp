/*
 * Shows a station only in its controlled mode, places it at its home and tells the bound handlers
 * who used it. An activation stores the user first, and FinishActivation then passes that user to
 * RaiseStationEvent. The free functions at the end offer the mode operations for a plain object
 * pointer.
 */
#include "game/framework/RunStation.h"

#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/world/PlacedComponent.h"

namespace {

// 270 becomes -90 and -190 becomes 170, while exactly 180 or -180 stays as it is.
float HalfTurnRange(float degrees) {
  while (degrees > 180.0f) degrees -= 360.0f;
  while (degrees < -180.0f) degrees += 360.0f;
  return degrees;
}

}  // namespace

void RunStation::OnStartPlay() {
  Super::OnStartPlay();
  // A station waits out of its mode until the run asks for it.
  if (!InControlledMode) SetHidden(true);
}

void RunStation::EnterControlledMode() {
  // A repeated entry is ignored, so the home place is not overwritten with wherever the station
  // has moved since.
  if (!GetRootComponent() || InControlledMode) return;
  HomePlace = GetLocation();
  SetHidden(false);
  InControlledMode = 1;
  StateValue = 3;
}

void RunStation::LeaveControlledMode() {
  if (!GetRootComponent() || !InControlledMode) return;
  SetHidden(true);
  InControlledMode = 0;
}

Vector3 RunStation::GetViewPlace() const { return GetRootComponent() ? GetLocation() : Vector3{}; }

void RunStation::SetHomePlace(const Vector3& place) {
  // The home place is kept even without a root; only the move needs one.
  HomePlace = place;
  if (!GetRootComponent()) return;
  SetLocation(place);
  SetRotation(Rotation{HalfTurnRange(StoredRotation.pitch), HalfTurnRange(StoredRotation.yaw),
                       HalfTurnRange(StoredRotation.roll)});
}

void RunStation::RaiseStationEvent(ObjectBase* character) {
  StationEvent.Compact();
  // A snapshot: a handler may bind or unbind while the event runs.
  const DynamicArray<NamedBinding> entries = StationEvent.Entries();
  for (const NamedBinding& entry : entries) {
    // Each target is looked up at its turn, since an earlier handler may have ended it.
    if (ObjectBase* target = entry.object.Get()) CallFunctionByName(target, entry.functionName, character);
  }
}

void RunStation::ActivateWithDelay(ObjectBase* instigator) {
  LastUser = instigator;
  Super::ActivateWithDelay(instigator);
}

// The user is held weakly, so the handlers receive null if it has gone since the activation began.
void RunStation::FinishActivation() { RaiseStationEvent(LastUser.Get()); }

bool IsStationInControlledMode(ObjectBase* station) {
  auto* run = CastObject<RunStation>(station);
  return run && run->IsInControlledMode();
}

void EnterStationControlledMode(ObjectBase* station) {
  if (auto* run = CastObject<RunStation>(station)) run->EnterControlledMode();
}

void LeaveStationControlledMode(ObjectBase* station) {
  if (auto* run = CastObject<RunStation>(station)) run->LeaveControlledMode();
}

GW_DESCRIBE_CLASS(RunStation, d) {
  d.Member("HomePlace", &RunStation::HomePlace)
      .Member("StoredRotation", &RunStation::StoredRotation)
      .Member("UseRadius", &RunStation::UseRadius)
      .Member("TurnRate", &RunStation::TurnRate);
}
