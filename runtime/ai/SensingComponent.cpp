#include "runtime/ai/SensingComponent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/math/MathConstants.h"
#include "runtime/navigation/NavigationMath.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/physics/TraceQueryParams.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/world/Actor.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

GW_DESCRIBE_CLASS(SensingComponent, d) {
  GW_MEMBER(d, SightRange);
  GW_MEMBER(d, HearingRange);
  GW_MEMBER(d, PeripheralVisionAngle);
  GW_MEMBER(d, SensingInterval);
  GW_MEMBER(d, OptionBits);
  GW_MEMBER(d, SensedClass);
  GW_MEMBER(d, HeardList);
  GW_MEMBER(d, SeenList);
}

namespace {

// The sight line of the collision world: a line trace on the sight (visibility) channel that
// ignores the viewer; the first blocking hit must be the target itself. Without a collision
// world nothing blocks.
bool CollisionWorldSightLine(const World& world, const Vector3& start, const Vector3& end, const Actor* viewer,
                             const Actor* target) {
  const PhysicsScene* scene = PhysicsScene::Find(&world);
  if (!scene) return true;
  HitResult hit;
  if (!scene->LineTraceSingle(hit, start, end, CollisionChannel_Visibility, TraceQueryParams::Construct(NameValue(), viewer)))
    return true;
  return target && hit.actor.Get() == target;
}

SensingComponent::SightLineTest gSightLineTest = &CollisionWorldSightLine;

// Every registered sensing component of the process, so a noise finds the reach of its world's
// keenest hearer without walking the world. Game thread only.
std::vector<WeakObjectPtr<SensingComponent>>& RegisteredSensing() {
  static std::vector<WeakObjectPtr<SensingComponent>> registered;
  return registered;
}

// The largest distance at which a sensor of the world can hear a noise of the loudness (negative
// when none of its registered sensors hears at all). Entries whose component has gone are
// dropped on the way.
float WidestHearingReach(const World* world, float loudness) {
  std::vector<WeakObjectPtr<SensingComponent>>& registered = RegisteredSensing();
  float widest = -1.0f;
  for (size_t i = registered.size(); i-- > 0;) {
    const SensingComponent* component = registered[i].Get();
    if (!component) {
      registered.erase(registered.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (component->GetWorld() != world || !component->IsRegistered()) continue;
    if (!(component->OptionBits & SensingComponent::kSensingOn) || !(component->OptionBits & SensingComponent::kHears))
      continue;
    widest = std::max(widest, component->HearingRange * loudness);
  }
  return widest;
}


// Raises a name-bound list: each binding's function by name with the arguments. The bindings are
// copied first, so a handler may bind or unbind without disturbing the walk.
template <class... Args>
void RaiseList(const ScriptMulticastDelegate& list, Args... args) {
  const DynamicArray<ScriptDelegate> bindings = list.bindings;
  for (int32_t i = bindings.Num() - 1; i >= 0; --i) {
    if (ObjectBase* object = bindings[i].object.Get()) CallFunctionByName<void>(object, bindings[i].functionName, args...);
  }
}

}  // namespace

SensingComponent::SensingComponent() { componentTick.canEverTick = true; }

void SensingComponent::SetSightLineTest(SightLineTest test) { gSightLineTest = test ? test : &CollisionWorldSightLine; }

void SensingComponent::SetSensingUpdatesEnabled(bool enabled) {
  OptionBits = enabled ? (OptionBits | kSensingOn) : (OptionBits & ~kSensingOn);
  sinceScan_ = 0.0f;
  phased_ = false;  // switched on again: the scans keep their place in the interval
}

Vector3 SensingComponent::GetSensorLocation() const {
  const Actor* owner = GetOwnerActor();
  return owner ? owner->GetLocation() : Vector3::Zero();
}

bool SensingComponent::IsCandidate(const Actor* other) const {
  const Actor* owner = GetOwnerActor();
  if (!other || !owner || other == owner || other->IsPendingKill() || other->IsHidden()) return false;
  if (SensedClass && !other->IsA(SensedClass)) return false;
  if (OptionBits & kOnlyPlayers) {
    const auto* pawn = CastObject<Pawn>(other);
    if (!pawn || !pawn->IsPlayerControlled()) return false;
  }
  return true;
}

bool SensingComponent::CouldSeeActor(const Actor* other) const {
  const Actor* owner = GetOwnerActor();
  if (!owner || !other) return false;
  const Vector3 toOther = other->GetLocation() - GetSensorLocation();
  const float distance = toOther.Length();
  if (distance > SightRange) return false;
  if (distance <= 0.0f) return true;
  const float cosine = Vector3::Dot(owner->GetForwardVector(), toOther * (1.0f / distance));
  return cosine >= std::cos(PeripheralVisionAngle * kDegreesToRadians);
}

bool SensingComponent::HasLineOfSightTo(const Actor* other) const {
  const World* world = GetWorld();
  if (!world || !other) return false;
  return gSightLineTest(*world, GetSensorLocation(), other->GetLocation(), GetOwnerActor(), other);
}

bool SensingComponent::CanHearNoiseAt(const Vector3& point, float loudness) const {
  if (!(OptionBits & kSensingOn) || !(OptionBits & kHears)) return false;
  return Vector3::Distance(GetSensorLocation(), point) <= HearingRange * loudness;
}

void SensingComponent::ScanForSeenActors() {
  World* world = GetWorld();
  if (!world || !(OptionBits & kSensingOn) || !(OptionBits & kSees)) return;
  std::vector<WeakObjectRef> seen;
  const auto consider = [&](Actor* other) {
    if (IsCandidate(other) && CouldSeeActor(other) && HasLineOfSightTo(other)) seen.emplace_back(other);
  };
  if (const PhysicsScene* scene = PhysicsScene::Find(world)) {
    // Only actors near enough can pass CouldSeeActor: the collision world's broadphase names
    // them, in spawn order as the walk of the world's list did.
    std::vector<Actor*> nearby;
    if (gSightLineTest != &CollisionWorldSightLine) {
      scene->CollectActorsNear(nearby, GetSensorLocation(), SightRange);
      for (Actor* other : nearby) consider(other);
    } else {
      // Every sight line of the scan runs from the sensor to a point in its sight range, so only
      // shapes in that range can block one: the same walk gathers them, and each line tests
      // just those (CollisionWorldSightLine's answer, without a walk of the tree per line).
      const Actor* viewer = GetOwnerActor();
      const Vector3 start = GetSensorLocation();
      PhysicsScene::BoundedTraces traces;
      scene->CollectActorsNear(nearby, start, SightRange, traces, CollisionChannel_Visibility,
                               TraceQueryParams::Construct(NameValue(), viewer));
      for (Actor* other : nearby) {
        if (!IsCandidate(other) || !CouldSeeActor(other)) continue;
        HitResult hit;
        if (!traces.LineTraceSingle(hit, start, other->GetLocation()) || hit.actor.Get() == other) seen.emplace_back(other);
      }
    }
  } else {
    world->ForEachActor(consider);
  }
  // Raised after the walk: a handler may spawn or destroy actors.
  for (const WeakObjectRef& ref : seen) {
    if (IsBeingDestroyed()) return;
    if (Actor* other = ref.GetAs<Actor>()) RaiseList(SeenList, other);
  }
}

void SensingComponent::OnRegister() {
  Super::OnRegister();
  RegisteredSensing().emplace_back(this);
}

void SensingComponent::OnUnregister() {
  std::vector<WeakObjectPtr<SensingComponent>>& registered = RegisteredSensing();
  const WeakObjectPtr<SensingComponent> self(this);
  registered.erase(std::remove(registered.begin(), registered.end(), self), registered.end());
  Super::OnUnregister();
}

float SensingComponent::GetScanPhase() const {
  // Consecutive table indices step by the golden ratio's fraction, which spreads any run of them
  // evenly over [0, 1); the index is the same in every run that makes its objects in one order.
  const double index = static_cast<double>(std::max(GetObjectTableIndex(), 0));
  return static_cast<float>(std::fmod(index * 0.6180339887498949, 1.0));
}

void SensingComponent::TickComponent(float deltaSeconds) {
  Super::TickComponent(deltaSeconds);
  if (!(OptionBits & kSensingOn)) return;
  if (!phased_) {
    // The interval is the class's or the data's by now: start part of the way into it.
    sinceScan_ = GetScanPhase() * SensingInterval;
    phased_ = true;
  }
  sinceScan_ += deltaSeconds;
  if (sinceScan_ + 1e-6f < SensingInterval) return;
  sinceScan_ = 0.0f;
  ScanForSeenActors();
}

void ReportNoiseEvent(const ObjectBase* context, float loudness, const Vector3& location, Actor* instigator) {
  World* world = FindWorldOfContext(context);
  if (!world || !std::isfinite(loudness) || loudness < 0.0f || !IsFiniteVector(location)) return;
  std::vector<WeakObjectRef> hearers;
  std::vector<SensingComponent*> sensing;
  const auto consider = [&](Actor* actor) {
    if (actor == instigator) return;
    sensing.clear();
    actor->CollectComponentsOfClass(sensing);
    for (SensingComponent* component : sensing)
      if (component->IsRegistered() && component->CanHearNoiseAt(location, loudness)) hearers.emplace_back(component);
  };
  const PhysicsScene* scene = PhysicsScene::Find(world);
  const float reach = scene ? WidestHearingReach(world, loudness) : 0.0f;
  if (scene && reach < 0.0f) return;  // no sensor of the world hears
  if (scene && std::isfinite(reach)) {
    // Only actors within the keenest hearer's reach can hear: the broadphase names them, in
    // spawn order as the walk of the world's list did.
    std::vector<Actor*> nearby;
    scene->CollectActorsNear(nearby, location, reach);
    for (Actor* actor : nearby) consider(actor);
  } else {
    world->ForEachActor(consider);
  }
  const WeakObjectRef instigatorRef(instigator);
  for (const WeakObjectRef& ref : hearers) {
    auto* component = ref.GetAs<SensingComponent>();
    if (!component || component->IsBeingDestroyed()) continue;
    RaiseList(component->HeardList, instigatorRef.GetAs<Actor>(), location, loudness);
  }
}
