/*
 * Carries a character from construction through play to the settled body. OnStartPlay sets the
 * health; OnControllerAssigned and OnControllerRemoved switch the movement settings between player
 * and computer control; TickAlive runs the frame for as long as Health is above zero. Damage goes
 * through CharacterTakeDamage, and the hit that empties Health starts RunDeathSequence, which
 * passes the body to the world's keeper for physics and repeated rest checks. MovementStat counts
 * the budget a controlling player spends, and running out of it starts the caught sequence.
 */
#include "game/characters/GameCharacter.h"

#include "game/characters/CharacterMotionComponent.h"
#include "game/characters/CharacterSeatLinks.h"
#include "game/characters/CharacterPairLink.h"
#include "game/base/ShowScreenMessage.h"
#include "game/framework/GameActorHazards.h"

#include <algorithm>
#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/characters/GlobalNoticeList.h"
#include "game/characters/AiControlledCharacter.h"
#include "game/characters/CharacterAiController.h"
#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/characters/CharacterDamageTypes.h"
#include "game/characters/FallenBodyKeeper.h"
#include "game/characters/LinkableCharacter.h"
#include "game/characters/NpcControllerBase.h"
#include "game/characters/OwnerSelection.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/PlayerCharacterPlain.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/state/SaveFlagTable.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/ai/AiControl.h"
#include "runtime/ai/SensingComponent.h"
#include "runtime/audio/AudioComponent.h"
#include "runtime/audio/SoundAsset.h"
#include "runtime/audio/SoundCalls.h"
#include "runtime/engine/EngineObject.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/world/LevelRemovedNotices.h"
#include "runtime/world/PhysicsVolume.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/world/AnimationAsset.h"
#include "runtime/world/AnimationLogic.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/Controller.h"
#include "runtime/world/EffectComponent.h"
#include "runtime/world/GroundTrace.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/SkeletalMeshAsset.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

using namespace CharacterTuning;

GW_DESCRIBE_CLASS(TimedCharacterHandle, d) {
  d.Member("Level", &TimedCharacterHandle::Level).Member("Active", &TimedCharacterHandle::Active);
}
GW_DESCRIBE_CLASS(ViewPointComponent, d) { d.Member("ViewAngle", &ViewPointComponent::ViewAngle); }

GW_DESCRIBE_CLASS(GameCharacter, d) {
  d.Event(GameCharacter::ForwardedNotifyEvent);
  d.Member("IgnoreDamage", &GameCharacter::IgnoreDamage)
      .Member("BodyFreezeOnRest", &GameCharacter::BodyFreezeOnRest)
      .Member("ScriptFlagA", &GameCharacter::ScriptFlagA)
      .Member("PlayerSideFlag", &GameCharacter::PlayerSideFlag)
      .Member("IsDisabled", &GameCharacter::IsDisabled)
      .Member("ZoneBlendEnabled", &GameCharacter::ZoneBlendEnabled)
      .Member("ZoneBlendOffset", &GameCharacter::ZoneBlendOffset)
      .Member("FallDamageType", &GameCharacter::FallDamageType)
      .Member("CharacterKind", &GameCharacter::CharacterKind)
      .Member("LoopSound", &GameCharacter::LoopSound)
      .Member("HurtSound", &GameCharacter::HurtSound)
      .Member("HurtSoundInVolume", &GameCharacter::HurtSoundInVolume)
      .Member("DeathTimerEnabled", &GameCharacter::DeathTimerEnabled)
      .Member("IsTargetable", &GameCharacter::IsTargetable)
      .Member("CharacterFlagBits", &GameCharacter::CharacterFlagBits)
      .Member("WalkSpeed", &GameCharacter::WalkSpeed)
      .Member("MaxHealth", &GameCharacter::MaxHealth)
      .Member("MovementStatLimit", &GameCharacter::MovementStatLimit)
      .Member("Health", &GameCharacter::Health)
      .Member("DamageMultiplier", &GameCharacter::DamageMultiplier)
      .Member("RegenerationThreshold", &GameCharacter::RegenerationThreshold)
      .Member("DamageOverlayMaterial", &GameCharacter::DamageOverlayMaterial)
      .Member("LookAtSpeed", &GameCharacter::LookAtSpeed)
      .Member("PromptFadeWeight", &GameCharacter::PromptFadeWeight)
      .Member("BodyMesh", &GameCharacter::BodyMesh)
      .Member("ScriptFlagB", &GameCharacter::ScriptFlagB)
      .Member("GaugeClass", &GameCharacter::GaugeClass)
      .Member("ScriptFlagJ", &GameCharacter::ScriptFlagJ);
  d.Function("GetCharacterKindCode", &GameCharacter::GetCharacterKindCode);
  d.Member("SweepsHeld", &GameCharacter::SweepsHeld);
  d.Event(GameCharacter::HoldableLandedEvent).Event(GameCharacter::HitByHoldableEvent);
  d.Function("HasAnimationPointName", &GameCharacter::HasAnimationPointName, {"Name"})
      .Function("SetAnimationPointNames", &GameCharacter::SetAnimationPointNames, {"Names", "On"});
  d.Event(GameCharacter::DirectionalJumpRequested).Event(GameCharacter::PairedInteractionStarted);
  d.Event(GameCharacter::HitGraded)
      .Event(GameCharacter::EngagedByCharacter)
      .Event(GameCharacter::ReactionTriggered)
      .Event(GameCharacter::GaugeSuppressionChanged)
      .Event(GameCharacter::StatusEffectStarted)
      .Event(GameCharacter::StatusEffectEnded)
      .Event(GameCharacter::NumberedStatusTwoStarted);
  d.Function("StartStatusEffect", &GameCharacter::StartStatusEffect, {"Name", "Time", "DisablesControl", "Causer"})
      .Function("EndStatusEffect", &GameCharacter::EndStatusEffect);
  d.Function("SetCharacterState", &GameCharacter::SetCharacterState, {"Value"})
      .Function("SetLastMarkedBy", &GameCharacter::SetLastMarkedBy, {"Object"})
      .Function("SetLookAtTarget", &GameCharacter::SetLookAtTarget, {"Target", "Speed", "Duration"})
      .Function("SetCharacterStateBits", &GameCharacter::SetCharacterStateBits, {"Bits"})
      .Function("ClearCharacterStateBits", &GameCharacter::ClearCharacterStateBits)
      .Function("SetCharacterLookPoint", &GameCharacter::SetCharacterLookPoint, {"Point"})
      .Function("SetCharacterLookRotation", &GameCharacter::SetCharacterLookRotation, {"Rotation"})
      .Function("SetCharacterLinkedObject", &GameCharacter::SetCharacterLinkedObject, {"Object"})
      .Function("SetPendingActionCode", &GameCharacter::SetPendingActionCode, {"Code"})
      .Function("GetPendingActionCode", &GameCharacter::GetPendingActionCode)
      .Function("RaiseAnimationEvent", &GameCharacter::RaiseAnimationEvent, {"Name", "Object"})
      .Function("StartNumberedStatus", &GameCharacter::StartNumberedStatus, {"Kind"})
      .Function("EndNumberedStatus", &GameCharacter::EndNumberedStatus, {"Kind"})
      .Function("SetGaugeSuppressed", &GameCharacter::SetGaugeSuppressed, {"Value"})
      .Function("TriggerReactionCooldown", &GameCharacter::TriggerReactionCooldown, {"Argument"})
      .Function("StartOverlayEffect", &GameCharacter::StartOverlayEffect, {"Duration"})
      .Function("StopOverlayEffect", &GameCharacter::StopOverlayEffect)
      .Function("StartWarpView", &GameCharacter::StartWarpView, {"Target", "Duration"});
  d.Function("TryStartPairedInteraction", &GameCharacter::TryStartPairedInteraction, {"Other"});
  // OnStartPlay binds these two functions to the state component's handlers by name, so the names
  // here and there must stay equal.
  d.Function("OnStateComponentSignal", &GameCharacter::OnStateComponentSignal, {"Component"})
      .Function("OnStateComponentNamedEvent", &GameCharacter::OnStateComponentNamedEvent, {"Component"});
  d.Event(GameCharacter::Touched).Event(GameCharacter::ActionReported).Event(GameCharacter::CaughtStateEntered);
  d.Event(GameCharacter::HeldObjectStowed);
  d.Function("OnTouchedBy", &GameCharacter::OnTouchedBy, {"Other", "Amount"})
      .Function("ClearLookAtTarget", &GameCharacter::ClearLookAtTarget)
      .Function("HasRepeatIntervalPassed", &GameCharacter::HasRepeatIntervalPassed)
      .Function("HasRepeatIntervalPassedIdle", &GameCharacter::HasRepeatIntervalPassedIdle)
      .Function("IsOfAcceptedClass", &GameCharacter::IsOfAcceptedClass, {"Object"})
      .Function("IsLabelReady", &GameCharacter::IsLabelReady)
      .Function("CanTargetForInteraction", &GameCharacter::CanTargetForInteraction, {"Other"})
      .Function("CanUseActionNow", &GameCharacter::CanUseActionNow)
      .Function("DropHeldObjects", &GameCharacter::DropHeldObjects)
      .Function("GetInteractionPoint", &GameCharacter::GetInteractionPoint, {"Out", "Direction", "Distance"})
      .Function("AddDownInput", &GameCharacter::AddDownInput, {"Value"})
      .Function("AddUpInput", &GameCharacter::AddUpInput, {"Value"})
      .Function("GetHeldObject", &GameCharacter::GetHeldObject)
      .Function("IsNotPlayerMain", &GameCharacter::IsNotPlayerMain, {"Object"})
      .Function("HasOwnSaveFlag", &GameCharacter::HasOwnSaveFlag)
      .Function("HasOwnSaveFlagOrRun", &GameCharacter::HasOwnSaveFlagOrRun)
      .Function("AskPlayerCharacterAbout", &GameCharacter::AskPlayerCharacterAbout);
  d.Function("GetSensingComponent", &GameCharacter::GetSensingComponent)
      .Function("GetMotionSpeedValue", &GameCharacter::GetMotionSpeedValue)
      .Function("GetMovementStatRemaining", &GameCharacter::GetMovementStatRemaining)
      .Function("SetWalkSpeed", &GameCharacter::SetWalkSpeed, {"Value"})
      .Function("SetViewSettingA", &GameCharacter::SetViewSettingA, {"A", "B", "C", "D"})
      .Function("SetViewSettingB", &GameCharacter::SetViewSettingB, {"R", "G", "B", "A"})
      .Function("IsAcceptedByGlobalFilter", &GameCharacter::IsAcceptedByGlobalFilter, {"Object"})
      .Function("GetInputAxisValueA", &GameCharacter::GetInputAxisValueA)
      .Function("GetInputAxisValueB", &GameCharacter::GetInputAxisValueB)
      .Function("ControllerHookA", &GameCharacter::ControllerHookA, {"Argument"})
      .Function("ControllerHookB", &GameCharacter::ControllerHookB, {"Object", "A", "B"})
      .Function("ControllerHookC", &GameCharacter::ControllerHookC)
      .Function("ControllerFloatHookA", &GameCharacter::ControllerFloatHookA, {"Value"})
      .Function("ControllerFloatHookB", &GameCharacter::ControllerFloatHookB, {"Value"})
      .Function("ConfigureControllerMovement", &GameCharacter::ConfigureControllerMovement, {"Forced"})
      .Function("TickPlayerControlState", &GameCharacter::TickPlayerControlState)
      .Function("SetAnimationFloat", &GameCharacter::SetAnimationFloat, {"Value"})
      .Function("SetAnimationPointActive", &GameCharacter::SetAnimationPointActive, {"Name", "On"})
      .Function("RaiseAnimationEventD", &GameCharacter::RaiseAnimationEventD)
      .Function("RaiseAnimationEventE", &GameCharacter::RaiseAnimationEventE)
      .Function("RaiseAnimationTripleEvent", &GameCharacter::RaiseAnimationTripleEvent, {"Name", "Other", "Value"})
      .Function("ReportActionToMeter", &GameCharacter::ReportActionToMeter, {"Argument"})
      .Function("EnterCaughtState", &GameCharacter::EnterCaughtState)
      .Function("LeaveCaughtState", &GameCharacter::LeaveCaughtState)
      .Function("LeaveCaughtStateKeepingStat", &GameCharacter::LeaveCaughtStateKeepingStat)
      .Function("ClearCaughtState", &GameCharacter::ClearCaughtState)
      .Function("SetInteractionActive", &GameCharacter::SetInteractionActive, {"Value"})
      .Function("TogglePosture", &GameCharacter::TogglePosture)
      .Function("AskControllerAboutCharacter", &GameCharacter::AskControllerAboutCharacter, {"Other"})
      .Function("ResumePendingAction", &GameCharacter::ResumePendingAction)
      .Function("LeaveBodyMark", &GameCharacter::LeaveBodyMark, {"Location", "Direction", "Marks"})
      .Function("PlaceStateComponentAt", &GameCharacter::PlaceStateComponentAt, {"Other"})
      .Function("IsHeldStill", &GameCharacter::IsHeldStill);
  d.Function("AssignTargetToController", &GameCharacter::AssignTargetToController, {"Character"})
      .Function("NotifyPlayerControlA", &GameCharacter::NotifyPlayerControlA)
      .Function("NotifyPlayerControlB", &GameCharacter::NotifyPlayerControlB)
      .Function("ControllerHookD", &GameCharacter::ControllerHookD)
      .Function("UpdateSocketComponentVector", &GameCharacter::UpdateSocketComponentVector);
  d.Event(GameCharacter::ControllerChanged);
  d.Function("SendActionRecordToAnimationLogic", &GameCharacter::SendActionRecordToAnimationLogic,
             {"Object", "Message", "Value", "Rotation", "Location", "ValueA", "ValueB", "Raise"})
      .Function("PlayMatchingActionRecord", &GameCharacter::PlayMatchingActionRecord, {"Tag", "Home", "Delay", "Extra"})
      .Function("StowHeldActionRecord", &GameCharacter::StowHeldActionRecord)
      .Function("ConsumeHeldActionRecord", &GameCharacter::ConsumeHeldActionRecord)
      .Function("ResetAnimationLogicLinks", &GameCharacter::ResetAnimationLogicLinks, {"Tag"});
  d.Event(GameCharacter::PairLinkStateChanged)
      .Event(GameCharacter::PairLinkMeterShown)
      .Event(GameCharacter::PairLinkReaction)
      .Event(GameCharacter::PairLinkBegun);
  d.Event(GameCharacter::HoldSequenceStep);
  d.Event(GameCharacter::CharacterDied)
      .Event(GameCharacter::MarkerCountdownExpired)
      .Event(GameCharacter::FlagBitCleared)
      .Event(GameCharacter::BodyPhysicsRequested);
}

