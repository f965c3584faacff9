/*
 * Drives a stalking non-player character through fourteen numbered states, from a starting pause
 * through patrol, hiding spots, chase and catch to leaving the level. Possession builds the state
 * machine and enters state 1; each frame then runs the current state's tick action before the
 * target is checked. Finished moves, touches and object reports also request transitions. The
 * states hand work on through fields: FacingRotation is the goal of a turn, CurrentSpot and
 * SpotClaimed say which spot is meant and how it is used, and MoveRequestId ties a path to its
 * finish call.
 */
#include "game/characters/NpcControllerVariantA.h"

#include "game/base/ShowScreenMessage.h"

#include <algorithm>
#include <cstdio>
#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/characters/AiWandering.h"
#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/CharacterGeometry.h"
#include "game/characters/HidingSpotActor.h"
#include "game/characters/PlayerCharacterVariantA.h"
#include "runtime/ai/AiMemory.h"
#include "runtime/ai/PathFollowingComponent.h"
#include "runtime/math/Vector2.h"
#include "runtime/navigation/WorldNavigation.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/World.h"

using namespace StalkerTuning;

namespace {
// A state's number is its index here plus one, so StalkerChase at index 6 is state 7. The order
// must match the action table in BuildStateMachine, and the code below uses the bare numbers. The
// name of state 10 is also raised as an animation event, so renaming it changes that event too.
const char* const kStateNames[14] = {"StalkerStart",  "StalkerIdle",   "StalkerTurn",   "StalkerPatrol",
                                     "StalkerGoToSpot", "StalkerFace", "StalkerChase",  "StalkerSearch",
                                     "StalkerWaitAtSpot", "StalkerRareStrike", "Caught", "StalkerHold",
                                     "StalkerLeave", "StalkerVisit"};

// Yaw in degrees: (0, 1) gives 90 and (-1, 0) gives 180. The height is ignored.
float YawOf(const Vector3& v) { return std::atan2(v.y, v.x) * 57.29578f; }
Vector3 Horizontal(const Vector3& v) { return Vector3(v.x, v.y, 0.0f); }
}  // namespace

// Numbers run from 1 to 14. Anything else gives the empty name, which StateNumber turns back into
// 0.
NameValue NpcControllerVariantA::StateName(int32_t number) {
  if (number < 1 || number > 14) return NameValue();
  return NameValue(kStateNames[number - 1]);
}

// Returns 0 for an empty or unknown name. No state has that number, so tests such as "came from
// state 3" simply fail when there is no previous state.
int32_t NpcControllerVariantA::StateNumber(NameValue name) {
  if (name == NameValue()) return 0;
  for (int32_t i = 1; i <= 14; ++i)
    if (StateName(i) == name) return i;
  return 0;
}

NameValue NpcControllerVariantA::CaughtMeterName() { return NameValue("StalkerCatches"); }

NpcControllerVariantA::NpcControllerVariantA() {
  SubclassFlag = true;
  TargetSeenTime = 0.0f;
  KeepSpeeds = true;
  HearingReactRange = 400.0f;
}

float NpcControllerVariantA::WorldTime() const {
  const World* world = GetWorld();
  return world ? world->GetTimeSeconds() : 0.0f;
}

PlayerCharacterVariantA* NpcControllerVariantA::GetControlledCharacter() const {
  return CastObject<PlayerCharacterVariantA>(ControlledVariantCharacter.Get());
}
HidingSpotActor* NpcControllerVariantA::GetCurrentSpot() const { return CastObject<HidingSpotActor>(CurrentSpot.Get()); }
HidingSpotActor* NpcControllerVariantA::GetPreviousSpot() const {
  return CastObject<HidingSpotActor>(PreviousSpot.Get());
}

NameValue NpcControllerVariantA::GetDecisionState() const { return GetCurrentStateName(); }

// Does the same as GoToState but drops the result, for callers that only push a state.
void NpcControllerVariantA::ScoreStep(NameValue scoredState) {
  if (!StateMachine) return;
  StateMachine->ClearTransitionFlag();
  StateMachine->GoToState(scoredState);
}

NameValue NpcControllerVariantA::GetCurrentStateName() const {
  return StateMachine ? StateMachine->GetCurrentStateName() : NameValue();
}
NameValue NpcControllerVariantA::GetPreviousStateName() const {
  return StateMachine ? StateMachine->GetPreviousStateName() : NameValue();
}
void NpcControllerVariantA::SetTransitionFlag(uint8_t value) {
  if (StateMachine) StateMachine->TransitionFlag = value != 0;
}
float NpcControllerVariantA::GetTimeInState() const { return StateMachine ? StateMachine->GetTimeInState() : 0.0f; }

// The transition flag is cleared before the request, so a flag set for an earlier transition does
// not carry over into this one. Returns false while the state machine has not been built.
bool NpcControllerVariantA::GoToState(NameValue name) {
  if (!StateMachine) return false;
  StateMachine->ClearTransitionFlag();
  return StateMachine->GoToState(name);
}

bool NpcControllerVariantA::InState(int32_t number) const {
  return StateMachine && StateMachine->IsInState(StateName(number));
}

// --- Start and possession

void NpcControllerVariantA::BuildStateMachine() {
  // Both OnStartPlay and OnPossess call this, in whichever order they come. The guard makes the
  // second call harmless and keeps the current state.
  if (StateMachine) return;
  StateMachine = std::make_unique<ControllerStateMachine>();
  using C = NpcControllerVariantA;
  // Bound through lambdas on the virtual operations, so a subclass's override runs.
  struct Actions {
    void (C::*enter)(NameValue);
    void (C::*tick)(float);
    void (C::*exit)(NameValue);
  };
  // Row i is registered under StateName(i + 1), so a row moved here without moving its name would
  // run one state's actions under another state's name.
  static const Actions table[14] = {
      {&C::StartEnter, &C::StartTick, &C::StartExit},         {&C::IdleEnter, &C::IdleTick, &C::IdleExit},
      {&C::TurnEnter, &C::TurnTick, &C::TurnExit},            {&C::PatrolEnter, &C::PatrolTick, &C::PatrolExit},
      {&C::GoToSpotEnter, &C::GoToSpotTick, &C::GoToSpotExit}, {&C::FaceEnter, &C::FaceTick, &C::FaceExit},
      {&C::ChaseEnter, &C::ChaseTick, &C::ChaseExit},         {&C::SearchEnter, &C::SearchTick, &C::SearchExit},
      {&C::WaitAtSpotEnter, &C::WaitAtSpotTick, &C::WaitAtSpotExit},
      {&C::StrikeEnter, &C::StrikeTick, &C::StrikeExit},      {&C::CatchEnter, &C::CatchTick, &C::CatchExit},
      {&C::HoldEnter, &C::HoldTick, &C::HoldExit},            {&C::LeaveEnter, &C::LeaveTick, &C::LeaveExit},
      {&C::VisitEnter, &C::VisitTick, &C::VisitExit}};
  for (int32_t i = 0; i < 14; ++i)
    StateMachine->AddState(MakeStateEntry(StateName(i + 1), this, table[i].tick, table[i].enter, table[i].exit));
  // Set only after the loop, when all fourteen states have been added.
  StateMachine->Started = true;
}

