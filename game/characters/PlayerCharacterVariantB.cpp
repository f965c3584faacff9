/*
 * Drives a grab that walks through GrabState and a run mode that lasts as long as its gauge actor.
 * Presses and releases arrive with a kind: kind 1 reports to script through GrabStarted, kind 2
 * moves the grab on and reports through GrabStateChanged. LinkedObject is the held character,
 * shared by both kinds, the tick and the sprint test. TickAlive charges the two meters, lets go of
 * a held character that is gone and gives UpdateRunMode a yes or no per frame. A throw ends
 * through GrabResetTimer, and until that fires neither kind of press is accepted.
 */
#include "game/characters/PlayerCharacterVariantB.h"

#include <algorithm>
#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/library/GameScriptLibrary.h"
#include "game/characters/AttachedGaugeActor.h"
#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/CharacterGeometry.h"
#include "game/characters/CharacterMotionComponent.h"
#include "game/characters/PlayerCharacterAlt.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/state/SaveFlagTable.h"
#include "runtime/ai/AiControl.h"
#include "runtime/ai/SensingComponent.h"
#include "runtime/input/InputBindingFlags.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/CollisionChannel.h"
#include "runtime/world/CollisionShape.h"
#include "runtime/world/Controller.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

// What script sees of a sweep's hit.
GW_DESCRIBE_STRUCT(HitResult, d) {
  d.Member("BlockingHit", &HitResult::blockingHit)
      .Member("Time", &HitResult::time)
      .Member("Distance", &HitResult::distance)
      .Member("Location", &HitResult::location)
      .Member("ImpactPoint", &HitResult::impactPoint)
      .Member("ImpactNormal", &HitResult::impactNormal);
}

GW_DESCRIBE_CLASS(PlayerCharacterVariantB, d) {
  // The quoted names are the ones script uses, so a C++ member can be renamed without touching
  // script as long as its string stays.
  d.Member("GrabState", &PlayerCharacterVariantB::GrabState)
      .Member("GrabPressCode", &PlayerCharacterVariantB::GrabPressCode)
      .Member("KeepViewFree", &PlayerCharacterVariantB::KeepViewFree)
      .Member("ThrowReach", &PlayerCharacterVariantB::ThrowReach)
      .Member("ThrowObstacleDistance", &PlayerCharacterVariantB::ThrowObstacleDistance)
      .Member("RunCooldown", &PlayerCharacterVariantB::RunCooldown)
      .Member("LastRunEndTime", &PlayerCharacterVariantB::LastRunEndTime);
  d.Function("GetGrabPressTime", &PlayerCharacterVariantB::GetGrabPressTime)
      .Function("GetHoldCharge", &PlayerCharacterVariantB::GetHoldCharge)
      .Function("SetKeepViewFree", &PlayerCharacterVariantB::SetKeepViewFree, {"Value"})
      .Function("OnGrabPressed", &PlayerCharacterVariantB::OnGrabPressed, {"Kind"})
      .Function("OnGrabReleased", &PlayerCharacterVariantB::OnGrabReleased, {"Kind"});
  d.Event(PlayerCharacterVariantB::GrabAllowedQuery)
      .Event(PlayerCharacterVariantB::GrabStarted)
      .Event(PlayerCharacterVariantB::GrabStateChanged)
      .Event(PlayerCharacterVariantB::RunModeStarted)
      .Event(PlayerCharacterVariantB::RunModeEnded);
}

NameValue PlayerCharacterVariantB::ThrowSocketName() { return NameValue("ThrowPoint"); }
NameValue PlayerCharacterVariantB::GaugeClassName() { return NameValue("AttachedGaugeActor"); }

namespace {
// Null without a mesh or when the mesh runs another animation class; the callers test the result
// before they write a meter to it.
CharacterAnimationLogic* LogicOf(const Character& character) {
  SkeletalMeshComponent* mesh = character.GetMesh();
  return mesh ? CastObject<CharacterAnimationLogic>(mesh->GetAnimationLogic()) : nullptr;
}
// The pointer must not be null: both callers test it first.
bool IsGone(const GameCharacter* character) { return character->HitGrade == 5 || character->Health <= 0.0f; }
}  // namespace

PlayerCharacterVariantB::PlayerCharacterVariantB() {
  SubclassTuning[0] = 80.0f;
  SubclassTuning[1] = 500.0f;
  SubclassTuning[2] = 900.0f;
  BreathRegenRate = 2.0f;
  PlayerSideFlag = true;
  MovementStatLimit = 75.0f;
  CharacterKind = 2;
  WalkSpeed = 510.0f;
  autoPossessAi = 3;
  if (CharacterMovementComponent* motion = GetCharacterMovement()) motion->movementFlagsA &= ~(1u << 19);
  // The member SensingComponent hides the class of the same name here, so the type needs the
  // leading ::.
  if (::SensingComponent* sensing = SensingComponent) sensing->OptionBits &= ~::SensingComponent::kOnlyPlayers;
}