namespace {

// Our choice: the name of the material parameter the overlay level drives.
const NameValue kOverlayLevelParameter("OverlayLevel");
// Our choice: the input axis the run state reads.
const NameValue kRunAxis("RunAxis");
// Our choice: the 9-character label of the state component.
constexpr const char16_t* kStateLabel = u"Character";

TimerService* TimersOf(const ObjectBase* object) { return GetWorldTimerService(object); }

// A unit vector the way the characters' code makes one: exactly unit stays, tiny becomes zero.
Vector3 UnitOrZero(const Vector3& v) {
  const float squared = v.LengthSquared();
  if (squared == 1.0f) return v;
  // The epsilon is held against a squared length here but against a plain level in
  // SetClampedLevel, so a new value moves both limits.
  if (squared < OverlayEpsilon) return Vector3::Zero();
  return v / std::sqrt(squared);
}

// Sets the response to block on all channels, so a query reports whatever stands in the way; the
// asking actor is passed along so that its own body is left out.
TraceQueryParams StandardQuery(const Actor* self) {
  TraceQueryParams params = TraceQueryParams::Construct(NameValue(), self);
  params.responses = CollisionResponseSet::All(CollisionResponse::Block);
  return params;
}

// The standard downward query: the collision scene on the visibility channel when the world has
// one, else the runtime's ground trace (a flat plane).
bool TraceDown(const GameCharacter& self, const Vector3& start, const Vector3& end, Vector3& hitLocation,
               HitResult* hitOut = nullptr) {
  World* world = self.GetWorld();
  if (!world) return false;
  if (const PhysicsScene* scene = PhysicsScene::Find(world)) {
    HitResult hit;
    const bool blocked = scene->LineTraceSingle(hit, start, end, CollisionChannel_Visibility, StandardQuery(&self));
    // Written on a miss too, so a caller may use the location only after a true result. The ground
    // fallback below does not fill hitOut at all.
    hitLocation = hit.location;
    if (hitOut) *hitOut = hit;
    return blocked && hit.blockingHit;
  }
  return TraceGround(*world, start, end, &self, hitLocation);
}

}  // namespace

// --- ViewPointComponent, TimedCharacterHandle

void ViewPointComponent::AddScreenMaterial(ObjectBase* material, float weight) {
  // A material has one entry at most: adding it again changes the weight of the entry in place,
  // which keeps the order of the list and lets RemoveScreenMaterial take it out whole.
  for (WeightedMaterial& entry : ScreenMaterials)
    if (entry.material == material) {
      entry.weight = weight;
      return;
    }
  ScreenMaterials.push_back({material, weight});
}

void ViewPointComponent::RemoveScreenMaterial(ObjectBase* material) {
  std::erase_if(ScreenMaterials, [material](const WeightedMaterial& e) { return e.material == material; });
}

// The pointer leads into the vector, so the next add or remove can leave it dangling; use it at
// once.
const ViewPointComponent::WeightedMaterial* ViewPointComponent::FindScreenMaterial(const ObjectBase* material) const {
  for (const WeightedMaterial& entry : ScreenMaterials)
    if (entry.material == material) return &entry;
  return nullptr;
}

// --- Names

NameValue GameCharacter::ViewPointSocketName() { return NameValue("ViewPoint"); }
NameValue GameCharacter::StateSocketName() { return NameValue("StatePoint"); }
NameValue GameCharacter::AttachedSocketName() { return NameValue("AttachPoint"); }
NameValue GameCharacter::DeathProfileCheck() { return NameValue("DeadBody"); }
NameValue GameCharacter::DeathProfileSet() { return NameValue("DeadBody"); }
NameValue GameCharacter::RagdollProfile() { return NameValue("Ragdoll"); }
NameValue GameCharacter::BodyPointName(int32_t index) {
  // Built once and shared by later calls. The index counts from 1, so 1 gives BodyPoint1 and 8
  // gives BodyPoint8; 0, 9 and negative numbers give an empty name.
  static const NameValue names[8] = {NameValue("BodyPoint1"), NameValue("BodyPoint2"), NameValue("BodyPoint3"),
                                     NameValue("BodyPoint4"), NameValue("BodyPoint5"), NameValue("BodyPoint6"),
                                     NameValue("BodyPoint7"), NameValue("BodyPoint8")};
  return index >= 1 && index <= 8 ? names[index - 1] : NameValue();
}