void NpcControllerVariantA::OnStartPlay() {
  NpcControllerBase::OnStartPlay();
  if (auto* character = CastObject<PlayerCharacterVariantA>(GetPawn()))
    ControlledVariantCharacter = WeakObjectRef(character);
  BuildStateMachine();
}

void NpcControllerVariantA::OnPossess(Pawn* pawn) {
  NpcControllerBase::OnPossess(pawn);
  // Has to come before GoToState(1) below, which does nothing without a state machine.
  BuildStateMachine();
  auto* character = CastObject<PlayerCharacterVariantA>(pawn);
  if (!character) return;
  ControlledVariantCharacter = WeakObjectRef(character);
  // What the character's capsule touches reaches the touch handler.
  if (RoundVolume* capsule = character->GetCapsuleComponent(); capsule && !TouchBinding.IsValid())
    TouchBinding = AddWeakMember(capsule->onHit, this, &NpcControllerVariantA::OnCharacterShapeHit);
  // Possession is what puts the machine into its first state; OnStartPlay only builds it.
  GoToState(1);
  // Characters with this flag strike and react at spots by these chances instead of the values the
  // fields held before.
  if (character->VariantAFlagA) {
    RareStrikeChance = 0.5f;
    SpotReactionChance = 0.4f;
    SpeedBoostFactor = 0.1f;
    BoostTimePerCatch *= SpecialFlagBoostTimeFactor;
  }
}

// --- Per frame

void NpcControllerVariantA::Tick(float deltaSeconds) {
  NpcControllerBase::Tick(deltaSeconds);
  if (!StateMachine) return;
  StateMachine->Tick(deltaSeconds);
  if (InState(13) || InState(1) || InState(14)) return;
  GameCharacter* target = GetTarget();
  if (target && target->IsPendingKill()) return;
  // Only a player-controlled character stays a target. Once control of it is lost it is forgotten,
  // and the local pointer is cleared to match.
  if (target && !IsPlayerControlled(target)) {
    ForgetTarget(false);
    target = nullptr;
  }
  // Moving the sighting time on by the frame time keeps the gap to the world clock steady during a
  // chase: seen at 98 with the clock at 100 is a gap of 2, and half a second later 98.5 against
  // 100.5 is still 2.
  if (InState(7)) TargetSeenTime += deltaSeconds;
  // Strike and Hold count as seeing the target right now, so the gap is zero when a strike returns
  // to the chase.
  if (InState(10) || InState(12)) TargetSeenTime = WorldTime();
  // Idle, Patrol, GoToSpot and Search break off into a chase when a live target was seen less than
  // ReSightTime ago. A claimed spot blocks this, so an ambush under way is not dropped.
  if ((InState(4) || InState(5) || InState(8) || InState(2)) && !SpotClaimed && HasLiveTarget() &&
      TimeSinceTargetSeen() < ReSightTime) {
    GoToState(7);
    // The target is read again because entering the chase may have changed it.
    if (GameCharacter* spotted = GetTarget()) TargetSpotted.Raise(this, spotted);
  }
  DiagnoseEachFrame();
}

// Sends three status lines to the screen, each with its own last text and time, so one changing
// quickly does not hold back the others.
void NpcControllerVariantA::DiagnoseEachFrame() {
  auto oneDecimal = [](float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::u16string wide;
    // The formatted number is plain ASCII, so widening it character by character is enough.
    for (const char* c = text; *c; ++c) wide.push_back(static_cast<char16_t>(*c));
    return wide;
  };
  const PathFollowingComponent* path = GetPathFollowing();
  const int status = path ? static_cast<int>(path->GetStatus()) : 0;
  // The status is formatted as a decimal such as "3.0" and cut to its first character, which works
  // for single-digit values.
  const std::u16string texts[3] = {
      u"Stalker path following: " + oneDecimal(static_cast<float>(status)).substr(0, 1),
      u"Stalker target seen: " + oneDecimal(TargetSeenTime),
      u"Stalker time since target seen: " + oneDecimal(TimeSinceTargetSeen()),
  };
  const float now = WorldTime();
  for (int i = 0; i < 3; ++i) {
    // A line is sent only if its text changed and at least a second has passed since it was last
    // sent. A value that changes each frame therefore shows up about once a second.
    if (texts[i] == SentFrameText[i] || now - SentFrameTime[i] < 1.0f) continue;
    Diagnose(texts[i]);
    SentFrameText[i] = texts[i];
    SentFrameTime[i] = now;
  }
}

void NpcControllerVariantA::Diagnose(const std::u16string& text) {
  ShowScreenMessage(ScreenMessageInfoColour, WideText(std::u16string_view(text)));
}

std::u16string NpcControllerVariantA::StateText() const { return GetCurrentStateName().ToString(); }

// Turns the end of a move into the next state. States that handle their own movement, or do not
// depend on it, are filtered out after the stored request id has been cleared.
void NpcControllerVariantA::OnMoveFinished(uint32_t requestId, uint32_t result) {
  AiControl::OnMoveFinished(requestId, result);
  if (requestId == MoveRequestId) MoveRequestId = 0;
  if (InState(13) || InState(7) || InState(11) || InState(12) || InState(1) || InState(14)) return;
  // The result is a set of bits, so success can come together with the partial or goal-gone bits
  // tested further down. A failure only changes state on patrol, where it leads to Idle.
  if (!(result & MoveResult::kSuccess)) {
    Diagnose(u"Stalker move failed in state " + StateText());
    if (InState(4)) GoToState(2);
    return;
  }
  if (result & (MoveResult::kPartial | MoveResult::kGoalActorGone)) {
    Diagnose(u"Stalker move ended short in state " + StateText());
    return;
  }
  if (InState(4)) {
    // The spot used last is left out, so the stalker does not go straight back to it.
    HidingSpotActor* spot = FindNearestFreeSpot(GetPreviousSpot());
    Actor* self = GetControlledCharacter();
    if (spot && self && Vector3::Distance(AiLocationOf(spot), AiLocationOf(self)) < SpotReachDistance) {
      GoToState(5);
      return;
    }
    const float time = GetTimeInState();
    // Without a free spot this picks Patrol whatever the draw says, and entering Patrol again
    // chooses a new point. The capture is by reference, so it uses the spot found above.
    auto spotOrPatrol = [&] { GoToState(PlatformRand() > PatrolSpotRandom && spot ? 5 : 4); };
    // A long patrol may turn into a search, and so may one that began from GoToSpot, each with its
    // own threshold. A higher threshold makes the search rarer, because the draw has to exceed it.
    if (time > PatrolLongTime) {
      if (PlatformRand() > PatrolSearchRandom) GoToState(8);
      else spotOrPatrol();
    } else if (StateNumber(GetPreviousStateName()) == 5) {
      if (PlatformRand() > PatrolAfterSpotRandom) GoToState(8);
      else spotOrPatrol();
    } else {
      spotOrPatrol();
    }
  } else if (InState(5)) {
    if (FindNearestFreeSpot(GetPreviousSpot())) GoToState(9);
  } else if (InState(6)) {
    GameCharacter* target = GetTarget();
    if (TimeSinceReport() > ReportQuietTime && HasLiveTarget() && target && GetControlledCharacter() &&
        Vector3::Distance(AiLocationOf(target), AiLocationOf(GetControlledCharacter())) < AttackRange)
      GoToState(PlatformRandFraction() <= RareStrikeChance ? 10 : 11);
  }
}

