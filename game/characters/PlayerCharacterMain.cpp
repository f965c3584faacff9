/*
 * Runs a player character that can play in one of two roles, chosen by IsDisabled, on top of the
 * shared PlayerCharacterBase. At the start of play it draws its kinds and reads the save to learn
 * whether it has been met and which parts are already recorded. TickAlive then drives focus, peek
 * and the charge meter in that order, after the base update. Focus and charge keep their levels in
 * overlay handles, while peek shares FreeLookOffset and FreeLookRotation with the look input and
 * the view-angle query. Parts still pending reach the save through CommitPendingKinds, either when
 * the dead body is used or when a local control takes the character.
 */
#include "game/characters/PlayerCharacterMain.h"

#include <algorithm>
#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/characters/AttachedGaugeActor.h"
#include "game/characters/CharacterAiController.h"
#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/CharacterDamageTypes.h"
#include "game/characters/CharacterMotionComponent.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/characters/LinkableCharacter.h"
#include "game/characters/PlayerCharacterAlt.h"
#include "game/characters/ShapePartActorB.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/base/NamedBindingList.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/framework/OperatedStation.h"
#include "game/framework/TintedWidget.h"
#include "game/library/GameScriptLibrary.h"
#include "game/library/PartsActorD.h"
#include "game/state/GameSaveData.h"
#include "game/state/SaveFlagTable.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "runtime/world/PlainRoot.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/platform/Random.h"
#include "runtime/world/CollisionChannel.h"
#include "runtime/world/CollisionShape.h"
#include "runtime/reflect/Describe.h"
#include "runtime/audio/SoundAsset.h"
#include "runtime/input/InputBindingFlags.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/world/ChildActorComponent.h"
#include "runtime/world/Controller.h"
#include "runtime/world/DamageEvent.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"
#include "runtime/world/InputComponent.h"

// The quoted names are what scripts and name-based bindings see, so renaming one breaks its users.
// OnBodyUsed, for instance, is bound by this same string in ResetControlOnDeath.
GW_DESCRIBE_CLASS(PlayerCharacterMain, d) {
  d.Event(PlayerCharacterMain::PairLinkPreparing);
  d.Member("StartsInactive", &PlayerCharacterMain::StartsInactive)
      .Member("MainFlagB", &PlayerCharacterMain::MainFlagB)
      .Member("ActBlockA", &PlayerCharacterMain::ActBlockA)
      .Member("ActBlockB", &PlayerCharacterMain::ActBlockB)
      .Member("PendingKinds", &PlayerCharacterMain::PendingKinds)
      .Member("SelectedKinds", &PlayerCharacterMain::SelectedKinds)
      .Member("LastActivateTime", &PlayerCharacterMain::LastActivateTime)
      .Member("HasBeenMet", &PlayerCharacterMain::HasBeenMet)
      .Member("ChargeMode", &PlayerCharacterMain::ChargeMode)
      .Member("ClampedCounter", &PlayerCharacterMain::ClampedCounter)
      .Member("FreeLookActive", &PlayerCharacterMain::FreeLookActive);
  d.Function("AddClampedCounter", &PlayerCharacterMain::AddClampedCounter, {"Delta"})
      .Function("GetClampedCounter", &PlayerCharacterMain::GetClampedCounter)
      .Function("RefreshCounterDisplay", &PlayerCharacterMain::RefreshCounterDisplay)
      .Function("HasSelectedKind", &PlayerCharacterMain::HasSelectedKind, {"Kind"})
      .Function("HasPendingKind", &PlayerCharacterMain::HasPendingKind, {"Kind"})
      .Function("CommitPendingKinds", &PlayerCharacterMain::CommitPendingKinds)
      .Function("KindOfObject", &PlayerCharacterMain::KindOfObject, {"Object"})
      .Function("SetChargeMode", &PlayerCharacterMain::SetChargeMode, {"Mode"})
      .Function("GetChargeLevel", &PlayerCharacterMain::GetChargeLevel)
      .Function("ActivateObject", &PlayerCharacterMain::ActivateObject, {"Object"})
      .Function("OnBodyUsed", &PlayerCharacterMain::OnBodyUsed, {"Object"})
      .Function("RaiseMainNotice", &PlayerCharacterMain::RaiseMainNotice)
      .Function("SetPlayerMainIntAndNotify", &PlayerCharacterMain::SetPlayerMainIntAndNotify,
                {"PointA", "PointB", "Object", "Value"})
      .Function("GetSelectedKindList", &PlayerCharacterMain::GetSelectedKindList)
      .Function("HasUsedActor", &PlayerCharacterMain::HasUsedActor)
      .Function("HasMarkedObject", &PlayerCharacterMain::HasMarkedObject)
      .Function("SetMarkedObject", &PlayerCharacterMain::SetMarkedObject, {"Object"})
      .Function("GetScriptObject", &PlayerCharacterMain::GetScriptObject);
  d.Event(PlayerCharacterMain::ChargeModeChanged);
  d.Event(PlayerCharacterMain::BoardCursorChanged);
  d.Member("BoardCursorMode", &PlayerCharacterMain::BoardCursorMode)
      .Function("SetBoardCursor", &PlayerCharacterMain::SetBoardCursor, {"Cursor", "Centre", "BoardX", "BoardY", "Mode"});
  d.Event(PlayerCharacterMain::DisabledModeQuery);
  d.Event(PlayerCharacterMain::DisabledMoveRequested);
  d.Event(PlayerCharacterMain::MainStateQuery);
  d.Event(PlayerCharacterMain::MainPointsNotified)
      .Event(PlayerCharacterMain::ObjectActivated)
      .Event(PlayerCharacterMain::MainNotice)
      .Event(PlayerCharacterMain::CharactersMet);
}

