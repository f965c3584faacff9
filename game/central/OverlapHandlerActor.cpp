/*
 * Moves an actor along linked waypoints or toward a chase target, with PathMover doing the aiming,
 * turning and moving. Each frame runs the base tick, then steering, the ground mark and the
 * mover's end of frame, in that order. Subclasses join in through the waypoint hook, which runs
 * inside steering, and through the root's overlap handler.
 */
#include "game/central/OverlapHandlerActor.h"

#include "game/central/WaypointActor.h"
#include "game/characters/PlayerCharacterBase.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/state/GlobalAcceptFilter.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"

OverlapHandlerActor::OverlapHandlerActor() {
  primaryTick.canEverTick = true;
  RootShape = CreateDefaultSubobject<BoxVolume>(NameValue("RootShape"));
  AssignRootComponent(RootShape);
  OverlapShape = CreateDefaultSubobject<BoxVolume>(NameValue("OverlapShape"));
  OverlapShape->AttachInConstructor(RootShape);
  // The second shape is bound at construction, the root only in OnStartPlay, so root overlaps
  // before play starts don't reach OnOverlapBegin.
  AddWeakMember(OverlapShape->onBeginOverlap, this, &OverlapHandlerActor::OnSecondShapeOverlap);
}

NameValue OverlapHandlerActor::GroundTag() { return NameValue("MarkedGround"); }

void OverlapHandlerActor::OnStartPlay() {
  Super::OnStartPlay();
  Mover.ResolveStartWaypoint(*this);
  AddWeakMember(RootShape->onBeginOverlap, this, &OverlapHandlerActor::OnOverlapBegin);
}

void OverlapHandlerActor::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  SteerAlongWaypoints(deltaSeconds);
  // The mark comes after steering, so it is dropped from the position this frame's move led to.
  DropGroundMark();
  Mover.EndFrame(*this, deltaSeconds);
}

void OverlapHandlerActor::SteerAlongWaypoints(float deltaSeconds) {
  if (Mover.HasReachedWaypoint(*this)) {
    WaypointActor* reached = Mover.CurrentWaypoint.Get();
    // During the hook CurrentWaypoint is still the reached one; the step to the next follows, so a
    // waypoint the hook assigns there is overwritten.
    OnWaypointReached(reached);
    // The aim below already uses the new waypoint, so no frame is lost at a corner. A waypoint
    // without a successor leaves CurrentWaypoint null.
    Mover.CurrentWaypoint = reached->NextWaypoint.Get();
  }
  Vector3 aim;
  if (!Mover.AimPoint(aim)) return;
  // Tested after the waypoint step, so a waypoint reached this frame still counts even when the
  // actor then stands still.
  if (SkipFilteredTargets && IsFilteredTarget(Mover.ChaseTarget.Get())) return;
  Mover.TurnAndMove(*this, aim, deltaSeconds, Vector3());
}

bool OverlapHandlerActor::IsFilteredTarget(const Actor* target) {
  // The const is cast away only for the cast helper; nothing is modified. A target that isn't a
  // game character is never filtered.
  const auto* character = CastObject<GameCharacter>(const_cast<Actor*>(target));
  if (!character) return false;
  if (IsAcceptedByGlobalFilter(character)) return true;
  // An untargeted player stays unchased while its script-visible flag or the character's second
  // script flag (our reading of the second script-visible flag byte: ScriptFlagB) is set.
  const auto* untargeted = CastObject<UntargetedPlayerCharacter>(const_cast<GameCharacter*>(character));
  return untargeted && (untargeted->ScriptVisibleFlag || untargeted->ScriptFlagB);
}

void OverlapHandlerActor::OnOverlapBegin(ShapeComponent*, Actor* other, ShapeComponent*) {
  if (other) (void)PlayerCharacterBase::StaticClass();
}

void OverlapHandlerActor::OnSecondShapeOverlap(ShapeComponent*, Actor*, ShapeComponent*) {}

GW_DESCRIBE_CLASS(OverlapHandlerActor, d) {
  d.Member("Mover", &OverlapHandlerActor::Mover).Member("SkipFilteredTargets", &OverlapHandlerActor::SkipFilteredTargets);
}