// --- Shared steps

bool NpcControllerVariantA::HasLiveTarget() const {
  GameCharacter* target = GetTarget();
  return target && IsPlayerControlled(target) && target->Health > 0.0f && !IsUntargetedPlayerCharacter(target);
}

// The boost window grows with each catch. If BoostRampConstant times BoostTimePerCatch is 10
// seconds, two catches keep it open for 20 seconds after the latest one, and with no catches it is
// closed.
bool NpcControllerVariantA::IsBoostActive() const {
  GameCharacter* target = GetTarget();
  if (!target || target->IsPendingKill()) return false;
  return static_cast<float>(CatchCount) * BoostRampConstant * BoostTimePerCatch > WorldTime() - LastCatchTime;
}

float NpcControllerVariantA::BoostMultiplier() const {
  // Ours: the catch-time term is taken as the seconds since the last catch scaled down, so the
  // boost is strongest right after a catch and never runs away with the world clock.
  const float since = std::max(0.0f, WorldTime() - LastCatchTime);
  // Falls from 1 at the catch to 0 once the ramp length has passed: with a length of 20 seconds, 5
  // seconds in gives 0.75. The length does not grow with CatchCount, so after several catches the
  // ramp can reach 0 while IsBoostActive is still true. The test for a positive BoostTimePerCatch
  // avoids dividing by zero.
  const float ramp = BoostTimePerCatch > 0.0f ? 1.0f - std::min(1.0f, since / (BoostTimePerCatch * BoostRampConstant)) : 0.0f;
  return std::min(BoostMultiplierCap, BoostBase + ramp * BoostRampConstant * SpeedBoostFactor * static_cast<float>(CatchCount));
}

float NpcControllerVariantA::TimeSinceTargetSeen() const { return WorldTime() - TargetSeenTime; }
float NpcControllerVariantA::TimeSinceReport() const { return WorldTime() - LastReportTime; }

// Stops the running action and tells the animation logic to blend out over BlendOutTime. Most
// enter actions call this so the previous state's animation does not run on into theirs.
void NpcControllerVariantA::ResetCharacterAction() {
  PlayerCharacterVariantA* character = GetControlledCharacter();
  if (!character) return;
  character->StopCurrentAction();
  if (CharacterAnimationLogic* logic = GetAnimationLogic(character))
    CharacterAnimationLogic::RaiseAnimationLogicNamedValueEvent.Raise(logic, NameValue("BlendOut"), character,
                                                                     BlendOutTime);
}

// Returns the closest unoccupied spot nearer than MaximumSpotDistance, or null. Passing null as
// the excluded spot leaves none out.
HidingSpotActor* NpcControllerVariantA::FindNearestFreeSpot(const HidingSpotActor* excluded) {
  PlayerCharacterVariantA* character = GetControlledCharacter();
  World* world = GetWorld();
  if (!character || !world) return nullptr;
  // The list is kept on the character and gathered only while it is empty, to avoid walking all
  // actors on each call. Spots occupied at that moment are left off it; those that fill up later
  // are caught by the test in the loop.
  if (character->SpotList.Num() == 0)
    world->ForEachActor([&](Actor* actor) {
      if (auto* spot = CastObject<HidingSpotActor>(actor))
        if (!spot->Occupied) character->SpotList.Add(WeakObjectRef(spot));
    });
  HidingSpotActor* best = nullptr;
  float bestDistance = MaximumSpotDistance;
  const Vector3 here = AiLocationOf(character);
  for (const WeakObjectRef& entry : character->SpotList) {
    // The entries are weak references, so a spot that has been destroyed comes back null and is
    // skipped.
    auto* spot = CastObject<HidingSpotActor>(entry.Get());
    if (!spot || spot->Occupied || spot == excluded) continue;
    const float d = Vector3::Distance(AiLocationOf(spot), here);
    if (d < bestDistance) best = spot, bestDistance = d;
  }
  return best;
}

// Picks the nearer of the spot's two sides. On a tie side 1 wins, and a null spot gives a default
// transform.
Transform NpcControllerVariantA::ChooseSpotSide(const HidingSpotActor* spot, const Actor* character) const {
  if (!spot) return Transform();
  const Transform side0 = spot->GetSideTransform(0);
  const Transform side1 = spot->GetSideTransform(1);
  const Vector3 here = AiLocationOf(character);
  return Vector3::Distance(here, side0.GetLocation()) >= Vector3::Distance(here, side1.GetLocation()) ? side1 : side0;
}

// The point lies behind the chosen side along its forward direction: a side at x 100 facing +x
// with an offset of 50 gives x 50. A claimed spot uses CloseSpotOffset instead.
Vector3 NpcControllerVariantA::GetSpotPoint(const HidingSpotActor* spot) const {
  const Actor* character = GetControlledCharacter();
  const Transform side = ChooseSpotSide(spot, character);
  const float offset = SpotClaimed ? CloseSpotOffset : SpotOffset;
  Vector3 point = side.GetLocation() - side.GetRotation().GetForwardVector() * offset;
  // Takes the character's own height, so moving to the point never lifts or sinks it.
  point.z = AiLocationOf(character).z;
  return point;
}

// Gives the direction of the path segment being walked, or the character's present rotation when
// there is no usable segment. For points (0, 0) and (100, 100) the yaw is 45.
Rotation NpcControllerVariantA::GetFacingRotation(bool useCached) const {
  if (useCached) return FacingRotation;
  if (PathFollowingComponent* path = GetPathFollowing())
    if (path->GetStatus() != PathFollowingStatus::Idle) {
      const std::vector<Vector3>& points = path->GetPathPoints();
      const int32_t i = path->GetCurrentSegment();
      // Segment 0 has no point before it, and an index past the end has no point to aim at.
      if (i >= 1 && i < static_cast<int32_t>(points.size())) {
        const Vector3 along = Horizontal(points[i] - points[i - 1]);
        if (along.LengthSquared() > 0.0f) return Rotation(0.0f, YawOf(along), 0.0f);
      }
    }
  const Actor* character = GetControlledCharacter();
  return character ? character->GetRotation() : Rotation();
}

