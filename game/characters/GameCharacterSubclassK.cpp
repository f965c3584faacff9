/*
 * Runs a state machine for an AI-controlled character that wanders around its starting point and
 * reacts to actors it hears or sees. Sensing reports and outside stimuli lead to SetRoamState,
 * which records the change and either picks a Destination or stops movement. TickAlive first
 * updates timed transitions and movement settings, then requests a move when IsReadyForNextMove
 * allows it. Home is taken at start of play, and KeepNearHome measures destinations against it.
 * Without an AiControl in ControllerSlot, neither state changes nor moves take place.
 */
#include "game/characters/GameCharacterSubclassK.h"

#include <algorithm>
#include <cmath>

#include "game/characters/CharacterGeometry.h"
#include "runtime/ai/AiControl.h"
#include "runtime/ai/PathFollowingComponent.h"
#include "runtime/ai/SensingComponent.h"
#include "runtime/navigation/WorldNavigation.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Character.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/World.h"

namespace {

constexpr uint8_t kStateKeys = 8;

// Null and an actor without a root component both count as standing at the origin.
Vector3 LocationOf(const Actor* actor) {
  return actor && actor->GetRootComponent() ? actor->GetLocation() : Vector3::Zero();
}

// Selects navigation data by agent size. The agent height is the full one, so a capsule half
// height of 90 is passed as 180.
const NavigationData* NavigationDataFor(const WorldNavigation& navigation, const Character& character) {
  const RoundVolume* capsule = character.GetCapsuleComponent();
  if (!capsule) return navigation.GetDefaultData();
  return navigation.GetDataForAgent(capsule->GetScaledCapsuleRadius(), capsule->GetScaledCapsuleHalfHeight() * 2.0f);
}

}  // namespace

GameCharacterSubclassK::GameCharacterSubclassK() {
  // Gives keys 0 to 7 an entry. It must run before the speeds below are set, or it would wipe
  // them.
  for (uint8_t key = 0; key < kStateKeys; ++key) StateSpeeds[key] = 0.0f;
  StateSpeeds[Roam] = 50.0f;
  StateSpeeds[MoveAway] = 100.0f;
  StateSpeeds[Watch] = 0.0f;
  StateSpeeds[Close] = 0.0f;
  autoPossessAi = 3;
  Label = CreateDefaultSubobject<PlacedComponent>(NameValue("Label"));
  if (PlacedComponent* root = GetRootComponent()) Label->AttachInConstructor(root);
  Label->SetVisibility(false);
}

AiControl* GameCharacterSubclassK::GetAiControl() const { return ControllerSlot.Get(); }

void GameCharacterSubclassK::OnControllerAssigned(Controller* controller) {
  GameCharacter::OnControllerAssigned(controller);
  // A controller of another kind leaves no AiControl here, which stops the state and movement work
  // in TickAlive.
  ControllerSlot = CastObject<AiControl>(controller);
}

void GameCharacterSubclassK::OnStartPlay() {
  GameCharacter::OnStartPlay();
  Home = LocationOf(this);
  // Created roaming without a state entry, the character would first walk to the world's origin:
  // it starts at home, so its first move order finds it there and picks a real destination.
  Destination = Home;
  if (::SensingComponent* sensing = SensingComponent) {
    // The handler is found by name, so this text must match its d.Function entry; renaming one
    // side alone breaks the link.
    sensing->HeardList.AddUnique({WeakObjectRef(this), NameValue("OnHeardNoise")});
    sensing->SeenList.AddUnique({WeakObjectRef(this), NameValue("OnSawActor")});
  }
}

// Replaces a destination that is too far out with a random point around Home. If no point is
// found, the far destination stays.
void GameCharacterSubclassK::KeepNearHome() {
  if ((Destination - Home).LengthSquared() > HomeRadius * HomeRadius)
    PickReachablePointNear(Home, Destination, HomeRadius, 0.0f);
}