NameValue ExemptTag() { return NameValue("ExemptCharacter"); }
NameValue GameCharacter::FeedbackEventName() { return NameValue("DamageFeedback"); }
NameValue GameCharacter::CreatureKillMeterName() { return NameValue("CreatureKills"); }

// --- Construction

GameCharacter::GameCharacter() : GameCharacter(UseCharacterMotionComponent(CharacterMotionComponent::StaticClass())) {}

GameCharacter::GameCharacter(MovementClassChosen motionClass) : Character(motionClass) {
  primaryTick.canEverTick = true;
  useControllerYaw = true;  // a player's character faces where its control looks
  if (RoundVolume* capsule = GetCapsuleComponent()) {
    // The larger of the two height settings is used, so the capsule covers both.
    capsule->SetCapsuleSize(CapsuleRadius, std::max(CapsuleHeightA, CapsuleHeightB));
    capsule->SetCollisionEnabled(true);
    AddWeakMember(capsule->onBeginOverlap, this, &GameCharacter::OnCapsuleOverlapBegins);
    AddWeakMember(capsule->onEndOverlap, this, &GameCharacter::OnCapsuleOverlapEnds);
  }
  ViewComponent = CreateDefaultSubobject<ViewPointComponent>(NameValue("ViewComponent"));
  ViewComponent->AttachInConstructor(GetCapsuleComponent());
  ViewComponent->SetRelativeLocation(Vector3(0.0f, 0.0f, ViewHeight));
  ViewComponent->ViewFlagWord &= ~(1u << 3);
  HeldObjects = CreateDefaultSubobject<HeldObjectComponent>(NameValue("HeldObjects"));
  AuxComponentA = CreateDefaultSubobject<ActorComponent>(NameValue("AuxComponentA"));
  SensingComponent = CreateDefaultSubobject<::SensingComponent>(NameValue("SensingComponent"));
  SensingComponent->SightRange = 1500.0f;
  SensingComponent->HearingRange = 500.0f;
  RootOffsetComponent = CreateDefaultSubobject<PlacedComponent>(NameValue("RootOffsetComponent"));
  RootOffsetComponent->AttachInConstructor(GetRootComponent());
  RootOffsetComponent->SetRelativeLocation(Vector3(0.0f, CatchPullDistance, 0.0f));
  RootOffsetComponent->SetRelativeLocation(Vector3(RootOffsetB, 0.0f, 0.0f));
  auto* state = CreateDefaultSubobject<ActorStateComponent>(NameValue("StateComponent"));
  state->AttachInConstructor(GetRootComponent());
  state->SetComponentLabelText(DisplayText(WideText(kStateLabel)));
  StateComponent = state;
  // An effect part: it carries the vector parameter UpdateSocketComponentVector sets.
  SocketAttachedComponent = CreateDefaultSubobject<EffectComponent>(NameValue("SocketAttachedComponent"));
  // At this point the mesh may not have its asset, so the root is the fallback; OnConstruction and
  // OnStartPlay can attach the part to the mesh later.
  SkeletalMeshComponent* mesh = GetMesh();
  if (mesh && mesh->DoesSocketExist(AttachedSocketName()))
    SocketAttachedComponent->AttachInConstructor(mesh, AttachedSocketName());
  else
    SocketAttachedComponent->AttachInConstructor(GetRootComponent());
  AuxComponentB = CreateDefaultSubobject<ActorComponent>(NameValue("AuxComponentB"));
  if (CharacterMovementComponent* motion = GetCharacterMovement()) {
    // These start as for a character without a player: OnControllerAssigned clears bit 19 and the
    // bit in movementFlagsC when a local player takes over, and sets bit 19 again for any other
    // controller.
    motion->movementFlagsA |= 1u << 19;
    motion->movementFlagsB |= 1u << 0;
    motion->movementFlagsC |= 1u << 1;
    motion->maxWalkSpeed = WalkSpeed;
  }
  // Remembered so that OnControllerAssigned can put WalkSpeed back after SetWalkSpeed changed it.
  DefaultWalkSpeed = WalkSpeed;
}

// --- Flag word

void GameCharacter::SetCharacterFlagBit(uint32_t n) { CharacterFlagBits |= 1u << ((n - 1u) % 32u); }
// Flag bits are numbered from 1: n = 1 is the lowest bit and n = 32 the highest. The modulo keeps
// the shift within the word, so 33 wraps to the lowest bit and 0, by unsigned wraparound, to the
// highest.
void GameCharacter::ClearCharacterFlagBit(uint32_t n) { CharacterFlagBits &= ~(1u << ((n - 1u) % 32u)); }
// Asks for all bits of the mask, not just one: with 0x05 stored, mask 0x01 passes and mask 0x03
// does not. It sees the low byte alone, and a mask of 0 passes.
bool GameCharacter::HasCharacterFlagBits(uint8_t mask) const { return (CharacterFlagBits & 0xFFu & mask) == mask; }

void GameCharacter::ClearFlagBitNotify(int32_t n) {
  // Raised before the bit goes, so a handler that looks still finds it set.
  FlagBitCleared.Raise(this, n);
  ClearCharacterFlagBit(static_cast<uint32_t>(n));
}

// Here the numbers are masks, not bit numbers: 1 and 2 stand for flag bits 1 and 2, while flag bit
// 3 would be mask 4.
void GameCharacter::ReapplyFlagBits() {
  for (uint8_t mask : {uint8_t{1}, uint8_t{2}})
    if (HasCharacterFlagBits(mask)) ApplyFlagBit(mask);
}

// --- Queries

CharacterMotionComponent* GameCharacter::GetCachedMotionComponent() {
  // The cache is weak, so a component that has gone is looked up again. Nothing is stored when the
  // movement component is of another class, and callers must expect null.
  if (CharacterMotionComponent* cached = CachedMotionComponent.Get()) return cached;
  auto* motion = CastObject<CharacterMotionComponent>(GetCharacterMovement());
  if (motion) CachedMotionComponent = motion;
  return motion;
}

float GameCharacter::GetSpeedScaled() const {
  return SpeedScale * GetSessionSpeedFactor(AsProgramContext(ProgramSession.Get()));
}

bool GameCharacter::IsControlledByActivePlayer() const {
  return IsControlActivePlayer(AsLocalPlayerControl(GetController()));
}

bool GameCharacter::HasAnimationPointName(NameValue name) const {
  const SkeletalMeshComponent* mesh = GetMesh();
  auto* logic = mesh ? CastObject<CharacterAnimationLogic>(mesh->GetAnimationLogic()) : nullptr;
  return logic && logic->HasPointName(name);
}

void GameCharacter::SetAnimationPointNames(const DynamicArray<NameValue>& names, bool on) {
  const SkeletalMeshComponent* mesh = GetMesh();
  auto* logic = mesh ? CastObject<CharacterAnimationLogic>(mesh->GetAnimationLogic()) : nullptr;
  if (!logic) return;
  for (const NameValue& name : names) logic->SetPointNameActive(name, on);
}

bool GameCharacter::IsPoseLocked() const {
  if (PoseLocked) return true;
  const SkeletalMeshComponent* mesh = GetMesh();
  auto* logic = mesh ? CastObject<CharacterAnimationLogic>(mesh->GetAnimationLogic()) : nullptr;
  return logic && logic->IsLockedByScript();
}

void GameCharacter::SetWalkSpeed(float value) {
  // The component and WalkSpeed change together or not at all, so the two do not drift apart when
  // the character moves by another kind of component.
  auto* motion = CastObject<CharacterMotionComponent>(GetCharacterMovement());
  if (!motion) return;
  motion->maxWalkSpeed = value;
  WalkSpeed = value;
}

// --- Pairs, rides and sensing

NameValue GameCharacter::RideSocketName() { return NameValue("RidePoint"); }

bool GameCharacter::CanBeSensed() const { return true; }

void GameCharacter::LeaveRiddenObject() {
  AnimationAsset* ridden = RiddenObject.Get();
  if (!ridden) return;
  SkeletalMeshComponent* mesh = GetMesh();
  // Read before the montage stops, because stopping can change the pose that places the socket;
  // the character is then set down where it was carried.
  const Transform socket = mesh ? mesh->GetSocketTransform(RideSocketName()) : GetTransform();
  if (AnimationLogic* logic = mesh ? mesh->GetAnimationLogic() : nullptr) logic->StopMontage(0.0f, ridden);
  SetLocation(socket.translation, false, nullptr, true);
  SetRotation(socket.rotation);
  RiddenObject = nullptr;
}

namespace {
// The local player's selection, when it concerns the character (its own control's, or a part or
// an actor the character owns), takes its interaction parts' state afresh.
void SyncSelectionConcerning(GameCharacter& character) {
  LocalPlayerControl* local = GetLocalPlayerControl(&character);
  Actor* selection = local ? GetControlSelectedObject(local) : nullptr;
  if (!selection) return;
  const bool ours = AsLocalPlayerControl(character.GetController()) == local;
  if (ours || GetActorComponentOwner(selection) == &character || selection->GetActorOwner() == &character)
    SyncOwnerSelection(selection);
}
}  // namespace

