/*
 * Runs a small state machine on top of the waypoint mover. Touching a player starts the pursuit
 * (2), closeness starts a repeating attack timer (3), losing the target turns the actor to its
 * last trail marker (4), and a reached waypoint causes a timed stagger (5). States act by setting
 * the mover's chase target, which the base tick then steers by. State changes must go through
 * SetState, which keeps the timer and the state clock in step.
 */
#include "game/central/OverlapHandlerSubclass.h"

#include <cmath>

#include "game/characters/PlayerCharacterBase.h"
#include "game/framework/GameActorHazards.h"
#include "game/state/OutsideBaseActorS.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/Controller.h"
#include "runtime/world/DamageEvent.h"
#include "runtime/world/DamageType.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/World.h"

GW_DESCRIBE_CLASS(OverlapHandlerSubclass, d) {
  d.Member("NearRange", &OverlapHandlerSubclass::NearRange)
      .Member("LoseRange", &OverlapHandlerSubclass::LoseRange)
      .Member("MarkerSpacing", &OverlapHandlerSubclass::MarkerSpacing)
      .Member("AttackGate", &OverlapHandlerSubclass::AttackGate);
  d.Event(OverlapHandlerSubclass::DisplayValueShown);
}

namespace {
// A missing actor, or one without a root, counts as standing at the origin, so callers can measure
// distances without null checks.
Vector3 RootLocation(const Actor* actor) {
  return actor && actor->GetRootComponent() ? actor->GetLocation() : Vector3::Zero();
}
}  // namespace

OverlapHandlerSubclass::OverlapHandlerSubclass() {
  primaryTick.canEverTick = true;
  // Ours: the touch volume characters pass through (overlap only), a little wider than one.
  RootShape->SetBoxExtent(Vector3(kTouchExtent, kTouchExtent, kTouchExtent));
  RootShape->SetCollisionProfileName(NameValue("Trigger"));
}

void OverlapHandlerSubclass::SetState(int32_t state) {
  // StateStep asks for state 3 on each frame the target is near; without this return the attack
  // timer and the clock would restart every time.
  if (state == State) return;
  World* world = GetWorld();
  // Must run before State is overwritten, since it depends on the state being left.
  if (State == 3 && world) world->GetTimerService().StopTimer(AttackTimer);
  State = state;
  TimeInState = 0.0f;
  if (state == 3 && world) {
    world->GetTimerService().StopTimer(AttackTimer);
    world->GetTimerService().StartTimer(AttackTimer, TimerCallable::Weak(this, &OverlapHandlerSubclass::AttackTest),
                                        kAttackRate, true, kAttackFirstDelay);
  } else if (state == 4) {
    Target = nullptr;
    Mover.ChaseTarget = Trail.Num() > 0 ? Trail.Last().Get() : nullptr;
  }
}

void OverlapHandlerSubclass::OnOverlapBegin(ShapeComponent* overlapped, Actor* other, ShapeComponent* otherComponent) {
  OverlapHandlerActor::OnOverlapBegin(overlapped, other, otherComponent);
  if (!other || !CastObject<PlayerCharacterBase>(other)) return;
  // A touch during state 3 also stops the attack timer, and one during a stagger ends it early.
  SetState(2);
  Target = other;
  // Ours: the base steers toward its chase target, so the pursuit heads for the target.
  Mover.ChaseTarget = other;
}

void OverlapHandlerSubclass::OnWaypointReached(WaypointActor* reached) {
  // This runs inside the base tick, after StateStep, so the stagger is first handled on the next
  // frame. With no target it later passes through 2 and, one frame on, into 4.
  SetState(5);
  OverlapHandlerActor::OnWaypointReached(reached);
}

void OverlapHandlerSubclass::AttackTest() {
  // The gate must be strictly below the constant: an equal value blocks the attack, and so does a
  // NaN.
  if (!(kGateConstant > AttackGate)) return;
  Actor* target = Target.Get();
  // The distance is measured again because the target may have moved away or gone since state 3
  // began.
  if (!target || Vector3::Distance(RootLocation(this), RootLocation(target)) >= NearRange) return;
  DamageEvent event;
  // The game's default damage kind (the plain one while the game's kinds are not registered).
  ClassRecord* kind = ClassRefActorBase::DefaultDamageClass();
  event.damageTypeClass = kind ? kind : DamageType::StaticClass();
  // The instigating controller: the one driving this actor's instigator, when there is one.
  auto* instigator = CastObject<Pawn>(GetInstigator());
  target->TakeDamage(kAttackDamage, event, instigator ? instigator->GetController() : nullptr, this);
}

void OverlapHandlerSubclass::Tick(float deltaSeconds) {
  TimeInState += deltaSeconds;
  // State is decided before the base moves the actor, so a chase target chosen here steers this
  // same frame.
  StateStep();
  OverlapHandlerActor::Tick(deltaSeconds);
}

void OverlapHandlerSubclass::DropMarker() {
  World* world = GetWorld();
  if (!world) return;
  auto* marker = world->CreateActor<OutsideBaseActorS>(GetRootComponent() ? GetTransform() : Transform());
  if (!marker) return;
  // The link is taken before the new marker joins the trail; afterwards Last would be the marker
  // itself.
  marker->PreviousMarker = Trail.Num() > 0 ? Trail.Last().Get() : nullptr;
  Trail.Add(WeakObjectPtr<OutsideBaseActorS>(marker));
}

void OverlapHandlerSubclass::StateStep() {
  if (State >= 4) {
    const OutsideBaseActorS* last = Trail.Num() > 0 ? Trail.Last().Get() : nullptr;
    if (Trail.Num() == 0 || Vector3::Distance(RootLocation(this), RootLocation(last)) > MarkerSpacing) DropMarker();
  }
  switch (State) {
    case 2:
      break;
    case 3:
      ShowDisplayValue(std::fabs(std::sin(TimeInState)));
      break;
    case 5:
      if (TimeInState < kStaggerSeconds) {
        ShowDisplayValue(std::sin(TimeInState));
        return;
      }
      // Clears the shown value, which would otherwise stay at the last sine.
      ShowDisplayValue(0.0f);
      SetState(2);
      return;
    default:
      // The other states, 4 among them, skip the range test, so coming near again does not resume
      // a pursuit; a touch does.
      return;
  }
  const Actor* target = Target.Get();
  if (!target) {
    SetState(4);
    return;
  }
  const float d = Vector3::Distance(RootLocation(target), RootLocation(this));
  // Between the two ranges the state is kept. With ranges of, say, 200 and 1000, a target at 150
  // gives state 3; backing off to 500 leaves 3 and its timer running, though AttackTest deals no
  // damage there; at 1000 the target is lost.
  if (d < NearRange)
    SetState(3);
  else if (d >= LoseRange)
    SetState(4);
}