// Also serves as a refresh: called with the current state, it keeps StateTime but still raises the
// event, clears RepathTimer and, for Roam or MoveAway, picks a new destination. PreviousState then
// equals State.
void GameCharacterSubclassK::SetRoamState(uint8_t newState) {
  AiControl* control = GetAiControl();
  if (!control) return;
  if (State == Stunned && newState == MoveAway) return;  // a stunned character is not scared off
  const uint8_t old = State;
  PreviousState = old;
  State = newState;
  if (old != newState) StateTime = 0.0f;
  // A zero timer lets IsReadyForNextMove accept the new destination at once instead of waiting out
  // the old delay.
  RepathTimer = 0.0f;
  OnRoamStateChanged.Raise(this, newState, old);
  if (newState == Roam) {
    // The result is ignored: on failure Destination keeps its old value, which KeepNearHome still
    // checks.
    PickReachablePointNear(LocationOf(this), Destination, PlatformRandFraction() * kRoamExtent + kMinPointDistance,
                           0.0f);
    KeepNearHome();
  } else if (newState == MoveAway) {
    const Vector3 from = Stimulus ? LocationOf(Stimulus.Get()) : HeardPoint;
    PickPointAwayFrom(from, Destination, PlatformRandFraction() * kMoveAwayExtent + kMinPointDistance,
                      kMoveAwaySpread);
    KeepNearHome();
  } else {
    if (newState == Dead && Label) Label->SetVisibility(false);
    control->StopMovement();
  }
}

// Bands are tested from the closest outward. With close, notice and ignore radii of 100, 300 and
// 600, a roaming character answers a player at 200 with MoveAway, at 400 with Watch and at 700 not
// at all; other actors matter only below 300. States besides Idle, Roam and Watch ignore the
// distance.
void GameCharacterSubclassK::ReactToDistance(float d, bool byPlayer) {
  if (State == Idle || State == Roam) {
    uint8_t wanted = 0;  // unchanged
    if (byPlayer)
      wanted = d < CloseRadius ? Close : d < NoticeRadius ? MoveAway : d < IgnoreRadius ? Watch : 0;
    else
      wanted = d < NoticeRadius ? MoveAway : 0;
    if (wanted == 0) return;
    // A character that has just come from Watch does not drop straight back into it. Once
    // TickAlive refreshes Roam, PreviousState is Roam and Watch is possible again.
    if (wanted == PreviousState && wanted == Watch) return;
    SetRoamState(wanted);
  } else if (State == Watch) {
    const uint8_t wanted = byPlayer && d < CloseRadius ? Close : d >= NoticeRadius ? Watch : MoveAway;
    if (wanted != Watch) SetRoamState(wanted);
  }
}

void GameCharacterSubclassK::ReactToStimulus(Actor* actor, float seconds) {
  // Both fields are set before the state change because SetRoamState reads Stimulus to choose the
  // direction. They are stored even in states that do not switch.
  StimulusTime = seconds;
  Stimulus = actor;
  if (State == Idle || State == Roam || State == Watch) SetRoamState(MoveAway);
}

void GameCharacterSubclassK::OnHeardNoise(Actor* instigator, Vector3 point, float) {
  if (!GetWorld()) return;
  // Time and place are recorded before the motion test, so a report that causes no reaction still
  // delays the return to calm in UpdateRoamState.
  HeardTime = GetWorld()->GetTimeSeconds();
  HeardPoint = point;
  const auto* mover = CastObject<Character>(instigator);
  const CharacterMovementComponent* motion = mover ? mover->GetCharacterMovement() : nullptr;
  if (motion && motion->velocity.Length() > kRecentLimit)
    ReactToDistance((LocationOf(this) - HeardPoint).Length(), ::IsPlayerControlled(instigator));
}

void GameCharacterSubclassK::OnSawActor(Actor* actor) {
  if (!actor) return;
  // Sight shares the hearing path, so HeardPoint and HeardTime also cover the last actor seen.
  OnHeardNoise(actor, LocationOf(actor), 1.0f);
}

