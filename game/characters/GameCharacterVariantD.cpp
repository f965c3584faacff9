/*
 * Walks a visitor between characters and the named points on their meshes. A timer and a bound
 * handler feed AddVisitTarget, which keeps the reachable ones; SetMovementMode picks a target and
 * a point in state 4. Each tick VisitState decides MoveTarget, then a shared tail turns the
 * visitor and orders the move. MoveDone tells the states that a leg has ended, and MoveTargetValid
 * forces a new order in mid-path. Failed moves raise StuckCount until the visitor is put back at
 * FallbackPoint, which OnStartPlay must have recorded first.
 */
#include "game/characters/GameCharacterVariantD.h"

#include <algorithm>
#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/characters/AiWandering.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/SphereComponent.h"
#include "runtime/ai/AiControl.h"
#include "runtime/ai/PathFollowingComponent.h"
#include "runtime/navigation/NavigationPath.h"
#include "runtime/navigation/WorldNavigation.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

GW_DESCRIBE_CLASS(GameCharacterVariantD, d) {
  d.Function("CanMeet", &GameCharacterVariantD::CanMeet, {"Other"})
      .Function("TryMeet", &GameCharacterVariantD::TryMeet, {"Actor"})
      .Event(GameCharacterVariantD::VisitorMetCharacter);
  d.Member("RandomPointChoice", &GameCharacterVariantD::RandomPointChoice)
      .Member("VisitWalkSpeed", &GameCharacterVariantD::VisitWalkSpeed)
      .Member("VisibilityDistance", &GameCharacterVariantD::VisibilityDistance)
      .Member("VisitState", &GameCharacterVariantD::VisitState)
      .Member("MaxVisitDistance", &GameCharacterVariantD::MaxVisitDistance)
      .Member("WanderLimit", &GameCharacterVariantD::WanderLimit);
  d.Function("SetMovementMode", &GameCharacterVariantD::SetMovementMode, {"State"});
  d.Function("StartKnockback", &GameCharacterVariantD::StartKnockback, {"Origin", "Duration"});
  d.Function("ComputePushDestination", &GameCharacterVariantD::ComputePushDestination, {"Origin"});
  d.Function("AddVisitTarget", &GameCharacterVariantD::AddVisitTarget, {"Character"});
  // OnStartPlay registers this function with the path follower by name, so the two spellings must
  // stay the same.
  d.Function("OnMoveFinished", &GameCharacterVariantD::OnMoveFinished, {"RequestId", "Result"});
  d.Function("SubscribeVisitTargets", &GameCharacterVariantD::SubscribeVisitTargets);
  d.Function("GetDirectionToMoveTarget", &GameCharacterVariantD::GetDirectionToMoveTarget);
  d.Function("StartFlight", &GameCharacterVariantD::StartFlight, {"Value", "Point"})
      .Function("SetMoveTarget", &GameCharacterVariantD::SetMoveTarget, {"Point"})
      .Function("SetTurnFlags", &GameCharacterVariantD::SetTurnFlags, {"On"})
      .Function("GetChosenPointName", &GameCharacterVariantD::GetChosenPointName)
      .Function("CanReachVisitPoint", &GameCharacterVariantD::CanReachVisitPoint)
      .Function("FindNearestByPath", &GameCharacterVariantD::FindNearestByPath)
      .Function("GetAngleFromRotation", &GameCharacterVariantD::GetAngleFromRotation, {"Orientation"})
      .Function("GetPlayerCharacterRef", &GameCharacterVariantD::GetPlayerCharacterRef)
      .Function("FindReachablePointNear", &GameCharacterVariantD::FindReachablePointNear, {"Point", "Radius"})
      .Function("TraceAhead", &GameCharacterVariantD::TraceAhead, {"Direction", "Distance", "AlsoDown"})
      .Event(GameCharacterVariantD::VisitorFlightStarted);
  d.Function("GetAngleToMoveTarget", &GameCharacterVariantD::GetAngleToMoveTarget);
  d.Event(GameCharacterVariantD::VisitTargetAdded)
      .Event(GameCharacterVariantD::VisitTargetReached)
      .Event(GameCharacterVariantD::KnockbackStarted);
}

