// The screen manager's menu camera: the camera points of the front-end scene, the move of the
// view object from where it is to the point of a menu (one leg after another through the queued
// focus classes), the per-frame close-in on the selected point, and the level choice with its
// travel flight along the waypoints.
#include <algorithm>
#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/framework/GameWidgetBaseTwo.h"
#include "game/screens/MenuCameraPoint.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/TransientMenuScreen.h"
#include "runtime/object/ObjectTable.h"
#include "runtime/world/PlacedComponent.h"

namespace {

// Our choices for the camera's fixed values.
constexpr float kStepEnd = 1.0f;          // the progress at which a move has arrived
constexpr float kBlendLow = 0.001f;       // at or below: the start transform itself
constexpr float kBlendHigh = 0.999f;      // at or above: the point's transform itself
constexpr float kTurnBoundLow = -1.0f;    // the bounds of the dot product the turn time is read from
constexpr float kTurnBoundHigh = 1.0f;
constexpr float kTurnSeconds = 0.4f;      // per radian of acos(c)
constexpr float kDistanceSeconds = 0.0015f;  // per unit of distance
constexpr float kMinMoveSeconds = 0.3f;
constexpr float kMaxMoveSeconds = 2.5f;
constexpr const char* kMoveEntryName = "MenuCameraMove";

// The travel flight's fixed values.
constexpr float kFlightStep = 1.0f / 60.0f;    // seconds per flight step
constexpr float kFlightStartSpeed = 200.0f;    // units per second
constexpr float kFlightAcceleration = 600.0f;  // units per second per second
constexpr float kFlightMaxSpeed = 2400.0f;
constexpr float kFlightTurnRate = 3.0f;        // of the way to the rotation goal per second
constexpr float kFadeDistance = 600.0f;        // the open menu fades inside this distance of the last waypoint
constexpr float kFadeFactor = 1.0f / 600.0f;
constexpr float kFadeSmall = 0.001f;
constexpr float kReachedDistance = 40.0f;      // a waypoint this near is passed
// The flight turns the ambient sound down: its named value (the 7-letter "Ambient") is set to
// the options' value times (1 - min(flight time, the bound) x the factor), silent after 2 s.
// The options' own value stays as it is, so it does not compound frame by frame.
constexpr float kAmbientFadeBound = 2.0f;
constexpr float kAmbientFadeFactor = 0.5f;

// The flight's program-wide values (one flight at a time: there is one manager per world).
struct FlightState {
  Vector3 direction;
  float speed = kFlightStartSpeed;
  float accumulator = 0.0f;
  float total = 0.0f;
};
FlightState& Flight() {
  static FlightState state;
  return state;
}

Transform TransformOf(const Actor* actor) { return actor ? actor->GetTransform() : Transform(); }

Vector3 RootLocationOf(const Actor* actor) {
  const PlacedComponent* root = actor ? actor->GetRootComponent() : nullptr;
  return root ? root->GetWorldLocation() : Vector3::Zero();
}

}  // namespace

Transform BlendCameraTransforms(const Transform& a, const Transform& b, float progress) {
  if (progress <= kBlendLow) return a;
  if (progress >= kBlendHigh) return b;
  Transform out;
  out.translation = a.translation + (b.translation - a.translation) * progress;
  out.scale = a.scale + (b.scale - a.scale) * progress;
  Quaternion from = a.rotation;
  // The shorter way round.
  if (Quaternion::Dot(from, b.rotation) < 0.0f) from = Quaternion(-from.x, -from.y, -from.z, -from.w);
  const float keep = 1.0f - progress;
  out.rotation = Quaternion(from.x * keep + b.rotation.x * progress, from.y * keep + b.rotation.y * progress,
                            from.z * keep + b.rotation.z * progress, from.w * keep + b.rotation.w * progress)
                     .Normalized();
  return out;
}

void ScreenManager::CollectTrackedEntries() {
  TrackedEntries.Empty();
  for (ObjectBase* object : ObjectTable::Get().CollectObjectsOfClass(MenuCameraPoint::StaticClass()))
    if (auto* point = CastObject<MenuCameraPoint>(object)) TrackedEntries.Add(point);
}

Actor* ScreenManager::FindTrackedEntry(ClassRecord* menuClass, NameValue key) const {
  ClassRecord* const menuBase = GameWidgetBaseTwo::StaticClass();
  ClassRecord* const wanted = ClassIfDerived(menuClass, menuBase);
  for (const WeakObjectPtr<Actor>& entry : TrackedEntries) {
    auto* point = CastObject<MenuCameraPoint>(entry.Get());
    if (!point) continue;
    if (!key.IsNone() && point->Key == key) return point;
    ClassRecord* const pointClass = ClassIfDerived(point->MenuClass, menuBase);
    if (wanted && pointClass && ClassDerivesFrom(wanted, pointClass)) return point;
  }
  return nullptr;
}

void ScreenManager::SelectTrackedEntry(ClassRecord* menuClass, NameValue key) {
  if (!IsOwnerInMenuMode()) return;
  // A class still queued for a later leg waits for it.
  if (ClassIfDerived(menuClass, GameWidgetBaseTwo::StaticClass()) && FocusClassList.Find(menuClass) >= 0) return;
  auto* point = CastObject<MenuCameraPoint>(FindTrackedEntry(menuClass, key));
  if (!point) return;
  Actor* selected = point;
  BroadcastNamedBindings(OnTrackedEntrySelected, &selected);
  SelectedTrackedEntry = point;
  Actor* camera = ViewObject.Get();
  point->StartTransform = TransformOf(camera);
  const float distance = Vector3::Distance(RootLocationOf(point), point->StartTransform.translation);
  const float c = std::clamp(Vector3::Dot(RootLocationOf(point), RootLocationOf(camera)), kTurnBoundLow, kTurnBoundHigh);
  const float duration =
      std::clamp(std::acos(c) * kTurnSeconds + distance * kDistanceSeconds, kMinMoveSeconds, kMaxMoveSeconds);
  PerObjectEntryList* list = GetPerObjectEntryList(Owner.Get());
  if (!list) return;
  static const NameValue entryName(kMoveEntryName);
  // The add ends the manager's earlier move of the same name.
  AddValueCallbackEntry(list, this, &ScreenManager::OnCameraStep, entryName, 0.0f, kStepEnd, duration,
                        PerObjectEntryList::kCurveEaseInOut, 0);
}