// While the repath timer is still running, a new move is allowed only when there is no path to
// follow or following has gone idle.
bool GameCharacterSubclassK::IsReadyForNextMove() const {
  if (State != Roam && State != MoveAway) return false;
  if (RepathTimer <= 0.0f) return true;
  const AiControl* control = GetAiControl();
  const PathFollowingComponent* path = control ? control->GetPathFollowing() : nullptr;
  return !path || path->GetPathPoints().empty() || path->GetStatus() == PathFollowingStatus::Idle;
}

// Gives a point a short step along the current path segment, at the character's own height, so
// that turning depends on horizontal direction only. Without an active path it is the character's
// own location.
Vector3 GameCharacterSubclassK::GetSteeringPoint() const {
  const AiControl* control = GetAiControl();
  const PathFollowingComponent* path = control ? control->GetPathFollowing() : nullptr;
  if (!path || path->GetStatus() != PathFollowingStatus::Moving || path->GetPathPoints().empty()) return LocationOf(this);
  const std::vector<Vector3>& points = path->GetPathPoints();
  const size_t segment = static_cast<size_t>(std::clamp<int32_t>(path->GetCurrentSegment(), 0,
                                                                 static_cast<int32_t>(points.size()) - 1));
  const Vector3 start = points[segment];
  // The last point has no successor and becomes its own end; the length test below then avoids a
  // division by zero.
  const Vector3 end = segment + 1 < points.size() ? points[segment + 1] : start;
  Vector3 along = end - start;
  along.z = 0.0f;
  const float length = along.Length();
  Vector3 corner = length > 0.0f ? start + along * (kPathCornerStep / length) : start;
  corner.z = LocationOf(this).z;
  return corner;
}

// Without a world the result is 0, which reads as just heard.
float GameCharacterSubclassK::GetTimeSinceHeard() const {
  return GetWorld() ? GetWorld()->GetTimeSeconds() - HeardTime : 0.0f;
}

float GameCharacterSubclassK::GetStateSpeed(uint8_t state) const {
  if (Frozen) return 0.0f;
  const auto it = StateSpeeds.find(state);
  const float speed = it == StateSpeeds.end() ? 0.0f : it->second;
  return speed * (Stimulus ? kStimulusSpeedFactor : 1.0f);
}

// Aims at a point on the far side of the character from the source, then projects it onto
// navigation. From a source at (0, 0), a character at (100, 0) with distance 200 and no turn aims
// at (300, 0). On failure out is untouched.
bool GameCharacterSubclassK::PickPointAwayFrom(const Vector3& from, Vector3& out, float distance, float spread) {
  const Vector3 self = LocationOf(this);
  Vector3 direction = (self - from).GetSafeNormal();
  // Maps the random fraction to the range from -spread to +spread; 0.5 gives no turn.
  const float yaw = -spread + PlatformRandFraction() * (2.0f * spread);
  Vector3 turned;
  RotateVectorAboutAxis(direction, turned, yaw, Vector3::Up());
  const Vector3 wanted = self + turned * distance;
  const WorldNavigation* navigation = GetWorldNavigation(this);
  Vector3 projected;
  if (!navigation ||
      !navigation->ProjectPoint(NavigationDataFor(*navigation, *this), wanted,
                                Vector3(kProjectHalfExtent, kProjectHalfExtent, kProjectHalfExtent), projected))
    return false;
  out = projected;
  return true;
}

// Searches around origin when navigation is used, but around Home when NoNavigation is set. On
// failure out is untouched, so callers keep their previous point.
bool GameCharacterSubclassK::PickReachablePointNear(const Vector3& origin, Vector3& out, float radius,
                                                    float minDistance) {
  if (NoNavigation) {
    const float angle = PlatformRandFraction() * 2.0f * 3.14159265f;
    // With radius 500, minDistance 100 and a fraction of 0.25, the reach is 0.25 * 400 + 100 =
    // 200.
    const float reach = PlatformRandFraction() * (radius - minDistance) + minDistance;
    out = Vector3(Home.x + std::cos(angle) * reach, Home.y + std::sin(angle) * reach, Home.z);
    return true;
  }
  for (int32_t attempt = 0; attempt < kPointTries; ++attempt) {
    const WorldNavigation* navigation = GetWorld() && !IsPendingKill() ? GetWorldNavigation(this) : nullptr;
    const NavigationData* data = navigation ? NavigationDataFor(*navigation, *this) : nullptr;
    // Missing data ends the search at once, while a failed or too close draw only uses up one
    // attempt.
    if (!data) return false;
    Vector3 point;
    ClassRecord* filter = NavigationQueryFilter ? NavigationQueryFilter->GetClass() : nullptr;
    if (!navigation->RandomWalkablePointNear(data, origin, radius, point, filter)) continue;
    if ((point - origin).LengthSquared() >= minDistance * minDistance) {
      out = point;
      return true;
    }
  }
  return false;
}