void GameCharacter::BeginHeldState(bool held, GameCharacter* holder) {
  // While this is set UpdateMovementStat stands still. The held argument decides how far the state
  // goes: false gives just the timer and the stopped action, true also ends the ride and empties
  // the hands.
  IsHeld = true;
  SyncSelectionConcerning(*this);
  if (held) {
    // From here CharacterTakeDamage reduces damage from any other causer to 0.
    SoleDamager = holder;
    LeaveRiddenObject();
  }
  if (TimerService* timers = TimersOf(this))
    timers->StartTimer(HeldStateTimer, TimerCallable::Weak(this, &GameCharacter::EndHeldState), HeldStateSeconds, false);
  StopCurrentAction();
  if (!held) return;
  if (auto* hands = CastObject<HeldObjectComponent>(HeldObjects)) hands->ReleaseAll();
  // Actor flag bit 4 (0x10): the player's control is told its character's hands are empty now.
  if (LocalPlayerControl* control = AsLocalPlayerControl(GetController());
      control && control == GetLocalPlayerControl(this) && HasActorFlagBit(4))
    NotifyControllerChanged(GetController());
}

Transform GameCharacter::GetViewPointTransform() const {
  const SkeletalMeshComponent* mesh = GetMesh();
  if (mesh && mesh->DoesSocketExist(ViewPointSocketName())) {
    // The scale is set to 1 so that a scaled mesh does not stretch what is placed with this
    // transform.
    Transform socket = mesh->GetSocketTransform(ViewPointSocketName());
    socket.scale = Vector3::One();
    return socket;
  }
  if (ViewComponent) {
    Transform view = ViewComponent->GetWorldTransform();
    view.scale = Vector3::One();
    return view;
  }
  return Transform(GetLocation());
}

Vector3 GameCharacter::GetViewPointLocation() const { return GetViewPointTransform().translation; }

Vector3 GameCharacter::GetFootLocation() const { return Character::GetFootLocation(); }

// Takes the living character closest to the middle of the view, not the nearest one. The sweep
// gathers candidates, and the score is the cosine between the aim and the line to each, so a far
// character dead ahead beats a near one off to the side. Null when none scores above
// AheadMinimumDot.
GameCharacter* GameCharacter::FindCharacterAhead(float radius, float length, bool includeUntargetable) {
  Vector3 origin = GetLocation();
  Vector3 direction = GetForwardVector();
  if (IsLocallyControlled) {
    origin = GetViewPointLocation();
    direction = GetViewRotation().GetForwardVector();
  }
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (!scene) return nullptr;
  // Moved forward by one radius, so that the sphere begins in front of the origin and not around
  // it.
  const Vector3 start = origin + direction * radius;
  // The scene's multi sweep ends at its first blocking hit; sweeping again past each character
  // hit gives every character along the way, in sweep order. Anything else that blocks ends it.
  constexpr int kMostCharactersAhead = 32;  // ours
  std::vector<HitResult> hits;
  TraceQueryParams params = TraceQueryParams::Construct(NameValue(), this);
  for (int round = 0; round < kMostCharactersAhead; ++round) {
    std::vector<HitResult> step;
    scene->SweepMulti(step, start, start + direction * length, Quaternion(), CollisionChannel_Dynamic,
                      CollisionShape::MakeSphere(radius), params);
    // The blocking hit, if there is one, comes last in the result; without it the way is clear and
    // the search ends.
    if (step.empty() || !step.back().blockingHit) break;
    hits.push_back(step.back());
    Actor* blocker = CastObject<Actor>(step.back().actor.Get());
    if (!CastObject<GameCharacter>(blocker)) break;
    // Without this the next round would meet the same character again and go no farther.
    params.ExcludeActor(blocker);
  }
  GameCharacter* best = nullptr;
  float bestScore = AheadMinimumDot;
  for (const HitResult& hit : hits) {
    if (!hit.blockingHit) continue;
    auto* other = CastObject<GameCharacter>(hit.actor.Get());
    if (!other || other == this || other->Health <= 0.0f || (!includeUntargetable && !other->IsTargetable)) continue;
    const float score = Vector3::Dot(direction, UnitOrZero(other->GetLocation() - origin));
    if (score > bestScore) {  // strictly: a tie keeps the earlier hit
      best = other;
      bestScore = score;
    }
  }
  return best;
}

bool GameCharacter::IsHeadInFlaggedVolume() const {
  const CharacterMovementComponent* motion = GetCharacterMovement();
  const PhysicsVolume* volume = motion ? motion->GetPhysicsVolume() : nullptr;
  // Without a movement component, a flagged volume or its box the answer is no. TickAlive stops
  // regeneration while this method returns true, and CharacterTakeDamage picks the hurt sound by
  // it.
  if (!volume || !(volume->volumeFlags & 1u) || !volume->GetVolumeBox()) return false;
  const Vector3 point = (ViewComponent ? ViewComponent->GetWorldLocation() : GetLocation()) +
                        Vector3::Up() * HeadVolumeOffset;
  const Vector3 centre = volume->GetVolumeBox()->GetWorldLocation();
  const Vector3 extent = volume->GetVolumeBox()->GetScaledBoxExtent();
  // Compares the distance from the centre along each world axis with the half size, edges
  // included: extent.x 100 and centre.x 50 accept x from -50 to 150.
  return std::abs(point.x - centre.x) <= extent.x && std::abs(point.y - centre.y) <= extent.y &&
         std::abs(point.z - centre.z) <= extent.z;
}

// --- Start of play and control

void GameCharacter::OnConstruction(const Transform& transform) {
  Character::OnConstruction(transform);
  SkeletalMeshComponent* mesh = GetMesh();
  // Fills an empty mesh only, so one that was set before stays.
  if (!BodyMesh.IsEmpty() && mesh && !mesh->GetMesh()) mesh->SetMesh(SkeletalMeshAsset::Load(BodyMesh));
  // The socket-attached part follows the mesh's socket once the mesh has one.
  if (mesh && SocketAttachedComponent && mesh->DoesSocketExist(AttachedSocketName()))
    SocketAttachedComponent->AttachTo(mesh, AttachmentRules::SnapToTarget(), AttachedSocketName());
}

void GameCharacter::OnStartPlay() {
  // Set ahead of the base call, since Health at 0 or below reads as dead and code run from there
  // must find a living character.
  Health = MaxHealth;
  if (const World* world = GetWorld()) SpawnTime = world->GetTimeSeconds();
  Character::OnStartPlay();
  AddWeakMember(LevelRemovedNotices(), this, &GameCharacter::RecoverFromFall);
  OnPlayStartHook();
  SavedRestorableValue = RestorableValue;
  NotExemptAtStart = IsNotExemptCharacter(this);
  UntargetedAtStart = IsUntargetedPlayerCharacter(this);
  // The engine's session object, kept only when it is the ProgramContext.
  EngineObject* engine = GetEngineObject();
  ObjectBase* session = engine ? engine->GetSessionObject() : nullptr;
  // Anything that is no ProgramContext is stored as null, so later readers get either the right
  // class or nothing.
  ProgramSession = AsProgramContext(session) ? session : nullptr;
  InRunLevel = WorldRulesIsRunRules(this);
  // Has to be read before the first TickAlive: that method writes the computed angle back to the
  // component each frame, and reading it later would add the offsets twice.
  BaseViewAngle = ViewComponent ? ViewComponent->ViewAngle : 0.0f;
  DamageOverlay = CreateTimedCharacterHandle(DamageOverlayMaterial.Get(), ViewComponent, 0.0f);
  StartLocation = GetLocation();
  // The hand starts with what the holder's start classes give it.
  if (auto* hands = CastObject<HeldObjectComponent>(HeldObjects)) hands->ResetQueue(false);
  // Outside the menus: the state component's label shows its marker and the character hears the
  // component's release (the signal hook) and activation (the named hook); the two parts follow
  // the mesh's sockets.
  const bool inMenus = IsContextOwnerInMenuMode(this);
  if (auto* state = CastObject<ActorStateComponent>(StateComponent); state && !inMenus) {
    AddUniqueDynamicBinding(state->ComponentReleasedHandlers, this, NameValue("OnStateComponentSignal"));
    state->SetLabelMarker(true);
    AddUniqueDynamicBinding(state->ComponentActivatedHandlers, this, NameValue("OnStateComponentNamedEvent"));
  }
  SkeletalMeshComponent* mesh = GetMesh();
  if (mesh && mesh->HasAnimatedAsset() && !inMenus) {
    const AttachmentRules keep = AttachmentRules::KeepWorld();
    const bool hasSocket = mesh->DoesSocketExist(StateSocketName());
    if (StateComponent) StateComponent->AttachTo(mesh, keep, hasSocket ? StateSocketName() : NameValue());
    if (SocketAttachedComponent)
      SocketAttachedComponent->AttachTo(mesh, keep, mesh->DoesSocketExist(AttachedSocketName()) ? AttachedSocketName()
                                                                                               : NameValue());
  }
  // A character that begins on something to ride starts in that montage; LeaveRiddenObject ends
  // it.
  if (RiddenObject && mesh)
    if (AnimationLogic* logic = mesh->GetAnimationLogic()) logic->PlayMontage(RiddenObject.Get(), RiddenPlayRate, RiddenStartName);
  if (OverlayMaterial) OverlayMaterialInstance = MaterialVariant::CreateMutable(OverlayMaterial.Get(), this);
  if (WarpMaterial) WarpMaterialInstance = MaterialVariant::CreateMutable(WarpMaterial.Get(), this);
  AddWeakMember(GetGlobalNoticeList(), this, &GameCharacter::OnGlobalNotice);
  // Last, because it can destroy the character.
  RemoveIfRecordedByPlayer();
}

void GameCharacter::RemoveIfRecordedByPlayer() {
  // Applies to characters with one of the two flags: when the local player's control has already
  // met them they are removed.
  if (!(ScriptFlagA || PlayerSideFlag) || !GetWorld()) return;
  // Start of play: by then the local player and its control exist, for placed characters too.
  if (ControlHasMetCharacter(GetLocalPlayerControl(this), this))
    Destroy(false, true);
}

