/*
 * Runs a timer-driven cycle that drops fading decals on the surface below random points of a box.
 * StartScatter queues one PlaceDecal timer per decal and then one for itself, so the cycle feeds
 * itself until StopScatter clears every timer of the actor. The cycle is begun by play start when
 * Active is already set, by script, or by a player's pawn entering the root box. Active records
 * whether it runs and decides when OnActiveChanged is raised.
 */
#include "game/state/TwoPartTunedActor.h"

#include <algorithm>

#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/Controller.h"
#include "runtime/world/DecalComponent.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/World.h"

GW_DESCRIBE_CLASS(TwoPartTunedActor, d) {
  d.Member("DecalMaterials", &TwoPartTunedActor::DecalMaterials)
      .Member("Active", &TwoPartTunedActor::Active)
      .Member("StartOnOverlap", &TwoPartTunedActor::StartOnOverlap)
      .Member("DecalsPerBurst", &TwoPartTunedActor::DecalsPerBurst)
      .Member("MinimumDelay", &TwoPartTunedActor::MinimumDelay)
      .Member("MaximumDelay", &TwoPartTunedActor::MaximumDelay)
      .Member("MinimumSize", &TwoPartTunedActor::MinimumSize)
      .Member("MaximumSize", &TwoPartTunedActor::MaximumSize)
      .Member("FadeStartDelay", &TwoPartTunedActor::FadeStartDelay)
      .Member("FadeDuration", &TwoPartTunedActor::FadeDuration);
  d.Function("StartScatter", &TwoPartTunedActor::StartScatter).Function("StopScatter", &TwoPartTunedActor::StopScatter);
  d.Event(TwoPartTunedActor::OnActiveChanged).Event(TwoPartTunedActor::OnDecalPlaced);
}

namespace {
// The runtime's player-control test of a pawn.
bool IsPlayerControlledPawn(const Actor* actor) {
  // An actor that is not a pawn, or a pawn with no controller yet, counts as not player
  // controlled.
  const auto* pawn = CastObject<Pawn>(actor);
  const Controller* controller = pawn ? pawn->GetController() : nullptr;
  return controller && controller->IsPlayerControl();
}
// Ours: the random range of the area offsets, symmetric about the centre.
float RandomSymmetric() { return PlatformRandFraction() * 2.0f - 1.0f; }
}  // namespace

// The root box detects overlaps. The area box has its collision off, because PlaceDecal only reads
// its scaled size. Ticking is off since timers drive all the work.
TwoPartTunedActor::TwoPartTunedActor() {
  RootPart = CreateDefaultSubobject<BoxVolume>(NameValue("ScatterTrigger"));
  AssignRootComponent(RootPart);
  RootPart->SetBoxExtent(Vector3(kRootExtent, kRootExtent, kBoxHeight));
  RootPart->SetCollisionProfileName(NameValue("Trigger"));
  AreaPart = CreateDefaultSubobject<BoxVolume>(NameValue("ScatterArea"));
  AreaPart->AttachInConstructor(RootPart);
  AreaPart->SetBoxExtent(Vector3(kAreaExtent, kAreaExtent, kBoxHeight));
  AreaPart->SetCollisionEnabled(false);
  primaryTick.canEverTick = false;
  AddWeakMember(RootPart->onBeginOverlap, this, &TwoPartTunedActor::OnRootBeginOverlap);
  AddWeakMember(RootPart->onEndOverlap, this, &TwoPartTunedActor::OnRootEndOverlap);
}

void TwoPartTunedActor::OnStartPlay() {
  Actor::OnStartPlay();
  // Active is already set here, so StartScatter begins the cycle without raising OnActiveChanged.
  if (Active) StartScatter();
}

float TwoPartTunedActor::RandomDelay() const {
  // The bounds are sorted first, so swapped settings still give a delay between them. With 0.1 and
  // 3.0, a fraction of 0.5 gives 1.55 seconds.
  const float low = std::min(MinimumDelay, MaximumDelay), high = std::max(MinimumDelay, MaximumDelay);
  return low + PlatformRandFraction() * (high - low);
}