// Steers away from the average position of the group members that still exist. A false result
// leaves out as it was, which TickAlive relies on to keep Destination as its target.
bool GameCharacterSubclassK::PickGroupAvoidPoint(Vector3& out) {
  const WorldNavigation* navigation = GetWorldNavigation(this);
  if (Group.IsEmpty() || !navigation) return false;
  Vector3 sum;
  int32_t n = 0;
  for (const WeakObjectPtr<Actor>& member : Group) {
    if (!member) continue;  // gone meanwhile
    sum += LocationOf(member.Get());
    ++n;
  }
  if (n == 0) return false;
  const Vector3 centre = sum / static_cast<float>(n);
  const Vector3 self = LocationOf(this);
  const Vector3 away = (self - centre).GetSafeNormal();
  const Vector3 forward = GetForwardVector();
  const float dot = Vector3::Dot(away, forward);
  // The sign flips forward to the side facing away from the group, so the blend never works
  // against the escape direction. With away (1, 0) and forward (-0.6, 0.8), the sum is (1.6,
  // -0.8).
  const float sign = dot > 0.0f ? 1.0f : dot < 0.0f ? -1.0f : 0.0f;
  const Vector3 direction = (away + forward * sign).GetSafeNormal();
  Vector3 projected;
  if (!navigation->ProjectPoint(NavigationDataFor(*navigation, *this), self + direction * kAvoidDistance,
                                Vector3(kProjectHalfExtent, kProjectHalfExtent, kProjectHalfExtent), projected))
    return false;
  out = projected;
  return true;
}

bool GameCharacterSubclassK::StateInList(DynamicArray<uint8_t> states) const {
  for (uint8_t state : states)
    if (state == State) return true;
  return false;
}

bool GameCharacterSubclassK::IsBeyondHomeRadius(const Vector3& point) const {
  // A point exactly on the radius counts as inside, as in KeepNearHome.
  return (point - Home).LengthSquared() > HomeRadius * HomeRadius;
}