bool NpcControllerVariantA::IsPointAhead(const Vector3& point) const {
  const Actor* character = GetControlledCharacter();
  if (!character) return false;
  const Vector3 to = (point - AiLocationOf(character)).GetSafeNormal();
  // The angle is measured to either side of the forward vector, so the cone is twice AheadAngle
  // wide. Height counts too, since the direction is not flattened.
  return Vector3::Dot(character->GetForwardVector(), to) > std::cos(AheadAngle * 0.01745329f);
}

// Makes one try and writes to out only on success, so a caller's point is unchanged after a
// failure. Points closer than MinimumSearchDistance are refused to avoid moves of a step or two.
bool NpcControllerVariantA::FindSearchPoint(const Vector3& origin, Vector3& out, float radius) const {
  const WorldNavigation* navigation = GetWorldNavigation(this);
  if (!navigation) return false;
  Vector3 point;
  if (!navigation->RandomWalkablePointNear(navigation->GetDefaultData(), origin, radius, point)) return false;
  if (Vector3::Distance(point, origin) < MinimumSearchDistance) return false;
  out = point;
  return true;
}

// Measures against the stored FacingRotation, so a state must set that field before it tests this
// angle or goes to Turn.
float NpcControllerVariantA::SignedAngleToFacing() const {
  const Vector3 f = FacingRotation.GetForwardVector();
  return GetSignedAngleToDirection(GetControlledCharacter(), Vector2(f.x, f.y));
}

uint32_t NpcControllerVariantA::RequestMove(const Vector3& point, float radius) {
  const uint32_t id = RequestMoveTo(point, radius);
  // Values up to kAlreadyThere are results, not requests. Storing only real ids keeps
  // MoveRequestId usable for pausing and resuming in Turn and for matching in OnMoveFinished.
  if (id > PathFollowingComponent::kAlreadyThere) MoveRequestId = id;
  return id;
}

uint32_t NpcControllerVariantA::RequestMoveToTarget(Actor* goal, float radius) {
  const uint32_t id = MoveToActor(goal, radius);
  if (id > PathFollowingComponent::kAlreadyThere) MoveRequestId = id;
  return id;
}

void NpcControllerVariantA::StrikeOrCatch(bool rareByChance) {
  HidingSpotActor* spot = FindNearestFreeSpot(nullptr);
  if (spot && spot->IsUsable()) GoToState(11);
  else if (rareByChance) GoToState(PlatformRandFraction() <= RareStrikeChance ? 10 : 11);
  else GoToState(11);
}

// --- Outside calls

void NpcControllerVariantA::VisitActorNow(Actor* actor) {
  // Set before the transition because VisitEnter reads it to know where to go.
  VisitActor = WeakObjectRef(actor);
  GoToState(14);
}

void NpcControllerVariantA::StartStateTwelve() { GoToState(12); }

// Claims a spot for an ambush. The fields come before the transition, because GoToSpotEnter keeps
// a CurrentSpot that is already set and GetSpotPoint chooses its offset by SpotClaimed. With a
// null spot, GoToSpotEnter looks for the nearest free one and drops the claim if there is none.
void NpcControllerVariantA::TakeSpot(HidingSpotActor* spot) {
  CurrentSpot = WeakObjectRef(spot);
  PreviousSpot = WeakObjectRef();
  SpotClaimed = true;
  HoldPointPending = false;
  StopMovement();
  GoToState(5);
}

void NpcControllerVariantA::OnObjectReported(ObjectBase* character, ObjectBase* object) {
  Diagnose(u"Stalker told of an object by its character: " +
           (object ? object->GetName().ToString() : std::u16string(u"none")));
  if (AiMemory* memory = GetAiMemory())
    if (character && memory->GetObjectValue(MemoryObjectKeyA()) == character)
      memory->SetObjectValue(MemoryObjectKeyB(), object);
  // Recorded before the early returns, so even a report that is otherwise ignored restarts the
  // quiet time that delays a catch.
  LastReportTime = WorldTime();
  if (InState(1) || InState(13) || IsBoostActive()) return;
  Actor* self = GetControlledCharacter();
  auto* actor = CastObject<Actor>(object);
  Pawn* player = GetLocalControlPawn(GetLocalPlayerControl(this));
  if (!self || !actor) return;
  const Vector3 toObject = Horizontal(AiLocationOf(actor) - AiLocationOf(self)).GetSafeNormal();
  // Without a local player the object's own direction stands in, so in practice only the distance
  // decides.
  const Vector3 toPlayer = player ? Horizontal(AiLocationOf(player) - AiLocationOf(self)).GetSafeNormal() : toObject;
  // An object counts as away if it lies outside ReportAngle from the player's direction, or too
  // far from the stalker. The cosine falls as the angle grows, hence the less-than.
  const bool away = Vector3::Dot(toObject, toPlayer) < std::cos(ReportAngle * 0.01745329f) ||
                    Vector3::Distance(AiLocationOf(actor), AiLocationOf(self)) > ReportDistance;
  if (away) {
    Diagnose(u"Reported object away from the player: " + actor->GetName().ToString());
    // The walk to the spot goes on, but as an ordinary hiding spot and no longer as an ambush.
    if (InState(5) && SpotClaimed) SpotClaimed = false;
    return;
  }
  // Only a stalker that is facing, chasing or already on its way to a claimed spot reacts to a
  // report near the player.
  if (InState(6) || InState(7) || (InState(5) && SpotClaimed)) TakeSpot(CastObject<HidingSpotActor>(object));
}

void NpcControllerVariantA::EliminatePlayerCharacter() {
  PlayerCharacterVariantA* character = GetControlledCharacter();
  if (!character) return;
  // Cleared first, so a second call finds no character and returns.
  ControlledVariantCharacter = WeakObjectRef();
  LocalPlayerControl* control = GetLocalPlayerControl(this);
  // The local player's character is let go of a catch it may still be held in, and its control's
  // view comes back to it from wherever the catch left it.
  if (auto* player = CastObject<GameCharacter>(GetLocalControlPawn(control))) {
    player->ClearCaughtState();
    if (PlayerControl* playerControl = GetWorld() ? GetWorld()->GetFirstLocalPlayerControl() : nullptr)
      if (ViewingObject* viewing = playerControl->GetViewingObject()) viewing->SetViewTarget(player);
  }
  character->SetLocation(EliminationPoint, false);
  character->Destroy(false, true);
}

void NpcControllerVariantA::OnCharacterShapeHit(ShapeComponent* self, Actor* other, ShapeComponent*, const Vector3&,
                                               const HitResult&) {
  PlayerCharacterVariantA* character = GetControlledCharacter();
  // The binding belongs to the capsule, so a hit is passed on only while that capsule's owner is
  // still the character this controller drives.
  if (!character || !self || self->GetOwnerActor() != character || character->GetController() != this) return;
  OnTouchedActor(other);
}