void PlayerCharacterVariantB::OnStartPlay() {
  PlayerCharacterBase::OnStartPlay();
  BindSensingForwarders(true);
  KeepMetersFull = 1;
  // Replaces the constructor's 510. SetKeepViewFree just stores the flag, so turning it on after
  // the start of play does not change the walk speed.
  if (KeepViewFree) SetWalkSpeed(1000.0f);
}

// A linked object of another class reads as nobody held, although LinkedObject itself is still
// set.
GameCharacter* PlayerCharacterVariantB::GetHeldCharacter() const { return CastObject<GameCharacter>(LinkedObject.Get()); }

bool PlayerCharacterVariantB::OnGrabPressed(uint8_t kind) {
  CharacterAnimationLogic* logic = LogicOf(*this);
  if (kind == 1) {
    // The time and its gauge go back to zero before the state is tested, so even a refused press
    // restarts them.
    GrabPressTime = 0.0f;
    if (logic) logic->GaugeValue = 0.0f;
    if (GrabState != 0 && GrabState != 1) return false;
    GameCharacter* target = GetHeldCharacter();
    if (!target) target = FindCharacterAhead(GrabSearchRadius, GrabSearchLength, true);
    GrabStarted.Raise(this, uint8_t{1}, GrabPressTime, target);
    GrabPressCode = 1;
    return true;
  }
  // Script has a veto on the grab: GrabAllowedQuery must answer true before anything below is
  // changed.
  if (kind != 2 || !GrabAllowedQuery.Raise(this)) return false;
  HoldCharge = 0.0f;
  if (logic) logic->HoldLevel = 0.0f;
  // A first action that is still held down blocks the grab, but the charge has already been
  // cleared by then.
  if (GrabPressCode) return false;
  if (GrabState == 1) {
    // The event goes out before GrabState changes, so a listener that reads the field still sees 1
    // while the argument says 2.
    GrabStateChanged.Raise(this, uint8_t{2}, 0.0f, GetHeldCharacter(), HitResult{});
    GrabState = 2;
    return true;
  }
  if (GrabState != 0) return false;
  // A link set earlier is used without a search. Either way it must be a PlayerCharacterMain or a
  // PlayerCharacterAlt; anything else is dropped, and the null test below then refuses the press.
  if (!LinkedObject) LinkedObject = FindCharacterAhead(GrabSearchRadius, GrabSearchLength, true);
  if (!CastObject<PlayerCharacterMain>(LinkedObject.Get()) && !CastObject<PlayerCharacterAlt>(LinkedObject.Get()))
    LinkedObject = nullptr;
  GameCharacter* target = GetHeldCharacter();
  if (!target || target->HitGrade == 5) return false;
  target->ScriptFlagD = true;
  target->LeaveRiddenObject();
  GrabStateChanged.Raise(this, uint8_t{1}, 0.0f, target, HitResult{});
  GrabState = 1;
  return true;
}

bool PlayerCharacterVariantB::OnGrabReleased(uint8_t kind) {
  if (kind == 1) {
    // The code tells script what the release found: 3 while grabbing, 2 with free hands, 0 in the
    // holding and thrown states. The press itself sent 1.
    const uint8_t code = GrabState == 1 ? 3 : GrabState == 0 ? 2 : 0;
    GameCharacter* target = GetHeldCharacter();
    if (!target) target = FindCharacterAhead(ReleaseSearchRadius, ReleaseSearchLength, true);
    GrabStarted.Raise(this, code, GrabPressTime, target);
    GrabPressCode = 0;
    return true;
  }
  if (kind != 2) return false;
  // A throw needs a finished hold (2). A release during the first grab (1) keeps the target,
  // unless the target is gone.
  if (GrabState == 2 && LinkedObject) {
    Throw();
    return true;
  }
  GameCharacter* held = GetHeldCharacter();
  if (!held || !IsGone(held)) return false;
  GrabState = 0;
  // The event still names the held character, so the link is cleared after it.
  GrabStateChanged.Raise(this, uint8_t{5}, HoldCharge, held, HitResult{});
  LinkedObject = nullptr;
  return true;
}