void TwoPartTunedActor::StartOneShot(void (TwoPartTunedActor::*method)(), float delay) {
  World* world = GetWorld();
  if (!world) return;
  TimerHandle handle;
  // A delay of 0 would only stop the handle: the least delay runs it on the next frame.
  world->GetTimerService().StartTimer(handle, TimerCallable::Weak(this, method), std::max(delay, 1e-4f), false);
}

void TwoPartTunedActor::StartScatter() {
  if (!GetWorld()) return;
  // Every decal draws its own delay, which spreads a burst over time. A count of zero or less
  // places nothing, yet the cycle still goes on.
  for (int32_t i = 0; i < DecalsPerBurst; ++i) StartOneShot(&TwoPartTunedActor::PlaceDecal, RandomDelay());
  // Raised only on the change from inactive, so the repeated calls by the timer stay silent.
  // Listeners run before Active is updated.
  if (!Active) OnActiveChanged.Raise(this, true);
  Active = 1;
  StartOneShot(&TwoPartTunedActor::StartScatter, RandomDelay());
}

void TwoPartTunedActor::StopScatter() {
  // A stop while already inactive raises nothing, but the timers are still cleared below.
  if (Active) OnActiveChanged.Raise(this, false);
  Active = 0;
  // This cancels the next burst and also the decals of the current burst that are still waiting.
  // Decals already placed are left to fade.
  if (World* world = GetWorld()) world->GetTimerService().ClearAllTimersForObject(this);
}

void TwoPartTunedActor::PlaceDecal() {
  std::vector<ObjectBase*> materials;
  // Live materials are gathered first, so the pick below is spread over those that remain and an
  // empty slot never costs a decal.
  for (int32_t i = 0; i < DecalMaterials.Num(); ++i)
    if (ObjectBase* m = DecalMaterials[i].Get()) materials.push_back(m);
  if (materials.empty()) return;
  const Vector3 extent = AreaPart->GetScaledBoxExtent();
  const Quaternion rotation = RootPart->GetWorldQuaternion();
  // Each offset runs from minus to plus the half size: at a half size of 500, a fraction of 0.75
  // becomes 0.5 and shifts the point by 250. Rotating it keeps the points inside a turned box.
  const Vector3 offset = rotation.RotateVector(Vector3(RandomSymmetric() * extent.x, RandomSymmetric() * extent.y, 0.0f));
  const Vector3 start = RootPart->GetWorldLocation() + offset;
  // The trace starts at the height of the root's centre and goes down the root's own up axis by
  // the area's half height, so a tilted actor traces at a tilt.
  const Vector3 end = start - rotation.GetUpVector() * extent.z;
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  HitResult hit;
  if (!scene || !scene->LineTraceSingle(hit, start, end, CollisionChannel_Visibility,
                                        TraceQueryParams::Construct(NameValue(), this)) ||
      !hit.blockingHit)
    return;
  // The decal looks into the surface, against the normal of the hit.
  Rotation facing = Rotation::FromDirection(-hit.impactNormal);
  facing.roll = kRoll;
  const float size = MinimumSize + PlatformRandFraction() * (MaximumSize - MinimumSize);
  // The minimum keeps the index valid if the fraction reaches 1: with 3 materials, 0.5 picks index
  // 1 and 1.0 would give 3, which is held at 2.
  const size_t pick = std::min(materials.size() - 1, static_cast<size_t>(PlatformRandFraction() * materials.size()));
  if (DecalComponent* decal = PlaceMark(this, materials[pick], Vector3(kDecalDepth, size, size),
                                        hit.location + hit.impactNormal * kSurfaceOffset, facing)) {
    decal->SetFadeOut(FadeStartDelay, FadeDuration, true);
    OnDecalPlaced.Raise(this, hit.location, size);
  }
}

void TwoPartTunedActor::OnRootBeginOverlap(ShapeComponent*, Actor* other, ShapeComponent*) {
  if (!StartOnOverlap || !IsPlayerControlledPawn(other)) return;
  // Stopping first clears the pending timers; without it a second self-repeating cycle would run
  // beside the first. If it was active, listeners hear false and then true.
  StopScatter();
  StartScatter();
}

void TwoPartTunedActor::OnRootEndOverlap(ShapeComponent*, Actor* other, ShapeComponent*) {
  // Leaving stops the cycle however it was started, by overlap, script or play start.
  if (StartOnOverlap && IsPlayerControlledPawn(other)) StopScatter();
}
