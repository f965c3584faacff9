/*
 * Moves a part backwards along a path, in one of two ways chosen by UsePathPart. StartMove stores
 * the points, works out the speed and turns ticking on. Tick then either counts DistanceLeft down
 * along the path part or steps PointIndex down through Points, and calls Arrive once at the end.
 * Moving guards Tick, which stays enabled after arrival.
 */
#include "game/state/ThreePartActor.h"

#include "runtime/object/ClassRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/PathPart.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"

ThreePartActor::ThreePartActor() {
  RootPart = CreateDefaultSubobject<PlacedComponent>(NameValue("MoverRoot"));
  AssignRootComponent(RootPart);
  MovingPart = CreateDefaultSubobject<PlacedComponent>(NameValue("MovingPart"));
  MovingPart->AttachInConstructor(RootPart);
  Path = CreateDefaultSubobject<PathPart>(NameValue("MoverPath"));
  Path->AttachInConstructor(RootPart);
  primaryTick.canEverTick = true;
  primaryTick.startEnabled = false;
}

// Passing TravelTime as the divisor gives the speed that covers the path in that time. Fewer than
// two points give a length of 0 in the straight mode.
float ThreePartActor::GetPathLength(float divisor) const {
  float length = 0.0f;
  if (UsePathPart) {
    length = Path->GetLength();
  } else {
    for (int32_t i = 1; i < Points.Num(); ++i) length += Vector3::Distance(Points[i - 1], Points[i]);
  }
  return length / divisor;
}

void ThreePartActor::StartMove(const DynamicArray<Vector3>& newPoints) {
  Points = newPoints;
  // A path of three or more points loses its first one, so the move ends at what was the second.
  if (Points.Num() > 2) Points.RemoveAt(0);
  if (UsePathPart) {
    // The path part keeps its points relative to itself.
    const Transform frame = Path->GetWorldTransform();
    Path->points.Empty();
    for (int32_t i = 0; i < Points.Num(); ++i) Path->points.Add(frame.InverseTransformPosition(Points[i]));
    DistanceLeft = Path->GetLength();
  }
  // Starts at the last point. An empty path gives -1, which in the straight mode means arrival on
  // the first tick.
  PointIndex = Points.Num() - 1;
  SegmentTime = -1.0f;
  SegmentElapsed = 0.0f;
  Moving = 1;
  // A path 1000 long over 2 seconds gives 500; one 60 long would give 30 and is raised to 50,
  // arriving early. The points must be in place before this line.
  Speed = std::max(GetPathLength(TravelTime), kMinSpeed);
  SetTickEnabled(true);
}

void ThreePartActor::Arrive() {
  Moving = 0;
  // With the default TravelTime of 2, the actor lives 4 seconds more.
  SetLifeSpan(TravelTime * kLifeSpanFactor);
  World* world = GetWorld();
  const PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  Pawn* character = control ? control->GetControlledCharacter() : nullptr;
  // The moving shape actor is a character class of a higher folder: tested by name.
  ClassRecord* shapeClass = FindClassByName(std::u16string_view(u"MovingShapeActor"));
  if (character && shapeClass && ClassChainTest(character, shapeClass)) OnMoverArrived.Raise(character, this);
}

void ThreePartActor::Tick(float deltaSeconds) {
  Actor::Tick(deltaSeconds);
  if (!Moving) return;
  if (UsePathPart) {
    if (DistanceLeft <= 0.0f) {
      DistanceLeft = 0.0f;
      Arrive();
    }
    // Placed before the distance is lowered, so the first tick shows the path's end and the
    // arriving tick sets the part exactly at distance 0.
    MovingPart->SetWorldLocation(Path->GetLocationAtDistance(DistanceLeft));
    MovingPart->SetWorldRotation(Path->GetRotationAtDistance(DistanceLeft));
    DistanceLeft -= deltaSeconds * Speed;
    return;
  }
  if (PointIndex < 1) {
    Arrive();
    return;
  }
  const Vector3 from = Points[PointIndex];
  const Vector3 to = Points[PointIndex - 1];
  // Zero or less means not worked out yet for this segment. A segment 500 long at speed 250 takes
  // 2 seconds.
  if (SegmentTime <= 0.0f) SegmentTime = Vector3::Distance(to, from) * (kSegmentUnit / Speed);
  // Two points on the same spot give a time of 0; the segment then counts as done instead of
  // dividing by zero.
  float alpha = SegmentTime > 0.0f ? SegmentElapsed / SegmentTime : 1.0f;
  SegmentElapsed += deltaSeconds;
  // Setting alpha to 1 lands the part exactly on the point; the time left over is not carried into
  // the next segment.
  if (alpha >= 1.0f) {
    --PointIndex;
    SegmentTime = 0.0f;
    SegmentElapsed = 0.0f;
    alpha = 1.0f;
  }
  MovingPart->SetWorldLocation(from + (to - from) * alpha);
}

GW_DESCRIBE_CLASS(ThreePartActor, d) {
  d.Member("UsePathPart", &ThreePartActor::UsePathPart)
      .Member("TravelTime", &ThreePartActor::TravelTime)
      .Member("Speed", &ThreePartActor::Speed)
      .Member("Moving", &ThreePartActor::Moving)
      .Event(ThreePartActor::OnMoverArrived);
}
