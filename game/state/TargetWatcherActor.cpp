/*
 * Runs a ring of helper actors against one target. BuildRing makes the helpers as child actors at
 * construction, and OnStartPlay gathers them again into Watched. Overlaps with Area set or block
 * the target and send the helpers a state, and Tick moves those that come close to StateC.
 * HitTarget deals the damage; when the target dies it becomes Victim, and only then does ClaimSlot
 * give out places. Blocked starts at 1, so no target is usable until a player-controlled actor has
 * entered.
 */
#include "game/state/TargetWatcherActor.h"

#include <cmath>
#include <string>

#include "game/central/CentralAccess.h"
#include "game/state/GlobalAcceptFilter.h"
#include "game/state/WatchedHelper.h"
#include "runtime/math/Rotation.h"
#include "runtime/navigation/NavigationPath.h"
#include "runtime/navigation/WorldNavigation.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/ObjectLoaders.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/ChildActorComponent.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"

namespace {
// Ours: the slot names around a fallen target.
constexpr const char* kSlotNameTexts[TargetWatcherActor::kSlotCount] = {"SlotHead", "SlotLeft",  "SlotRight",
                                                                        "SlotBack", "SlotFront", "SlotFeet"};
// Ours: the random ground point's height band and test depth, and the projection box.
constexpr float kPointHeightRange = 200.0f;
constexpr float kPointHeightOffset = 100.0f;
constexpr float kPointTestDepth = 1000.0f;
constexpr int32_t kPointTries = 40;
// Compared with a squared length, so it stands for a distance of 0.0001.
constexpr float kNearlyZeroSquared = 1e-8f;

float RandomFraction() { return PlatformRandFraction(); }
}  // namespace

NameValue TargetWatcherActor::StateA() { return NameValue("Follow"); }
NameValue TargetWatcherActor::StateB() { return NameValue("Return"); }
NameValue TargetWatcherActor::StateC() { return NameValue("Attack"); }
NameValue TargetWatcherActor::StateD() { return NameValue("Flock"); }
NameValue TargetWatcherActor::StateE() { return NameValue("Perch"); }

TargetWatcherActor::TargetWatcherActor() {
  primaryTick.canEverTick = true;
  Area = CreateDefaultSubobject<BoxVolume>(NameValue("Area"));
  AssignRootComponent(Area);
  Area->SetBoxExtent(AreaExtent);
  // Query-only collision with an overlap response lets the box report who enters and leaves
  // without blocking movement.
  Area->SetCollisionMode(CollisionMode::QueryOnly);
  Area->SetResponseToAllChannels(CollisionResponse::Overlap);
  AddWeakMember(Area->onBeginOverlap, this, &TargetWatcherActor::OnAreaEnter);
  AddWeakMember(Area->onEndOverlap, this, &TargetWatcherActor::OnAreaLeave);
  for (int32_t i = 0; i < kSlotCount; ++i) SlotNames[i] = NameValue(kSlotNameTexts[i]);
}

// Gives null both for a null actor and for one that is not a helper, so callers need a single
// test. The const_cast lets the const queries share this cast.
WatchedHelper* TargetWatcherActor::Helper(const Actor* actor) {
  return actor ? dynamic_cast<WatchedHelper*>(const_cast<Actor*>(actor)) : nullptr;
}

// A true answer also proves that Helper(w) is not null. HitTarget, SendAll and the SendToState
// methods rely on this and use the cast result unchecked.
bool TargetWatcherActor::InPlay(const Actor* w) const {
  const WatchedHelper* helper = Helper(w);
  return helper && !helper->IsOutOfPlay();
}

// Target stays set after the player leaves the area; Blocked is what makes it unusable until the
// next entry.
bool TargetWatcherActor::HasUsableTarget() const {
  const Actor* target = Target.Get();
  return target && IsGameCharacterObject(target) && !IsGameCharacterDead(target) && !Blocked &&
         !IsUntargetedPlayerCharacter(target);
}

// Answers 0 when either actor is missing, which reads as very close. A caller comparing with a
// range must therefore make sure of the target first, as the range checks here do.
float TargetWatcherActor::MeasureToTarget(const Actor* w) const {
  const Actor* target = Target.Get();
  return w && target ? w->DistanceTo(target) : 0.0f;
}

bool TargetWatcherActor::IsWithinAttackRange(const Actor* w) const {
  return HasUsableTarget() && MeasureToTarget(w) < AttackRange;
}