void ScreenManager::OnCameraStep(float progress) {
  auto* point = CastObject<MenuCameraPoint>(SelectedTrackedEntry.Get());
  if (!point) return;
  CameraStepCallback.ExecuteIfBound(progress);
  if (Actor* camera = ViewObject.Get())
    camera->SetTransform(BlendCameraTransforms(point->StartTransform, TransformOf(point), progress));
  if (progress >= kStepEnd && FocusClassList.Num() > 0) {
    ClassRecord* next = FocusClassList.Last();
    FocusClassList.RemoveAt(FocusClassList.Num() - 1);
    SelectTrackedEntry(next, NameValue());
  }
}

void ScreenManager::ShowCameraStep(float progress) {
  auto* point = CastObject<MenuCameraPoint>(SelectedTrackedEntry.Get());
  if (!point) return;
  if (progress < kStepEnd) progress *= point->MoveSpeed;
  if (Actor* camera = ViewObject.Get())
    camera->SetTransform(BlendCameraTransforms(TransformOf(camera), TransformOf(point), progress));
}

void ScreenManager::CommitPendingSelection(NameValue level) {
  if (!CanTravelToLevelNamed(level)) {
    ShowNoticeScreen(level);
    return;
  }
  PendingLevel = level;
  if (ScreenBase* root = RootMenu.Get()) root->FireScreenDeactivatedEvent();
  if (PerObjectEntryList* list = GetPerObjectEntryList(Owner.Get())) list->MarkAllEntries();
  TravelPending = 1;
  SwitchInputToGame();
  HidePlayerOverlay();
  if (GameWidgetBase* overlay = MenuOverlay.Get()) overlay->SetVisibility(WidgetVisibility_Collapsed);
}

void ScreenManager::ResetTravelFlight() { Flight() = FlightState(); }

void ScreenManager::TickTravelFlight(float deltaSeconds) {
  FlightState& flight = Flight();
  if (!TravelPending) {
    flight.speed = kFlightStartSpeed;
    return;
  }
  flight.total += deltaSeconds;
  flight.accumulator += deltaSeconds;
  if (ProgramContext* session = GetProgramSession())
    ShowSessionAmbientValue(session, GetSessionAmbientValue(session) *
                                         (1.0f - std::min(flight.total, kAmbientFadeBound) * kAmbientFadeFactor));
  if (flight.accumulator < kFlightStep) return;
  // Waypoints that went away meanwhile are not flown to.
  for (int32_t i = FlightWaypoints.Num() - 1; i >= 0; --i)
    if (!CastObject<Actor>(FlightWaypoints[i].Get())) FlightWaypoints.RemoveAt(i);
  if (FlightWaypoints.Num() == 0) {
    TravelPending = 0;
    flight.total = 0.0f;
    // The front end's menus do not stay up over the chosen level.
    CloseAllScreens();
    OpenMenu = nullptr;
    TravelToLevelNamed(Owner.Get(), PendingLevel, true);
    return;
  }
  if (FlightWaypoints.Num() >= 2) {
    const Vector3 leg = RootLocationOf(CastObject<Actor>(FlightWaypoints[0].Get())) -
                        RootLocationOf(CastObject<Actor>(FlightWaypoints[1].Get()));
    flight.direction = leg.GetSafeNormal();
  }
  Actor* camera = ViewObject.Get();
  while (flight.accumulator >= kFlightStep && FlightWaypoints.Num() > 0) {
    auto* target = CastObject<Actor>(FlightWaypoints.Last().Get());
    flight.accumulator -= kFlightStep;
    flight.speed = std::min(flight.speed + kFlightStep * kFlightAcceleration, kFlightMaxSpeed);
    const Vector3 toTarget = RootLocationOf(target) - RootLocationOf(camera);
    if (camera) {
      const Quaternion goal = FlightWaypoints.Num() == 2 ? TransformOf(target).rotation
                                                         : Rotation::FromDirection(toTarget).ToQuaternion();
      camera->SetRotation(Quaternion::Slerp(camera->GetQuaternion(), goal, kFlightStep * kFlightTurnRate).Normalized());
      camera->AddOffset(toTarget.GetSafeNormal() * (flight.speed * kFlightStep));
    }
    float distance = (RootLocationOf(target) - RootLocationOf(camera)).Length();
    // Past the last waypoint along the flight: arrived.
    if (FlightWaypoints.Num() == 1 && Vector3::Dot(RootLocationOf(target) - RootLocationOf(camera), flight.direction) <= 0.0f)
      distance = 0.0f;
    auto* transient = CastObject<TransientMenuScreen>(OpenMenu.Get());
    if (distance < kFadeDistance && FlightWaypoints.Num() == 1 && transient)
      transient->SetRenderOpacity(std::clamp(1.0f - (distance * kFadeFactor + kFadeSmall), 0.0f, kStepEnd));
    if (distance < kReachedDistance) {
      FlightWaypoints.RemoveAt(FlightWaypoints.Num() - 1);
      if (FlightWaypoints.Num() == 1 && transient) TransientMenuScreen::ArrivalEvent.Raise(transient);
    }
  }
}