namespace {
// The eleven points a visitor may stand at (names ours), with their priorities.
constexpr const char* kPointNames[11] = {"VisitFront", "VisitBack", "VisitLeft", "VisitRight", "VisitFrontFar",
                                         "VisitFrontLeft", "VisitFrontRight", "VisitBackLeft", "VisitBackRight",
                                         "VisitLeftFar", "VisitRightFar"};
// Read by the same index as kPointNames, so both arrays must keep their order and length together.
// A higher number wins: VisitBack, with 0, is taken only when no other point can be used, unless
// the choice is random.
constexpr int32_t kPointPriorities[11] = {3, 0, 3, 3, 1, 3, 3, 2, 2, 2, 2};
// Ours: the timer that subscribes the visit targets.
constexpr float kSubscribeRate = 1.0f;
constexpr float kSubscribeDelay = 0.5f;
constexpr float kRandomDelayScale = 2.0f;

AiControl* AiControllerOf(const GameCharacterVariantD& self) { return CastObject<AiControl>(self.GetController()); }
}  // namespace

GameCharacterVariantD::GameCharacterVariantD() {
  MovementStatActive = false;
  if (CharacterMovementComponent* motion = GetCharacterMovement()) {
    motion->movementFlagsA |= 1u << 2;
    motion->maxWalkSpeed = VisitWalkSpeed;
  }
  for (int i = 0; i < 11; ++i) VisitPoints.push_back({NameValue(kPointNames[i]), kPointPriorities[i]});
  // The sphere hangs on the capsule and so moves with the visitor. An overlap runs OnMeetOverlap,
  // then TryMeet, and raises VisitorMetCharacter only if CanMeet agrees.
  MeetSphere = CreateDefaultSubobject<SphereComponent>(NameValue("MeetSphere"));
  MeetSphere->AttachInConstructor(GetCapsuleComponent());
  MeetSphere->SetSphereRadius(MeetRadius);
  MeetSphere->SetCollisionProfileName(NameValue("OverlapAll"));
  AddWeakMember(MeetSphere->onBeginOverlap, this, &GameCharacterVariantD::OnMeetOverlap);
}

// The path found is thrown away; only its existence counts. The search is synchronous, so the
// caller waits for it: once per character in AddVisitTarget, and up to eleven times in
// ChooseVisitPoint with the points set up by the constructor.
bool GameCharacterVariantD::HasPathTo(const Vector3& point) const {
  const WorldNavigation* navigation = GetWorldNavigation(this);
  if (!navigation) return false;
  NavigationPath path;
  return navigation->FindPathSync(navigation->GetDefaultData(), AiLocationOf(this), point, path) && !path.points.empty();
}

void GameCharacterVariantD::OnStartPlay() {
  GameCharacter::OnStartPlay();
  // A limit that is too small is replaced by 500, not raised to the minimum.
  if (WanderLimit < MinimumWanderLimit) WanderLimit = 500.0f;
  World* world = GetWorld();
  PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  // The starting place serves three ends: where a stuck or falling visitor is put back, the centre
  // that WanderLimit is measured from in state 1, and the answer when a visit point is missing.
  FallbackPoint = AiLocationOf(this);
  MoveTarget = FallbackPoint;
  // Makes the starting state count as announced, so setting it again does not call the handlers.
  AnnouncedState = VisitState;
  PlayerCharacterRef = control ? control->GetPawn() : nullptr;
  // Lets state 1 choose its first wander point at once instead of waiting for a move that was
  // never ordered.
  MoveDone = true;
  if (world)
    world->GetTimerService().StartTimer(subscribeTimer_,
                                        TimerCallable::Weak(this, &GameCharacterVariantD::SubscribeVisitTargets),
                                        kSubscribeRate, false, kSubscribeDelay);
  RandomDelay = PlatformRandFraction() * kRandomDelayScale;
  if (AiControl* controller = AiControllerOf(*this))
    if (PathFollowingComponent* path = controller->GetPathFollowing())
      path->FinishedList.AddUnique({WeakObjectRef(this), NameValue("OnMoveFinished")});
}