void GameCharacter::OnEndPlay(EndPlayReason reason) {
  // A character destroyed while a controller still holds it resets that control first (a player's
  // dead body did so at its death already); a computer controller is not removed with it.
  if (Controller* controller = GetController();
      reason == EndPlayReason::Destroyed && controller && (Health > 0.0f || !controller->IsPlayerControl())) {
    // Makes ResetControlOnDeath stop short of releasing and destroying a computer controller;
    // cleared straight after, so that it holds for this one call.
    DeferControllerRemoval = true;
    ResetControlOnDeath();
    DeferControllerRemoval = false;
  }
  // What the character holds is let go while the character is still whole; the base class ends
  // play last.
  ReleaseHeldAndForward(static_cast<int32_t>(reason));
  StopCharacterTimers();
  Character::OnEndPlay(reason);
}

void GameCharacter::StopCharacterTimers() {
  if (TimerService* timers = TimersOf(this)) {
    // Stops the timers whose handles are kept as members; the call below then covers timers
    // started on this object without one of these handles.
    for (TimerHandle* handle : {&DeathTimer, &BodyCheckTimer, &LookAtTimer, &PendingActionTimer, &HeldStateTimer})
      timers->StopTimer(*handle);
    timers->ClearAllTimersForObject(this);
  }
}

void GameCharacter::OnControllerAssigned(Controller* controller) {
  const bool local = IsLocalPlayerControl(controller);
  if (local) IgnoreDamage = false;
  PendingActionCode = 0;
  CharacterMovementComponent* motion = GetCharacterMovement();
  // UnsetMarker means not yet recorded, so the speed is taken once, at the first assignment, and
  // later ones do not overwrite it.
  if (motion && SavedMotionSpeed == UnsetMarker) SavedMotionSpeed = motion->maxWalkSpeed;
  if (local) {
    LastMovedTime = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0f;
    // Each takeover by a player has a price: GetMovementStatRemaining counts 2 units of the budget
    // for every one.
    ++ControlCount;
    if (motion) {
      motion->movementFlagsB |= 1u << 1;
      motion->movementFlagsA &= ~(1u << 19);
    }
    if (ViewComponent) ViewComponent->ViewFlagWord &= ~(1u << 3);
    IsLocallyControlled = true;
    if (CharacterMovementComponent* cached = GetCachedMotionComponent(); cached && !cached->IsActive())
      cached->Activate();
    if (motion) {
      // Saved so that OnControllerRemoved can restore the bit when the player leaves.
      MotionFlagCopy = (motion->movementFlagsC >> 1) & 1u;
      motion->movementFlagsC &= ~(1u << 1);
      if (SavedMotionSpeed > UnsetMarker) motion->maxWalkSpeed = SavedMotionSpeed;
      WalkSpeed = DefaultWalkSpeed;
    }
  } else {
    if (motion) {
      motion->movementFlagsB &= ~(1u << 1);
      motion->movementFlagsA |= 1u << 19;
    }
    if (ViewComponent) ViewComponent->ViewFlagWord &= ~(1u << 3);
    IsLocallyControlled = false;
  }
  Character::OnControllerAssigned(controller);
  // Kept beyond the handover to a player, so OnControllerRemoved can give the character back to
  // the same controller.
  if (CastObject<AiControl>(controller)) AiController = controller;
  UpdateSocketComponentVector();
}

void GameCharacter::OnControllerRemoved() {
  // Asked before the base call, which takes the controller away; afterwards the answer would be
  // lost.
  const bool wasLocal = IsLocalPlayerControl(GetController());
  if (wasLocal) IsLocallyControlled = false;
  Character::OnControllerRemoved();
  UpdateSocketComponentVector();
  if (wasLocal) {
    if (CharacterMovementComponent* motion = GetCharacterMovement())
      motion->movementFlagsC = (motion->movementFlagsC & ~(1u << 1)) | (MotionFlagCopy ? 1u << 1 : 0u);
  }
  StopCurrentAction();
  // The AI takes its character back when the player lets it go; not while the character ends.
  if (wasLocal && Health > 0.0f && !IsPendingKill()) {
    // If the remembered controller has gone since, a default one is asked for, so that a living
    // character is not left without control.
    if (Controller* ai = AiController.Get()) ai->Possess(this);
    else SpawnDefaultController();
  }
}

// --- Per frame

void GameCharacter::TickAlive(float dt) {
  // A dead character skips the whole frame, the base tick included; its body is driven by the
  // keeper and the body timer instead.
  if (Health <= 0.0f) return;
  if (ContactCooldown > 0.0f) ContactCooldown -= dt;
  TellFollowedSeatOfArrival(*this);
  TickStep(dt);
  if (Controller* controller = GetController()) {
    const Rotation view = GetViewRotation();
    // Pitch and yaw follow the view while the roll comes from the actor, so a tilted view does not
    // roll the control.
    controller->SetControlRotation(Rotation(view.pitch, view.yaw, GetRotation().roll));
    OnViewUpdated(IsLocallyControlled);
  }
  // A negative countdown is idle. One at 0.01 falls to -0.006 in a frame of 0.016 s, raises the
  // event, and is skipped from then on, so the event comes once per countdown.
  if (MarkerCountdown >= 0.0f) {
    MarkerCountdown -= dt;
    if (MarkerCountdown < 0.0f) MarkerCountdownExpired.Raise(this);
  }
  // Health returns only above the threshold share: with a threshold of 0.3 and MaxHealth 100, a
  // character at 25 stays there and one at 40 recovers. Attached objects or a head inside a
  // flagged volume stop it too.
  if (Health < MaxHealth && AttachedObjects.empty() && !IsHeadInFlaggedVolume() &&
      Health / MaxHealth > RegenerationThreshold)
    Health = std::min(Health + MaxHealth * RegenerationRate * dt, MaxHealth);
  UpdateViewEffects(dt);
  if (DamageOverlay) {
    // The target rises as health falls; the level then moves by a share of the remaining gap each
    // frame, OverlayFollowRate * dt. With a rate of 2 and dt 0.05 a gap of 0.5 closes by 0.05.
    const float target = std::clamp(OverlayBase - Health / MaxHealth, 0.0f, Unit) * OverlayScale;
    SetClampedLevel(DamageOverlay, (target - DamageOverlay->Level) * OverlayFollowRate * dt + DamageOverlay->Level);
  }
  if (LoopSound) {
    const float level = GetLoopSoundLevel();
    // Starts above the threshold and ends below it; a level exactly on it changes nothing.
    // Clearing the slot at the end allows a new start when the level rises again.
    if (!LoopSoundPlayer && level > LoopSoundThreshold && IsRuntimePlayerController(GetController()))
      PlaySoundInSlot(LoopSoundPlayer, LoopSound.Get(), true, true);
    if (LoopSoundPlayer) {
      LoopSoundPlayer->SetLevel(level);
      if (level < LoopSoundThreshold) {
        LoopSoundPlayer->Stop();
        LoopSoundPlayer->DestroyComponent();
        LoopSoundPlayer = nullptr;
      }
    }
  }
  if (InteractionActive && CanInteractNow()) {
    // Every character, the locally controlled one too, follows the run axis: sprinting and its
    // stamina drain read RunInputHeld. (The runtime keeps no actor flag that would hand the run
    // state to InteractionInput instead.)
    RunInputHeld = ReadInputAxis(kRunAxis) >= 0.0f;
  } else {
    RunInputHeld = false;
  }
  if (ViewComponent) {
    const float angle = GetViewAngle();
    ViewComponent->ViewAngle = angle < ViewAngleMin ? ViewAngleMin : std::min(angle, ViewAngleMax);
  }
  if (Controller* controller = GetController(); controller && LookAtTarget) {
    const Vector3 from = ViewComponent ? ViewComponent->GetWorldLocation() : GetLocation();
    const Rotation goal = Rotation::FromDirection(LookAtTarget->GetLocation() - from);
    const Rotation current = controller->GetControlRotation();
    // Covers a share of the remaining turn each frame: LookAtSpeed 5 with dt 0.02 gives 10
    // percent. The clamp keeps a long frame from overshooting the target.
    const float step = std::clamp(LookAtSpeed * dt, 0.0f, 1.0f);
    // Normalizing the difference takes the short way round: from yaw -170 to 170 the raw 340
    // becomes -20.
    const Rotation delta = (goal - current).Normalized();
    controller->SetControlRotation((current + delta * step).Normalized());
  }
  if (TickHookEnabled) TickHook(dt);
  Character::Tick(dt);
}

// The player's option, mapped to an angle, shifts the base; the three offsets come on top. The sum
// is not bounded here: TickAlive clamps it before it reaches the component.
float GameCharacter::GetViewAngle() const {
  const float option = GetSessionViewAngleOption(AsProgramContext(ProgramSession.Get()));
  return option * ViewAngleOptionScale - ViewAngleOptionOffset + BaseViewAngle + ViewAngleOffsetB +
         ViewAngleOffsetA + ViewAngleOffsetC;
}

float GameCharacter::GetLoopSoundLevel() const { return DamageOverlay ? DamageOverlay->Level : 0.0f; }