// IsDisabled is read here once, at construction: a later change of it does not revisit
// PlayerSideFlag in this code.
PlayerCharacterMain::PlayerCharacterMain() {
  KindWeights.SetDefaults();
  BodyFreezeOnRest = false;
  IsTargetable = true;
  ScriptFlagI = true;
  ScriptFlagK = true;
  ScriptFlagJ = false;
  if (!IsDisabled) PlayerSideFlag = true;
  StationHelperPart = CreateDefaultSubobject<PlainRoot>(NameValue("StationHelperPart"));
  StationHelperPart->AttachInConstructor(GetRootComponent());
  StationHelperPart->autoActivate = false;
}

// Kinds are drawn before the base start, and only when none are pending. The overlays begin at
// level 0. MovementStatActive ends up equal to HasBeenMet, except for a character that starts
// inactive, which skips the save and stays unmet for that statistic.
void PlayerCharacterMain::OnStartPlay() {
  if (!IsDisabled && KindWeights.WeightMode != 0 && PendingKinds == 0) SelectKinds();
  PlayerCharacterBase::OnStartPlay();
  FocusOverlay = CreateTimedCharacterHandle(FocusOverlayClass.Get(), ViewComponent, 0.0f);
  ChargeOverlay = CreateTimedCharacterHandle(ChargeOverlayClass.Get(), ViewComponent, 0.0f);
  if (StartsInactive) {
    MovementStatActive = false;
  } else {
    GameStateManager* manager = GetGameStateManager(this);
    if (GameSaveData* data = manager ? manager->GetSaveData() : nullptr) {
      const KeyedProgressEntry& entry = FindOrAddKeyedProgress(*data, WideText(GetCurrentLevelName(this, true)));
      const NameValue meeting = CharacterMeetingName(this);
      // The name has to be built exactly as RecordCharacterMeeting builds it, and looked up under
      // the same level's entry. The |= keeps a value that was already set, so the save can add a
      // meeting but never take one back.
      for (const NameValue& name : entry.ValueList) HasBeenMet |= name == meeting;
      if (!::IsPlayerControlled(this)) HasBeenMet |= GetProgressTrack(data->TrackProgress) != 0;
    }
    // A character no player controls also counts as met when the first local player's pawn is a
    // disabled one, whatever the save says.
    if (!::IsPlayerControlled(this)) {
      World* world = GetWorld();
      PlayerControl* first = world ? world->GetFirstLocalPlayerControl() : nullptr;
      HasBeenMet |= IsGameCharacterDisabled(first ? first->GetPawn() : nullptr);
    }
    MovementStatActive = HasBeenMet;
  }
  RemoveRecordedParts();
}

// Drops the parts whose kind the save already holds, so that a reload does not offer them again.
// With PendingKinds at binary 00101 and MainPart2 recorded, the part tagged MainPart2 is destroyed
// and PendingKinds becomes 00001. Without save data nothing changes.
void PlayerCharacterMain::RemoveRecordedParts() {
  GameStateManager* manager = GetGameStateManager(this);
  const GameSaveData* data = manager ? manager->GetSaveData() : nullptr;
  if (!data) return;
  // Walks backwards because RemoveAt shifts the later entries down; a forward walk would skip the
  // entry after each removed one.
  for (int32_t i = CollectedParts.Num() - 1; i >= 0; --i) {
    ActorComponent* part = CollectedParts[i].Get();
    for (int32_t kind = 0; kind < 5; ++kind) {
      const NameValue name = PendingKindName(kind);
      // A part goes only when its kind is pending, is recorded and matches the part's tag. A
      // cleared part reference is left in the list.
      if (!(PendingKinds & (1u << kind)) || !HasTrackName(data->TrackProgress, name)) continue;
      if (!part || !part->componentTags.Contains(name)) continue;
      if (auto* placed = CastObject<PlacedComponent>(part)) placed->SetHiddenInGame(false, true);
      part->DestroyComponent();
      CollectedParts.RemoveAt(i);
      break;
    }
  }
  // The bits are cleared in a second pass because the loop above still tests them: clearing early
  // would spare a second part with the same tag.
  for (int32_t kind = 0; kind < 5; ++kind)
    if (HasTrackName(data->TrackProgress, PendingKindName(kind))) PendingKinds &= ~(1u << kind);
}

// Handles the use of the dead body. All collected parts go, whatever their kind, and entries whose
// part no longer exists are simply removed. The pending bits are untouched until
// CommitPendingKinds turns them into saved progress.
void PlayerCharacterMain::OnBodyUsed(ObjectBase* object) {
  if (auto* use = CastObject<ActorStateComponent>(object)) use->SetComponentFlagBits(false);
  for (int32_t i = CollectedParts.Num() - 1; i >= 0; --i) {
    if (ActorComponent* part = CollectedParts[i].Get()) {
      if (auto* placed = CastObject<PlacedComponent>(part)) placed->SetHiddenInGame(false, true);
      part->DestroyComponent();
    }
    CollectedParts.RemoveAt(i);
  }
  CommitPendingKinds();
}