bool GameCharacterVariantD::CanMeet(GameCharacter* other) const {
  if (!other || !other->AttachedObjects.empty()) return false;
  if ((other->CharacterFlagBits & MeetFlagMask) == 0) return false;
  // The leading :: selects the free function of that name rather than a member.
  if (!IsPlayerMainActive(other) || !::IsPlayerControlled(other)) return false;
  if (other->Health <= 0.0f || Health <= 0.0f) return false;
  return !other->InteractionActive && !other->ScriptFlagG && !other->ScriptFlagH;
}

void GameCharacterVariantD::TryMeet(Actor* actor) {
  auto* other = CastObject<GameCharacter>(actor);
  if (other && CanMeet(other)) VisitorMetCharacter.Raise(this, other);
}

void GameCharacterVariantD::OnMeetOverlap(ShapeComponent*, Actor* other, ShapeComponent*) { TryMeet(other); }

void GameCharacterVariantD::SubscribeVisitTargets() {
  LocalPlayerControl* control = GetLocalPlayerControl(this);
  // Leaves HandlersBound false, so a later call can still do the binding.
  if (!control) return;
  std::vector<GameCharacter*> characters;
  CollectControlCharacters(control, characters);
  // Running this again adds no second entry, as AddVisitTarget looks for the character first, but
  // VisitTargetAdded is raised again for each one accepted.
  for (GameCharacter* character : characters) AddVisitTarget(character);
  if (!HandlersBound) {
    if (NamedBindingList* handlers = GetControlCharacterListHandlers(control))
      AddUniqueDynamicBinding(*handlers, this, HandlerNameOf(u"GameCharacterVariantD::AddVisitTarget"));
    HandlersBound = true;
  }
}

bool GameCharacterVariantD::ProjectToGround(Vector3& point) const {
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  HitResult hit;
  // The trace goes straight down from the point itself. On a miss the point is left as it was, and
  // the callers here ignore the result and go on with the unprojected point.
  if (!scene || !scene->LineTraceSingle(hit, point, point - Vector3::Up() * GroundTraceDistance,
                                        CollisionChannel_Visibility, AiQueryParams(this, nullptr)))
    return false;
  point = hit.impactPoint;
  return true;
}

void GameCharacterVariantD::AddVisitTarget(GameCharacter* character) {
  if (!character || CastObject<GameCharacterVariantD>(character) || !character->IsVisitable) return;
  Vector3 at = AiLocationOf(character);
  ProjectToGround(at);
  if (!HasPathTo(at)) return;
  const float d = (AiLocationOf(this) - at).Length();
  // The two limits differ at their edges. A negative MaxVisitDistance switches this test off,
  // while 0 refuses everyone; a WanderLimit of 0 or less switches the next one off. With 800 and
  // 500, a character 600 away passes here and fails there. A distance equal to the limit is
  // refused here but allowed there.
  if (MaxVisitDistance >= 0.0f && d >= MaxVisitDistance) return;
  if (WanderLimit > 0.0f && d > WanderLimit) return;
  if (std::none_of(VisitTargets.begin(), VisitTargets.end(),
                   [character](const WeakObjectPtr<GameCharacter>& e) { return e.Get() == character; }))
    VisitTargets.emplace_back(character);
  VisitTargetAdded.Raise(this, character);
}

