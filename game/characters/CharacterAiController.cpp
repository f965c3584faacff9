/*
 * Keeps one AI creature's knowledge of the local player's character and answers what its decisions
 * rest on: may it act, how far is the target, can it leap or attack, how strongly should it chase
 * or wander. FindTarget fills the weakly held target, and CanActOnTarget then gates attacks and
 * aiming, using clocks that Tick advances and the sensing hooks reset. Leaps take two steps over
 * shared fields: one call fills LeapTransform or LeapLandingPoint, a later one performs the leap.
 * MoveGoal is shared in the same way by steering, leaping and scoring. Possession installs the
 * decision driver that calls these methods.
 */
#include "game/characters/CharacterAiController.h"

#include <algorithm>
#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/base/NamedBindingList.h"
#include "game/characters/AiControlledCharacter.h"
#include "game/characters/AiWandering.h"
#include "game/characters/CharacterAiDecisionDriver.h"
#include "game/characters/CharacterDamageTypes.h"
#include "game/characters/CharacterPairLink.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PlayerCharacterAlt.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/library/CounterActorBase.h"
#include "runtime/ai/AiMemory.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/DamageEvent.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

using namespace AiTuning;

// Registers fields and methods under text names for callers that look them up by name. IsAttacking
// is registered twice, as a field and as the function IsAttackRunning. A changed string breaks
// such a lookup without any compile error.
GW_DESCRIBE_CLASS(CharacterAiController, d) {
  d.Member("IsPursuing", &CharacterAiController::IsPursuing)
      .Member("RoamAroundSelf", &CharacterAiController::RoamAroundSelf)
      .Member("IsAttacking", &CharacterAiController::IsAttacking)
      .Member("AttackWindowOpen", &CharacterAiController::AttackWindowOpen)
      .Member("UsePathfinding", &CharacterAiController::UsePathfinding)
      .Member("AttackRange", &CharacterAiController::AttackRange);
  // This text has to match the handler name that OnStartPlay binds, or the announced state finds
  // no function to call.
  d.Function("OnPlayerCharacterStateChanged", &CharacterAiController::OnPlayerCharacterStateChanged, {"State"});
  d.Function("StartPairLinkWithTarget", &CharacterAiController::StartPairLinkWithTarget);
  // The natives the decision logic calls.
  d.Function("CanActOnTarget", &CharacterAiController::CanActOnTarget)
      .Function("UpdateCanAttack", &CharacterAiController::UpdateCanAttack)
      .Function("FindTarget", &CharacterAiController::FindTarget)
      .Function("DistanceToTarget", &CharacterAiController::DistanceToTarget)
      .Function("TargetHasFollowedActor", &CharacterAiController::TargetHasFollowedActor)
      .Function("CanActOnFollowingTarget", &CharacterAiController::CanActOnFollowingTarget)
      .Function("CanLeapAtTarget", &CharacterAiController::CanLeapAtTarget)
      .Function("TryLeapAtTarget", &CharacterAiController::TryLeapAtTarget)
      .Function("PrepareLeapTransform", &CharacterAiController::PrepareLeapTransform)
      .Function("ChooseSurfaceLeapTransform", &CharacterAiController::ChooseSurfaceLeapTransform)
      .Function("LeapToSurface", &CharacterAiController::LeapToSurface)
      .Function("LeapToTransform", &CharacterAiController::LeapToTransform)
      .Function("GetLeapTransform", &CharacterAiController::GetLeapTransform)
      .Function("GetLeapLandingPoint", &CharacterAiController::GetLeapLandingPoint)
      .Function("KillTarget", &CharacterAiController::KillTarget)
      .Function("ScoreChase", &CharacterAiController::ScoreChase, {"X"})
      .Function("ScoreWander", &CharacterAiController::ScoreWander, {"X"})
      .Function("IsAttacking", &CharacterAiController::IsAttackRunning)
      .Function("IsAttackWindowOpen", &CharacterAiController::IsAttackWindowOpen)
      .Function("IsRoamingAroundSelf", &CharacterAiController::IsRoamingAroundSelf)
      .Function("GetScriptValue", &CharacterAiController::GetScriptValue)
      .Function("SetScriptValue", &CharacterAiController::SetScriptValue, {"Value"})
      .Function("SetForcedMove", &CharacterAiController::SetForcedMove, {"On"})
      .Function("SetControllerTargetPoint", &CharacterAiController::SetControllerTargetPoint, {"Point"})
      .Function("MoveToPointCommanded", &CharacterAiController::MoveToPointCommanded, {"Point"})
      .Function("SetAiMemoryBool", &CharacterAiController::SetAiMemoryBool, {"Key", "Value"})
      .Function("SetAiMemoryVector", &CharacterAiController::SetAiMemoryVector, {"Key", "Value"});
  // Wandering, leash, patrol and movement.
  d.Function("IsGoalWithinLeash", &CharacterAiController::IsGoalWithinLeash, {"Point"})
      .Function("IsOutsideLeash", &CharacterAiController::IsOutsideLeash)
      .Function("IsNearGoal", &CharacterAiController::IsNearGoal, {"Radius"})
      .Function("UpdateWander", &CharacterAiController::UpdateWander)
      .Function("WanderStep", &CharacterAiController::WanderStep)
      .Function("PickWanderGoal", &CharacterAiController::PickWanderGoal, {"Centre", "Radius"})
      .Function("ChooseAiDestination", &CharacterAiController::ChooseAiDestination)
      .Function("MoveTo", &CharacterAiController::MoveTo, {"Point"})
      .Function("MoveToGoal", &CharacterAiController::MoveToGoal)
      .Function("MoveToTarget", &CharacterAiController::MoveToTarget)
      .Function("MoveToFollowedActorFront", &CharacterAiController::MoveToFollowedActorFront)
      .Function("ChaseTarget", &CharacterAiController::ChaseTarget)
      .Function("ReturnToLeash", &CharacterAiController::ReturnToLeash)
      .Function("MoveAwayFromTarget", &CharacterAiController::MoveAwayFromTarget)
      .Function("FollowPatrolRoute", &CharacterAiController::FollowPatrolRoute)
      .Function("ShouldKeepMoving", &CharacterAiController::ShouldKeepMoving);
}