// Characters without a player are pushed aside in any state. Touching a player matters only in
// Leave: one in front is caught, one elsewhere is pushed away at most once a second.
void NpcControllerVariantA::OnTouchedActor(Actor* other) {
  auto* character = CastObject<GameCharacter>(other);
  Actor* self = GetControlledCharacter();
  if (!character || !self || character == self) return;
  Diagnose(u"Stalker touched " + character->GetName().ToString());
  const Vector3 away = Horizontal(AiLocationOf(character) - AiLocationOf(self)).GetSafeNormal() * PushStrength;
  if (!IsPlayerControlled(character)) {
    character->LaunchCharacter(away, false, false);
    return;
  }
  if (!InState(13)) return;
  TryAcquireTarget(character, true);
  if (IsPointAhead(AiLocationOf(character))) GoToState(11);
  else if (WorldTime() - LastPushTime >= 1.0f) {
    LastPushTime = WorldTime();
    character->LaunchCharacter(away, true, true);
  }
}

// --- States

void NpcControllerVariantA::StartEnter(NameValue from) {
  (void)from;
  StopMovement();
  ResetCharacterAction();
}

void NpcControllerVariantA::StartTick(float deltaSeconds) {
  (void)deltaSeconds;
  if (GetTimeInState() > ShortPauseTime) GoToState(4);
}

void NpcControllerVariantA::VisitEnter(NameValue from) {
  (void)from;
  // A failed request clears VisitActor, and VisitTick takes an empty reference as the sign to
  // return to Start. Reaching the actor ends the visit in the same way.
  if (RequestMoveToTarget(CastObject<Actor>(VisitActor.Get()), AcceptanceRadius) == PathFollowingComponent::kRequestFailed)
    VisitActor = WeakObjectRef();
}

void NpcControllerVariantA::VisitTick(float deltaSeconds) {
  (void)deltaSeconds;
  auto* visit = CastObject<Actor>(VisitActor.Get());
  if (!visit) {
    GoToState(1);
    return;
  }
  if (Vector3::Distance(AiLocationOf(visit), AiLocationOf(GetControlledCharacter())) < VisitReachDistance)
    VisitActor = WeakObjectRef();
}

void NpcControllerVariantA::IdleEnter(NameValue from) { StartEnter(from); }

void NpcControllerVariantA::IdleTick(float deltaSeconds) {
  (void)deltaSeconds;
  const float time = GetTimeInState();
  // After WatchTime a living local player within NoticeDistance may become the target. Setting the
  // sighting time to now lets the check in Tick start the chase, so no transition is needed here.
  if (time > WatchTime) {
    auto* player = CastObject<GameCharacter>(GetLocalControlPawn(GetLocalPlayerControl(this)));
    Actor* self = GetControlledCharacter();
    if (player && self && player->Health > 0.0f && !IsUntargetedPlayerCharacter(player) &&
        Vector3::Distance(AiLocationOf(player), AiLocationOf(self)) < NoticeDistance && TryAcquireTarget(player, false))
      TargetSeenTime = WorldTime();
  }
  if (time > ShortPauseTime) GoToState(4);
}

void NpcControllerVariantA::TurnEnter(NameValue from) {
  (void)from;
  // The move is paused, not stopped, so that TurnExit can carry on along the same path. States
  // resumed after a turn rely on this and do not request their move again.
  if (PathFollowingComponent* path = GetPathFollowing()) path->PauseMove(MoveRequestId);
  PlayerCharacterVariantA* character = GetControlledCharacter();
  if (CharacterAnimationLogic* logic = GetAnimationLogic(character))
    CharacterAnimationLogic::RaiseAnimationLogicNamedValueEvent.Raise(logic, NameValue("Turn"), character,
                                                                     SignedAngleToFacing());
}

void NpcControllerVariantA::TurnExit(NameValue to) {
  (void)to;
  if (PathFollowingComponent* path = GetPathFollowing()) path->ResumeMove(MoveRequestId);
}

void NpcControllerVariantA::TurnTick(float deltaSeconds) {
  PlayerCharacterVariantA* character = GetControlledCharacter();
  const float angle = SignedAngleToFacing();
  // This goes round GoToState, so the flag is cleared by hand. The state returned to sees Turn as
  // the one it came from, which several enter actions use to skip their setup.
  if (std::fabs(angle) < TurnDoneAngle || !character) {
    StateMachine->ClearTransitionFlag();
    StateMachine->ReturnToPreviousState();
    return;
  }
  // The turn itself: towards the facing rotation at the character's turn rate (ours: 180 deg/s).
  const float step = std::clamp(angle, -180.0f * deltaSeconds, 180.0f * deltaSeconds);
  character->AddRotation(Rotation(0.0f, step, 0.0f));
  // A turn made while waiting at a spot is not cut short here, as WaitAtSpotTick decides about the
  // target itself. Other turns end at once in a catch or strike when a live target is near.
  if (StateNumber(GetPreviousStateName()) != 9) {
    GameCharacter* target = GetTarget();
    if (HasLiveTarget() && Vector3::Distance(AiLocationOf(target), AiLocationOf(character)) < NearDistance) {
      HidingSpotActor* spot = FindNearestFreeSpot(nullptr);
      GoToState(spot && spot->IsUsable() ? 11 : 10);
    }
  }
}

void NpcControllerVariantA::PatrolEnter(NameValue from) {
  (void)from;
  // Ours: a patrol walks to a random walkable point around the character; arriving picks anew.
  PlayerCharacterVariantA* character = GetControlledCharacter();
  if (!character) return;
  // Brings the pace back down after a state that set the alert speed.
  character->SetWalkSpeed(character->CalmSpeed);
  Vector3 point;
  if (FindSearchPoint(AiLocationOf(character), point, SearchRadius)) RequestMove(point, AcceptanceRadius);
}

void NpcControllerVariantA::GoToSpotEnter(NameValue from) {
  const int32_t fromNumber = StateNumber(from);
  // Coming back from Turn, the paused move is resumed, so choosing a spot and requesting a path
  // again would only restart it.
  if (fromNumber == 3) return;
  HidingSpotActor* spot = GetCurrentSpot();
  if (!spot) {
    spot = FindNearestFreeSpot(GetPreviousSpot());
    CurrentSpot = WeakObjectRef(spot);
  }
  if (!spot) {
    SpotClaimed = false;
    GoToState(2);
    return;
  }
  PlayerCharacterVariantA* character = GetControlledCharacter();
  // The stalker hurries only when it comes from Face or Chase; otherwise it keeps the speed it
  // had.
  if (character && (fromNumber == 6 || fromNumber == 7)) character->SetWalkSpeed(character->AlertSpeed);
  MovePoint = GetSpotPoint(spot);
  const uint32_t id = RequestMove(MovePoint, AcceptanceRadius);
  // No move starts when the point is already reached, so the wait begins directly instead of
  // through OnMoveFinished.
  if (id == PathFollowingComponent::kAlreadyThere) GoToState(9);
  else if (id == PathFollowingComponent::kRequestFailed) GoToState(4);
}