void PlayerCharacterMain::ResetControlOnDeath() {
  using namespace MainPlayerTuning;
  // The station in use lets the character go at once.
  if (auto* station = CastObject<OperatedStation>(UsedActor.Get())) station->ExitStation(true);
  // The station is left before the base reset runs, while UsedActor still names it.
  GameCharacter::ResetControlOnDeath();
  // A body that is being destroyed offers no use.
  if (CollectedParts.Num() == 0 || IsPendingKill()) return;
  // Only one use component may remain on the body, so one from an earlier call is destroyed before
  // the new one is made.
  if (ActorStateComponent* old = BodyUseComponent.Get()) old->DestroyComponent();
  auto* use = CreateComponent<ActorStateComponent>(NameValue("BodyUse"));
  use->SetReach(BodyUseRadius, BodyUseRadius);
  SkeletalMeshComponent* mesh = GetMesh();
  // Prefers the mesh socket, so that the use point follows the body's pose; the root component is
  // the fallback when the mesh or the socket is absent.
  if (mesh && mesh->DoesSocketExist(NameValue(BodyUseSocket)))
    use->AttachTo(mesh, AttachmentRules::SnapToTarget(), NameValue(BodyUseSocket));
  else if (PlacedComponent* root = GetRootComponent())
    use->AttachTo(root, AttachmentRules::SnapToTarget());
  use->SetComponentOwner(this);
  AddUniqueDynamicBinding(use->ComponentActivatedHandlers, this, NameValue("OnBodyUsed"));
  use->ComponentFlagB = false;
  // Replaces only the first reach; the second keeps the value set above, which is why it is read
  // back. The component is registered after its reach, owner and handler are in place.
  use->SetReach(BodyUseReach, use->GetReachB());
  use->RegisterComponent();
  use->RefreshComponentFlag();
  BodyUseComponent = use;
}

// A null object means the player's own press of Activate, which has to pass the extra tests below.
// A given object skips those but still needs a local player control and a character that is
// neither disabled nor held.
void PlayerCharacterMain::ActivateObject(Actor* object) {
  using namespace MainPlayerTuning;
  if (IsDisabled || IsHeld) return;
  if (!object && (!IsLocallyControlled || LinkedObject)) return;
  LocalPlayerControl* control = AsLocalPlayerControl(GetController());
  if (!control) return;
  World* world = GetWorld();
  const float now = world ? world->GetTimeSeconds() : 0.0f;
  if (!object) {
    const CharacterMotionComponent* motion = GetCachedMotionComponent();
    const SkeletalMeshComponent* mesh = GetMesh();
    const auto* logic = mesh ? CastObject<CharacterAnimationLogic>(mesh->GetAnimationLogic()) : nullptr;
    // A press counts only while walking, with the pose free, the control following this character
    // and no blocking track playing. The interval test is inclusive: a press exactly
    // ActivateInterval after the last one is still refused.
    if (IsPoseLocked() || now - LastActivateTime <= ActivateInterval || !motion ||
        motion->GetMovementMode() != MovementMode::Walking || !IsControlFollowingOwnCharacter(control) || !logic ||
        logic->IsRuntimeTrackPlaying(NameValue(ActivateBlockingTrack)))
      return;
  }
  if (ControlActivateSelected(control, object)) ObjectActivated.Raise(this);
  ControlAnyItemAccepts(control, 0);
  // Stamped whether or not something was activated, so a press that found nothing also starts the
  // interval.
  LastActivateTime = now;
}

void PlayerCharacterMain::SetPlayerMainIntAndNotify(Vector3 pointA, Vector3 pointB, ObjectBase* object, uint8_t value) {
  // Stored before the event is raised, so a handler that reads the field sees the new value.
  LastNotifyValue = value;
  MainPointsNotified.Raise(this, pointA, pointB, object, value);
}

// Both this and TryClimbOrJump end in DisabledMoveRequested; the flag tells them apart, false for
// the dodge here and true for the jump. The script's DisabledModeQuery decides whether the move is
// allowed, before the current action is stopped.
void PlayerCharacterMain::RequestDisabledMove() {
  if (!IsDisabled || !DisabledModeQuery.Raise(this) || IsHeld) return;
  StopCurrentAction();
  DisabledMoveRequested.Raise(this, false);
}

// Can only turn the base's yes into a no. The extra test applies to a disabled character whose
// movement has the lowest bit of movementFlagsB set: enough of the input's direction must point
// forward.
bool PlayerCharacterMain::CanSprint() const {
  bool result = PlayerCharacterBase::CanSprint();
  const CharacterMovementComponent* motion = GetCharacterMovement();
  if (!IsDisabled || !motion || !(motion->movementFlagsB & 1u)) return result;
  float x = ReadInputAxis(NameValue("MoveRight"));
  float y = ReadInputAxis(NameValue("MoveForward"));
  const float lengthSquared = x * x + y * y;
  // Scaling to length 1 makes the test depend on direction alone: right 1 and forward 1 give a
  // forward share of about 0.71, and so do 0.5 and 0.5. Near-zero input is set to 0 instead, which
  // avoids dividing by zero.
  if (lengthSquared > 1e-8f) {
    const float scale = 1.0f / std::sqrt(lengthSquared);
    x *= scale;
    y *= scale;
  } else {
    x = y = 0.0f;
  }
  if (y < MainPlayerTuning::SprintForwardMinimum) result = false;
  return result;
}