// Needs only a live target, not a usable one; HasEnoughWatched adds the usable test itself.
int32_t TargetWatcherActor::CountNearTarget() const {
  if (!Target) return 0;
  int32_t near = 0;
  for (int32_t i = 0; i < Watched.Num(); ++i) {
    const Actor* w = Watched[i].Get();
    if (InPlay(w) && MeasureToTarget(w) < WatchRange) ++near;
  }
  return near;
}

// Each helper out of play lowers the number needed: with RequiredCount 3 and one out of play, two
// near the target are enough. Entries whose actor is gone do not lower it.
bool TargetWatcherActor::HasEnoughWatched() const {
  int32_t outOfPlay = 0;
  for (int32_t i = 0; i < Watched.Num(); ++i) {
    const WatchedHelper* helper = Helper(Watched[i].Get());
    if (helper && helper->IsOutOfPlay()) ++outOfPlay;
  }
  return CountNearTarget() >= RequiredCount - outOfPlay && HasUsableTarget();
}

// True as soon as one helper is in StateB, whether or not it is in play.
bool TargetWatcherActor::AnyWatchedPasses() const {
  for (int32_t i = 0; i < Watched.Num(); ++i) {
    const WatchedHelper* helper = Helper(Watched[i].Get());
    if (helper && helper->IsHelperStateName(StateB())) return true;
  }
  return false;
}

bool TargetWatcherActor::HasLineOfSight(const Actor* w) const {
  if (!InPlay(w) || !HasUsableTarget()) return false;
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  // Without a physics scene nothing can be tested, so the sight counts as clear.
  if (!scene) return true;
  TraceQueryParams params = TraceQueryParams::Construct(NameValue(), w);
  // The watcher and the target are left out of the trace because a hit means blocked sight, and
  // the trace ends at the target's own location.
  params.ExcludeActor(this);
  params.ExcludeActor(Target.Get());
  HitResult hit;
  return !scene->LineTraceSingle(hit, w->GetLocation(), GetTargetLocation(), CollisionChannel_Visibility, params);
}

// The zero vector stands for no target and can't be told from a target at the world origin, so
// check the target before using the result.
Vector3 TargetWatcherActor::GetTargetLocation() const {
  const Actor* target = Target.Get();
  return target && target->GetRootComponent() ? target->GetLocation() : Vector3::Zero();
}

Vector3 TargetWatcherActor::DirectionToTarget(const Actor* w) const {
  if (!w || !Target) return Vector3::Zero();
  const Vector3 d = GetTargetLocation() - w->GetLocation();
  const float squared = d.LengthSquared();
  // A vector that already has unit length needs no scaling. Otherwise an offset of (3, 4, 0) has
  // the square 25 and is scaled by 0.2 to (0.6, 0.8, 0).
  if (squared == 1.0f) return d;
  // Keeps the division below away from zero when both actors stand on the same spot.
  if (squared < kNearlyZeroSquared) return Vector3::Zero();
  return d * (1.0f / std::sqrt(squared));
}

bool TargetWatcherActor::FindPathToTarget(const Actor* w, DynamicArray<Vector3>& out) const {
  // Emptied before the checks, so a failed search leaves no points of an earlier path behind.
  out.Empty();
  if (!w || !HasUsableTarget()) return false;
  WorldNavigation* navigation = GetWorldNavigation(this);
  if (!navigation) return false;
  NavigationPath path;
  if (!navigation->FindPathSync(navigation->GetDefaultData(), w->GetLocation(), GetTargetLocation(), path))
    return false;
  for (const Vector3& point : path.points) out.Add(point);
  return out.Num() > 0;
}

// Tries random points until one projects onto the navigation data. When none does, or there is no
// navigation, the last raw point is returned, so the result is not certain to be reachable.
Vector3 TargetWatcherActor::PickRandomReachablePoint() const {
  const Vector3 origin = GetLocation();
  const Vector3 scale = GetScale();
  const float halfX = AreaExtent.x * scale.x;
  const float halfY = AreaExtent.y * scale.y;
  WorldNavigation* navigation = GetWorldNavigation(this);
  Vector3 point = origin;
  for (int32_t i = 0; i < kPointTries; ++i) {
    // Times 2 minus 1 turns a fraction of 0 to 1 into -1 to 1: with a half width of 1000, 0.75
    // gives 500 to the positive side. The height falls between 100 and 300 above the watcher.
    point = Vector3(origin.x + (RandomFraction() * 2.0f - 1.0f) * halfX,
                    origin.y + (RandomFraction() * 2.0f - 1.0f) * halfY,
                    origin.z + RandomFraction() * kPointHeightRange + kPointHeightOffset);
    Vector3 projected;
    // The box is narrow sideways and tall, so a point picked above the ground can still find the
    // ground below it without drifting far from the pick.
    if (navigation && navigation->ProjectPoint(navigation->GetDefaultData(), point,
                                               Vector3(50.0f, 50.0f, kPointTestDepth), projected))
      return projected;
  }
  return point;
}