NameValue CharacterAiController::CanAttackKey() { return NameValue("CanAttack"); }
NameValue CharacterAiController::WanderGoalKey() { return NameValue("WanderGoal"); }
NameValue CharacterAiController::FleeKey() { return NameValue("FleeTarget"); }
NameValue CharacterAiController::FallRecoveryTag() { return NameValue("AiFallRecovery"); }

// A null context, or one without a world, answers false, so callers need no test of their own.
bool WorldRulesIsRunRules(const ObjectBase* context) {
  const World* world = context ? context->GetWorld() : nullptr;
  return world && AsRunRules(world->GetRulesObject()) != nullptr;
}

namespace {
float RandomFraction() { return PlatformRandFraction(); }

}  // namespace

CharacterAiController::CharacterAiController() {
  SubclassFlag = true;  // the byte the plain AI controller sets too
}

// Cast anew on each call, so a change of pawn shows at once; a pawn of another kind gives null
// just as no pawn does.
AiControlledCharacter* CharacterAiController::GetAiCharacter() const { return CastObject<AiControlledCharacter>(GetPawn()); }

GameCharacter* CharacterAiController::GetCurrentTarget() const { return CastObject<GameCharacter>(target_.Get()); }

Vector3 CharacterAiController::CreatureLocation() const { return AiLocationOf(GetPawn()); }

bool CharacterAiController::ResolveTarget(GameCharacter* character) {
  TakeTarget(target_, character);
  return character != nullptr;
}

// --- Targeting

GameCharacter* CharacterAiController::FindTarget() {
  World* world = GetWorld();
  PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  // Without a local player's control the last target is kept, not cleared. With one, the pawn is
  // read again on each call, so a player who changes characters becomes the new target at the next
  // call.
  if (!control || !IsLocalPlayerControl(control)) return GetCurrentTarget();
  ResolveTarget(CastObject<GameCharacter>(control->GetPawn()));
  return GetCurrentTarget();
}