// Not a pure query: each call moves the mutable FreeLookOffset.x by one frame's worth, so calling
// it twice in a frame moves it twice. TickPeek changes the same value.
float PlayerCharacterMain::GetViewAngle() const {
  using namespace MainPlayerTuning;
  const World* world = GetWorld();
  const float dt = world ? static_cast<float>(world->GetDeltaSeconds()) : 0.0f;
  float& x = FreeLookOffset.x;
  if (const auto* gauge = CastObject<AttachedGaugeActor>(GaugeActor.Get())) {
    // Closes a share dt of the gap to the gauge's target. With a target of 10 and dt of 0.1, x
    // goes from 0 to 1 and then to 1.9, slowing as it nears.
    x += (gauge->Value * PeekGaugeFactor - x) * dt;
  } else if (x > 0.0f) {
    // The fall is faster the larger x is. The bias keeps it moving near the end, where a purely
    // proportional fall would never arrive, and the maximum stops it at 0.
    x = std::max(0.0f, x - dt * PeekRelaxRate * (x + PeekRelaxBias));
  }
  // Calls the GameCharacter version directly, passing over the override in PlayerCharacterBase.
  return GameCharacter::GetViewAngle() + x;
}

void PlayerCharacterMain::BeginHeldState(bool held, GameCharacter* holder) {
  if (held) {
    // Caught at a station, the character is let go by it; what it follows starts over.
    if (auto* station = CastObject<OperatedStation>(UsedActor.Get())) {
      // Set before leaving, so that the station can see during LeaveStation that its user was
      // caught.
      station->UserCaught = 1;
      station->LeaveStation();
    }
    if (auto* followed = CastObject<Character>(FollowedActor.Get()))
      if (auto* logic = CastObject<CharacterAnimationLogic>(followed->GetMesh() ? followed->GetMesh()->GetAnimationLogic() : nullptr))
        CharacterAnimationLogic::RaiseAnimationLogicResetEvent.Raise(logic);
  }
  // Being let go earns a disabled, player-controlled character one step of the counter, unless the
  // holder is a linkable character. Release from an Alt character also fills its meter.
  if (!held && IsDisabled && ::IsPlayerControlled(this)) {
    if (!IsLinkableCharacter(holder)) AddClampedCounter(1);
    if (CastObject<PlayerCharacterAlt>(holder)) FillContextMeter(this, NameValue(MainPlayerTuning::AltHoldMeter));
  }
  PlayerCharacterBase::BeginHeldState(held, holder);
}

// Joins the short name and the object name into the key for a meeting. It serves both the writer
// and the reader of the save, so changing its form would make meetings already saved go
// unrecognised.
NameValue CharacterMeetingName(ObjectBase* character) {
  if (!character) return NameValue();
  const std::u16string text =
      GameScriptLibrary::GetObjectShortName(character, false).ToString() + character->GetName().ToString();
  return text.empty() ? NameValue() : NameValue(text);
}

// The flags on the met character are set even without save data; the meeting is then simply not
// remembered. A name added twice would do no harm, since OnStartPlay only asks whether one
// matches.
void RecordCharacterMeeting(ObjectBase* context, GameCharacter* met) {
  if (!met) return;
  met->MovementStatActive = true;
  GameStateManager* manager = GetGameStateManager(context);
  if (GameSaveData* data = manager ? manager->GetSaveData() : nullptr) {
    KeyedProgressEntry& entry = FindOrAddKeyedProgress(*data, WideText(GetCurrentLevelName(met, true)));
    entry.ValueList.Add(CharacterMeetingName(met));
  }
  if (auto* main = CastObject<PlayerCharacterMain>(met)) main->HasBeenMet = true;
}

// Takes the kinds 0 to 10 in random order and gives each one chance. Every kind chosen lowers the
// odds of those after it by WeightStep: with a weight of 0.6 and a step of 0.2, the first chance
// is about 0.6 and, after one success, about 0.4.
void PlayerCharacterMain::SelectKinds() {
  DynamicArray<uint8_t> candidates;
  for (uint8_t kind = 0; kind <= 10; ++kind) candidates.Add(kind);
  constexpr float q = 1.0f / static_cast<float>(kPlatformRandMax);
  float taken = 0.0f;
  while (candidates.Num() > 0) {
    const int32_t n = candidates.Num();
    // A random value at its maximum would give the index n, one past the end, hence the cap at n -
    // 1.
    const int32_t i = std::min(static_cast<int32_t>(static_cast<float>(PlatformRand()) * static_cast<float>(n) * q), n - 1);
    const uint8_t kind = candidates[i];
    // Removed before the weight is looked up, so a kind without a weight cannot keep the loop
    // running.
    candidates.RemoveAt(i);
    const float* weight = KindWeights.Find(kind);
    if (!weight) continue;
    // The strict comparison means that a weight of 0 is never chosen, even when the random value
    // is 0.
    if (*weight - taken > static_cast<float>(PlatformRand()) * q) {
      SelectedKinds |= 1u << kind;
      taken += KindWeights.WeightStep;
    }
  }
}

