/*
 * Runs one pack member through four states: it roams, follows a route, circles the player's
 * character and dashes at it. Sight and sound reports end in ReactToCharacter, which stores the
 * target and the time it was seen; the circle and attack ticks go back to roaming once
 * CanEngageTarget fails on these. The states steer by writing goals, speeds and flags into the
 * motion component. A group, where there is one, supplies waypoints and grants the right to
 * attack. OnStartPlay must have built the state machine before the timer begun in OnPossess fires,
 * as state changes do nothing without it.
 */
#include "game/characters/NpcControllerVariantC.h"

#include <algorithm>
#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/characters/AiWandering.h"
#include "game/characters/CustomMotionCharacter.h"
#include "game/characters/CustomMotionComponent.h"
#include "game/characters/NpcGroupActor.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/characters/ShapePartActorB.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/state/SaveFlagTable.h"
#include "runtime/ai/SensingComponent.h"
#include "runtime/navigation/NavigationPath.h"
#include "runtime/navigation/WorldNavigation.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/DamageEvent.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

using namespace PackTuning;

GW_DESCRIBE_CLASS(NpcControllerVariantC, d) {
  d.Member("WindUpExtraTime", &NpcControllerVariantC::WindUpExtraTime)
      .Member("RecoveryTime", &NpcControllerVariantC::RecoveryTime)
      .Member("EngageMemory", &NpcControllerVariantC::EngageMemory);
  // OnStartTimer binds these two functions to the sensing lists by their names, so a rename has to
  // be made in both places.
  d.Function("PackSawCharacter", &NpcControllerVariantC::PackSawCharacter, {"Actor"});
  d.Function("PackHeardCharacter", &NpcControllerVariantC::PackHeardCharacter, {"Actor", "Point", "Value"});
}

NameValue NpcControllerVariantC::RoamState() { return NameValue("PackRoam"); }
NameValue NpcControllerVariantC::RouteState() { return NameValue("PackRoute"); }
NameValue NpcControllerVariantC::CircleState() { return NameValue("PackCircle"); }
NameValue NpcControllerVariantC::AttackState() { return NameValue("PackAttack"); }

namespace {
const Vector3 kAxisK(0.0f, 0.0f, 1.0f);

// The spread multiplies the raw random integer, not a fraction between 0 and 1, so it has to be a
// very small number per step.
float RandomSpeed() { return static_cast<float>(PlatformRand()) * SpeedSpread + SpeedBase; }

// The saved program flag of the pack: the save flag that also widens the creature's attack window.
bool SavedFlag(ObjectBase* context) { return GetSaveFlag(context, 8); }
}  // namespace

NpcControllerVariantC::NpcControllerVariantC() { LogicAsset = nullptr; }

float NpcControllerVariantC::WorldTime() const {
  const World* world = GetWorld();
  return world ? world->GetTimeSeconds() : 0.0f;
}

// The first successful call does more than look up: it caches the character weakly, clears the
// motion's HoldByte and fixes the home point. While the cached character lives, later calls return
// it without repeating this, so the home point stays where the character was first found.
CustomMotionCharacter* NpcControllerVariantC::GetControlledCharacter() {
  if (auto* cached = CastObject<CustomMotionCharacter>(ControlledPackCharacter.Get())) return cached;
  auto* character = CastObject<CustomMotionCharacter>(GetPawn());
  if (!character) return nullptr;
  ControlledPackCharacter = WeakObjectRef(character);
  if (CustomMotionComponent* motion = character->GetCachedCustomMotionComponent()) motion->HoldByte = 0;
  HomePoint = AiLocationOf(character);
  // The home point is dropped to the ground, looking at most 5000 units down, because roaming
  // later uses it as the centre of a search for walkable points. If no ground is met, the
  // character's own position stays.
  if (const PhysicsScene* scene = PhysicsScene::Find(GetWorld())) {
    Vector3 ground;
    if (const_cast<PhysicsScene*>(scene)->TraceGround(HomePoint, HomePoint - Vector3(0, 0, 5000.0f), character, ground))
      HomePoint = ground;
  }
  return character;
}

CustomMotionComponent* NpcControllerVariantC::GetMotion() {
  CustomMotionCharacter* character = GetControlledCharacter();
  return character ? character->GetCachedCustomMotionComponent() : nullptr;
}

GameCharacter* NpcControllerVariantC::GetPackTarget() const { return CastObject<GameCharacter>(PackTarget.Get()); }
NpcGroupActor* NpcControllerVariantC::GetGroup() const { return CastObject<NpcGroupActor>(Group.Get()); }
void NpcControllerVariantC::SetGroup(NpcGroupActor* group) { Group = WeakObjectRef(group); }