// A chain of vetoes in which the first failed test ends the call. It uses the target already held
// and searches only when there is none, so a change of the player's pawn counts here only after
// another call has run FindTarget.
bool CharacterAiController::CanActOnTarget() {
  GameCharacter* target = GetCurrentTarget();
  if (!target) target = FindTarget();
  if (!target) return false;
  if (target->IsDisabled) return false;
  if (!IsObjectUsable(target)) return false;
  if (target->Health <= 0.0f) return false;
  if (CastObject<UntargetedPlayerCharacter>(target)) return false;
  if (PlayerHidden) return false;
  if (ActionCooldown > 0.0f) return false;
  if (target->IsHeld) return false;
  if (target->ZoneActor) return false;
  if (target->VetoesBeingActedOn()) return false;
  // The target must be one of two player classes. The three reference tests apply to
  // PlayerCharacterMain alone; a PlayerCharacterAlt has no such condition.
  const auto* main = CastObject<PlayerCharacterMain>(target);
  if (!main && !CastObject<PlayerCharacterAlt>(target)) return false;
  if (main && (main->UsedActor || main->MarkedObject || main->ScriptObjectRef.Get())) return false;
  if (target->IsHeld) return false;
  // The sensing hooks set this clock to zero and Tick lets it grow, so a player who goes unsensed
  // for SensedMemoryTime can no longer be acted on, even in plain sight.
  if (TimeSinceSensedPlayer >= SensedMemoryTime) return false;
  if (IsCharacterPairLinkActive()) return false;
  const World* world = GetWorld();
  const float now = world ? world->GetTimeSeconds() : 0.0f;
  // A target is spared for a while after its last link: linked at 40 s and tested at 43 s, the
  // difference of 3 must exceed TargetActDelay. Being exactly equal is still too early.
  return now - target->LastLinkTime > TargetActDelay;
}

// FarDistance stands for having no target, so callers can compare the result with a range without
// a null test first.
float CharacterAiController::DistanceToTarget() {
  const GameCharacter* target = GetCurrentTarget();
  if (!target) return FarDistance;
  return Vector3::Distance(AiLocationOf(target), CreatureLocation());
}

// The zero vector means the target may not be acted on, not merely that there is none; callers
// that build a rotation or an offset from it must expect that.
Vector3 CharacterAiController::DirectionToTarget() {
  if (!CanActOnTarget()) return Vector3::Zero();
  return AiUnitVector(AiLocationOf(GetCurrentTarget()) - CreatureLocation());
}

Vector3 CharacterAiController::DirectionToGoal() const { return AiUnitVector(MoveGoal - CreatureLocation()); }

// The dot product is 1 when the target looks straight at the creature and -1 when its back is
// turned, so any value up to LookingAtCosine counts as looking away. No target counts as not
// looking away.
bool CharacterAiController::IsTargetLookingAway() {
  const GameCharacter* target = GetCurrentTarget();
  if (!target) return false;
  const Vector3 toCreature = AiUnitVector(CreatureLocation() - AiLocationOf(target));
  const Vector3 view = target->GetViewRotation().GetForwardVector();
  return Vector3::Dot(toCreature, view) <= LookingAtCosine;
}

// The order matters: CanActOnTarget looks for a target if none is held, so the sight and distance
// tests after it have one to measure. They are skipped once an earlier test has failed.
bool CharacterAiController::UpdateCanAttack() {
  const AiControlledCharacter* creature = GetAiCharacter();
  const bool can = creature && creature->Health > 0.0f && CanActOnTarget() && HasLineOfSightToTarget() &&
                   DistanceToTarget() < AttackRange;
  // A negative answer is written too; otherwise the memory would keep an old true after the target
  // escaped.
  SetAiMemoryBool(CanAttackKey(), can);
  return can;
}

bool CharacterAiController::TargetHasFollowedActor() {
  const GameCharacter* target = FindTarget();
  return target && target->FollowedActor;
}

// Stricter than TargetHasFollowedActor: the target must also pass every test of CanActOnTarget.
bool CharacterAiController::CanActOnFollowingTarget() {
  return CanActOnTarget() && GetCurrentTarget() && GetCurrentTarget()->FollowedActor;
}