// The list comes out in ascending order of kind, not in the order SelectKinds drew them.
DynamicArray<uint8_t> PlayerCharacterMain::GetSelectedKindList() const {
  DynamicArray<uint8_t> list;
  for (uint8_t kind = 0; kind <= 10; ++kind)
    if (SelectedKinds & (1u << kind)) list.Add(kind);
  return list;
}

// One name serves as the component tag of a part and as the key of its saved progress, so changing
// a string here would cut off both. A kind outside 0 to 4 gives the empty name.
NameValue PlayerCharacterMain::PendingKindName(int32_t kind) {
  static const NameValue names[5] = {NameValue("MainPart0"), NameValue("MainPart1"), NameValue("MainPart2"),
                                     NameValue("MainPart3"), NameValue("MainPart4")};
  return kind >= 0 && kind < 5 ? names[kind] : NameValue();
}

// Moves newly found kinds from PendingKinds into the save. With PendingKinds at binary 00011 and
// MainPart0 already recorded, only kind 1 gets a line and PendingKinds becomes 00001. Without save
// data the bits stay set for a later call.
void PlayerCharacterMain::CommitPendingKinds() {
  // One line for each kind recorded now, under one header line.
  static const char16_t* const kLines[5] = {u"Found the first part", u"The second part is found",
                                            u"A third part was found.", u"A fourth part is found",
                                            u"Found the last one"};
  GameStateManager* manager = GetGameStateManager(this);
  GameSaveData* data = manager ? manager->GetSaveData() : nullptr;
  if (!data) return;
  DynamicArray<WideText> lines;
  for (int32_t kind = 0; kind < 5; ++kind) {
    const uint32_t bit = 1u << kind;
    if (!(PendingKinds & bit) || HasTrackName(data->TrackProgress, PendingKindName(kind))) continue;
    lines.Add(WideText(kLines[kind]));
    AddTrackName(data->TrackProgress, PendingKindName(kind));
    PendingKinds &= ~bit;
  }
  // Nothing new means no popup and no save request, so repeated calls are harmless.
  if (lines.Num() == 0) return;
  lines.Insert(0, WideText(u"Recorded in your save:"));
  GameScriptLibrary::ShowPopupIfAllowed(this, std::move(lines), MainPlayerTuning::CommitPopupSeconds, 0, 0.0f, 0, 0);
  manager->RequestSave();
}

// Returns 11 for no match, one above the highest kind SelectKinds can draw. Names are compared
// without regard to case, and the first matching entry wins.
uint8_t PlayerCharacterMain::KindOfObject(const ObjectBase* object) const {
  if (!object) return 11;
  const std::u16string name = object->GetName().ToString();
  const std::u16string_view separator(MainPlayerTuning::KindNameSeparator);
  for (const KindNameEntry& entry : KindNames) {
    // The part after the separator; the whole text when it has none.
    std::u16string_view text(entry.Text.Data() ? entry.Text.Data() : u"");
    // Cuts at the first separator, so a later one stays part of the compared text.
    if (const size_t at = text.find(separator); at != std::u16string_view::npos) text = text.substr(at + separator.size());
    if (CompareWideTextNoCase(std::u16string(text).c_str(), name.c_str()) == 0) return entry.Kind;
  }
  return 11;
}

// The counter stays within 0 to 3: adding 1 at 3 leaves 3, and taking 5 from 1 gives 0. The
// display is refreshed even when the value did not change.
void PlayerCharacterMain::AddClampedCounter(int32_t delta) {
  ClampedCounter = std::clamp(ClampedCounter + delta, 0, 3);
  RefreshCounterDisplay();
}

void PlayerCharacterMain::RefreshCounterDisplay() {
  if (auto* display = CastObject<TintedWidget>(GetPlayerMainWidget(this, true))) display->SetFirstSegmentBar(ClampedCounter, true);
}

// The base conditions hold for every target; the later branches can only narrow them. When they
// fail, each path below gives false.
bool PlayerCharacterMain::CanActOn(const GameCharacter* other) const {
  const bool base = CharacterFlagBits == 0 && !IsHeld && other && other->Health > 0.0f && other->IsTargetable &&
                    !IsUntargetedPlayerCharacter(other);
  // A disabled character with a valid target is decided entirely here: the approach direction and
  // ContactCooldown play no part.
  if (base && IsDisabled) {
    const CharacterMotionComponent* motion = const_cast<PlayerCharacterMain*>(this)->GetCachedMotionComponent();
    const bool mode5 = motion && motion->GetMovementMode() == MovementMode::Flying;
    return !ActBlockA && !ActBlockB && !mode5;
  }
  // An Alt character is acted on from behind only.
  if (CastObject<PlayerCharacterAlt>(other)) return base && GetRelativeDirectionCode(this, other, true) == 1;
  if (ContactCooldown <= 0.0f)
    if (const auto* main = CastObject<PlayerCharacterMain>(other); main && !main->IsAlive() && !main->StartsInactive)
      return base;
  return false;
}

// Only a disabled character has these actions. Kind 1 is free; kind 2 needs at least one step on
// the counter, which is tested but not spent here. A refusal for an empty counter also refreshes
// the display.
bool PlayerCharacterMain::TryAction(uint8_t kind) {
  if (!IsDisabled) return false;
  if (kind == 1) return true;
  if (kind != 2) return false;
  if (ClampedCounter <= 0) RefreshCounterDisplay();
  return ClampedCounter > 0;
}