void NpcControllerVariantA::GoToSpotTick(float deltaSeconds) {
  (void)deltaSeconds;
  // Refreshed each frame so that the angle test below, and the Turn it may lead to, use the
  // current path segment.
  FacingRotation = GetFacingRotation(false);
  GameCharacter* target = GetTarget();
  Actor* self = GetControlledCharacter();
  const bool near = HasLiveTarget() && self && Vector3::Distance(AiLocationOf(target), AiLocationOf(self)) < NearDistance;
  if (!near) {
    PathFollowingComponent* path = GetPathFollowing();
    const bool moving = path && path->GetStatus() == PathFollowingStatus::Moving;
    if (moving) {
      // TurnThreshold has to stay above TurnDoneAngle, or a finished turn would start another one
      // straight away.
      if (std::fabs(SignedAngleToFacing()) >= TurnThreshold) GoToState(3);
    } else if (!path || path->GetStatus() == PathFollowingStatus::Idle) {
      GoToState(PlatformRandFraction() > RandomThreshold ? 4 : 2);
    }
    return;
  }
  HidingSpotActor* current = GetCurrentSpot();
  if (SpotClaimed && current && current->IsUsable()) {
    // At a claimed, usable spot the catch waits until no object has been reported for
    // ReportQuietTime.
    if (TimeSinceReport() > ReportQuietTime) GoToState(11);
    return;
  }
  HidingSpotActor* spot = FindNearestFreeSpot(nullptr);
  if (spot && spot->IsUsable()) GoToState(11);
  else GoToState(IsPointAhead(AiLocationOf(target)) ? 10 : 11);
}

void NpcControllerVariantA::FaceEnter(NameValue from) {
  (void)from;
  StopMovement();
  ResetCharacterAction();
  GameCharacter* target = GetTarget();
  Actor* self = GetControlledCharacter();
  // Within AttackRange the old facing is kept, as FaceTick then strikes or catches without
  // turning.
  if (target && self && Vector3::Distance(AiLocationOf(target), AiLocationOf(self)) > AttackRange)
    FacingRotation = Rotation(0.0f, YawOf(Horizontal(AiLocationOf(target) - AiLocationOf(self))), 0.0f);
}

void NpcControllerVariantA::FaceTick(float deltaSeconds) {
  (void)deltaSeconds;
  GameCharacter* target = GetTarget();
  Actor* self = GetControlledCharacter();
  if (GetTimeInState() > FaceTime) {
    // Ours: without a live target the face state gives up to the fallback instead of looking again.
    GoToState(HasLiveTarget() ? 6 : 2);
    return;
  }
  if (!target || !self) return;
  if (Vector3::Distance(AiLocationOf(target), AiLocationOf(self)) > AttackRange) {
    // Coming back from Turn makes state 3 the previous one, so this allows one turn and then waits
    // out FaceTime.
    if (StateNumber(GetPreviousStateName()) != 3 && std::fabs(SignedAngleToFacing()) > FaceTurnAngle) GoToState(3);
    return;
  }
  HidingSpotActor* spot = FindNearestFreeSpot(nullptr);
  // A strike needs more than StrikeMemory since the last one; sooner than that the stalker catches
  // instead.
  if (spot && spot->IsUsable()) GoToState(11);
  else if (WorldTime() - LastStrikeTime > StrikeMemory) GoToState(10);
  else GoToState(11);
}

void NpcControllerVariantA::ChaseEnter(NameValue from) {
  StopMovement();
  ResetCharacterAction();
  PlayerCharacterVariantA* character = GetControlledCharacter();
  if (!HasLiveTarget() || !character) {
    GoToState(2);
    return;
  }
  character->SetWalkSpeed(character->AlertSpeed * (IsBoostActive() ? BoostMultiplier() : 1.0f));
  const int32_t fromNumber = StateNumber(from);
  // Coming from any state but Chase or Face, the chase is entered a second time, and that entry,
  // now coming from Chase itself, requests the move. A request that fails goes on to Search.
  if (fromNumber == 7 || fromNumber == 6) {
    if (RequestMoveToTarget(GetTarget(), ChaseAcceptanceRadius) == PathFollowingComponent::kRequestFailed) GoToState(8);
  } else {
    GoToState(7);
  }
}

void NpcControllerVariantA::ChaseExit(NameValue to) {
  if (StateNumber(to) != 8) return;
  // Keeps the goal of the chase as the place to search first. A claimed spot does not mark it
  // pending, because the stalker is then bound for the spot.
  if (PathFollowingComponent* path = GetPathFollowing()) HoldPoint = path->GetGoalLocation();
  if (!SpotClaimed) HoldPointPending = true;
}

void NpcControllerVariantA::ChaseTick(float deltaSeconds) {
  (void)deltaSeconds;
  GameCharacter* target = GetTarget();
  Actor* self = GetControlledCharacter();
  const bool live = HasLiveTarget();
  if (live && self && Vector3::Distance(AiLocationOf(target), AiLocationOf(self)) < AttackRange &&
      TimeSinceTargetSeen() < StrikeMemory) {
    // A usable spot nearby catches at once; otherwise a rare strike by chance, else the catch.
    // (Read the other way, a chase beside its target with a spot near would never end.)
    StrikeOrCatch(true);
    return;
  }
  if (SpotClaimed) {
    GoToState(5);
    return;
  }
  if (TimeSinceTargetSeen() > GiveUpTime) {
    GoToState(8);
    return;
  }
  PathFollowingComponent* path = GetPathFollowing();
  // A target whose chase query is past its limit is not pursued further: the move under way ends
  // first, then the controller paths to it again.
  if (!live || target->GetChaseQuery() > ChaseQueryLimit) {
    // Lets the current move run out first. After that a live target gets a fresh path, and a lost
    // one leads to Face.
    if (path && path->GetStatus() != PathFollowingStatus::Idle) return;
    if (live)
      RequestMoveToTarget(target, ChaseAcceptanceRadius);
    else
      GoToState(6);
    return;
  }
  // An idle path here means the last move ended without bringing the target into reach, so it is
  // requested again.
  if (path && path->GetStatus() == PathFollowingStatus::Idle) {
    RequestMoveToTarget(target, ChaseAcceptanceRadius);
    return;
  }
  // Rolled each frame once ReChaseTime has passed and the target is still far off. Entering the
  // chase again sets the speed anew and requests a new path.
  if (PlatformRand() > ReChaseRandom && GetTimeInState() > ReChaseTime && self &&
      Vector3::Distance(AiLocationOf(target), AiLocationOf(self)) > ReChaseDistance)
    GoToState(7);
}

