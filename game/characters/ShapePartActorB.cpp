/*
 * Collects the custom-motion characters near a centre into a group and decides which of them may
 * act. Gather runs at the start of play, links members as peers and gives their controllers this
 * group. Controllers then call MayAct, which keeps its own list of those that have asked and lets
 * the one with the longest circling time through.
 */
#include "game/characters/ShapePartActorB.h"

#include <algorithm>
#include <vector>

#include "game/characters/CustomMotionCharacter.h"
#include "game/characters/CustomMotionComponent.h"
#include "game/characters/NpcControllerVariantC.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/ShapeComponent.h"
#include "runtime/world/World.h"

GW_DESCRIBE_CLASS(ShapePartActorB, d) {
  d.Member("CentreName", &ShapePartActorB::CentreName).Member("TunedDistance", &ShapePartActorB::TunedDistance);
  d.Function("Gather", &ShapePartActorB::Gather);
}

namespace {
// Compares what the weak pointers resolve to, so gathering again adds no second entry for a live
// object.
template <class T>
bool AddUnique(std::vector<WeakObjectPtr<T>>& list, T* object) {
  if (std::any_of(list.begin(), list.end(), [object](const WeakObjectPtr<T>& e) { return e.Get() == object; }))
    return false;
  list.emplace_back(object);
  return true;
}
}  // namespace

ShapePartActorB::ShapePartActorB() {
  RootPart = CreateDefaultSubobject<BoxVolume>(NameValue("GroupBox"));
  AssignRootComponent(RootPart);
  RootPart->SetBoxExtent(Vector3(RootExtent, RootExtent, RootExtent));
  RootPart->SetCollisionProfileName(NameValue("Trigger"));
  primaryTick.canEverTick = true;
  primaryTick.startEnabled = false;
}

void ShapePartActorB::SetShapesCollisionEnabled(bool enabled) {
  std::vector<ShapeComponent*> shapes;
  CollectComponentsOfClass(shapes);
  for (ShapeComponent* shape : shapes) shape->SetCollisionEnabled(enabled);
}

void ShapePartActorB::OnStartPlay() {
  Actor::OnStartPlay();
  Gather();
}

void ShapePartActorB::Gather() {
  World* world = GetWorld();
  // A centre that is already set wins over CentreName, and of several actors with that name the
  // first one found is kept.
  if (!Centre.Get() && !CentreName.IsNone() && world)
    world->ForEachActor([this](Actor* actor) {
      if (!Centre.Get() && actor->GetName() == CentreName) Centre = actor;
    });
  if (const Actor* centre = Centre.Get(); centre && world) {
    const Vector3 at = centre->GetLocation();
    world->ForEachActor([&](Actor* actor) {
      auto* character = CastObject<CustomMotionCharacter>(actor);
      if (character && Vector3::Distance(actor->GetLocation(), at) <= GatherRadius) AddUnique(Members, character);
    });
  }
  for (const WeakObjectPtr<CustomMotionCharacter>& entry : Members) {
    CustomMotionCharacter* member = entry.Get();
    auto* controller = member ? CastObject<NpcControllerVariantC>(member->GetController()) : nullptr;
    // A member without this controller class gets no peers or group itself, but it still becomes a
    // peer of the others.
    if (!controller) continue;
    if (CustomMotionComponent* motion = member->GetCachedCustomMotionComponent())
      for (const WeakObjectPtr<CustomMotionCharacter>& other : Members)
        if (Actor* peer = other.Get(); peer && peer != member) AddUnique<Actor>(motion->Peers, peer);
    controller->Group = WeakObjectRef(this);
  }
}

bool ShapePartActorB::MayAct(NpcControllerVariantC* controller) {
  if (Blocker != 0 || !controller) return false;
  // Contenders leave the list here, once destroyed. One that has stopped asking still counts and
  // can keep the others waiting.
  std::erase_if(Contenders, [](const WeakObjectPtr<NpcControllerVariantC>& e) { return !e.Get(); });
  AddUnique(Contenders, controller);
  NpcControllerVariantC* best = nullptr;
  float bestScore = -1.0f;  // ours: the start value, below any circling time
  for (const WeakObjectPtr<NpcControllerVariantC>& entry : Contenders) {
    NpcControllerVariantC* contender = entry.Get();
    // With circling times 4, 6 and 6 in the order of asking, the second contender wins.
    if (contender && contender->GetCircleTime() > bestScore) {
      best = contender;
      bestScore = contender->GetCircleTime();
    }
  }
  if (best != controller) return false;
  // Sight is tested for the winner alone. If it fails, nobody acts, because the runner-up is still
  // refused above.
  return controller->TraceToTarget();
}