// Sweeps a small capsule from the throw socket along the view to tell a free throw from one
// against an obstacle, then takes the cost, tells script and starts the timer that frees the
// hands.
void PlayerCharacterVariantB::Throw() {
  using namespace VariantBTuning;
  GameCharacter* held = GetHeldCharacter();
  if (held) held->NoteInteractingCharacter(this);
  HitResult hit;
  if (const PhysicsScene* scene = PhysicsScene::Find(GetWorld())) {
    SkeletalMeshComponent* mesh = GetMesh();
    const Vector3 start = mesh && mesh->DoesSocketExist(ThrowSocketName()) ? mesh->GetSocketLocation(ThrowSocketName())
                                                                           : GetViewPointLocation();
    const Rotation view = GetViewRotation();
    TraceQueryParams params = CharacterQueryParams(this);
    // Leaving out the held character keeps the sweep from reporting it as the first thing hit.
    if (held) params.ExcludeActor(held);
    scene->SweepSingle(hit, start, start + view.GetForwardVector() * ThrowReach, view.ToQuaternion(),
                       CollisionChannel_Interaction, CollisionShape::MakeCapsule(ThrowSweepRadius, ThrowSweepHalfHeight),
                       params);
  }
  // With the default distance of 300, a wall 250 away gives state 4, while a wall at 400 or a
  // Character at 250 gives 3.
  const bool obstacle = hit.blockingHit && hit.distance < ThrowObstacleDistance &&
                        !CastObject<Character>(hit.actor.Get());
  GrabState = obstacle ? 4 : 3;
  if (held) held->NoteInteractingCharacter(this);
  if (!IsDisabled) MovementStat -= GetSaveFlag(this, 17) ? ThrowCostFlag17 : ThrowCost;
  // Here the state is set before script hears of it, unlike in the press. The link is cleared
  // afterwards, so the event can still pass on the charge and the target, and the sprint test then
  // finds empty hands.
  GrabStateChanged.Raise(this, GrabState, HoldCharge, held, hit);
  LinkedObject = nullptr;
  if (TimerService* timers = GetWorldTimerService(this))
    timers->StartTimer(GrabResetTimer, TimerCallable::Weak(this, &PlayerCharacterVariantB::EndGrabAfterThrow),
                       GrabResetDelay, false);
}

void PlayerCharacterVariantB::EndGrabAfterThrow() {
  GrabState = 0;
  // Flag bit 2 may still be set from before the throw. It is applied again now that the state is
  // 0, because a press in state 3 or 4 is refused.
  if (CharacterFlagBits & (1u << 2)) ApplyFlagBit(2);
}

void PlayerCharacterVariantB::TickAlive(float dt) {
  using namespace VariantBTuning;
  PlayerCharacterBase::TickAlive(dt);
  // The base tick has just run and may have ended this character, so its life is tested after it.
  if (!IsAlive() || !IsLocallyControlled) return;
  CharacterAnimationLogic* logic = LogicOf(*this);
  if (CharacterFlagBits & (1u << 1)) {
    GrabPressTime = std::min(GrabPressTime + dt, 1.0f);
    if (logic) logic->GaugeValue = GrabPressTime;
  }
  if (GrabState == 2) {
    // At 0.5 per second a full charge takes 2 seconds; it then stays at 1 until the throw passes
    // it to script.
    HoldCharge = std::min(HoldCharge + dt * HoldChargeRate, 1.0f);
    if (logic) logic->HoldLevel = HoldCharge;
  }
  if (GrabState == 1 || GrabState == 2)
    if (const GameCharacter* held = GetHeldCharacter(); held && IsGone(held) && (CharacterFlagBits & (1u << 2))) {
      // Signals the clearing of bit 2 and applies it again, the same pair OnControllerAssigned
      // uses to break off a grab.
      OnFlagBitCleared(2, 0);
      ApplyFlagBit(2);
    }
  // The whole flag word must be 0, so a single set bit is enough to end the run mode.
  UpdateRunMode(CharacterFlagBits == 0 && InteractionActive && CanInteractNow(), dt);
}

