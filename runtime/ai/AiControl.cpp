/*
 * Connects a possessed pawn to the controller's path follower and makes default controllers for
 * pawns. Move requests go to the follower, which sends directions back through moveInput and
 * results through finishedHandler. OnPossess wires the follower to the pawn and OnRelease undoes
 * it; requests are refused while no pawn is held.
 */
#include "runtime/ai/AiControl.h"

#include "runtime/ai/AiMemory.h"
#include "runtime/ai/LogicComponent.h"
#include "runtime/object/Objects.h"
#include "runtime/world/Character.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/World.h"

namespace {
// The AI layer makes the pawns' default controllers.
const bool kMakerInstalled = [] {
  // Runs during static initialisation; the constant exists only so that its initialiser installs
  // the maker.
  Pawn::SetDefaultControllerMaker([](Pawn& pawn) -> Controller* { return MakeDefaultAiController(pawn); });
  return true;
}();
}  // namespace

NameValue AiControl::PathFollowingName() { return NameValue("PathFollowing"); }
NameValue AiControl::LogicName() { return NameValue("Logic"); }
NameValue AiControl::MemoryName() { return NameValue("Memory"); }

AiControl::AiControl() {
  primaryTick.canEverTick = true;
  pathFollowing_ = CreateDefaultSubobject<PathFollowingComponent>(PathFollowingName());
  logic_ = CreateDefaultSubobject<LogicComponent>(LogicName());
  memory_ = CreateDefaultSubobject<AiMemory>(MemoryName());
  // The follower is this controller's own sub-object, freed before it: its callables may hold
  // this controller.
  if (pathFollowing_) {
    // OnMoveFinished is virtual and looked up when the request ends, so a subclass override
    // receives the result.
    pathFollowing_->finishedHandler = [this](uint32_t id, uint32_t result) { OnMoveFinished(id, result); };
  }
}

uint32_t AiControl::RequestMoveTo(const Vector3& goal, float acceptanceRadius, bool stopOnOverlap, bool canStrafe,
                                  bool usePathfinding, bool projectGoal, bool allowPartialPath, bool keepGoalHeight,
                                  ClassRecord* filterClass) {
  if (!pathFollowing_ || !GetPawn()) return PathFollowingComponent::kRequestFailed;
  // Filled by position, so this order must match the fields of MoveRequestFlags.
  const MoveRequestFlags flags{stopOnOverlap, canStrafe, usePathfinding, projectGoal, allowPartialPath, keepGoalHeight};
  return pathFollowing_->RequestMoveTo(goal, acceptanceRadius, flags, filterClass);
}

uint32_t AiControl::MoveToActor(Actor* goal, float acceptanceRadius, bool stopOnOverlap, bool usePathfinding,
                                bool canStrafe, ClassRecord* filterClass, bool allowPartialPath) {
  if (!pathFollowing_ || !GetPawn()) return PathFollowingComponent::kRequestFailed;
  // projectGoal and keepGoalHeight are not parameters here and keep the struct's defaults.
  MoveRequestFlags flags;
  flags.stopOnOverlap = stopOnOverlap;
  flags.usePathfinding = usePathfinding;
  flags.canStrafe = canStrafe;
  flags.allowPartialPath = allowPartialPath;
  return pathFollowing_->RequestMoveToActor(goal, acceptanceRadius, flags, filterClass);
}

void AiControl::StopMovement() {
  if (pathFollowing_) pathFollowing_->StopMovement();
}

uint8_t AiControl::GetMoveStatus() const { return pathFollowing_ ? pathFollowing_->GetStatusValue() : 0; }

bool AiControl::RunLogicAsset(ObjectBase* asset) { return logic_ && logic_->RunLogicAsset(asset); }

void AiControl::Tick(float deltaSeconds) { Super::Tick(deltaSeconds); }

void AiControl::OnPossess(Pawn* pawn) {
  Super::OnPossess(pawn);
  if (!pathFollowing_) return;
  pathFollowing_->SetControlledActor(pawn);
  // The callable may outlive the pawn; the weak reference then yields null and the direction is
  // dropped.
  const WeakObjectRef pawnRef(pawn);
  pathFollowing_->moveInput = [this, pawnRef](const Vector3& direction) {
    if (auto* controlled = pawnRef.GetAs<Pawn>()) ApplyMovementInput(*controlled, direction);
  };
}

void AiControl::OnRelease(Pawn* pawn) {
  // Stops first, while the follower still has its actor and Super has not yet released the pawn.
  // Clearing moveInput afterwards keeps later directions from reaching it.
  StopMovement();
  if (pathFollowing_) {
    pathFollowing_->SetControlledActor(nullptr);
    pathFollowing_->moveInput = nullptr;
  }
  Super::OnRelease(pawn);
}

void AiControl::ApplyMovementInput(Pawn& pawn, const Vector3& direction) {
  if (auto* character = CastObject<Character>(&pawn)) character->AddMovementInput(direction);
}

AiControl* MakeDefaultAiController(Pawn& pawn) {
  World* world = pawn.GetWorld();
  if (!world || pawn.GetController() || pawn.IsPendingKill()) return nullptr;
  // An unset or unrelated class falls back to AiControl, which also keeps the static_cast below
  // valid.
  ClassRecord* cls = ClassRecordChainTest(pawn.aiControllerClass, AiControl::StaticClass()) ? pawn.aiControllerClass
                                                                                           : AiControl::StaticClass();
  ActorSpawnParameters params;
  params.instigator = &pawn;
  auto* controller = static_cast<AiControl*>(world->CreateActorAt(cls, pawn.GetLocation(), pawn.GetRotation(), params));
  if (!controller) return nullptr;
  // A controller that cannot take the pawn is destroyed, so a failed attempt does not leave it in
  // the world.
  if (!controller->Possess(&pawn)) {
    controller->Destroy();
    return nullptr;
  }
  return controller;
}