bool NpcControllerVariantC::EnterState(NameValue name) { return StateMachine && StateMachine->GoToState(name); }

// --- Start-up

void NpcControllerVariantC::OnStartPlay() {
  NpcControllerBase::OnStartPlay();
  StateMachine = std::make_unique<ControllerStateMachine>();
  // Roam and route have no exit action; circle and attack do, since they hold things that must be
  // given back: a candidacy or the attacker's place in the group, and the avoid and ignore lists.
  // Adding the states enters none of them; OnStartTimer does that.
  StateMachine->AddState(MakeStateEntry(RoamState(), this, &NpcControllerVariantC::RoamTick,
                                        &NpcControllerVariantC::RoamEnter));
  StateMachine->AddState(MakeStateEntry(RouteState(), this, &NpcControllerVariantC::RouteTick,
                                        &NpcControllerVariantC::RouteEnter));
  StateMachine->AddState(MakeStateEntry(CircleState(), this, &NpcControllerVariantC::CircleTick,
                                        &NpcControllerVariantC::CircleEnter, &NpcControllerVariantC::CircleExit));
  StateMachine->AddState(MakeStateEntry(AttackState(), this, &NpcControllerVariantC::AttackTick,
                                        &NpcControllerVariantC::AttackEnter, &NpcControllerVariantC::AttackExit));
}

void NpcControllerVariantC::OnPossess(Pawn* pawn) {
  NpcControllerBase::OnPossess(pawn);
  if (TimerService* timers = GetWorldTimerService(this)) {
    // Stopping the timer first means that a second possession within the delay restarts the wait
    // instead of leaving two starts pending.
    timers->StopTimer(StartTimer);
    timers->StartTimer(StartTimer, TimerCallable::Weak(this, &NpcControllerVariantC::OnStartTimer), StartTimerRate,
                       false, StartTimerFirstDelay);
  }
}

void NpcControllerVariantC::OnStartTimer() {
  if (IsPendingKill()) return;
  SetTickEnabled(true);
  if (CustomMotionCharacter* character = GetControlledCharacter())
    if (::SensingComponent* sensing = character->SensingComponent) {
      // AddUnique keeps a repeated possession from binding the same function twice, which would
      // report each sighting twice.
      sensing->SeenList.AddUnique({WeakObjectRef(this), NameValue("PackSawCharacter")});
      sensing->HeardList.AddUnique({WeakObjectRef(this), NameValue("PackHeardCharacter")});
    }
  // This has to follow the first lookup of the character, which sets the same byte to 0.
  if (CustomMotionComponent* motion = GetMotion()) motion->HoldByte = 1;
  EnterState(RoamState());
}

void NpcControllerVariantC::OnRelease(Pawn* pawn) {
  if (auto* character = CastObject<CustomMotionCharacter>(pawn))
    if (::SensingComponent* sensing = character->SensingComponent) {
      // Both lists are emptied outright, so bindings made by other objects go as well.
      sensing->SeenList.bindings.Empty();
      sensing->HeardList.bindings.Empty();
      sensing->SetSensingUpdatesEnabled(false);
    }
  NpcControllerBase::OnRelease(pawn);
  SetTickEnabled(false);
  // Going to roam runs the exit action of a circle or attack under way, which gives the member's
  // candidacy or attacker's place back to the group. Without that, the group would go on counting
  // a released member.
  if (GetGroup()) EnterState(RoamState());
}

void NpcControllerVariantC::Tick(float deltaSeconds) {
  NpcControllerBase::Tick(deltaSeconds);
  // The time in state is kept by the machine, and the states' own timers, such as the recovery,
  // stand still while the logic is inactive.
  if (StateMachine && IsLogicActive()) StateMachine->Tick(deltaSeconds);
}

void NpcControllerVariantC::ActivateLogic() {
  NpcControllerBase::ActivateLogic();
  if (CustomMotionComponent* motion = GetMotion()) motion->HoldByte = 1;
}

void NpcControllerVariantC::DeactivateLogic() {
  NpcControllerBase::DeactivateLogic();
  if (CustomMotionComponent* motion = GetMotion()) {
    motion->HoldByte = 0;
    motion->velocity = Vector3::Zero();
  }
}

// --- Tests and helpers