// Does nothing unless the helper is in play and the target usable. Since a dead target is not
// usable, later hits on the body are dropped and the handover happens once per death.
void TargetWatcherActor::HitTarget(Actor* w) {
  Actor* target = Target.Get();
  if (!InPlay(w) || !HasUsableTarget() || !target) return;
  DamageEvent event;
  event.value = Helper(w)->GetDamageKindValue();
  event.hitLocation = target->GetLocation();
  // A target the global filter accepts takes 1 per hit, any other takes 50.
  const float amount = IsAcceptedByGlobalFilter(target) ? 1.0f : 50.0f;
  target->TakeDamage(amount, event, nullptr, w);
  // Death can only be seen after the damage is dealt. Victim is set here and opens the slots to
  // ClaimSlot.
  if (IsGameCharacterDead(target)) {
    Victim = target;
    // The body settles under the world's keeper, which runs the rest and physics checks.
    KeepFallenBody(target);
  }
}

void TargetWatcherActor::CheckVictimAtRest() {
  if (Actor* victim = Victim.Get(); victim && IsFallenBodySimulating(victim)) CheckFallenBodyAtRest(victim);
}

void TargetWatcherActor::StartVictimPhysics() {
  if (Actor* victim = Victim.Get(); victim && !IsFallenBodySimulating(victim)) StartFallenBodyPhysics(victim);
}

void TargetWatcherActor::SendToStateA(Actor* w) {
  if (InPlay(w)) Helper(w)->SetHelperStateName(StateA());
}

void TargetWatcherActor::SendToStateB(Actor* w) {
  if (InPlay(w)) Helper(w)->SetHelperStateName(StateB());
}

// With enough helpers near a usable target the helper strikes; otherwise each call tosses an even
// coin between StateB and StateD.
void TargetWatcherActor::ChooseAttackState(Actor* w) {
  WatchedHelper* helper = Helper(w);
  if (!helper) return;
  if (HasEnoughWatched()) {
    helper->SetHelperStateName(StateC());
  } else {
    helper->SetHelperStateName(RandomFraction() >= 0.5f ? StateB() : StateD());
  }
}

// Sets the state only when it differs, so repeated calls don't send a helper in StateE the same
// state again.
void TargetWatcherActor::EnsureStateE(Actor* w) {
  WatchedHelper* helper = Helper(w);
  if (helper && !helper->IsHelperStateName(StateE())) helper->SetHelperStateName(StateE());
}

// Entries whose actor is gone are skipped, so the result can be shorter than Watched and its
// indices need not match.
DynamicArray<Actor*> TargetWatcherActor::GetWatched() const {
  DynamicArray<Actor*> out;
  for (int32_t i = 0; i < Watched.Num(); ++i)
    if (Actor* w = Watched[i].Get()) out.Add(w);
  return out;
}

void TargetWatcherActor::ReleaseSlot(const Actor* w) {
  if (!InPlay(w)) return;
  // No early exit: every slot this helper holds is freed.
  for (WeakObjectPtr<Actor>& holder : SlotHolders)
    if (holder.Get() == w) holder = nullptr;
}

// Holders are weak, so a slot whose actor has been destroyed counts as free without a ReleaseSlot
// call.
int32_t TargetWatcherActor::CountTakenSlots() const {
  int32_t taken = 0;
  for (const WeakObjectPtr<Actor>& holder : SlotHolders)
    if (holder) ++taken;
  return taken;
}

// Gives a random free slot, or an empty name when there is no victim, the helper is not in play or
// three slots are already held.
NameValue TargetWatcherActor::ClaimSlot(Actor* w) {
  if (!Victim || !InPlay(w)) return NameValue();
  if (CountTakenSlots() >= 3) return NameValue();
  DynamicArray<int32_t> remaining;
  for (int32_t i = 0; i < kSlotCount; ++i) remaining.Add(i);
  // Draws without putting back: a taken slot leaves the list, so the loop must end. With at most
  // two of the six taken on arrival here, a free one is found.
  while (remaining.Num() > 0) {
    const int32_t n = remaining.Num();
    // With six left, 0.99 gives index 5. A fraction of exactly 1 would give 6, which the min
    // brings back to 5.
    const int32_t pick = std::min(n - 1, static_cast<int32_t>(RandomFraction() * static_cast<float>(n)));
    const int32_t slot = remaining[pick];
    if (!SlotHolders[slot]) {
      SlotHolders[slot] = w;
      return SlotNames[slot];
    }
    remaining.RemoveAt(pick);
  }
  return NameValue();
}