// Works in two phases. While MovementStatActive holds, a controlling player uses the budget up and
// the caught sequence follows at the end; while it does not, the stat counts down with no player
// in control until it reaches 0 and the first phase begins again.
void GameCharacter::UpdateMovementStat(float dt) {
  if (IsDisabled) return;
  if (SocketAttachedComponent && SocketAttachedComponent->IsVisible() != IsAlive())
    SocketAttachedComponent->SetVisibility(IsAlive(), true);
  if (IsCaught || InRunLevel || MovementStatLimit <= UnsetMarker || IsHeld) return;
  const float now = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0f;
  if (MovementStatActive) {
    if (!::IsPlayerControlled(this) || !IsNotExemptCharacter(this)) return;
    LocalPlayerControl* control = AsLocalPlayerControl(GetController());
    if (ControlHoldsMovementStat(control)) {
      MovementStat = 0.0f;
    } else if (const CharacterMovementComponent* motion = GetCharacterMovement()) {
      if (motion->GetMovementMode() == MovementMode::Swimming) {
        MovementStat = MovementStat > 0.0f ? MovementStat - dt : 0.0f;
      } else if (IsControlFollowingOwnCharacter(control)) {
        const Vector3& v = motion->velocity;
        // Vertical speed is left out, so falling or jumping on the spot does not count as moving.
        if (v.x * v.x + v.y * v.y > MovingSpeedSquared) LastMovedTime = now;
        // Standing still costs more: up to StatIdleDelay the rate is 1, after that it equals the
        // idle seconds up to the cap. With a delay of 3 and a cap of 8, the rate is 5 after 5 s of
        // standing and 8 after 20 s.
        const float idle = now - LastMovedTime;
        const float rate = idle > StatIdleDelay ? std::min(idle, StatIdleRateCap) : Unit;
        MovementStat += dt * rate;
      }
    }
    // Refreshed before the remaining share is read, as the bonus widens the span it is measured
    // against.
    MovementStatBonus = GetSaveFlag(this, 19) ? 75.0f : 0.0f;
    if (GetMovementStatRemaining() > 0.0f) return;
    EnterCaughtSequence();
    return;
  }
  if (::IsPlayerControlled(this) || !IsNotExemptCharacter(this)) return;
  MovementStat = std::max(MovementStat - dt, 0.0f);
  if (MovementStat <= 0.0f) {
    MovementStat = 0.0f;
    MovementStatActive = true;
  }
}

void GameCharacter::EnterCaughtSequence() {
  CatchScaledValue *= CatchFactorA;
  StopCurrentAction();
  // These are scaled in place, so the effect builds up with each run: a factor of 1.2 gives 1.44
  // times the first value after two.
  Tuning.TuningF1 *= CatchFactorF;
  Tuning.TuningF2 *= CatchFactorF;
  Tuning.TuningF3 *= CatchFactorF;
  Tuning.TuningD1 = static_cast<float>(Tuning.TuningD1 * CatchFactorD);
  Tuning.TuningD2 = static_cast<float>(Tuning.TuningD2 * CatchFactorD);
  OnDefeated();
  // Only an untargeted player character is pulled in and caught.
  World* world = GetWorld();
  LocalPlayerControl* control = AsLocalPlayerControl(world ? world->GetFirstLocalPlayerControl() : nullptr);
  auto* player = CastObject<UntargetedPlayerCharacter>(GetLocalControlPawn(control));
  if (!player) return;
  bool notify = false;
  // With the option set or the character dead, IsCaught stays as it is; the player is still turned
  // and moved, but the placement and the caught state below are left out.
  if (GetSessionOption11(AsProgramContext(ProgramSession.Get())) == 0 && Health > 0.0f) {
    IsCaught = true;
    player->Catchable = false;
    notify = true;
  }
  Vector3 d = player->GetLocation() - GetViewPointLocation();
  // Takes the vertical part out, so the facing is level even when the player stands higher or
  // lower.
  d = UnitOrZero(d - Vector3::Up() * Vector3::Dot(d, Vector3::Up()));
  const Rotation facing = Rotation::FromDirection(d);
  if (Controller* playerController = player->GetController()) playerController->SetControlRotation(facing);
  // The goal lies beyond this character as seen from the player. The sweep from the player stops
  // it at the first obstacle, moved off the surface by the length of its normal so that the
  // capsule does not end up touching it.
  Vector3 goal = GetLocation() - d * CatchPullDistance;
  if (const PhysicsScene* scene = PhysicsScene::Find(world)) {
    // The player's own body is excluded as well, since the sweep starts inside it.
    TraceQueryParams params = StandardQuery(this);
    params.ExcludeActor(player);
    const RoundVolume* shape = player->GetCapsuleComponent();
    const CollisionShape capsule =
        shape ? shape->GetCollisionShape() : CollisionShape::MakeCapsule(CapsuleRadius, CapsuleHeightA);
    HitResult hit;
    if (scene->SweepSingle(hit, player->GetLocation(), goal, player->GetQuaternion(), CollisionChannel_Visibility,
                           capsule, params))
      goal = hit.location + hit.impactNormal;
  }
  // A jump to the view point comes first; when the catch goes ahead, the placement below then
  // brings the player to the goal over CatchPlacementTime.
  player->SetLocation(GetViewPointLocation(), true);
  MovementStat = 0.0f;
  if (!notify) return;
  AddPlacementWithCallback(GetPerObjectEntryList(this), this, &GameCharacter::OnCatchPlacementDone, player,
                           Transform(facing, goal), CatchPlacementTime, 2, 1);
  EnterCaughtState();
  if (SkeletalMeshComponent* mesh = GetMesh())
    if (auto* logic = CastObject<CharacterAnimationLogic>(mesh->GetAnimationLogic()))
      CharacterAnimationLogic::RaiseAnimationLogicIntEvent.Raise(logic, 1);
}

// The unspent share of the budget, from 1 down to 0. With a limit of 100, no bonus, 3 takeovers
// and a stat of 44 it is 1 - (6 + 44) / 100 = 0.5.
float GameCharacter::GetMovementStatRemaining() const {
  const float span = MovementStatBonus + MovementStatLimit;
  // A zero span (limit 0, no bonus) leaves nothing to spend.
  if (span == 0.0f) return 0.0f;
  return std::clamp(Unit - (2.0f * static_cast<float>(ControlCount) + MovementStat) / span, 0.0f, Unit);
}

void GameCharacter::AdjustMovementStat(float amount, bool set) {
  if (IsDisabled) return;
  if (GetSaveFlag(this, 17)) amount *= 2.0f;
  // Without set a positive amount gives budget back, because the stat counts what is spent: 40
  // with an amount of 10 becomes 30, or 20 with save flag 17.
  MovementStat = set ? amount : MovementStat - amount;
}

void GameCharacter::RequestBodyPhysics(bool flag, float value) {
  BodyPhysicsOn = true;
  BodyPhysicsRequested.Raise(this, flag, value);
}

TimedCharacterHandle* GameCharacter::CreateTimedCharacterHandle(MaterialVariant* material,
                                                                ViewPointComponent* viewComponent, float level) {
  ObjectBase* outer = viewComponent ? static_cast<ObjectBase*>(viewComponent->GetOwnerActor()) : this;
  auto* handle = CreateObject<TimedCharacterHandle>(outer ? outer : this);
  // A variant of its own for each handle, so that SetNamedScalar does not change other users of
  // the same material.
  handle->Material = material ? MaterialVariant::CreateMutable(material, handle) : nullptr;
  handle->Level = level;
  handle->Active = false;
  handle->ViewComponent = viewComponent;
  return handle;
}

NameValue TimedCharacterHandle::AnimatedLevelName() { return NameValue("HandleLevel"); }

void TimedCharacterHandle::AnimateLevel(float start, float target, float duration) {
  // The handle lives in its character (or the view component's owner), which knows the world.
  AddValueCallbackEntry(GetPerObjectEntryList(GetOwner()), this, &TimedCharacterHandle::ApplyAnimatedLevel,
                        AnimatedLevelName(), start, target, duration, PerObjectEntryList::kCurveLinear, 0);
}

void TimedCharacterHandle::ApplyAnimatedLevel(float level) { GameCharacter::SetClampedLevel(this, level); }

void GameCharacter::SetClampedLevel(TimedCharacterHandle* handle, float level) {
  if (!handle) return;
  // Written so that a level that is not a number becomes 0, as a negative one does.
  handle->Level = level >= 0.0f ? std::min(level, Unit) : 0.0f;
  if (!handle->Material) return;
  // The screen material is listed only while the level is above the epsilon; Active remembers
  // which side it is on, so the add and the remove happen on a crossing and not each frame.
  if (!handle->Active && std::abs(handle->Level) > OverlayEpsilon) {
    if (handle->ViewComponent) handle->ViewComponent->AddScreenMaterial(handle->Material, Unit);
    handle->Active = true;
  } else if (handle->Active && std::abs(handle->Level) <= OverlayEpsilon) {
    if (handle->ViewComponent) handle->ViewComponent->RemoveScreenMaterial(handle->Material);
    handle->Active = false;
  }
  handle->Material->SetNamedScalar(kOverlayLevelParameter, handle->Level);
}

void GameCharacter::PlaySoundInSlot(AudioComponent*& slot, SoundAsset* sound, bool fadeOld, bool onlyForLocalPlayer) {
  // Checked before the slot is touched, so a refused or missing sound leaves the old one playing.
  if (onlyForLocalPlayer && !IsLocalPlayerControl(GetController())) return;
  if (!sound) return;
  if (slot) {
    // The slot's old component is ours: it goes when it has stopped (at once when it has).
    if (fadeOld && slot->IsPlaying()) slot->FadeOut(LoopSoundFadeTime, 1.0f);
    if (slot->IsPlaying()) slot->autoDestroy = true;
    else slot->DestroyComponent();
  }
  slot = SpawnSoundAttached(sound, GetRootComponent(), NameValue(), 1.0f, 1.0f, false);
}

// --- Damage