bool NpcControllerVariantC::CanEngageTarget() {
  GameCharacter* target = GetPackTarget();
  if (!target || !IsPlayerControlled(target) || !CastObject<PlayerCharacterMain>(target)) return false;
  if (target->Health <= 0.0f || target->IsHidden() || target->IsDisabled) return false;
  // The memory is set by the states: 10 seconds in roam, 15 in route, 20 in circle. Attack sets
  // none, so the circle's value carries over. A target last seen at 100 s is thus given up at 120
  // s while circling, unless a new report renews the time. The age test spares a character that
  // has only just spawned.
  return WorldTime() - TargetSeenTime < EngageMemory && WorldTime() - target->SpawnTime > NpcTuning::MinimumTargetAge;
}

bool NpcControllerVariantC::TraceToTarget() {
  GameCharacter* target = GetPackTarget();
  CustomMotionCharacter* character = GetControlledCharacter();
  if (!target || !character) return false;
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  // Without a physics scene nothing can block the view, so the line counts as clear.
  if (!scene) return true;
  HitResult hit;
  return !scene->LineTraceSingle(hit, AiLocationOf(target), AiLocationOf(character), CollisionChannel_Visibility,
                                 AiQueryParams(target, character));
}

Vector3 NpcControllerVariantC::DirectionToTarget() {
  return AiUnitVector(AiLocationOf(GetPackTarget()) - AiLocationOf(GetControlledCharacter()));
}

// Both the member and its target are left out of the trace, so a line may run through the target
// to a point behind it. When nothing is in the way the given end point comes back unchanged;
// AttackTick relies on this when it compares the result with the point it passed in.
Vector3 NpcControllerVariantC::TraceClamp(const Vector3& from, const Vector3& to) const {
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  HitResult hit;
  if (scene && scene->LineTraceSingle(hit, from, to, CollisionChannel_Visibility,
                                      AiQueryParams(CastObject<Actor>(ControlledPackCharacter.Get()), GetPackTarget())))
    return hit.location;
  return to;
}

void NpcControllerVariantC::SetMoveMode(uint8_t mode) {
  // Asking for the mode already in force does nothing. AttackTick asks on every frame, so this is
  // what keeps the animation events from repeating and a new effect from being spawned each time.
  if (mode == MoveMode) return;
  CustomMotionComponent* motion = GetMotion();
  CustomMotionCharacter* character = GetControlledCharacter();
  switch (mode) {
    case 1:
      if (motion) motion->Speed = 0.0f, motion->Acceleration = 0.0f;
      if (character) CustomMotionCharacter::RaiseAnimationEventB(character);
      if (World* world = GetWorld()) {
        NpcGroupActor* group = GetGroup();
        // The group's effect takes precedence; the character's own is used only without a group,
        // so a group with no effect template means no effect.
        ClassRecord* effect = group ? group->EffectTemplate : (character ? character->EffectTemplate : nullptr);
        if (effect && character)
          if (Actor* spawned = world->CreateActorAt(effect, AiLocationOf(character), Rotation())) {
            spawned->AttachToActor(character, AttachmentRules::KeepRelative());
            spawned->SetScale(Vector3(EffectScale, EffectScale, 5.0f));
            AttachedEffect = WeakObjectRef(spawned);
          }
      }
      break;
    case 2:
      // A turn rate of 0 goes with the dash speed of 1000. Mode 3 changes no motion values, so
      // whatever the dash or its end wrote here lasts through the recovery.
      if (motion) motion->Acceleration = 400.0f, motion->Speed = 1000.0f, motion->TurnRate = 0.0f;
      if (character) CustomMotionCharacter::RaiseAnimationEventC(character);
      break;
    case 3:
      if (character) CustomMotionCharacter::RaiseAnimationEventA(character);
      break;
    default:
      break;
  }
  MoveMode = mode;
}

// Path points closer than the reach radius are dropped from the front, and the motion is sent to
// the first one left, or to the goal itself once the path is used up. Calling this again with the
// same goal is therefore how a member advances along its path, and the roam and route ticks do so
// each frame when they have no waypoint.
void NpcControllerVariantC::SetMoveGoal(const Vector3& point) {
  MoveGoal = point;
  const Vector3 here = AiLocationOf(GetControlledCharacter());
  while (PathPoints.Num() > 0 && (PathPoints[0] - here).Length() < ReachRadius) PathPoints.RemoveAt(0);
  if (CustomMotionComponent* motion = GetMotion())
    motion->SetCharacterLookPoint(PathPoints.Num() > 0 ? PathPoints[0] : MoveGoal);
}