void GameCharacterSubclassK::UpdateRoamState(float dt) {
  // Speed, braking and the switch below all use this copy, so a state change made during the call
  // affects them from the next update.
  const uint8_t s = State;
  // Raised before StateTime advances, so listeners get the time up to the previous update.
  OnRoamStateUpdate.Raise(this, dt, s, PreviousState, StateTime);
  TurnAngle = 0.0f;
  if (s == 0) return;
  if (StunFlag && s != Stunned)
    SetRoamState(Stunned);
  else if (Health <= 0.0f)
    SetRoamState(Dead);
  StateTime += dt;
  SteeringPoint = GetSteeringPoint();
  const Vector3 toPoint = SteeringPoint - LocationOf(this);
  TurnAngle = GetSignedAngleToDirection(this, Vector2(toPoint.x, toPoint.y));
  CharacterMovementComponent* motion = GetCharacterMovement();
  float speed = GetStateSpeed(s);
  if (SlowOnTurn && speed > 0.0f && motion) {
    // A sharper turn gives a smaller k. If the scaled angle is 0.25, k is 0.75, and a TurnExponent
    // of 2 leaves 0.5625 of the speed.
    const float k = 1.0f - std::abs(TurnAngle * kTurnFactor);
    motion->rotationRate = Rotation(motion->rotationRate.pitch * k, motion->rotationRate.yaw * k,
                                    motion->rotationRate.roll * k);
    speed *= std::pow(k, TurnExponent);
  }
  if (motion) {
    motion->brakingDecelerationWalking = Frozen && Mode == 1 ? 0.0f : s == MoveAway ? kMoveAwayBraking : kOtherBraking;
    motion->maxWalkSpeed = speed;
  }
  const float sinceHeard = GetTimeSinceHeard();
  switch (s) {
    case Watch:
      // Quiet ends the watch early; the longer give-up time ends it even if reports keep coming.
      if (StateTime > kWatchTime && sinceHeard > kRecentLimit)
        SetRoamState(Roam);
      else if (StateTime > kWatchGiveUpTime)
        SetRoamState(PlatformRandFraction() > kIdleChance ? Idle : Roam);
      break;
    case MoveAway: {
      if (Stimulus && StateTime < StimulusTime) {
        StimulusTime -= dt;
        break;
      }
      // Dropping the stimulus ends its speed factor in GetStateSpeed and makes later MoveAway
      // picks use HeardPoint.
      Stimulus = nullptr;
      if (sinceHeard > kRecentLimit) {
        SetRoamState(PlatformRandFraction() > 0.5f ? Idle : Roam);
      } else if (StateTime > kWatchTime) {
        PlayerControl* player = GetWorld() ? GetWorld()->GetFirstLocalPlayerControl() : nullptr;
        const Actor* character = player ? player->GetControlledCharacter() : nullptr;
        if (character && (LocationOf(character) - LocationOf(this)).Length() < CloseRadius) SetRoamState(Close);
      }
      break;
    }
    case Close:
      // A recent report sends the character away again; otherwise it goes back to roaming.
      if (StateTime > kCloseTime) SetRoamState(sinceHeard >= kWatchTime ? Roam : MoveAway);
      break;
    default:
      break;
  }
}

void GameCharacterSubclassK::TickAlive(float dt) {
  GameCharacter::TickAlive(dt);
  AiControl* control = GetAiControl();
  if (!control) return;
  // Must come first, since it can change State and Destination and clear RepathTimer, all of which
  // are read below.
  UpdateRoamState(dt);
  Vector3 target = Destination;
  if (State == Roam || State == MoveAway) PickGroupAvoidPoint(target);
  if (!IsReadyForNextMove()) {
    const PathFollowingComponent* path = control->GetPathFollowing();
    // The delay counts down only while the path is being followed.
    if (path && path->GetStatus() == PathFollowingStatus::Moving) RepathTimer -= dt;
    return;
  }
  // With NoNavigation set, states, speeds and destinations are still updated, but no move is
  // requested here.
  if (NoNavigation) return;
  const uint32_t result = control->RequestMoveTo(target, kAcceptanceRadius);
  RepathTimer = RepathDelay;
  // Only Roam and MoveAway get this far, so re-entering the state picks a new destination. It also
  // clears the delay just set, so the next tick can try again.
  if (result == 0 || result == 1) SetRoamState(State);
}

GW_DESCRIBE_CLASS(GameCharacterSubclassK, d) {
  d.Member("NoticeRadius", &GameCharacterSubclassK::NoticeRadius)
      .Member("IgnoreRadius", &GameCharacterSubclassK::IgnoreRadius)
      .Member("CloseRadius", &GameCharacterSubclassK::CloseRadius)
      .Member("HomeRadius", &GameCharacterSubclassK::HomeRadius)
      .Member("RepathDelay", &GameCharacterSubclassK::RepathDelay)
      .Member("NoNavigation", &GameCharacterSubclassK::NoNavigation);
  // Bound by name to the sensing lists.
  d.Function("OnHeardNoise", &GameCharacterSubclassK::OnHeardNoise, {"Actor", "Point", "Value"});
  d.Function("OnSawActor", &GameCharacterSubclassK::OnSawActor, {"Actor"});
  d.Event(GameCharacterSubclassK::OnRoamStateChanged);
  d.Event(GameCharacterSubclassK::OnRoamStateUpdate);
}
