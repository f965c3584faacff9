/*
 * Chooses a point for a computer-controlled pawn: it walks the world's candidate actors, drops
 * those with a clear line to the pawn, and stores the location of the one closest to the player in
 * the controller's memory. The two measurements serve different ends: the line runs to the pawn,
 * while closeness is taken from the player.
 */
#include "game/characters/FindNearestPairActorTask.h"

#include <vector>

#include "game/characters/NpcControllerBase.h"
#include "game/base/WorldObjectWalker.h"
#include "game/library/FlaggedPairActor.h"
#include "runtime/ai/AiMemory.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/physics/TraceQueryParams.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Character.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"

namespace {
// The character of the world's first local player, when it is a runtime character.
Character* FirstPlayerCharacter(const World& world) {
  const PlayerControl* control = world.GetFirstLocalPlayerControl();
  return control ? CastObject<Character>(control->GetPawn()) : nullptr;
}
}  // namespace

int32_t FindNearestPairActorTask::Execute(LogicComponent& owner, uint8_t* nodeMemory) {
  (void)nodeMemory;
  auto* controller = CastObject<NpcControllerBase>(owner.GetOwnerActor());
  const Pawn* pawn = controller ? controller->GetPawn() : nullptr;
  World* world = controller ? controller->GetWorld() : nullptr;
  const Character* player = world ? FirstPlayerCharacter(*world) : nullptr;
  const PhysicsScene* scene = world ? PhysicsScene::Find(world) : nullptr;
  if (!pawn || !player || !scene) return kFailed;

  const Vector3 origin = player->GetLocation();
  const Vector3 end = pawn->GetLocation();
  const float radiusSquared = controller->PairSearchRadius * controller->PairSearchRadius;
  const Actor* best = nullptr;
  // Starting from the squared radius makes the search limit and the first comparison one test.
  // With a radius of 500 it begins at 250000; a candidate 400 away lowers it to 160000, and one
  // 450 away then loses.
  float bestSquared = radiusSquared;
  std::vector<HitResult> hits;
  // The line ends inside the pawn: its own capsule is not what stands between.
  const TraceQueryParams params = TraceQueryParams::Construct(NameValue(), pawn);
  WorldObjectWalker walker;
  for (walker.BeginOfClass<FlaggedPairActor>(world, FlaggedPairActor::StaticClass()); walker.current;
       walker.Advance()) {
    const auto* pair = CastObject<Actor>(walker.current);
    if (!pair) continue;
    hits.clear();
    if (!scene->LineTraceMulti(hits, pair->GetLocation(), end, TraceChannel, params)) continue;
    const float squared = (pair->GetLocation() - origin).LengthSquared();
    if (squared < bestSquared) {
      best = pair;
      bestSquared = squared;
    }
  }
  AiMemory* memory = owner.GetAiMemory();
  // On failure nothing is written, so the memory keeps the point of an earlier run.
  if (!best || !memory) return kFailed;
  memory->SetValueB(NpcControllerBase::PairPointKey(), best->GetLocation());
  return kSucceeded;
}

GW_DESCRIBE_CLASS(FindNearestPairActorTask, d) { (void)d; }