void NpcControllerVariantC::SetFollowedWaypoint(Actor* waypoint) {
  CurrentWaypoint = WeakObjectRef(waypoint);
  // With no waypoint the former goal stays in force, and the ticks fall back on it.
  if (waypoint) SetMoveGoal(AiLocationOf(waypoint));
}

// Besides returning the goal, this refills PathPoints, so it must run before the SetMoveGoal that
// takes its result. Without navigation the path stays empty and the member heads straight for the
// home point. Goal and path points lie on the ground and are raised by the same height, which lets
// the member travel above it.
Vector3 NpcControllerVariantC::ChooseRoamPoint() {
  CustomMotionCharacter* character = GetControlledCharacter();
  Vector3 point = HomePoint;
  const WorldNavigation* navigation = GetWorldNavigation(this);
  if (navigation && character)
    navigation->RandomWalkablePointNear(navigation->GetDefaultData(), HomePoint, character->RoamRadius, point);
  PathPoints.Empty();
  NavigationPath path;
  if (navigation && character &&
      navigation->FindPathSync(navigation->GetDefaultData(), AiLocationOf(character), point, path))
    for (const Vector3& p : path.points) PathPoints.Add(p + Vector3(0, 0, PathPointHeight));
  return point + Vector3(0, 0, PathPointHeight);
}

void NpcControllerVariantC::AlertPackMembers() {
  if (!StateMachine) return;
  const NameValue previous = StateMachine->GetPreviousStateName();
  // Only a member that has just come from roam or route calls the others. One returning from an
  // attack to the circle does not, so the alert is not repeated after every dash.
  if (previous != RoamState() && previous != RouteState()) return;
  if (!(PlatformRandFraction() > RandomThreshold)) return;
  NpcGroupActor* group = GetGroup();
  CustomMotionCharacter* self = GetControlledCharacter();
  if (!group || !self) return;
  const std::vector<WeakObjectPtr<Actor>> members = group->MemberCharacters;  // a copy: entering may change it
  for (const WeakObjectPtr<Actor>& entry : members) {
    auto* member = CastObject<Pawn>(entry.Get());
    if (!member || member == self) continue;
    auto* other = CastObject<NpcControllerVariantC>(member->GetController());
    // An alerted member enters the circle too and may alert others in turn. Skipping those already
    // circling or attacking keeps such a spreading call from restarting them.
    if (!other || other->InState(CircleState()) || other->InState(AttackState())) continue;
    if ((AiLocationOf(member) - AiLocationOf(self)).Length() >= AlertDistance) continue;
    // The target must be handed over first: without a target and a fresh seen time, the member's
    // first circle tick would send it back to roam. The state is then entered directly, so a
    // member out of engage range or out of attempts joins as well.
    other->ReactToCharacter(GetPackTarget());
    other->EnterState(CircleState());
  }
}

void NpcControllerVariantC::PushTarget(float deltaSeconds) {
  GameCharacter* target = GetPackTarget();
  CharacterMovementComponent* motion = target ? target->GetCharacterMovement() : nullptr;
  if (!motion) return;
  // The velocity is replaced, not added to, so the target's own movement is overridden while the
  // push lasts. The strength grows with the hits landed.
  motion->velocity =
      AiUnitVector(AiLocationOf(target) - PushOrigin) * (PushStrength * static_cast<float>(HitCount) * deltaSeconds);
}

// The callback delivers the total time since the push began, while PushTarget needs the time since
// the last call. Values of 0.10 and then 0.13 give a step of 0.03; a step of zero or less is
// skipped.
void NpcControllerVariantC::PushTargetFor(float elapsed) {
  const float step = elapsed - PushElapsed;
  PushElapsed = elapsed;
  if (step > 0.0f) PushTarget(step);
}

// --- Reactions

void NpcControllerVariantC::ReactToCharacter(ObjectBase* other) {
  // Reports that arrive before the state machine exists are dropped, as are those about anyone but
  // an active player character.
  if (!other || !StateMachine || !IsPlayerControlled(other) || !IsPlayerMainActive(other)) return;
  auto* character = CastObject<GameCharacter>(other);
  PackTarget = WeakObjectRef(character);
  if (CustomMotionComponent* motion = GetMotion()) motion->PassThroughActor = character;
  // The target and its time are renewed before the tests below, so a member that is circling or
  // attacking keeps its memory fresh although it changes no state here. CanEngageTarget also reads
  // this time.
  TargetSeenTime = WorldTime();
  // Each attack uses up one attempt, and a hit or a route refills them to 5. After five misses in
  // a row the member roams and ignores the player's character until its next route, unless a
  // mate's alert draws it in.
  if (AttemptsLeft <= 0 || InState(CircleState()) || InState(AttackState())) return;
  NpcGroupActor* group = GetGroup();
  const float range = group ? group->EngageRange : EngageRangeWithoutGroup;
  if (!CanEngageTarget()) return;
  const float d = character ? (AiLocationOf(character) - AiLocationOf(GetControlledCharacter())).Length() : NoTargetDistance;
  if (range > d) EnterState(CircleState());
}