void TargetWatcherActor::CheckWatchedDistances() {
  if (!HasUsableTarget()) return;
  for (int32_t i = 0; i < Watched.Num(); ++i) {
    Actor* w = Watched[i].Get();
    WatchedHelper* helper = Helper(w);
    // The state test keeps a helper already attacking from being sent the same state again each
    // frame.
    if (helper && MeasureToTarget(w) < AttackRange && !helper->IsHelperStateName(StateC()))
      helper->SetHelperStateName(StateC());
  }
}

void TargetWatcherActor::SendAll(NameValue state) {
  for (int32_t i = 0; i < Watched.Num(); ++i) {
    Actor* w = Watched[i].Get();
    if (InPlay(w)) Helper(w)->SetHelperStateName(state);
  }
}

// Places RingSize child actor components evenly around the watcher. Existing parts are reused and
// only moved when all are alive and the count of Watched matches; otherwise the parts and the
// watched actors are destroyed and made anew.
void TargetWatcherActor::BuildRing() {
  World* world = GetWorld();
  if (!world) return;
  // An empty list counts as not alive, which forces the first build.
  bool liveParts = RingParts.Num() > 0;
  for (int32_t i = 0; i < RingParts.Num(); ++i) liveParts = liveParts && RingParts[i];
  const bool rebuild = Watched.Num() != RingSize || !liveParts;
  if (rebuild) {
    for (int32_t i = 0; i < RingParts.Num(); ++i)
      if (ChildActorComponent* part = RingParts[i].Get()) part->DestroyComponent();
    for (int32_t i = 0; i < Watched.Num(); ++i)
      if (Actor* w = Watched[i].Get()) w->Destroy();
    RingParts.Empty();
  }
  Watched.Empty();
  ClassRecord* helperClass = LoadClassByPathThroughLoaders(WideText(kHelperClassPath), nullptr);
  const PhysicsScene* scene = PhysicsScene::Find(world);
  const Vector3 centre = GetLocation();
  for (int32_t i = 0; i < RingSize; ++i) {
    // Equal steps around the circle: with RingSize 5, the parts stand 72 degrees apart.
    const float angle = static_cast<float>(i) * 2.0f * 3.14159265f / static_cast<float>(RingSize);
    const Vector3 direction(std::cos(angle), std::sin(angle), 0.0f);
    const float reach = RingRadius + kRingOffset;
    Vector3 point = centre + direction * reach;
    if (scene) {
      HitResult hit;
      TraceQueryParams params = TraceQueryParams::Construct(NameValue(), this);
      // The trace reaches past the wanted place to find nearby walls too. With RingRadius 0 the
      // place is 150 out and the trace 350 long; a wall met head-on at 300 puts the part 150 in
      // front of it.
      if (scene->LineTraceSingle(hit, centre, centre + direction * (reach + kRingTraceLength),
                                 CollisionChannel_Visibility, params))
        point = hit.location + hit.normal * kRingOffset;
    }
    ChildActorComponent* part = nullptr;
    if (rebuild) {
      const std::string name = "RingHelper_" + std::to_string(i);
      part = CreateComponent<ChildActorComponent>(NameValue(name.c_str()));
      part->childActorClass = helperClass;
      part->AttachTo(GetRootComponent(), AttachmentRules::KeepRelative());
    } else {
      part = RingParts[i].Get();
    }
    if (!part) continue;
    // The part keeps a location relative to the watcher, so the world offset is turned back by the
    // watcher's rotation. At a yaw of 90 degrees, (150, 0, 0) becomes (0, -150, 0).
    part->SetRelativeLocation(GetQuaternion().Inverse().RotateVector(point - centre));
    // Registered only after class, parent and place are set, and before the child is asked for
    // below.
    if (rebuild) part->RegisterComponent();
    if (Actor* child = part->GetChildActor()) {
      child->SetActorOwner(this);
      // A child that is no helper still adds a null entry, so the count of Watched stays
      // comparable with RingSize.
      if (rebuild) Watched.Add(Helper(child) ? child : nullptr);
    }
    if (rebuild) RingParts.Add(part);
  }
}