GameCharacter* GameCharacterVariantD::PickNextVisitTarget(bool random) {
  // Dropping dead entries first means that each Get() on the list below gives an object. If none
  // is left, the current target stays.
  std::erase_if(VisitTargets, [](const WeakObjectPtr<GameCharacter>& e) { return !e.Get(); });
  if (VisitTargets.empty()) return CurrentVisitTarget.Get();
  const auto n = static_cast<int32_t>(VisitTargets.size());
  int32_t i = -1;
  for (int32_t k = 0; k < n; ++k)
    if (VisitTargets[static_cast<size_t>(k)].Get() == CurrentVisitTarget.Get() && CurrentVisitTarget.Get()) i = k;
  // With no current target i is -1, so the first entry is taken even in random mode. In order, 3
  // entries and i = 2 wrap round to 0; a single entry is simply chosen again.
  if (n == 1 || !random || i < 0) return VisitTargets[static_cast<size_t>((i + 1) % n)].Get();
  std::vector<GameCharacter*> others;
  for (int32_t k = 0; k < n; ++k)
    if (k != i) others.push_back(VisitTargets[static_cast<size_t>(k)].Get());
  const auto m = static_cast<int32_t>(others.size());
  // The current target was left out, so a random pick does not repeat it. Of 4 entries with i = 1
  // the others are 0, 2 and 3; a fraction of 0.5 gives 1.5, so index 1, which is entry 2.
  return others[static_cast<size_t>(std::min(m - 1, static_cast<int32_t>(PlatformRandFraction() * static_cast<float>(m))))];
}

void GameCharacterVariantD::ChooseVisitPoint(GameCharacter* target) {
  // Cleared first, so every early return leaves no name. TickAlive takes an empty name in state 4
  // as the sign to choose again.
  ChosenPointName = NameValue();
  if (!target || !target->IsVisitable || Health <= 0.0f) return;
  const SkeletalMeshComponent* mesh = target->GetMesh();
  if (!mesh) return;
  std::vector<const VisitPoint*> counted;
  for (auto it = VisitPoints.rbegin(); it != VisitPoints.rend(); ++it) {
    if (!mesh->DoesSocketExist(it->Name)) continue;
    const Transform at = mesh->GetSocketTransform(it->Name);
    if (at.scale.x == 0.0f && at.scale.y == 0.0f && at.scale.z == 0.0f) continue;  // taken
    if (!HasPathTo(at.translation)) continue;
    counted.push_back(&*it);
  }
  if (counted.empty()) return;
  if (RandomPointChoice) {
    const auto n = static_cast<int32_t>(counted.size());
    ChosenPointName = counted[static_cast<size_t>(std::min(n - 1, static_cast<int32_t>(PlatformRandFraction() * n)))]->Name;
    return;
  }
  const VisitPoint* best = nullptr;
  float bestDistance = 0.0f;
  for (const VisitPoint* p : counted) {
    const float d = (mesh->GetSocketTransform(p->Name).translation - AiLocationOf(this)).LengthSquared();
    // Priority comes before distance: a point of priority 3 at 900 beats one of priority 2 at 100,
    // and the nearer wins only among equals. On a full tie the first one met stays, which is the
    // later one in VisitPoints because the list was walked backwards.
    if (!best || p->Priority > best->Priority || (p->Priority == best->Priority && d < bestDistance)) {
      best = p;
      bestDistance = d;
    }
  }
  ChosenPointName = best->Name;
}

Vector3 GameCharacterVariantD::GetVisitPointLocation() const {
  const GameCharacter* target = CurrentVisitTarget.Get();
  const SkeletalMeshComponent* mesh = target ? target->GetMesh() : nullptr;
  // ChooseVisitPoint may have left no name, or the target may have gone since, so the socket is
  // checked again on each call.
  if (!mesh || !mesh->DoesSocketExist(ChosenPointName)) return FallbackPoint;
  return mesh->GetSocketTransform(ChosenPointName).translation;
}