// Reads the target already held and never searches for one. The target's own place must lie within
// the leash, so a leap is not started at a player beyond it.
bool CharacterAiController::CanLeapAtTarget() {
  const AiControlledCharacter* creature = GetAiCharacter();
  if (!creature || !creature->CanLeap || !HasLineOfSightToTarget()) return false;
  if (DistanceToTarget() >= creature->MaxLeapDistance || !creature->IsUprightAndClear()) return false;
  return GetCurrentTarget() && IsGoalWithinLeash(AiLocationOf(GetCurrentTarget()));
}

bool CharacterAiController::TryLeapAtTarget() {
  AiControlledCharacter* creature = GetAiCharacter();
  // Stored before the tests, so LeapOrigin changes even when no leap follows.
  LeapOrigin = CreatureLocation();
  if (!creature || !CanLeapAtTarget()) return false;
  const float r = RandomFraction();
  const float distance = r * (creature->MaxLeapDistance - LeapDistanceMargin) - ShortStep + creature->MaxLeapDistance;
  // The search runs along DirectionToGoal, not DirectionToTarget, so the caller has to put
  // MoveGoal on the target beforehand. A found spot goes to LeapLandingPoint; LeapTransform is not
  // touched here.
  return creature->FindLeapLandingPoint(LeapLandingPoint, DirectionToGoal(), distance, FindTarget());
}

// Fills LeapTransform with the target's place and a rotation facing it. When the target may not be
// acted on the direction is zero, so the place becomes the creature's own; the answer is true in
// both cases.
bool CharacterAiController::PrepareLeapTransform() {
  const Vector3 direction = DirectionToTarget();
  LeapTransform = Transform::Identity();
  LeapTransform.rotation = Rotation::FromDirection(direction).ToQuaternion();
  LeapTransform.translation = CreatureLocation() + direction * DistanceToTarget();
  return true;
}

// Leaps to LeapTransform as it stands, so one of the methods that fill it must have run for this
// leap, or the creature goes to the previous destination.
float CharacterAiController::LeapToSurface() {
  AiControlledCharacter* creature = GetAiCharacter();
  return creature ? creature->LeapTo(LeapTransform) : 0.0f;
}

float CharacterAiController::LeapToTransform() {
  AiControlledCharacter* creature = GetAiCharacter();
  return creature ? creature->LeapDirect(LeapTransform) : 0.0f;
}

void CharacterAiController::StartPairLinkWithTarget() { StartCharacterPairLink(FindTarget(), GetAiCharacter()); }

void CharacterAiController::KillTarget() {
  GameCharacter* target = FindTarget();
  if (!target) return;
  DamageEvent event;
  event.damageTypeClass = LethalDamageType::StaticClass();
  // The damage is the full MaxHealth, not the current Health, so the amount covers a target at
  // full health. The controller is passed as instigator and its pawn as the causer.
  target->TakeDamage(target->MaxHealth, event, this, GetPawn());
}

// Adds a capped random share of x, a distance term and a facing term. The draw a scales both of
// the last two, so they rise and fall together, while x has its own draw.
float CharacterAiController::ScoreChase(float x) {
  if (!FindTarget()) return 0.0f;
  const float a = RandomFraction();
  const float r2 = RandomFraction();
  const float b = std::min((r2 * ChaseScale - ChaseOffset) * x, ChaseCap);
  const float d = (CreatureLocation() - MoveGoal).LengthSquared() * ChaseDistanceWeight;
  // The threshold c lies between ChaseBase and twice ChaseBase. With the creature standing on its
  // goal d is 0 and the distance term is -c, which lowers the score; far away the term is capped
  // at ChaseBase.
  const float c = RandomFraction() * ChaseBase + ChaseBase;
  return b + a * std::min(d - c, ChaseBase) + a * (IsTargetLookingAway() ? LookingAwayWeight : FacingWeight);
}