// The base climb or jump is tried first, and the script's move is requested whatever came of it.
void PlayerCharacterMain::TryClimbOrJump() {
  PlayerCharacterBase::TryClimbOrJump();
  if (!IsDisabled || !DisabledModeQuery.Raise(this)) return;
  StopCurrentAction();
  DisabledMoveRequested.Raise(this, true);
}

// The meter has no field of its own: the overlay's Level is the value. It is unrelated to the
// inherited ChargeLevel, which belongs to the throw charge.
float PlayerCharacterMain::GetChargeLevel() const {
  const TimedCharacterHandle* overlay = ChargeOverlay.Get();
  return overlay ? overlay->Level : 0.0f;
}

void PlayerCharacterMain::SetMotionSpeedFactor(float factor) {
  if (CharacterMotionComponent* motion = GetCachedMotionComponent()) motion->MotionSpeedFactor = factor;
}

void PlayerCharacterMain::SetChargeMode(uint8_t mode) {
  if (mode == ChargeMode) return;
  // Stored before the events and the damage below, so a handler that asks for the same mode again
  // returns at once instead of recursing.
  ChargeMode = mode;
  if (mode == 1 || mode == 2) {
    ChargeModeChanged.Raise(this, mode);
    return;
  }
  // Only a character under a local player control is dealt the lethal damage; for others mode 3
  // just resets the meter.
  if (mode == 3) {
    Controller* controller = GetController();
    if (LocalPlayerControl* control = AsLocalPlayerControl(controller)) {
      MovementStatActive = false;
      NotifyControlExhausted(control);
      DamageEvent event;
      event.damageTypeClass = LethalDamageType::StaticClass();
      TakeDamage(MaxHealth, event, controller, this);
    }
  }
  // Reached by modes other than 1 and 2: the meter is emptied and full speed restored before
  // listeners hear of the change. Modes 1 and 2 return above because they carry on from the
  // present level.
  SetClampedLevel(ChargeOverlay.Get(), 0.0f);
  SetMotionSpeedFactor(1.0f);
  ChargeModeChanged.Raise(this, mode);
}

void PlayerCharacterMain::TickAlive(float dt) {
  PlayerCharacterBase::TickAlive(dt);
  // The base update can kill the character, by draining its breath for one, and a dead one must
  // not go on to the steps below.
  if (!IsAlive()) return;
  if (IsDisabled && IsLocallyControlled && MainStateQuery.Raise(this)) KeepViewInWindow();
  // The script's answer is copied every frame, so hiding ends as soon as the query says no. The
  // sensing forwarders go by this flag.
  if (IsDisabled) ScriptFlagM = MainStateQuery.Raise(this);
  // A main player without a controller of its own that stands in the flagged volume dies here.
  if (!IsDisabled && !IsLocallyControlled && IsHeadInFlaggedVolume()) {
    if (auto* marker = CastObject<GameCharacter>(LastMarkedBy.Get()); marker && marker != this)
      marker->StopCurrentAction();
    DamageEvent event;
    event.damageTypeClass = FeedbackDamageType::StaticClass();
    TakeDamage(MaxHealth, event, GetController(), this);
    // The damage may have been refused, so death is tested rather than assumed.
    if (!IsAlive()) return;
  }
  TickFocus();
  TickPeek(dt);
  TickChargeMeter(dt);
}

// Limits how far the view may turn away from the body. If the lower limit were -60, a body yaw of
// 90 and a view yaw of 200 would give a difference of -110, held to -60, and so a view yaw of 150.
void PlayerCharacterMain::KeepViewInWindow() {
  Controller* controller = GetController();
  if (!controller) return;
  const Rotation body = GetRootComponent() ? GetRootComponent()->GetWorldRotation() : Rotation::Zero();
  // Normalized before clamping, so that yaws of 359 and 1 count as 2 degrees apart rather than
  // 358.
  Rotation delta = (body - GetViewRotation()).Normalized();
  delta.yaw = std::clamp(delta.yaw, CharacterTuning::DisabledYawMin, CharacterTuning::DisabledYawMax);
  controller->SetControlRotation(body - delta);
}

// ScriptFlagC remembers that focus is on, so each animation starts once, when the axis is pressed
// or let go, and not every frame.
void PlayerCharacterMain::TickFocus() {
  using namespace MainPlayerTuning;
  const float a = ReadInputAxis(FocusAxisName());
  TimedCharacterHandle* overlay = FocusOverlay.Get();
  if (a > 0.0f && !ScriptFlagC) {
    // Unlocked by the save (the hub keeps no flag that would lock it again), or always while disabled.
    const bool engaged = IsDisabled || GetSaveFlag(this, 13);
    // The flag stays unset on this return, so an axis still held is tested again next frame.
    if (!engaged) return;
    ScriptFlagC = true;
    // The last argument is the distance left, for example 0.75 from a level of 0.25, so turning
    // back midway is scaled to the part already covered.
    if (overlay) overlay->AnimateLevel(overlay->Level, 1.0f, std::clamp(1.0f - overlay->Level, 0.0f, 1.0f));
    // Starts from the present offset, so reversing midway causes no jump, and the duration is
    // proportional to the degrees still to go.
    SetObjectEntry(GetPerObjectEntryList(this), this, &ViewAngleOffsetC, ViewAngleOffsetC, FocusViewAngle,
                   std::abs(ViewAngleOffsetC - FocusViewAngle) * FocusSecondsPerDegree, PerObjectEntryList::kCurveEaseInOut,
                   0);
  } else if (a <= 0.0f && ScriptFlagC) {
    ScriptFlagC = false;
    if (overlay) overlay->AnimateLevel(overlay->Level, 0.0f, overlay->Level);
    SetObjectEntry(GetPerObjectEntryList(this), this, &ViewAngleOffsetC, ViewAngleOffsetC, 0.0f,
                   std::abs(ViewAngleOffsetC) * FocusSecondsPerDegree, PerObjectEntryList::kCurveEaseInOut, 0);
  }
}