void NpcControllerVariantA::SearchEnter(NameValue from) {
  // After a turn the paused move goes on. With a claimed spot no search point is needed, as
  // SearchTick moves on to GoToSpot.
  if (StateNumber(from) == 3 || SpotClaimed) return;
  PlayerCharacterVariantA* character = GetControlledCharacter();
  if (!character) return;
  // The goal left by a broken-off chase is used once, before random points are tried.
  if (HoldPointPending) {
    MovePoint = HoldPoint;
    HoldPointPending = false;
  } else if (!FindSearchPoint(AiLocationOf(character), MovePoint, SearchRadius)) {
    GoToState(4);
    return;
  }
  RequestMove(MovePoint, AcceptanceRadius);
  character->SetWalkSpeed(PlatformRand() % 2 ? character->CalmSpeed : character->AlertSpeed);
}

void NpcControllerVariantA::SearchTick(float deltaSeconds) {
  (void)deltaSeconds;
  if (SpotClaimed) {
    GoToState(5);
    return;
  }
  FacingRotation = GetFacingRotation(false);
  PathFollowingComponent* path = GetPathFollowing();
  if (path && path->GetStatus() != PathFollowingStatus::Idle) {
    if (std::fabs(SignedAngleToFacing()) >= TurnAngle) GoToState(3);
    return;
  }
  // The chance of another search grows with the time spent on this one: with a rate of 0.1, 3
  // seconds give 30 percent. Otherwise Patrol or Idle is drawn.
  if (PlatformRandFraction() < GetTimeInState() * SearchAgainRate) GoToState(8);
  else GoToState(PlatformRandFraction() > RandomThreshold ? 4 : 2);
}

void NpcControllerVariantA::WaitAtSpotEnter(NameValue from) {
  StopMovement();
  if (!GetCurrentSpot()) CurrentSpot = WeakObjectRef(FindNearestFreeSpot(nullptr));
  HidingSpotActor* spot = GetCurrentSpot();
  PlayerCharacterVariantA* character = GetControlledCharacter();
  if (!spot || !character) {
    GoToState(2);
    return;
  }
  FacingRotation = ChooseSpotSide(spot, character).GetRotation();
  // WaitAtSpotTick sends a fresh arrival through Turn first, so the pose is raised only on coming
  // back, when the character faces the right way.
  if (StateNumber(from) == 3) character->RaiseAnimationEvent(SpotClaimed ? NameValue("SpotAmbush") : NameValue("SpotHide"), spot);
}

void NpcControllerVariantA::WaitAtSpotTick(float deltaSeconds) {
  PlayerCharacterVariantA* character = GetControlledCharacter();
  HidingSpotActor* spot = GetCurrentSpot();
  if (!character) return;
  if (spot) {
    const Vector3 here = AiLocationOf(character);
    // Covers a share of the remaining distance each frame: a rate of 5 at 0.02 seconds moves it 10
    // percent closer. The upper limit of 1 stops a long frame from overshooting.
    const float fraction = std::clamp(deltaSeconds * SpotApproachRate, 0.0f, 1.0f);
    character->SetLocation(here + (GetSpotPoint(spot) - here) * fraction);
  }
  // Only a wait that has come back from Turn goes further, so the character lines up with the spot
  // before anything else happens.
  if (StateNumber(GetPreviousStateName()) != 3) {
    GoToState(3);
    return;
  }
  if (!SpotClaimed) {
    // Without a claim the stalker is just hiding, and leaves only for a target seen within
    // WaitSeenTime.
    if (TimeSinceTargetSeen() < WaitSeenTime) GoToState(7);
    return;
  }
  if (GetTimeInState() > AmbushTime) {
    ResetCharacterAction();
    GoToState(2);
    return;
  }
  // A usable spot goes straight to the catch below. Otherwise the character must have finished
  // turning, and the target must be alive, near and in front.
  if (!spot || !spot->IsUsable()) {
    if (std::fabs(SignedAngleToFacing()) >= TurnDoneAngle) return;
    GameCharacter* target = GetTarget();
    const bool live = HasLiveTarget();
    CharacterAnimationLogic* logic = GetAnimationLogic(character);
    if (logic) {
      // The timer keeps running without a live target, so a reaction may come at once when one
      // appears. Which of the two is played depends on whether the target is ahead.
      ReactionTimer += deltaSeconds;
      if (ReactionTimer > ReactionTime && live) {
        const float chance = IsPointAhead(AiLocationOf(target)) ? ReactionFrontChance : ReactionBehindChance;
        CharacterAnimationLogic::RaiseAnimationLogicNamedEvent.Raise(
            logic, PlatformRandFraction() < chance ? NameValue("SpotPeek") : NameValue("SpotListen"), character);
        ReactionTimer = 0.0f;
      }
    }
    if (!(live && Vector3::Distance(AiLocationOf(target), AiLocationOf(character)) < NearDistance &&
          Vector3::Dot(character->GetForwardVector(),
                       (AiLocationOf(target) - AiLocationOf(character)).GetSafeNormal()) > FrontDot))
      return;
  }
  GoToState(11);
}

void NpcControllerVariantA::WaitAtSpotExit(NameValue to) {
  const int32_t toNumber = StateNumber(to);
  HidingSpotActor* spot = GetCurrentSpot();
  // Going to Hold keeps the spot and its claim, and by chance marks the spot occupied so that
  // searches pass over it.
  if (toNumber == 12 && spot) {
    if (PlatformRandFraction() <= SpotReactionChance) spot->Occupy();
    return;
  }
  // A turn comes back to this state, so the spot must be kept. Any other exit releases it and
  // remembers it as the one to leave out of the next choice.
  if (toNumber == 3) return;
  PreviousSpot = CurrentSpot;
  CurrentSpot = WeakObjectRef();
  SpotClaimed = false;
  ReservedInt = 0;
}

void NpcControllerVariantA::CatchEnter(NameValue from) {
  (void)from;
  StopMovement();
  ResetCharacterAction();
  // Counted on entry, so the meter check below and CatchTick both include this catch.
  ++CatchCount;
  // A catch can begin without a target, for example on a reported spot, so the local player is
  // tried in that case.
  if (!GetTarget())
    if (auto* player = CastObject<GameCharacter>(GetLocalControlPawn(GetLocalPlayerControl(this))))
      TryAcquireTarget(player, true);
  GameCharacter* target = GetTarget();
  PlayerCharacterVariantA* character = GetControlledCharacter();
  if (target && character)
    if (CharacterAnimationLogic* logic = GetAnimationLogic(character)) {
      // The dot product with the right vector is negative when the target stands on the left.
      const float side = Vector3::Dot(character->GetRightVector(),
                                      (AiLocationOf(target) - AiLocationOf(character)).GetSafeNormal());
      CharacterAnimationLogic::RaiseAnimationLogicNamedEvent.Raise(
          logic, side < 0.0f ? NameValue("CatchLeft") : NameValue("CatchRight"), target);
    }
  // Starts the window and ramp of the speed boost.
  LastCatchTime = WorldTime();
  if (target && target->IsPendingKill()) ForgetTarget(false);
  if (CatchCount >= CatchesToLeave) FillContextMeter(this, CaughtMeterName());
}

