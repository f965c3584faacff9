#include "game/central/TwoLimitObject.h"

#include "game/central/LocationReportComponent.h"
#include "game/central/NamedBindingList.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/physics/TraceQueryParams.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Actor.h"
#include "runtime/world/PlacedComponent.h"

namespace {

Vector3 RootLocationOf(const Actor& actor) { return actor.GetRootComponent() ? actor.GetLocation() : Vector3::Zero(); }

// The world's line trace on a channel, ignoring two actors: clear when nothing blocks it. A world
// without a collision scene has nothing to block the line.
bool TraceLineIsClear(World* world, const Vector3& from, const Vector3& to, int32_t channel, const Actor* ignoreA,
                      const Actor* ignoreB) {
  const PhysicsScene* scene = PhysicsScene::Find(world);
  if (!scene) return true;
  TraceQueryParams params = TraceQueryParams::Construct(NameValue(), ignoreA);
  params.ExcludeActor(ignoreB);
  HitResult hit;
  return !scene->LineTraceSingle(hit, from, to, channel, params);
}

}  // namespace

TwoLimitObject::TwoLimitObject() { componentTick.canEverTick = false; }

void TwoLimitObject::OnStartPlay() {
  Super::OnStartPlay();
  Actor* owner = GetOwnerActor();
  auto* reports = owner ? owner->FirstComponentOfClass<LocationReportComponent>() : nullptr;
  if (!reports) return;
  AddUniqueDynamicBinding(reports->LocationReported, this, HandlerNameOf(u"TwoLimitObject::AlertControllersNear"));
}

void TwoLimitObject::AlertControllersNear(Vector3 location, float value) {
  (void)location, (void)value;
  if (!GetOwnerActor()) return;
  // The characters overlapping the sphere at the location come from the collision layer's overlap
  // query, and the controllers to alert from the NPC controllers; neither exists yet, so a report
  // alerts nobody. ShouldAlert holds the rule each controller is tested with.
}

bool TwoLimitObject::HasClearLine(const Actor* target, const Actor* source) const {
  if (!target || !source) return false;
  return TraceLineIsClear(GetWorld(), RootLocationOf(*source), RootLocationOf(*target), SightChannel, target, source);
}

GW_DESCRIBE_CLASS(TwoLimitObject, d) {
  d.Member("NearLimit", &TwoLimitObject::NearLimit).Member("FarLimit", &TwoLimitObject::FarLimit);
  d.Function("AlertControllersNear", &TwoLimitObject::AlertControllersNear, {"Location", "Value"});
}