// Eases the peek in while free look is active and out afterwards. ProgressLevel runs from 0 to 1
// and the sideways offset from 0 to FocusViewAngle at the same rate.
void PlayerCharacterMain::TickPeek(float dt) {
  using namespace MainPlayerTuning;
  SkeletalMeshComponent* mesh = GetMesh();
  auto* logic = mesh ? CastObject<CharacterAnimationLogic>(mesh->GetAnimationLogic()) : nullptr;
  if (!logic) return;
  const float e = dt * PeekRate;
  if (FreeLookActive) {
    const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
    const Vector3 start = ViewComponent ? ViewComponent->GetWorldLocation() : GetViewPointLocation();
    // FocusViewAngle serves here as the sweep's length as well; changing it alters the focus
    // angle, the peek's reach and the room it needs together.
    const Vector3 end = start + GetViewRotation().GetForwardVector() * FocusViewAngle;
    HitResult hit;
    const bool blocked = scene && scene->SweepSingle(hit, start, end, Quaternion(), CollisionChannel_Visibility,
                                                     CollisionShape::MakeSphere(PeekSweepRadius),
                                                     TraceQueryParams::Construct(NameValue(), this)) &&
                         hit.blockingHit;
    // An obstacle ahead stops the peek where it is rather than pulling it back. Without a physics
    // scene nothing counts as blocking.
    if (!blocked) {
      logic->ProgressLevel = std::min(logic->ProgressLevel + e, 1.0f);
      FreeLookOffset.x = std::min(FreeLookOffset.x + e * FocusViewAngle, FocusViewAngle);
    }
    return;
  }
  logic->ProgressLevel = std::max(logic->ProgressLevel - e, 0.0f);
  FreeLookOffset.x = std::max(FreeLookOffset.x - e * FocusViewAngle, 0.0f);
  // The rotation is multiplied by the falling level each frame, so it shrinks faster than the
  // level does: 10 degrees at levels 0.9 and then 0.8 become 9 and then 7.2. It is exactly 0 once
  // the level is.
  FreeLookRotation = Rotation{FreeLookRotation.pitch * logic->ProgressLevel, FreeLookRotation.yaw * logic->ProgressLevel,
                              FreeLookRotation.roll * logic->ProgressLevel}
                         .Normalized();
}

// Mode 1 fills the meter and mode 2 empties it. Mode 0 returns early and leaves the speed alone;
// the other modes end by slowing the character in step with the meter, a level of 0.25 giving a
// factor of 0.75.
void PlayerCharacterMain::TickChargeMeter(float dt) {
  using namespace MainPlayerTuning;
  TimedCharacterHandle* overlay = ChargeOverlay.Get();
  switch (ChargeMode) {
    case 0:
      return;
    case 1:
      if (overlay && overlay->Level < 1.0f) {
        float f = 1.0f;
        const auto* holding = CastObject<HeldObjectComponent>(HeldObjects);
        if (holding && holding->HeldObjectIsA(FindClassByName(NameValue(ChargeHeldClass))))
          f = holding->IsStateOneOrTwo() ? ChargeFactorHeldUsing : ChargeFactorHeld;
        else if (RunInputHeld)
          f = ChargeFactorRun;
        // A zero fill time would divide by zero: the meter then stays where it is.
        const float span = f * ChargeFillTime;
        // A larger factor means slower filling: a factor of 2 with a fill time of 10 takes 20
        // seconds.
        if (span > 0.0f) SetClampedLevel(overlay, overlay->Level + dt / span);
        // A full meter ends in mode 3, unless the character is held or accepted by the global
        // filter; then the level is put back to ChargeHeldLevel instead.
        if (overlay->Level >= 1.0f) {
          if (IsAcceptedByGlobalFilter(this) || IsHeld) SetClampedLevel(overlay, ChargeHeldLevel);
          else SetChargeMode(3);
        }
      }
      break;
    case 2:
      if (overlay && overlay->Level > 0.0f) {
        SetClampedLevel(overlay, overlay->Level - dt * ChargeFallRate);
      } else {
        // Emptied, or without an overlay, the meter returns to mode 0 and this branch does its own
        // reset and notice. The line after the switch then computes the same full speed again.
        ChargeMode = 0;
        SetClampedLevel(overlay, 0.0f);
        SetMotionSpeedFactor(1.0f);
        ChargeModeChanged.Raise(this, uint8_t{0});
      }
      break;
    default:
      break;
  }
  SetMotionSpeedFactor(1.0f - GetChargeLevel());
}