void NpcControllerVariantA::CatchTick(float deltaSeconds) {
  (void)deltaSeconds;
  // With CatchesToLeave at 3, the first two catches return to Idle and the third leads to Leave.
  if (GetTimeInState() > CatchTime) GoToState(CatchCount >= CatchesToLeave ? 13 : 2);
}

void NpcControllerVariantA::StrikeEnter(NameValue from) {
  (void)from;
  StopMovement();
  ResetCharacterAction();
  if (PlayerCharacterVariantA* character = GetControlledCharacter()) character->RaiseAnimationEvent(StateName(10), GetTarget());
}

void NpcControllerVariantA::StrikeTick(float deltaSeconds) {
  (void)deltaSeconds;
  // Written each tick, so StrikeMemory is counted from the end of the strike and not from its
  // start.
  LastStrikeTime = WorldTime();
  if (GetTimeInState() > StrikeTime) GoToState(7);
}

void NpcControllerVariantA::StrikeExit(NameValue to) {
  (void)to;
  // The strike leads back to the chase, and a claim still set there would send the stalker off to
  // a spot.
  SpotClaimed = false;
}

void NpcControllerVariantA::HoldEnter(NameValue from) {
  (void)from;
  ResetCharacterAction();
  StopMovement();
  PlayerCharacterVariantA* character = GetControlledCharacter();
  if (!character) return;
  if (CharacterMovementComponent* motion = character->GetCharacterMovement()) motion->StopMovementImmediately();
  if (GameCharacter* target = GetTarget()) character->TryStartPairedInteraction(target);
}

void NpcControllerVariantA::HoldTick(float deltaSeconds) {
  (void)deltaSeconds;
  if (GetTimeInState() > HoldTime) GoToState(2);
}

void NpcControllerVariantA::HoldExit(NameValue to) {
  (void)to;
  // Puts the character back into walking mode, so the states that follow can move it along a path
  // again.
  if (PlayerCharacterVariantA* character = GetControlledCharacter())
    if (CharacterMovementComponent* motion = character->GetCharacterMovement())
      motion->SetMovementMode(MovementMode::Walking);
}

void NpcControllerVariantA::LeaveEnter(NameValue from) {
  (void)from;
  StopMovement();
  ResetCharacterAction();
  if (PlayerCharacterVariantA* character = GetControlledCharacter()) character->SetWalkSpeed(WalkSpeed);
}

// Arrival is found by asking again: once WaitTime has passed and the path is idle, the move is
// requested anew, and kAlreadyThere means the exit is reached. A request that fails is simply
// repeated on the next tick.
void NpcControllerVariantA::LeaveTick(float deltaSeconds) {
  (void)deltaSeconds;
  PlayerCharacterVariantA* character = GetControlledCharacter();
  PathFollowingComponent* path = GetPathFollowing();
  if (!character || GetTimeInState() <= WaitTime || (path && path->GetStatus() != PathFollowingStatus::Idle)) return;
  auto* exit = CastObject<Actor>(character->ExitActor.Get());
  // Without an exit actor the stalker walks back to where it started.
  const Vector3 point = exit ? AiLocationOf(exit) : character->VariantAStartLocation;
  const uint32_t request = RequestMove(point, AcceptanceRadius);
  if (request == PathFollowingComponent::kRequestFailed) Diagnose(u"Stalker found no way out");
  if (request != PathFollowingComponent::kAlreadyThere) return;
  StopMovement();
  if (CharacterMovementComponent* motion = character->GetCharacterMovement()) motion->StopMovementImmediately();
  // The flag and the script event come before the elimination, while the character they concern
  // still exists.
  SetTransitionFlag(1);
  NotifyScriptNoArgs.Raise(this);
  // At its way out the stalker leaves the level.
  EliminatePlayerCharacter();
}

GW_DESCRIBE_CLASS(NpcControllerVariantA, d) {
  // The strings are the names exposed to the outside and do not follow the fields, so a renamed
  // field needs its string kept for existing users.
  d.Member("SpotOffset", &NpcControllerVariantA::SpotOffset)
      .Member("CloseSpotOffset", &NpcControllerVariantA::CloseSpotOffset)
      .Member("MinimumSearchDistance", &NpcControllerVariantA::MinimumSearchDistance)
      .Member("SearchRadius", &NpcControllerVariantA::SearchRadius)
      .Member("GiveUpTime", &NpcControllerVariantA::GiveUpTime)
      .Member("NoticeDistance", &NpcControllerVariantA::NoticeDistance)
      .Member("RareStrikeChance", &NpcControllerVariantA::RareStrikeChance)
      .Member("SpotReactionChance", &NpcControllerVariantA::SpotReactionChance)
      .Member("SpeedBoostFactor", &NpcControllerVariantA::SpeedBoostFactor)
      .Member("BoostTimePerCatch", &NpcControllerVariantA::BoostTimePerCatch)
      .Member("WaitTime", &NpcControllerVariantA::WaitTime)
      .Member("WalkSpeed", &NpcControllerVariantA::WalkSpeed)
      .Member("AttackRange", &NpcControllerVariantA::AttackRange);
  d.Function("GetCurrentStateName", &NpcControllerVariantA::GetCurrentStateName);
  d.Function("GetPreviousStateName", &NpcControllerVariantA::GetPreviousStateName);
  d.Function("SetTransitionFlag", &NpcControllerVariantA::SetTransitionFlag, {"Value"});
  d.Function("EliminatePlayerCharacter", &NpcControllerVariantA::EliminatePlayerCharacter);
  d.Function("StartStateTwelve", &NpcControllerVariantA::StartStateTwelve);
  d.Event(NpcControllerVariantA::TargetSpotted).Event(NpcControllerVariantA::NotifyScriptNoArgs);
}

// Makes the given character the target in the controller and in memory, and clears the noticed
// entry so that the two do not compete.
void NpcControllerVariantA::AssignTarget(GameCharacter* character) {
  SetTargetNow(character);
  if (AiMemory* memory = GetAiMemory()) {
    memory->SetObjectValue(TargetKey(), character);
    memory->SetObjectValue(NoticedCharacterKey(), nullptr);
  }
  SetScriptFlag();
  // The chase is the state whose enter action follows a target (without one it goes idle).
  GoToState(7);
  // Drops any visit, so that no old destination is left behind once there is a target to follow.
  VisitActor = WeakObjectRef();
}