float GameCharacter::TakeDamage(float amount, const DamageEvent& event, Actor* instigatorController, Actor* causer) {
  return CharacterTakeDamage(amount, event, instigatorController, causer);
}

float GameCharacter::CharacterTakeDamage(float damage, const DamageEvent& event, Actor* instigator, Actor* causer) {
  // A non-finite amount would make Health NaN (and NaN never reads as dead): refused outright.
  if (!std::isfinite(damage)) return 0.0f;
  // Taken before the damage is applied, since the death sequence below can part the character from
  // its controller while the feedback still needs it.
  LocalPlayerControl* control = AsLocalPlayerControl(GetController());
  if (IgnoreDamage || ControlIgnoresDamage(control)) return 0.0f;
  const std::u16string ownName = GetName().ToString();
  if (Health <= 0.0f) {
    const std::u16string by = causer ? causer->GetName().ToString() : u"nothing";
    ShowScreenMessage(ScreenMessageWarningColour, WideText(u"Damage to a dead character: " + ownName + u" hit by " + by));
    return 0.0f;
  }
  // The damage drops to 0 but the method goes on, so the feedback and the report to the runtime
  // can still follow, and a lethal type further down sets the damage anew.
  if (SoleDamager && SoleDamager.Get() != causer) {
    damage = 0.0f;
    if (causer)
      ShowScreenMessage(ScreenMessageWarningColour,
                        WideText(u"Damage set to 0: only the sole damager may hurt " + ownName + u", not " +
                                 causer->GetName().ToString()));
  }
  const ClassRecord* type = event.damageTypeClass;
  if (IsNotExemptCharacter(this) && IsDamageTypeOf(type, ImmuneClassDamageType::StaticClass())) {
    ShowScreenMessage(ScreenMessageWarningColour, WideText(u"Immune to this damage class: " + ownName));
    return 0.0f;
  }
  // A hazard that touches either character of the pair link ends the link instead of hurting.
  if (CharacterPairLink* link = GetCharacterPairLink();
      link && causer && link->IsMember(this) && causer->IsA(ClassRefActorBase::StaticClass())) {
    EndCharacterPairLink();
    ShowScreenMessage(ScreenMessageWarningColour, WideText(u"Pair link ended by hazard: " + ownName));
    return 0.0f;
  }
  // MaxHealth is enough to kill at any level of health. The multiplier skips amounts of MaxHealth
  // or more: with MaxHealth 100 and multiplier 0.5, 80 becomes 40 while 100 stays 100, so a damage
  // reduction does not soften the lethal type.
  if (type == LethalDamageType::StaticClass()) damage = MaxHealth;
  if (damage < MaxHealth) damage *= DamageMultiplier;
  Health -= damage;
  if (Health <= 0.0f) {
    RunDeathSequence(causer, event);
    if (control && IsDamageTypeOf(type, LethalDamageType::StaticClass()))
      if (auto* untargeted = CastObject<UntargetedPlayerCharacter>(GetLocalControlPawn(control)))
        untargeted->SetOrAddMarkerBudget(0.0f, false);
  }
  // A new sound waits until the last one has ended, so quick hits do not cut each other off.
  if (HurtSound && damage > 0.0f && (!HurtSoundPlayer || !HurtSoundPlayer->IsPlaying()))
    PlaySoundInSlot(HurtSoundPlayer, (IsHeadInFlaggedVolume() && HurtSoundInVolume ? HurtSoundInVolume : HurtSound).Get(),
                    true, false);
  if (IsDamageTypeOf(type, FeedbackDamageType::StaticClass())) {
    // Headless: the view feedback is the keyed event alone.
    ControlHandleKeyedEvent(control, FeedbackEventName());
    if (DamageOverlay) SetClampedLevel(DamageOverlay, Unit);
  }
  PassHitToRuntime(damage, event, instigator, causer);
  return damage;
}

// With no causer the killer's branch and the credit by causer are passed over; LastMarkedBy can
// still give a player the credit.
void GameCharacter::RunDeath() { RunDeathSequence(nullptr, DamageEvent{}); }

// The order carries meaning: the records and counters come first, while the controller is still
// attached, then the event for listeners, then the body's timer, and the parting from the
// controller last.
void GameCharacter::RunDeathSequence(Actor* causer, const DamageEvent& event) {
  (void)event;
  TellFollowedSeatOfDeath(*this);
  RunRules* rules = AsRunRules(GetWorld() ? GetWorld()->GetRulesObject() : nullptr);
  if (LocalPlayerControl* playerControl = GetLocalPlayerControl(this)) {
    ControlNoteCharacterDied(playerControl, this);
    if (::IsPlayerControlled(this)) {
      // A killer that is alive and not exempt has to wait: its stat is set to a start value and,
      // with MovementStatActive off, counts down in UpdateMovementStat before it becomes active
      // again.
      if (auto* killer = CastObject<GameCharacter>(causer); killer && killer->IsAlive() && IsNotExemptCharacter(killer)) {
        killer->MovementStatActive = false;
        if (!killer->IsDisabled) killer->MovementStat = GetSaveFlag(killer, 17) ? KillerStatValueFlag17 : KillerStatValue;
      }
      OnDeathStarted();
      RecordPlayerFall();
    }
    if (StateComponent) {
      // Out of the control's list first, or the list would keep an entry for a destroyed
      // component.
      if (auto* nearby = GetControlReadyEntryList(playerControl))
        if (const int32_t at = nearby->Find(StateComponent); at >= 0) nearby->RemoveAt(at);
      StateComponent->DestroyComponent();
      StateComponent = nullptr;
    }
  }
  // A player gets the credit by causing the death or by having marked the character last; a
  // character under a local player's control is not counted here.
  if ((::IsPlayerControlled(LastMarkedBy.Get()) || ::IsPlayerControlled(causer)) && !IsLocalPlayerControl(GetController())) {
    if (CastObject<AiControlledCharacter>(this))
      AddToKeyedMeter(this, CreatureKillMeterName(), 1.0f);
    if (rules) {
      // A run counts its own events; the save data is left alone.
      if (IsNotExemptCharacter(this)) CountRowEventA(rules);
      else if (IsPlayerMainActive(this)) NotifyEffectsOfCharacter(rules, this);
    } else {
      CountDeathInSaveData();
    }
  }
  CharacterDied.Raise(this);
  OnDeathFinished();
  // The body goes to the world's keeper once the death timer has changed its collision (at once
  // without the timer).
  TimerService* timers = DeathTimerEnabled ? TimersOf(this) : nullptr;
  if (timers)
    timers->StartTimer(DeathTimer, TimerCallable::Weak(this, &GameCharacter::OnDeathTimer), DeathTimerRate, false,
                       UnsetMarker);
  else
    HandBodyToKeeper();
  if (CharacterMovementComponent* motion = GetCachedMotionComponent()) motion->Deactivate();
  if (LoopSoundPlayer && LoopSoundPlayer->IsPlaying()) LoopSoundPlayer->FadeOut(LoopSoundFadeTime, 1.0f);
  if (SocketAttachedComponent) {
    SocketAttachedComponent->DestroyComponent();
    SocketAttachedComponent = nullptr;
  }
  if (Controller* controller = GetController()) {
    if (controller->IsPlayerControl()) {
      // The player's character resets its control (a body that carries parts can be used then).
      ResetControlOnDeath();
      // In a run the rules take the player's character leaving play (the run ends, or the hub
      // respawns it); elsewhere the character is defeated.
      if (rules) ReportPlayerCharacterDied(GetWorld()->GetRulesObject(), this);
      else OnDefeated();
    } else {
      // A computer controller lets go at once but is removed only after ControllerRetireTime, so
      // it outlives the step in which the death happened.
      controller->Release();
      controller->SetLifeSpan(ControllerRetireTime);
    }
  }
}

void GameCharacter::RecordPlayerFall() {
  WorldHub* hub = GetWorldHub(this);
  if (!hub) return;
  Vector3 at;
  HitResult hit;
  const Vector3 from = GetRootComponent() ? GetLocation() : Vector3::Zero();
  Actor* surface = nullptr;
  if (TraceDown(*this, from, from - Vector3::Up() * DeathTraceDistance, at, &hit)) surface = hit.actor.GetAs<Actor>();
  // The surface is named within the level that holds it; anything else names no surface.
  if (!surface || !GetOwnerIfEngineClass(surface)) {
    // The empty name marks that there is no surface; the last location is left unchanged, so it
    // has meaning only together with a name.
    SetHubLastDeathSurface(hub, NameValue());
    return;
  }
  SetHubLastDeathSurface(hub, surface->GetName());
  SetHubLastDeathLocation(hub, at);
}

void GameCharacter::CountDeathInSaveData() {
  GameStateManager* manager = GetGameStateManager(this);
  GameSaveData* data = manager ? manager->GetSaveData() : nullptr;
  if (!data) return;
  const std::u16string level = GetCurrentLevelName(this, true);
  KeyedProgressEntry& entry = FindOrAddKeyedProgress(*data, WideText(level));
  const uint8_t track = GetProgressTrack(data->TrackProgress) ? 1 : 0;
  // Counted under its own kind and done: without the return the same death would be counted a
  // second time as ordinary or exempt.
  if (IsLinkableCharacter(this)) {
    CountKeyedProgressDeath(entry, KeyedProgressDeath::Linkable, track);
    AddToKeyedMeter(this, LinkableCharacter::DeathMeterName(), 1.0f);
    return;
  }
  CountKeyedProgressDeath(entry, IsNotExemptCharacter(this) ? KeyedProgressDeath::Ordinary : KeyedProgressDeath::Exempt,
                          track);
}

