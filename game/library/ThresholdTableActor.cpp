/*
 * Flies an effect along a path, then from one linked actor to the next, and ends it after a last
 * stretch of flight. SpawnNamedEffectAt creates the actor and fills its path, source, hop count
 * and target; until Launched is set, Tick does nothing beyond the base class. Each Tick then takes
 * one branch: follow HopPath, plan the next hop, or spend LifeTime flying toward HopTarget.
 * MoveToward serves both flying branches and keeps the wobble and its period timers going.
 */
#include "game/library/ThresholdTableActor.h"

#include <algorithm>
#include <cmath>

#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/library/GameScriptLibrary.h"
#include "game/library/NavigationQueries.h"
#include "game/library/TimedPartActor.h"
#include "runtime/object/ObjectLoaders.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Character.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/World.h"

namespace {

// Our choices: the effect's class file (a data class over this one), the socket of the player's
// mesh it starts from, and how far ahead of the view its first point lies.
constexpr char16_t kEffectFolder[] = u"/Data/library";
constexpr char16_t kEffectName[] = u"ChainHopEffect";
constexpr float kLeadDistance = 100.0f;
NameValue EffectSocketName() { return NameValue("EffectSocket"); }

// Not running: no record, or paused.
bool TimerIsIdle(const TimerService& timers, TimerHandle handle) {
  return !timers.TimerExists(handle) || timers.IsTimerPaused(handle);
}

}  // namespace

ThresholdTableActor::ThresholdTableActor() {
  primaryTick.canEverTick = true;
  Body = CreateDefaultSubobject<RoundVolume>(NameValue("Body"));
  AssignRootComponent(Body);
  Marker = CreateDefaultSubobject<PlacedComponent>(NameValue("Marker"));
  Marker->AttachInConstructor(Body);
}

void ThresholdTableActor::SetSizePair(float a, float b) {
  if (!Body) return;
  // Only the radius is held up by its present value: with a radius of 50, a = 30 leaves 50 and a =
  // 80 gives 80, while b is taken as it is.
  Body->SetCapsuleSize(std::max(Body->capsuleRadius, a), b);
}

void ThresholdTableActor::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  if (!Launched) return;
  if (HopPath.Num() > 0) {
    const Vector3 next = HopPath[0];
    MoveToward(deltaSeconds, next, true);
    // At most one point is dropped per frame. The comparison is on squared distances, so a point
    // 19 units away (361 < 400) is reached and one exactly 20 away is not.
    if (Vector3::DistanceSquared(GetLocation(), next) < kReachSquared) HopPath.RemoveAt(0);
    return;
  }
  TimedPartActor* source = Source.Get();
  TimedPartActor* next = source ? source->Next.Get() : nullptr;
  if (HopsLeft > 0 && next) {
    // The hop is used up before the path search, whether or not that finds points.
    HopsLeft -= 1;
    // Our choice of the two texts (4 and 27 characters).
    WideText text(u"Hop ");
    text.Append(source->GetName().ToText().View());
    text.Append(u" passes the effect along to ");
    text.Append(next->GetName().ToText().View());
    ShowScreenMessage(ScreenMessageInfoColour, text);
    HopPath.Empty();
    NavigationQueries::FindPathPoints(source, HopPath, GetLocation(), next->GetLocation());
    // Source moves on now, not on arrival, so the hop after this one is looked up from the new
    // actor's Next.
    Source = next;
    if (HopPath.Num() > 0) {
      HopTarget = HopPath[HopPath.Num() - 1];
    } else {
      // A hop without points would leave no target: the hops end here and the effect flies out
      // its life time toward the target it had.
      HopsLeft = 0;
    }
    // A planning frame does not move the effect; the new path is followed from the next Tick.
    return;
  }
  // LifeTime falls only in this last phase, so path and hops take nothing from it.
  if (LifeTime <= 0.0f) {
    // Raised before Destroy so that listeners still receive a live actor.
    OnEffectExpired.Raise(this);
    Destroy();
    return;
  }
  MoveToward(deltaSeconds, HopTarget, true);
  LifeTime -= deltaSeconds;
}

void ThresholdTableActor::MoveToward(float deltaSeconds, const Vector3& point, bool turn) {
  const Vector3 direction = (point - GetLocation()).GetSafeNormal();
  // The step is not cut short at the point: at 50 units per second a frame of 0.1 seconds moves 5
  // units, well within the reach of 20, but a much higher HopSpeed could carry the effect past it.
  SetLocation(GetLocation() + direction * (HopSpeed * deltaSeconds));
  if (turn) {
    // A frame of 0.1 seconds turns 0.3 of the way; the clamp stops frames longer than a third of a
    // second from turning beyond the target.
    const float amount = std::clamp(deltaSeconds * kTurnRate, 0.0f, 1.0f);
    SetRotation(Rotation::Lerp(GetRotation(), Rotation::FromDirection(direction), amount));
  }
  if (World* world = GetWorld()) {
    TimerService& timers = world->GetTimerService();
    // Each move step restarts a timer found idle, so new periods are picked only while the effect
    // is flying. The weak callable does not keep the actor alive.
    if (TimerIsIdle(timers, PeriodZTimer))
      timers.StartTimer(PeriodZTimer, TimerCallable::Weak(this, &ThresholdTableActor::PickPeriodZ), kPeriodTimerRate,
                        false, -1.0f);
    if (TimerIsIdle(timers, PeriodYTimer))
      timers.StartTimer(PeriodYTimer, TimerCallable::Weak(this, &ThresholdTableActor::PickPeriodY), kPeriodTimerRate,
                        false, -1.0f);
  }
  // A zero period (data may set one) leaves its phase where it is.
  if (PeriodY != 0.0f) PhaseY += HopSpeed / PeriodY * deltaSeconds;
  // A longer period wobbles more slowly: speed 50 and period 150 advance the phase by a third of a
  // radian per second, so a full wave takes about 19 seconds.
  if (PeriodZ != 0.0f) PhaseZ += HopSpeed / PeriodZ * deltaSeconds;
  const Vector3 offset(0.0f, std::sin(PhaseY) * WobbleY, std::sin(PhaseZ) * WobbleZ);
  // Only the marker wobbles. The actor's own location stays on the straight line, so the reach
  // test in Tick is not disturbed by the offset.
  if (Marker) Marker->SetWorldLocation(GetLocation() + GetRotation().RotateVector(offset));
}

