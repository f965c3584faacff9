/*
 * Turns a location report from the owning actor into alerts for NPC controllers. The start of play
 * binds the handler to the actor's report component; each report is first checked for a
 * player-controlled character at the location, then the NPC controllers are collected and tested
 * one by one by distance and, where needed, a line trace. The reported location serves only to
 * find that character: distances and traces run from the owner's root. Nothing is remembered
 * between reports, so a controller in range is alerted again by each accepted one.
 */
#include "game/central/TwoLimitObject.h"

#include "game/central/LocationReportComponent.h"
#include "game/base/NamedBindingList.h"
#include "game/characters/NpcControllerBase.h"
#include "game/base/WorldObjectWalker.h"
#include "game/characters/GameCharacter.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/physics/TraceQueryParams.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/world/Actor.h"
#include "runtime/world/Character.h"
#include "runtime/world/Controller.h"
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

// All work starts from the report binding, so the component needs no tick.
TwoLimitObject::TwoLimitObject() { componentTick.canEverTick = false; }

void TwoLimitObject::OnStartPlay() {
  Super::OnStartPlay();
  Actor* owner = GetOwnerActor();
  auto* reports = owner ? owner->FirstComponentOfClass<LocationReportComponent>() : nullptr;
  if (!reports) return;
  // The unique binding keeps a repeated start of play from running the handler twice per report.
  // The handler is bound by name, so a rename must also reach the class description at the end.
  AddUniqueDynamicBinding(reports->LocationReported, this, HandlerNameOf(u"TwoLimitObject::AlertControllersNear"));
}

void TwoLimitObject::AlertControllersNear(Vector3 location, float value) {
  (void)value;
  Actor* owner = GetOwnerActor();
  if (!owner || !FindReportingCharacter(location)) return;
  const Vector3 from = RootLocationOf(*owner);
  std::vector<Controller*> controllers;
  // The list is complete before the first alert, so whatever a controller does in response cannot
  // disturb the walk over the world's objects.
  CollectNpcControllers(controllers);
  for (Controller* controller : controllers) {
    Pawn* character = controller ? controller->GetPawn() : nullptr;
    // CollectNpcControllers is virtual, so an override may supply controllers without a pawn.
    if (!character) continue;
    // With the default limits, 1500 alerts without a trace, exactly 2000 needs a clear line, and
    // exactly 25000 is out of range.
    const float distance = Vector3::Distance(from, RootLocationOf(*character));
    // The trace runs only where it decides the answer.
    const bool clearLine = distance >= NearLimit && distance < FarLimit && HasClearLine(character, owner);
    if (ShouldAlert(distance, clearLine)) NoticeActor(*controller, *owner);
  }
}

Character* TwoLimitObject::FindReportingCharacter(const Vector3& location) const {
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  // Without a collision scene no reporter can be found, so the report is dropped.
  if (!scene) return nullptr;
  std::vector<OverlapResult> overlaps;
  const TraceQueryParams params = TraceQueryParams::Construct(NameValue(), GetOwnerActor());
  scene->OverlapMulti(overlaps, location, Quaternion::Identity(), OverlapChannel, CollisionShape::MakeSphere(OverlapRadius),
                      params);
  for (const OverlapResult& overlap : overlaps) {
    auto* character = CastObject<Character>(overlap.actor.Get());
    const Controller* controller = character ? character->GetController() : nullptr;
    // Characters under other controllers are passed over, so an NPC standing at the location does
    // not hide a player listed after it.
    if (controller && controller->IsPlayerControl()) return character;
  }
  return nullptr;
}

void TwoLimitObject::CollectNpcControllers(std::vector<Controller*>& out) const {
  WorldObjectWalker walker;
  for (walker.BeginOfClass<NpcControllerBase>(GetWorld(), NpcControllerBase::StaticClass()); !walker.reachedEnd;
       walker.Advance()) {
    auto* controller = CastObject<NpcControllerBase>(walker.current);
    if (!controller) continue;
    if (CastObject<GameCharacter>(controller->GetPawn())) out.push_back(controller);
  }
  walker.End();
}

void TwoLimitObject::NoticeActor(Controller& controller, Actor& noticed) {
  // The NPC controller's own notice operation: each controller class answers in its own way.
  if (auto* npc = CastObject<NpcControllerBase>(&controller)) npc->NoticeActor(&noticed);
}

bool TwoLimitObject::HasClearLine(const Actor* target, const Actor* source) const {
  if (!target || !source) return false;
  // Both actors are ignored by the trace because the line starts and ends at their roots, where
  // their own collision could block it.
  return TraceLineIsClear(GetWorld(), RootLocationOf(*source), RootLocationOf(*target), SightChannel, target, source);
}

GW_DESCRIBE_CLASS(TwoLimitObject, d) {
  d.Member("NearLimit", &TwoLimitObject::NearLimit).Member("FarLimit", &TwoLimitObject::FarLimit);
  d.Function("AlertControllersNear", &TwoLimitObject::AlertControllersNear, {"Location", "Value"});
}