void GameCharacterVariantD::SetMovementMode(uint8_t state) {
  VisitState = state;
  // Ends the doubled speed that a knockback or a flight has set; the other states leave the factor
  // alone.
  if (state == 1) SpeedFactor = 1.0f;
  if (state == 0 || state >= 5) {
    if (AiControl* controller = AiControllerOf(*this)) controller->StopMovement();
  }
  // On for states 0 to 4. From 5 up TickAlive orders no moves, and it goes on past its early test
  // only if TurnTowardPath is set.
  FreeMoveA = FreeMoveB = state < 5;
  if (state == 4) {
    CurrentVisitTarget = PickNextVisitTarget(RandomPointChoice);
    ChooseVisitPoint(CurrentVisitTarget.Get());
  }
  // Handlers hear only of a state that differs from the last one announced. They are called after
  // the target and point are chosen, so they can already read both.
  if (state != AnnouncedState) {
    uint8_t parameter = state;
    BroadcastNamedBindings(StateChangedHandlers, &parameter);
    AnnouncedState = state;
  }
}

Vector3 GameCharacterVariantD::ComputePushDestination(Vector3 origin) {
  Vector3 result = AiLocationOf(this);
  // A zero origin means "push away from the player".
  const Vector3 source = origin != Vector3::Zero() ? origin : AiLocationOf(PlayerCharacterRef.Get());
  const WorldNavigation* navigation = GetWorldNavigation(this);
  for (int tries = 0; tries < kPushTries; ++tries) {
    const Vector3 L = AiLocationOf(this);
    Vector3 candidate = L;
    if (navigation) navigation->RandomWalkablePointNear(navigation->GetDefaultData(), L, PushRadius, candidate);
    result = candidate;
    // The dot product is 1 for a candidate straight toward the source and -1 for one straight away
    // from it, so a low value means the far side. If no try passes, the last candidate is used;
    // without navigation the result is the visitor's own place.
    if (Vector3::Dot(AiUnitVector(source - L), AiUnitVector(candidate - L)) <= RearThreshold) break;
  }
  return result;
}

void GameCharacterVariantD::StartKnockback(Vector3 origin, float duration) {
  KnockbackActive = true;
  SpeedFactor = 2.0f;
  KnockbackTimeLeft = duration;
  MoveTarget = ComputePushDestination(origin);
  // State 2 does not touch SpeedFactor, so the 2.0 set above lasts until state 1 is set.
  SetMovementMode(2);
  KnockbackStarted.Raise(this, origin, duration);
  // Kept as given, so TickAlive can start another leg from the same origin while time is left. A
  // zero origin is then resolved again from where the player stands at that moment.
  KnockbackOrigin = origin;
  MoveTargetValid = true;
}

void GameCharacterVariantD::ResetToFallbackPoint() {
  if (!GetWorld()) return;
  // Without this the tick would find the count over its limit again and reset once more.
  StuckCount = 0;
  ++ResetCount;
  Vector3 P = FallbackPoint;
  ProjectToGround(P);
  P.z += ResetLift;
  SetLocation(P);
  MoveTarget = P;
  MoveTargetValid = true;
  // Ends the falling mode; TickAlive resets a falling visitor, so leaving it on would bring it
  // back here next tick.
  if (CharacterMovementComponent* motion = GetCharacterMovement(); motion && motion->IsActive())
    motion->SetMovementMode(MovementMode::Walking);
  PathPoints.clear();
}

void GameCharacterVariantD::StartFlight(uint8_t value, Vector3 point) {
  if (KnockbackActive) return;
  PendingIdle = true;
  SpeedFactor = 2.0f;
  // The way out leads away from the player; the point argument only goes to the event. VisitState
  // is not changed here, and PendingIdle takes effect in state 2, where the end of the move leads
  // to state 1.
  MoveTarget = ComputePushDestination(Vector3::Zero());
  VisitorFlightStarted.Raise(this, value, point);
  MoveTargetValid = true;
}