void NpcControllerVariantC::PackSawCharacter(Actor* actor) { ReactToCharacter(actor); }
void NpcControllerVariantC::PackHeardCharacter(Actor* actor, Vector3 point, float value) {
  ReactToCharacterAtPoint(actor, point, value);
}

// Place and loudness play no part: a sound counts as a full sighting and starts the circle under
// the same conditions.
void NpcControllerVariantC::ReactToCharacterAtPoint(ObjectBase* other, const Vector3& location, float volume) {
  (void)location, (void)volume;
  ReactToCharacter(other);
}

// --- Roam and route

void NpcControllerVariantC::SetRoamMotion(float acceleration) {
  CustomMotionComponent* motion = GetMotion();
  if (!motion) return;
  motion->FlagWord = CustomMotionComponent::kHeadForGoal | CustomMotionComponent::kSeparate | CustomMotionComponent::kFollow;
  motion->FollowedObject = nullptr;
  motion->Speed = RandomSpeed();
  motion->Acceleration = acceleration;
  motion->ClimbRate = 30.0f;
}

void NpcControllerVariantC::RoamEnter(NameValue) {
  if (!GetControlledCharacter() || !GetMotion()) return;
  EngageMemory = 10.0f;
  if (NpcGroupActor* group = GetGroup()) {
    SetFollowedWaypoint(group->PickRandomWaypoint());
  } else {
    SetMoveGoal(ChooseRoamPoint());
  }
  SetRoamMotion(30.0f);
}

void NpcControllerVariantC::RoamTick(float) {
  CustomMotionCharacter* character = GetControlledCharacter();
  if (!character || !StateMachine) return;
  character->LookPoint = AiLocationOf(character) + character->GetForwardVector() * LookAhead;
  Vector3 goal = MoveGoal;
  if (Actor* waypoint = CastObject<Actor>(CurrentWaypoint.Get())) {
    goal = AiLocationOf(waypoint);
  } else {
    // Repeating the same goal drops the path points reached since the last frame.
    SetMoveGoal(goal);
  }
  const float inState = StateMachine->GetTimeInState();
  // Arriving early only picks another goal and stays in roam; running past the roam time also
  // moves on to the route.
  if (inState <= RoamTime && (AiLocationOf(character) - goal).Length() >= ReachRadius) return;
  if (NpcGroupActor* group = GetGroup()) {
    SetFollowedWaypoint(group->PickRandomWaypoint());
  } else {
    SetMoveGoal(ChooseRoamPoint());
  }
  // The waypoint just picked becomes the route's starting point, since RouteEnter goes to the one
  // after it.
  if (inState > RoamTime) EnterState(RouteState());
}

void NpcControllerVariantC::RouteEnter(NameValue) {
  // This is where the count of hits starts over. Until a route begins, it carries on from attack
  // to attack and makes each further hit stronger.
  AttemptsLeft = 5;
  HitCount = 0;
  EngageMemory = 15.0f;
  if (NpcGroupActor* group = GetGroup()) {
    Actor* next = GetNextWaypointOf(CastObject<Actor>(CurrentWaypoint.Get()));
    // At the end of a chain, or with no current waypoint, the group picks one at random so that
    // the route goes on.
    SetFollowedWaypoint(next ? next : group->PickRandomWaypoint());
  } else {
    SetMoveGoal(ChooseRoamPoint());
  }
  SetRoamMotion(25.0f);
}

// The route has no time limit. Arrival enters the same state again, which runs RouteEnter once
// more: next goal, new random speed, attempts and hits reset. The member otherwise leaves through
// a report of the player's character or a mate's alert.
void NpcControllerVariantC::RouteTick(float) {
  CustomMotionCharacter* character = GetControlledCharacter();
  if (!character) return;
  character->LookPoint = AiLocationOf(character) + character->GetForwardVector() * LookAhead;
  Vector3 goal = MoveGoal;
  if (Actor* waypoint = CastObject<Actor>(CurrentWaypoint.Get())) {
    goal = AiLocationOf(waypoint);
  } else {
    SetMoveGoal(goal);
  }
  // At a waypoint the route goes on to the next one.
  if ((AiLocationOf(character) - goal).Length() < ArrivalRadius) EnterState(RouteState());
}