void ThresholdTableActor::PickPeriod(float& period, const float (&range)[2], float chance) {
  const float r1 = PlatformRandFraction();
  const float r2 = PlatformRandFraction();
  // A second random number above chance keeps the present period. With chance 0.6 and range 100 to
  // 250, r2 = 0.7 changes nothing, while r2 = 0.4 and r1 = 0.5 give 0.5 * 150 + 100 = 175.
  const float target = chance < r2 ? period : r1 * (range[1] - range[0]) + range[0];
  TryAddContextFloatEntry(this, this, &period, period, target, kPeriodBlendTime, 2, 1);
}

void ThresholdTableActor::PickPeriodZ() { PickPeriod(PeriodZ, PeriodZRange, PeriodZChance); }
void ThresholdTableActor::PickPeriodY() { PickPeriod(PeriodY, PeriodYRange, PeriodYChance); }

ThresholdTableActor* SpawnNamedEffectAt(ObjectBase* context, const DynamicArray<Vector3>& path, int32_t hops) {
  if (path.Num() == 0) return nullptr;
  World* world = context ? context->GetWorld() : nullptr;
  PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  auto* character = CastObject<Character>(control ? control->GetControlledCharacter() : nullptr);
  if (!character) return nullptr;
  // Builds "/Data/library/ChainHopEffect.ChainHopEffect", the name standing once for the file and
  // once for the object in it.
  WideText classPath(kEffectFolder);
  classPath.Append(u"/");
  classPath.Append(kEffectName);
  classPath.Append(u".");
  classPath.Append(kEffectName);
  ClassRecord* effectClass = LoadClassByPathThroughLoaders(classPath, nullptr);
  if (!effectClass) return nullptr;
  const SkeletalMeshComponent* mesh = character->GetMesh();
  const Vector3 start = mesh ? mesh->GetSocketLocation(EffectSocketName()) : character->GetLocation();
  auto* effect = CastObject<ThresholdTableActor>(world->CreateActorAt(effectClass, start, Rotation()));
  if (!effect) return nullptr;
  // Any other kind of context leaves Source null; the effect then flies its path and goes straight
  // to the last phase, without hops.
  effect->Source = CastObject<TimedPartActor>(context);
  // A count of 1 or more already set by the effect's class wins: the default -1 with hops = 3
  // becomes 3, but a class value of 5 stays 5.
  if (effect->HopsLeft < 1) effect->HopsLeft = hops;
  effect->HopPath.Empty();
  effect->HopPath.Add(start + character->GetViewRotation().RotateVector(Vector3(1.0f, 0.0f, 0.0f)) * kLeadDistance);
  for (const Vector3& point : path) effect->HopPath.Add(point);
  effect->Launched = 1;
  // The last phase flies toward this point when no hop replaces it, so it must be set even though
  // the path already holds it.
  effect->HopTarget = effect->HopPath[effect->HopPath.Num() - 1];
  // Raised once all fields are filled, so listeners see an effect that is ready to fly.
  ThresholdTableActor::OnEffectLaunched.Raise(effect);
  return effect;
}

ObjectBase* GameScriptLibrary::SpawnNamedEffectAt(ObjectBase* context, const DynamicArray<Vector3>& path,
                                                  int32_t hops) {
  // The leading :: selects the free function; without it the name would mean this method, which
  // would call itself without end.
  return ::SpawnNamedEffectAt(context, path, hops);
}

GW_DESCRIBE_CLASS(ThresholdTableActor, d) {
  d.Event(ThresholdTableActor::OnEffectLaunched).Event(ThresholdTableActor::OnEffectExpired);
  d.Function("SetSizePair", &ThresholdTableActor::SetSizePair, {"A", "B"})
      .Function("PickPeriodZ", &ThresholdTableActor::PickPeriodZ, {})
      .Function("PickPeriodY", &ThresholdTableActor::PickPeriodY, {});
  d.Member("HopSpeed", &ThresholdTableActor::HopSpeed)
      .Member("HopsLeft", &ThresholdTableActor::HopsLeft)
      .Member("PeriodYChance", &ThresholdTableActor::PeriodYChance)
      .Member("PeriodZChance", &ThresholdTableActor::PeriodZChance)
      .Member("WobbleZ", &ThresholdTableActor::WobbleZ)
      .Member("WobbleY", &ThresholdTableActor::WobbleY)
      .Member("LifeTime", &ThresholdTableActor::LifeTime)
      .Member("Source", &ThresholdTableActor::Source)
      .Member("HopPath", &ThresholdTableActor::HopPath)
      .Member("Launched", &ThresholdTableActor::Launched)
      .Member("PhaseY", &ThresholdTableActor::PhaseY)
      .Member("PhaseZ", &ThresholdTableActor::PhaseZ)
      .Member("HopTarget", &ThresholdTableActor::HopTarget)
      .Member("PeriodZ", &ThresholdTableActor::PeriodZ)
      .Member("PeriodY", &ThresholdTableActor::PeriodY);
}