bool GameCharacterVariantD::CanReachVisitPoint() const {
  const GameCharacter* target = CurrentVisitTarget.Get();
  const SkeletalMeshComponent* mesh = target ? target->GetMesh() : nullptr;
  const WorldNavigation* navigation = GetWorldNavigation(this);
  if (!GetWorld() || !mesh || !mesh->DoesSocketExist(ChosenPointName) || !navigation) return false;
  const Transform point = mesh->GetSocketTransform(ChosenPointName);
  const Vector3 scale = point.scale;
  // A point scaled to nearly nothing counts as taken. Written as a negated "greater than", the
  // test also refuses a scale that is not a number.
  if (!(std::abs(scale.x) > 1e-4f || std::abs(scale.y) > 1e-4f || std::abs(scale.z) > 1e-4f)) return false;
  Vector3 projected;
  // Asks only whether walkable ground lies within the box around the point, not whether a path
  // leads there; HasPathTo does the latter.
  return navigation->ProjectPoint(navigation->GetDefaultData(), point.translation,
                                  Vector3(ProjectionExtent, ProjectionExtent, ProjectionExtent), projected);
}

GameCharacter* GameCharacterVariantD::FindNearestByPath() const {
  const WorldNavigation* navigation = GetWorldNavigation(this);
  if (!navigation) return nullptr;
  GameCharacter* best = nullptr;
  float bestCost = NearestPathCostLimit;
  const Vector3 from = AiLocationOf(this);
  for (const WeakObjectPtr<GameCharacter>& each : VisitTargets) {
    GameCharacter* candidate = each.Get();
    if (!candidate) continue;
    NavigationPath path;
    if (!navigation->FindPathSync(navigation->GetDefaultData(), from, AiLocationOf(candidate), path)) continue;
    float cost = 0.0f;
    Vector3 previous = from;
    for (const Vector3& p : path.points) {
      // Squared leg lengths are summed, so the limit must be given on that scale: legs of 300 and
      // 400 cost 90000 + 160000 = 250000. A tie keeps the earlier target, and null comes back when
      // none is under the limit.
      cost += Vector3::DistanceSquared(previous, p);
      previous = p;
    }
    if (cost < bestCost) {
      bestCost = cost;
      best = candidate;
    }
  }
  return best;
}

float GameCharacterVariantD::GetAngleFromRotation(Quaternion orientation) const {
  const Vector3 up = orientation.GetUpVector();
  Vector3 d = GetDirectionToMoveTarget();
  d = AiUnitVector(d - up * Vector3::Dot(d, up));
  const float side = Vector3::Dot(orientation.GetRightVector(), d);
  // The result is -90 for a target to the right, 90 to the left and 0 both straight ahead and
  // straight behind. The clamp keeps a rounding error such as 1.0000001 from making acos return no
  // number.
  return std::acos(std::clamp(side, -1.0f, 1.0f)) * AiTuning::RadiansToDegrees - 90.0f;
}

Actor* GameCharacterVariantD::GetPlayerCharacterRef() {
  if (!PlayerCharacterRef)
    if (World* world = GetWorld())
      if (PlayerControl* control = world->GetFirstLocalPlayerControl()) PlayerCharacterRef = control->GetPawn();
  return PlayerCharacterRef.Get();
}

Vector3 GameCharacterVariantD::FindReachablePointNear(Vector3 point, float radius) const {
  const WorldNavigation* navigation = GetWorldNavigation(this);
  Vector3 out = point;
  // Failure gives the input point back, so callers cannot tell it from a result; in state 1 the
  // visitor then aims at its own place.
  if (!navigation || !navigation->RandomWalkablePointNear(navigation->GetDefaultData(), point, radius, out))
    return point;
  return out;
}

Vector3 GameCharacterVariantD::TraceAhead(Vector3 direction, float distance, bool alsoDown) const {
  const Vector3 from = AiLocationOf(this);
  // The direction is not normalised here, so its length scales the distance.
  const Vector3 end = from + direction * distance;
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (!scene) return end;
  HitResult hit;
  if (scene->LineTraceSingle(hit, from, end, CollisionChannel_Character, AiQueryParams(this, nullptr)))
    return hit.impactPoint + hit.impactNormal * TraceAheadOffset;
  // Tried only when nothing was hit ahead, from the far end downward. Hits are moved off the
  // surface along its normal.
  if (alsoDown && scene->LineTraceSingle(hit, end, end - Vector3::Up() * GroundTraceDistance, CollisionChannel_Character,
                                         AiQueryParams(this, nullptr)))
    return hit.impactPoint + hit.impactNormal * TraceAheadOffset;
  return end;
}