void TargetWatcherActor::OnConstruction(const Transform& transform) {
  Actor::OnConstruction(transform);
  BuildRing();
  // The constructor sized the box from the default extent; this applies the value the placed actor
  // holds now.
  Area->SetBoxExtent(AreaExtent);
  for (int32_t i = 0; i < RingParts.Num(); ++i) {
    ChildActorComponent* part = RingParts[i].Get();
    if (WatchedHelper* helper = part ? Helper(part->GetChildActor()) : nullptr) helper->ApplyRingValue(RingValue);
  }
}

// Takes the list from the ring parts, keeping real helpers only, so during play Watched may hold
// fewer than RingSize entries.
void TargetWatcherActor::OnStartPlay() {
  Actor::OnStartPlay();
  Watched.Empty();
  for (int32_t i = 0; i < RingParts.Num(); ++i) {
    ChildActorComponent* part = RingParts[i].Get();
    Actor* child = part ? part->GetChildActor() : nullptr;
    if (Helper(child)) Watched.Add(child);
  }
}

// Helpers crossing the box only have their mark updated; they never become the target. A
// player-controlled actor that is no game character clears Target.
void TargetWatcherActor::OnAreaEnter(ShapeComponent*, Actor* other, ShapeComponent*) {
  if (WatchedHelper* helper = Helper(other)) {
    helper->SetLeftArea(false);
    return;
  }
  if (!IsPlayerControlled(other)) return;
  Target = IsGameCharacterObject(other) ? other : nullptr;
  Blocked = 0;
  SendAll(StateA());
}

// Target is kept and only blocked. A helper that leaves is marked in any case, but is sent back
// only while in play.
void TargetWatcherActor::OnAreaLeave(ShapeComponent*, Actor* other, ShapeComponent*) {
  if (WatchedHelper* helper = Helper(other)) {
    helper->SetLeftArea(true);
    if (!helper->IsOutOfPlay()) helper->SetHelperStateName(StateB());
    return;
  }
  if (!IsPlayerControlled(other)) return;
  Blocked = 1;
  SendAll(StateB());
}

void TargetWatcherActor::Tick(float deltaSeconds) {
  Actor::Tick(deltaSeconds);
  // The distance check runs every frame here: the target's own handler list is not raised by
  // anything that moves it.
  CheckWatchedDistances();
  VisibilityCountdown -= deltaSeconds;
  if (VisibilityCountdown >= 0.0f) return;
  // Hiding is decided about every five seconds, so a helper may stay shown or hidden that long
  // after the player crosses the distance.
  VisibilityCountdown = kVisibilityInterval;
  const PlayerControl* control = GetWorld() ? GetWorld()->GetFirstLocalPlayerControl() : nullptr;
  const Actor* player = control ? control->GetControlledCharacter() : nullptr;
  // With no local player character this is false, so the helpers are shown and ticking.
  const bool far = player && DistanceTo(player) > kHideDistance;
  for (int32_t i = 0; i < Watched.Num(); ++i) {
    Actor* w = Watched[i].Get();
    if (!w) continue;
    w->SetHidden(far);
    w->SetTickEnabled(!far);
  }
}

void TargetWatcherActor::OnEndPlay(EndPlayReason reason) {
  Actor::OnEndPlay(reason);
  while (Watched.Num() > 0) {
    Actor* w = Watched.Last().Get();
    // The entry leaves the list before its actor is destroyed, so code run by Destroy doesn't find
    // it in Watched.
    Watched.RemoveAt(Watched.Num() - 1);
    if (w) w->Destroy();
  }
}

// The strings are the names the members are registered under, so renaming a field in C++ does not
// rename its entry.
GW_DESCRIBE_CLASS(TargetWatcherActor, d) {
  d.Member("RingSize", &TargetWatcherActor::RingSize)
      .Member("AttackRange", &TargetWatcherActor::AttackRange)
      .Member("WatchRange", &TargetWatcherActor::WatchRange)
      .Member("RequiredCount", &TargetWatcherActor::RequiredCount)
      .Member("RingValue", &TargetWatcherActor::RingValue)
      .Member("AreaExtent", &TargetWatcherActor::AreaExtent)
      .Member("RingRadius", &TargetWatcherActor::RingRadius)
      .Member("Blocked", &TargetWatcherActor::Blocked)
      .Member("VisibilityCountdown", &TargetWatcherActor::VisibilityCountdown);
  d.Function("CheckVictimAtRest", &TargetWatcherActor::CheckVictimAtRest)
      .Function("StartVictimPhysics", &TargetWatcherActor::StartVictimPhysics);
}
