/*
 * Keeps a physics body afloat by pushing on it at the places where these components sit.
 * OnStartPlay settles the group's leader and finds the body, then starts a repeating timer; each
 * Refresh reads the water box and switches floating on, which enables the tick. TickComponent
 * compares the component's depth with the surface band and applies either a bob force or a
 * restoring one. Members share the body's mass evenly and read the bob from the leader.
 */
#include "game/state/TunedComponentB.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/base/ShowScreenMessage.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Actor.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/ShapeComponent.h"
#include "runtime/world/World.h"

GW_DESCRIBE_CLASS(TunedComponentB, d) {
  d.Member("Gravity", &TunedComponentB::Gravity)
      .Member("HalfHeight", &TunedComponentB::HalfHeight)
      .Member("AlwaysBob", &TunedComponentB::AlwaysBob)
      .Member("KeepInStep", &TunedComponentB::KeepInStep)
      .Member("BobAmplitude", &TunedComponentB::BobAmplitude)
      .Member("BobSpeed", &TunedComponentB::BobSpeed);
  d.Function("SetFloating", &TunedComponentB::SetFloating, {"On"});
}

namespace {
constexpr const char16_t kNoBodyText[] = u"The floating component found no physics part on its owner to float.";
}

TunedComponentB::TunedComponentB() {
  componentTick.canEverTick = true;
  // The tick stays off until SetFloating(true) turns it on, which first happens when the refresh
  // timer fires.
  componentTick.startEnabled = false;
  // The bob phase advances by a fixed step per tick and not by elapsed time, so this interval also
  // sets the pace of the bob.
  componentTick.interval = 1.0f / 60.0f;
}

void TunedComponentB::OnStartPlay() {
  PlacedComponent::OnStartPlay();
  Actor* owner = GetOwnerActor();
  if (!owner) return;
  std::vector<ActorComponent*> group;
  owner->CollectComponentsOfClass(TunedComponentB::StaticClass(), group);
  GroupCount = static_cast<int32_t>(group.size());
  TunedComponentB* leader = nullptr;
  // The first component of the group to start finds no flag set and makes itself leader; those
  // that start later find its flag and follow it.
  for (ActorComponent* c : group)
    if (auto* b = CastObject<TunedComponentB>(c); b && b->LeaderFlag == 1) {
      leader = b;
      break;
    }
  if (!leader) {
    leader = this;
    LeaderFlag = 1;
  }
  Leader = leader;
  std::vector<ActorComponent*> shapes;
  owner->CollectComponentsOfClass(ShapeComponent::StaticClass(), shapes);
  for (ActorComponent* c : shapes)
    if (!CastObject<BoxVolume>(c)) {
      // Boxes are passed over because they stand for the water surface, and the first other shape
      // becomes the body.
      PhysicsPart = CastObject<ShapeComponent>(c);
      break;
    }
  if (!PhysicsPart.Get()) {
    ShowScreenMessage(0xFFFFFFFFu, WideText(kNoBodyText));
    // No timer is started, so the tick stays off.
    return;
  }
  if (World* world = GetWorld())
    world->GetTimerService().StartTimer(RefreshTimer, TimerCallable::Weak(this, &TunedComponentB::Refresh),
                                        kRefreshSeconds, true);
}

void TunedComponentB::Refresh() {
  SetFloating(true);
  Actor* owner = GetOwnerActor();
  if (!owner) return;
  std::vector<ActorComponent*> boxes;
  owner->CollectComponentsOfClass(BoxVolume::StaticClass(), boxes);
  for (ActorComponent* c : boxes) {
    auto* box = CastObject<BoxVolume>(c);
    if (!box || box == PhysicsPart.Get()) continue;
    // The surface stays in the world where it is: it must not ride on the floating body.
    if (box->GetAttachParent()) box->DetachFromParent();
    // With several boxes on the owner, the last one in the list decides the surface and the band.
    SurfaceLocation = box->GetWorldLocation();
    BodyExtent = box->GetScaledBoxExtent();
    HalfHeight = BodyExtent.z;
  }
}

void TunedComponentB::RandomizeBob(float speedMin, float speedMax, float amplitudeMin, float amplitudeMax) {
  BobAmplitude = PlatformRandFraction() * (amplitudeMax - amplitudeMin) + amplitudeMin;
  BobSpeed = PlatformRandFraction() * (speedMax - speedMin) + speedMin;
}

void TunedComponentB::SetFloating(bool on) {
  // Only the leader draws new values, since the others use its offset. As Refresh calls this every
  // second, the bob keeps changing.
  if (LeaderFlag == 1) RandomizeBob(kBobSpeedMin, kBobSpeedMax, kBobAmplitudeMin, kBobAmplitudeMax);
  ShapeComponent* part = PhysicsPart.Get();
  if (!part) return;
  if (on) {
    part->SetSimulatePhysics(true);
    part->enableGravity = false;
    // Raises the damping to the minimum but leaves a higher setting alone.
    part->linearDamping = std::max(part->linearDamping, kMinimumDamping);
  }
  // Each member carries an equal part, so a mass of 200 among 4 gives 50. The lower bound of 1
  // avoids a division by zero while the group is uncounted.
  MassShare = part->GetMass() / static_cast<float>(std::max(GroupCount, 1));
  SetComponentTickEnabled(on);
}

float TunedComponentB::GetDepth() const { return HalfHeight + SurfaceLocation.z - GetWorldLocation().z; }

void TunedComponentB::TickComponent(float deltaSeconds) {
  PlacedComponent::TickComponent(deltaSeconds);
  ShapeComponent* part = PhysicsPart.Get();
  if (!part) return;
  const float depth = GetDepth();
  // Depth is 0 at the band's top and 2 x HalfHeight at its bottom. With HalfHeight 100 and the
  // surface at 0, a component at -150 has depth 250 and is under; one at 150 has depth -50 and is
  // above.
  const bool under = !AlwaysBob && depth - 2.0f * HalfHeight > 0.0f;
  const bool above = !AlwaysBob && depth < 0.0f;
  if (!under && !above) {
    TunedComponentB* leader = Leader.Get();
    // A leader that no longer exists is replaced for this tick by the component itself, which then
    // advances its own phase.
    if (!leader) leader = this;
    if (leader == this) {
      BobPhase += kPhaseStep * BobSpeed;
      BobOffset.z = std::sin(BobPhase) * BobAmplitude;
    }
    if (part->IsSimulatingPhysics()) part->AddForceAtLocation(leader->BobOffset, GetWorldLocation());
    return;
  }
  // When the leader leaves the band, this also clears the offset that its members read.
  BobOffset = Vector3::Zero();
  // The factor comes to 0.00995 per unit of depth. A depth of 250 gives about 2.49, held to 1,
  // which is the full weight of this member's share; a depth of -50 gives about -0.5, a push down
  // at half that weight.
  float f = (1.0f - kForceK * kForceH) * depth * kForceK;
  f = under ? std::clamp(f, kForceLow, kForceHigh) : std::clamp(f, -kForceHigh, -kForceLow);
  part->AddForceAtLocation(Vector3(0.0f, 0.0f, f * Gravity * MassShare), GetWorldLocation());
}