float CharacterAiController::ScoreWander(float x) {
  // A forced move skips the scoring and answers FarDistance, so no random draw is used up.
  if (ForcedMove) return FarDistance;
  const float d = std::min((CreatureLocation() - MoveGoal).LengthSquared() * WanderDistanceWeight, ChaseBase);
  const float g = std::min((RandomFraction() * WanderScale - ChaseOffset) * x, WanderCap);
  return g + d + (CanActOnTarget() ? 0.0f : NotActingBonus);
}

// A controller without an AI memory drops the write silently; callers get no sign of it.
void CharacterAiController::SetAiMemoryBool(NameValue key, bool value) {
  if (AiMemory* memory = GetAiMemory()) memory->SetBoolValue(key, value);
}

void CharacterAiController::SetAiMemoryVector(NameValue key, const Vector3& value) {
  if (AiMemory* memory = GetAiMemory()) memory->SetValueB(key, value);
}

void CharacterAiController::MoveToPointCommanded(const Vector3& point) {
  MoveCommandIssued = true;
  MoveTo(point);
}

// --- Start of play, per frame, sensing

void CharacterAiController::ApplyCharacterSettings() {
  // Only ever raises settings, so running it at start of play and again at possession gives the
  // same result. A creature without patrol points or long reach leaves the values as they were.
  const AiControlledCharacter* creature = GetAiCharacter();
  if (!creature) return;
  if (creature->HasPatrolPoints()) RoamAroundSelf = true;
  if (creature->LongReach) AttackRange = LongRange;
}

void CharacterAiController::OnStartPlay() {
  Super::OnStartPlay();
  ActionCooldown = StartCooldown;
  World* world = GetWorld();
  if (NamedBindingList* handlers =
          GetControlCharacterStateHandlers(AsLocalPlayerControl(world ? world->GetFirstLocalPlayerControl() : nullptr)))
    AddUniqueDynamicBinding(*handlers, this,
                            HandlerNameOf(u"CharacterAiController::OnPlayerCharacterStateChanged"));
  ApplyCharacterSettings();
  // The fall check runs only under RunRules and repeats until stopped. The weak callable keeps the
  // timer from calling into a controller that has been destroyed.
  if (WorldRulesIsRunRules(this) && world)
    world->GetTimerService().StartTimer(FallCheckTimer,
                                        TimerCallable::Weak(this, &CharacterAiController::CheckFellOutOfWorld),
                                        BaseInterval, true, FallCheckFirstDelay);
}

void CharacterAiController::OnPossess(Pawn* pawn) {
  Super::OnPossess(pawn);
  InstallCharacterAiDecisionDriver(*this);
  // A controller spawned for a placed creature possesses it after its own start of play.
  ApplyCharacterSettings();
  // Gives MoveGoal a first value that belongs to this creature; until then the scores and
  // DirectionToGoal would measure to the default point.
  if (GetAiCharacter()) MoveGoal = ChooseAiDestination();
}

void CharacterAiController::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  // A target that went away is dropped with the path that led to it.
  if (!target_.IsEmpty() && !GetCurrentTarget()) {
    // Reached only when a target had been set and has since gone, not when none was ever found, so
    // a path made without a target survives.
    target_ = WeakObjectRef();
    PathWaypoints.clear();
    CurrentWaypointIndex = 0;
    SightResult = false;
  }
  // Both clocks run before the hidden branch returns, so hiding stops neither the cool-down nor
  // the fading memory of the player.
  TimeSinceSensedPlayer += deltaSeconds;
  // Stops just below zero: 0.01 left and a frame of 0.03 gives -0.02, which later frames leave
  // alone. CanActOnTarget asks for more than zero, so that counts as finished.
  if (ActionCooldown >= 0.0f) ActionCooldown -= deltaSeconds;
  if (PlayerHidden) {
    const float s = DistanceToTarget();
    const auto* player = CastObject<PlayerCharacterBase>(GetCurrentTarget());
    const bool holdingBreath = player && player->IsHoldingBreath;
    // Within NearDistance a sight test alone can uncover the player. Out to ProbeDistance it is
    // made only if the player is not holding breath, and beyond that the player stays hidden
    // without a test.
    if (s < NearDistance || (GetCurrentTarget() && !holdingBreath && s < ProbeDistance))
      PlayerHidden = !HasLineOfSightToTarget();
    // While the player is hidden the target is not looked up again here and the goal is not moved
    // towards it.
    return;
  }
  const GameCharacter* target = FindTarget();
  if (target && target->FollowedActor && !HasLineOfSightToTarget()) {
    const PlacedComponent* root = target->GetRootComponent();
    const Vector3 forward = root ? root->GetForwardVector() : Vector3::Forward();
    // With a followed actor out of sight, the goal is set ahead of the target along its facing,
    // replacing whatever goal was there.
    MoveGoal = AiLocationOf(target) + forward * FollowSightDistance;
  }
}