// --- Circle

void NpcControllerVariantC::CircleEnter(NameValue) {
  EngageMemory = 20.0f;
  // The wind-up of the coming attack is drawn here, up to two seconds above the base: a fraction
  // of 0.25 adds half a second. The phase shifts the sine in CircleTick, so members that begin
  // together do not rise and fall in step.
  WindUpTime = 2.0f * PlatformRandFraction() + WindUpBase;
  CirclePhase = PlatformRandFraction();
  CustomMotionComponent* motion = GetMotion();
  CustomMotionCharacter* self = GetControlledCharacter();
  std::vector<Actor*> mates;
  if (NpcGroupActor* group = GetGroup()) {
    // The mates are gathered before the alert, as the alert can change the states of other members
    // and with them the group's list.
    for (const WeakObjectPtr<Actor>& entry : group->MemberCharacters)
      if (Actor* member = entry.Get(); member && member != self) mates.push_back(member);
    AlertPackMembers();
  }
  if (motion) {
    motion->Speed = 0.0f;
    motion->FlagWord = 0;
    GameCharacter* target = GetPackTarget();
    // Target and mates are put on the avoid list so that the member keeps clear of them;
    // CircleExit empties it again.
    if (target && !motion->IsAvoiding(target)) motion->AvoidList.emplace_back(target);
    motion->FollowedObject = nullptr;
    motion->FlagWord = CustomMotionComponent::kHeadForGoal | CustomMotionComponent::kSeparate |
                       CustomMotionComponent::kFollow | CustomMotionComponent::kKeepClose |
                       CustomMotionComponent::kFaceGoalRotation;
    motion->SeparationDistance = 500.0f;
    motion->Acceleration = 60.0f;
    motion->ClimbRate = 15.0f;
    motion->TurnRate = 80.0f;
    motion->ChaseDistance = 800.0f;
    motion->ChaseTarget = target;
    for (Actor* mate : mates) motion->AvoidList.emplace_back(mate);
    motion->CloseDistance = 400.0f;
    motion->Speed = 250.0f;
  }
  // The sign decides which way round the target the member flies.
  CircleSide = PlatformRandFraction() > RandomThreshold ? 1.0f : -1.0f;
}

void NpcControllerVariantC::CircleTick(float) {
  if (!CanEngageTarget()) {
    EnterState(RoamState());
    return;
  }
  CustomMotionCharacter* character = GetControlledCharacter();
  CustomMotionComponent* motion = GetMotion();
  GameCharacter* target = GetPackTarget();
  if (!character || !motion || !target || !StateMachine) return;
  const Vector3 t = AiLocationOf(target);
  character->LookPoint = t;
  const float inState = StateMachine->GetTimeInState();
  CircleTime = inState;
  const float b = std::sin(inState + CirclePhase);
  // The goal is built from two level directions: u points from the target to the member and p at
  // right angles to it. With the member due +x of the target and side 1, u is (1, 0, 0) and p is
  // (0, -1, 0), so the goal lies at +x by CircleR * CircleE * CircleF and at -y by CircleR *
  // CircleF. As the member moves there, both directions turn with it, which makes the orbit; side
  // -1 reverses p.
  Vector3 v = DirectionToTarget() * -1.0f;
  v = v - kAxisK * Vector3::Dot(v, kAxisK);
  const Vector3 p = AiUnitVector(Vector3::Cross(v, kAxisK * CircleSide));
  const Vector3 u = AiUnitVector(v);
  motion->SetCharacterLookPoint(Vector3(t.x + (p.x * CircleR + u.x * CircleR * CircleE) * CircleF,
                                        t.y + (p.y * CircleR + u.y * CircleR * CircleE) * CircleF,
                                        t.z + CircleH + b * CircleG));
  motion->SetCharacterLookRotation(Rotation::FromDirection(DirectionToTarget()));
  // The sine b runs from -1 to 1, so the acceleration swings between 0 and twice RateI, in time
  // with the height.
  motion->Acceleration = b * RateI + RateI;
  motion->ClimbRate = (b + RateJ) * RateL;
  motion->TurnRate = b * RateI + RateN;
  const float wait = SavedFlag(this) ? CircleWaitFlagSet : CircleWait;
  // The trace is made only once the wait is over. From then on the claim is tried every frame
  // until it is granted, so a refused member simply keeps circling.
  if (inState > wait && TraceToTarget()) {
    NpcGroupActor* group = GetGroup();
    auto* shapeGroup = CastObject<ShapePartActorB>(Group.Get());
    // An NpcGroupActor decides by a claim, otherwise a ShapePartActorB is asked, and a member with
    // neither may attack at once.
    const bool may = group ? group->TryClaimAttack(this) : (shapeGroup ? shapeGroup->MayAct(this) : true);
    if (may) EnterState(AttackState());
  }
}