void GameCharacter::OnLanded(const HitResult& hit, float verticalSpeed) {
  Character::OnLanded(hit, verticalSpeed);
  if (IsDisabled || UntargetedAtStart) return;
  const float speed = std::abs(verticalSpeed);
  // The comparison also keeps the base of the power positive. With a threshold of 1000, a scale of
  // 0.05 and an exponent of 2, landing at 1200 gives 200 * 0.05 = 10, squared 100. A character
  // following an actor takes no fall damage.
  if (speed > FallSpeedThreshold && !FollowedActor) {
    DamageEvent event;
    event.damageTypeClass = FallDamageType;
    const float damage = std::pow((speed - FallSpeedThreshold) * FallDamageScale, FallDamageExponent);
    TakeDamage(damage, event, static_cast<Actor*>(GetController()), this);
  }
  // A computer-controlled character that landed away from its navigation is sent back onto it.
  if (auto* npc = CastObject<NpcControllerBase>(GetController())) npc->ConfigureCharacterMovement(true);
}

int32_t GameCharacter::GetCharacterKindCode() const {
  // Kinds 1 to 3 have their own codes, not in ascending order; others, 0 included, share 11.
  switch (CharacterKind) {
    case 1: return 15;
    case 2: return 14;
    case 3: return 16;
    default: return 11;
  }
}

void GameCharacter::RunAxis(float value) {
  const bool on = value > 0.0f;
  // The same axis state can arrive many times over; acting on a change alone keeps
  // SetInteractionActive from being repeated.
  if (on == ScriptFlagO) return;
  ScriptFlagO = on;
  SetInteractionActive(on);
}

void GameCharacter::SetDamageReductionFromSave(bool enabled) {
  if (enabled && !IsDisabled) {
    // Save flag 4 is tested first and wins when both are set; flag 3 alone halves the damage. The
    // multiplier is set outright, so repeated calls do not add up.
    const float reduction = GetSaveFlag(this, 4) ? SaveReductionA : GetSaveFlag(this, 3) ? 0.5f : 0.0f;
    DamageMultiplier = 1.0f - reduction;
  } else {
    DamageMultiplier = 1.0f;
  }
}

// --- The body after death

void GameCharacter::OnDeathTimer() {
  SkeletalMeshComponent* mesh = GetMesh();
  if (mesh && mesh->collisionProfile != DeathProfileCheck()) mesh->SetCollisionProfileName(DeathProfileSet());
  HandBodyToKeeper();
}

void GameCharacter::HandBodyToKeeper() {
  // Tested again because the death timer leaves a gap in which the character may have been
  // removed.
  if (IsAlive() || IsPendingKill()) return;
  if (FallenBodyKeeper* keeper = FallenBodyKeeper::ForWorld(GetWorld())) keeper->Keep(this);
}

void GameCharacter::EnableMeshPhysicsOnDeath() {
  // A rest check still pending could judge the body before it has moved, so it is stopped first.
  if (TimerService* timers = TimersOf(this)) timers->StopTimer(BodyCheckTimer);
  SkeletalMeshComponent* mesh = GetMesh();
  if (!mesh) return;
  mesh->bodyFlagWord = (mesh->bodyFlagWord & ~(1u << 1)) | (1u << 2);
  mesh->Activate();
  SetTickEnabled(true);
  mesh->SetComponentTickEnabled(true);
  // The flags, the activation and the ticks are in place before the physics state is refreshed;
  // the bodies simulate after that, take the ragdoll profile and are woken last, so that they
  // start to move under the new settings.
  mesh->RefreshPhysicsState();
  BodyPhysicsOn = true;
  mesh->SetSimulatePhysics(true);
  mesh->SetAllBodiesSimulate(true);
  mesh->SetPhysicsNotifications(true);
  mesh->SetCollisionProfileName(RagdollProfile());
  mesh->WakeAllBodies();
}

void GameCharacter::CheckBodyRestingOnGround() {
  SkeletalMeshComponent* mesh = GetMesh();
  std::vector<NameValue> points;
  for (int32_t i = 1; i <= 8; ++i) points.push_back(BodyPointName(i));
  // Runs backward so that erasing leaves the indexes still to come valid. Without a mesh all
  // points go, which is what lets the next loop use mesh without a test.
  for (size_t i = points.size(); i-- > 0;)
    if (!mesh || !mesh->DoesSocketExist(points[i])) points.erase(points.begin() + static_cast<ptrdiff_t>(i));
  const float restHeight = IsPlayerMainActive(this) ? MainPlayerRestHeight : OtherRestHeight;
  for (NameValue point : points) {
    const Vector3 p = mesh->GetSocketTransform(point).translation;
    Vector3 hit;
    // One point higher than restHeight above the ground is enough to wait: at a rest height of 20,
    // a point 35 up starts the timer again and the rest of the method is left for later. A trace
    // that finds no ground counts as resting.
    if (TraceDown(*this, p, p - Vector3::Up() * BodyTraceDistance, hit) && p.z - hit.z > restHeight) {
      if (TimerService* timers = TimersOf(this)) {
        timers->StopTimer(BodyCheckTimer);
        timers->StartTimer(BodyCheckTimer, TimerCallable::Weak(this, &GameCharacter::CheckBodyRestingOnGround),
                           BodyCheckInterval, false, UnsetMarker);
      }
      return;
    }
  }
  CharacterMovementComponent* motion = GetCharacterMovement();
  RoundVolume* capsule = GetCapsuleComponent();
  // Without BodyFreezeOnRest the ticks stay on; the bodies are put to sleep below in both cases.
  if (BodyFreezeOnRest) {
    if (capsule) capsule->SetComponentTickEnabled(false);
    SetTickEnabled(false);
    if (mesh) {
      mesh->bodyFlagWord &= ~(1u << 2);
      mesh->SetComponentTickEnabled(false);
      mesh->SetAllBodiesSimulate(false);
    }
    if (motion) motion->SetComponentTickEnabled(false);
    if (mesh) mesh->Deactivate();
  }
  BodyPhysicsOn = false;
  MovementStatActive = false;
  // Forced to exactly 0, since the deadly hit can leave it negative.
  Health = 0.0f;
  ScriptFlagK = false;
  if (mesh) {
    mesh->PutAllBodiesToSleep();
    mesh->SetSimulatePhysics(false);
    mesh->SetPhysicsBlend(0.0f, 2.0f);
    mesh->SetPhysicsNotifications(false);
    mesh->meshFlagWord &= ~(1u << 4);
    // Puts the mesh back at its parent's origin; done after simulation is off, as simulating
    // bodies could move it again.
    mesh->SetRelativeLocation(Vector3::Zero());
    mesh->SetRelativeRotation(Rotation());
    mesh->RefreshBones();
  }
  if (motion) motion->velocity = Vector3::Zero();
  if (mesh) {
    mesh->SetPhysicsLinearVelocity(Vector3::Zero());
    mesh->SetPhysicsAngularVelocity(Vector3::Zero());
  }
  // Matters when the controller is still attached; RunDeathSequence releases a computer controller
  // before the rest checks begin.
  if (auto* npc = CastObject<NpcControllerBase>(GetController())) {
    npc->SetComponentActive(false);
    npc->SetTickEnabled(false);
  }
}

void GameCharacter::ResetControlOnDeath() {
  SyncSelectionConcerning(*this);
  StopCurrentAction();
  Controller* controller = GetController();
  // A player's control gets no further than the stopped action; the rest is for computer
  // controllers.
  if (CastObject<AiControl>(controller)) {
    if (CharacterMovementComponent* motion = GetCharacterMovement()) {
      motion->StopActiveMovement();
      motion->SetComponentTickEnabled(false);
    }
    // From the character's own removal the controller is left as it is: what removed the
    // character may be that controller's own step, and a computer controller runs on without it.
    if (DeferControllerRemoval) return;
    // Released before it is destroyed, so the character does not keep a controller that is going
    // away.
    controller->Release();
    controller->Destroy(false, true);
  }
}

// --- Class tests

bool IsLocalPlayerControl(const ObjectBase* object) { return AsLocalPlayerControl(object) != nullptr; }

bool IsRuntimePlayerController(const ObjectBase* object) { return CastObject<PlayerControl>(object) != nullptr; }

bool IsPlayerControlled(const ObjectBase* object) {
  // Takes a controller as well as a pawn, which lets RunDeathSequence pass a causer of either
  // kind.
  if (IsRuntimePlayerController(object)) return true;
  const auto* pawn = CastObject<Pawn>(object);
  return pawn && pawn->IsPlayerControlled();
}

bool IsNotExemptCharacter(const ObjectBase* object) {
  // Null counts as not exempt, so callers that need an object have to test for one.
  if (!object) return true;
  // An enabled main player character is exempt, a disabled one is not. The class decides before
  // the tag does, so the tag has no effect on the player classes.
  if (const auto* main = CastObject<PlayerCharacterMain>(object)) return main->IsDisabled;
  if (CastObject<UntargetedPlayerCharacter>(object) || CastObject<PlayerCharacterPlain>(object)) return false;
  const auto* actor = CastObject<Actor>(object);
  return !(actor && actor->HasTag(ExemptTag()));
}

// Not the exact opposite of IsNotExemptCharacter: the other player classes and tagged actors are
// exempt there but are not the main player here.
bool IsPlayerMainActive(const ObjectBase* object) {
  const auto* main = CastObject<PlayerCharacterMain>(object);
  return main && !main->IsDisabled;
}

bool IsUntargetedPlayerCharacter(const ObjectBase* object) {
  return CastObject<UntargetedPlayerCharacter>(object) != nullptr;
}