void CharacterAiController::ReactToCharacterAtPoint(ObjectBase* other, const Vector3& location, float volume) {
  Super::ReactToCharacterAtPoint(other, location, volume);
  if (!IsPlayerControlled(other)) return;
  const Vector3 at = AiLocationOf(CastObject<Actor>(other));
  // The leash is tested against the player's own place; the given location goes only to the base.
  // Outside the leash this hook leaves the memory clock alone, unlike ReactToCharacter, which
  // restarts it in either case.
  if (IsGoalWithinLeash(at)) {
    TimeSinceSensedPlayer = 0.0f;
    RoamAroundSelf = true;
  }
}

void CharacterAiController::ReactToCharacter(ObjectBase* other) {
  Super::ReactToCharacter(other);
  if (!IsPlayerControlled(other)) return;
  TimeSinceSensedPlayer = 0.0f;
  if (IsGoalWithinLeash(AiLocationOf(CastObject<Actor>(other)))) RoamAroundSelf = true;
}

void CharacterAiController::CheckFellOutOfWorld() {
  AiControlledCharacter* creature = GetAiCharacter();
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (!creature || !scene) return;
  // The start is lifted along the creature's own up direction, so the ray does not begin level
  // with the floor; the drop then follows the world's up axis, whatever way the creature is
  // tilted.
  const Vector3 start = CreatureLocation() + creature->GetUpVector() * LiftHeight;
  const Vector3 end = start - Vector3::Up() * DropDepth;
  HitResult hit;
  // Any hit means there is still ground below, and only that answer matters; the details in hit
  // are not used.
  if (scene->LineTraceSingle(hit, start, end, CollisionChannel_Visibility, AiQueryParams(this, creature))) return;
  // The recovery spots are the spawners carrying the tag.
  std::vector<Actor*> spots;
  CollectWorldActorsOfClass(this, CounterActorBase::StaticClass(), spots);
  std::erase_if(spots, [](const Actor* spot) { return !spot->HasTag(FallRecoveryTag()); });
  // With no tagged spot the creature stays where it is, and the repeating timer tries again later.
  if (spots.empty()) return;
  const int32_t n = static_cast<int32_t>(spots.size());
  // Picks a spot with equal chances: for n = 4 a draw of 0.6 gives 2.4, cut to 2. A draw of
  // exactly 1 would give 4, one past the end, so it is held at 3.
  const int32_t index = std::min(n - 1, static_cast<int32_t>(static_cast<float>(n) * RandomFraction()));
  const Actor* spot = spots[static_cast<size_t>(index)];
  const PlacedComponent* root = spot->GetRootComponent();
  creature->SetTransform(root ? root->GetWorldTransform() : Transform::Identity());
}

void CharacterAiController::OnPlayerCharacterStateChanged(uint8_t state) {
  // Seen close by, the player cannot hide: any state then clears PlayerHidden. Otherwise a
  // non-zero state hides the player and state 0 reveals it.
  if (DistanceToTarget() >= CatchDistance || !HasLineOfSightToTarget()) {
    // Has to come before PlayerHidden is set, because CanActOnTarget answers false for a hidden
    // player and the pursuit would then never be dropped here.
    if (CanActOnTarget() && state != 0) IsPursuing = false;
    PlayerHidden = state != 0;
  } else {
    PlayerHidden = false;
  }
}

void CharacterAiController::OnLeapHitCharacter(GameCharacter* character) {
  if (!character || !IsNotExemptCharacter(character) || character->IsDisabled) return;
  NotifyControlReachedByAi(AsLocalPlayerControl(character->GetController()));
}