// This runs on every way out of the circle, including the step into the attack, so a member is no
// longer a candidate once it attacks or roams.
void NpcControllerVariantC::CircleExit(NameValue) {
  if (CustomMotionComponent* motion = GetMotion()) motion->AvoidList.clear();
  if (NpcGroupActor* group = GetGroup()) group->RemoveCandidate(this);
}

// --- Attack

void NpcControllerVariantC::AttackEnter(NameValue) {
  CustomMotionCharacter* character = GetControlledCharacter();
  // The dash sweep starts at the character's own position and would otherwise hit it first.
  if (character) SweepIgnoreList.Add(WeakObjectRef(character));
  AttemptsLeft -= 1;
  RecoveryTimer = 0.0f;
  if (NpcGroupActor* group = GetGroup()) group->Attacker = this;
  if (CustomMotionComponent* motion = GetMotion())
    motion->FlagWord = CustomMotionComponent::kHeadForGoal | CustomMotionComponent::kFaceGoalRotation |
                       CustomMotionComponent::kSeparate;
  const Vector3 here = AiLocationOf(character);
  // The point lies beyond the target, so the dash carries through it instead of stopping in front;
  // a wall on the way cuts it short.
  AttackPoint = TraceClamp(here, AiLocationOf(GetPackTarget()) + DirectionToTarget() * Overshoot);
}

