/*
 * Aims a prop along the local player's view and, after a delay, spawns effects along the path it
 * found. A firing raises the marker event, restarts the marker timer, traces from the eye, fills
 * AimPath, starts the spawn timer, turns the player and counts the firing in the save data.
 * AimPath links the firing to the later spawn callback, so a new firing replaces the path that a
 * pending spawn will read. Start of play sets collision and decides whether this part is selected
 * for the player.
 */
#include "game/library/TimedPartActor.h"

#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/library/NavigationQueries.h"
#include "game/library/ThresholdTableActor.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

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
  // Only a true value is held back: with Armed 0, false still goes out, so a listener switched on
  // before disarming can still be switched off.
  if (!Armed && on) return;
  OnToggled.Raise(this, on);
}

void TimedPartActor::ResetMarker() {
  OnMarkerReset.Raise(this, false);
  if (Marker) Marker->SetRelativeScale(Vector3(1.0f, 1.0f, 1.0f));
}

void TimedPartActor::UpdateFollowAim() {
  OnMarkerReset.Raise(this, true);
  if (Marker) Marker->SetRelativeScale(Vector3(1.0f, 1.0f, 1.0f));
  World* world = GetWorld();
  PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  Pawn* c = AsLocalPlayerControl(control) ? control->GetControlledCharacter() : nullptr;
  if (!c) return;
  TimerService& timers = world->GetTimerService();
  // The reset is counted from the latest firing: fired at 0 s and again at 2 s, the marker resets
  // at 5 s, not at 3 s.
  timers.StopTimer(MarkerTimer);
  timers.StartTimer(MarkerTimer, TimerCallable::Weak(this, &TimedPartActor::ResetMarker), kMarkerResetSeconds, false,
                    -1.0f);
  const Transform view = c->GetViewPointTransform();
  const Vector3 eye = view.translation;
  // Without a root component there is no orientation to read, so the aim falls back to the world X
  // axis.
  const Vector3 forward = c->GetRootComponent() ? c->GetForwardVector() : Vector3(1.0f, 0.0f, 0.0f);
  Vector3 aimed = eye + forward * kAimDistance;
  HitResult hit;
  // The character is left out of the trace because the line starts at its own view point and could
  // hit its body at once.
  if (const PhysicsScene* scene = PhysicsScene::Find(world); scene && scene->LineTraceIgnoringActor(hit, eye, aimed, 4, c))
    aimed = eye;
  // Emptied first so that points of an earlier firing are not mixed into the new path.
  AimPath.Empty();
  NavigationQueries::FindPathPoints(this, AimPath, GetLocation(), aimed);
  timers.StartTimer(SpawnTimer, TimerCallable::Weak(this, &TimedPartActor::SpawnEffects), Interval, false, -1.0f);
  if (FacePlayer) {
    // Part minus character gives the direction from the player to the part: part at (100, 0, 0)
    // and player at the origin give (100, 0, 0), so the player turns to +X.
    const Rotation facing = Rotation::FromDirection(GetLocation() - c->GetLocation());
    AddContextRotationEntry(c, c, facing.pitch, facing.yaw, facing.roll, kFaceTurnSeconds, 2, 1, 0, 0, 1);
  }
  GameStateManager* manager = GetGameStateManager(this);
  // The entry is keyed by level name, so firings of different parts in one level add to the same
  // counter.
  if (GameSaveData* data = manager ? manager->GetSaveData() : nullptr)
    FindOrAddKeyedProgress(*data, WideText(GetCurrentLevelName(this, true))).Counter1 += 1;
}

void TimedPartActor::StartFollowOfOwner() {
  // Passes the firing on by one link only, since UpdateFollowAim does not call back here; a part
  // linked to itself simply fires once more.
  if (TimedPartActor* next = Next.Get()) next->UpdateFollowAim();
}

void TimedPartActor::SpawnEffects() {
  // Stage, SpawnCount and AimPath are read when the timer ends, not when the part was fired. A
  // SpawnCount of 0 or less spawns nothing.
  for (int32_t i = 0; i < SpawnCount; ++i) SpawnNamedEffectAt(this, AimPath, Stage);
}

void TimedPartActor::OnStartPlay() {
  Super::OnStartPlay();
  // Replaces the constructor's switched-off collision: with the default Armed of 1 the box
  // collides from here on. Armed is read once, so a later write to it does not change the
  // collision here.
  if (Body) Body->SetCollisionEnabled(Armed != 0);
  // The self link is only reported; Next keeps its value and start of play goes on.
  if (Next.Get() == this) {
    // Our choice of the two texts (61 and 27 characters).
    WideText first(u"A timed part refers to itself; its chain stops at this part: ");
    first.Append(GetName().ToText().View());
    ShowScreenMessage(ScreenMessageWarningColour, first);
    WideText second(u"Mend the self reference of ");
    second.Append(GetName().ToText().View());
    ShowScreenMessage(ScreenMessageWarningColour, second);
  }
  const NameValue current = GetCurrentVariantName(this);
  // With no current variant, IsCurrent keeps the value set on the instance, so a preset 1 still
  // selects the part. Otherwise the name comparison overwrites it, even from 1 to 0.
  if (!current.IsNone()) IsCurrent = current == EventName ? 1 : 0;
  if (IsCurrent) SelectObjectForLocalPlayer(this, this);
}

GW_DESCRIBE_CLASS(TimedPartActor, d) {
  d.Event(TimedPartActor::OnToggled).Event(TimedPartActor::OnMarkerReset);
  d.Function("ResetMarker", &TimedPartActor::ResetMarker, {})
      .Function("UpdateFollowAim", &TimedPartActor::UpdateFollowAim, {})
      .Function("StartFollowOfOwner", &TimedPartActor::StartFollowOfOwner, {})
      .Function("SpawnEffects", &TimedPartActor::SpawnEffects, {});
  d.Function("RaiseToggleEventIfArmed", &TimedPartActor::RaiseToggleEventIfArmed, {"On"});
  d.Member("Stage", &TimedPartActor::Stage)
      .Member("Armed", &TimedPartActor::Armed)
      .Member("EventName", &TimedPartActor::EventName)
      .Member("Interval", &TimedPartActor::Interval)
      .Member("FacePlayer", &TimedPartActor::FacePlayer)
      .Member("SpawnCount", &TimedPartActor::SpawnCount)
      .Member("IsCurrent", &TimedPartActor::IsCurrent)
      .Member("Next", &TimedPartActor::Next)
      .Member("AimPath", &TimedPartActor::AimPath);
}