// Compares the wish to run with whether a gauge actor exists: a difference means a start or an
// end, and the input blocks and events belong to that moment. The easing of tint and view angle
// runs on each call, in both directions.
void PlayerCharacterVariantB::UpdateRunMode(bool run, float dt) {
  using namespace VariantBTuning;
  World* world = GetWorld();
  const float now = world ? world->GetTimeSeconds() : 0.0f;
  PlacedComponent* root = GetRootComponent();
  if (auto* gauge = CastObject<AttachedGaugeActor>(GaugeActor.Get())) {
    const CharacterMovementComponent* motion = GetCharacterMovement();
    // The gauge works as a switch here: 1 while the speed is above 10, otherwise 0.
    SetGaugeValue(gauge, motion && motion->velocity.Length() > MovingSpeed ? 1.0f : 0.0f);
    gauge->SetRotation(root ? root->GetWorldRotation() : Rotation::Zero());
  }
  if (!run && GaugeActor) {
    if (Actor* gauge = GaugeActor.Get()) gauge->Destroy();
    GaugeActor = nullptr;
    if (!KeepViewFree) LookInputBlocked = false;
    TurnInputBlocked = InputGateD = false;
    RunModeEnded.Raise(this);
    // CanSprint measures its cooldown from this moment.
    LastRunEndTime = now;
  } else if (run && !GaugeActor) {
    // A class that is missing or not derived from AttachedGaugeActor is looked up by name, and the
    // result is kept for the next run.
    if (!GaugeClass || !ClassRecordChainTest(GaugeClass, AttachedGaugeActor::StaticClass()))
      GaugeClass = FindControlWidgetClass(GetLocalPlayerControl(this), GaugeClassName());
    if (AttachedGaugeActor* gauge = SpawnAttachedGaugeActor(this, GaugeClass, GaugeCap, 0.0f, GaugeWord, NameValue())) {
      GaugeActor = gauge;
      SetGaugeDirection(gauge, root ? root->GetForwardVector() : Vector3::Forward());
      if (const RoundVolume* capsule = GetCapsuleComponent()) {
        const float s = SmallestAbsoluteScale(*capsule);
        // A character capsule of radius 40 at scale 1 gives the gauge a radius of 40 * 1.2 = 48;
        // the height factor of 1 keeps the height.
        gauge->Capsule->SetCapsuleSize(s * capsule->capsuleRadius * GaugeRadiusFactor,
                                       s * capsule->capsuleHalfHeight * GaugeHeightFactor);
      }
    }
    if (!KeepViewFree) LookInputBlocked = true;
    TurnInputBlocked = InputGateD = true;
    RunModeStarted.Raise(this);
  }
  // The view: a pulsing tint and a wider angle while running, back to neutral otherwise.
  if (ViewPointComponent* view = ViewComponent) {
    // Maps the sine from -1..1 to 0..1, one pulse taking about 1.57 seconds (2 pi / 4). At a pulse
    // of 0.5 the target tint is 0.5, 0.15, 0.15, 0.5.
    const float pulse = (std::sin(now * TintRate) + 1.0f) * 0.5f;
    for (int i = 0; i < 4; ++i) {
      const float target = run ? pulse * RunTint[i] : NeutralTint[i];
      // Closes the share dt of the gap, 2 percent in a frame of 0.02 seconds, so the tint trails
      // its target and fades back gradually after the run. The view angle below eases in the same
      // way.
      view->TintColor[i] += (target - view->TintColor[i]) * dt;
    }
    view->OverrideFlags |= TintOverrideBit;
  }
  ViewAngleOffsetA += ((run ? RunViewAngleOffset : 0.0f) - ViewAngleOffsetA) * dt;
  if (!run) return;
  if (!KeepViewFree)
    if (Controller* controller = GetController()) {
      const Rotation view = GetViewRotation();
      // Keeps yaw and roll but has pitch 0, so the view drifts to level while running. The cap of
      // 1 on the share keeps a long frame from turning past it.
      const Rotation level{0.0f, view.yaw, view.roll};
      controller->SetControlRotation(Rotation::Lerp(view, level, std::min(dt, 1.0f)));
    }
  AddMovementInput(root ? root->GetForwardVector() : Vector3::Forward(), 1.0f);
}

void PlayerCharacterVariantB::OnControllerAssigned(Controller* controller) {
  PlayerCharacterBase::OnControllerAssigned(controller);
  if (CastObject<AiControl>(controller)) {  // kept full by the AI; nothing held to let go
    GameScriptLibrary::SetCompletionRatioForWidget(NameValue("VariantBTakenByAi"), 1.0f);
    return;
  }
  if ((GrabState == 1 || GrabState == 2) && LinkedObject) {
    OnFlagBitCleared(2, 0);
    ApplyFlagBit(2);
  }
}

bool PlayerCharacterVariantB::CanSprint() const {
  if (!PlayerCharacterBase::CanSprint() || LinkedObject) return false;
  const World* world = GetWorld();
  // The comparison is strict: after a run that ended at 12.0 with a cooldown of 1, the sprint
  // returns past 13.0, not at it. LastRunEndTime starts at 0, so the first second of world time is
  // blocked too.
  return RunCooldown < (world ? world->GetTimeSeconds() : 0.0f) - LastRunEndTime;
}

// The character's readiness test (alive, its movement stat running, a state component) and free
// hands: a character in a grab is not sensed.
bool PlayerCharacterVariantB::CanBeSensed() const { return IsLabelReady() && GrabState == 0; }