// Under a local player control the character counts as met and active, and its pending parts are
// recorded. With another controller, or none, only the surface mode and the motion tag are dealt
// with.
void PlayerCharacterMain::OnControllerAssigned(Controller* controller) {
  PlayerCharacterBase::OnControllerAssigned(controller);
  std::vector<ChildActorComponent*> parts;
  CollectComponentsOfClass(parts);
  const bool local = IsLocalPlayerControl(controller);
  if (CharacterMotionComponent* motion = GetCachedMotionComponent()) motion->PlayerSurfaceMode = local;
  if (local) {
    HasBeenMet = true;
    StartsInactive = false;
    CommitPendingKinds();
    // Under the run rules, living Alt characters can be targeted only while the character just
    // taken over is a disabled one.
    if (WorldRulesIsRunRules(this) && GetWorld())
      GetWorld()->ForEachActor([this](Actor* actor) {
        if (auto* alt = CastObject<PlayerCharacterAlt>(actor); alt && alt->IsAlive()) alt->IsTargetable = IsDisabled;
      });
  }
  for (ChildActorComponent* part : parts) {
    if (part->HasTag(MotionPartTag())) {
      // The first tagged part hands its tag on to the motion component, and ends the walk.
      if (CharacterMotionComponent* motion = GetCachedMotionComponent(); motion && !motion->HasTag(MotionPartTag()))
        motion->componentTags.Add(MotionPartTag());
      // Parts listed after the tagged one are not visited, so the order of the components matters
      // for the zones and shape groups below.
      break;
    }
    if (!local) continue;
    Actor* child = part->GetChildActor();
    if (auto* zone = CastObject<PartsActorD>(child)) zone->StartVisitorCheck(MainPlayerTuning::PartsTimerDelay);
    else if (auto* group = CastObject<ShapePartActorB>(child)) group->SetShapesCollisionEnabled(false);
  }
}

float PlayerCharacterMain::GetFreeLookLimit() const {
  return FreeLookActive ? MainPlayerTuning::FreeLookLimit : PlayerCharacterBase::GetFreeLookLimit();
}

// Clearing kConsumeInput on a press lets other bindings of the same key hear it too.
void PlayerCharacterMain::SetUpPlayerInput(InputComponent* input) {
  PlayerCharacterBase::SetUpPlayerInput(input);
  if (!input) return;
  if (InputActionBinding* press = input->BindActionForObject(NameValue("FreeLook"), InputEvent::Pressed, this,
                                                             [this] { StartFreeLook(); }))
    press->flags &= ~InputBindingFlag::kConsumeInput;
  input->BindActionForObject(NameValue("FreeLook"), InputEvent::Released, this, [this] { StopFreeLook(); });
  // Bound without a handler: TickFocus fetches the value by this name, so the two must use the
  // same one.
  input->BindAxis(FocusAxisName());  // read by name in the update
  if (InputActionBinding* activate = input->BindActionForObject(NameValue("Activate"), InputEvent::Pressed, this,
                                                                [this] { ActivateObject(nullptr); }))
    activate->flags &= ~InputBindingFlag::kConsumeInput;
  if (CharacterMotionComponent* motion = GetCachedMotionComponent()) {
    motion->movementFlagsA |= 1u << 0;
    motion->movementFlagsB |= 0x800u;
  }
  // Tested when the input is set up: a later change of IsDisabled does not add or remove the
  // binding, though RequestDisabledMove tests the role again on each press.
  if (IsDisabled)
    if (InputActionBinding* dodge = input->BindActionForObject(NameValue("Dodge"), InputEvent::Pressed, this,
                                                               [this] { RequestDisabledMove(); }))
      dodge->flags &= ~InputBindingFlag::kConsumeInput;
}

void PlayerCharacterMain::StartFreeLook() {
  FreeLookActive = 1;
  FreeLookDirty = 1;
}

void PlayerCharacterMain::StopFreeLook() {
  FreeLookActive = 0;
  FreeLookDirty = 1;
}

// While free look is active the input turns FreeLookRotation instead of going to the base. Pitch
// is subtracted: at a limit of 30, a pitch of 28 and an input of -5 give 33, held to 30.
void PlayerCharacterMain::AddLookUpInput(float value) {
  if (!FreeLookActive) {
    PlayerCharacterBase::AddLookUpInput(value);
    return;
  }
  float& pitch = FreeLookRotation.pitch;
  pitch -= value;
  const float limit = GetFreeLookLimit();
  if (std::abs(pitch) > limit) pitch = pitch > 0.0f ? limit : -limit;
  FreeLookDirty = 0;
}

// Works as AddLookUpInput does, but yaw is added rather than subtracted and has a limit of its
// own.
void PlayerCharacterMain::AddTurnInput(float value) {
  if (!FreeLookActive) {
    PlayerCharacterBase::AddTurnInput(value);
    return;
  }
  float& yaw = FreeLookRotation.yaw;
  yaw += value;
  const float limit = GetFreeLookYawLimit();
  if (std::abs(yaw) > limit) yaw = yaw > 0.0f ? limit : -limit;
  FreeLookDirty = 0;
}

void PlayerCharacterMain::SetBoardCursor(Vector3 cursor, Vector3 centre, float boardX, float boardY, uint8_t mode) {
  // The event does not carry the mode, so it is stored first for handlers to read from
  // BoardCursorMode.
  BoardCursorMode = mode;
  BoardCursorChanged.Raise(this, cursor, centre, boardX, boardY);
}