// An attack has four phases, told apart by the time in state and RecoveryTimer. With a wind-up of
// 3 s and 0.5 s extra, the member closes in until 3 s, poises until 3.5 s and then dashes; a hit,
// an obstacle or reaching the point starts the recovery, after which it circles again or roams.
void NpcControllerVariantC::AttackTick(float deltaSeconds) {
  if (!CanEngageTarget()) {
    EnterState(RoamState());
    return;
  }
  CustomMotionCharacter* character = GetControlledCharacter();
  CustomMotionComponent* motion = GetMotion();
  GameCharacter* target = GetPackTarget();
  if (!character || !motion || !target || !StateMachine) return;
  const Vector3 here = AiLocationOf(character);
  const Vector3 t = AiLocationOf(target);
  character->LookPoint = t;
  if (AttackPoint != Vector3::Zero()) {
    // A wall between the character and the point it heads for holds the aim there.
    const Vector3 blocked = TraceClamp(here, AttackPoint);
    const Vector3 aim = blocked != AttackPoint ? blocked : t + DirectionToTarget() * Overshoot;
    // The point moves only a part of the way each frame, so during the dash the aim trails a
    // target that steps aside.
    AttackPoint = AttackPoint + (aim - AttackPoint) * (deltaSeconds * AimBlendRate);
    if (RecoveryTimer <= 0.0f) motion->SetCharacterLookRotation(Rotation::FromDirection(AiUnitVector(AttackPoint - here)));
    motion->SetCharacterLookPoint(AttackPoint);
  }
  const float inState = StateMachine->GetTimeInState();
  bool dashing = false;
  if (RecoveryTimer <= 0.0f) {
    if (WindUpTime <= inState) {
      if (inState >= WindUpTime + WindUpExtraTime) {
        SetMoveMode(2);
        dashing = true;
      } else {
        SetMoveMode(1);
      }
    } else {
      motion->Speed = 300.0f;
      motion->Acceleration = 50.0f;
      motion->ChaseTarget = target;
      motion->ChaseDistance = 800.0f;
      motion->TurnRate = 150.0f;
    }
    // Up to the dash the point is set afresh each frame, replacing the blended one. Once the dash
    // begins, only the slow blend above still moves it.
    if (!dashing) AttackPoint = TraceClamp(here, t + DirectionToTarget() * WindUpOvershoot);
  }
  if (!dashing && RecoveryTimer > 0.0f) {
    SetMoveMode(3);
    RecoveryTimer -= deltaSeconds;
    // Attempts were lowered on entry, so the fifth miss leaves 0 and leads to roam, while a hit
    // has refilled them and leads back to the circle.
    if (RecoveryTimer <= 0.0f) EnterState(AttemptsLeft > 0 && CanEngageTarget() ? CircleState() : RoamState());
    return;
  }
  // The hit test belongs to the dash: run while poising or closing in, its sweep meets the ground
  // and the walls, which start the recovery before any dash, and the member never strikes.
  if (!dashing) return;
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (scene) {
    TraceQueryParams params = AiQueryParams(character, nullptr);
    for (const WeakObjectRef& ignored : SweepIgnoreList) params.ExcludeActor(CastObject<Actor>(ignored.Get()));
    HitResult hit;
    const Vector3 end = here + character->GetForwardVector() * SweepLength;
    if (scene->SweepSingle(hit, here, end, Quaternion::Identity(), CollisionChannel_Dynamic,
                           CollisionShape::MakeSphere(SweepRadius), params)) {
      Actor* hitActor = CastObject<Actor>(hit.actor.Get());
      if (hitActor == target) {
        HitCount += 1;
        const Vector3 P(here.x, here.y, t.z);
        const float s = Vector3::Dot(character->GetForwardVector(), DirectionToTarget()) > 0.0f ? -1.0f : 1.0f;
        PushOrigin = (P + Vector3::Cross(P - t, kAxisK * s)) * PushFactorH;
        // A target that cannot be damaged is neither pushed nor hurt, yet the hit still counts,
        // refills the attempts and begins the recovery.
        if (target->canBeDamaged) {
          // A first hit pushes the target for a moment; a later one (or any with the saved flag)
          // knocks it off through its hit reaction. The damage goes through the target's intake.
          const bool flag = SavedFlag(this);
          if (HitCount > 1 || flag) {
            target->ReactToHit(character, static_cast<float>(HitCount) * (flag ? HitStrengthFlagSet : HitStrength));
          } else {
            // PushTargetFor works with differences, so the elapsed time must start at 0 for each
            // push. The entry runs evenly from 0 to PushTime over PushTime seconds, which makes
            // its value the seconds passed.
            PushElapsed = 0.0f;
            AddValueCallbackEntry(GetPerObjectEntryList(this), this, &NpcControllerVariantC::PushTargetFor,
                                  NameValue("PackPush"), 0.0f, PushTime, PushTime, PerObjectEntryList::kCurveLinear, 0);
          }
          DamageEvent event;
          NpcGroupActor* group = GetGroup();
          event.damageTypeClass = group ? group->DamageType : nullptr;
          // Damage grows with the hits since the last route: the second deals twice HitDamage, the
          // third three times.
          const float dealt = target->TakeDamage(HitDamage * static_cast<float>(HitCount), event, this, character);
          GW_LOG(LogAi, Display, "pack member %s hit %s at %.3f s for %.0f", character->GetName().ToNarrowString().c_str(),
                 target->GetName().ToNarrowString().c_str(), WorldTime(), dealt);
        }
        RecoveryTimer = RecoveryTime;
        AttemptsLeft = 5;
        // A target already hit is left out of further sweeps in this attack; AttackExit empties
        // the list, so the next attack can hit it again.
        SweepIgnoreList.Add(WeakObjectRef(target));
      } else if (hitActor && hitActor->GetClass() == Actor::StaticClass()) {
        RecoveryTimer = RecoveryTime;
      }
    }
  }
  // Coming within the end radius of the point ends a dash that struck nothing. With no
  // acceleration, the member then recovers at these gentler values.
  if ((here - AttackPoint).LengthSquared() < DashEndRadius * DashEndRadius) {
    RecoveryTimer = RecoveryTime;
    motion->Acceleration = 0.0f;
    motion->Speed = 600.0f;
    motion->TurnRate = 100.0f;
  }
}

void NpcControllerVariantC::AttackExit(NameValue) {
  // If the attack is cut short, this raises the same animation event as a normal recovery; after a
  // full one the mode is already 3 and nothing happens. Mode 0 then only records that no attack
  // mode is in force.
  SetMoveMode(3);
  SetMoveMode(0);
  // The place is cleared only if it is still this member's, so another that has taken it since is
  // not pushed out.
  if (NpcGroupActor* group = GetGroup(); group && group->Attacker.Get() == this) group->Attacker = nullptr;
  if (Actor* effect = CastObject<Actor>(AttachedEffect.Get())) effect->SetHidden(true);
  SweepIgnoreList.Empty();
}