Vector3 GameCharacterVariantD::GetDirectionToMoveTarget() const { return AiUnitVector(MoveTarget - AiLocationOf(this)); }

float GameCharacterVariantD::GetSideAmountToMoveTarget() const {
  Vector3 d = GetDirectionToMoveTarget();
  const Vector3 up = GetUpVector();
  // The part along the up axis is removed, so height does not count. What remains is 1 for right,
  // -1 for left and 0 for ahead or behind.
  d = AiUnitVector(d - up * Vector3::Dot(d, up));
  return Vector3::Dot(GetRightVector(), d);
}

float GameCharacterVariantD::GetAngleToMoveTarget() const {
  return std::acos(std::clamp(GetSideAmountToMoveTarget(), -1.0f, 1.0f)) * AiTuning::RadiansToDegrees - 90.0f;
}

void GameCharacterVariantD::OnMoveFinished(uint32_t requestId, uint32_t result) {
  (void)requestId;
  MoveDone = true;
  if (result & MoveResult::kSuccess) {
    // The count is failures less successes, never below 0: two failures and one success leave 1.
    if (StuckCount > 0) --StuckCount;
  } else {
    ++StuckCount;
  }
}

void GameCharacterVariantD::TickAlive(float dt) {
  AiControl* controller = AiControllerOf(*this);
  PathFollowingComponent* path = controller ? controller->GetPathFollowing() : nullptr;
  // Without an AI controller and its path follower not even the base tick runs.
  if (!path) return;
  // 2. Visibility: every 2 s, the first after 10 s.
  VisibilityTimer -= dt;
  if (VisibilityTimer <= 0.0f) {
    VisibilityTimer = VisibilityCheckInterval;
    const Actor* player = PlayerCharacterRef.Get();
    // With no known player the distance is 0, so the visitor is shown rather than hidden.
    const float d = player ? (AiLocationOf(player) - AiLocationOf(this)).Length() : 0.0f;
    if (d > VisibilityDistance && IsNearPlayer && VisitState != 7) {
      IsNearPlayer = false;
      SetHidden(true);
    } else if (d <= VisibilityDistance && !IsNearPlayer) {
      IsNearPlayer = true;
      SetHidden(false);
    }
  }
  CharacterMovementComponent* motion = GetCharacterMovement();
  if (!IsNearPlayer) {
    // A hidden visitor skips all else, the base tick included, but a fall must still be ended.
    if (motion && motion->IsFalling()) ResetToFallbackPoint();
    return;
  }
  if (controller->IsPendingKill()) return;
  GameCharacter::TickAlive(dt);
  // Tested after the base tick, which may have changed Health.
  if (Health <= 0.0f) return;
  if (KnockbackActive && KnockbackTimeLeft > 0.0f) {
    KnockbackTimeLeft -= dt;
    if (KnockbackTimeLeft <= 0.0f) {
      KnockbackActive = false;
      // State 1 also restores the normal speed.
      SetMovementMode(1);
      return;
    }
  }
  if (VisitState == 0 || VisitState == 7) {
    BobPhase = 0.0f;
    return;
  }
  if (!TurnTowardPath && !FreeMoveA) return;
  if (motion && motion->IsFalling()) {
    ResetToFallbackPoint();
    return;
  }
  BobPhase += dt * BobFrequency * SpeedFactor;
  if (BobPhase > BobPeriod) BobPhase = 0.0f;
  // Read once before the switch, so state 1 and the move order at the end judge by the same
  // status.
  const bool idle = path->GetStatus() == PathFollowingStatus::Idle;
  switch (VisitState) {
    case 3:
    case 6:
      if (const Actor* player = PlayerCharacterRef.Get()) MoveTarget = AiLocationOf(player);
      break;
    case 1:
      if (MoveDone || idle) {
        const WorldNavigation* navigation = GetWorldNavigation(this);
        const float radius = WanderRadiusMin + PlatformRandFraction() * (WanderRadiusMax - WanderRadiusMin);
        Vector3 point = FindReachablePointNear(AiLocationOf(this), radius);
        // Each wander point is chosen around the present place, so without this test the visitor
        // could drift ever farther from FallbackPoint.
        if (WanderLimit > 0.0f && (point - FallbackPoint).Length() > WanderLimit && navigation)
          point = FindReachablePointNear(FallbackPoint, WanderLimit);
        MoveTarget = point;
        MoveDone = controller->RequestMoveTo(point, AcceptanceRadius) == 1;
      }
      break;
    case 2:
      if (MoveDone) {
        // One push leg has ended with time left, so another starts with the remaining seconds.
        // Otherwise a pending flight ends in state 1.
        if (KnockbackActive && KnockbackTimeLeft > 0.0f) {
          StartKnockback(KnockbackOrigin, KnockbackTimeLeft);
        } else if (PendingIdle) {
          SetMovementMode(1);
          PendingIdle = false;
        }
      }
      break;
    case 4:
      if (!CurrentVisitTarget.Get() || ChosenPointName.IsNone()) {
        // The state is already 4, so it would not be announced; setting another value here makes
        // SetMovementMode tell the handlers of the new choice. While no target can be found this
        // repeats each tick.
        AnnouncedState = 1;
        SetMovementMode(4);
        return;
      }
      MoveTarget = GetVisitPointLocation();
      if (MoveDone) VisitTargetReached.Raise(this, CurrentVisitTarget.Get());
      break;
    default:
      break;
  }
  // Facing along the path.
  const std::vector<Vector3>& points = path->GetPathPoints();
  const int32_t segment = path->GetCurrentSegment();
  if (segment >= 0 && segment < static_cast<int32_t>(points.size())) {
    Vector3 d = points[static_cast<size_t>(segment)] - AiLocationOf(this);
    d.z = 0.0f;
    if (!d.IsNearlyZero()) FacingRotation = Rotation::FromDirection(d);
  }
  // The share of the turn is capped at 1, so a long frame ends on the facing instead of swinging
  // past it.
  if (TurnTowardPath)
    SetRotation(Quaternion::Slerp(GetQuaternion(), FacingRotation.ToQuaternion(), std::clamp(dt * PathTurnRate, 0.0f, 1.0f)));
  if (UseMoveInput) {
    const Vector3 facing = FacingRotation.GetForwardVector();
    // Input shrinks with the angle still to turn: 60 degrees off gives 0.5, and 90 or more gives
    // 0, so the visitor turns before it walks.
    AddMovementInput(facing, std::max(Vector3::Dot(GetForwardVector(), facing), 0.0f));
  }
  if (FreeMoveA) {
    if (StuckCount <= StuckLimit) {
      if (motion) motion->maxWalkSpeed = VisitWalkSpeed * SpeedFactor;
      if ((path->GetGoalLocation() - AiLocationOf(this)).Length() < ArrivalDistance) MoveDone = true;
      // MoveTargetValid replaces a path still being followed, and is cleared so that one new
      // target gives one forced order.
      if (idle || MoveTargetValid) {
        MoveDone = controller->RequestMoveTo(MoveTarget, AcceptanceRadius) == 1;
        MoveTargetValid = false;
      } else if (path->GetStatus() == PathFollowingStatus::Waiting) {
        MoveDone = true;
      }
    } else {
      ResetToFallbackPoint();
      MoveDone = true;
    }
  } else if (motion) {
    // Reached when the visitor may turn but not move freely: it turns on the spot.
    motion->velocity = Vector3::Zero();
  }
}
